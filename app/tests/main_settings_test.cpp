/*
 * Checks how the main settings travel between an ini file and TMainSettings. The table from
 * MainSettingFields ties each value to a section, a name and a member; reading happens in two
 * steps, at creation and at the first show, and writing happens at closing. The round trip walks
 * that table, and further tests pin down the required sections, the accepted ranges and the values
 * left out when unknown. The rest covers the external sound font list, the normalization texts,
 * the rules for stored paths and the daily version check.
 */
#include "app/main_settings.h"

#include <gtest/gtest.h>

#include <ctime>

#include "common/ini_file.h"
#include "common/testsupport/test_support.h"

namespace sv {
namespace {

// Every value set away from its default, so that a value the table misses shows.
TMainSettings Changed() {
  // Numbers here must also lie inside their accepted ranges, or reading would put the default back
  // and the round trip would fail.
  TMainSettings s;
  s.AppPath = "/cache/x/";
  s.Midifile = "/songs/a.mid";
  s.TopFolder = "/songs";
  s.SelectedFolder = "/songs/pop";
  s.DefaultSoundFont = "/sf/a.sf2";
  s.StandardSf2File = "/sf/gm.sf2";
  s.SF2Path = "/sf/";
  // A half has an exact binary form, so the value can be compared for equality after its trip
  // through text.
  s.lastSF2Check = 45000.5;
  s.OutputFormat = 3;
  s.Playlist = "Party";
  s.PlaylistFile = "/songs/b.kar";
  s.ExplorerFileSortMode = 2;
  s.PlaylistFileSortMode = 4;
  s.PlaylistAutoPlay = true;
  s.CurrentTab = 6;
  s.Language = 3;
  s.UseWASAPI = true;
  s.MuteChnl4 = true;
  s.showVersionInfo = false;
  s.UseMIDIChorus = true;
  s.UseMIDIReverb = true;
  s.SkipSilenceAtStart = true;
  s.FadeOut = 7;
  s.FadeIn = 3;
  s.NormalizationLevel = -150;
  s.Fullscreen = true;
  s.wsMaximized = true;
  s.WinWidth = 1234;
  s.MIDIInPort = "Keys";
  s.AudioOutPort = "Card";
  s.WASAPIDevice = "hw:0";
  s.LiveTrayIcon = true;
  s.StartLiveMode = true;
  return s;
}

TEST(MainSettingsTest, EveryValueReadsBackAtItsStep) {
  TIniFile ini;
  const TMainSettings written = Changed();
  // Values without a closing entry are written by their own owners; here all are written.
  for (const TSettingField& f : MainSettingFields()) {
    // Member is a variant of member pointers. The visit compiles this lambda once for each
    // alternative, and the constexpr tests keep just the write call that fits the member's type. A
    // type without a branch would be written nowhere and show up as a mismatch below.
    std::visit([&](auto m) {
      using T = std::decay_t<decltype(written.*m)>;
      if constexpr (std::is_same_v<T, std::string>) ini.WriteString(f.Section, f.Name, written.*m);
      if constexpr (std::is_same_v<T, int32_t>) ini.WriteInteger(f.Section, f.Name, written.*m);
      if constexpr (std::is_same_v<T, bool>) ini.WriteBool(f.Section, f.Name, written.*m);
      if constexpr (std::is_same_v<T, double>) ini.WriteFloat(f.Section, f.Name, written.*m);
    }, f.Member);
  }
  TMainSettings read;
  ASSERT_TRUE(ReadCreationSettings(ini, read));
  // Each read fills the fields of its own step, so the comparison holds only after both have run
  // on the same object.
  ReadFirstShowSettings(ini, read);
  EXPECT_EQ(read, written);

  // Closing writes exactly the values the table marks, and those read back alike.
  TIniFile closing;
  WriteClosingSettings(written, closing);
  // Works in both directions: a marked value must be present and an unmarked one absent. It relies
  // on Changed() giving the ports and the width a value, since those are left out when unknown.
  for (const TSettingField& f : MainSettingFields())
    EXPECT_EQ(closing.ValueExists(f.Section, f.Name), f.WrittenAtClosing) << f.Name;
}

TEST(MainSettingsTest, ReadingNeedsBothSectionsAndSplitsTheSteps) {
  TIniFile ini;
  ini.WriteInteger("Options", "Current tab", 2);
  ini.WriteBool("Options", "Fullscreen", true);
  TMainSettings s;
  // With Files missing the whole read is refused, so the stored tab 2 is not taken either.
  EXPECT_FALSE(ReadCreationSettings(ini, s));
  EXPECT_EQ(s.CurrentTab, -1);

  // One key is enough to make the Files section exist, and the same ini now passes.
  ini.WriteString("Files", "Playlist", "Party");
  ASSERT_TRUE(ReadCreationSettings(ini, s));
  EXPECT_EQ(s.CurrentTab, 2);
  EXPECT_FALSE(s.Fullscreen) << "a first-show value is not read at creation";
  EXPECT_TRUE(s.Playlist.empty());
  ReadFirstShowSettings(ini, s);
  EXPECT_TRUE(s.Fullscreen);
  EXPECT_EQ(s.Playlist, "Party");

  // Without Files the playlist values are not taken at the first show.
  TIniFile noFiles;
  noFiles.WriteString("Options", "Fullscreen", "1");
  TMainSettings t;
  t.Playlist = "kept";
  // Milder than the creation step: a missing Files section costs just its own values, while
  // Options is still read. The preset "kept" shows that the playlist is left alone, not
  // overwritten with a default.
  ReadFirstShowSettings(noFiles, t);
  EXPECT_TRUE(t.Fullscreen);
  EXPECT_EQ(t.Playlist, "kept");
}

// A number beyond what its control or its use allows is read as missing: the default stands.
TEST(MainSettingsTest, NumbersOutsideTheirRangesGiveTheDefault) {
  // Values are rejected, not limited: a fade out of 61 gives the default, not 60. The 1e308 is a
  // valid finite double, so its size alone turns it down.
  TIniFile ini;
  ini.WriteString("Files", "lastSF2Check", "1e308");
  ini.WriteString("Files", "Output format", "7");
  ini.WriteString("Options", "Explorer File Sort Mode", "-1");
  ini.WriteString("Options", "Playlist File Sort Mode", "2147483647");
  ini.WriteString("Options", "Current tab", "9");
  ini.WriteString("Options", "Language", "5");
  ini.WriteString("Options", "Fade out", "61");
  ini.WriteString("Options", "Fade in", "-2147483648");
  ini.WriteString("Options", "Normalization level", "50");
  ini.WriteString("Options", "Win width", "2147483647");
  TMainSettings s;
  ASSERT_TRUE(ReadCreationSettings(ini, s));
  ReadFirstShowSettings(ini, s);
  EXPECT_TRUE(s == TMainSettings{});
  // The edges themselves are taken; a negative language means the system's.
  ini.WriteString("Options", "Fade out", "60");
  ini.WriteString("Options", "Current tab", "-1");
  ini.WriteString("Options", "Language", "-3");
  ini.WriteString("Options", "Win width", "32767");
  // The ini is reused, so keys not rewritten above still hold rejected numbers; that is why four
  // fields are checked one by one here.
  ASSERT_TRUE(ReadCreationSettings(ini, s));
  ReadFirstShowSettings(ini, s);
  EXPECT_EQ(s.FadeOut, 60);
  EXPECT_EQ(s.CurrentTab, -1);
  EXPECT_EQ(s.Language, -3);
  EXPECT_EQ(s.WinWidth, 32767);
}

TEST(MainSettingsTest, PortsAndWidthAreWrittenOnlyWhenKnown) {
  TMainSettings s;
  TIniFile ini;
  WriteClosingSettings(s, ini);
  EXPECT_FALSE(ini.ValueExists("Options", "MIDI In port"));
  EXPECT_FALSE(ini.ValueExists("Options", "Audio Out Port"));
  EXPECT_FALSE(ini.ValueExists("Options", "Win width"));
  EXPECT_TRUE(ini.ValueExists("Options", "WASAPI Device")) << "written even with no device chosen";
}

TEST(MainSettingsTest, ExternalSoundFontsKeepTheirOrderAndAreWrittenFromOne) {
  TIniFile ini;
  // Key numbers do not sort the list: 7 was written before 2, so /b.sf2 comes first. The empty
  // entry under 9 is dropped.
  ini.WriteString("External SoundFonts", "7", "/b.sf2");
  ini.WriteString("External SoundFonts", "2", "/a.sf2");
  ini.WriteString("External SoundFonts", "9", "");
  EXPECT_EQ(ReadExternalSoundFonts(ini), (std::vector<std::string>{"/b.sf2", "/a.sf2"}));
  // Writing replaces the section. If the old keys 7 and 2 stayed, fonts removed from the list
  // would return at the next read.
  WriteExternalSoundFonts({"/x.sf2"}, ini);
  EXPECT_EQ(ini.ReadSection("External SoundFonts"), std::vector<std::string>{"1"});
  EXPECT_EQ(ini.ReadString("External SoundFonts", "1", ""), "/x.sf2");
}

TEST(MainSettingsTest, NormalizationLevelItems) {
  // Levels are hundredths of the number shown, so -150 reads "-1.5". A level that matches no item,
  // whether between two (-75), below the lowest (-350) or positive (50), falls back to "0.00".
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "0.00"}, {-50, "-0.5"}, {-150, "-1.5"}, {-300, "-3.0"}, {-75, "0.00"}, {-350, "0.00"}, {50, "0.00"}};
  for (const auto& [level, item] : cases) EXPECT_EQ(NormalizationItemText(level), item) << level;
  EXPECT_EQ(NormalizationLevelOfItem("-1.5"), -150);
  // The comma is accepted although this test sets no decimal separator.
  EXPECT_EQ(NormalizationLevelOfItem("-2,5"), -250);
  EXPECT_EQ(NormalizationLevelOfItem("0.00"), 0);
}

