#pragma once
// The program's folders on Linux. Every path ends without a separator unless noted.
#include <string>
#include <vector>

namespace sv {

std::string ProgramFolder();   // folder of the running executable
std::string ConfigFolder();    // $XDG_CONFIG_HOME/Sonavell (settings file "Sonavell.ini")
std::string DocumentsFolder(); // XDG_DOCUMENTS_DIR from user-dirs.dirs, else $HOME

// The user's data folder, $XDG_DATA_HOME/Sonavell64 (it may not exist).
std::string UserDataFolder();
// DataPath: UserDataFolder() with a trailing separator when that folder exists, else the program
// folder with one; callers append file names to it.
std::string DefaultDataPath();
// Sets up the data folder as an installer does: the folder is created when missing, and each
// shipped file of programFolder that it lacks is linked into it (a link whose target is gone is
// made again). Files the folder has already are kept. False, with the reason in the debug output,
// when the folder cannot be made.
bool InstallDataFolder(const std::string& dataFolder, const std::string& programFolder,
                       const std::vector<std::string>& shipped);
// AppPath (the decoded-sample cache): $XDG_CACHE_HOME/Phonaris/ unless the settings name another;
// with a trailing separator.
std::string DefaultAppPath();

// $XDG_<kind>_HOME or its default under $HOME (kind: "DATA", "CACHE", "CONFIG").
std::string XdgHome(const char* kind);

// The system's VST plug-in folder: the first entry of $VST_PATH, else ~/.vst when it exists,
// else the system folder when it exists; empty when there is none.
std::string VSTPluginsPath(const std::string& systemFolder = "/usr/lib/vst");

}  // namespace sv
