// The AAC encoder interface of the M4A writer over FFmpeg's native "aac" encoder. The calls map as
// follows:
//   faacEncOpen -> an encoder context opened with the defaults below (so that an unusable sample
//     rate or channel count fails at once); inputSamples = 1024 frames x channels,
//   faacEncSetConfiguration / faacEncSetConfigVals -> the context reopened with the new settings
//     (refused once samples went in):
//     aacObjectType MAIN / LOW / LTP -> profile aac_main / aac_low / aac_ltp, and LOW with
//       mpegVersion MPEG2 -> mpeg2_aac_low (the MPEG-2 subset of LC),
//     bitRate (per channel) -> bit_rate x channels; bitRate 0 -> quality mode: quantqual 10..500
//       (100 the default, about 128 kbit/s for stereo) as a bit rate of quantqual x 640 bit/s
//       per channel, so the presets keep their order (FFmpeg's own quality mode is experimental
//       and distorts at the lower settings),
//     bandWidth -> the highest cut-off allowed: the encoder picks its own for the bit rate (as
//       FFmpeg does with no cutoff given) and bandWidth only lowers it; a full-band cut-off at a
//       low rate would spread the bits over the whole band and bury the music in coding noise,
//     allowMidside 0 -> aac_ms off, useTns -> aac_tns,
//     outputFormat ADTS_STREAM -> a 7-byte ADTS header written by us before every frame, with the
//       MPEG-2 or MPEG-4 id bit of mpegVersion (FFmpeg's encoder gives raw frames only),
//     inputFormat -> 16-bit or float (16-bit scale) interleaved input, converted to FFmpeg's
//       planar float; useLfe has no counterpart for mono or stereo input,
//   faacEncEncode -> one frame of input sent when complete, one finished frame returned per call
//     (0 while the encoder fills its 1024-sample delay); no input flushes the encoder,
//   faacEncGetDecoderSpecificInfo -> the encoder's AudioSpecificConfig (extradata) in malloc'd memory,
//   faacEncGetDecodedPeak (our own addition) -> the largest magnitude of the frames encoded so far
//     as FFmpeg's aac decoder gives them back, so that a caller can keep a coded file under a level.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include "libs/faac64/faac64_api.h"

#define SV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kSampleRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
constexpr int kFrameSize = 1024;
constexpr int kAdtsHeaderBytes = 7;
constexpr unsigned long kBitsPerQuality = 640;  // bit/s per channel for one unit of quantqual

int SampleRateIndex(unsigned long rate) {
  for (int i = 0; i < 13; ++i)
    if (static_cast<unsigned long>(kSampleRates[i]) == rate) return i;
  return -1;
}

struct TCodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
  void operator()(AVFrame* f) const { av_frame_free(&f); }
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};

struct TEncoder {
  unsigned long sampleRate = 0;
  unsigned int channels = 0;
  faacEncConfiguration config{};
  std::unique_ptr<AVCodecContext, TCodecDeleter> ctx;
  std::unique_ptr<AVCodecContext, TCodecDeleter> decoder;  // follows every finished frame
  std::unique_ptr<AVFrame, TCodecDeleter> decoded;
  float decodedPeak = 0;  // 16-bit scale
  std::unique_ptr<AVFrame, TCodecDeleter> frame;
  std::unique_ptr<AVPacket, TCodecDeleter> packet;
  int filled = 0;  // frames gathered in `frame`
  int64_t pts = 0;
  bool started = false, flushing = false;
  std::deque<std::vector<uint8_t>> ready;  // finished frames, ADTS header included when asked
};

std::mutex g_mutex;
std::vector<std::unique_ptr<TEncoder>> g_encoders;

TEncoder* Find(faacEncHandle h) {
  for (const auto& e : g_encoders)
    if (e.get() == h) return e.get();
  return nullptr;
}

int Profile(const faacEncConfiguration& c) {
  switch (c.aacObjectType) {
    case MAIN: return FF_PROFILE_AAC_MAIN;
    case LTP: return FF_PROFILE_AAC_LTP;
    default: return c.mpegVersion == MPEG2 ? FF_PROFILE_MPEG2_AAC_LOW : FF_PROFILE_AAC_LOW;
  }
}

