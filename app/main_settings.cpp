/*
 * Moves the program's settings between the ini file and TMainSettings, driven by one table that
 * ties each key to a member. The table also says when a value is read, whether closing writes it
 * and which range it may have, so a new setting normally needs just a new row. Reading happens in
 * two passes, at creation and at first show. The other functions handle the external SoundFont
 * list, stored paths that no longer exist, the normalisation texts and the day count used for the
 * version check.
 */
#include "app/main_settings.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/rounding.h"

namespace sv {
namespace {

using S = TMainSettings;
constexpr auto kCreation = TSettingRead::AtCreation;
constexpr auto kShow = TSettingRead::AtFirstShow;
constexpr double kNoLeast = -std::numeric_limits<double>::max();  // negative: the system language
constexpr double kLastDate = 2958465;  // 31 December 9999
constexpr double kMostPixels = 32767;   // wider than any screen

bool FileExists(const std::string& path) {
  // The error code overload reports an unreachable path as false where the plain one would throw.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

void ReadField(const TIniFile& ini, const TSettingField& f, S& s) {
  // The member pointer's type selects the ini call. The member's current value is passed as the
  // default, so a missing key changes nothing.
  std::visit(
      [&](auto member) {
        auto& value = s.*member;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) value = ini.ReadString(f.Section, f.Name, value);
        if constexpr (std::is_same_v<T, bool>) value = ini.ReadBool(f.Section, f.Name, value);
        if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, double>) {
          const T read = std::is_same_v<T, int32_t> ? ini.ReadInteger(f.Section, f.Name, value)
                                                     : ini.ReadFloat(f.Section, f.Name, value);
          // A value out of range is dropped, not clamped: with limits 0 to 60, a stored 75 leaves
          // the member as it was, while 60 is taken.
          if (read >= f.Min && read <= f.Max) value = read;  // NaN fails both
        }
      },
      f.Member);
}

void WriteField(const TSettingField& f, const S& s, TIniFile& ini) {
  std::visit(
      [&](auto member) {
        const auto& value = s.*member;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          // Leaving an empty text out does not erase the key: an older value already in the ini
          // file stays there.
          if (!f.OmitWhenEmpty || !value.empty()) ini.WriteString(f.Section, f.Name, value);
        }
        if constexpr (std::is_same_v<T, int32_t>) {
          if (!f.OmitWhenEmpty || value != 0) ini.WriteInteger(f.Section, f.Name, value);
        }
        // Bool and double values are written whatever OmitWhenEmpty says.
        if constexpr (std::is_same_v<T, bool>) ini.WriteBool(f.Section, f.Name, value);
        if constexpr (std::is_same_v<T, double>) ini.WriteFloat(f.Section, f.Name, value);
      },
      f.Member);
}

bool IsPlaylistValue(const TSettingField& f) { return f.Member.index() == 0 && (f.Name == std::string_view("Playlist") || f.Name == std::string_view("Playlist file")); }

}  // namespace

const std::vector<TSettingField>& MainSettingFields() {
  // Built once, at the first call. A row holds section, key, member, the pass that reads it,
  // whether closing writes it, whether an empty value is left out, and for some numbers the least
  // and greatest value accepted.
  static const std::vector<TSettingField> fields = {
      {kFilesSection, "AppPath", &S::AppPath, kCreation, false, false},
      {kFilesSection, "Midifile", &S::Midifile, kCreation, false, false},
      {kFilesSection, "Top folder", &S::TopFolder, kCreation, true, false},
      {kFilesSection, "Selected folder", &S::SelectedFolder, kCreation, true, false},
      {kFilesSection, "Default SoundFont", &S::DefaultSoundFont, kCreation, false, false},
      {kFilesSection, "StandardSf2File", &S::StandardSf2File, kCreation, true, false},
      {kFilesSection, "SF2Path", &S::SF2Path, kCreation, true, false},
      {kFilesSection, "lastSF2Check", &S::lastSF2Check, kCreation, false, false, 0, kLastDate},
      {kFilesSection, "Output format", &S::OutputFormat, kCreation, true, false, 0, 4},
      {kFilesSection, "Playlist", &S::Playlist, kShow, true, false},
      {kFilesSection, "Playlist file", &S::PlaylistFile, kShow, true, false},
      {kOptionsSection, "Explorer File Sort Mode", &S::ExplorerFileSortMode, kCreation, true, false, 0, 5},
      {kOptionsSection, "Playlist File Sort Mode", &S::PlaylistFileSortMode, kCreation, true, false, 0, 5},
      {kOptionsSection, "Playlist Auto Play", &S::PlaylistAutoPlay, kCreation, true, false},
      {kOptionsSection, "Current tab", &S::CurrentTab, kCreation, true, false, -1, 6},
      {kOptionsSection, "Language", &S::Language, kCreation, true, false, kNoLeast, 4},
      {kOptionsSection, "Use WASAPI", &S::UseWASAPI, kCreation, true, false},
      {kOptionsSection, "Mute Chnl4", &S::MuteChnl4, kCreation, true, false},
      {kOptionsSection, "showVersionInfo", &S::showVersionInfo, kCreation, true, false},
      {kOptionsSection, "UseMIDIChorus", &S::UseMIDIChorus, kCreation, true, false},
      {kOptionsSection, "UseMIDIReverb", &S::UseMIDIReverb, kCreation, true, false},
      {kOptionsSection, "Skip Silence at Start", &S::SkipSilenceAtStart, kCreation, true, false},
      {kOptionsSection, "Fade out", &S::FadeOut, kCreation, true, false, 0, 60},
      {kOptionsSection, "Fade in", &S::FadeIn, kCreation, true, false, 0, 60},
      {kOptionsSection, "Normalization level", &S::NormalizationLevel, kCreation, true, false, -300, 0},
      {kOptionsSection, "Fullscreen", &S::Fullscreen, kShow, true, false},
      {kOptionsSection, "wsMaximized", &S::wsMaximized, kShow, true, false},
      {kOptionsSection, "Win width", &S::WinWidth, kShow, true, true, 0, kMostPixels},
      {kOptionsSection, "MIDI In port", &S::MIDIInPort, kShow, true, true},
      {kOptionsSection, "Audio Out Port", &S::AudioOutPort, kShow, true, true},
      {kOptionsSection, "WASAPI Device", &S::WASAPIDevice, kShow, true, false},
      {kOptionsSection, "Live tray icon", &S::LiveTrayIcon, kShow, true, false},
      {kOptionsSection, "Start Live mode", &S::StartLiveMode, kShow, true, false},
  };
  return fields;
}

