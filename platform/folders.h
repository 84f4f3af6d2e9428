#pragma once
// The program's folders on Linux. Every path ends without a separator unless noted.
#include <string>

namespace sv {

std::string ProgramFolder();   // folder of the running executable
std::string ConfigFolder();    // $XDG_CONFIG_HOME/Sonavell (settings file "Sonavell.ini")
std::string DocumentsFolder(); // XDG_DOCUMENTS_DIR from user-dirs.dirs, else $HOME

// DataPath: $XDG_DATA_HOME/Sonavell64/ when that folder exists, else the program folder; with a
// trailing separator, as callers append file names to it.
std::string DefaultDataPath();
// AppPath (the decoded-sample cache): $XDG_CACHE_HOME/Phonaris/ unless the settings name another;
// with a trailing separator.
std::string DefaultAppPath();

// $XDG_<kind>_HOME or its default under $HOME (kind: "DATA", "CACHE", "CONFIG").
std::string XdgHome(const char* kind);

// The system's VST plug-in folder: the first entry of $VST_PATH, else ~/.vst when it exists,
// else the system folder when it exists; empty when there is none.
std::string VSTPluginsPath(const std::string& systemFolder = "/usr/lib/vst");

}  // namespace sv
