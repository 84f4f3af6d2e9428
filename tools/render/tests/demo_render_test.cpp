// The demo song through a real General MIDI SoundFont and the sequencer's file output: the whole
// path of song reading, presets, voices, workers, mixing and the WAV file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "common/testsupport/test_support.h"
#include "synth/sequencer.h"
#include "synth/synth_tables.h"
#include "tools/render/tests/render_test_support.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
constexpr const char* kTimGM = "/usr/share/sounds/sf2/TimGM6mb.sf2";


// The largest magnitude, the count of full-scale samples and the RMS of a render.
struct TLevels {
  int peak = 0, clipped = 0;
  double rms = 0;
};
TLevels LevelsOf(const std::vector<int16_t>& pcm) {
  TLevels l;
  double sumSquares = 0;
  for (int16_t v : pcm) {
    l.peak = std::max(l.peak, std::abs(static_cast<int>(v)));
    l.clipped += std::abs(static_cast<int>(v)) >= 32767;
    sumSquares += static_cast<double>(v) * v;
  }
  l.rms = pcm.empty() ? 0 : std::sqrt(sumSquares / static_cast<double>(pcm.size()));
  return l;
}

std::vector<int16_t> RenderSong(const fs::path& file, TSf2Riff& riff, int workers, const fs::path& out,
                                float& lengthSec) {
  NumWorkers = static_cast<uint16_t>(workers);
  TRenderOptions options;
  options.OutFileName = out.string();
  options.OutFileChosen = true;
  lengthSec = test::RenderSongToFile(file, riff, options).lengthSec;
  const std::string bytes = test::ReadWholeFile(out);
  if (bytes.size() < 44) return {};
  std::vector<int16_t> pcm((bytes.size() - 44) / 2);
  std::memcpy(pcm.data(), bytes.data() + 44, pcm.size() * 2);
  return pcm;
}

TEST(DemoRender, SameOnOneAndEightWorkersAndAudible) {
  if (!fs::exists(kTimGM)) GTEST_SKIP() << kTimGM << " is not installed";
  InitSynthTables(1);
  SampleRate = 44100;
  test::TempDir dir;
  TSf2Riff riff(kTimGM, dir.Path().string());
  ASSERT_TRUE(riff.IsLoaded()) << riff.ErrorText;
  float lengthSec = 0;
  const fs::path demo = test::SourceDir() / "data" / "33H_R&P.mid";
  const auto one = RenderSong(demo, riff, 1, dir / "one.wav", lengthSec);
  const auto eight = RenderSong(demo, riff, 8, dir / "eight.wav", lengthSec);
  NumWorkers = 1;

  ASSERT_FALSE(one.empty());
  ASSERT_EQ(one.size(), eight.size());
  const double seconds = static_cast<double>(one.size()) / 2 / 44100;
  EXPECT_GE(seconds, lengthSec - 0.05);  // the song end comes at or after the last note's end
  EXPECT_LE(seconds, lengthSec + 5);
  int maxDiff = 0;
  for (size_t i = 0; i < one.size(); ++i) maxDiff = std::max(maxDiff, std::abs(one[i] - eight[i]));
  EXPECT_LE(maxDiff, 2);  // only the order of the float sums differs
  const TLevels levels = LevelsOf(one);
  EXPECT_GT(levels.rms, 300.0);
  EXPECT_LT(levels.clipped, static_cast<int>(one.size() / 1000));
  EXPECT_GT(levels.peak, 3000);
}

// Real files through the large General MIDI SoundFont: as long as the song, audible, not clipped.
TEST(DemoRender, RealFilesWithTheStandardSoundFont) {
  constexpr const char* kFluid = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  if (!fs::exists(kFluid)) GTEST_SKIP() << kFluid << " is not installed";
  SV_REQUIRE_SHARED_TESTDATA();
  InitSynthTables(2);
  SampleRate = 44100;
  test::TempDir dir;
  TSf2Riff riff(kFluid, dir.Path().string());
  ASSERT_TRUE(riff.IsLoaded()) << riff.ErrorText;
  const fs::path midi = test::SharedTestData() / "midi";
  for (const fs::path& file : {test::SourceDir() / "data" / "33H_R&P.mid", midi / "test-all-gm-sounds.mid",
                               midi / "test-karaoke-kar.mid", midi / "test-rpn-00-00-pitch-bend-range.mid"}) {
    float lengthSec = 0;
    const auto pcm = RenderSong(file, riff, 2, dir / "song.wav", lengthSec);
    const double seconds = static_cast<double>(pcm.size()) / 2 / 44100;
    EXPECT_GE(seconds, lengthSec - 0.05) << file;
    EXPECT_LE(seconds, lengthSec + 5) << file;
    const TLevels levels = LevelsOf(pcm);
    EXPECT_GT(levels.peak, 1000) << file;
    EXPECT_LT(levels.clipped, static_cast<int>(pcm.size() / 1000 + 1)) << file;
  }
  NumWorkers = 1;
}

}  // namespace
}  // namespace sv
