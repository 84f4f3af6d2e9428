#pragma once
// What the encoder bindings share: their run-time library loader and the values of their tags.
#include <string>

#include "platform/runtime_library.h"

namespace sv {

// The year of today's date, local time (the year tags of the encoded files).
int CurrentYear();
// A file name without folder and extension: the title tags of the encoded files.
std::string TitleOfFile(const std::string& fileName);
// ": " and the system's text for errno, or nothing when errno is 0 (libraries that report a failure
// only through errno; clear it before the call).
std::string ErrnoText();

}  // namespace sv
