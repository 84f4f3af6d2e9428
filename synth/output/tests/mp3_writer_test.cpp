#include <gtest/gtest.h>
#include <mpg123.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/folders.h"
#include "song/id3v2.h"
#include "synth/output/encoder_library.h"
#include "synth/output/mp3_writer.h"
#include "synth/output/tests/encoder_test_support.h"

namespace sv {
namespace {

struct TMpgDecoded {
  long rate = 0;
  int channels = 0;
  int64_t frames = 0;
  double sumSquares = 0;
  off_t mp3Frames = 0;  // MPEG frames counted by scanning, info frames taken as ordinary frames
};

// Decodes with libmpg123; the info frame is taken as audio so that the scan counts every frame.
bool DecodeWithMpg123(const std::string& path, TMpgDecoded& out) {
  mpg123_handle* h = mpg123_new(nullptr, nullptr);
  if (h == nullptr) return false;
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME | MPG123_QUIET, 0);
  bool ok = mpg123_open(h, path.c_str()) == MPG123_OK && mpg123_scan(h) == MPG123_OK;
  out.mp3Frames = mpg123_framelength(h);
  int encoding = 0;
  ok = ok && mpg123_getformat(h, &out.rate, &out.channels, &encoding) == MPG123_OK && encoding == MPG123_ENC_SIGNED_16;
  std::vector<int16_t> buffer(8192);
  size_t done = 0;
  while (ok) {
    const int rc = mpg123_read(h, buffer.data(), buffer.size() * 2, &done);
    for (size_t i = 0; i < done / 2; ++i) out.sumSquares += (buffer[i] / 32768.0) * (buffer[i] / 32768.0);
    out.frames += static_cast<int64_t>(done / 2 / static_cast<size_t>(out.channels));
    if (rc == MPG123_DONE) break;
    ok = rc == MPG123_OK || rc == MPG123_NEW_FORMAT;
  }
  mpg123_close(h);
  mpg123_delete(h);
  return ok;
}

struct TId3Frame {
  std::string id, text;
};

// The frames of the ID3v2.3 tag at the start; tagEnd is where the audio begins.
std::vector<TId3Frame> ReadTag(const std::string& file, size_t& tagEnd) {
  std::vector<TId3Frame> frames;
  EXPECT_EQ(file.substr(0, 6), std::string("ID3\x03\x00\x00", 6));
  const size_t size = (size_t{static_cast<unsigned char>(file[6])} << 21) | (size_t{static_cast<unsigned char>(file[7])} << 14) |
                      (size_t{static_cast<unsigned char>(file[8])} << 7) | static_cast<unsigned char>(file[9]);
  tagEnd = 10 + size;
  for (size_t at = 10; at + 10 <= tagEnd;) {
    const size_t len = test::BE32At(file, at + 4);
    EXPECT_EQ(file[at + 10], '\0') << "ISO-8859-1 text";
    frames.push_back({file.substr(at, 4), file.substr(at + 11, len - 1)});
    at += 10 + len;
  }
  return frames;
}

// The first MPEG frame after the tag, as its header's bit rate and its bytes.
std::string FirstFrame(const std::string& file, size_t at) {
  EXPECT_EQ(static_cast<unsigned char>(file.at(at)), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(file.at(at + 1)) & 0xE0, 0xE0);
  return file.substr(at, 417);  // the longest MPEG-1 layer III frame at 128 kbit/s and 44.1 kHz
}

class Mp3WriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadMp3EncoderLibrary()); }
  test::TempDir dir;
};