bool ValidConfig(const TEncoder& e, const faacEncConfiguration& c) {
  return (c.mpegVersion == MPEG4 || c.mpegVersion == MPEG2) &&
         (c.aacObjectType == MAIN || c.aacObjectType == LOW || c.aacObjectType == LTP) &&
         (c.outputFormat == RAW_STREAM || c.outputFormat == ADTS_STREAM) &&
         (c.inputFormat == FAAC_INPUT_16BIT || c.inputFormat == FAAC_INPUT_FLOAT) && c.quantqual >= 10 &&
         c.quantqual <= 500 && c.bandWidth <= e.sampleRate / 2;
}

// The cut-off FFmpeg picks for a bit rate when it is given none: AAC_CUTOFF_FROM_BITRATE of its
// psychoacoustic model, per channel (its coder allows a little more); a bandWidth below it is kept.
int EncoderCutoff(int64_t bitRate, unsigned int channels, unsigned long sampleRate) {
  const auto perChannel = static_cast<int>(bitRate / channels);
  const int nyquist = static_cast<int>(sampleRate / 2);
  if (perChannel <= 0) return nyquist;
  return std::min({std::max(perChannel / 5, perChannel * 15 / 32 - 5500), 3000 + perChannel / 4,
                   12000 + perChannel / 16, 22000, nyquist});
}

bool OpenDecoder(TEncoder& e) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
  e.decoder.reset(codec != nullptr ? avcodec_alloc_context3(codec) : nullptr);
  e.decoded.reset(av_frame_alloc());
  if (e.decoder == nullptr || e.decoded == nullptr) return false;
  AVCodecContext* d = e.decoder.get();
  d->sample_rate = e.ctx->sample_rate;
  if (av_channel_layout_copy(&d->ch_layout, &e.ctx->ch_layout) < 0) return false;
  d->extradata = static_cast<uint8_t*>(av_mallocz(static_cast<size_t>(e.ctx->extradata_size) + AV_INPUT_BUFFER_PADDING_SIZE));
  if (d->extradata == nullptr) return false;
  std::memcpy(d->extradata, e.ctx->extradata, static_cast<size_t>(e.ctx->extradata_size));
  d->extradata_size = e.ctx->extradata_size;
  e.decodedPeak = 0;
  return avcodec_open2(d, codec, nullptr) >= 0;
}

// (Re)creates the encoder context for the current configuration.
bool OpenCodec(TEncoder& e) {
  e.ctx.reset();
  e.decoder.reset();
  const AVCodec* codec = avcodec_find_encoder_by_name("aac");
  if (codec == nullptr) return false;
  e.ctx.reset(avcodec_alloc_context3(codec));
  if (e.ctx == nullptr) return false;
  AVCodecContext* c = e.ctx.get();
  c->sample_rate = static_cast<int>(e.sampleRate);
  av_channel_layout_default(&c->ch_layout, static_cast<int>(e.channels));
  c->sample_fmt = AV_SAMPLE_FMT_FLTP;
  c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  c->profile = Profile(e.config);
  const unsigned long perChannel = e.config.bitRate > 0 ? e.config.bitRate : e.config.quantqual * kBitsPerQuality;
  c->bit_rate = static_cast<int64_t>(perChannel) * e.channels;
  const auto limit = static_cast<int>(e.config.bandWidth);
  c->cutoff = limit > 0 && limit < EncoderCutoff(c->bit_rate, e.channels, e.sampleRate) ? limit : 0;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "aac_ms", e.config.allowMidside != 0 ? "auto" : "0", 0);
  av_dict_set(&options, "aac_tns", e.config.useTns != 0 ? "1" : "0", 0);
  const int rc = avcodec_open2(c, codec, &options);
  av_dict_free(&options);
  if (rc < 0 || c->frame_size != kFrameSize || c->extradata_size < 2) {
    e.ctx.reset();
    return false;
  }
  e.frame.reset(av_frame_alloc());
  e.packet.reset(av_packet_alloc());
  if (e.frame == nullptr || e.packet == nullptr || !OpenDecoder(e)) return false;
  e.frame->nb_samples = kFrameSize;
  e.frame->format = c->sample_fmt;
  e.frame->sample_rate = c->sample_rate;
  return av_channel_layout_copy(&e.frame->ch_layout, &c->ch_layout) >= 0 && av_frame_get_buffer(e.frame.get(), 0) >= 0;
}

