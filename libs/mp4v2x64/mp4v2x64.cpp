// The MP4 container interface of the M4A writer over FFmpeg's "ipod" muxer (an M4A file with the
// "M4A " brand). The calls map as follows:
//   MP4CreateEx -> an ipod muxer writing the named file (the brand arguments are the muxer's own),
//   MP4SetTimeScale -> the movie time scale (muxer option movie_timescale),
//   MP4AddAudioTrack -> the one AAC audio stream (type 0x40, MPEG-4 audio), its time scale the
//     media time base; a fixed sample duration is used where a sample gives none,
//   MP4SetAudioProfileLevel -> the iods audio profile (muxer option iods_audio_profile) when the
//     file was created with an iods,
//   MP4SetTrackESConfiguration -> the stream's AudioSpecificConfig (extradata), from which the
//     channel count and sample rate are read,
//   MP4SetMetadata* -> iTunes metadata: Tool "encoding_tool", Comment "comment", Year "date",
//     Name "title", Artist "artist", Writer "composer", Genre "genre", Album "album",
//   MP4WriteSample -> one packet; its decoding time the sum of the earlier durations and its
//     presentation time that plus the rendering offset (an offset on the first sample becomes the
//     edit list that hides the encoder delay); the header is written before the first sample,
//   MP4Close -> the trailer (the sample tables), then the file is closed; when that fails, errno
//     holds the reason.
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include "libs/mp4v2x64/mp4v2x64_api.h"

#define SV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr MP4TrackId kTrack = 1;

struct TFile {
  AVFormatContext* fmt = nullptr;
  AVStream* stream = nullptr;
  uint32_t movieTimeScale = 1000;
  uint32_t trackTimeScale = 0;
  MP4Duration fixedDuration = MP4_INVALID_DURATION;
  int audioProfile = -1;
  bool iods = false;
  bool headerWritten = false;
  bool failed = false;
  int64_t nextDts = 0;

  ~TFile() { Close(); }

  // Writes the trailer (the sample tables) and closes the file; 0, or the first error (AVERROR).
  int Close() {
    if (fmt == nullptr) return 0;
    int err = headerWritten ? av_write_trailer(fmt) : 0;
    if (fmt->pb != nullptr) {
      avio_flush(fmt->pb);
      if (err >= 0 && fmt->pb->error < 0) err = fmt->pb->error;
    }
    const int closed = avio_closep(&fmt->pb);
    if (err >= 0) err = closed;
    avformat_free_context(fmt);
    fmt = nullptr;
    return err < 0 ? err : 0;
  }
};

std::mutex g_mutex;
std::vector<std::unique_ptr<TFile>> g_files;

TFile* Find(MP4FileHandle h) {
  for (const auto& f : g_files)
    if (f.get() == h) return f.get();
  return nullptr;
}

TFile* FindTrack(MP4FileHandle h, MP4TrackId track) {
  TFile* f = Find(h);
  return f != nullptr && f->stream != nullptr && track == kTrack ? f : nullptr;
}

struct TBitReader {
  const uint8_t* p;
  uint32_t size, bit = 0;
  uint32_t Read(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit) {
      if (bit / 8 >= size) return ~0u;
      v = (v << 1) | ((p[bit / 8] >> (7 - bit % 8)) & 1);
    }
    return v;
  }
};

// The object type, sample rate and channel configuration at the start of an AudioSpecificConfig.
bool ParseAudioSpecificConfig(const uint8_t* p, uint32_t size, int& objectType, int& rate, int& channels) {
  static constexpr int kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
  TBitReader r{p, size};
  objectType = static_cast<int>(r.Read(5));
  if (objectType == 31) objectType = 32 + static_cast<int>(r.Read(6));
  const uint32_t index = r.Read(4);
  if (index < 13) rate = kRates[index];
  else if (index == 15) rate = static_cast<int>(r.Read(24));
  else return false;
  const uint32_t config = r.Read(4);
  if (config < 1 || config > 7 || rate <= 0) return false;
  channels = config == 7 ? 8 : static_cast<int>(config);
  return true;
}

