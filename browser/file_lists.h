#pragma once
// The file tab's lists without widgets: the explorer's file records, the sorts and header clicks
// of both lists, the next and previous steps of list play, the path buttons' segments, the length
// texts and the playlist's in-list search. Paths use "/"; file names compare exactly on cleaned
// paths.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/records.h"

namespace sv {

// One explorer file (the playlist sort reuses it and keeps the entry's length in FileSize).
struct TFileInfo {
  std::string FileName;   // with extension, without folder
  std::string Folder;     // with a trailing "/"
  uint32_t FileSize = 0;  // bytes, the low 32 bits
  DateTime Modified{};    // the last-write time
  bool Selekted = false;  // the row's check mark
  std::string FullPath() const { return Folder + FileName; }
};
using TExplData = std::vector<TFileInfo>;

// The sort modes, as the settings store them.
enum TFileSort : uint8_t { sAtoZ = 0, sZtoA = 1, sOld = 2, sNew = 3, sShortest = 4, sLongest = 5 };
// The list the current song belongs to. The "1" values mark a song double-clicked in that list:
// the next step of its list play plays it instead of advancing.
enum TFileSource : uint8_t { fsNone = 0, fsExplorerList = 1, fsExplorerList1 = 2, fsPlayList = 3, fsPlayList1 = 4 };

// A stored sort mode; a value outside the modes is sAtoZ.
TFileSort FileSortOf(int32_t stored);

// Names compare lower-cased (the letters A to Z only), then by UTF-16 code units.
bool NameLess(std::string_view a, std::string_view b);
// The order of the records by the mode (indices into files); the length modes order by FileSize
// when byLength, else they keep the order. Records with equal keys may come in any order.
std::vector<size_t> SortedOrder(const std::vector<TFileInfo>& files, TFileSort mode, bool byLength);
// Reorders the records by SortedOrder.
void SortFileInfos(std::vector<TFileInfo>& files, TFileSort mode, bool byLength);

// The column of a header click; the explorer's check column changes no mode.
enum class TSortColumn { Name, Length, Date };
TFileSort SortModeAfterHeaderClick(TFileSort mode, TSortColumn column);

// The explorer's next and previous rows from row s: repeat-all wraps, checked-only skips rows
// without a check mark. A result equal to s means there is none (also for an s outside the list).
int NextExplorerIndex(int s, const std::vector<bool>& checked, bool checkedOnly, bool repeatAll);
int PrevExplorerIndex(int s, const std::vector<bool>& checked, bool checkedOnly, bool repeatAll);

// One path button: the folder's component as it is (the button doubles "&") and the path up to
// and including it, with a trailing "/". The root "/" is a component of its own.
struct TPathSegment {
  std::string Caption;
  std::string Path;
};
// The shown components of a folder: the last `buttons` of them.
std::vector<TPathSegment> PathButtonSegments(std::string_view folder, size_t buttons = 8);
// The folder a button's path names: trailing "/" removed, the root kept.
std::string FolderOfButtonPath(std::string_view path);

// "%d:%.2d" of whole seconds (minutes unpadded).
std::string LengthText(uint32_t seconds);
// A stored length "m:ss" (two integers separated by ":"); false for anything else.
bool ParseLengthText(std::string_view text, uint32_t& seconds);
// The length cell of an entry whose length is still being read.
inline constexpr std::string_view kPendingLength = "?";

// The path lexically normalised, without a trailing "/" (the root stays "/").
std::string CleanPath(std::string_view path);
// File names compare exactly on cleaned paths.
bool SameFileName(std::string_view a, std::string_view b);
// A MIDI, arrangement or MP3 file name.
bool IsSongFile(std::string_view fileName);
// The folder of a path with a trailing "/".
std::string FolderOf(std::string_view path);
// Whether the path lies in the folder or below it (the folder with or without its trailing "/"):
// "/a/rock2/s.mid" is not in "/a/rock".
bool IsInFolder(std::string_view path, std::string_view folder);

// The in-list search: a case-insensitive substring test (letters A to Z), from 3 characters on.
inline constexpr size_t kMinSearchLength = 3;
std::string LowerAZ(std::string_view text);
bool PathHasSearchText(std::string_view path, std::string_view text);

}  // namespace sv
