// Preset lookup inside one SoundFont, the closest drum kit, preset names and the GM test.
#include <gtest/gtest.h>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "soundfont/sf2_riff.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv {
namespace {

using test::Sf2Builder;

// A SoundFont with the given (bank, program) presets, named "b:p".
std::unique_ptr<TSf2Riff> WithPresets(const test::TempDir& dir, std::vector<std::pair<int, int>> bp) {
  // Simple() leaves an instrument at index 0, and the only generator of each preset added below,
  // 41 with amount 0, points to it.
  Sf2Builder b = Sf2Builder::Simple();
  b.presets.clear();
  for (auto [bank, prog] : bp)
    b.presets.push_back({std::to_string(bank) + ":" + std::to_string(prog), static_cast<uint16_t>(prog),
                         static_cast<uint16_t>(bank), {{{{41, 0}}, {}}}});
  // Each call with the same dir overwrites this one file, so ask an earlier SoundFont for its
  // presets only, not for audio.
  const std::string path = (dir / "l.sf2").string();
  test::WriteWholeFile(path, b.Build());
  return std::make_unique<TSf2Riff>(path);
}

std::string Found(TSf2Riff& sf, int bank, int prog, bool optional) {
  // Starts from a junk non-null pointer, so a failed lookup has to set it to null itself; if it
  // left pd alone, the check below would fail.
  RPresetDataPtr pd = reinterpret_cast<RPresetDataPtr>(1);
  const bool ok = sf.GetRPresetData(static_cast<uint16_t>(bank), static_cast<uint16_t>(prog), pd, optional);
  EXPECT_EQ(ok, pd != nullptr);
  return pd ? pd->PresetName : "-";
}

// The file order matters: 0:4 is first and 0:3 last, so "first preset" and "lowest program" give
// different answers. For 128:25 kit 0 wins although 32 and 16 are nearer; for 130:25 the distances
// to kits 16, 0 and 32 are 9, 25 and 7.
TEST(PresetLookup, FallbackChain) {
  test::TempDir dir;
  auto sf = WithPresets(dir, {{0, 4}, {0, 19}, {128, 16}, {128, 0}, {128, 32}, {0, 5}, {0, 3}});
  const struct {
    int bank, prog;
    bool optional;
    const char* want;
  } cases[] = {
      {0, 19, false, "0:19"},
      {8, 4, true, "0:4"},      // bank fall-back on request
      {8, 4, false, "-"},
      {0, 200, true, "-"},      // no fall-back for bank 0
      {128, 25, false, "128:0"},  // kit 0 of the drum bank
      {130, 25, false, "128:32"},  // no bank 130 at all, no 128:25: the closest kit
      {0, 65535, false, "0:3"},   // the bank's lowest program
      {7, 65535, false, "0:4"},   // a bank without presets: the first preset
  };
  for (const auto& c : cases) EXPECT_EQ(Found(*sf, c.bank, c.prog, c.optional), c.want) << c.bank << ":" << c.prog;
  // The capture begins after the table has run, so the message can only come from the lookup
  // below.
  DebugCapture cap;
  Found(*sf, 8, 4, true);
  EXPECT_TRUE(cap.Contains("Bank not found"));
}

// There is no 128:0 here, so a missing kit of bank 128 is settled by distance too; for 24 both
// kits are 8 away.
TEST(PresetLookup, ClosestDrumKit) {
  test::TempDir dir;
  auto sf = WithPresets(dir, {{128, 16}, {128, 32}, {0, 0}});
  EXPECT_EQ(Found(*sf, 130, 25, false), "128:32");  // distance 7 against 9
  EXPECT_EQ(Found(*sf, 128, 24, false), "128:16");  // equal distance: the first in the file
  EXPECT_EQ(sf->FindClosestDrumPatch(32)->PresetName, "128:32");
  auto one = WithPresets(dir, {{128, 50}});
  EXPECT_EQ(one->FindClosestDrumPatch(0)->PresetName, "128:50");
  auto none = WithPresets(dir, {{0, 1}});
  EXPECT_EQ(none->FindClosestDrumPatch(1), nullptr);
  EXPECT_EQ(Found(*none, 128, 1, false), "-");
}

std::vector<std::string> Names(TSf2Riff& sf, bool drums, bool nameOnly, int* count = nullptr) {
  TSLRecord list;
  // GetPresetNames has to clear the list first, or this entry would spoil the comparisons.
  list.Add("stale");
  const int n = sf.GetPresetNames(list, drums, nameOnly);
  if (count) *count = n;
  std::vector<std::string> out;
  for (const auto& item : list.L) {
    out.push_back(item.Text);
    EXPECT_NE(item.Obj, nullptr);
  }
  return out;
}

// Bank 200 shows up in neither list. Without bank 128 the melodic presets are offered as drums, in
// the long form, while a lone kit 0 gives an empty list.
TEST(PresetLookup, PresetNames) {
  test::TempDir dir;
  auto sf = WithPresets(dir, {{0, 19}, {128, 25}, {200, 1}, {1, 2}});
  int n = 0;
  EXPECT_EQ(Names(*sf, false, false, &n), (std::vector<std::string>{"000:019 0:19", "001:002 1:2"}));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(Names(*sf, true, false), (std::vector<std::string>{"025 128:25"}));
  EXPECT_EQ(Names(*sf, true, true), (std::vector<std::string>{"128:25"}));
  auto melodic = WithPresets(dir, {{0, 19}, {0, 20}});
  EXPECT_EQ(Names(*melodic, true, false), (std::vector<std::string>{"000:019 0:19", "000:020 0:20"}));
  auto oneKit = WithPresets(dir, {{128, 0}});
  EXPECT_TRUE(Names(*oneKit, true, false).empty());
}

TEST(PresetLookup, IsGM) {
  test::TempDir dir;
  std::vector<std::pair<int, int>> gm;
  for (int p = 0; p < 128; ++p) gm.push_back({0, p});
  EXPECT_FALSE(WithPresets(dir, gm)->IsGM());
  gm.push_back({128, 0});
  EXPECT_TRUE(WithPresets(dir, gm)->IsGM());
  // Removes 0:40 and keeps 128:0: one gap in bank 0 is enough to fail.
  gm.erase(gm.begin() + 40);
  EXPECT_FALSE(WithPresets(dir, gm)->IsGM());
}

}  // namespace
}  // namespace sv