bool WriteHeader(TFile& f) {
  if (f.headerWritten) return true;
  if (f.failed || f.stream == nullptr || f.stream->codecpar->extradata == nullptr) return false;
  AVDictionary* options = nullptr;
  av_dict_set_int(&options, "movie_timescale", f.movieTimeScale, 0);
  if (f.iods && f.audioProfile >= 0) av_dict_set_int(&options, "iods_audio_profile", f.audioProfile, 0);
  const int rc = avformat_write_header(f.fmt, &options);
  av_dict_free(&options);
  f.headerWritten = rc >= 0;
  f.failed = !f.headerWritten;
  return f.headerWritten;
}

bool SetMetadata(MP4FileHandle h, const char* key, const char* value) {
  std::lock_guard lock(g_mutex);
  TFile* f = Find(h);
  if (f == nullptr || value == nullptr || f->headerWritten) return false;
  return av_dict_set(&f->fmt->metadata, key, value, 0) >= 0;
}

}  // namespace

SV_EXPORT MP4FileHandle MP4CreateEx(const char* fileName, uint32_t, uint32_t, int, int add_iods, char*, uint32_t,
                                    char**, uint32_t) {
  if (fileName == nullptr) return nullptr;
  auto f = std::make_unique<TFile>();
  if (avformat_alloc_output_context2(&f->fmt, nullptr, "ipod", fileName) < 0 || f->fmt == nullptr) return nullptr;
  if (avio_open(&f->fmt->pb, fileName, AVIO_FLAG_WRITE) < 0) return nullptr;
  f->iods = add_iods != 0;
  std::lock_guard lock(g_mutex);
  g_files.push_back(std::move(f));
  return g_files.back().get();
}

SV_EXPORT bool MP4SetTimeScale(MP4FileHandle h, uint32_t value) {
  std::lock_guard lock(g_mutex);
  TFile* f = Find(h);
  if (f == nullptr || f->headerWritten || value == 0) return false;
  f->movieTimeScale = value;
  return true;
}

SV_EXPORT MP4TrackId MP4AddAudioTrack(MP4FileHandle h, uint32_t timeScale, MP4Duration sampleDuration,
                                      uint8_t audioType) {
  std::lock_guard lock(g_mutex);
  TFile* f = Find(h);
  // One AAC track per file is all the writer needs.
  if (f == nullptr || f->stream != nullptr || f->headerWritten || timeScale == 0 || audioType != MP4_MPEG4_AUDIO_TYPE)
    return MP4_INVALID_TRACK_ID;
  f->stream = avformat_new_stream(f->fmt, nullptr);
  if (f->stream == nullptr) return MP4_INVALID_TRACK_ID;
  AVCodecParameters* par = f->stream->codecpar;
  par->codec_type = AVMEDIA_TYPE_AUDIO;
  par->codec_id = AV_CODEC_ID_AAC;
  par->sample_rate = static_cast<int>(timeScale);
  par->frame_size = 1024;
  av_channel_layout_default(&par->ch_layout, 2);
  f->stream->time_base = {1, static_cast<int>(timeScale)};
  f->trackTimeScale = timeScale;
  f->fixedDuration = sampleDuration;
  return kTrack;
}

SV_EXPORT bool MP4SetAudioProfileLevel(MP4FileHandle h, uint8_t value) {
  std::lock_guard lock(g_mutex);
  TFile* f = Find(h);
  if (f == nullptr || f->headerWritten) return false;
  f->audioProfile = value;
  return true;
}

