/*
 * Renders short tones through the Vorbis writer and inspects the files that result. One test
 * checks the header fields, page structure, decoded audio and tags at a managed bit rate; another
 * checks that the quality presets give growing files; the last checks a refused setup. The fixture
 * loads the library before each test body, and ReadPages gives the tests the stream's end state
 * without a decoder.
 */
#include <gtest/gtest.h>

#include "synth/output/encoder_library.h"
#include "synth/output/tests/encoder_test_support.h"
#include "synth/output/vorbis_writer.h"

namespace sv {
namespace {

// Reads the least significant byte first, so 44 AC 00 00 gives 0xAC44 = 44100. The signed result
// matters to the bit rate checks: FF FF FF FF reads as -1, an unset limit.
int32_t LE32At(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= uint32_t{static_cast<unsigned char>(s.at(at + i))} << (8 * i);
  return static_cast<int32_t>(v);
}

struct TOggEnd {
  int pages = 0;
  int64_t granule = -1;  // of the last page
  bool eos = false;      // the last page ends the stream
};

// Walks the pages of an Ogg file, checking that they cover it exactly.
TOggEnd ReadPages(const std::string& file) {
  TOggEnd end;
  for (size_t at = 0; at < file.size(); ++end.pages) {
    EXPECT_EQ(file.substr(at, 4), "OggS") << "page " << end.pages;
    if (file.substr(at, 4) != "OggS" || file.size() - at < 27) break;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(file[at + i]); };
    end.eos = (byte(5) & 0x04) != 0;
    end.granule = 0;
    // The granule position is little-endian in bytes 6 to 13, so the loop starts at the highest
    // byte and shifts it up.
    for (int i = 7; i >= 0; --i) end.granule = (end.granule << 8) | byte(6 + static_cast<size_t>(i));
    const size_t segments = byte(26);
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += byte(27 + i);
    // The body length is the sum of the segment table: two segments of 255 and 10 bytes make a
    // page of 27 + 2 + 265 = 294 bytes.
    at += 27 + segments + body;
  }
  return end;
}

class VorbisWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadVorbisLibrary()); }
  test::TempDir dir;
};

TEST_F(VorbisWriterTest, ConstantBitRate192IsManagedWithNominalOnlyAndCarriesItsComments) {
  const std::string name = test::RenderTone(dir, 3, -1, "192 kbs");
  ASSERT_FALSE(name.empty());
  const std::string file = test::ReadWholeFile(name);
  ASSERT_EQ(file.substr(0, 4), "OggS");
  // The identification header: "\x01vorbis", version, channels, rate, maximum, nominal, minimum.
  const size_t id = file.find("\x01vorbis");
  ASSERT_NE(id, std::string::npos);
  EXPECT_EQ(file[id + 11], 2);
  EXPECT_EQ(LE32At(file, id + 12), 44100);
  EXPECT_LE(LE32At(file, id + 16), 0) << "no maximum";
  EXPECT_EQ(LE32At(file, id + 20), 192000);
  EXPECT_LE(LE32At(file, id + 24), 0) << "no minimum";

  const TOggEnd end = ReadPages(file);
  EXPECT_TRUE(end.eos);
  EXPECT_EQ(end.granule, test::kTestFrames);

  test::TDecoded d;
  ASSERT_TRUE(test::DecodeWithFfmpeg(name, d));
  EXPECT_EQ(d.codec, "vorbis");
  EXPECT_EQ(d.channels, 2);
  EXPECT_EQ(d.sampleRate, 44100);
  EXPECT_EQ(d.frames, test::kTestFrames) << "Ogg granule positions give the exact length";
  EXPECT_NEAR(d.Rms(), test::kToneRms, 0.01);
  EXPECT_EQ(d.tags["comment"], "Made with Phonaris2");
  EXPECT_EQ(d.tags["title"], "Tone");
  EXPECT_EQ(d.tags["year"], std::to_string(CurrentYear()));
}

TEST_F(VorbisWriterTest, QualityPresetsDecodeWithRisingBitRates) {
  EXPECT_FLOAT_EQ(VorbisQuality(0), 0.1f);
  EXPECT_FLOAT_EQ(VorbisQuality(4), 0.8f);
  EXPECT_FLOAT_EQ(VorbisQuality(-1), 0.4f);
  // Starting from zero, the first preset need only produce a non-empty file. Later ones must beat
  // the one before, and as the same tone is rendered, file size stands for bit rate.
  size_t previous = 0;
  for (int preset : {0, 2, 4}) {
    test::TempDir own;
    const std::string name = test::RenderTone(own, 3, preset, "128 kbs");
    ASSERT_FALSE(name.empty());
    const TOggEnd end = ReadPages(test::ReadWholeFile(name));
    EXPECT_TRUE(end.eos);
    EXPECT_EQ(end.granule, test::kTestFrames);
    test::TDecoded d;
    ASSERT_TRUE(test::DecodeWithFfmpeg(name, d));
    EXPECT_NEAR(d.Rms(), test::kToneRms, 0.02);
    const size_t size = std::filesystem::file_size(name);
    EXPECT_GT(size, previous) << preset;
    previous = size;
  }
}

TEST_F(VorbisWriterTest, BitRateTheEncoderCannotReachLeavesNoFile) {
  // Capturing has to begin before the render, as the refusal is reported while the writer is being
  // prepared.
  DebugCapture capture;
  EXPECT_TRUE(test::RenderTone(dir, 3, -1, "320 kbs", 8000).empty());
  EXPECT_TRUE(capture.Contains("Vorbis encoder refused"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

}  // namespace
}  // namespace sv
