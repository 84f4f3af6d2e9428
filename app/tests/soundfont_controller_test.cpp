// The SoundFont controller without a window: what the engine's observer is told when a channel's
// or the default SoundFont changes or is retired, and what the views are asked meanwhile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "app/soundfont_controller.h"
#include "browser/tests/preset_fonts.h"
#include "program/settings_store.h"
#include "synth/engine.h"

namespace sv {
namespace {

using test::TPresetList;

struct TFakeViews final : ISoundFontViews {
  std::string ChooseFile(const TOpenDialogRequest&) override { return {}; }
  bool ChoosingTheDefault() const override { return false; }
  bool AskYesNo(const std::string&, int boxWidth) override {
    asked.push_back(boxWidth);
    return answer;
  }
  void HoldPlay(bool on) override { holds.push_back(on); }
  void ShowDefaultSoundFont(const std::string& file) override { shownDefault = file; }
  void ShowCacheBuild(const std::string&) override {}
  void ShowCacheProgress(int, int) override {}
  void ProcessEvents() override {}
  void HideCacheBuild() override {}
  bool DownloadRuns() const override { return false; }
  bool SFVXUninstall(const std::string&, bool) override { return false; }
  void ArrHasChanged() override {}
  void LetGoOfRetiredSoundFonts() override {}
  void ForgetRunZones() override { ++zonesForgotten; }

  bool answer = false;
  std::vector<int> asked;  // the box widths of the questions
  std::vector<bool> holds;  // Play held (true) and released, in turn
  int zonesForgotten = 0;
  std::string shownDefault;
};

// What the engine tells its observer, in order: 'S' a SoundFont, 'P' a preset, with the channel.
struct TTold final : IEngineObserver {
  void MuteChanged(int) override {}
  void PresetChanged(int ch) override { told.emplace_back('P', ch); }
  void SoundFontChanged(int ch) override { told.emplace_back('S', ch); }
  void TransportChanged() override { ++transport; }
  std::vector<std::pair<char, int>> told;
  int transport = 0;
};

// A fresh engine whose channels 1 to 3 play program 4 of the default A; B and C are listed.
class SoundFontController : public ::testing::Test {
 protected:
  SoundFontController() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    savedConfig_ = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    LoadProgramSettings();
    for (const char* name : {"A", "B", "C"}) {
      const std::string tag = name;
      test::WriteFont(dir_ / (tag + ".sf2"), TPresetList{{0, 4, tag + " EPiano"}, {0, 40, tag + " Violin"}});
    }
    TSoundFontSet& fonts = engine.SoundFonts;
    a = Listed("A");
    b = Listed("B");
    c = Listed("C");
    fonts.DefaultSF2Riff = a;
    fonts.DefaultSf2File = a->FileName;
    for (int ch = 0; ch < 3; ++ch) {
      fonts.ChnlSF2[ch] = a;
      fonts.ChnlPresets[ch] = Preset(a, 4);
    }
    engine.SetObserver(&observer);
  }
  ~SoundFontController() override {
    engine.SetObserver(nullptr);
    ProgramSettings().Clear();
    savedConfig_.empty() ? ::unsetenv("XDG_CONFIG_HOME") : ::setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
  }
  TSf2Riff* Listed(const std::string& name) {
    const TSoundFontRef sf = engine.SoundFonts.Open((dir_ / (name + ".sf2")).string());
    engine.SoundFonts.SF2Files.AddFileToLists(sf);
    return sf.get();
  }
  static RPresetDataPtr Preset(TSf2Riff* sf, int program) {
    RPresetDataPtr p = nullptr;
    return sf->GetRPresetData(0, program, p, false) ? p : nullptr;
  }
  RPresetDataPtr Current(int ch) const { return engine.SoundFonts.ChnlPresets[ch].load(); }

  test::TempDir dir_;
  std::string savedConfig_;

 public:
  TEngine engine;
  TFakeViews views;
  TTold observer;
  TSoundFontController control{engine, views};
  TSf2Riff *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(SoundFontController, AChannelsNewSoundFontIsTold) {
  engine.SoundFonts.SF2ChooserChnl = 7;
  EXPECT_TRUE(control.ChangeChnlSF2(b, 1));
  EXPECT_EQ(engine.SoundFonts.ChnlSF2[1].load(), b);
  EXPECT_EQ(Current(1), Preset(b, 4));
  EXPECT_EQ(observer.told, (std::vector<std::pair<char, int>>{{'S', 1}, {'P', 1}}));
  EXPECT_EQ(engine.SoundFonts.SF2ChooserChnl, 7);
  // Play waited for the change and was released.
  EXPECT_EQ(views.holds, (std::vector<bool>{true, false}));
  EXPECT_EQ(observer.transport, 2);
}

// Channel 2 has B of its own: the question decides whether it follows the new default C.
TEST_F(SoundFontController, ANewDefaultTellsEveryChannelThatFollowsIt) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    ASSERT_TRUE(control.ChangeChnlSF2(b, 2));
    control.ChangeDefSF2(a, false);  // back to A without a question
    ASSERT_TRUE(views.asked.empty());
    observer.told.clear();
    views.answer = yes;
    control.ChangeDefSF2(c, true);
    EXPECT_EQ(views.asked, std::vector<int>{500});
    EXPECT_EQ(views.shownDefault, c->FileName);
    std::vector<std::pair<char, int>> expected{{'S', -1}, {'S', 0}, {'P', 0}, {'S', 1}, {'P', 1}};
    if (yes) {
      expected.insert(expected.end(), {{'S', 2}, {'P', 2}});
      for (int ch = 3; ch < 16; ++ch) expected.emplace_back('S', ch);  // C has no preset for them
    }
    EXPECT_EQ(observer.told, expected);
    EXPECT_EQ(engine.SoundFonts.ChnlSF2[2].load(), yes ? c : b);
    EXPECT_EQ(Current(2), Preset(yes ? c : b, 4));
    EXPECT_EQ(ProgramSettings().ReadString("Files", "Default SoundFont", ""), c->FileName);
    views.asked.clear();
  }
}

// B is retired while channel 2 plays it: the channel goes to the default, looked up again, and the
// SoundFont is freed once no run holds it.
TEST_F(SoundFontController, ARetiredSoundFontLeavesItsChannelsAndGoes) {
  ASSERT_TRUE(control.ChangeChnlSF2(b, 2));
  const std::string file = b->FileName;
  observer.told.clear();
  control.RetireSoundFont(b);
  EXPECT_EQ(engine.SoundFonts.ChnlSF2[2].load(), a);
  EXPECT_EQ(Current(2), Preset(a, 4));
  EXPECT_EQ(observer.told, (std::vector<std::pair<char, int>>{{'S', 2}, {'P', 2}}));
  EXPECT_EQ(engine.SoundFonts.SF2Files.Find(file), nullptr);
  EXPECT_FALSE(control.HoldsRetiredSoundFonts());
  EXPECT_EQ(views.zonesForgotten, 1);
}

}  // namespace
}  // namespace sv
