/*
 * Checks the arithmetic that turns generator values and modulator amounts into voice fields, first
 * on a lone voice and then on notes held by a worker. ModulatorsTest resets the engine and builds
 * v_, which its tests change directly through the setters. ChannelModulatorsTest adds one worker
 * and a Start helper; its tests send controller or pitch wheel messages to a channel and read the
 * result back from the note's voice. SampleRate and Workers are shared globals, so each fixture
 * test begins with a reset and the channel tests end their workers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "synth/controllers.h"
#include "synth/engine.h"
#include "synth/modulators.h"
#include "synth/tests/voice_fixture.h"
#include "synth/workers.h"

namespace sv {
namespace {

using test::MakeVoice;
using test::TestNote;

// Each row gives a curve, an input and the result for an amount of 1000. Curves 4 and 5 are
// logarithmic: 5 at 0.5 gives -0.18 x ln 0.5 x 1000 = 124.8, rounded to 125, and at 0 it stops at
// the full amount. The switch curves 12 to 15 count exactly 0.5 as the low side, hence the pairs
// 0.5 and 0.51.
TEST(CurveAmount, SixteenCurves) {
  const struct {
    int curve;
    float x;
    int expected;
  } cases[] = {
      {0, 0.25f, 250},  {1, 0.25f, 750},  {2, 0.75f, 500},  {3, 0.75f, -500},
      {4, 0, 0},        {4, 1, 1000},     {4, 0.5f, 125},   {5, 0, 1000},
      {5, 1, 0},        {5, 0.5f, 125},   {6, 0.5f, 0},     {6, 1, 1000},
      {7, 0, 1000},     {8, 0, 0},        {8, 1, 1000},     {9, 0, 1000},
      {10, 0.5f, 0},    {10, 1, 1000},    {11, 0, 1000},    {12, 0.5f, 0},
      {12, 0.51f, 1000}, {13, 0.5f, 1000}, {13, 0.51f, 0},  {14, 0.5f, -1000},
      {14, 1, 1000},    {15, 0.5f, 1000}, {15, 0.6f, -1000}, {16, 0.3f, 300},
  };
  test::EnsureTables();
  for (const auto& c : cases)
    EXPECT_EQ(CurveAmount(static_cast<uint8_t>(c.curve), 1000, c.x), c.expected) << c.curve << " at " << c.x;
  EXPECT_EQ(CurveAmount(2, 0, 1), 0);
  // A bipolar curve must give exactly 0 at its centre, or a resting pitch wheel would detune the
  // note.
  EXPECT_EQ(CurveAmount(2, 12700, 0.5f), 0);
}

class ModulatorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetEngine();
    v_ = MakeVoice(sample_);
  }
  TEngine engine_;  // each test's own
  const std::vector<int16_t> sample_ = std::vector<int16_t>(16, 1000);
  WNoteWaveRec v_;
};

TEST_F(ModulatorsTest, EnvelopeSettersConvertTimecents) {
  const double R = SampleRate;
  SetVoiceVolAttack(v_, -12000, 0);  // 1 ms, linear
  // A step of -1 selects the linear ramp, where AttackStepS is the gain added per sample; 44.1
  // samples are cut to 44.
  EXPECT_EQ(v_.WVolEnv.AttackStep, -1);
  EXPECT_NEAR(v_.WVolEnv.AttackStepS, 1 / (0.001 * R), 1e-9);
  EXPECT_EQ(v_.WVolEnv.Attack, 44u);
  SetVoiceVolAttack(v_, 0, 0);  // 1 s, table entries of trunc(R/500) samples
  EXPECT_EQ(v_.WVolEnv.AttackStep, 88);
  EXPECT_EQ(v_.WVolEnv.CountStep, 0);
  EXPECT_EQ(v_.WVolEnv.Attack, 44100u);
  // Hold is a running end point that includes the attack, so a change of attack has to move it
  // too.
  EXPECT_EQ(v_.WVolEnv.Hold, 44100u + 44100u);  // hold 0 timecents is one second

  EXPECT_EQ(SetVoiceVolDelay(v_, 0, 0), 0);
  EXPECT_EQ(v_.WVolEnv.Delay, 44100u);
  // The lowest value means no delay at all; taken literally, 2^-10 s would still be 43 samples.
  SetVoiceVolDelay(v_, -12000, 0);
  EXPECT_EQ(v_.WVolEnv.Delay, 0u);

  SetVoiceVolDecay(v_, 0, 0);
  // A positive step is the number of samples spent on each table entry; 40.7 rounds to 41.
  EXPECT_EQ(v_.WVolEnv.DecayStep, 41);  // 44100 / 1083
  SetVoiceVolDecay(v_, -12000, 0);
  // A negative decay step counts entries per sample instead: 1083 entries over 220.5 samples is
  // 4.9, rounded to 5. This differs from attack and release, where -1 means linear.
  EXPECT_EQ(v_.WVolEnv.DecayStep, -5);  // 5 ms: several table entries per sample

  // The lowest release value gives 0.1 s, longer than the 5.5 ms that -9000 gives below, so the
  // mapping is not monotonic at its bottom end.
  SetVoiceVolRelease(v_, -12000, 0);  // 0.1 s: table
  EXPECT_EQ(v_.WVolEnv.Release, 4410u);
  EXPECT_EQ(v_.WVolEnv.ReleaseStep, 4);
  EXPECT_EQ(v_.WVolEnv.ReleaseStepS, 0.0f);
  SetVoiceVolRelease(v_, -9000, 0);  // 5.5 ms: linear
  EXPECT_EQ(v_.WVolEnv.ReleaseStep, -1);
  EXPECT_GT(v_.WVolEnv.ReleaseStepS, 0.0f);
  EXPECT_EQ(SetVoiceVolRelease(v_, 9000, 0), 8000);  // clamped to the generator's limits

  // Volume sustain is an attenuation in centibels: 200 gives 10^(-200/200) = 0.1, while 700 would
  // give 0.0003 and is held at the floor of 0.001.
  const struct {
    int x;
    float sustain;
  } sustains[] = {{0, 1}, {200, 0.1f}, {700, 0.001f}, {1000, 0.001f}};
  for (const auto& s : sustains) {
    SetVoiceVolSustain(v_, s.x, 0);
    EXPECT_NEAR(v_.WVolEnv.Sustain, s.sustain, 1e-6) << s.x;
  }
  // The modulation envelope's sustain is linear, in thousandths below full level, and its decay
  // falls by a fixed amount per sample.
  SetVoiceModSustain(v_, 500, 0);
  EXPECT_NEAR(v_.WModEnv.Sustain, 0.5, 1e-6);
  SetVoiceModDecay(v_, 0, 0);
  EXPECT_NEAR(v_.WModEnv.DecayDec, 1 / R, 1e-12);
}

TEST_F(ModulatorsTest, FilterAndLfoSetters) {
  // At the ceiling the low-pass is switched off rather than run with extreme coefficients.
  EXPECT_EQ(SetVoiceCutoff(v_, 20000, 0), kMaxFilterFc);
  EXPECT_FALSE(v_.WlpFilter.defined);
  // Base and offset are added before the limits apply: -1000 + 7000 = 6000. The coefficient table
  // starts at kMinFilterFc, so that is subtracted from the index.
  EXPECT_EQ(SetVoiceCutoff(v_, -1000, 7000), 6000);
  EXPECT_TRUE(v_.WlpFilter.defined);
  EXPECT_EQ(v_.WFilterFcNew, 6000);
  EXPECT_EQ(v_.WlpFilter.c, FilterCoefC[0][6000 - kMinFilterFc]);

  EXPECT_EQ(SetVoiceResonance(v_, 10, 0), 10);
  EXPECT_EQ(v_.WlpFilterQ, 100);
  EXPECT_EQ(v_.WFilter_r, &FilterCoefR[10]);
  EXPECT_NEAR(v_.WlpFilter.Gain, std::pow(1.0046158, -10), 1e-6);
  EXPECT_EQ(SetVoiceResonance(v_, 500, 0), 96);

  // A rate of 0 cents is 8.176 Hz, and each 1200 cents double it.
  SetVoiceVibLfoRate(v_, 0, 0);
  EXPECT_EQ(v_.WVibLFOfactor, static_cast<uint32_t>(std::lrint(8.176 * 131072000 / SampleRate)));
  SetVoiceModLfoRate(v_, 1200, 0);  // one octave up
  EXPECT_EQ(v_.WModLFOfactor, static_cast<uint32_t>(std::lrint(2 * 8.176 * 131072000 / SampleRate)));
  SetVoiceModLfoDelay(v_, 0, 0);
  EXPECT_EQ(v_.WdelayModLFO, 44100u);
}

// Modulators here are written as amount, destination, source and curve; source 2 reads the
// velocity and source 3 the key.
TEST_F(ModulatorsTest, VelocityModulatorsActWhenTheVoiceIsBuilt) {
  const TCCModulator velToAtten{960, 48, 2, 5, 0, 0};
  const TCCModulator velToCutoff{-2400, 8, 2, 1, 0, 0};
  const TPCCModulatorArray mods{&velToAtten, &velToCutoff};
  v_.WFilterFc = 13000;

  float gain = 1;
  EXPECT_TRUE(ApplyNoteModulators(v_, mods, 127, 60, gain));
  EXPECT_EQ(gain, 1.0f);
  EXPECT_EQ(v_.WFilterFc, 13000);  // full velocity: no cutoff change

  gain = 1;
  ApplyNoteModulators(v_, mods, 64, 60, gain);
  // Velocity 64 gives 118 centibels, a gain of about 0.257.
  const int atten = std::lrint(-0.18 * std::log(64.0 / 127) * 960);
  EXPECT_NEAR(gain, std::pow(10.0, -atten / 200.0), 1e-5);
  // The inverted curve leaves 63/127 of -2400, so the cutoff falls by 1191 to 11809.
  EXPECT_EQ(v_.WFilterFc, 13000 + std::lrint((1 - 64.0f / 127) * -2400));

  const TCCModulator keyToVib{100, 6, 3, 0, 0, 0};
  gain = 1;
  // The result is false although the vibrato depth is set, so it does not tell whether a modulator
  // acted.
  EXPECT_FALSE(ApplyNoteModulators(v_, {&keyToVib}, 100, 127, gain));
  EXPECT_EQ(v_.WVibLFOToPitch, 100);
  EXPECT_EQ(v_.WiVibLFOToPitch, 100);
}

class ChannelModulatorsTest : public ModulatorsTest {
 protected:
  void SetUp() override {
    ModulatorsTest::SetUp();
    CreateWorkers(engine_, 1);
  }
  void TearDown() override { EndWorkers(); }
  // Starts a note with the given modulators on worker 0.
  TestNote& Start(int chnl, TPCCModulatorArray mods, double ratio = 1.0) {
    auto v = MakeVoice(sample_, ratio);
    v.CCModulatorArr = std::move(mods);
    notes_.push_back(std::make_unique<TestNote>(chnl, 60, std::initializer_list<WNoteWaveRec>{v}));
    Workers[0]->AddNewNote(&notes_.back()->event);
    return *notes_.back();
  }
  // Held by pointer so that growth of the vector cannot move an event whose address a worker was
  // given. TearDown ends the workers before this member is destroyed.
  std::vector<std::unique_ptr<TestNote>> notes_;
};

const TCCModulator kPitchWheel{12700, 52, 14, 2, 16, 0};

TEST_F(ChannelModulatorsTest, DefaultPitchWheelBendsTwoSemitones) {
  TestNote& note = Start(3, {&kPitchWheel});
  // 32768 is the fixed-point form of a ratio of 1.0.
  EXPECT_EQ(note.voice().WcShiftFactor, 32768);
  SetPitchWheel(3, 8191);
  EXPECT_NEAR(std::log2(note.voice().WShiftFactorPW) * 1200, 200, 0.1);
  SetPitchWheel(3, -8192);
  EXPECT_NEAR(std::log2(note.voice().WShiftFactorPW) * 1200, -200, 0.1);
  SetPitchWheel(3, 0);  // centre: exactly the base ratio
  EXPECT_EQ(note.voice().WShiftFactorPW, 1.0f);
  EXPECT_EQ(note.voice().WcShiftFactor, 32768);

  // A bend range of 12/127 makes the same wheel an octave.
  for (auto [ctrl, value] : {std::pair{101, 0}, {100, 0}, {6, 12}}) HandleController(engine_, 3, ctrl, value);
  // Controllers 101 and 100 at 0 select the bend range and controller 6 sets it to 12, so the
  // amount is 12700 x 12/127 = 1200 cents.
  SetPitchWheel(3, 8191);
  EXPECT_NEAR(std::log2(note.voice().WShiftFactorPW) * 1200, 1200, 0.5);
}

TEST_F(ChannelModulatorsTest, ControllerModulatorConsumesItsController) {
  const TCCModulator modWheelToVibrato{50, 6, 129, 0, 0, 0};
  EXPECT_TRUE(HandleController(engine_, 4, 1, 127));  // no note with such a modulator: the engine takes it
  TestNote& note = Start(4, {&modWheelToVibrato});
  EXPECT_EQ(note.voice().WVibLFOToPitch, 50);  // CC1 was already at 127 when the note started
  // False tells the caller that a sounding note's modulator used the controller, so the engine's
  // own handling is skipped.
  EXPECT_FALSE(HandleController(engine_, 4, 1, 0));
  EXPECT_EQ(note.voice().WVibLFOToPitch, 0);
  EXPECT_TRUE(HandleController(engine_, 5, 1, 64));  // other channel
  EXPECT_EQ(note.voice().WVibLFOToPitch, 0);
}

TEST_F(ChannelModulatorsTest, RepeatedFineTuneControllerDoesNotDrift) {
  const TCCModulator cc2ToFineTune{127, 52, 130, 0, 0, 0};
  TestNote& note = Start(6, {&cc2ToFineTune});
  HandleController(engine_, 6, 2, 127);
  const float once = note.voice().WShiftFactorPW;
  EXPECT_NEAR(std::log2(once) * 1200, 2, 0.01);  // 127 x 2/127 cents
  // The shift must be worked out from the base ratio each time; multiplying onto the last result
  // would reach 102 cents after these 51 messages.
  for (int i = 0; i < 50; ++i) HandleController(engine_, 6, 2, 127);
  EXPECT_EQ(note.voice().WShiftFactorPW, once);
  HandleController(engine_, 6, 2, 0);
  EXPECT_EQ(note.voice().WShiftFactorPW, 1.0f);
}

// The controller still counts as consumed, but destination 48 acts only while a voice is being
// built, as in the velocity test above.
TEST_F(ChannelModulatorsTest, AttenuationModulatorHasNoEffectOnASoundingVoice) {
  const TCCModulator cc2ToAttenuation{960, 48, 130, 0, 0, 0};
  TestNote& note = Start(7, {&cc2ToAttenuation});
  const WNoteWaveRec before = note.voice();
  EXPECT_FALSE(HandleController(engine_, 7, 2, 100));
  EXPECT_EQ(note.voice().WAttenuation, before.WAttenuation);
  EXPECT_EQ(note.voice().WVolumeL, before.WVolumeL);
}

TEST_F(ChannelModulatorsTest, ControllerDrivesEnvelopeAndCutoffFromTheirBase) {
  const TCCModulator cc2ToCutoff{-1000, 8, 130, 0, 0, 0};
  TestNote& note = Start(8, {&cc2ToCutoff});
  // WFilterFc0 is the unmodulated cutoff that each message starts from. Working from WFilterFc
  // instead would give 7000 on the second message.
  note.voice().WFilterFc0 = 9000;
  HandleController(engine_, 8, 2, 127);
  EXPECT_EQ(note.voice().WFilterFc, 8000);
  HandleController(engine_, 8, 2, 127);
  EXPECT_EQ(note.voice().WFilterFc, 8000);
  HandleController(engine_, 8, 2, 0);
  EXPECT_EQ(note.voice().WFilterFc, 9000);
}

}  // namespace
}  // namespace sv