SV_EXPORT bool MP4SetTrackESConfiguration(MP4FileHandle h, MP4TrackId track, const uint8_t* config, uint32_t size) {
  std::lock_guard lock(g_mutex);
  TFile* f = FindTrack(h, track);
  int objectType = 0, rate = 0, channels = 0;
  if (f == nullptr || f->headerWritten || config == nullptr || size < 2 || size > 64 ||
      !ParseAudioSpecificConfig(config, size, objectType, rate, channels))
    return false;
  AVCodecParameters* par = f->stream->codecpar;
  av_freep(&par->extradata);
  par->extradata = static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
  if (par->extradata == nullptr) return false;
  std::memcpy(par->extradata, config, size);
  par->extradata_size = static_cast<int>(size);
  par->sample_rate = rate;
  par->profile = objectType - 1;
  av_channel_layout_uninit(&par->ch_layout);
  av_channel_layout_default(&par->ch_layout, channels);
  return true;
}

SV_EXPORT bool MP4SetMetadataTool(MP4FileHandle h, const char* v) { return SetMetadata(h, "encoding_tool", v); }
SV_EXPORT bool MP4SetMetadataComment(MP4FileHandle h, const char* v) { return SetMetadata(h, "comment", v); }
SV_EXPORT bool MP4SetMetadataYear(MP4FileHandle h, const char* v) { return SetMetadata(h, "date", v); }
SV_EXPORT bool MP4SetMetadataName(MP4FileHandle h, const char* v) { return SetMetadata(h, "title", v); }
SV_EXPORT bool MP4SetMetadataArtist(MP4FileHandle h, const char* v) { return SetMetadata(h, "artist", v); }
SV_EXPORT bool MP4SetMetadataWriter(MP4FileHandle h, const char* v) { return SetMetadata(h, "composer", v); }
SV_EXPORT bool MP4SetMetadataGenre(MP4FileHandle h, const char* v) { return SetMetadata(h, "genre", v); }
SV_EXPORT bool MP4SetMetadataAlbum(MP4FileHandle h, const char* v) { return SetMetadata(h, "album", v); }

SV_EXPORT bool MP4WriteSample(MP4FileHandle h, MP4TrackId track, const uint8_t* bytes, uint32_t numBytes,
                              MP4Duration duration, MP4Duration renderingOffset, bool isSyncSample) {
  std::lock_guard lock(g_mutex);
  TFile* f = FindTrack(h, track);
  if (f == nullptr || bytes == nullptr || numBytes == 0 || numBytes > (1u << 24) || !WriteHeader(*f)) return false;
  if (duration == MP4_INVALID_DURATION) duration = f->fixedDuration;
  if (duration == MP4_INVALID_DURATION || duration > (1u << 30) || renderingOffset > (1u << 30)) return false;
  AVPacket* pkt = av_packet_alloc();
  if (pkt == nullptr || av_new_packet(pkt, static_cast<int>(numBytes)) < 0) {
    av_packet_free(&pkt);
    return false;
  }
  std::memcpy(pkt->data, bytes, numBytes);
  pkt->stream_index = f->stream->index;
  pkt->dts = f->nextDts;
  pkt->pts = f->nextDts + static_cast<int64_t>(renderingOffset);
  pkt->duration = static_cast<int64_t>(duration);
  if (isSyncSample) pkt->flags |= AV_PKT_FLAG_KEY;
  av_packet_rescale_ts(pkt, AVRational{1, static_cast<int>(f->trackTimeScale)}, f->stream->time_base);
  f->nextDts += static_cast<int64_t>(duration);
  const int rc = av_write_frame(f->fmt, pkt);
  av_packet_free(&pkt);
  if (rc < 0) f->failed = true;
  return rc >= 0;
}

SV_EXPORT void MP4Close(MP4FileHandle h) {
  std::lock_guard lock(g_mutex);
  TFile* f = Find(h);
  if (f == nullptr) return;
  // A file without samples still gets its header, so that it is a valid (empty) M4A file.
  if (f->stream != nullptr) WriteHeader(*f);
  const int err = f->Close();
  std::erase_if(g_files, [f](const std::unique_ptr<TFile>& x) { return x.get() == f; });
  // The call has no result: a file that could not be completed is told by errno (the caller then
  // finds the file incomplete).
  if (err < 0) errno = AVUNERROR(err);
}
