#pragma once
// File-name tests and helpers. Paths use "/"; "\" is accepted as a separator as well, since
// stored paths of Windows origin exist (playlists, arrangements, settings).
#include <string>
#include <string_view>

#include "common/records.h"

namespace sv {

// The extension with its dot, in lower case ("" when the name has none).
std::string LowerFileExt(std::string_view fileName);

bool IsMidiFileName(std::string_view fileName);         // .mid, .kar, .midi
bool IsArrangementFileName(std::string_view fileName);  // .svl
bool IsMp3FileName(std::string_view fileName);          // .mp3
bool IsPackedSoundFontName(std::string_view fileName);  // .sfvx

// The file's last-write time, links followed; the epoch when the file cannot be examined.
DateTime FileAgeOf(const std::string& fileName);

// The file name without folders.
std::string FileNameOnly(std::string_view path);
// The folder with a trailing "/" (an empty one stays empty).
std::string WithTrailingSlash(std::string folder);
// The file name without folders and without its last extension (a.b.mid gives a.b).
std::string StripFileExtension(std::string_view path);

}  // namespace sv
