#pragma once
// The program's settings: one INI document for the whole process, kept in
// $XDG_CONFIG_HOME/Sonavell/Sonavell.ini (the per-user store of "Software\Sonavell"). It is
// private to the user: the file is 0600 in a 0700 folder, since it may hold a mail account.
// The file is never replaced by less than it held: the document keeps every section and value
// read, also those the program does not know, and a file that could not be read is not written.
#include <string>

#include "common/ini_file.h"

namespace sv {

TIniFile& ProgramSettings();
std::string SettingsFilePath();

// Replaces the document with the file's contents; a missing file gives an empty document (true).
// A file that exists but cannot be read (not a regular file, unreadable, beyond the reader's
// limits) gives an empty document and false: from then on no save writes over it, and the
// information box says so once, with the reason.
bool LoadProgramSettings();
// Writes the whole document atomically; false, with the reason in the debug output, when the
// file could not be written (the old file then stays), when it could not be read at start, or
// when the settings folder is not a folder. The information box says so once, until a save
// succeeds again.
bool SaveProgramSettings();
// Why the settings file is not written (empty when it is).
const std::string& SettingsSaveRefusal();
// Forgets a failed load (tests, and a fresh start of the store).
void ResetProgramSettingsState();

}  // namespace sv