TEST(MainSettingsTest, StoredPathsThatNoLongerExistAreDropped) {
  test::TempDir dir;
  test::WriteWholeFile(dir / "song.mid", "x");
  test::WriteWholeFile(dir / "mine.sf2", "x");
  std::filesystem::create_directories(dir / "songs");
  // The closing slash matters, because the paths below are formed by plain text joining.
  const std::string data = dir.Path().string() + "/";
  TMainSettings s;
  s.Midifile = data + "gone.mid";
  s.DefaultSoundFont = "mine.sf2";
  s.StandardSf2File = data + "gone.sf2";
  s.TopFolder = data + "songs";
  s.SelectedFolder = data + "gone";
  // The outcome depends on the kind of path: a missing song or folder becomes empty, while a
  // missing standard font is replaced by the third argument. That fallback is taken as given;
  // gm.sf2 was never created in this folder.
  ApplyStoredPathRules(s, data, data + "gm.sf2");
  EXPECT_TRUE(s.Midifile.empty());
  EXPECT_EQ(s.DefaultSoundFont, data + "mine.sf2") << "a bare name lies in the data folder";
  EXPECT_EQ(s.StandardSf2File, data + "gm.sf2");
  EXPECT_EQ(s.TopFolder, data + "songs");
  EXPECT_TRUE(s.SelectedFolder.empty());

  // The default font has no such fallback: a bare name not found in the data folder ends up empty,
  // not as gm.sf2.
  s.DefaultSoundFont = "missing.sf2";
  ApplyStoredPathRules(s, data, data + "gm.sf2");
  EXPECT_TRUE(s.DefaultSoundFont.empty());
}

