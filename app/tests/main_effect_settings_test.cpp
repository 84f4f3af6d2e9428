/*
 * Checks how values stored in the main effects section of an ini file become the state of the
 * master compressor, chorus, equalizer, reverb and loudness. A test fills a TIniFile, runs
 * LoadMainEffectSettings on it, then reads the result back through the settings object or through
 * accessors taking kMaster. Those accessors reach state outside the fixture, so SetUp has to
 * restore a known baseline first. Preset names travel separately, in the struct that the load
 * returns.
 */
#include "app/main_effect_settings.h"

#include <gtest/gtest.h>

#include <tuple>

#include "app/main_arrangement_settings.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "synth/effects/chorus.h"
#include "synth/effects/compressor.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/tests/chorus_swing.h"
#include "synth/effects/mverb.h"
#include "synth/engine.h"
#include "synth/mixer.h"

namespace sv {
namespace {

constexpr int kMaster = -1;

class MainEffectSettingsTest : public ::testing::Test {
 protected:
  // The values set last are the baseline the tests fall back on: a field that a string leaves
  // unapplied must still show its number from here, such as threshold -20 or third gain 3.
  void SetUp() override {
    InitCompressorStates();
    InitChorusEngines();
    InitEqualizers(true);
    settings.SetCompressor(kMaster, {1, -20, 5, 4, 0.01f, 0.2f, false});
    settings.SetChorus(kMaster, {0.1f, 0.2f, 1, 2, false});
    settings.SetEqualizer(kMaster, {{1, 2, 3}, false});
  }
  // The separator is set through a free function and outlives the fixture, so without this the
  // comma chosen by one test would reach the number parsing of the next.
  void TearDown() override { SetUserDecimalSeparatorForTesting(0); }

  // Each call builds a new ini holding a single key, so nothing from an earlier load is read
  // again. What earlier loads applied to the settings does remain.
  TMainEffectPresetNames Load(const char* key, const std::string& value) {
    TIniFile ini;
    ini.WriteString(kMainEffectsSection, key, value);
    return LoadMainEffectSettings(ini, settings);
  }
  TArrCompressor Comp() const { return settings.Compressor(kMaster); }

