/*
 * Turns 16-bit stereo PCM into wmav2 packets and muxes them into an ASF file that takes its place
 * only on Commit. The calls run Open, AddTag, Begin, Write, End, and share one State. Write
 * gathers samples in a single reusable frame; each full frame passes through Encode to the muxer,
 * whose output reaches the file through the WritePacket and Seek callbacks. A failure once the
 * file has begun sets `failed`, which makes later Write and End calls return false before they
 * touch the encoder. ProbeEncoder opens the same encoder without a file.
 */
#include "libs/wmaforge/wma_file_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

#include <cstring>

#include "common/atomic_file.h"
#include "common/debug_out.h"

namespace sv::wma {
namespace {

constexpr int kIoBufferSize = 64 * 1024;

std::string AvError(int err) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, text, sizeof text);
  return text;
}

struct CodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;

// Looks the muxer up by name because the encoder is opened in Open, before Begin creates a muxer
// context that could be asked.
bool MuxerWantsGlobalHeader() {
  const AVOutputFormat* asf = av_guess_format("asf", nullptr, nullptr);
  return asf != nullptr && (asf->flags & AVFMT_GLOBALHEADER) != 0;
}

CodecContextPtr OpenEncoder(uint32_t rate, uint16_t channels, int64_t bitRate) {
  if (rate == 0 || rate > kMaxSampleRate) {
    DebugOutFmt("WMA: the encoder takes sample rates up to %u Hz, not %u Hz", kMaxSampleRate, rate);
    return nullptr;
  }
  if (channels < 1 || channels > 2 || bitRate < kMinBitRate) {
    DebugOutFmt("WMA: the encoder takes 1 or 2 channels from %lld bit/s, not %u channels at %lld bit/s",
                static_cast<long long>(kMinBitRate), channels, static_cast<long long>(bitRate));
    return nullptr;
  }
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
  if (codec == nullptr) {
    DebugOut("WMA: this FFmpeg has no wmav2 encoder");
    return nullptr;
  }
  CodecContextPtr ctx(avcodec_alloc_context3(codec));
  if (!ctx) return nullptr;
  // Planar float: each channel has its own plane, which is the layout Write and End fill.
  ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
  ctx->sample_rate = static_cast<int>(rate);
  av_channel_layout_default(&ctx->ch_layout, channels);
  ctx->bit_rate = bitRate;
  // One tick is one sample frame, so timestamps are plain sample counts.
  ctx->time_base = AVRational{1, static_cast<int>(rate)};
  // Puts the codec's setup bytes in extradata for the container header; the flag has to be set
  // before avcodec_open2.
  if (MuxerWantsGlobalHeader()) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int err = avcodec_open2(ctx.get(), codec, nullptr); err < 0) {
    DebugOutFmt("WMA: the encoder refuses %u Hz, %u channels, %lld bit/s: %s", rate, channels,
                static_cast<long long>(bitRate), AvError(err).c_str());
    return nullptr;
  }
  return ctx;
}

}  // namespace

bool ProbeEncoder(uint32_t rate, uint16_t channels, int64_t bitRate, EncoderShape* shape) {
  const CodecContextPtr ctx = OpenEncoder(rate, channels, bitRate);
  if (!ctx) return false;
  *shape = {ctx->block_align, ctx->frame_size, ctx->extradata_size};
  return shape->blockAlign > 0 && shape->frameSize > 0;
}

struct WmaFileWriter::State {
  CodecContextPtr encoder;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int filled = 0;  // frames already in `frame`
  int64_t nextPts = 0;
  AVDictionary* tags = nullptr;

  std::unique_ptr<AtomicFileWriter> file;
  // The furthest end of any write, not the current position, which moves back when the muxer
  // returns to patch its header.
  uint64_t fileSize = 0;
  AVFormatContext* muxer = nullptr;
  AVIOContext* io = nullptr;
  bool begun = false;
  bool failed = false;
  int error = 0;  // the errno of the first failure

  // avio_context_free leaves the buffer alone, so it is freed first, and through io->buffer
  // because FFmpeg may have replaced the one Begin allocated. avformat_free_context does not close
  // a custom pb either.
  ~State() {
    if (io != nullptr) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    avformat_free_context(muxer);
    av_dict_free(&tags);
    av_frame_free(&frame);
    av_packet_free(&packet);
  }

