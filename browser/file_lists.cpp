/*
 * Works on plain strings, indices and records. Sorting arranges indices first and moves the
 * records afterwards; list play steps over a vector of check marks and returns the row it started
 * from when there is no other; paths are split and compared as text, without touching the disk.
 */
#include "browser/file_lists.h"

#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/file_names.h"

namespace sv {

TFileSort FileSortOf(int32_t stored) {
  // Checked before the cast, which would wrap 257 to 1, a valid mode.
  return stored >= sAtoZ && stored <= sLongest ? static_cast<TFileSort>(stored) : sAtoZ;
}

// Works on UTF-8 bytes: those of other letters lie outside A to Z and pass unchanged.
std::string LowerAZ(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool NameLess(std::string_view a, std::string_view b) {
  const std::string la = LowerAZ(a), lb = LowerAZ(b);
  // QString holds UTF-16 code units, and its ordering compares them one by one.
  return QString::fromUtf8(la.data(), static_cast<qsizetype>(la.size())) <
         QString::fromUtf8(lb.data(), static_cast<qsizetype>(lb.size()));
}

std::vector<size_t> SortedOrder(const std::vector<TFileInfo>& files, TFileSort mode, bool byLength) {
  std::vector<size_t> order(files.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto sortBy = [&](auto less) {
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return less(files[x], files[y]); });
  };
  switch (mode) {
    case sAtoZ:
      sortBy([](const TFileInfo& x, const TFileInfo& y) { return NameLess(x.FileName, y.FileName); });
      break;
    case sZtoA:
      // The names are swapped rather than the result negated: std::sort needs less to be false for
      // equal keys.
      sortBy([](const TFileInfo& x, const TFileInfo& y) { return NameLess(y.FileName, x.FileName); });
      break;
    case sOld:
      sortBy([](const TFileInfo& x, const TFileInfo& y) { return x.Modified < y.Modified; });
      break;
    case sNew:
      sortBy([](const TFileInfo& x, const TFileInfo& y) { return y.Modified < x.Modified; });
      break;
    case sShortest:
      if (byLength) sortBy([](const TFileInfo& x, const TFileInfo& y) { return x.FileSize < y.FileSize; });
      break;
    case sLongest:
      if (byLength) sortBy([](const TFileInfo& x, const TFileInfo& y) { return y.FileSize < x.FileSize; });
      break;
  }
  return order;
}

void SortFileInfos(std::vector<TFileInfo>& files, TFileSort mode, bool byLength) {
  const std::vector<size_t> order = SortedOrder(files, mode, byLength);
  std::vector<TFileInfo> sorted;
  sorted.reserve(files.size());
  // Each index occurs once in order, so no record is moved from twice. The order is complete
  // before the first move, as sorting reads the records.
  for (size_t i : order) sorted.push_back(std::move(files[i]));
  files = std::move(sorted);
}

// A click reverses the column's default order if that is current, and otherwise selects it: Date's
// default is sNew, so from sLongest a first click gives sNew and a second sOld.
TFileSort SortModeAfterHeaderClick(TFileSort mode, TSortColumn column) {
  switch (column) {
    case TSortColumn::Name:
      return mode == sAtoZ ? sZtoA : sAtoZ;
    case TSortColumn::Length:
      return mode == sShortest ? sLongest : sShortest;
    case TSortColumn::Date:
      return mode == sNew ? sOld : sNew;
  }
  return mode;
}

namespace {

// Row s is never skipped, so a full circle without another checked row ends there instead of
// running forever.
bool Skipped(int i, int s, const std::vector<bool>& checked, bool checkedOnly) {
  return checkedOnly && !checked[static_cast<size_t>(i)] && i != s;
}

}  // namespace

// With rows 0 and 3 of four checked and checkedOnly set, s = 0 gives 3; s = 3 gives 0 with
// repeatAll and 3 without.
int NextExplorerIndex(int s, const std::vector<bool>& checked, bool checkedOnly, bool repeatAll) {
  const int n = static_cast<int>(checked.size());
  if (s < 0 || s >= n) return s;
  int i = s;
  do {
    if (i + 1 == n) {
      if (!repeatAll) return s;
      i = 0;
    } else {
      ++i;
    }
  } while (Skipped(i, s, checked, checkedOnly));
  return i;
}

int PrevExplorerIndex(int s, const std::vector<bool>& checked, bool checkedOnly, bool repeatAll) {
  const int n = static_cast<int>(checked.size());
  if (s < 0 || s >= n) return s;
  int i = s;
  do {
    if (i == 0) {
      if (!repeatAll) return s;
      // One past the last row, as the decrement below follows.
      i = n;
    }
    --i;
  } while (Skipped(i, s, checked, checkedOnly));
  return i;
}

// "/home/me/music" with two buttons splits into "/", "home", "me" and "music", and shows "me" with
// "/home/me/" and "music" with "/home/me/music/".
std::vector<TPathSegment> PathButtonSegments(std::string_view folder, size_t buttons) {
  std::vector<std::string> parts;
  size_t pos = 0;
  if (!folder.empty() && folder.front() == '/') {
    parts.emplace_back("/");
    pos = 1;
  }
  while (pos < folder.size()) {
    const size_t end = std::min(folder.find('/', pos), folder.size());
    // Empty parts from doubled slashes are dropped.
    if (end > pos) parts.emplace_back(folder.substr(pos, end - pos));
    pos = end + 1;
  }
  std::vector<TPathSegment> shown;
  const size_t hidden = parts.size() > buttons ? parts.size() - buttons : 0;
  std::string path;
  for (size_t k = 0; k < parts.size(); ++k) {
    // Hidden parts are added too, since each shown path starts at the top.
    path += parts[k] == "/" ? "/" : parts[k] + "/";
    if (k >= hidden) shown.push_back({parts[k], path});
  }
  return shown;
}

std::string FolderOfButtonPath(std::string_view path) {
  std::string p(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string LengthText(uint32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%u:%.2u", seconds / 60, seconds % 60);
  return text;
}

// Seconds may exceed 59: "3:75" gives 180 + 75 = 255. On failure seconds keeps its old value.
bool ParseLengthText(std::string_view text, uint32_t& seconds) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  auto number = [](std::string_view digits, uint32_t& value) {
    // Six digits at most keep minutes * 60 + secs within 32 bits: 999999 in both gives 60999939.
    if (digits.empty() || digits.size() > 6) return false;
    value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return true;
  };
  uint32_t minutes = 0, secs = 0;
  if (!number(text.substr(0, colon), minutes) || !number(text.substr(colon + 1), secs)) return false;
  seconds = minutes * 60 + secs;
  return true;
}

std::string CleanPath(std::string_view path) {
  std::string p = std::filesystem::path(path).lexically_normal().string();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

namespace {

// A path that lexical normalisation leaves as it is (the common case, checked without building one).
bool IsCleanPath(std::string_view p) {
  if (p.empty() || p.starts_with("./") || p.starts_with("../") || p == "." || p == "..") return false;
  if (p.size() > 1 && p.back() == '/') return false;
  if (p.ends_with("/.") || p.ends_with("/..")) return false;
  return p.find("//") == std::string_view::npos && p.find("/./") == std::string_view::npos &&
         p.find("/../") == std::string_view::npos;
}

}  // namespace

bool SameFileName(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // Two clean paths that differ as text cannot become equal by cleaning, so the costlier
  // normalisation is skipped.
  if (IsCleanPath(a) && IsCleanPath(b)) return false;
  return CleanPath(a) == CleanPath(b);
}

bool IsSongFile(std::string_view fileName) {
  return IsMidiFileName(fileName) || IsArrangementFileName(fileName) || IsMp3FileName(fileName);
}

// A bare name gives an empty string, so the result plus the name always rebuilds the path.
std::string FolderOf(std::string_view path) {
  const size_t sep = path.rfind('/');
  return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

bool IsInFolder(std::string_view path, std::string_view folder) {
  if (folder.empty()) return false;
  // The character after the folder must be the slash, and a path equal to the folder is not in it.
  if (folder.back() != '/') return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
  return path.size() > folder.size() && path.starts_with(folder);
}

bool PathHasSearchText(std::string_view path, std::string_view text) {
  if (text.size() < kMinSearchLength) return false;
  return LowerAZ(path).find(LowerAZ(text)) != std::string::npos;
}

}  // namespace sv
