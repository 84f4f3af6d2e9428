#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/debug_out.h"
#include "synth/engine.h"
#include "synth/note_store.h"
#include "synth/voice_builder.h"
#include "synth/tests/fake_preset.h"
#include "synth/tests/voice_fixture.h"
#include "synth/workers.h"

namespace sv {
namespace {

using test::FakePreset;

class VoiceBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetEngine();
    note_.Ctrl = kNoteOn;
    note_.Chnl = 0;
    note_.Note = 60;
    note_.Vel = 127;
  }
  int Build() { return CreateWave(engine_, note_, true, &preset_, store_); }
  WNoteWaveRec& Voice(int i = 0) { return note_.ND->WTRz[static_cast<size_t>(i)]; }

  TEngine engine_;
  FakePreset preset_;
  TNoteStore store_;
  TrackDataRec note_;
};

TEST_F(VoiceBuilderTest, TransposedKeyOutsideTheRangeOrNoPresetBuildsNothing) {
  engine_.MasterPitch = -2;
  note_.Note = 2;  // transposed to key 0
  EXPECT_EQ(Build(), -1);
  EXPECT_EQ(note_.ND, nullptr);

  DebugCapture capture;
  note_.Note = 60;
  EXPECT_EQ(CreateWave(engine_, note_, true, nullptr, store_), -1);
  EXPECT_TRUE(capture.Contains("no preset 0"));
  EXPECT_EQ(note_.ND, nullptr);
}

TEST_F(VoiceBuilderTest, DrumChannelIgnoresTransposition) {
  engine_.MasterPitch = 5;
  engine_.cPitch[9] = 3;
  engine_.cPitch[0] = 2;
  note_.Chnl = 9;
  ASSERT_EQ(Build(), 1);
  EXPECT_NEAR(Voice().WShiftFactor0, 1.0, 1e-6);
  note_.Chnl = 0;
  ASSERT_EQ(Build(), 1);
  EXPECT_NEAR(Voice().WShiftFactor0, std::exp2(7 / 12.0), 1e-5);
}

TEST_F(VoiceBuilderTest, PitchFollowsKeyRootTuningAndRates) {
  preset_.sample.SampleRate = 22050;
  preset_.sample.Correction = -10;
  FakePreset::Set(preset_.splits[0].gens, 52, 30);  // fine tune
  FakePreset::Set(preset_.layer, 51, 1);            // coarse tune in the preset zone
  note_.Note = 69;
  ASSERT_EQ(Build(), 1);
  EXPECT_NEAR(Voice().WShiftFactor0, 0.5 * std::exp2((900 + 100 + 20) / 1200.0), 1e-5);
  EXPECT_EQ(Voice().WcShiftFactor, std::lrint(Voice().WShiftFactor0 * 32768));
  EXPECT_EQ(Voice().WiCorrection, 20);

  FakePreset::Set(preset_.splits[0].gens, 56, 0);  // scale tuning 0: every key plays the root
  FakePreset::Set(preset_.layer, 51, 0);
  FakePreset::Set(preset_.splits[0].gens, 52, 10);
  ASSERT_EQ(Build(), 1);
  EXPECT_NEAR(Voice().WShiftFactor0, 0.5, 1e-6);

  FakePreset::Set(preset_.splits[0].gens, 58, 200);  // overriding root above 127 counts 127
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(Voice().WOriginKey, 127);
}

TEST_F(VoiceBuilderTest, EnvelopeConversions) {
  auto& g = preset_.splits[0].gens;
  FakePreset::Set(g, 34, -12000);  // attack: 1 ms linear
  FakePreset::Set(g, 38, -12000);  // release: 10 ms linear
  FakePreset::Set(g, 37, 200);     // sustain -20 dB
  ASSERT_EQ(Build(), 1);
  const TEnvelope& e = Voice().WVolEnv;
  EXPECT_EQ(e.Delay, 0u);  // the default delay -12000 is below 5 ms
  EXPECT_EQ(e.AttackStep, -1);
  EXPECT_EQ(e.Attack, 44u);
  EXPECT_EQ(e.ReleaseStep, -1);
  EXPECT_EQ(e.Release, 441u);
  EXPECT_NEAR(e.ReleaseStepS, 1 / 441.0, 1e-9);
  EXPECT_NEAR(e.Sustain, 0.1, 1e-4);
  EXPECT_EQ(e.Hold, e.Attack);  // hold -12000

  FakePreset::Set(g, 34, 0);    // one second: table, 500 entries of trunc(n/500)
  FakePreset::Set(g, 33, 0);    // delay 0 timecents is one second
  FakePreset::Set(g, 38, 0);    // release 1 s: table
  FakePreset::Set(preset_.layer, 35, -1200);  // preset hold adds to the default: clamped at -12000
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(Voice().WVolEnv.Delay, 44100u);
  EXPECT_EQ(Voice().WVolEnv.AttackStep, 88);
  EXPECT_EQ(Voice().WVolEnv.CountStep, 0);  // the first sample takes the first entry
  EXPECT_EQ(Voice().WVolEnv.Attack, 88200u);
  EXPECT_EQ(Voice().WVolEnv.ReleaseStep, 40);
  EXPECT_EQ(Voice().WVolEnv.ReleaseStepS, 0.0f);
  EXPECT_EQ(Voice().WVolEnv.Hold, Voice().WVolEnv.Attack);

  FakePreset::Set(g, 35, 0);   // hold one second, scaled by key: 100 cents per key below 60
  FakePreset::Set(g, 39, 100);
  preset_.layer[35] = {};
  note_.Note = 48;
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(Voice().WVolEnv.Hold - Voice().WVolEnv.Attack, static_cast<uint32_t>(std::lrint(44100 * 2.0)));
}

