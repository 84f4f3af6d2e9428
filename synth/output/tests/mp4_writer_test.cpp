/*
 * Tests the AAC writer in its two forms: M4A files made with the container library, and raw AAC
 * with ADTS headers when that library is not there. Most cases render the shared tone through an
 * output slot and check the file's bytes, its decoded length and level, and its tags. One case
 * drives the writer directly, and the fallback case runs in a process of its own because the
 * container library, once loaded, stays loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/testsupport/test_support.h"
#include "platform/folders.h"
#include "synth/output/encoder_library.h"
#include "synth/output/mp4_writer.h"
#include "synth/output/pcm_buffer.h"
#include "synth/output/tests/encoder_test_support.h"

namespace sv {
namespace {

// Indexed by the four-bit sampling frequency field of an ADTS header; 44100 is index 4.
constexpr int kSampleRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};

// The time scale of the movie header (mvhd, version 0 or 1).
uint32_t MovieTimeScale(const std::string& file) {
  const size_t at = file.find("mvhd");
  if (at == std::string::npos) return 0;
  // Four bytes skip the "mvhd" name, then come version and flags and two dates before the time
  // scale: 4 + 4 + 4 = 12 bytes in version 0, and 4 + 8 + 8 = 20 in version 1, whose dates are 64
  // bits wide.
  return test::BE32At(file, at + 4 + (file[at + 4] == 1 ? 20 : 12));
}

class Mp4WriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadAacEncoderLibraries()); }
  test::TempDir dir;
};

TEST(AacQualityTest, PresetsAndConstantBitRate) {
  const unsigned long expected[] = {25, 50, 100, 200, 300};
  for (int p = 0; p < 5; ++p) EXPECT_EQ(AacQuality(p), expected[p]);
  EXPECT_EQ(AacQuality(-1), 400u);
}

TEST_F(Mp4WriterTest, M4AHasOneAacTrackTimeScale90000AndTheInputLength) {
  ASSERT_TRUE(AacContainerAvailable());
  const std::string name = test::RenderTone(dir, 2, 2, "320 kbs");
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name, (dir / "Tone.m4a").string());
  const std::string file = test::ReadWholeFile(name);
  EXPECT_EQ(file.substr(4, 8), "ftypM4A ");
  EXPECT_EQ(MovieTimeScale(file), 90000u);

  test::TDecoded d;
  ASSERT_TRUE(test::DecodeWithFfmpeg(name, d));
  EXPECT_EQ(d.streams, 1);
  EXPECT_EQ(d.codec, "aac");
  EXPECT_EQ(d.channels, 2);
  EXPECT_EQ(d.sampleRate, 44100);
  ASSERT_EQ(d.timeBaseDen, 44100) << "the track counts in samples";
  // The allowed difference is one AAC frame of 1024 samples, since the encoder works in whole
  // frames.
  EXPECT_LE(std::abs(d.durationTicks - test::kTestFrames), 1024);
  EXPECT_LE(std::abs(d.frames - test::kTestFrames), 1024);
  EXPECT_NEAR(d.Rms(), test::kToneRms, 0.01);
  EXPECT_EQ(d.tags["comment"], "Made with Sonavell");
  EXPECT_EQ(d.tags["title"], "Tone");
  EXPECT_EQ(d.tags["date"], std::to_string(CurrentYear()));
  EXPECT_EQ(d.tags["encoder"], "FAAC 1.28A");
}

TEST_F(Mp4WriterTest, HigherPresetsSpendMoreBitsAndTheBitRateChoiceDoesNot) {
  auto size = [&](int preset, const char* bitrate) {
    test::TempDir own;
    const std::string name = test::RenderTone(own, 2, preset, bitrate);
    // A failed render counts as 0 bytes, which the check on low below turns into a test failure.
    return name.empty() ? 0 : std::filesystem::file_size(name);
  };
  const auto low = size(0, "128 kbs"), high = size(4, "128 kbs");
  EXPECT_GT(low, 0u);
  EXPECT_GT(high, low);
  // With a constant bit rate the quality is fixed at 400 whatever the bit rate text says, so both
  // files are equally long.
  EXPECT_EQ(size(-1, "64 kbs"), size(-1, "320 kbs"));
}

// Without the container library: raw AAC, each frame behind an MPEG-2 ADTS header.
TEST_F(Mp4WriterTest, RawAacFramesEachStartWithAValidAdtsHeader) {
  TMP4Out writer(false);
  EXPECT_EQ(writer.FinalFileName("/x/Tone.m4a"), "/x/Tone.aac");
  EXPECT_TRUE(writer.WritesThroughStream());
  const std::string name = (dir / "Tone.aac").string();
  AtomicFileWriter stream(name);
  ASSERT_TRUE(stream.Open());
  TWriterParams p;
  p.FileName = name;
  // The writer gets the final name as well as the temporary path; the file appears under its final
  // name at Commit, so it is read back only after that.
  p.WritePath = stream.TempPath();
  p.Stream = &stream;
  p.VBRPreset = 1;
  p.Pcm = OutPcmBuffer.data();
  ASSERT_TRUE(writer.Prepare(p));
  // A ramp on the left from -6400 to 6200, with silence on the right. Its period of 64 divides the
  // 2048 frames of a block, so repeating the block continues the wave without a break.
  for (int i = 0; i < kBlockFrames; ++i) OutPcmBuffer[static_cast<size_t>(i)] = {static_cast<int16_t>((i % 64) * 200 - 6400), 0};
  for (int b = 0; b < 8; ++b) ASSERT_TRUE(writer.DoOutput(kBlockFrames));
  ASSERT_TRUE(writer.Done(8 * kBlockBytes));
  ASSERT_TRUE(stream.Commit());

  const std::string file = test::ReadWholeFile(name);
  int frames = 0;
  // Walks from header to header by the length each one states; a wrong length would land off a
  // sync word or past the end. Eight blocks of 2048 frames must give 16 + 1 = 17 AAC frames.
  for (size_t at = 0; at < file.size(); ++frames) {
    ASSERT_GE(file.size() - at, 7u);
    const auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(file[at + i])); };
    ASSERT_EQ(b(0), 0xFFu) << "sync at frame " << frames;
    ASSERT_EQ(b(1) & 0xF6u, 0xF0u) << "sync and layer 0";
    EXPECT_EQ(b(1) & 0x08u, 0x08u) << "MPEG-2 id";
    EXPECT_EQ(b(1) & 0x01u, 0x01u) << "no CRC";
    EXPECT_EQ(b(2) >> 6, 1u) << "AAC LC";
    EXPECT_EQ(kSampleRates[(b(2) >> 2) & 0x0F], 44100);
    // The channel field straddles two bytes: with 0x50 and 0x80 the low bit 0 and the top bits 10
    // make 2, while 0x50 alone also holds profile 1 and rate index 4.
    EXPECT_EQ(((b(2) & 1u) << 2) | (b(3) >> 6), 2u) << "two channels";
    // Thirteen bits over three bytes, counting the 7-byte header too: low bits 0, then 0x2E and
    // 0x60, give 46 * 8 + 3 = 371.
    const size_t length = ((b(3) & 3u) << 11) | (b(4) << 3) | (b(5) >> 5);
    ASSERT_GT(length, 7u);
    at += length;
    ASSERT_LE(at, file.size());
  }
  // Every input frame of 1024 samples, and one for the encoder delay.
  EXPECT_EQ(frames, 8 * kBlockFrames / 1024 + 1);
  test::TDecoded d;
  ASSERT_TRUE(test::DecodeWithFfmpeg(name, d));
  EXPECT_EQ(d.codec, "aac");
  EXPECT_EQ(d.channels, 2);
}

// The encoder alone in the program folder: the slot writes raw AAC and numbers by the ".aac" name.
bool RenderWithoutContainer() {
  test::TempDir folder, out;
  std::filesystem::copy_file(std::filesystem::path(ProgramFolder()) / "libfaaclib64.so", folder / "libfaaclib64.so");
  // An existing "Tone.aac" forces a number, which shows that the free name is sought with the
  // final extension, not with ".m4a".
  test::WriteWholeFile(out / "Tone.aac", "old");
  if (!LoadAacEncoderLibraries(folder.Path().string()) || AacContainerAvailable()) return false;
  const std::string name = test::RenderTone(out, 2, 1, "128 kbs");
  test::TDecoded d;
  return name == (out / "Tone (1).aac").string() && test::ReadWholeFile(out / "Tone.aac") == "old" &&
         test::ReadWholeFile(name).substr(0, 1) == "\xFF" && test::DecodeWithFfmpeg(name, d) && d.codec == "aac" &&
         std::abs(d.frames - test::kTestFrames) <= 2048;
}

TEST(Mp4RawFallback, WithoutTheContainerLibraryTheSlotWritesNumberedAacFiles) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing loaded yet
  EXPECT_EXIT(std::exit(RenderWithoutContainer() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(Mp4WriterTest, SampleRateTheEncoderCannotTakeLeavesNoFile) {
  DebugCapture capture;
  // 44000 is not among the AAC sampling rates, so the render must fail with a message and leave
  // the folder empty.
  EXPECT_TRUE(test::RenderTone(dir, 2, 1, "128 kbs", 44000).empty());
  EXPECT_TRUE(capture.Contains("AAC encoder did not open"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace sv
