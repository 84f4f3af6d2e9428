#pragma once
// The values of sections Files and Options that the main window reads at start-up and writes
// at closing, with their types and defaults, and the section External SoundFonts. Plain logic
// over an INI document; the window applies the values to its state.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/records.h"

namespace sv {

class TIniFile;

// Every field starts with its default on read; the window fills in the defaults that depend on
// the machine (AppPath, Midifile, StandardSf2File, SF2Path) before reading.
struct TMainSettings {
  // Files
  std::string AppPath;
  std::string Midifile;
  std::string TopFolder, SelectedFolder;
  std::string DefaultSoundFont;
  std::string StandardSf2File;
  std::string SF2Path;
  double lastSF2Check = 0;  // days since 30 December 1899
  int32_t OutputFormat = 0;
  std::string Playlist, PlaylistFile;
  // Options
  int32_t ExplorerFileSortMode = 0, PlaylistFileSortMode = 0;
  bool PlaylistAutoPlay = false;
  int32_t CurrentTab = -1;
  int32_t Language = 0;
  bool UseWASAPI = false, MuteChnl4 = false, showVersionInfo = true;
  bool UseMIDIChorus = false, UseMIDIReverb = false, SkipSilenceAtStart = false;
  int32_t FadeOut = 0, FadeIn = 0;
  int32_t NormalizationLevel = 0;  // hundredths of a dB
  bool Fullscreen = false, wsMaximized = false;
  int32_t WinWidth = 0;            // 0: none stored (the window keeps its width)
  std::string MIDIInPort, AudioOutPort, WASAPIDevice;
  bool LiveTrayIcon = false, StartLiveMode = false;

  bool operator==(const TMainSettings&) const = default;
};

// When a value is read: at the window's creation, or at its first show.
enum class TSettingRead { AtCreation, AtFirstShow };

struct TSettingField {
  const char* Section;
  const char* Name;
  std::variant<std::string TMainSettings::*, int32_t TMainSettings::*, bool TMainSettings::*,
               double TMainSettings::*>
      Member;
  TSettingRead Read;
  bool WrittenAtClosing;
  bool OmitWhenEmpty;  // written at closing only when not empty (or not 0)
  // A number outside the range its control or its use allows is read as missing (the default).
  double Min = -std::numeric_limits<double>::max();
  double Max = std::numeric_limits<double>::max();
};

// The table of every Files and Options value.
const std::vector<TSettingField>& MainSettingFields();

constexpr const char* kFilesSection = "Files";
constexpr const char* kOptionsSection = "Options";
constexpr const char* kExternalSoundFontsSection = "External SoundFonts";

// The values read at creation; only when both Files and Options exist (false, nothing read,
// otherwise).
bool ReadCreationSettings(const TIniFile& ini, TMainSettings& s);
// The values read at the first show; the playlist values only when Files exists.
void ReadFirstShowSettings(const TIniFile& ini, TMainSettings& s);
// Every value that closing writes.
void WriteClosingSettings(const TMainSettings& s, TIniFile& ini);

// External SoundFonts: the paths in the order of the section; written back from "1".
std::vector<std::string> ReadExternalSoundFonts(const TIniFile& ini);
void WriteExternalSoundFonts(const std::vector<std::string>& paths, TIniFile& ini);

// The stored paths as start-up takes them: a song or folder that no longer exists is dropped, a
// Default SoundFont without a folder is taken from the data folder (and dropped when missing),
// a missing StandardSf2File becomes the standard GM SoundFont.
void ApplyStoredPathRules(TMainSettings& s, const std::string& dataPath, const std::string& stdGMFile);

// The items of the "dB level (0 = max)" chooser, and the conversions of Normalization level.
inline constexpr std::array<const char*, 7> NormalizationItems = {"0.00", "-0.5", "-1.0", "-1.5", "-2.0", "-2.5", "-3.0"};
std::string NormalizationItemText(int32_t hundredths);        // "0.00" for any other value
int32_t NormalizationLevelOfItem(std::string_view itemText);  // "-1.5" gives -150

// Dates as the settings store them: days since 30 December 1899 in local time, the time of day
// as the fraction.
double DateTimeValue(DateTime t);
// The check runs when the last one lies 24 hours or more before today's date (midnight).
bool DailyVersionCheckDue(double lastCheck, double todayMidnight);

}  // namespace sv
