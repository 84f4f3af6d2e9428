#pragma once
// File-name tests and helpers. Stored paths of Windows origin use "\", so both separators count.
#include <string>
#include <string_view>

#include "common/records.h"

namespace sv {

std::string LowerFileExt(std::string_view fileName);  // the extension with its dot, lower case
bool IsMidiFileName(std::string_view fileName);         // .mid, .kar, .midi
bool IsArrangementFileName(std::string_view fileName);  // .svl
bool IsMp3FileName(std::string_view fileName);          // .mp3
bool IsPackedSoundFontName(std::string_view fileName);  // .sfvx
// The last-write time (links followed); the epoch for a missing file.
DateTime FileAgeOf(const std::string& fileName);
std::string FileNameOnly(std::string_view path);
// The file name without folders and without its last extension (a.b.mid gives a.b).
std::string StripFileExtension(std::string_view path);

}  // namespace sv