void PutAdtsHeader(const TEncoder& e, uint8_t* h, size_t frameBytes) {
  const unsigned id = e.config.mpegVersion == MPEG2 ? 1 : 0;
  const unsigned profile = e.config.aacObjectType - 1;
  const auto rate = static_cast<unsigned>(SampleRateIndex(e.sampleRate));
  const unsigned ch = e.channels;
  const auto len = static_cast<unsigned>(frameBytes);
  h[0] = 0xFF;
  h[1] = static_cast<uint8_t>(0xF0 | (id << 3) | 0x01);  // layer 0, no CRC
  h[2] = static_cast<uint8_t>((profile << 6) | (rate << 2) | (ch >> 2));
  h[3] = static_cast<uint8_t>(((ch & 3) << 6) | (len >> 11));
  h[4] = static_cast<uint8_t>((len >> 3) & 0xFF);
  h[5] = static_cast<uint8_t>(((len & 7) << 5) | 0x1F);  // buffer fullness 0x7FF: variable rate
  h[6] = 0xFC;
}

// Decodes what is sent (nullptr: the end) and raises the decoded peak; false on a decoder error.
bool FollowDecoded(TEncoder& e, const AVPacket* packet) {
  if (avcodec_send_packet(e.decoder.get(), packet) < 0) return false;
  AVFrame* f = e.decoded.get();
  for (;;) {
    const int rc = avcodec_receive_frame(e.decoder.get(), f);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0 || f->format != AV_SAMPLE_FMT_FLTP) return false;
    for (int ch = 0; ch < f->ch_layout.nb_channels; ++ch) {
      const float* side = reinterpret_cast<const float*>(f->extended_data[ch]);
      for (int i = 0; i < f->nb_samples; ++i) e.decodedPeak = std::max(e.decodedPeak, std::fabs(side[i]) * 32768.0f);
    }
    av_frame_unref(f);
  }
}

// Moves every finished packet into the ready queue; false on an encoder error.
bool Drain(TEncoder& e) {
  for (;;) {
    const int rc = avcodec_receive_packet(e.ctx.get(), e.packet.get());
    if (rc == AVERROR_EOF) return FollowDecoded(e, nullptr);
    if (rc == AVERROR(EAGAIN)) return true;
    if (rc < 0 || !FollowDecoded(e, e.packet.get())) return false;
    const size_t header = e.config.outputFormat == ADTS_STREAM ? kAdtsHeaderBytes : 0;
    const size_t total = header + static_cast<size_t>(e.packet->size);
    if (total >= (1u << 13) && header != 0) return false;  // beyond ADTS's 13-bit frame length
    std::vector<uint8_t> bytes(total);
    if (header != 0) PutAdtsHeader(e, bytes.data(), total);
    std::memcpy(bytes.data() + header, e.packet->data, static_cast<size_t>(e.packet->size));
    e.ready.push_back(std::move(bytes));
    av_packet_unref(e.packet.get());
  }
}

bool SendFrame(TEncoder& e, int frames) {
  e.frame->nb_samples = frames;
  e.frame->pts = e.pts;
  e.pts += frames;
  e.filled = 0;
  return avcodec_send_frame(e.ctx.get(), e.frame.get()) >= 0 && Drain(e);
}

// Appends interleaved input to the planar frame, sending every complete frame.
bool Feed(TEncoder& e, const void* input, unsigned int samples) {
  const unsigned int frames = samples / e.channels;
  for (unsigned int i = 0; i < frames; ++i) {
    if (e.filled == 0 && av_frame_make_writable(e.frame.get()) < 0) return false;
    for (unsigned int ch = 0; ch < e.channels; ++ch) {
      const size_t k = static_cast<size_t>(i) * e.channels + ch;
      const float v = e.config.inputFormat == FAAC_INPUT_16BIT ? static_cast<const int16_t*>(input)[k]
                                                               : static_cast<const float*>(input)[k];
      reinterpret_cast<float*>(e.frame->extended_data[ch])[e.filled] = v / 32768.0f;
    }
    if (++e.filled == kFrameSize && !SendFrame(e, kFrameSize)) return false;
  }
  return true;
}

}  // namespace

SV_EXPORT faacEncHandle faacEncOpen(unsigned long sampleRate, unsigned int numChannels, unsigned long* inputSamples,
                                    unsigned long* maxOutputBytes) {
  if (inputSamples == nullptr || maxOutputBytes == nullptr || numChannels < 1 || numChannels > 6 ||
      SampleRateIndex(sampleRate) < 0)
    return nullptr;
  auto e = std::make_unique<TEncoder>();
  e->sampleRate = sampleRate;
  e->channels = numChannels;
  e->config = {1, "FFmpeg aac", "", MPEG4, LOW, 1, 0, 0, 0, 0, 100, ADTS_STREAM, FAAC_INPUT_16BIT};
  if (!OpenCodec(*e)) return nullptr;
  *inputSamples = static_cast<unsigned long>(kFrameSize) * numChannels;
  // The largest AAC frame (6144 bits per channel) and its ADTS header.
  *maxOutputBytes = 6144 / 8 * numChannels + kAdtsHeaderBytes;
  std::lock_guard lock(g_mutex);
  g_encoders.push_back(std::move(e));
  return g_encoders.back().get();
}

