/*
 * Renders a test tone through an output slot and measures encoded files with FFmpeg, so that a
 * writer's result is judged by an independent decoder. The render opens the slot, appends planar
 * float blocks to its raw stream and has the slot converted to the final file. The decoder side
 * adds up frames and squared samples, from which the level can be compared with that of the tone.
 */
#include "synth/output/tests/encoder_test_support.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace sv::test {

std::string RenderTone(const TempDir& dir, int format, int preset, const std::string& bitrateText, int sampleRate,
                       const std::string& base, const std::function<void()>& beforeConversion, std::string* failures) {
  TOutputFiles out;
  out.Options.OutputFormat = format;
  // A negative preset stands for constant bit rate: NotVBR is set and VBRPreset merely gets a
  // valid value.
  out.Options.VBRPreset = preset < 0 ? 1 : preset;
  out.Options.NotVBR = preset < 0;
  out.Options.BitrateText = bitrateText;
  out.SampleRate = sampleRate;
  out.OutFileName = (dir / (base + OutputExtension(format))).string();
  // Both failure exits go through here, so an empty name comes with the slot's reasons when the
  // caller asked for them; on success failures is left untouched.
  auto failed = [&] {
    if (failures != nullptr) *failures = out.FailureText();
    return std::string();
  };
  if (!out.OpenOutputFile((dir / (base + ".mid")).string(), -1, OutputExtension(format))) return failed();
  // Without this the slot counts as never having sounded, and a WAV would end up as a bare header.
  out.SoundStarted = true;
  TRawOutStream* raw = out.RawOut(-1, true);
  std::vector<float> left(kBlockFrames), right(kBlockFrames);
  for (int b = 0; b < kTestBlocks; ++b) {
    for (int i = 0; i < kBlockFrames; ++i) {
      // Time runs on across blocks, so the sines have no jump at block borders: block 1 starts at
      // 2048 / 44100 s, not at 0.
      const double t = static_cast<double>(b * kBlockFrames + i) / sampleRate;
      left[static_cast<size_t>(i)] = static_cast<float>(8000 * std::sin(2 * std::numbers::pi * 440 * t));
      right[static_cast<size_t>(i)] = static_cast<float>(8000 * std::sin(2 * std::numbers::pi * 660 * t));
    }
    // The raw stream takes a whole block of the left side, then the same block of the right, not
    // interleaved samples.
    raw->Append(left.data(), left.size());
    raw->Append(right.data(), right.size());
  }
  // The slot's own name is returned because it can differ from the requested one, as in "Tone
  // (1).aac".
  const std::string name = out.Slot(-1).FileName;
  if (beforeConversion) {
    raw->Rewind();  // the tone is on disk before the hook runs
    beforeConversion();
  }
  return out.FinishOutputFile(-1) ? name : failed();
}

namespace {

// Entries are visited by passing the previous one back in. A key already present is overwritten,
// so stream tags, added second, win over container tags.
void AddTags(const AVDictionary* dict, std::map<std::string, std::string>& tags) {
  const AVDictionaryEntry* e = nullptr;
  while ((e = av_dict_get(dict, "", e, AV_DICT_IGNORE_SUFFIX)) != nullptr) {
    std::string key = e->key;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    tags[key] = e->value;
  }
}

// Planar formats have one pointer per channel; packed ones keep all channels behind the first, so
// the right sample of stereo frame 3 is at index 3 * 2 + 1 = 7.
void Count(const AVFrame* f, TDecoded& out) {
  out.frames += f->nb_samples;
  for (int ch = 0; ch < f->ch_layout.nb_channels; ++ch)
    for (int i = 0; i < f->nb_samples; ++i) {
      double v = 0;
      if (f->format == AV_SAMPLE_FMT_FLTP) v = reinterpret_cast<const float*>(f->extended_data[ch])[i];
      else if (f->format == AV_SAMPLE_FMT_S16P) v = reinterpret_cast<const int16_t*>(f->extended_data[ch])[i] / 32768.0;
      else if (f->format == AV_SAMPLE_FMT_S16)
        v = reinterpret_cast<const int16_t*>(f->extended_data[0])[i * f->ch_layout.nb_channels + ch] / 32768.0;
      else if (f->format == AV_SAMPLE_FMT_FLT)
        v = reinterpret_cast<const float*>(f->extended_data[0])[i * f->ch_layout.nb_channels + ch];
      out.sumSquares += v * v;
    }
}

}  // namespace

bool DecodeWithFfmpeg(const std::string& path, TDecoded& out) {
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return false;
  bool ok = avformat_find_stream_info(fmt, nullptr) >= 0 && fmt->nb_streams >= 1;
  AVCodecContext* ctx = nullptr;
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  if (ok) {
    const AVStream* st = fmt->streams[0];
    out.streams = static_cast<int>(fmt->nb_streams);
    out.codec = avcodec_get_name(st->codecpar->codec_id);
    out.durationTicks = st->duration;
    out.timeBaseDen = st->time_base.den;
    AddTags(fmt->metadata, out.tags);
    AddTags(st->metadata, out.tags);
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    ctx = avcodec_alloc_context3(codec);
    ok = codec != nullptr && avcodec_parameters_to_context(ctx, st->codecpar) >= 0 && avcodec_open2(ctx, codec, nullptr) >= 0;
  }
  // One packet can give no frame or several, so frames are taken until the decoder reports that it
  // needs input or has ended.
  auto drain = [&] {
    while (avcodec_receive_frame(ctx, frame) >= 0) {
      Count(frame, out);
      out.channels = frame->ch_layout.nb_channels;
      out.sampleRate = frame->sample_rate;
    }
  };
  while (ok && av_read_frame(fmt, pkt) >= 0) {
    if (pkt->stream_index == 0 && avcodec_send_packet(ctx, pkt) >= 0) drain();
    av_packet_unref(pkt);
  }
  // The null packet marks the end of input and releases the frames the decoder still holds back;
  // without it the frame count would come out short.
  if (ok && avcodec_send_packet(ctx, nullptr) >= 0) drain();
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  avformat_close_input(&fmt);
  return ok;
}

// Bytes 00 00 01 F4 give 500. The cast keeps bytes from 0x80 up from being sign-extended, and at()
// throws when fewer than four bytes remain.
uint32_t BE32At(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s.at(at + i));
  return v;
}

}  // namespace sv::test