TEST_F(VoiceBuilderTest, PanAttenuationAndVelocity) {
  FakePreset::Set(preset_.splits[0].gens, 17, 250);
  FakePreset::Set(preset_.splits[0].gens, 48, 100);  // 10 dB with the 0.4 scale
  note_.Vel = 64;
  ASSERT_EQ(Build(), 1);
  EXPECT_FLOAT_EQ(Voice().WLpan, 0.25f);
  EXPECT_FLOAT_EQ(Voice().WRpan, 0.75f);
  const double velocityGain = (64.0 / 127) * (64.0 / 127);  // no velocity modulator: the square law
  EXPECT_NEAR(Voice().WAttenuation, std::pow(10.0, -100 / 500.0) * velocityGain, 1e-5);

  static const TCCModulator velToAtten{960, 48, 2, 5, 0, 0};
  preset_.noteMods = {&velToAtten};
  ASSERT_EQ(Build(), 1);
  const int atten = std::lrint(-0.18 * std::log(64.0 / 127) * 960);
  EXPECT_NEAR(Voice().WAttenuation, std::pow(10.0, -100 / 500.0) * std::pow(10.0, -atten / 200.0), 1e-5);
}

TEST_F(VoiceBuilderTest, VelocityGeneratorForcesTheFollowingRangeChecks) {
  preset_.splits.resize(2);
  FakePreset::Set(preset_.splits[0].gens, 47, 10);
  FakePreset::Set(preset_.splits[1].gens, 44, 0 | (20 << 8));  // velocities 0..20 only
  note_.Vel = 100;
  EXPECT_EQ(Build(), 2);
  EXPECT_EQ(note_.Vel, 100);  // the song keeps its own velocity
}

TEST_F(VoiceBuilderTest, RangesSkipsAndTheFiftyVoiceLimit) {
  preset_.splits.resize(3);
  preset_.splits[0].keyLo = 70;
  preset_.splits[1].hasSample = false;
  EXPECT_EQ(Build(), 1);

  FakePreset::Set(preset_.layer, 43, 0 | (50 << 8));  // layer keys 0..50
  DebugCapture capture;
  EXPECT_EQ(Build(), 0);
  EXPECT_TRUE(capture.Contains("CreateWave result=0"));

  preset_.layer[43] = {};
  preset_.splits.assign(60, FakePreset::Split{});
  EXPECT_EQ(Build(), kMaxVoices);
  EXPECT_EQ(note_.ND->nWTRz, kMaxVoices);
  EXPECT_EQ(note_.ND->WTRz[kMaxVoices].WSize, 0u);
}

TEST_F(VoiceBuilderTest, SampleAndLoopPointsStayInsideTheSample) {
  auto& g = preset_.splits[0].gens;
  FakePreset::Set(g, 54, 1);
  FakePreset::Set(g, 1, 500);   // end offset past the data
  FakePreset::Set(g, 3, 5000);  // loop end past the data: limited to the sample
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(Voice().WSize, 1000u);
  EXPECT_EQ(Voice().WSLoop, 100);
  EXPECT_EQ(Voice().WELoop, 999);

  preset_.sample.Endloop = 5000;  // the sample's own loop points are broken too
  FakePreset::Set(g, 3, -5000);  // forces the fallback to them
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(Voice().WLoopType, 1);
  EXPECT_EQ(Voice().WELoop, 999);

  preset_.sample.Startloop = 900;
  preset_.sample.Endloop = 901;  // too short a loop: none
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(Voice().WLoopType, 0);

  FakePreset::Set(preset_.splitGlobal, 2, 50);  // loop offsets never come from the global zone
  FakePreset::Set(preset_.splitGlobal, 54, 1);
  preset_.sample.Startloop = 100;
  preset_.sample.Endloop = 900;
  g = {};
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(Voice().WLoopType, 1);
  EXPECT_EQ(Voice().WSLoop, 100);
}