  TEngine engine;
  // Must stay below engine: members are constructed in declaration order, and this one is built
  // from it.
  TMainArrangementSettings settings{engine};
};

TEST_F(MainEffectSettingsTest, CompressorStrings) {
  struct Case {
    std::string text;
    std::optional<std::string> name;
    TArrCompressor expected;
  };
  const TArrCompressor before{1, -20, 5, 4, 0.01f, 0.2f, false};
  // Seven fields are the least that apply. Whatever follows the seventh semicolon is the name,
  // taken whole, so "1;A;B" gives "A;B", while a missing or empty name gives kAutosavedPreset.
  // Fields are judged one by one: in the "x;nan;99" case just 0.25 and the switch land, and the
  // other five keep the baseline.
  const std::vector<Case> cases = {
      {"2;-30;10;8;0.005;0.25", std::nullopt, before},                            // 6 fields: too few
      {"2;-30;10;8;0.005;0.25;1", kAutosavedPreset, {2, -30, 10, 8, 0.005f, 0.25f, true}},
      {"2;-30;10;8;0.005;0.25;1;Vocal", "Vocal", {2, -30, 10, 8, 0.005f, 0.25f, true}},
      {"2;-30;10;8;0.005;0.25;0;", kAutosavedPreset, {2, -30, 10, 8, 0.005f, 0.25f, false}},
      {"2;-30;10;8;0.005;0.25;1;A;B", "A;B", {2, -30, 10, 8, 0.005f, 0.25f, true}},
      // Fields that do not parse, are not finite or lie outside the knob apply nothing.
      {"x;nan;99;inf;-1;0.25;1;G", "G", {1, -20, 5, 4, 0.01f, 0.25f, true}},
      {"", std::nullopt, before},
  };
  for (const Case& c : cases) {
    // The framework runs SetUp once per test, not per case. Without this call the "x;nan;99" case
    // would still hold the -30 of the case before it and miss its expected -20.
    SetUp();
    const auto names = Load("Compressor", c.text);
    EXPECT_EQ(names.Compressor, c.name) << c.text;
    const TArrCompressor got = Comp();
    EXPECT_FLOAT_EQ(got.PreGain, c.expected.PreGain) << c.text;
    EXPECT_FLOAT_EQ(got.Threshold, c.expected.Threshold) << c.text;
    EXPECT_FLOAT_EQ(got.Knee, c.expected.Knee) << c.text;
    EXPECT_FLOAT_EQ(got.Ratio, c.expected.Ratio) << c.text;
    EXPECT_FLOAT_EQ(got.Attack, c.expected.Attack) << c.text;
    EXPECT_FLOAT_EQ(got.Release, c.expected.Release) << c.text;
    EXPECT_EQ(got.Enabled, c.expected.Enabled) << c.text;
  }
}

TEST_F(MainEffectSettingsTest, NumbersReadWithEitherDecimalSeparator) {
  SetUserDecimalSeparatorForTesting(',');
  // Semicolons separate the fields, which leaves the comma free as decimal mark: "2,5;-30,5" is
  // two numbers, 2.5 and -30.5.
  Load("Compressor", "2,5;-30,5;10;8;0,005;0,25;1;Comma");
  EXPECT_FLOAT_EQ(Comp().PreGain, 2.5f);
  EXPECT_FLOAT_EQ(Comp().Threshold, -30.5f);
  EXPECT_FLOAT_EQ(Comp().Attack, 0.005f);
  EXPECT_TRUE(Compressors(kMaster).Changed.load()) << "the compressor recomputes its coefficients";
}

TEST_F(MainEffectSettingsTest, ChorusAndEqualizerStrings) {
  auto names = Load("Chorus", "0.5;0.6;3;4");
  EXPECT_FALSE(names.Chorus) << "four fields carry no switch";
  EXPECT_FLOAT_EQ(settings.Chorus(kMaster).Chorus1Mix, 0.1f);

  names = Load("Chorus", "0.5;0.6;3;4;1;Wide");
  EXPECT_EQ(names.Chorus, "Wide");
  const TArrChorus c = settings.Chorus(kMaster);
  EXPECT_FLOAT_EQ(c.Chorus1Mix, 0.5f);
  EXPECT_FLOAT_EQ(c.Chorus2Mix, 0.6f);
  EXPECT_FLOAT_EQ(c.Chorus1Fq, 3);
  EXPECT_FLOAT_EQ(c.Chorus2Fq, 4);
  EXPECT_TRUE(c.Enabled);
  // The stored rates are the ones a run plays, each voice heard alone.
  TChorusEngine& master = ChorusEngines(kMaster);
  // A mix of 0 silences one voice, so the measured swing belongs to the other: 0.5 and 0 must show
  // rate 3, 0 and 0.5 must show rate 4.
  for (const auto& [mix1, mix2, rate] : {std::tuple{0.5f, 0.0f, 3.0}, std::tuple{0.0f, 0.5f, 4.0}}) {
    master.setChorusMix(mix1, mix2);
    master.Init(44100);
    // The tolerance is 5 percent, 0.15 at rate 3 and 0.2 at rate 4, too narrow for swapped rates
    // to pass.
    EXPECT_NEAR(test::WetPitchSwing(master).RateHz, rate, 0.05 * rate);
  }

  // The 200 is dropped, so the third gain keeps the 3 from SetUp while 4 and -5 are applied.
  names = Load("Equalizer3", "4;-5;200;1");
  EXPECT_EQ(names.Equalizer, kAutosavedPreset);
  const TArrEqualizer e = settings.Equalizer(kMaster);
  EXPECT_EQ(e.Gains, (std::array<int32_t, 3>{4, -5, 3})) << "a gain outside -128..127 is skipped";
  EXPECT_TRUE(e.Enabled);

  // Unlike 200 above, 100 fits the accepted range, so it is taken and then limited to 15 instead
  // of being skipped.
  Load("Equalizer3", "100;-100;0;0;Loud");
  EXPECT_EQ(settings.Equalizer(kMaster).Gains, (std::array<int32_t, 3>{15, -15, 0})) << "limited to 15 dB";
  EXPECT_FALSE(settings.Equalizer(kMaster).Enabled);
}

TEST_F(MainEffectSettingsTest, ReverbAndLoudness) {
  // Built by hand because Load carries one key and these four must arrive in the same load.
  TIniFile ini;
  ini.WriteBool(kMainEffectsSection, "Main Reverb enabled", true);
  ini.WriteInteger(kMainEffectsSection, "Main Reverb preset", 3);
  ini.WriteFloat(kMainEffectsSection, "Main Reverb mix", 0.3);
  ini.WriteFloat(kMainEffectsSection, "Main  Loudness", 0.2);
  LoadMainEffectSettings(ini, settings);
  EXPECT_TRUE(MVerbs(kMaster).Enabled.load());
  EXPECT_EQ(MVerbs(kMaster).currProgNum.load(), 3);
  EXPECT_FLOAT_EQ(MVerbs(kMaster).Mix.load(), 0.3f);
  EXPECT_FLOAT_EQ(Loudness(kMaster).load(), 0.2f);

  // The loudness key has two blanks; an empty section gives reverb and loudness off.
  TIniFile oneBlank;
  oneBlank.WriteFloat(kMainEffectsSection, "Main Loudness", 0.4);
  // The load before left reverb on and loudness at 0.2, so this also shows that a missing key
  // resets both instead of leaving them as they were.
  LoadMainEffectSettings(oneBlank, settings);
  EXPECT_FLOAT_EQ(Loudness(kMaster).load(), -1);
  EXPECT_FALSE(MVerbs(kMaster).Enabled.load());

  // A loudness beyond its amounts is brought to the edge.
  TIniFile huge;
  // Still a finite float, so it reaches the limit of 1; an out-of-range compressor field would be
  // skipped instead.
  huge.WriteString(kMainEffectsSection, "Main  Loudness", "3e38");
  LoadMainEffectSettings(huge, settings);
  EXPECT_FLOAT_EQ(Loudness(kMaster).load(), 1);
}

}  // namespace
}  // namespace sv
