/*
 * Checks the compressor from its derived constants and static curve through to the sound it puts
 * out over many blocks. Apart from the test of the shared per-bus states, the tests work on a Rig,
 * which owns one compressor state and the two blocks it filters in place. Parameters are set
 * first, setup then derives the constants from them, and only then are blocks filled and run. The
 * delay line and the gain carry over from block to block, so consecutive blocks must be
 * consecutive pieces of one signal.
 */
#include "synth/effects/compressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "synth/effects/effect_buses.h"
#include "synth/effects/tests/signal_helpers.h"

namespace sv {
namespace {

using test::AllFinite;
using test::Db;
using test::FillSine;
using test::PeakOf;

// Amplitude decibels: 20 dB is a factor of ten, so -20 gives 0.1 and 0 gives 1.
double db2lin(double x) { return std::pow(10.0, x / 20); }

// A compressor on its own pair of blocks.
struct Rig {
  std::unique_ptr<TCompressorState> state = std::make_unique<TCompressorState>();
  TStdSingleOutBuffer L{}, R{};
  Rig() {
    // The state holds raw pointers into this object's own arrays, so a Rig has to stay where it
    // was built; after a move they would still point into the old one.
    state->InputL = L.data();
    state->InputR = R.data();
  }
  // Runs the setup at once, so a test can read the derived constants without processing a block.
  void Params(float preGain, float threshold, float knee, float ratio, float attack, float release) {
    SetCompressorParams(*state, preGain, threshold, knee, ratio, attack, release);
    CompressorSetup(*state, 44100, kBlockFrames);
  }
  void Defaults() { Params(0, -30, 30, 12, 0.005f, 0.25f); }
  // A sine of the given level (dBFS) on both sides, block number n of a continuous run.
  void Sine(double levelDb, long n) {
    // The start frame n * kBlockFrames keeps the phase continuous across blocks; a jump at each
    // border would add a click to the level being measured.
    FillSine(L.data(), kBlockFrames, 1000, 44100, 32767 * db2lin(levelDb), n * kBlockFrames);
    R = L;
  }
  void Run() { CompressorProcess(*state, kBlockFrames); }
};

TEST(CompressorTest, DefaultStates) {
  // Module initialisation set the defaults already; InitCompressorStates restores them.
  EXPECT_FLOAT_EQ(Compressors(-1).Ratio, 12);
  // Spoils one bus first, so the loop below shows that the defaults are really restored.
  Compressors(4).Ratio = 3;
  Compressors(4).Enabled = true;
  InitCompressorStates();
  for (int bus = kMasterBus; bus < kMidiChannels; ++bus) {
    const TCompressorState& s = Compressors(bus);
    EXPECT_FLOAT_EQ(s.Threshold, -30);
    EXPECT_FLOAT_EQ(s.Knee, 30);
    EXPECT_FLOAT_EQ(s.PreGain, 0);
    EXPECT_FLOAT_EQ(s.Ratio, 12);
    EXPECT_FLOAT_EQ(s.Attack, 0.005f);
    EXPECT_FLOAT_EQ(s.Release, 0.25f);
    EXPECT_FALSE(s.Enabled);
    EXPECT_EQ(s.InputL, nullptr);
  }
  EXPECT_THROW(Compressors(16), std::out_of_range);
}

TEST(CompressorTest, SetupConstantsAtTheDefaults) {
  Rig rig;
  rig.Defaults();
  const TCompressorState& s = *rig.state;
  EXPECT_EQ(s.DelayBufSize, 264);
  EXPECT_EQ(s.Chunks, 64);
  EXPECT_EQ(s.DelayReadPos, 1);
  // -30 dB is 10^(-30/20) = 0.0316, and the 30 dB knee ends at -30 + 30 = 0 dB, which is 1.0.
  EXPECT_FLOAT_EQ(s.LinearThreshold, 0.031622777f);
  EXPECT_FLOAT_EQ(s.LinearThresholdKnee, 1.0f);
  EXPECT_FLOAT_EQ(s.Slope, 1.0f / 12);
  // The attack of 0.005 s is 220.5 samples at 44100 Hz.
  EXPECT_FLOAT_EQ(s.AttackSamplesInv, 1 / 220.5f);
  EXPECT_FLOAT_EQ(s.SatReleaseSamplesInv, 1 / 110.25f);
  EXPECT_FLOAT_EQ(s.CompGain, 1);
  EXPECT_FLOAT_EQ(s.MaxCompDiffDb, -1);

  // The release cubic runs through N x zone at x = 0, 1, 2, 3 (N = 11025 samples).
  const auto cubic = [&](double x) { return ((s.ReleaseA * x + s.ReleaseB) * x + s.ReleaseC) * x + s.ReleaseD; };
  EXPECT_NEAR(cubic(0), 11025 * 0.09, 0.01);
  EXPECT_NEAR(cubic(1), 11025 * 0.16, 0.01);
  EXPECT_NEAR(cubic(2), 11025 * 0.42, 0.01);
  EXPECT_NEAR(cubic(3), 11025 * 0.98, 0.01);

  // The knee meets the straight lines on both sides, and its end has the ratio's slope.
  const float lt = s.LinearThreshold;
  EXPECT_NEAR(CompressorCurve(s, lt * 0.9999f), CompressorCurve(s, lt * 1.0001f), lt * 1e-3);
  EXPECT_NEAR(Db(CompressorCurve(s, 0.9999f)), Db(CompressorCurve(s, 1.0001f)), 0.01);
  // Output rise over input rise across the last 0.92 dB below full scale. Db(0.9) is negative,
  // hence the sign. At 12:1 the output should rise by only about 0.076 dB.
  const double slopeDb = (Db(CompressorCurve(s, 1.0f)) - Db(CompressorCurve(s, 0.9f))) / -Db(0.9);
  EXPECT_NEAR(slopeDb, 1.0 / 12, 0.02);
  EXPECT_NEAR(s.MasterGain, std::pow(1 / CompressorCurve(s, 1), 0.6), 1e-5);
  EXPECT_GT(s.MasterGain, 1);
}

TEST(CompressorTest, HardKnee) {
  Rig rig;
  rig.Params(0, -20, 0, 4, 0.005f, 0.25f);
  const TCompressorState& s = *rig.state;
  EXPECT_FLOAT_EQ(s.KneeK, 5);
  EXPECT_FLOAT_EQ(s.KneeDbOffset, 0);
  EXPECT_FLOAT_EQ(s.LinearThresholdKnee, 0);
  // -10 dB is 10 dB above the threshold, and a quarter of that remains: -20 + 10 / 4 = -17.5.
  EXPECT_NEAR(Db(CompressorCurve(s, db2lin(-10))), -17.5, 1e-4);  // 10 dB over at 4:1
  EXPECT_FLOAT_EQ(CompressorCurve(s, db2lin(-30)), db2lin(-30));
  EXPECT_NEAR(Db(s.MasterGain), 0.6 * 15, 1e-4);  // 0 dBFS comes out at -15 dB
}

TEST(CompressorTest, OutputLagsByTheLookAhead) {
  Rig rig;
  rig.Defaults();
  rig.L[0] = rig.R[0] = 1000;
  rig.Run();
  int first = -1;
  for (int i = 0; i < kBlockFrames && first < 0; ++i)
    if (rig.L[i] != 0) first = i;
  // The line has 264 cells and reading starts at cell 1, so cell 0, holding the impulse, comes
  // round after 263 steps.
  EXPECT_EQ(first, 263);
  EXPECT_NE(rig.R[263], 0);
}

TEST(CompressorTest, SteadyStateGainOnASine) {
  // Hard knee at -20 dB, 4:1: a -4 dBFS sine comes out at -16 dB, then +9 dB of make-up gain.
  Rig rig;
  rig.Params(0, -20, 0, 4, 0.002f, 0.1f);
  float peak = 0;
  for (long n = 0; n < 60; ++n) {
    rig.Sine(-4, n);
    rig.Run();
    ASSERT_TRUE(AllFinite(rig.L.data(), kBlockFrames));
    // Only the last ten blocks count, when the gain has settled; the start of the tone would give
    // a different peak.
    if (n >= 50) peak = std::max(peak, PeakOf(rig.L.data(), kBlockFrames));
  }
  EXPECT_NEAR(Db(peak / 32767), -7, 0.5);

  // Below the threshold only the make-up gain applies.
  Rig quiet;
  quiet.Params(0, -20, 0, 4, 0.002f, 0.1f);
  for (long n = 0; n < 60; ++n) {
    quiet.Sine(-30, n);
    quiet.Run();
    // Plain assignment, as std::max would keep the louder peak left over from the first run.
    if (n >= 50) peak = PeakOf(quiet.L.data(), kBlockFrames);
  }
  EXPECT_NEAR(Db(peak / 32767), -30 + 9, 0.5);
}

TEST(CompressorTest, SilenceReleasesTheGainToUnity) {
  Rig rig;
  rig.Defaults();
  for (long n = 0; n < 30; ++n) {
    rig.Sine(-1, n);
    rig.Run();
  }
  EXPECT_LT(rig.state->CompGain, 0.5f);
  // Below 0.0001 of full scale (about 3.3 at 16-bit scale) counts as silence.
  for (long n = 0; n < 80; ++n) {
    // Alternating signs hold the magnitude at 3 on each frame, just under the silence limit, so
    // the single frame checked below stands for the settled output.
    for (int i = 0; i < kBlockFrames; ++i) rig.L[i] = rig.R[i] = (i % 2 ? 3.0f : -3.0f);
    rig.Run();
  }
  EXPECT_GT(rig.state->CompGain, 0.99f);
  EXPECT_NEAR(std::fabs(rig.L[1000]), 3.0 * rig.state->MasterGain, 0.05);
}

TEST(CompressorTest, ChangedForcesANewSetupOnTheNextBlock) {
  // The unchanged run is the control: it shows that a tail does come out of the delay line unless
  // a new setup clears it.
  for (bool change : {false, true}) {
    SCOPED_TRACE(change);
    Rig rig;
    rig.Defaults();
    rig.Sine(-1, 0);
    rig.Run();  // the look-ahead now holds the block's last 263 frames
    if (change) SetCompressorParams(*rig.state, 0, -40, 10, 4, 0.01f, 0.3f);
    EXPECT_FLOAT_EQ(rig.state->LinearThreshold, 0.031622777f);  // nothing recomputed yet
    // With silent input, whatever comes out was already in the delay line.
    rig.L.fill(0);
    rig.R.fill(0);
    rig.Run();
    EXPECT_EQ(rig.state->Changed, false);
    if (change) {
      EXPECT_FLOAT_EQ(rig.state->LinearThreshold, 0.01f);
      EXPECT_EQ(PeakOf(rig.L.data(), kBlockFrames), 0) << "the delay line was cleared";
    } else {
      EXPECT_GT(PeakOf(rig.L.data(), kBlockFrames), 1000) << "the delayed tail comes out";
    }
  }
}

TEST(CompressorTest, BadParametersStayFinite) {
  struct Case {
    const char* name;
    float ratio, attack, release;
  };
  const Case cases[] = {{"ratio 0", 0, 0.005f, 0.25f},
                        {"ratio below 1", 0.5f, 0.005f, 0.25f},
                        {"attack 0", 12, 0, 0.25f},
                        {"release 0", 12, 0.005f, 0},
                        {"all NaN", NAN, NAN, NAN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.Params(0, -30, 30, c.ratio, c.attack, c.release);
    const TCompressorState& s = *rig.state;
    // A ratio of 0.5 taken as it is would give a slope of 2, and a ratio of 0 an infinite one.
    EXPECT_TRUE(std::isfinite(s.Slope) && s.Slope <= 1);
    EXPECT_TRUE(std::isfinite(s.AttackSamplesInv) && s.AttackSamplesInv <= 1);
    EXPECT_TRUE(std::isfinite(s.ReleaseD) && std::isfinite(s.MasterGain));
    for (long n = 0; n < 10; ++n) {
      // Swinging between near full scale and far below the threshold makes the gain both fall and
      // recover, so the attack and the release constants are both used.
      rig.Sine(n % 2 ? -1 : -60, n);
      rig.Run();
      ASSERT_TRUE(AllFinite(rig.L.data(), kBlockFrames)) << "block " << n;
    }
  }
}

TEST(CompressorTest, FramesPastTheLastWholeChunkAreUntouched) {
  Rig rig;
  SetCompressorParams(*rig.state, 0, -30, 30, 12, 0.005f, 0.25f);
  // Called directly because Params always sets up for a full block. 100 frames hold three whole
  // chunks of 32, so processing ends at frame 96.
  CompressorSetup(*rig.state, 44100, 100);
  EXPECT_EQ(rig.state->Chunks, 3);
  rig.Sine(-6, 0);
  const TStdSingleOutBuffer before = rig.L;
  CompressorProcess(*rig.state, 100);
  for (int i = 96; i < kBlockFrames; ++i) ASSERT_EQ(rig.L[i], before[i]) << i;
  EXPECT_NE(rig.L[10], before[10]);
}

}  // namespace
}  // namespace sv
