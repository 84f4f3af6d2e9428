/*
 * Checks the name tables by completeness and by sampled entries, so that a missing or shifted row
 * shows up. The percussion lookup is tested as a function, with numbers that have no name as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/common_names.h"

namespace sv {

// N is deduced from the table, so no length is repeated here. An initializer list shorter than N
// leaves null pointers at the end, which this loop reports by index.
template <size_t N>
void ExpectAllNamed(const std::array<const char*, N>& table) {
  for (size_t i = 0; i < N; ++i) EXPECT_NE(table[i], nullptr) << "entry " << i;
}

TEST(CommonNames, EveryTableEntryIsFilled) {
  ExpectAllNamed(GMProgNames);
  ExpectAllNamed(CCNames);
  ExpectAllNamed(NoteNames);
  ExpectAllNamed(SolfegeNames);
  ExpectAllNamed(LanguageCodes);
}

// The controller names change meaning at each group boundary; a shifted group shows here.
TEST(CommonNames, ControllerGroupsStartAndEndWhereTheyShould) {
  // The samples sit mostly at the edges of groups: 19 is the last general slider and 20 is already
  // undefined, so a shift by one row fails.
  const std::pair<int, const char*> cases[] = {
      {0, "Bank Select (c)"}, {3, "Undefined"}, {13, "Effect #2 (c)"}, {15, "Undefined"},
      {16, "General Slider 1"}, {19, "General Slider 4"}, {20, "Undefined"}, {31, "Undefined"},
      {32, "Bank Select (f)"}, {35, "Control #3 (f)"}, {41, "Control #9 (f)"}, {47, "Control #15 (f)"},
      {48, "General Slider 1 (f)"}, {51, "General Slider 4 (f)"}, {52, "Control #20 (f)"},
      {63, "Control #31 (f)"}, {64, "Hold Pedal"}, {66, "Sustenuto Pedal"}, {79, "Sound Control 10"},
      {84, "Portamento Control"}, {87, "Undefined"}, {88, "High Res Vel Prefix"}, {90, "Undefined"},
      {91, "Reverb Level"}, {101, "RP (c)"}, {102, "Undefined"}, {119, "Undefined"},
      {120, "All Sound Off"}, {127, "Poly Operation"},
  };
  for (const auto& [cc, name] : cases) EXPECT_STREQ(CCNames[cc], name) << "controller " << cc;
}

TEST(CommonNames, ProgramAndNoteNames) {
  EXPECT_STREQ(GMProgNames[0], "Acoustic Grand");
  EXPECT_STREQ(GMProgNames[77], "Skakuhachi");
  EXPECT_STREQ(GMProgNames[127], "Gunshot");
  EXPECT_STREQ(NoteNames[1], "C#");
  EXPECT_STREQ(SolfegeNames[7], "Sol");
  EXPECT_STREQ(LanguageCodes[3], "GER");
}

TEST(CommonNames, PercussionSetNameSearchesEveryRow) {
  // 3 lies between known sets, while 128 and -1 lie outside the MIDI program range; all three must
  // give the fallback name.
  const std::pair<int, const char*> cases[] = {
      {0, "Standard 1"}, {48, "Orchestra"}, {57, "Rythm FX"}, {127, "CM 64/32"},
      {3, "Unk perc set"}, {128, "Unk perc set"}, {-1, "Unk perc set"},
  };
  for (const auto& [program, name] : cases) EXPECT_EQ(PercussionSetName(program), name) << program;
}

}  // namespace sv
