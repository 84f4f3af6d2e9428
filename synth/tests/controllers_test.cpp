/*
 * Sends MIDI controller messages into the engine and checks the channel tables, ramps and sounding
 * voices they change. Send feeds number and value pairs through HandleController in order, and
 * Start puts a note on the single worker, so a test can tell a change applied at once from one
 * that ramps or reaches notes already sounding. An RPN or NRPN is selected first and stays
 * selected for the data bytes that follow, even in a later Send on that channel. The tables are
 * program-wide, hence the reset in SetUp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "synth/controllers.h"
#include "synth/effects/chorus.h"
#include "synth/engine.h"
#include "synth/tests/voice_fixture.h"
#include "synth/workers.h"

namespace sv {
namespace {

using test::MakeVoice;
using test::TestNote;

class ControllersTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetEngine(); }
  // Runs before the fixture's members are destroyed: the workers were handed pointers into notes_
  // and must end while those notes still exist.
  void TearDown() override { EndWorkers(); }
  TEngine engine_;  // each test's own
  void Send(int chnl, std::initializer_list<std::pair<int, int>> messages) {
    for (auto [ctrl, value] : messages) HandleController(engine_, chnl, ctrl, value);
  }
  // The first call creates the one worker and later calls add to it. Each note sits behind a
  // unique_ptr, so the event pointer given to the worker and the reference returned here stay
  // valid when notes_ grows.
  TestNote& Start(int chnl, int key = 60) {
    if (WorkerCount() == 0) CreateWorkers(engine_, 1);
    auto v = MakeVoice(sample_);
    v.WVolEnv.ReleaseStepS = 0;
    v.WVolEnv.ReleaseStep = 20;
    v.WVolEnv.Release = 20000;
    v.WFilterFc0 = 13000;
    notes_.push_back(std::make_unique<TestNote>(chnl, key, std::initializer_list<WNoteWaveRec>{v}));
    Workers[0]->AddNewNote(&notes_.back()->event);
    return *notes_.back();
  }
  // A constant level, so a rendered value shows the gain directly. Members are destroyed in
  // reverse order, which lets the sample outlive the notes made from it.
  const std::vector<int16_t> sample_ = std::vector<int16_t>(16, 1000);
  std::vector<std::unique_ptr<TestNote>> notes_;
};

TEST_F(ControllersTest, RpnSequencesSetBendRangeAndTuning) {
  // Controllers 101 and 100 select the parameter and 6 carries its value. The range is stored as
  // semitones over 127, so 12 becomes 12/127.
  Send(0, {{101, 0}, {100, 0}, {6, 12}});
  EXPECT_FLOAT_EQ(ChnlBendRange[0], 12.0f / 127);
  Send(0, {{6, 25}});  // above 24: ignored
  EXPECT_FLOAT_EQ(ChnlBendRange[0], 12.0f / 127);
  Send(0, {{101, 5}, {100, 0}, {6, 3}});  // any RPN with LSB 0 is the bend range
  EXPECT_FLOAT_EQ(ChnlBendRange[0], 3.0f / 127);

  // Coarse tuning is the value less 64, accepted from -24 to 24: 40 gives -24, while 89 (25) and
  // 39 (-25) leave the table as it was.
  Send(1, {{101, 0}, {100, 2}, {6, 40}});
  EXPECT_EQ(ChnlCoarseTune[1], -24);
  Send(1, {{6, 89}});
  EXPECT_EQ(ChnlCoarseTune[1], -24);
  EXPECT_EQ(ChnlDataMsb[1], 255);  // consumed even when out of range
  Send(1, {{6, 39}});
  EXPECT_EQ(ChnlCoarseTune[1], -24);

  // The table holds a ratio, turned back into cents here. The upper byte gives (96 - 64) * 100 /
  // 64 = 50 cents, and a lower byte of 64 adds 64 * 100 / 8192, about 0.78.
  Send(2, {{101, 0}, {100, 1}, {6, 96}});  // +50 cents
  EXPECT_NEAR(std::log2(ChnlFineTune[2]) * 1200, 50, 1e-3);
  Send(2, {{38, 64}});
  EXPECT_NEAR(std::log2(ChnlFineTune[2]) * 1200, 50 + 64 * 100.0 / 8192, 1e-3);

  Send(3, {{6, 12}});  // no RPN selected
  EXPECT_FLOAT_EQ(ChnlBendRange[3], 2.0f / 127);
}

TEST_F(ControllersTest, TuningAppliesToNotesStartedAfterwards) {
  Send(0, {{101, 0}, {100, 2}, {6, 76}});  // +12 semitones
  TestNote& note = Start(0);
  EXPECT_NEAR(note.voice().WShiftFactorPW, 2.0, 1e-6);
  EXPECT_NEAR(note.voice().WcShiftFactor, 65536, 1);
  // Moving the wheel keeps the channel tuning the note started with.
  static const TCCModulator pitchWheel{12700, 52, 14, 2, 16, 0};
  // The voice keeps the modulator's address and lives until the fixture is destroyed, after this
  // body has ended, so the modulator has to be static.
  note.voice().CCModulatorArr = {&pitchWheel};
  SetPitchWheel(0, 8191);
  // The default range is 2 semitones, so 8191 of 8192 steps give about 199.97 cents, on top of the
  // 1200 from the channel tuning.
  EXPECT_NEAR(std::log2(note.voice().WShiftFactorPW) * 1200, 1200 + 199.97, 0.1);
  SetPitchWheel(0, 0);
  EXPECT_NEAR(note.voice().WShiftFactorPW, 2.0, 1e-6);
}

TEST_F(ControllersTest, SustainHoldsAtSixtyFourAndReleasesBelow) {
  TestNote& note = Start(0);
  Send(0, {{64, 64}});
  ReleaseNote(*note.nd, 0, true);
  EXPECT_EQ(note.nd->WKeyState, KEY_HOLD);
  Send(0, {{64, 63}});
  EXPECT_EQ(note.nd->WKeyState, KEY_UP);

  // The portamento switch turns on only above 64, unlike sustain, which already holds at 64.
  Send(0, {{65, 65}});
  EXPECT_TRUE(ChnlPortaOn[0]);
  Send(0, {{65, 64}});
  EXPECT_FALSE(ChnlPortaOn[0]);
}

TEST_F(ControllersTest, AllSoundOffReleasesAndExclusiveClassCuts) {
  TestNote& a = Start(0, 60);
  TestNote& b = Start(0, 62);
  b.nd->WExclusiveClass = 3;
  TestNote& c = Start(1, 60);
  CutExclusiveClass(3, 0);
  EXPECT_EQ(b.nd->WKeyState, KEY_CUT);
  // The cut replaces the release of 20000 samples set by Start with 0.2 seconds, which is 8820
  // samples at 44100.
  EXPECT_EQ(b.voice().WVolEnv.Release, static_cast<uint32_t>(std::lrint(0.2 * SampleRate)));
  EXPECT_EQ(a.nd->WKeyState, KEY_DOWN);
  Send(0, {{120, 0}});
  EXPECT_EQ(a.nd->WKeyState, KEY_UP);
  EXPECT_EQ(c.nd->WKeyState, KEY_DOWN);
}

TEST_F(ControllersTest, NrpnCutoffArrivesOnDataEntryLsbOnly) {
  TestNote& note = Start(0);
  Send(0, {{99, 127}, {98, 21}, {6, 0}});  // CC6 goes the RPN way, which ignores it
  EXPECT_EQ(ChnlNrpnCutoff[0], 255);
  EXPECT_EQ(note.voice().WFilterFc, 13000);
  Send(0, {{38, 0}});
  EXPECT_EQ(ChnlNrpnCutoff[0], 0);
  EXPECT_EQ(ChnlDataLsb[0], 0);
  // The lowest cutoff, 104.93 Hz, in absolute cents above 8.176 Hz: 1200 * log2(12.834) is about
  // 4418.
  const int fc = std::lrint(1200 * std::log2(104.93 / 8.175999641418457));
  EXPECT_EQ(note.voice().WFilterFc, fc);
  EXPECT_EQ(note.voice().WFilterFc0, fc);
  EXPECT_TRUE(note.voice().WlpFilter.defined);
  // Notes started later take the stored value.
  EXPECT_EQ(Start(0).voice().WFilterFc, fc);
}

TEST_F(ControllersTest, NrpnResonanceIsKeptInRange) {
  TestNote& note = Start(0);
  note.voice().WFilterFc = 13507;  // near 20 kHz the formula gives a negative resonance for 0
  Send(0, {{99, 127}, {98, 22}, {38, 0}});
  EXPECT_EQ(note.voice().WlpFilterQ, 0);
  // Rows lie 10 centibels apart from 0 to 960, so a resonance outside that range would select a
  // row outside the 97 of the table.
  EXPECT_EQ(note.voice().WFilter_c, &FilterCoefC[0]);
  Send(0, {{38, 127}});
  EXPECT_GT(note.voice().WlpFilterQ, 150);
  EXPECT_LE(note.voice().WlpFilterQ, 960);
}

TEST_F(ControllersTest, ResetAllControllersKeepsVolumeAndPan) {
  Send(5, {{7, 50}, {10, 20}, {11, 30}, {64, 100}, {101, 0}, {100, 0}, {6, 12}, {0, 3}, {91, 64}});
  // Volume and expression follow a square curve: 30 gives 900 / 16129, about 0.056.
  EXPECT_FLOAT_EQ(ChnlExpressionRamp[5].Value, 30 * 30 / 16129.0f);
  EXPECT_EQ(ChnlBank[5], 3);
  Send(5, {{121, 0}});
  EXPECT_FLOAT_EQ(ChnlVolumeRamp[5].Value, 50 * 50 / 16129.0f);
  EXPECT_FLOAT_EQ(ChnlPanRamp[5].Pan, (20 - 64) / 128.0f);
  EXPECT_FLOAT_EQ(ChnlExpressionRamp[5].Value, 1);
  EXPECT_FALSE(ChnlSustain[5]);
  EXPECT_FLOAT_EQ(ChnlBendRange[5], 2.0f / 127);
  EXPECT_EQ(ChnlBank[5], 0);
  EXPECT_EQ(ChnlBank[9], 128);
  EXPECT_EQ(ChnlReverbLevel[5], 0);
  // Given -1 in place of a channel, the reset reaches channel 5 and also returns volume and pan,
  // which controller 121 had left alone.
  ResetChannelControllers(-1);
  EXPECT_FLOAT_EQ(ChnlVolumeRamp[5].Value, 1);
  EXPECT_FLOAT_EQ(ChnlPanRamp[5].Pan, 0);
}

TEST_F(ControllersTest, VolumeAndPanRampWhileANoteSounds) {
  Send(0, {{7, 0}});  // nothing sounding: at once
  EXPECT_FALSE(ChnlVolumeRamp[0].Active);
  EXPECT_EQ(ChnlVolumeRamp[0].Value, 0);
  Start(0);
  Send(0, {{7, 127}});
  EXPECT_TRUE(ChnlVolumeRamp[0].Active);
  EXPECT_EQ(ChnlVolumeRamp[0].Steps, 1000);
  // The step is the old value less the new one over the number of steps, (0 - 1) / 1000, so a
  // rising volume has a negative step.
  EXPECT_FLOAT_EQ(ChnlVolumeRamp[0].Step, -0.001f);
  Send(0, {{10, 127}});
  EXPECT_TRUE(ChnlPanRamp[0].Active);
  // Pan moves by about a thousandth a step: from 0 to 63/128 = 0.492 takes 492 steps.
  EXPECT_EQ(ChnlPanRamp[0].Steps, 492);
  EXPECT_EQ(ChnlPanRamp[0].CCValue, 127);
  SetChannelPan(1, 200, true);  // top bit set counts as 127
  EXPECT_FLOAT_EQ(ChnlPanRamp[1].Pan, 63 / 128.0f);
  EXPECT_FLOAT_EQ(ChnlPanRamp[1].LGain + ChnlPanRamp[1].RGain, 1);
}

TEST_F(ControllersTest, PressureAndPortamentoCurves) {
  const struct {
    int v;
    float gain;
  } pressures[] = {{1, 0.51f}, {127, 1.26f}, {0, 1.10f}};
  // Zero is not the bottom of the curve: it gives 1.10, between the 0.51 of 1 and the 1.26 of 127.
  for (const auto& p : pressures) {
    SetChannelPressure(0, p.v);
    EXPECT_FLOAT_EQ(ChnlPressureRamp[0].Value, p.gain) << p.v;
  }
  EXPECT_EQ(PortamentoRate(0), 0);
  EXPECT_NEAR(PortamentoRate(1), 0.0031, 1e-4);
  EXPECT_NEAR(PortamentoRate(64), 0.052, 1e-3);
  EXPECT_NEAR(PortamentoRate(127), 1.31, 1e-2);
}

TEST_F(ControllersTest, PolyPressureZeroFadesASoundingKeyWithinAThousandSamples) {
  Start(0, 60);
  SetKeyPressure(0, 60, 0);
  EXPECT_EQ(KeyPressure[0][60].Count, 1000);
  // Half of the 1000 samples gone leaves half of the gain; the second half must land on exactly 0
  // with no count left over.
  AdvanceKeyPressure(500);
  EXPECT_NEAR(KeyPressure[0][60].Current, 0.5, 1e-4);
  AdvanceKeyPressure(500);
  EXPECT_EQ(KeyPressure[0][60].Current, 0);
  EXPECT_EQ(KeyPressure[0][60].Count, 0);
}

TEST_F(ControllersTest, KeyPressureZeroBeforeANoteDoesNotMuteIt) {
  SetKeyPressure(0, 61, 0);  // nothing sounds on the key: applied at once
  EXPECT_EQ(KeyPressure[0][61].Current, 0);
  Start(0, 61);
  Workers[0]->chnlBufL[0].fill(0);
  // The piece bounds are program-wide and must be set before RenderNotes; 64 samples cover the
  // index read below.
  PieceStart = 0;
  PieceEnd = 64;
  Workers[0]->RenderNotes();
  // Centre pan: half on each side (the low-pass near the top of the band settles within 1e-5).
  EXPECT_NEAR(Workers[0]->chnlBufL[0][10], 500, 0.01);
}


TEST_F(ControllersTest, ChorusSendReachesTheChannelChorusOnlyUnderMidiControl) {
  const auto mixes = [](int chnl) {
    return std::make_pair(MidiChorusEngines(chnl).Chorus1Mix.load(), MidiChorusEngines(chnl).Chorus2Mix.load());
  };
  const auto untouched = mixes(2);  // the module's defaults
  SetMidiChorusControl(engine_, false);
  Send(2, {{93, 127}});
  EXPECT_EQ(mixes(2), untouched);
  // The level is stored even while it is not applied, so that switching the control on can hand it
  // to the chorus.
  EXPECT_FLOAT_EQ(ChnlChorusLevel[2], 1);
  SetMidiChorusControl(engine_, true);  // channels with a level get it now, the others keep theirs
  // The second chorus gets 0.6 of the level: 127 gives 1.0 and 0.6, and 64 gives about 0.50 and
  // 0.30.
  EXPECT_EQ(mixes(2), std::make_pair(1.0f, 0.6f));
  EXPECT_EQ(mixes(4), untouched);
  Send(3, {{93, 0}});
  EXPECT_EQ(mixes(3), std::make_pair(0.0f, 0.0f));
  Send(3, {{93, 64}});
  EXPECT_FLOAT_EQ(mixes(3).first, 64 / 127.0f);
  EXPECT_FLOAT_EQ(mixes(3).second, 0.6f * 64 / 127.0f);
  Send(3, {{91, 128}});
  EXPECT_FLOAT_EQ(ChnlReverbLevel[3], 0.5f);
  SetMidiChorusControl(engine_, false);
}

}  // namespace
}  // namespace sv
