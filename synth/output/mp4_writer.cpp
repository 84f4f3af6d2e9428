/*
 * Encodes 16-bit stereo blocks to AAC and passes each packet either to an MP4 container library
 * or, as ADTS, straight to the output stream. Prepare opens the encoder and, for M4A, the file and
 * its track; DoOutput and Done both hand their packets to WriteFrame, which also keeps the time
 * account. Done must drain the encoder before Release closes both handles, because closing the
 * container writes the tables that Mp4FileIsComplete then looks for. The two libraries are loaded
 * together, but only the encoder is required.
 */
#include "synth/output/mp4_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "common/debug_out.h"
#include "common/read_file.h"
#include "synth/output/encoder_library.h"

namespace sv {
namespace {

#define SV_FAAC_EXPORTS(X)          \
  X(faacEncOpen)                    \
  X(faacEncGetCurrentConfiguration) \
  X(faacEncSetConfiguration)        \
  X(faacEncGetDecoderSpecificInfo)  \
  X(faacEncEncode)                  \
  X(faacEncClose)                   \
  X(faacEncSetConfigVals)

#define SV_MP4V2_EXPORTS(X)     \
  X(MP4CreateEx)                \
  X(MP4SetTimeScale)            \
  X(MP4AddAudioTrack)           \
  X(MP4SetAudioProfileLevel)    \
  X(MP4SetTrackESConfiguration) \
  X(MP4SetMetadataTool)         \
  X(MP4SetMetadataComment)      \
  X(MP4SetMetadataYear)         \
  X(MP4SetMetadataName)         \
  X(MP4SetMetadataArtist)       \
  X(MP4SetMetadataWriter)       \
  X(MP4SetMetadataGenre)        \
  X(MP4SetMetadataAlbum)        \
  X(MP4WriteSample)             \
  X(MP4Close)

#define SV_DECLARE(name) decltype(&::name) name = nullptr;

// The exports in the list must be present for the library to load; faacEncGetDecodedPeak may stay
// null and is tested before use.
struct TFaacApi {
  SV_FAAC_EXPORTS(SV_DECLARE)
  SV_DECLARE(faacEncGetDecodedPeak)  // our library's own addition; without it peaks are not known
  TRuntimeLibrary lib;
};

struct TMp4v2Api {
  SV_MP4V2_EXPORTS(SV_DECLARE)
  TRuntimeLibrary lib;
};

std::mutex g_mutex;
std::unique_ptr<TFaacApi> g_faac;
std::unique_ptr<TMp4v2Api> g_mp4;  // nullptr: raw AAC

bool BindContainer(TMp4v2Api& api) {
  bool bound = true;
  SV_MP4V2_EXPORTS(SV_BIND_EXPORT)
  return bound;
}

std::unique_ptr<IOutputWriter> MakeMp4Writer() { return std::make_unique<TMP4Out>(); }

constexpr unsigned long kPresetQuality[5] = {25, 50, 100, 200, 300};
constexpr unsigned long kConstantBitrateQuality = 400;

// Reads the first "bytes" bytes as one number, most significant first: 00 00 01 00 gives 256. Up
// to 8 bytes fit.
uint64_t BigEndian(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

}  // namespace

// Hops from box to box by their sizes. A file with boxes of 32, 1000 and 500 bytes passes only if
// it is exactly 1532 bytes long and two of them are "ftyp" and "moov"; a truncated last box fails
// the size test.
bool Mp4FileIsComplete(const std::string& path) {
  TReadFile f;
  if (!f.Open(path)) return false;
  bool ftyp = false, moov = false;
  for (uint64_t at = 0; at < f.Size();) {
    uint8_t h[16];
    if (f.ReadAt(at, h, 8) != 8) return false;
    uint64_t size = BigEndian(h, 4);
    // Size 1 announces a 64-bit size after the box type. If those bytes cannot be read, size stays
    // 1 and the test below rejects the file.
    if (size == 1 && f.ReadAt(at + 8, h + 8, 8) == 8) size = BigEndian(h + 8, 8);
    else if (size == 0) size = f.Size() - at;  // the last box runs to the end
    // A box is at least its 8-byte header, so the walk always moves forward. Comparing with the
    // rest of the file, rather than adding size to at, cannot overflow.
    if (size < 8 || size > f.Size() - at) return false;
    ftyp = ftyp || std::memcmp(h + 4, "ftyp", 4) == 0;
    moov = moov || std::memcmp(h + 4, "moov", 4) == 0;
    at += size;
  }
  return ftyp && moov;
}

unsigned long AacQuality(int preset) {
  return preset >= 0 && preset < 5 ? kPresetQuality[preset] : kConstantBitrateQuality;
}

bool LoadAacEncoderLibraries(const std::string& folder) {
  const bool loaded = LoadRuntimeLibraryOnce(g_mutex, g_faac, folder, "libfaaclib64.so", [&folder](TFaacApi& api) {
    bool bound = true;
    SV_FAAC_EXPORTS(SV_BIND_EXPORT)
    if (!bound) return false;
    // The result is ignored on purpose: without this export the encoder still works and
    // DecodedPeak stays at -1.
    api.lib.Bind("faacEncGetDecodedPeak", api.faacEncGetDecodedPeak);
    // A container library that is missing or incomplete means raw AAC files.
    auto container = std::make_unique<TMp4v2Api>();
    if (container->lib.Open(folder, "libmp4v2x64.so") && BindContainer(*container)) g_mp4 = std::move(container);
    else DebugOut("M4A container library not usable: writing raw AAC");
    return true;
  });
  if (loaded) RegisterOutputFormat(2, &MakeMp4Writer);
  return loaded;
}

bool AacContainerAvailable() {
  // g_mp4 is set while the encoder library loads, so the answer is false until
  // LoadAacEncoderLibraries has run.
  std::lock_guard lock(g_mutex);
  return g_mp4 != nullptr;
}

TMP4Out::~TMP4Out() { Release(); }

void TMP4Out::Release() {
  // Each handle is set to null once closed, so Done and the destructor can both come through here.
  if (faac != nullptr) g_faac->faacEncClose(faac);
  faac = nullptr;
  if (MP4hFile != nullptr) g_mp4->MP4Close(MP4hFile);
  MP4hFile = nullptr;
}

std::string TMP4Out::FinalFileName(const std::string& name) const {
  return std::filesystem::path(name).replace_extension(container_ ? ".m4a" : ".aac").string();
}

// Raw AAC goes through the slot's stream; the container library writes its file itself.
bool TMP4Out::WritesThroughStream() const { return !container_; }

bool TMP4Out::Prepare(const TWriterParams& p) {
  total_samples = encoded_samples = 0;
  firstSample_ = true;
  // container_ was fixed at construction; a writer made for M4A does not fall back to raw AAC
  // here, since its file name and stream were chosen to match.
  if (!LoadAacEncoderLibraries() || p.Pcm == nullptr || (container_ && !AacContainerAvailable())) return false;
  mpegVersion = outputFormat = container_ ? 0 : 1;  // MPEG-4 raw in the container, else MPEG-2 ADTS
  FileName = p.FileName;
  FOut = p.Stream;
  if (!container_ && FOut == nullptr) return false;
  faac = g_faac->faacEncOpen(static_cast<unsigned long>(p.SampleRate), 2, &inputSamples, &maxOutputBytes);
  // outputBuffer has a fixed size, so an encoder that may return larger packets is refused.
  if (faac == nullptr || inputSamples < 2 || maxOutputBytes > sizeof outputBuffer)
    return Failed("the AAC encoder did not open for " + std::to_string(p.SampleRate) + " Hz");
  // The library counts samples of both channels; from here on inputSamples counts frames, so 2048
  // becomes 1024. DoOutput multiplies by 2 again for the call.
  inputSamples /= 2;
  frameSize = static_cast<uint32_t>(inputSamples);
  // The bit rate choice does not reach the encoder: its quality number does.
  if (g_faac->faacEncSetConfigVals(faac, mpegVersion, LOW, outputFormat, AacQuality(p.VBRPreset),
                                   static_cast<unsigned int>(p.SampleRate / 2), 0) == 0)
    return Failed("the AAC encoder refused its configuration");
  Buffer = p.Pcm;
  outbufSize = sizeof outputBuffer;
  if (!container_) return true;

  path_ = p.WritePath;
  // Cleared so that ErrnoText cannot report an error left by an earlier call.
  errno = 0;
  MP4hFile = g_mp4->MP4CreateEx(p.WritePath.c_str(), 1, 0, 1, 1, nullptr, 0, nullptr, 0);
  if (MP4hFile == nullptr) return Failed(std::string("the M4A file could not be created") + ErrnoText());
  unsigned char* info = nullptr;
  unsigned long infoLen = 0;
  bool ok = g_mp4->MP4SetTimeScale(MP4hFile, 90000);
  // The track's time scale is the sample rate, so the durations given in WriteFrame are plain
  // frame counts.
  MP4track = g_mp4->MP4AddAudioTrack(MP4hFile, static_cast<uint32_t>(p.SampleRate), MP4_INVALID_DURATION,
                                     MP4_MPEG4_AUDIO_TYPE);
  ok = ok && MP4track != MP4_INVALID_TRACK_ID && g_mp4->MP4SetAudioProfileLevel(MP4hFile, 15);
  ok = ok && g_faac->faacEncGetDecoderSpecificInfo(faac, &info, &infoLen) == 0 &&
       g_mp4->MP4SetTrackESConfiguration(MP4hFile, MP4track, info, static_cast<uint32_t>(infoLen));
  // If an earlier step failed, info is still null and free does nothing. On failure the open
  // handles stay in the members and the destructor closes them.
  std::free(info);  // the encoder library hands it over with malloc
  if (!ok) return Failed("the M4A container did not take the AAC track");
  const std::string year = std::to_string(CurrentYear());
  g_mp4->MP4SetMetadataTool(MP4hFile, "FAAC 1.28A");
  g_mp4->MP4SetMetadataComment(MP4hFile, "Made with Sonavell");
  g_mp4->MP4SetMetadataYear(MP4hFile, year.c_str());
  g_mp4->MP4SetMetadataName(MP4hFile, TitleOfFile(FileName).c_str());
  return true;
}

bool TMP4Out::WriteFrame(int bytes) {
  // The packets together may last the input plus one frame of encoder delay. With frameSize 1024
  // and 2500 frames of input that is 3524, so the packets get 1024, 1024, 1024 and 452.
  // encoded_samples never passes that sum, so the subtraction cannot wrap.
  samples_left = total_samples + frameSize - encoded_samples;
  const uint64_t dur = std::min<uint64_t>(frameSize, samples_left);
  if (container_) {
    // The first sample carries the encoder delay as its rendering offset.
    errno = 0;
    if (!g_mp4->MP4WriteSample(MP4hFile, MP4track, outputBuffer, static_cast<uint32_t>(bytes), dur,
                               firstSample_ ? frameSize : 0, true))
      ok_ = Failed(std::string("the M4A container did not take a sample") + ErrnoText());
    firstSample_ = false;
  } else {
    ok_ = FOut->Write(outputBuffer, static_cast<size_t>(bytes)) && ok_;
  }
  encoded_samples += dur;
  return ok_;
}

bool TMP4Out::DoOutput(int frames) {
  const TShortStereoSample* pcm = Buffer;
  for (uint64_t left = static_cast<uint64_t>(std::max(frames, 0)); left > 0;) {
    const auto n = static_cast<unsigned int>(std::min<uint64_t>(inputSamples, left));
    const int bytes = g_faac->faacEncEncode(faac, pcm, n * 2, outputBuffer, outbufSize);
    if (bytes < 0) return ok_ = Failed("the AAC encoder failed");
    // Counted before WriteFrame, which needs the input total including this chunk.
    total_samples += n;
    // Zero bytes is no error: the encoder has taken the input but has no packet ready yet.
    if (bytes > 0 && !WriteFrame(bytes)) return false;
    pcm += n;
    left -= n;
  }
  return ok_;
}

bool TMP4Out::Done(uint64_t) {
  for (;;) {
    // A call with no input draws out the packets still held back, one at a time, until it returns
    // 0. A write that fails in this loop is kept in ok_.
    const int bytes = g_faac->faacEncEncode(faac, Buffer, 0, outputBuffer, outbufSize);
    if (bytes < 0) ok_ = Failed("the AAC encoder failed");
    if (bytes <= 0) break;
    WriteFrame(bytes);
  }
  float peak = 0;
  // Read after the last packet and before Release, which closes the encoder that knows it.
  if (g_faac->faacEncGetDecodedPeak != nullptr && g_faac->faacEncGetDecodedPeak(faac, &peak) == 0) decodedPeak_ = peak;
  errno = 0;
  Release();
  // The container's last step (its sample tables) has no result of its own: the file tells.
  if (container_ && ok_ && !Mp4FileIsComplete(path_))
    ok_ = Failed(std::string("the M4A container could not be completed") + ErrnoText());
  return ok_;
}

}  // namespace sv
