#pragma once
// Moving files to the freedesktop Trash. A file goes to the home trash when it lies on the
// same device; otherwise to its device's $topdir/.Trash/$uid (when an administrator made a
// sticky .Trash there) or $topdir/.Trash-$uid. The file is only ever renamed into the trash,
// never copied: when no trash on its device can be used, the call fails and the file stays.
#include <string>

namespace sv {

// False when the file does not exist or cannot be moved (reason in the debug output).
bool RecycleFile(const std::string& fileName);
// As RecycleFile with the home trash folder given ($XDG_DATA_HOME/Trash for RecycleFile).
bool RecycleFileTo(const std::string& fileName, const std::string& homeTrash);

// The percent-encoding of a trash-info Path: every byte except unreserved characters and "/".
std::string TrashPathEncode(const std::string& path);

}  // namespace sv