TEST(Mp3Config, ConstantBitRateAndPresets) {
  struct Case {
    int bitrate, preset;
    uint32_t dwBitrate, dwMaxBitrate, vbr;
  } cases[] = {{128, -1, 128, 320, 0}, {320, -1, 320, 320, 0}, {128, 0, 0, 64, 1},
               {128, 2, 0, 128, 1},    {128, 3, 0, 224, 1},    {128, 4, 0, 0, 1}};
  for (const Case& c : cases) {
    const BE_CONFIG cfg = MakeMp3Config(c.bitrate, c.preset, 48000);
    const auto& l = cfg.format.LHV1;
    EXPECT_EQ(cfg.dwConfig, BE_CONFIG_LAME);
    EXPECT_EQ(l.dwStructSize, 331u);
    EXPECT_EQ(l.dwSampleRate1, 48000u);
    EXPECT_EQ(l.dwBitrate, c.dwBitrate) << c.preset;
    EXPECT_EQ(l.dwMaxBitrate, c.dwMaxBitrate) << c.preset;
    EXPECT_EQ(l.bEnableVBR, c.vbr);
    EXPECT_EQ(l.bWriteVBRHeader, c.vbr);
    EXPECT_EQ(l.bOriginal1, 1u);
    EXPECT_EQ(l.nVbrMethod, VBR_METHOD_NEW);
  }
}

TEST(Mp3Tag, TitleIsCutAt255BytesAndNothingIsPadded) {
  size_t end = 0;
  const std::string tag = MakeMp3Tag(std::string(300, 'x'), 2031);
  const auto frames = ReadTag(tag, end);
  EXPECT_EQ(end, tag.size());
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].text.size(), 255u);
  EXPECT_EQ(frames[1].text, "2031");
}

TEST_F(Mp3WriterTest, ConstantBitRate128HasTheFourFrameTagAndNoInfoFrame) {
  const std::string name = test::RenderTone(dir, 1, -1, "128 kbs");
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name, (dir / "Tone.mp3").string());
  const std::string file = test::ReadWholeFile(name);
  size_t audio = 0;
  const auto frames = ReadTag(file, audio);
  ASSERT_EQ(frames.size(), 4u);
  const std::string year = std::to_string(CurrentYear());
  const TId3Frame expected[] = {{"TIT2", "Tone"}, {"TYER", year}, {"TENC", "Sonavell/LAME"}, {"TSSE", "Made with Sonavell"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(frames[i].id, expected[i].id);
    EXPECT_EQ(frames[i].text, expected[i].text);
  }
  const std::string first = FirstFrame(file, audio);
  EXPECT_EQ((static_cast<unsigned char>(first[2]) >> 4), 9) << "bit rate index of 128 kbit/s";
  EXPECT_EQ(first.find("Xing"), std::string::npos);
  EXPECT_EQ(first.find("Info"), std::string::npos);

  TMpgDecoded d;
  ASSERT_TRUE(DecodeWithMpg123(name, d));
  EXPECT_EQ(d.rate, 44100);
  EXPECT_EQ(d.channels, 2);
  // The encoder adds its delay and pads the last frame, never more than two frames.
  EXPECT_GE(d.frames, test::kTestFrames);
  EXPECT_LE(d.frames, test::kTestFrames + 3 * 1152);
  // The delay and padding add silence only: the energy is that of the input.
  EXPECT_NEAR(std::sqrt(d.sumSquares / (2.0 * test::kTestFrames)), test::kToneRms, 0.01) << d.frames;
}

TEST_F(Mp3WriterTest, VbrPresetWritesAnInfoFrameWithItsFrameCount) {
  const std::string name = test::RenderTone(dir, 1, 2, "128 kbs", 44100, "\xC3\x9C" "ber");
  ASSERT_FALSE(name.empty());
  const std::string file = test::ReadWholeFile(name);
  size_t audio = 0;
  const auto frames = ReadTag(file, audio);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[0].text, "\xDC" "ber") << "the title in the one-byte code page";
  const std::string first = FirstFrame(file, audio);
  const size_t xing = first.find("Xing");
  ASSERT_NE(xing, std::string::npos) << "a VBR header in the first frame";
  const uint32_t flags = test::BE32At(first, xing + 4);
  ASSERT_NE(flags & 1u, 0u) << "with a frame count";
  TMpgDecoded d;
  ASSERT_TRUE(DecodeWithMpg123(name, d));
  // The count covers the audio frames, the header frame itself not included.
  EXPECT_EQ(static_cast<off_t>(test::BE32At(first, xing + 8)), d.mp3Frames - 1);
  // The delay and padding add silence only: the energy is that of the input.
  EXPECT_NEAR(std::sqrt(d.sumSquares / (2.0 * test::kTestFrames)), test::kToneRms, 0.01) << d.frames;
}

