#pragma once
// The program's settings: one INI document for the whole process, kept in
// $XDG_CONFIG_HOME/Sonavell/Sonavell.ini (the per-user store of "Software\Sonavell"). It is
// private to the user: the file is 0600 in a 0700 folder, since it may hold a mail account.
#include <string>

#include "common/ini_file.h"

namespace sv {

TIniFile& ProgramSettings();
std::string SettingsFilePath();

// Replaces the document with the file's contents; a missing file gives an empty document (true).
bool LoadProgramSettings();
// Writes the whole document atomically; false, with the reason in the debug output, when the
// file could not be written (the old file then stays).
bool SaveProgramSettings();

}  // namespace sv
