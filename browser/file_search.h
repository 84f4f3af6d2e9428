#pragma once
// The file search without widgets: the pattern a phrase becomes, the name matcher, the folders
// below the top folder and the walk that collects the matching song files. The walk runs on a
// worker thread; it reads only its arguments and stops at the next folder once cancelled.
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// The phrase as a pattern: "*.???" is appended unless it is a song file name or ends with "*".
std::string SearchPattern(const std::string& phrase);
// Whether a file name (never a path) matches: case ignored, "*" any run of characters, "?"
// exactly one, every other character (also "[") itself.
bool MatchesNamePattern(std::string_view name, std::string_view pattern);

// Every folder below top at any depth, depth first, each level sorted by name; symbolic links are
// neither listed nor entered, and a folder that cannot be read contributes nothing.
std::vector<std::string> FoldersBelow(const std::string& top, const std::atomic<bool>& cancel);
// The song files whose names match, in top and then in each folder below it (FoldersBelow's
// order), each folder's files sorted by name; full paths.
std::vector<std::string> FindSongFiles(const std::string& top, const std::string& pattern, const std::atomic<bool>& cancel);

// The files (links followed) or the folders (links skipped) directly in a folder, sorted by name;
// false when the folder cannot be listed.
bool ListFolderFiles(const std::string& folder, std::vector<std::string>& names);
bool ListSubfolders(const std::string& folder, std::vector<std::string>& names);

}  // namespace sv
