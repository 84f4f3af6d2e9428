// The arithmetic of the effects windows: the knobs' maps and labels, the preset texts, the editor
// window's sizes and the pitch slider's positions.
#include <gtest/gtest.h>

#include <cmath>

#include "app/effect_knobs.h"
#include "app/effect_preset_text.h"
#include "app/pitch_slider.h"
#include "app/vst_plugin_editor.h"
#include "common/number_text.h"

namespace sv {
namespace {

// The values run in a straight line over 270 degrees: the threshold goes from -50 to 10, so 135
// degrees give -50 + 60 / 2 = -20.
TEST(EffectKnobs, ValuesAtTheEndsAndTheMiddle) {
  struct Case {
    Knob knob;
    double at0, at135, at270;
    const char* label270;
  };
  const Case cases[] = {
      {kGain, 0, 5, 10, "10.0 dB"},
      {kThreshold, -50, -20, 10, "10.0 dB"},  // +10 dB at the end, whatever the caption says
      {kKnee, 0, 20, 40, "40.0 dB"},
      {kRatio, 0, 10, 20, "20.00"},
      {kAttack, 0, 0.5, 1, "1.000 s"},
      {kRelease, 0, 0.5, 1, "1.000 s"},
      {kLFO1Mix, 0, 0.5, 1, "100 %"},
      {kLFO1Fq, 0, 5, 10, "10.0 Hz"},
      {kLFO2Mix, 0, 0.5, 1, "100 %"},
      {kLFO2Fq, 0, 5, 10, "10.0 Hz"},
      {kRevMix, 0, 0.25, 0.5, "50.0 %"},
      {kBassLvl, -15, 0, 15, "15 dB"},
      {kMidLvl, -15, 0, 15, "15 dB"},
      {kTrebleLvl, -15, 0, 15, "15 dB"},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(KnobValueAt(c.knob, 0), c.at0) << c.knob;
    EXPECT_DOUBLE_EQ(KnobValueAt(c.knob, 135), c.at135) << c.knob;
    EXPECT_DOUBLE_EQ(KnobValueAt(c.knob, 270), c.at270) << c.knob;
    EXPECT_EQ(KnobLabel(c.knob, c.at270), c.label270) << c.knob;
    // Turning the value back into an angle must give the same angle. This holds for the equalizer
    // knobs too, although they round, because all three angles fall on whole decibels.
    for (double a : {0.0, 135.0, 270.0}) EXPECT_NEAR(KnobAngleOf(c.knob, KnobValueAt(c.knob, a)), a, 1e-9) << c.knob;
  }
}

// The two halves below together settle the rule: rounding half up would turn -13.5 into -13, and
// rounding half away from zero would turn -14.5 into -15.
TEST(EffectKnobs, EqualizerGainsAreWholeDecibelsRoundedHalfToEven) {
  // 9 degrees a decibel: 4.5 degrees above -15 dB lies half-way to -14.
  EXPECT_DOUBLE_EQ(KnobValueAt(kBassLvl, 4.5), -14);   // -14.5 to even
  EXPECT_DOUBLE_EQ(KnobValueAt(kBassLvl, 13.5), -14);  // -13.5 to even
  EXPECT_DOUBLE_EQ(KnobValueAt(kBassLvl, 140), 1);     // 0.56
  EXPECT_EQ(KnobLabel(kMidLvl, -7), "-7 dB");
}

TEST(EffectKnobs, LabelsUseTheUsersSeparator) {
  // The separator outlives this test, so the last line sets it back with 0. The checks between are
  // EXPECTs, which carry on after a failure, so that line is still reached.
  SetUserDecimalSeparatorForTesting(',');
  EXPECT_EQ(KnobLabel(kAttack, 0.005), "0,005 s");
  EXPECT_EQ(KnobLabel(kLFO2Mix, 0.404), "40 %");
  EXPECT_EQ(KnobLabel(kRevMix, 0.123), "12,3 %");
  SetUserDecimalSeparatorForTesting(0);
}

TEST(EffectKnobs, DragsTurnTwoDegreesAPixelAndStopAtTheEnds) {
  // Ten pixels up add 2 * 10 degrees to the starting angle of 100.
  EXPECT_DOUBLE_EQ(DraggedAngle(100, 50, 40), 120);  // upwards turns right
  EXPECT_DOUBLE_EQ(DraggedAngle(100, 50, 60), 80);
  // 260 + 40 would be 300, beyond the end at 270; the next line stops at 0 instead of -50 in the
  // same way.
  EXPECT_DOUBLE_EQ(DraggedAngle(260, 50, 30), 270);
  EXPECT_DOUBLE_EQ(DraggedAngle(10, 50, 80), 0);
}

TEST(EffectPresetText, TextsKeepShortTimes) {
  SetUserDecimalSeparatorForTesting(',');
  // Times get four decimals and the other fields two, with which 0.005 s could not be told from
  // 0.01 s or from nothing. The on/off switch is not part of the text.
  EXPECT_EQ(CompressorPresetText({1.5f, -30, 10, 4, 0.005f, 0.25f, true}), "1,50;-30,00;10,00;4,00;0,0050;0,2500");
  EXPECT_EQ(ChorusPresetText({0.5f, 0.25f, 1.5f, 2, false}), "0,50;0,25;1,50;2,00");
  EXPECT_EQ(EqualizerPresetText({{-3, 0, 15}, true}), "-3;0;15");
  SetUserDecimalSeparatorForTesting(0);

  // Read back, either separator, each field only in its range.
  TArrCompressor c{};
  // Comma and dot are mixed on purpose: both are read, whatever the user's own separator is.
  ApplyCompressorFields(SplitEffectFields("1,50;-30.00;10;4;0.0050;7"), c);
  EXPECT_FLOAT_EQ(c.PreGain, 1.5f);
  EXPECT_FLOAT_EQ(c.Threshold, -30);
  EXPECT_FLOAT_EQ(c.Attack, 0.005f);
  EXPECT_FLOAT_EQ(c.Release, 0) << "7 s lies outside the knob";
  TArrEqualizer e{{1, 2, 3}, false};
  // 100 is limited to 15, while 200 and the unreadable "-x" leave the old gains 1 and 3 in place.
  ApplyEqualizerFields(SplitEffectFields("200;100;-x"), e);
  EXPECT_EQ(e.Gains, (std::array<int32_t, 3>{1, 15, 3}));
}

TEST(VstEditorSize, EditorsAreAtLeast521WideAndParameterRowsComeInPairs) {
  // The numbers stand for top, left, bottom and right, so narrow is 400 wide and 300 high.
  const vst::ERect narrow{0, 0, 300, 400}, wide{0, 0, 300, 800}, flat{0, 0, 40, 800};
  EXPECT_EQ(EditorClientSize(narrow, 1.0f, kVstEditorBarHeight).Width, 521);
  EXPECT_EQ(EditorClientSize(wide, 1.0f, kVstEditorBarHeight).Width, 800);
  EXPECT_EQ(EditorClientSize(wide, 0.75f, kVstEditorBarHeight).Width, 600);
  // 400 * 1.25 is 500, still below the least width, which therefore applies after scaling.
  EXPECT_EQ(EditorClientSize(narrow, 1.25f, kVstEditorBarHeight).Width, 521);
  EXPECT_EQ(EditorClientSize(wide, 1.0f, kVstEditorBarHeight).Height, 300 + kVstEditorBarHeight);
  EXPECT_EQ(EditorClientSize(flat, 1.0f, kVstEditorBarHeight).Height, 0) << "50 or less keeps the height";
  EXPECT_EQ(ParameterClientHeight(3, 0, 44), ParameterClientHeight(4, 0, 44));
  // Three parameters need two rows of 52, as four do; 45 and the 44 passed in are added once,
  // whatever the number of rows.
  EXPECT_EQ(ParameterClientHeight(3, 0, 44), 2 * 52 + 45 + 44);
  EXPECT_EQ(ParameterClientHeight(12, 0, 44), 6 * 52 + 45 + 44);
}

// A larger y lies lower and gives a lower pitch. Cutting off the fraction lets 0 reach to both
// sides of the middle, whereas rounding down would give -1 as soon as the middle is passed. At the
// lower end, 183 is still -11 and one more pixel gives -12.
TEST(PitchSlider, PositionsTruncateTowardZero) {
  EXPECT_EQ(PitchAtY(13), 12);
  EXPECT_EQ(PitchAtY(99), 0);
  EXPECT_EQ(PitchAtY(92), 0);
  EXPECT_EQ(PitchAtY(183), -11);
  EXPECT_EQ(PitchAtY(184), -12);
}

}  // namespace
}  // namespace sv