TEST(MainSettingsTest, DatesCountDaysSinceTheEndOf1899AndTheCheckRunsDaily) {
  std::tm noon{};
  // The tm structure counts years from 1900 and months from 0, so month 11 is December.
  noon.tm_year = 2026 - 1900;
  noon.tm_mon = 11;
  noon.tm_mday = 16;
  noon.tm_hour = 12;
  // A negative value lets mktime work out daylight saving itself; a fixed 0 could move the hour in
  // zones that have it in December. As mktime takes local time, the .5 below also shows that the
  // day value follows the local clock.
  noon.tm_isdst = -1;
  const double v = DateTimeValue(std::chrono::system_clock::from_time_t(std::mktime(&noon)));
  EXPECT_DOUBLE_EQ(v, 46372.5);  // 16 December 2026, 12:00
  const double today = 46372;
  // A stored 0 lies tens of thousands of days back, so the check is due. What counts is the time
  // elapsed, not the calendar day: 46371.5 is noon yesterday, yet half a day is not enough, while
  // a full day is.
  EXPECT_TRUE(DailyVersionCheckDue(0, today));
  EXPECT_TRUE(DailyVersionCheckDue(today - 1, today));
  EXPECT_FALSE(DailyVersionCheckDue(today - 0.5, today));
  EXPECT_FALSE(DailyVersionCheckDue(today, today));
}

}  // namespace
}  // namespace sv
