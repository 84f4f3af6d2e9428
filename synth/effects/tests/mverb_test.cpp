/*
 * Checks a stereo reverb: its line sizes and taps at a sample rate, its programs, its bypasses and
 * its stability. Process works in place on L and R blocks whose samples are on the 16-bit scale. A
 * new reverb has program 0 loaded but is disabled, so the tests that listen to it set Enabled
 * first. SelectProgram applies a program at once, while SetChangeProg leaves the re-sizing to the
 * next Process; ChangeProgram picks between the two by whether effects are running.
 */
#include "synth/effects/mverb.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "synth/effects/effect_buses.h"
#include "synth/effects/tests/signal_helpers.h"

namespace sv {
namespace {

using test::AllFinite;
using test::FillSine;
using test::PeakOf;

struct Block {
  TStdSingleOutBuffer L{}, R{};
  float* l() { return L.data(); }
  float* r() { return R.data(); }
};

// Expected sizes and taps in samples, rounded from times the rate scales. The first static delay
// is 44100 x 0.525 x 0.15 = 3472.875, so 3473, and 3780 at 48000. A 0 in a tap column means that
// the tap's index is expected to be 0.
struct GeometryCase {
  int rate;
  std::array<int, 4> allpass;
  std::array<std::array<int, 3>, 4> fourTap;        // size, tap 2, tap 3
  std::array<std::array<int, 4>, 4> delay;          // size, taps 2..4
  std::array<int, 7> earlyL, earlyR;                // size, taps 2..7
};

// A fresh reverb runs program 0, so the tank is sized for Size 0.525.
const GeometryCase kGeometry[] = {
    {44100,
     {212, 159, 560, 410},
     {{{463, 0, 0}, {1389, 139, 949}, {695, 0, 0}, {2061, 718, 255}}},
     {{{3473, 1551, 255, 2801}, {2778, 833, 2061, 0}, {3241, 206, 2292, 0}, {2547, 1551, 95, 0}}},
     {3925, 878, 966, 1561, 1715, 1826, 3052},
     {3043, 437, 485, 803, 833, 939, 1901}},
    {48000,
     {230, 173, 610, 446},
     {{{504, 0, 0}, {1512, 151, 1033}, {756, 0, 0}, {2243, 781, 277}}},
     {{{3780, 1688, 277, 3049}, {3024, 907, 2243, 0}, {3528, 224, 2495, 0}, {2772, 1688, 103, 0}}},
     {4272, 955, 1051, 1699, 1867, 1987, 3322},
     {3312, 475, 528, 874, 907, 1022, 2069}},
};

TEST(MVerbTest, SizesAndTapsFollowTheRate) {
  for (const GeometryCase& c : kGeometry) {
    SCOPED_TRACE(c.rate);
    TMVerb reverb;
    reverb.SetRate(c.rate);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(reverb.Allpasses()[k].BufferSize(), c.allpass[k]);
      const auto& ap = reverb.FourTapAllpasses()[k];
      // The outer parentheses keep the commas inside the braces from splitting the macro's
      // arguments.
      EXPECT_EQ((std::array<int, 3>{ap.BufferSize(), ap.Index(1), ap.Index(2)}), c.fourTap[k]) << "four-tap " << k;
      const auto& dl = reverb.StaticDelayLines()[k];
      EXPECT_EQ((std::array<int, 4>{dl.BufferSize(), dl.Index(1), dl.Index(2), dl.Index(3)}), c.delay[k])
          << "delay " << k;
    }
    for (const auto* line : {&reverb.EarlyReflectionsL(), &reverb.EarlyReflectionsR()}) {
      const auto& expected = line == &reverb.EarlyReflectionsL() ? c.earlyL : c.earlyR;
      // Slot 0 takes the size; the loop fills slots 1 to 6 with the taps of the same index.
      std::array<int, 7> got{line->BufferSize()};
      for (int k = 1; k < 7; ++k) got[static_cast<std::size_t>(k)] = line->Index(k);
      EXPECT_EQ(got, expected);
    }
  }
}

TEST(MVerbTest, TapsRoundHalfToEven) {
  // 1500 x 0.011 = 16.5 exactly in Single: half to even gives 16, not 17.
  TMVerb reverb;
  reverb.SetRate(1500);
  // At 44100 the same tap is 485.1, so 485 under either rounding rule; only a low rate like this
  // one lands on a half.
  EXPECT_EQ(reverb.EarlyReflectionsR().Index(2), 16);
}

TEST(MVerbTest, CreationEndsWithProgramZero) {
  TMVerb reverb;
  EXPECT_FALSE(reverb.Enabled);
  EXPECT_EQ(reverb.currProgNum, 0);
  EXPECT_FLOAT_EQ(reverb.Size, 0.525f);
  EXPECT_FLOAT_EQ(reverb.Mix, 0.15f);
  EXPECT_FLOAT_EQ(reverb.EarlyMix, 0.75f);
  EXPECT_FLOAT_EQ(reverb.Gain, 1.1f);
  EXPECT_FLOAT_EQ(reverb.DampingFilter(0).Frequency(), 18500);
  EXPECT_FLOAT_EQ(reverb.BandwidthFilter(1).Frequency(), 18500);
}

TEST(MVerbTest, BypassLeavesTheBlockBitExact) {
  struct Case {
    const char* name;
    bool enabled;
    float mix;
    int prog;
  };
  // Each row has a single reason for the bypass; its other two values would let the reverb sound.
  const Case cases[] = {{"disabled", false, 0.3f, 0}, {"mix 0", true, 0, 0}, {"negative program", true, 0.3f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMVerb reverb;
    reverb.Enabled = c.enabled;
    reverb.Mix = c.mix;
    // Written straight to the field, because SelectProgram with a negative number also sets Mix to
    // 0, which would hide whether Process looks at the program.
    reverb.currProgNum = c.prog;
    Block in, out;
    // Different tones on the two sides make a swap or a mono mix show up in the comparison.
    FillSine(in.l(), kBlockFrames, 440, 44100, 12000);
    FillSine(in.r(), kBlockFrames, 660, 44100, 9000);
    out = in;
    reverb.Process(out.l(), out.r(), kBlockFrames);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
  }
}

TEST(MVerbTest, SamplesBelowOneStepAreSilence) {
  TMVerb reverb;
  reverb.Enabled = true;
  Block b;
  for (int i = 0; i < kBlockFrames; ++i) b.L[i] = b.R[i] = (i % 2 ? 0.99f : -0.99f);
  // Four blocks last about 0.19 s, longer than the longest early reflection line (3925 samples,
  // 0.09 s), so a delayed leak would have come out.
  for (int n = 0; n < 4; ++n) reverb.Process(b.l(), b.r(), kBlockFrames);
  // The dry part must be silent too: passed on at Mix 0.15, it would leave far more than 1e-6.
  EXPECT_LT(PeakOf(b.l(), kBlockFrames), 1e-6f);
  EXPECT_LT(PeakOf(b.r(), kBlockFrames), 1e-6f);

  // One step passes the gate.
  TMVerb open;
  open.Enabled = true;
  for (int i = 0; i < kBlockFrames; ++i) b.L[i] = b.R[i] = (i % 2 ? 1.0f : -1.0f);
  open.Process(b.l(), b.r(), kBlockFrames);
  EXPECT_GT(PeakOf(b.l(), kBlockFrames), 0.5f);
}

TEST(MVerbTest, ProgramsSetMixOnlyWhenItIsLow) {
  struct Case {
    int prog;
    float mixBefore, mixAfter, size, earlyMix;
  };
  // A Mix below 0.15 takes the program's own value, a higher one stays: program 1 turns 0.1 into
  // 0.35 but keeps 0.2. Numbers 6 and -3 set Mix to 0 whatever it was and leave Size and EarlyMix
  // as program 0 set them, yet currProgNum still takes the number.
  const Case cases[] = {
      {0, 0.0f, 0.15f, 0.525f, 0.75f}, {1, 0.1f, 0.35f, 0.2875f, 0.75f}, {1, 0.2f, 0.2f, 0.2875f, 0.75f},
      {2, 0.0f, 0.5f, 0.715f, 0.5f},   {4, 0.14f, 0.4f, 1.0f, 0.75f},    {5, 0.3f, 0.3f, 1.0f, 0.75f},
      {6, 0.3f, 0.0f, 0.525f, 0.75f},  {-3, 0.3f, 0.0f, 0.525f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prog);
    TMVerb reverb;
    reverb.Mix = c.mixBefore;
    reverb.SelectProgram(c.prog);
    EXPECT_FLOAT_EQ(reverb.Mix, c.mixAfter);
    EXPECT_FLOAT_EQ(reverb.Size, c.size);
    EXPECT_FLOAT_EQ(reverb.EarlyMix, c.earlyMix);
    EXPECT_EQ(reverb.currProgNum, c.prog);
  }
}

TEST(MVerbTest, ProgramSixSilencesAndProgramZeroRestores) {
  TMVerb reverb;
  reverb.Enabled = true;
  reverb.SelectProgram(6);
  Block in, b;
  FillSine(in.l(), kBlockFrames, 440, 44100, 12000);
  in.R = in.L;
  b = in;
  reverb.Process(b.l(), b.r(), kBlockFrames);
  EXPECT_EQ(std::memcmp(&in, &b, sizeof in), 0);

  reverb.SelectProgram(0);
  // Program 6 left Mix at 0, which is below 0.15, so program 0 puts its own value back.
  EXPECT_FLOAT_EQ(reverb.Mix, 0.15f);
  // The bypassed call left b equal to in, so this call starts from the same input.
  reverb.Process(b.l(), b.r(), kBlockFrames);
  EXPECT_NE(std::memcmp(&in, &b, sizeof in), 0);
}

TEST(MVerbTest, SizeParameterLimits) {
  TMVerb reverb;
  reverb.setParameter(rSIZE, 0);
  EXPECT_FLOAT_EQ(reverb.Size, 0.05f);
  EXPECT_EQ(reverb.StaticDelayLines()[0].BufferSize(), 331);  // 44100 x 0.05 x 0.15 = 330.75
  reverb.setParameter(rSIZE, 7);
  EXPECT_FLOAT_EQ(reverb.Size, 1.0f);
  // A negative size is not raised to the lower limit of 0.05; Size still reads 1.
  reverb.setParameter(rSIZE, -0.5f);
  EXPECT_FLOAT_EQ(reverb.Size, 1.0f);
  reverb.setParameter(rDECAY, 0.9f);
  EXPECT_FLOAT_EQ(reverb.Decay, 0.4f);
}

TEST(MVerbTest, DeferredProgramIsAppliedByTheNextProcess) {
  TMVerb reverb;
  reverb.SetChangeProg(2);
  EXPECT_EQ(reverb.currProgNum, 2);
  EXPECT_FLOAT_EQ(reverb.Size, 0.525f);  // nothing re-sized on the calling thread
  Block b;
  // The reverb is not enabled here, so Process has to apply the waiting program before it decides
  // on the bypass.
  reverb.Process(b.l(), b.r(), kBlockFrames);
  EXPECT_FALSE(reverb.ChangeProg);
  EXPECT_FLOAT_EQ(reverb.Size, 0.715f);
  EXPECT_FLOAT_EQ(reverb.Mix, 0.15f);  // not below 0.15, so the program keeps it
}

TEST(MVerbTest, GuiProgramChangeDefersWhileEffectsRun) {
  TMVerb reverb;
  {
    TEffectsRunScope running;
    // Both scope objects end with this block, but the run must count once: the moved-from one may
    // not end it a second time.
    TEffectsRunScope moved = std::move(running);
    reverb.ChangeProgram(4);
    EXPECT_TRUE(reverb.ChangeProg);
    EXPECT_FLOAT_EQ(reverb.Size, 0.525f);
  }
  EXPECT_FALSE(EffectsRunning());
  reverb.ChangeProgram(1);
  // The request for program 4 was never processed. The direct change has to drop it, or the next
  // Process would replace program 1 with 4.
  EXPECT_FALSE(reverb.ChangeProg);
  EXPECT_FLOAT_EQ(reverb.Size, 0.2875f);
}

TEST(MVerbTest, ImpulseTailIsFiniteAndDecays) {
  TMVerb reverb;
  reverb.Enabled = true;
  reverb.SelectProgram(4);  // the largest room
  Block b;
  b.L[0] = b.R[0] = 32767;
  std::vector<float> peaks;
  for (int n = 0; n < 100; ++n) {  // about 4.6 s
    reverb.Process(b.l(), b.r(), kBlockFrames);
    ASSERT_TRUE(AllFinite(b.l(), kBlockFrames) && AllFinite(b.r(), kBlockFrames)) << "block " << n;
    peaks.push_back(std::max(PeakOf(b.l(), kBlockFrames), PeakOf(b.r(), kBlockFrames)));
    // Process wrote its output into b; without clearing, that output would be the next block's
    // input and the tail would feed itself.
    b = Block{};
  }
  // Block 1 had silent input, so whatever it holds is reverberation and not the impulse itself.
  EXPECT_GT(peaks[1], 10.0f);  // there is a tail at all
  // 45 blocks are about 2.1 s, in which the peak must fall by at least 40 dB.
  EXPECT_LT(peaks[50], peaks[5] * 0.01f);
  EXPECT_LT(peaks.back(), peaks[50]);
}

TEST(MVerbTest, LoudNoiseStaysFiniteAtLowRates) {
  // The widest filter setting would ring up to infinity below about 35 kHz.
  for (int rate : {8000, 22050, 32000, 44100}) {
    SCOPED_TRACE(rate);
    TMVerb reverb;
    reverb.SetRate(rate);
    reverb.Enabled = true;
    Block b;
    unsigned seed = 1;
    float peak = 0;
    for (int n = 0; n < 40; ++n) {
      for (int i = 0; i < kBlockFrames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Twenty blocks of full-scale noise, then twenty of silence, so a filter that rings up by
        // itself has time to show it after the input ends.
        b.L[i] = n < 20 ? static_cast<float>(static_cast<int>(seed >> 16) - 32768) : 0;
        b.R[i] = -b.L[i];
      }
      reverb.Process(b.l(), b.r(), kBlockFrames);
      ASSERT_TRUE(AllFinite(b.l(), kBlockFrames) && AllFinite(b.r(), kBlockFrames)) << "block " << n;
      peak = std::max(peak, PeakOf(b.l(), kBlockFrames));
    }
    // About six times full scale: resonance may add up, a runaway may not.
    EXPECT_LT(peak, 200000.0f);
  }
}

TEST(MVerbTest, ModuleObjects) {
  // Created at module initialisation, before any test code runs.
  EXPECT_TRUE(SendReverb().Enabled);
  EXPECT_FLOAT_EQ(SendReverb().Mix, 0.6f);
  EXPECT_FLOAT_EQ(SendReverb().Gain, 1.4f);
  for (int bus = kMasterBus; bus < kMidiChannels; ++bus) {
    EXPECT_FALSE(MVerbs(bus).Enabled);
    EXPECT_FLOAT_EQ(MVerbs(bus).Mix, 0.15f);
    EXPECT_FLOAT_EQ(MVerbs(bus).Gain, 1.1f);
  }
  // The master at -1 must have an object of its own and not share channel 0's.
  EXPECT_NE(&MVerbs(-1), &MVerbs(0));
  EXPECT_THROW(MVerbs(16), std::out_of_range);
  EXPECT_THROW(MVerbs(-2), std::out_of_range);
  FreeReverbs();
  EXPECT_THROW(SendReverb(), std::logic_error);
  // Builds the shared objects again, so code that runs later in this process finds them, with
  // their creation settings.
  CreateReverbs();
  EXPECT_FLOAT_EQ(SendReverb().Mix, 0.6f);
}

}  // namespace
}  // namespace sv
