// An MP3 converted to WAV through the master chain: with every effect off and unity gain it matches
// its decode sample for sample.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/testsupport/test_support.h"
#include "libs/dekamp3/tests/fixtures/mp3_fixture.h"
#include "song/mp3_file.h"
#include "synth/engine.h"
#include "synth/mixer.h"
#include "synth/mp3_file_output.h"

namespace sv {
namespace {

TEST(MP3Road, WavMatchesTheDecode) {
  test::TempDir dir;
  const std::string mp3 = (dir / "tone.mp3").string();
  ASSERT_TRUE(test::WriteMp3File(mp3, test::SinePcm(2, 32000, 32000 + 777, 330, 20000), 2, 32000));
  SetDecoderLibraryFolder(SV_DEKAMP3_FOLDER);
  TEngine engine;
  TOutputFiles out;
  out.OutFolder = dir.Path().string();
  ASSERT_TRUE(RenderMP3ToFile(engine, mp3, out, {}, nullptr));
  EXPECT_EQ(out.CurOutFileName, "tone.wav");
  EXPECT_EQ(out.SampleRate, 32000);
  ASSERT_TRUE(LoadMP3File(engine, mp3));  // the decode to compare with

  const std::string wav = test::ReadWholeFile(dir / "tone.wav");
  ASSERT_GT(wav.size(), 44u);
  const size_t frames = (wav.size() - 44) / 4;
  // Whole blocks: the song, then silence up to the block's end.
  EXPECT_EQ(frames, (engine.MP3Data.Count + 2047) / 2048 * 2048);
  ASSERT_GE(frames, engine.MP3Data.Count);
  EXPECT_EQ(std::memcmp(wav.data() + 44, engine.MP3Data.Samples, engine.MP3Data.Count * 4), 0);
  for (size_t i = engine.MP3Data.Count * 4; i < frames * 4; ++i) ASSERT_EQ(wav[44 + i], 0) << i;
  ReleaseMP3Audio(engine.MP3Data);
}

// The conversion runs the mixer's master chain: master saturation switched on changes the file.
TEST(MP3Road, MasterChainShapesTheConversion) {
  test::TempDir dir;
  const std::string mp3 = (dir / "tone.mp3").string();
  ASSERT_TRUE(test::WriteMp3File(mp3, test::SinePcm(2, 32000, 9000, 330, 12000), 2, 32000));
  SetDecoderLibraryFolder(SV_DEKAMP3_FOLDER);
  TEngine engine;
  ASSERT_TRUE(LoadMP3File(engine, mp3));
  const float saved = Loudness(kMasterBus);
  Loudness(kMasterBus) = 0.3f;
  TOutputFiles out;
  out.OutFolder = dir.Path().string();
  const bool rendered = RenderMP3ToFile(engine, mp3, out, {}, nullptr);
  Loudness(kMasterBus) = saved;
  ASSERT_TRUE(rendered);

  const std::string wav = test::ReadWholeFile(dir / "tone.wav");
  ASSERT_GE(wav.size(), 44 + engine.MP3Data.Count * 4);
  const auto* got = reinterpret_cast<const int16_t*>(wav.data() + 44);
  const auto* decoded = reinterpret_cast<const int16_t*>(engine.MP3Data.Samples);
  // Saturation lifts quiet samples: the file is louder wherever the song is not silent.
  double sumGot = 0, sumDecoded = 0;
  for (size_t i = 0; i < engine.MP3Data.Count * 2; ++i) {
    sumGot += std::abs(got[i]);
    sumDecoded += std::abs(decoded[i]);
  }
  EXPECT_GT(sumGot, sumDecoded * 1.2);
  ReleaseMP3Audio(engine.MP3Data);
}

TEST(MP3Road, UndecodableFileWritesNothing) {
  test::TempDir dir;
  test::WriteWholeFile(dir / "junk.mp3", std::string(500, '\0'));
  SetDecoderLibraryFolder(SV_DEKAMP3_FOLDER);
  TEngine engine;
  TOutputFiles out;
  out.OutFolder = dir.Path().string();
  EXPECT_FALSE(RenderMP3ToFile(engine, (dir / "junk.mp3").string(), out, {}, nullptr));
  EXPECT_FALSE(std::filesystem::exists(dir / "junk.wav"));
}

}  // namespace
}  // namespace sv
