// The engine's zone queries: generator values, limits and the three modulator lists.
#include <gtest/gtest.h>

#include "soundfont/zone_queries.h"

namespace sv {
namespace {

TEST(ZoneQueries, GeneratorValues) {
  RPresetLayersData zone;
  zone.Gens[17] = {true, -20};
  int16_t v = 5;
  EXPECT_TRUE(GetZoneGenValue(&zone, 17, v));
  EXPECT_EQ(v, -20);
  // Generator 44 is unset, so the answer comes from the fallback for the two range generators: 0
  // in the low byte, 127 in the high one.
  EXPECT_TRUE(GetZoneGenValue(&zone, 44, v));
  EXPECT_EQ(v, 127 << 8);
  // The 32512 left in v by an earlier call must not survive: a failed query still writes 0.
  EXPECT_FALSE(GetZoneGenValue(&zone, 59, v));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(GetZoneGenValue(&zone, 16, v));
  EXPECT_FALSE(GetZoneGenValue(nullptr, 17, v));
}

TEST(ZoneQueries, LimitGenAmount) {
  const struct {
    int gen, in, out;
  } cases[] = {{8, 20000, 13508}, {17, -600, -500}, {17, 200, 200}, {48, -1000, -960}, {58, 300, 127}};
  // Two rows hit a lower limit and two an upper one; 200 for generator 17 lies inside and passes
  // unchanged.
  for (const auto& c : cases) {
    int amount = c.in;
    LimitGenAmount(c.gen, amount);
    EXPECT_EQ(amount, c.out) << c.gen;
  }
}

TEST(ZoneQueries, NoModulatorsGiveTheDefaults) {
  RInstGenList zone;
  // The null entry already in the list must go; had it stayed, the count would be 3.
  TPCCModulatorArray list{nullptr};
  EXPECT_EQ(GetNoteModulators(&zone, list, nullptr), 2);
  EXPECT_EQ(list[0], &DefaultModulators[0]);
  EXPECT_EQ(list[1], &DefaultModulators[1]);
  EXPECT_EQ(GetControllerModulators(nullptr, list, nullptr), 3);
  EXPECT_EQ(list, (TPCCModulatorArray{&DefaultModulators[2], &DefaultModulators[3], &DefaultModulators[4]}));
}

TEST(ZoneQueries, NoteModulatorsReplaceDefaults) {
  RInstGenList zone, global;
  // The first entry displaces the cutoff default although its Source2 is 3, because the test for
  // that default does not look at Source2. The third has source 129 and is not collected.
  zone.CCMods = {{-1200, 8, 2, 1, 3, 0}, {100, 17, 3, 0, 0, 0}, {10, 6, 129, 0, 0, 0}};
  global.CCMods = {{500, 48, 2, 5, 0, 0}};
  TPCCModulatorArray list;
  ASSERT_EQ(GetNoteModulators(&zone, list, &global), 3);  // both defaults present
  EXPECT_EQ(list[0], &zone.CCMods[0]);
  EXPECT_EQ(list[1], &zone.CCMods[1]);
  EXPECT_EQ(list[2], &global.CCMods[0]);
  // Default 1 counts only without an amount source.
  global.CCMods[0].Source2 = 130;
  ASSERT_EQ(GetNoteModulators(&zone, list, &global), 4);
  EXPECT_EQ(list[3], &DefaultModulators[0]);
}

TEST(ZoneQueries, ControllerModulatorsFilterSourcesAndMatchDefaults) {
  RInstGenList zone, global;
  zone.CCMods = {{10, 48, 135, 0, 0, 0},   // volume controller: excluded
                 {10, 48, 130, 0, 0, 0},   // controller 2: kept
                 {10, 48, 2, 0, 0, 0}};    // velocity: a general controller, kept
  global.CCMods = {{99, 6, 13, 0, 0, 0}};  // default 4 apart from the amount
  TPCCModulatorArray list;
  // Three collected entries plus two defaults; index 3 is missing because the comparison of
  // routings ignores the amount, 99 against 50.
  ASSERT_EQ(GetControllerModulators(&zone, list, &global), 5);
  EXPECT_EQ(list, (TPCCModulatorArray{&zone.CCMods[1], &zone.CCMods[2], &global.CCMods[0], &DefaultModulators[2],
                                      &DefaultModulators[4]}));
}

TEST(ZoneQueries, PresetModulatorsFilterDestinations) {
  RPresetLayersData zone, global;
  // Only the second number counts here: 48 and 6 fall in excluded ranges, 17 and 9 do not. No
  // defaults are added.
  zone.CCMods = {{10, 48, 130, 0, 0, 0}, {10, 17, 130, 0, 0, 0}};
  global.CCMods = {{10, 6, 2, 0, 0, 0}, {10, 9, 2, 0, 0, 0}};
  TPCCModulatorArray list;
  ASSERT_EQ(zone.GetCCPmods(list, &global), 2);
  EXPECT_EQ(list, (TPCCModulatorArray{&zone.CCMods[1], &global.CCMods[1]}));
}

}  // namespace
}  // namespace sv
