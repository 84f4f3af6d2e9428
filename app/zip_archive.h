#pragma once
// Zip archives of the crash report (one deflated file, made in memory) and of the update package
// (unpacked only after every entry has been checked, and written all or nothing).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

// A zip holding one file under entryName, compressed with deflate; nullopt when libzip fails.
std::optional<std::string> ZipOfOneFile(const std::string& entryName, std::string_view bytes);

// An entry name that stays inside the folder it is unpacked into: relative, "/"-separated, no
// "\", no drive letter, no empty, "." or ".." part (a folder entry ends with one "/").
bool ZipEntryNameAllowed(std::string_view name);

// Whether the archive holds a file of exactly that name.
bool ZipHoldsFile(const std::string& zipPath, const std::string& name);

struct TUnpackLimits {
  uint64_t MaxEntries = 1000;
  uint64_t MaxTotalBytes = uint64_t{1} << 30;
};

// Unpacks the archive into the folder (which must exist). First every entry is checked (allowed
// name, no link or other special file, no duplicate, no encryption, the limits, no link or file on
// the way to a target inside the folder); then each file goes to a temporary file beside its
// target, and only when all are written are they renamed over their targets. False, with the
// reason in the debug output, when anything fails: the temporaries are removed and the folder's
// old files stay as they were.
bool UnpackZipChecked(const std::string& zipPath, const std::string& folder, const TUnpackLimits& limits = {});

}  // namespace sv