SV_EXPORT faacEncConfiguration* faacEncGetCurrentConfiguration(faacEncHandle h) {
  std::lock_guard lock(g_mutex);
  TEncoder* e = Find(h);
  return e != nullptr ? &e->config : nullptr;
}

SV_EXPORT int faacEncSetConfiguration(faacEncHandle h, faacEncConfiguration* config) {
  std::lock_guard lock(g_mutex);
  TEncoder* e = Find(h);
  if (e == nullptr || config == nullptr || e->started || !ValidConfig(*e, *config)) return 0;
  const faacEncConfiguration previous = e->config;
  e->config = *config;
  if (OpenCodec(*e)) return 1;
  e->config = previous;
  OpenCodec(*e);
  return 0;
}

SV_EXPORT int faacEncSetConfigVals(faacEncHandle h, unsigned int mpegVersion, unsigned int aacObjectType,
                                   unsigned int outputFormat, unsigned long quantqual, unsigned int bandWidth,
                                   unsigned long bitRate) {
  faacEncConfiguration c{};
  {
    std::lock_guard lock(g_mutex);
    TEncoder* e = Find(h);
    if (e == nullptr) return 0;
    c = e->config;
  }
  c.mpegVersion = mpegVersion;
  c.aacObjectType = aacObjectType;
  c.outputFormat = outputFormat;
  c.quantqual = quantqual;
  c.bandWidth = bandWidth;
  c.bitRate = bitRate;
  c.inputFormat = FAAC_INPUT_16BIT;
  return faacEncSetConfiguration(h, &c);
}

SV_EXPORT int faacEncGetDecoderSpecificInfo(faacEncHandle h, unsigned char** ppBuffer, unsigned long* pSize) {
  std::lock_guard lock(g_mutex);
  TEncoder* e = Find(h);
  if (e == nullptr || e->ctx == nullptr || ppBuffer == nullptr || pSize == nullptr) return -1;
  const auto size = static_cast<size_t>(e->ctx->extradata_size);
  *ppBuffer = static_cast<unsigned char*>(std::malloc(size));
  if (*ppBuffer == nullptr) return -1;
  std::memcpy(*ppBuffer, e->ctx->extradata, size);
  *pSize = size;
  return 0;
}

SV_EXPORT int faacEncGetDecodedPeak(faacEncHandle h, float* peak) {
  std::lock_guard lock(g_mutex);
  const TEncoder* e = Find(h);
  if (e == nullptr || peak == nullptr) return -1;
  *peak = e->decodedPeak;
  return 0;
}

SV_EXPORT int faacEncEncode(faacEncHandle h, const void* inputBuffer, unsigned int samplesInput,
                            unsigned char* outputBuffer, unsigned int bufferSize) {
  std::lock_guard lock(g_mutex);
  TEncoder* e = Find(h);
  if (e == nullptr || e->ctx == nullptr || outputBuffer == nullptr) return -1;
  e->started = true;
  if (samplesInput > 0) {
    if (e->flushing || inputBuffer == nullptr || samplesInput % e->channels != 0 ||
        samplesInput > static_cast<unsigned int>(kFrameSize) * e->channels || !Feed(*e, inputBuffer, samplesInput))
      return -1;
  } else if (!e->flushing) {
    e->flushing = true;
    if (e->filled > 0 && !SendFrame(*e, e->filled)) return -1;
    if (avcodec_send_frame(e->ctx.get(), nullptr) < 0 || !Drain(*e)) return -1;
  }
  if (e->ready.empty()) return 0;
  const std::vector<uint8_t>& next = e->ready.front();
  if (next.size() > bufferSize) return -1;
  std::memcpy(outputBuffer, next.data(), next.size());
  const int bytes = static_cast<int>(next.size());
  e->ready.pop_front();
  return bytes;
}

SV_EXPORT int faacEncClose(faacEncHandle h) {
  std::lock_guard lock(g_mutex);
  const auto before = g_encoders.size();
  std::erase_if(g_encoders, [h](const std::unique_ptr<TEncoder>& e) { return e.get() == h; });
  return g_encoders.size() < before ? 0 : -1;
}
