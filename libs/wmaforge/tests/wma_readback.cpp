/*
 * Opens a file with libavformat, records its container, stream parameters and tags, then decodes
 * the audio to count frames and find the peak. Failing to open or probe the file leaves `opened`
 * false. A decoder that cannot be set up leaves `opened` true with no decoded frames.
 */
#include "libs/wmaforge/tests/wma_readback.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>

namespace sv::test {

WmaFileFacts ReadWmaFile(const std::string& path) {
  WmaFileFacts facts;
  AVFormatContext* fmt = nullptr;
  // On failure avformat_open_input frees the context itself, so there is nothing to close here.
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) return facts;
  // Anything but exactly one stream counts as not opened.
  if (avformat_find_stream_info(fmt, nullptr) < 0 || fmt->nb_streams != 1) {
    avformat_close_input(&fmt);
    return facts;
  }
  facts.opened = true;
  facts.container = fmt->iformat->name;
  const AVCodecParameters* par = fmt->streams[0]->codecpar;
  facts.codecId = par->codec_id;
  facts.codecTag = par->codec_tag;
  facts.channels = par->ch_layout.nb_channels;
  facts.sampleRate = par->sample_rate;
  facts.bitRate = par->bit_rate;
  const AVDictionaryEntry* tag = nullptr;
  // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry; passing the previous one moves
  // the walk on.
  while ((tag = av_dict_get(fmt->metadata, "", tag, AV_DICT_IGNORE_SUFFIX)) != nullptr)
    facts.metadata.emplace(tag->key, tag->value);

  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  AVCodecContext* dec = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
  if (dec != nullptr && avcodec_parameters_to_context(dec, par) >= 0 && avcodec_open2(dec, codec, nullptr) >= 0) {
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto drain = [&] {
      while (avcodec_receive_frame(dec, frame) >= 0) {
        facts.decodedFrames += frame->nb_samples;
        // Only planar float samples feed the peak; other formats still count as frames.
        for (int c = 0; c < frame->ch_layout.nb_channels && frame->format == AV_SAMPLE_FMT_FLTP; ++c) {
          const auto* plane = reinterpret_cast<const float*>(frame->extended_data[c]);
          for (int i = 0; i < frame->nb_samples; ++i) facts.peak = std::max(facts.peak, std::fabs(double{plane[i]}));
        }
      }
    };
    while (av_read_frame(fmt, packet) >= 0) {
      if (avcodec_send_packet(dec, packet) >= 0) drain();
      av_packet_unref(packet);
    }
    // A null packet makes the decoder give up the frames it still holds back.
    avcodec_send_packet(dec, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
  }
  avcodec_free_context(&dec);
  avformat_close_input(&fmt);
  return facts;
}

}  // namespace sv::test
