/*
 * Binds the MP3 encoder library at run time and drives one encoder stream for each output file.
 * Prepare opens the stream and writes the tag, DoOutput encodes the block waiting in the caller's
 * PCM buffer, and Done flushes, closes the stream and completes a VBR file. The bound library is
 * shared by the writers through g_lame, while ok_ remembers a failure until the end of the file.
 */
#include "synth/output/mp3_writer.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "common/codepage.h"
#include "common/debug_out.h"
#include "synth/output/encoder_library.h"

namespace sv {
namespace {

// One list yields both the function pointers of TLameApi and their binding, so a new export is
// added here only.
#define SV_LAME_EXPORTS(X) \
  X(beInitStream)          \
  X(beEncodeChunk)         \
  X(beDeinitStream)        \
  X(beCloseStream)         \
  X(beWriteVBRHeader)      \
  X(beFlushNoGap)          \
  X(beWriteInfoTag)

struct TLameApi {
#define SV_DECLARE(name) decltype(&::name) name = nullptr;
  SV_LAME_EXPORTS(SV_DECLARE)
#undef SV_DECLARE
  TRuntimeLibrary lib;
};

std::mutex g_mutex;
std::unique_ptr<TLameApi> g_lame;

std::unique_ptr<IOutputWriter> MakeMp3Writer() { return std::make_unique<TMP3Out>(); }

// VBR presets "Low".."Very high": the highest bit rate each may use (0: no limit).
constexpr uint32_t kVbrMaxBitrate[5] = {64, 96, 128, 224, 0};

// Most significant byte first: 257 becomes 00 00 01 01.
void PutBE32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

// Seven bits to a byte with the top bit clear: 257 becomes 00 00 02 01. Only the low 28 bits of
// the value are kept.
void PutSynchsafe(std::string& s, uint32_t v) {
  for (int shift = 21; shift >= 0; shift -= 7) s += static_cast<char>((v >> shift) & 0x7F);
}

}  // namespace

bool LoadMp3EncoderLibrary(const std::string& folder) {
  const bool loaded = LoadRuntimeLibraryOnce(g_mutex, g_lame, folder, "libLAME64.so", [](TLameApi& api) {
    bool bound = true;
    SV_LAME_EXPORTS(SV_BIND_EXPORT)
    return bound;
  });
  // Registered only after a successful load, so the format has no writer from here without its
  // library.
  if (loaded) RegisterOutputFormat(1, &MakeMp3Writer);
  return loaded;
}

BE_CONFIG MakeMp3Config(int bitrateKbs, int preset, int sampleRate) {
  BE_CONFIG c{};
  auto& l = c.format.LHV1;
  c.dwConfig = BE_CONFIG_LAME;
  l.dwStructVersion = 1;
  l.dwStructSize = sizeof(BE_CONFIG);
  l.dwSampleRate1 = static_cast<uint32_t>(sampleRate);
  l.nMode = BE_MP3_MODE_STEREO;
  l.bOriginal1 = 1;
  l.nVbrMethod = VBR_METHOD_NEW;
  // A negative preset means constant bit rate and takes bitrateKbs. Otherwise the preset picks the
  // VBR ceiling, and numbers above 4 count as 4, which has no limit.
  if (preset < 0) {
    l.dwBitrate = static_cast<uint32_t>(bitrateKbs);
    l.dwMaxBitrate = 320;
  } else {
    l.dwMaxBitrate = kVbrMaxBitrate[std::min(preset, 4)];
    l.bEnableVBR = 1;
    l.bWriteVBRHeader = 1;
  }
  return c;
}

std::string MakeMp3Tag(const std::string& title, int year) {
  const std::string fields[][2] = {{"TIT2", title.substr(0, 255)},
                                   {"TYER", std::to_string(year)},
                                   {"TENC", "Sonavell/LAME"},
                                   {"TSSE", "Made with Sonavell"}};
  std::string frames;
  for (const auto& [id, text] : fields) {
    if (text.empty()) continue;  // an empty text frame carries nothing
    frames += id;
    // The size covers the encoding byte and the text but not the ten-byte frame header: "Song"
    // gives 5. ID3v2.3 wants a plain big-endian number here, unlike the tag size below.
    PutBE32(frames, static_cast<uint32_t>(text.size() + 1));
    frames += std::string(2, '\0');  // flags
    frames += '\0';                  // ISO-8859-1
    frames += text;
  }
  std::string tag = std::string("ID3\x03\x00\x00", 6);
  PutSynchsafe(tag, static_cast<uint32_t>(frames.size()));
  return tag + frames;
}

TMP3Out::~TMP3Out() { Release(); }

void TMP3Out::Release() {
  // A stream exists only after the library was loaded, so g_lame is set here.
  if (LameStream != nullptr) g_lame->beCloseStream(LameStream);
  LameStream = nullptr;
}

bool TMP3Out::Prepare(const TWriterParams& p) {
  if (!LoadMp3EncoderLibrary() || p.Stream == nullptr || p.Pcm == nullptr) return false;
  TagTitle = Utf8ToCp1252(TitleOfFile(p.FileName)).substr(0, 255);
  Buffer = p.Pcm;
  aFileName = p.WritePath;
  Fout = p.Stream;
  Config = MakeMp3Config(p.BitrateKbs, p.VBRPreset, p.SampleRate);
  uint32_t bufferSize = 0;
  const BE_ERR err = g_lame->beInitStream(&Config, &samplesPerChunk, &bufferSize, &LameStream);
  // samplesPerChunk counts both channels. A value below 2 would round down to a chunk of 0 in
  // DoOutput, whose loop would then never end.
  if (err != BE_ERR_SUCCESSFUL || samplesPerChunk < 2 || bufferSize == 0) {
    LameStream = nullptr;
    return Failed("the MP3 encoder did not start (error " + std::to_string(err) + ")");
  }
  mp3buf.assign(bufferSize, 0);
  return Fout->Write(MakeMp3Tag(TagTitle, CurrentYear()));
}

bool TMP3Out::Append(uint32_t bytes) {
  // The write comes before "&& ok_", so later data is still attempted after a failure, but the
  // result stays false.
  ok_ = Fout->Write(mp3buf.data(), std::min<size_t>(bytes, mp3buf.size())) && ok_;
  return ok_;
}

bool TMP3Out::DoOutput(int frames) {
  // The encoder counts single samples, two to a frame. With chunks of 2304, a block of 4096 frames
  // is 8192 samples and goes out as three full chunks and one of 1280.
  uint32_t left = static_cast<uint32_t>(std::max(frames, 0)) * 2;
  const int16_t* samples = &Buffer[0].Le;
  // Whole frames only, so each chunk starts on a left sample.
  const uint32_t chunk = samplesPerChunk & ~1u;
  while (left > 0) {
    const uint32_t n = std::min(left, chunk);
    uint32_t written = 0;
    if (const BE_ERR err = g_lame->beEncodeChunk(LameStream, n, samples, mp3buf.data(), &written);
        err != BE_ERR_SUCCESSFUL)
      return ok_ = Failed("the MP3 encoder failed (error " + std::to_string(err) + ")");
    if (!Append(written)) return false;
    samples += n;
    left -= n;
  }
  return ok_;
}

bool TMP3Out::Done(uint64_t) {
  uint32_t written = 0;
  // The encoder still holds audio at this point; its last bytes must be appended before the stream
  // is closed.
  if (g_lame->beDeinitStream(LameStream, mp3buf.data(), &written) == BE_ERR_SUCCESSFUL) Append(written);
  else ok_ = Failed("the MP3 encoder could not finish the stream");
  g_lame->beCloseStream(LameStream);
  // Cleared so that Release, run by the destructor, does not close the stream again.
  LameStream = nullptr;
  // The Xing/Info frame reserved at the start is filled in now that the frames are counted.
  if (ok_ && Config.format.LHV1.bEnableVBR != 0 && !aFileName.empty() &&
      g_lame->beWriteVBRHeader(aFileName.c_str()) != BE_ERR_SUCCESSFUL)
    ok_ = Failed("the VBR header could not be written");
  mp3buf.clear();
  return ok_;
}

}  // namespace sv
