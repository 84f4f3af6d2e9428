#pragma once
// The GM SoundFonts that the set-up puts into the data folder, and the default SoundFont that the
// program takes from them on a stock set-up (no SoundFont chosen and stored yet); how every start
// makes that data folder.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/folders.h"

namespace sv {

inline constexpr const char* kStdGMName = "Velorin2.sf2";          // the standard GM SoundFont
inline constexpr const char* kFreeGMName = "SVLFreeSFVX GM.sfvx";  // the free packed GM SoundFont
inline constexpr const char* kDemoSongName = "33H_R&P.mid";

// Every start of the program (and the tools that take its default SoundFont) first makes the
// user's data folder as an installer would, with the data the program ships in its folder (the
// two GM SoundFonts and the demo song) linked in where the folder lacks it; DefaultDataPath() then
// names that folder. The run-time libraries stay in the program folder. False, with the reason in
// the debug output, when the folder cannot be made.
inline bool SetUpDataFolder(const std::string& programFolder) {
  return InstallDataFolder(UserDataFolder(), programFolder, {kStdGMName, kFreeGMName, kDemoSongName});
}

// The default SoundFonts of the data folder (with its trailing separator) in the order start-up
// takes them: the free packed GM SoundFont, then the standard one, which also stands in for a free
// one without samples; only the files that are there.
inline std::vector<std::string> StockDefaultSoundFonts(const std::string& dataPath = DefaultDataPath()) {
  std::vector<std::string> found;
  for (const char* name : {kFreeGMName, kStdGMName}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(dataPath + name, ec)) found.push_back(dataPath + name);
  }
  return found;
}

}  // namespace sv