bool ReadCreationSettings(const TIniFile& ini, TMainSettings& s) {
  // Both sections must be there; otherwise the settings stay untouched and false tells the caller
  // so.
  if (!ini.SectionExists(kFilesSection) || !ini.SectionExists(kOptionsSection)) return false;
  for (const TSettingField& f : MainSettingFields())
    if (f.Read == kCreation) ReadField(ini, f, s);
  return true;
}

void ReadFirstShowSettings(const TIniFile& ini, TMainSettings& s) {
  // Without the files section the two playlist values are skipped, but the options are still read.
  const bool files = ini.SectionExists(kFilesSection);
  for (const TSettingField& f : MainSettingFields())
    if (f.Read == kShow && (files || !IsPlaylistValue(f))) ReadField(ini, f, s);
}

void WriteClosingSettings(const TMainSettings& s, TIniFile& ini) {
  for (const TSettingField& f : MainSettingFields())
    if (f.WrittenAtClosing) WriteField(f, s, ini);
}

std::vector<std::string> ReadExternalSoundFonts(const TIniFile& ini) {
  std::vector<std::string> paths;
  // The key names are ignored; the paths keep the order in which the section returns them.
  for (auto& [name, value] : ini.ReadSectionValues(kExternalSoundFontsSection))
    if (!value.empty()) paths.push_back(value);
  return paths;
}

void WriteExternalSoundFonts(const std::vector<std::string>& paths, TIniFile& ini) {
  // The keys are numbered from 1, so old ones must go first: after five paths, writing three would
  // leave keys 4 and 5 to be read back.
  ini.EraseSection(kExternalSoundFontsSection);
  for (size_t i = 0; i < paths.size(); ++i) ini.WriteString(kExternalSoundFontsSection, std::to_string(i + 1), paths[i]);
}

void ApplyStoredPathRules(TMainSettings& s, const std::string& dataPath, const std::string& stdGMFile) {
  if (!FileExists(s.Midifile)) s.Midifile.clear();
  // A bare file name is taken to lie in the data folder. The two texts are simply joined, so
  // dataPath must end with a separator: "/data/" and "a.sf2" give "/data/a.sf2". A name with a
  // folder part is left alone.
  if (!s.DefaultSoundFont.empty() && std::filesystem::path(s.DefaultSoundFont).parent_path().empty())
    s.DefaultSoundFont = dataPath + s.DefaultSoundFont;
  // Tested only after the folder is added, or a bare name would be looked up in the current
  // directory and cleared.
  if (!FileExists(s.DefaultSoundFont)) s.DefaultSoundFont.clear();
  // This path falls back to stdGMFile instead of being cleared; the fallback itself is not tested.
  if (!FileExists(s.StandardSf2File)) s.StandardSf2File = stdGMFile;
  if (!FolderExists(s.TopFolder)) s.TopFolder.clear();
  if (!FolderExists(s.SelectedFolder)) s.SelectedFolder.clear();
}

std::string NormalizationItemText(int32_t hundredths) {
  // The level divided by -50 is the item's index: -150 gives item 3 and -300 item 6. Other values,
  // such as 0, -75 or -350, give item 0.
  if (hundredths <= -50 && hundredths >= -300 && hundredths % 50 == 0)
    return NormalizationItems[static_cast<size_t>(-hundredths / 50)];
  return NormalizationItems[0];
}

int32_t NormalizationLevelOfItem(std::string_view itemText) {
  const auto v = TryStrToDoubleAnySep(itemText);
  // "-1.5" gives -150, and text that is no number gives 0. Rounding matters where the product
  // falls just short, as 0.29 * 100 does; a plain cast would give 28.
  return v ? static_cast<int32_t>(RoundHalfEven(*v * 100.0)) : 0;
}

double DateTimeValue(DateTime t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  // localtime_r fills the caller's own struct, while localtime would share one buffer between
  // threads.
  localtime_r(&tt, &local);
  // Days between 30 December 1899 and the local date, by the civil calendar (no time zone moves).
  auto daysFromCivil = [](int y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The day within the March-based year, from 0: 1 March gives 0 and 30 December 275 + 29 = 304.
    // For m above 2 the -3 wraps as unsigned, and the sum still comes out right.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. The count's own starting day does not matter, because
    // two results are subtracted below.
    return era * 146097 + static_cast<int>(doe);
  };
  const int days = daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                 static_cast<unsigned>(local.tm_mday)) -
                   daysFromCivil(1899, 12, 30);
  // The time of day as a part of 1: 18:00 gives 0.75, so 1 January 1900 at 18:00 is 2.75.
  const double fraction = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
  return days + fraction;
}

// A full day must lie between the last check and today's midnight: after 45000.0 a check is due at
// 45001, after 45000.75 only at 45002. A lastCheck of 0 is due at once.
bool DailyVersionCheckDue(double lastCheck, double todayMidnight) { return lastCheck + 1.0 <= todayMidnight; }

}  // namespace sv
