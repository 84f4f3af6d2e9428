/*
 * Checks the master effects chain applied to MP3 blocks: when it counts as on, how it treats a
 * block shorter than kBlockSize, and that reverb carries over between blocks. The fixture drives
 * one TMP3MasterEffects through the per-bus effect objects, which are global, and through the
 * engine's own VST flag. Tests switch sections on, set the rate, then call Process, which changes
 * the caller's buffers in place.
 */
#include "synth/engine.h"
#include "synth/mp3_master_effects.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "synth/effects/chorus.h"
#include "synth/effects/compressor.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"
#include "synth/mixer.h"

namespace sv {
namespace {

class MP3MasterEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { Off(); }
  void TearDown() override { Off(); }
  // Runs before and after each test because the bus settings outlive the fixture. It resets the
  // master bus only.
  void Off() {
    MVerbs(kMasterBus).Enabled = false;
    Equalizers(kMasterBus).Enabled = false;
    ChorusEngines(kMasterBus).Enabled = false;
    Compressors(kMasterBus).Enabled = false;
    // A negative amount is the off state.
    Loudness(kMasterBus) = -0.1f;
    engine_.MasterVSTEnabled = false;
  }
  TEngine engine_;  // each test's own
  TMP3MasterEffects effects_{engine_};
};

TEST_F(MP3MasterEffectsTest, OnWhenAnyMasterSectionIsSwitchedOn) {
  EXPECT_FALSE(effects_.On());
  Loudness(kMasterBus) = 0;  // an amount of 0 is still off
  EXPECT_FALSE(effects_.On());
  const std::vector<std::function<void()>> switches = {[] { MVerbs(kMasterBus).Enabled = true; },
                                                       [] { Equalizers(kMasterBus).Enabled = true; },
                                                       [] { ChorusEngines(kMasterBus).Enabled = true; },
                                                       [] { Compressors(kMasterBus).Enabled = true; },
                                                       [] { Loudness(kMasterBus) = 0.2f; },
                                                       [this] { engine_.MasterVSTEnabled = true; }};
  for (size_t i = 0; i < switches.size(); ++i) {
    // Clears the previous switch, so that each one has to turn the chain on by itself.
    Off();
    switches[i]();
    EXPECT_TRUE(effects_.On()) << i;
  }
  Loudness(3) = 0.4f;  // a channel bus does not count
  Off();
  EXPECT_FALSE(effects_.On());
  // Off() does not reach channel buses, so this one is put back by hand.
  Loudness(3) = -0.1f;
}

TEST_F(MP3MasterEffectsTest, ShortBlockRunsTheChainAndLeavesThePastTheEndUntouched) {
  effects_.SetRate(32000);
  Loudness(kMasterBus) = 0.3f;
  constexpr int kFrames = 300;
  // 777 marks frames that Process must not write.
  std::vector<float> left(kBlockSize, 777), right(kBlockSize, 777);
  for (int i = 0; i < kFrames; ++i) {
    left[i] = 16383.5f;
    right[i] = -1000.0f * (i % 7);
  }
  // Copied before Process overwrites the input; Saturate then gives the expected output.
  std::vector<float> wantL(left.begin(), left.begin() + kFrames), wantR(right.begin(), right.begin() + kFrames);
  Saturate(wantL.data(), wantR.data(), kFrames, 0.3f);

  effects_.Process(left.data(), right.data(), kFrames);
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_FLOAT_EQ(left[i], wantL[i]) << i;
    ASSERT_FLOAT_EQ(right[i], wantR[i]) << i;
  }
  // Half of full scale comes out at three quarters, 0.75 x 32767, a fixed value that does not rely
  // on calling Saturate.
  EXPECT_NEAR(left[0], 24575.25f, 2.0f);
  EXPECT_EQ(left[kFrames], 777.0f);  // the caller's frames past the block's length
  EXPECT_EQ(right[kBlockSize - 1], 777.0f);
  EXPECT_EQ(MixBufL[0][kFrames], 0.0f);  // the chain saw silence there
}

TEST_F(MP3MasterEffectsTest, ReverbAddsATailAfterTheSound) {
  effects_.SetRate(44100);
  MVerbs(kMasterBus).Enabled = true;
  std::array<float, kBlockSize> left{}, right{};
  left[0] = right[0] = 20000;
  effects_.Process(left.data(), right.data(), kBlockSize);
  left.fill(0);
  right.fill(0);
  // The input is now silent, so any energy left comes from reverb state kept since the first call.
  // Squaring stops samples of opposite sign from cancelling.
  effects_.Process(left.data(), right.data(), kBlockSize);
  float energy = 0;
  for (float v : left) energy += v * v;
  EXPECT_GT(energy, 0.0f);
}

}  // namespace
}  // namespace sv
