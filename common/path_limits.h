#pragma once
// Bounds on names taken from files: a path longer than the system allows is no path (and a line
// of a list that long is no entry); a name shown in a box is cut in its middle.
#include <cstddef>
#include <string>
#include <string_view>

namespace sv {

// The system's limit of a path, its terminating NUL included (PATH_MAX).
inline constexpr size_t kMaxPathBytes = 4096;

inline bool IsPathLength(std::string_view path) { return path.size() < kMaxPathBytes; }

// The text itself when it holds at most maxBytes bytes; otherwise its start and end around "...",
// cut between UTF-8 characters, at most maxBytes bytes in all.
std::string ElideMiddle(std::string_view text, size_t maxBytes = 160);

}  // namespace sv