  static int WritePacket(void* opaque, uint8_t* data, int size) {
    auto* s = static_cast<State*>(opaque);
    if (!s->file->Write(data, static_cast<size_t>(size))) return AVERROR(s->file->ErrorNumber());
    // Rewriting 100 bytes at offset 0 of a 5000-byte file leaves the size at 5000.
    s->fileSize = std::max(s->fileSize, s->file->Position());
    return size;
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* s = static_cast<State*>(opaque);
    // AVSEEK_SIZE asks for the size and must not move the position.
    if ((whence & AVSEEK_SIZE) != 0) return static_cast<int64_t>(s->fileSize);
    int64_t target = offset;
    if (whence == SEEK_CUR) target += static_cast<int64_t>(s->file->Position());
    if (whence == SEEK_END) target += static_cast<int64_t>(s->fileSize);
    // A negative target is refused before the cast, which would turn it into a huge unsigned
    // offset.
    if (target < 0 || !s->file->Seek(static_cast<uint64_t>(target))) return AVERROR(target < 0 ? EINVAL : s->file->ErrorNumber());
    return target;
  }

  // Returns false so that callers can return it directly. Only the first error is kept, with its
  // sign flipped: AVERROR(ENOSPC) is stored as ENOSPC.
  bool Fail(const char* what, int err) {
    DebugOutFmt("WMA: %s failed: %s", what, AvError(err).c_str());
    failed = true;
    if (error == 0) error = AVUNERROR(err);
    return false;
  }

  // Hands a frame (or the end, for null) to the encoder and muxes every packet it gives back.
  bool Encode(AVFrame* input) {
    if (const int err = avcodec_send_frame(encoder.get(), input); err < 0) return Fail("encoding", err);
    for (;;) {
      const int err = avcodec_receive_packet(encoder.get(), packet);
      // One frame may yield no packet or several. EAGAIN means the encoder wants more input, EOF
      // that it is drained; both end the loop as success.
      if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
      if (err < 0) return Fail("encoding", err);
      // The muxer chooses its own time base, milliseconds for ASF: at 44100 Hz a timestamp of
      // 44100 becomes 1000.
      av_packet_rescale_ts(packet, encoder->time_base, muxer->streams[0]->time_base);
      packet->stream_index = 0;
      // This call takes over the packet's data and leaves the packet blank, so it can be received
      // into again without an unref.
      if (const int werr = av_interleaved_write_frame(muxer, packet); werr < 0) return Fail("writing", werr);
    }
  }

  bool EncodeFilledFrame() {
    // With frames of 2048 samples the timestamps run 0, 2048, 4096.
    frame->pts = nextPts;
    nextPts += frame->nb_samples;
    filled = 0;
    return Encode(frame);
  }
};

WmaFileWriter::WmaFileWriter() : s_(std::make_unique<State>()) {}
WmaFileWriter::~WmaFileWriter() = default;

bool WmaFileWriter::begun() const { return s_->begun; }

bool WmaFileWriter::Open(uint32_t rate, uint16_t channels, int64_t bitRate) {
  s_->encoder = OpenEncoder(rate, channels, bitRate);
  if (!s_->encoder) return false;
  s_->frame = av_frame_alloc();
  s_->packet = av_packet_alloc();
  if (s_->frame == nullptr || s_->packet == nullptr) return false;
  // av_frame_get_buffer sizes the planes from the format, sample count and channel layout, so all
  // three come first.
  s_->frame->format = s_->encoder->sample_fmt;
  s_->frame->nb_samples = s_->encoder->frame_size;
  s_->frame->sample_rate = s_->encoder->sample_rate;
  if (av_channel_layout_copy(&s_->frame->ch_layout, &s_->encoder->ch_layout) < 0 ||
      av_frame_get_buffer(s_->frame, 0) < 0) {
    DebugOut("WMA: no memory for the encoder's frame");
    return false;
  }
  return true;
}

bool WmaFileWriter::AddTag(const std::string& name, const std::string& value) {
  if (s_->begun || !s_->encoder) return false;
  return av_dict_set(&s_->tags, name.c_str(), value.c_str(), AV_DICT_MULTIKEY) >= 0;
}

