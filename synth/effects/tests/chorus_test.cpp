#include "synth/effects/chorus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "synth/effects/effect_buses.h"
#include "synth/effects/tests/chorus_swing.h"
#include "synth/effects/tests/signal_helpers.h"

namespace sv {
namespace {

using test::AllFinite;
using test::FillSine;
using test::PeakOf;

struct Stereo {
  TStdSingleOutBuffer L{}, R{};
};

std::unique_ptr<TChorusEngine> ReadyEngine(float mix1, float mix2) {
  auto engine = std::make_unique<TChorusEngine>();
  engine->Init(44100);
  engine->Enabled = true;
  engine->setChorusMix(mix1, mix2);
  return engine;
}

TEST(ChorusTest, LineGeometryAt44100) {
  TChorus1 line;
  line.Init(44100, 1, 0.5f, 7);
  EXPECT_FLOAT_EQ(line.DelaySamples(), 308.7f);
  EXPECT_EQ(line.Length(), 616);
  EXPECT_EQ(line.WritePosition(), 614);
  EXPECT_FLOAT_EQ(line.LfoPhase(), 1);
  line.process(1);
  EXPECT_EQ(line.WritePosition(), 0);  // wraps on reaching the last cell, 615
}

TEST(ChorusTest, BypassLeavesTheBlockBitExact) {
  struct Case {
    const char* name;
    bool enabled;
    float mix1, mix2;
  };
  const Case cases[] = {{"disabled", false, 0.5f, 0.3f}, {"both mixes 0", true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto engine = ReadyEngine(c.mix1, c.mix2);
    engine->Enabled = c.enabled;
    Stereo in;
    FillSine(in.L.data(), kBlockFrames, 440, 44100, 10000);
    FillSine(in.R.data(), kBlockFrames, 550, 44100, 10000);
    Stereo out = in;
    engine->processBuf(out.L.data(), out.R.data(), kBlockFrames);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
  }
}

TEST(ChorusTest, MonoInputComesOutStereoOnTopOfTheDrySignal) {
  auto engine = ReadyEngine(0.5f, 0.3f);
  float spread = 0, wetPeak = 0;
  for (long n = 0; n < 20; ++n) {
    Stereo b;
    FillSine(b.L.data(), kBlockFrames, 330, 44100, 10000, n * kBlockFrames);
    b.R = b.L;
    const TStdSingleOutBuffer dry = b.L;
    engine->processBuf(b.L.data(), b.R.data(), kBlockFrames);
    ASSERT_TRUE(AllFinite(b.L.data(), kBlockFrames) && AllFinite(b.R.data(), kBlockFrames));
    for (int i = 0; i < kBlockFrames; ++i) {
      spread = std::max(spread, std::fabs(b.L[i] - b.R[i]));
      wetPeak = std::max(wetPeak, std::fabs(b.L[i] - dry[i]));
    }
  }
  EXPECT_GT(spread, 500);
  EXPECT_GT(wetPeak, 1000);
}

TEST(ChorusTest, TriangleLfoPeriod) {
  for (float rate : {0.5f, 2.0f, 5.0f}) {
    SCOPED_TRACE(rate);
    TChorus1 line;
    line.Init(44100, 0, 0.83f, 7);
    line.setLfoRate(rate);
    std::vector<long> tops;
    float previous = line.nextLFO(), current = line.nextLFO();
    for (long i = 2; i < 44100 * 5 && tops.size() < 3; ++i) {
      const float next = line.nextLFO();
      ASSERT_GE(next, -1.0f - 4 * rate / 44100);
      ASSERT_LE(next, 1.0f + 4 * rate / 44100);
      if (current >= previous && current > next) tops.push_back(i - 1);
      previous = current;
      current = next;
    }
    ASSERT_GE(tops.size(), 2u);
    // Single-precision steps drift a little over a long period.
    EXPECT_NEAR(double(tops[1] - tops[0]), 44100 / rate, 2 + 44100 / rate * 2e-4);
  }
}

// The wet copy of a tone swings in pitch at the LFO rates the lines play: the init rates of a
// chorus never set (a bus chorus shows them on its panel), the rate last set on a knob, by the
// settings or by an arrangement, run after run (each run builds the lines anew).
TEST(ChorusTest, TheWetCopySwingsAtTheRatesSet) {
  struct Case {
    const char* name;
    TChorusEngine& engine;
    float mix1, mix2;
    float rate1, rate2;  // set before the runs; 0: none
    double heard;
  };
  InitChorusEngines();
  const Case cases[] = {
      {"bus chorus at its defaults, voice 1", ChorusEngines(kMasterBus), 0.5f, 0, 0, 0, kChorus1InitRate},
      {"bus chorus at its defaults, voice 2", ChorusEngines(3), 0, 0.5f, 0, 0, kChorus2InitRate},
      {"CC93 chorus, voice 1", MidiChorusEngines(7), 0.5f, 0, 0, 0, kChorus1InitRate},
      {"rates set, voice 1", ChorusEngines(4), 0.5f, 0, 3, 7, 3},
      {"rates set, voice 2", ChorusEngines(5), 0, 0.5f, 3, 7, 7},
      {"rates of 5 and 8 Hz", ChorusEngines(6), 0.5f, 0, 5, 8, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rate1 > 0) c.engine.setChorus1LfoRate(c.rate1);
    if (c.rate2 > 0) c.engine.setChorus2LfoRate(c.rate2);
    c.engine.Enabled = true;
    c.engine.setChorusMix(c.mix1, c.mix2);
    for (int run = 0; run < 2; ++run) {
      c.engine.Init(44100);
      const test::TPitchSwing swing = test::WetPitchSwing(c.engine);
      EXPECT_NEAR(swing.RateHz, c.heard, 0.05 * c.heard) << "run " << run;
      const double cents = test::ExpectedSwingCents(c.heard);
      EXPECT_NEAR(swing.Cents, cents, 0.1 * cents) << "run " << run;
    }
  }
  InitChorusEngines();  // the built lines go; the module's defaults stay for the tests after
}

TEST(ChorusTest, InitStartsFromSilence) {
  auto engine = ReadyEngine(0.5f, 0.3f);
  Stereo b;
  FillSine(b.L.data(), kBlockFrames, 330, 44100, 20000);
  b.R = b.L;
  engine->processBuf(b.L.data(), b.R.data(), kBlockFrames);
  engine->Init(44100);
  Stereo silence;
  engine->processBuf(silence.L.data(), silence.R.data(), kBlockFrames);
  EXPECT_EQ(PeakOf(silence.L.data(), kBlockFrames), 0);
  EXPECT_EQ(PeakOf(silence.R.data(), kBlockFrames), 0);
}

// A rate that would move the LFO out of its range (negative, not a number, huge) still reads the
// line inside its cells: the wet signal is a delayed copy of the input, as with a good rate.
TEST(ChorusTest, BadLfoRateStaysInsideTheLine) {
  for (float rate : {0.5f, -3.0f, NAN, 1e9f}) {
    SCOPED_TRACE(rate);
    auto engine = ReadyEngine(0.5f, 0.5f);
    engine->setChorus1LfoRate(rate);
    engine->setChorus2LfoRate(rate);
    float wetPeak = 0;
    for (long n = 0; n < 40; ++n) {
      Stereo b;
      FillSine(b.L.data(), kBlockFrames, 330, 44100, 1000, n * kBlockFrames);
      const TStdSingleOutBuffer dry = b.L;
      engine->processBuf(b.L.data(), b.R.data(), kBlockFrames);
      ASSERT_TRUE(AllFinite(b.L.data(), kBlockFrames) && AllFinite(b.R.data(), kBlockFrames)) << n;
      for (int i = 0; i < kBlockFrames; ++i) wetPeak = std::max({wetPeak, std::fabs(b.L[i] - dry[i]), std::fabs(b.R[i])});
    }
    // Two voices at mix 0.5 and the wet gain 1.4 make about 1.4 x the input; the interpolation
    // and the filters may overshoot it, never by several times.
    EXPECT_GT(wetPeak, 500);
    EXPECT_LT(wetPeak, 3 * 1.4f * 1000);
  }
}

TEST(ChorusTest, ModuleDefaultsAndCc93Mapping) {
  EXPECT_FLOAT_EQ(MidiChorusEngines(15).Chorus2Mix, 0.3f);  // from module initialisation
  InitChorusEngines();
  for (int bus = kMasterBus; bus < kMidiChannels; ++bus) {
    const TChorusEngine& e = ChorusEngines(bus);
    EXPECT_FALSE(e.Enabled);
    EXPECT_FLOAT_EQ(e.Chorus1Mix, 0.5f);
    EXPECT_FLOAT_EQ(e.Chorus2Mix, 0);
    // What the panels show is what the lines play before a rate is set.
    EXPECT_FLOAT_EQ(e.Chorus1Fq, kChorus1InitRate);
    EXPECT_FLOAT_EQ(e.Chorus2Fq, kChorus2InitRate);
  }
  for (int ch = 0; ch < kMidiChannels; ++ch) {
    const TChorusEngine& e = MidiChorusEngines(ch);
    EXPECT_TRUE(e.Enabled);
    EXPECT_FLOAT_EQ(e.Chorus2Mix, 0.3f);
    EXPECT_FLOAT_EQ(e.Chorus1Fq, kChorus1InitRate);
    EXPECT_EQ(e.Line(1, false).Length(), 0);  // lines are built by Init only
  }
  EXPECT_THROW(MidiChorusEngines(-1), std::out_of_range);
  SetMidiChorusLevel(3, 0.5f);
  EXPECT_FLOAT_EQ(MidiChorusEngines(3).Chorus1Mix, 0.5f);
  EXPECT_FLOAT_EQ(MidiChorusEngines(3).Chorus2Mix, 0.3f);

  // An engine enabled before Init has no lines yet and must not read them.
  ChorusEngines(2).Enabled = true;
  Stereo b;
  b.L.fill(100);
  b.R.fill(100);
  ChorusEngines(2).processBuf(b.L.data(), b.R.data(), kBlockFrames);
  EXPECT_FLOAT_EQ(b.L[5], 100);
  FreeChorusEngines();
}

}  // namespace
}  // namespace sv