// The encoder library itself: what it refuses instead of encoding into a broken stream.
// The song's lyrics and chords added to a rendered MP3: the project's tag reader finds them with
// their times and line break, and the audio still decodes to the same frames.
TEST_F(Mp3WriterTest, SyncedLyricsReadBackAndTheAudioStillDecodes) {
  const std::string name = test::RenderTone(dir, 1, -1, "128 kbs");
  ASSERT_FALSE(name.empty());
  TMpgDecoded before;
  ASSERT_TRUE(DecodeWithMpg123(name, before));
  TOutputFiles out;
  out.OutFileName = name;
  out.RenderLyrics = {{"Hel", 0}, {"lo", 500}, {"\n", 900}, {"World", 1000}};
  out.RenderChords = {{"Am", 0}, {"G", 1000}};
  ASSERT_TRUE(out.WriteSyncedLyricsFrame());
  EXPECT_TRUE(out.RenderLyrics.empty());

  TID3v2 tag;
  ASSERT_TRUE(tag.ReadFromFile(name));
  ASSERT_TRUE(tag.SYLT.TextContent.has_value());
  const auto& lyrics = *tag.SYLT.TextContent;
  ASSERT_EQ(lyrics.size(), 3u);
  EXPECT_EQ(lyrics[0].Text, "Hel");
  EXPECT_EQ(lyrics[1].Time, 500u);
  EXPECT_EQ(lyrics[2].Text, "\nWorld");
  EXPECT_EQ(lyrics[2].Time, 1000u);
  ASSERT_TRUE(tag.SYLT.ChordsContent.has_value());
  EXPECT_EQ(tag.SYLT.ChordsContent->at(1).Text, "G");
  TMpgDecoded after;
  ASSERT_TRUE(DecodeWithMpg123(name, after));
  EXPECT_EQ(after.frames, before.frames);
}

TEST(Mp3EncoderLibrary, RefusesBadConfigurationsHandlesAndOversizedChunks) {
  TRuntimeLibrary lib;
  ASSERT_TRUE(lib.Open(ProgramFolder(), "libLAME64.so"));
  decltype(&beInitStream) init = nullptr;
  decltype(&beEncodeChunk) encode = nullptr;
  decltype(&beCloseStream) close = nullptr;
  ASSERT_TRUE(lib.Bind("beInitStream", init) && lib.Bind("beEncodeChunk", encode) && lib.Bind("beCloseStream", close));

  uint32_t samples = 0, bufferSize = 0;
  HBE_STREAM stream = nullptr;
  BE_CONFIG plain = MakeMp3Config(128, -1, 44100);
  plain.dwConfig = BE_CONFIG_MP3;
  EXPECT_EQ(init(&plain, &samples, &bufferSize, &stream), BE_ERR_INVALID_FORMAT);
  BE_CONFIG badMode = MakeMp3Config(128, -1, 44100);
  badMode.format.LHV1.nMode = 7;
  EXPECT_EQ(init(&badMode, &samples, &bufferSize, &stream), BE_ERR_INVALID_FORMAT_PARAMETERS);
  EXPECT_EQ(stream, nullptr);

  BE_CONFIG good = MakeMp3Config(128, -1, 44100);
  ASSERT_EQ(init(&good, &samples, &bufferSize, &stream), BE_ERR_SUCCESSFUL);
  EXPECT_EQ(samples, 2u * 1152);
  std::vector<int16_t> pcm(samples + 2);
  std::vector<uint8_t> mp3(bufferSize);
  uint32_t written = 7;
  EXPECT_EQ(encode(stream, samples + 2, pcm.data(), mp3.data(), &written), BE_ERR_INVALID_FORMAT_PARAMETERS);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(encode(stream, samples, pcm.data(), mp3.data(), &written), BE_ERR_SUCCESSFUL);
  int other = 0;
  EXPECT_EQ(encode(&other, samples, pcm.data(), mp3.data(), &written), BE_ERR_INVALID_HANDLE);
  EXPECT_EQ(close(stream), BE_ERR_SUCCESSFUL);
  EXPECT_EQ(close(stream), BE_ERR_INVALID_HANDLE);
}

}  // namespace
}  // namespace sv