bool WmaFileWriter::Begin(const std::string& path) {
  State& s = *s_;
  if (!s.encoder || s.begun) return false;
  // Set before anything can fail, so a writer gets one attempt: a second Begin is refused and the
  // tags are closed.
  s.begun = true;
  s.file = std::make_unique<AtomicFileWriter>(path);
  if (!s.file->Open()) {
    s.failed = true;
    s.error = s.file->ErrorNumber();
    return false;
  }
  if (const int err = avformat_alloc_output_context2(&s.muxer, nullptr, "asf", nullptr); err < 0)
    return s.Fail("creating the ASF muxer", err);
  // FFmpeg may free or reallocate this buffer itself, so it must come from av_malloc.
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  if (buffer == nullptr) return s.Fail("allocating", AVERROR(ENOMEM));
  s.io = avio_alloc_context(buffer, kIoBufferSize, 1, &s, nullptr, &State::WritePacket, &State::Seek);
  if (s.io == nullptr) {
    // No context owns the buffer yet, so State's destructor would not find it.
    av_free(buffer);
    return s.Fail("allocating", AVERROR(ENOMEM));
  }
  s.muxer->pb = s.io;
  // Bit-exact keeps FFmpeg's own version stamp out of the header: the attributes are the caller's.
  s.muxer->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
  AVStream* stream = avformat_new_stream(s.muxer, nullptr);
  if (stream == nullptr) return s.Fail("adding the audio stream", AVERROR(ENOMEM));
  if (const int err = avcodec_parameters_from_context(stream->codecpar, s.encoder.get()); err < 0)
    return s.Fail("describing the audio stream", err);
  // Only a request: avformat_write_header may change it, hence the rescaling in Encode.
  stream->time_base = s.encoder->time_base;
  av_dict_copy(&s.muxer->metadata, s.tags, 0);
  if (const int err = avformat_write_header(s.muxer, nullptr); err < 0) return s.Fail("writing the header", err);
  return true;
}

// A partly filled frame carries over between calls, so block sizes need not match the encoder's.
// With 2048-sample frames, 3000 input frames encode one and leave 952 waiting.
bool WmaFileWriter::Write(const int16_t* stereo, uint32_t frames) {
  State& s = *s_;
  if (!s.begun || s.failed || s.muxer == nullptr) return false;
  const bool mono = s.frame->ch_layout.nb_channels == 1;
  for (uint32_t i = 0; i < frames; ++i) {
    // The encoder may still hold a reference to the last buffer. This gives the frame its own copy
    // if so, and since that can move the planes, their pointers are fetched afterwards.
    if (s.filled == 0 && av_frame_make_writable(s.frame) < 0) return s.Fail("allocating", AVERROR(ENOMEM));
    // Maps -32768 to -1.0 and 32767 to just under 1.0.
    const float left = stereo[2 * i] / 32768.0f;
    const float right = stereo[2 * i + 1] / 32768.0f;
    auto** planes = reinterpret_cast<float**>(s.frame->extended_data);
    if (mono) {
      planes[0][s.filled] = (left + right) * 0.5f;
    } else {
      planes[0][s.filled] = left;
      planes[1][s.filled] = right;
    }
    if (++s.filled == s.frame->nb_samples && !s.EncodeFilledFrame()) return false;
  }
  return true;
}

bool WmaFileWriter::End() {
  State& s = *s_;
  if (!s.begun || s.failed || s.muxer == nullptr) return false;
  // The coded stream lags the input by the encoder's initial padding, and the encoder takes whole
  // superframes only: silence pushes the last input frames out and completes the last superframe.
  int64_t silence = s.encoder->initial_padding;
  // Example with padding and frame size both 2048 and 952 samples waiting: the first pass adds
  // 1096 zeros and leaves 952 due, the second sends a whole silent frame and takes `silence` to
  // -1096, which ends the loop.
  while (silence > 0 || s.filled > 0) {
    if (s.filled == 0 && av_frame_make_writable(s.frame) < 0) return s.Fail("allocating", AVERROR(ENOMEM));
    const int n = s.frame->nb_samples - s.filled;
    for (int c = 0; c < s.frame->ch_layout.nb_channels; ++c) {
      auto* plane = reinterpret_cast<float*>(s.frame->extended_data[c]);
      std::fill(plane + s.filled, plane + s.filled + n, 0.0f);
    }
    silence -= n;
    s.filled += n;
    if (!s.EncodeFilledFrame()) return false;
  }
  // A null frame starts draining; the last packets must reach the muxer before the trailer is
  // written.
  if (!s.Encode(nullptr)) return false;
  if (const int err = av_write_trailer(s.muxer); err < 0) return s.Fail("completing the file", err);
  avio_flush(s.io);
  // Buffered writes report no result of their own; a failed one stays recorded here and has to be
  // checked before Commit.
  if (s.io->error < 0) return s.Fail("writing", s.io->error);
  s.failed = !s.file->Commit();
  if (s.failed) s.error = s.file->ErrorNumber();
  return !s.failed;
}

int WmaFileWriter::ErrorNumber() const { return s_->error; }

}  // namespace sv::wma