TEST_F(VoiceBuilderTest, FilterAndExclusiveClass) {
  auto& g = preset_.splits[0].gens;
  FakePreset::Set(g, 8, 6000);
  FakePreset::Set(g, 9, 2000);  // limited to 960
  FakePreset::Set(g, 57, 7);
  ASSERT_EQ(Build(), 1);
  EXPECT_EQ(Voice().WFilterFc0, 6000);
  EXPECT_EQ(Voice().WlpFilterQ0, 960);
  EXPECT_EQ(Voice().WFilter_c, &FilterCoefC[96]);
  EXPECT_TRUE(Voice().WlpFilter.defined);
  EXPECT_EQ(Voice().WlpFilter.c, FilterCoefC[96][6000 - kMinFilterFc]);
  EXPECT_NEAR(Voice().WlpFilter.Gain, std::pow(1.0046158, -960), 1e-6);
  EXPECT_EQ(note_.ND->WExclusiveClass, 7);
}


// The frequency of a rendered tone from its rising zero crossings (linearly interpolated).
double MeasuredFrequency(const std::vector<float>& y) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 1; i < y.size(); ++i) {
    if (y[i - 1] < 0 && y[i] >= 0) {
      const double t = (i - 1) + y[i - 1] / (y[i - 1] - y[i]);
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  return crossings > 1 ? (crossings - 1) * SampleRate / (last - first) : 0;
}

TEST_F(VoiceBuilderTest, BuiltAndRenderedNoteSoundsAtItsPitch) {
  // A looped 250 Hz sine at 32 kHz with root key 60, played at key 69.
  preset_.audio.resize(8192);
  for (size_t i = 0; i < preset_.audio.size(); ++i)
    preset_.audio[i] = static_cast<int16_t>(std::lrint(12000 * std::sin(2 * M_PI * static_cast<double>(i) / 128)));
  preset_.sample.NumSamples = 8192;
  preset_.sample.Startloop = 0;
  preset_.sample.Endloop = 8192;
  preset_.sample.SampleRate = 32000;
  FakePreset::Set(preset_.splits[0].gens, 54, 1);
  static const TCCModulator pitchWheel{12700, 52, 14, 2, 16, 0};
  preset_.controllerMods = {&pitchWheel};
  note_.Note = 69;
  ASSERT_EQ(Build(), 1);

  CreateWorkers(engine_, 1);
  Workers[0]->AddNewNote(&note_);
  const auto render = [](int blocks) {
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b) {
      ClearWorkerBuffers();
      RenderPieceOnWorkers(0, kBlockFrames);
      out.insert(out.end(), Workers[0]->chnlBufL[0].begin(), Workers[0]->chnlBufL[0].end());
    }
    return out;
  };
  const double expected = 250 * std::exp2(900 / 1200.0);
  const double f = MeasuredFrequency(render(22));
  EXPECT_NEAR(1200 * std::log2(f / expected), 0, 1.0) << f;

  SetPitchWheel(0, 8191);  // the default wheel modulator: two semitones up
  const double bent = MeasuredFrequency(render(22));
  EXPECT_NEAR(1200 * std::log2(bent / expected), 199.97, 1.0) << bent;
  EndWorkers();
}


TEST_F(VoiceBuilderTest, HostileGeneratorsAndSampleHeadersStayInBounds) {
  // Any slot value and any sample header: building and rendering read only the loaded frames
  // (the address sanitizer build checks every read) and leave finite output.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> any16(-32768, 32767), anyIndex(0, kNumGenerators - 1);
  std::uniform_int_distribution<uint32_t> anyFrames(0, 3000);
  CreateWorkers(engine_, 1);
  int built = 0;
  for (int round = 0; round < 300; ++round) {
    preset_ = FakePreset{};
    preset_.audio.assign(anyFrames(rng) + 1, 500);
    preset_.sample.NumSamples = anyFrames(rng) * 4;
    preset_.sample.Startloop = anyFrames(rng);
    preset_.sample.Endloop = anyFrames(rng) * 2;
    preset_.sample.Correction = static_cast<int8_t>(any16(rng));
    preset_.sample.OriginalKey = static_cast<uint8_t>(any16(rng));
    for (TGenSlots* g : {&preset_.layerGlobal, &preset_.layer, &preset_.splitGlobal, &preset_.splits[0].gens})
      for (int k = 0; k < 12; ++k) {
        const int value = any16(rng);  // drawn in this order whatever order a compiler gives arguments
        FakePreset::Set(*g, anyIndex(rng), value);
      }
    preset_.layer[43] = preset_.layer[44] = {};
    preset_.splits[0].gens[44] = {};
    note_.ND = nullptr;
    note_.Note = static_cast<uint8_t>(1 + round % 127);
    note_.Vel = static_cast<uint8_t>(round % 128);
    if (Build() != 1) continue;
    ++built;
    Workers[0]->AddNewNote(&note_);
    for (int piece = 0; piece < 3; ++piece) {
      ClearWorkerBuffers();
      RenderPieceOnWorkers(0, kBlockFrames);
      for (float y : Workers[0]->chnlBufL[0]) ASSERT_TRUE(std::isfinite(y)) << round;
    }
    FreeAllWorkerNotes();
  }
  EXPECT_GT(built, 250);  // the rounds exercise the renderer, not only the skips
  EndWorkers();
}

}  // namespace
}  // namespace sv
