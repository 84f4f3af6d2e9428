// The demo song through a real General MIDI SoundFont and the sequencer's file output: the whole
// path of song reading, presets, voices, workers, mixing and the WAV file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "common/testsupport/test_support.h"
#include "synth/sequencer.h"
#include "synth/synth_tables.h"
#include "tools/render/tool_host.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
constexpr const char* kTimGM = "/usr/share/sounds/sf2/TimGM6mb.sf2";

std::vector<int16_t> RenderDemo(TSf2Riff& riff, int workers, const fs::path& out, float& lengthSec) {
  TMidiIO song;
  EXPECT_TRUE(song.ReadFile((test::SourceDir() / "data" / "33H_R&P.mid").string(), true));
  lengthSec = song.GetSongLengthSec();
  ToolHost host(song);
  UseSoundFontOnAllChannels(&riff, host);
  NumWorkers = static_cast<uint16_t>(workers);
  TRenderOptions options;
  options.OutFileName = out.string();
  options.OutFileChosen = true;
  auto r = TRender::Create(song, host, options, true);
  PumpUntilEnded(host);
  r.reset();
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
  const auto one = RenderDemo(riff, 1, dir / "one.wav", lengthSec);
  const auto eight = RenderDemo(riff, 8, dir / "eight.wav", lengthSec);
  for (auto& c : ChnlSF2) c = nullptr;
  for (auto& p : ChnlPresets) p = nullptr;
  DefaultSF2Riff = nullptr;
  NumWorkers = 1;

  ASSERT_FALSE(one.empty());
  ASSERT_EQ(one.size(), eight.size());
  const double seconds = static_cast<double>(one.size()) / 2 / 44100;
  EXPECT_GE(seconds, lengthSec - 0.05);  // the song end comes at or after the last note's end
  EXPECT_LE(seconds, lengthSec + 5);
  int maxDiff = 0, peak = 0, clipped = 0;
  double sumSquares = 0;
  for (size_t i = 0; i < one.size(); ++i) {
    maxDiff = std::max(maxDiff, std::abs(one[i] - eight[i]));
    peak = std::max(peak, std::abs(static_cast<int>(one[i])));
    clipped += std::abs(static_cast<int>(one[i])) >= 32767;
    sumSquares += static_cast<double>(one[i]) * one[i];
  }
  EXPECT_LE(maxDiff, 2);  // only the order of the float sums differs
  EXPECT_GT(std::sqrt(sumSquares / static_cast<double>(one.size())), 300.0);
  EXPECT_LT(clipped, static_cast<int>(one.size() / 1000));
  EXPECT_GT(peak, 3000);
}

}  // namespace
}  // namespace sv
