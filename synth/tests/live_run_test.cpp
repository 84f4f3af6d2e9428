// Live mode's run as the program starts it: each live channel's first preset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/testsupport/test_support.h"
#include "soundfont/sf2_riff.h"
#include "soundfont/tests/sf2_builder.h"
#include "synth/controllers.h"
#include "synth/engine.h"
#include "synth/live_run.h"

namespace sv {
namespace {

// The channel's bank and the input's last program pick the preset; a program the bank lacks falls
// back to the bank's lowest, a bank the SoundFont lacks to the file's first preset.
TEST(LiveStartPreset, TheChannelsBankAndLastProgramElseTheBanksLowest) {
  test::TempDir dir;
  test::Sf2Builder b = test::Sf2Builder::Simple();
  const auto zones = b.presets[0].zones;
  b.presets.push_back({"Strings", 48, 0, zones});
  b.presets.push_back({"Choir", 52, 8, zones});
  b.presets.push_back({"Organ", 16, 8, zones});
  test::WriteWholeFile(dir / "live.sf2", b.Build());
  TSf2Riff sf((dir / "live.sf2").string(), dir.Path().string());
  ASSERT_TRUE(sf.IsLoaded()) << sf.ErrorText;

  struct Case {
    int bank, program;
    const char* preset;
  };
  const Case cases[] = {{0, 48, "Strings"}, {0, 100, "Piano"}, {8, 52, "Choir"}, {8, 70, "Organ"}, {3, 48, "Piano"}};
  TEngine engine;
  for (const Case& c : cases) {
    ChnlBank[5].store(static_cast<uint8_t>(c.bank));
    engine.ChnlProg[5].store(static_cast<uint8_t>(c.program));
    const RPresetDataPtr p = LiveStartPreset(engine, &sf, 5);
    ASSERT_NE(p, nullptr) << c.bank << ":" << c.program;
    EXPECT_EQ(p->PresetName, c.preset) << c.bank << ":" << c.program;
  }
  ChnlBank[5].store(0);
  EXPECT_EQ(LiveStartPreset(engine, nullptr, 5), nullptr);
  EXPECT_EQ(LiveStartPreset(engine, &sf, 16), nullptr);
}

}  // namespace
}  // namespace sv
