/*
 * Searches folder trees for song files by name pattern. FindSongFiles gathers the folders first,
 * then lists each one and keeps names that are song files and match. Listing reports failure by
 * its return value, so an unreadable folder is passed over; the cancel flag is polled between
 * folders, and a stopped search returns what it has so far.
 */
#include "browser/file_search.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <filesystem>

#include "browser/file_lists.h"

namespace sv {
namespace fs = std::filesystem;

namespace {

// Matching works on whole code points, so ? stands for one character beyond the 16-bit range too.
std::u32string Folded(std::string_view text) {
  const QList<uint> ucs = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
  std::u32string out;
  out.reserve(static_cast<size_t>(ucs.size()));
  for (uint cp : ucs) out += QChar::toCaseFolded(static_cast<char32_t>(cp));
  return out;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Entries of one folder: files (links followed) or folders (links skipped), sorted by name.
bool ListEntries(const std::string& folder, bool folders, std::vector<std::string>& names) {
  names.clear();
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return false;
    // Kept apart from ec, so an entry whose type cannot be read is left out without ending the
    // listing.
    std::error_code typeError;
    // Skipping linked folders keeps a link to a parent from sending the walk round in circles.
    const bool take = folders ? it->is_directory(typeError) && !it->is_symlink(typeError) : it->is_regular_file(typeError);
    if (take) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return true;
}

void CollectFolders(const std::string& folder, const std::atomic<bool>& cancel, std::vector<std::string>& out) {
  std::vector<std::string> subs;
  if (cancel.load(std::memory_order_relaxed) || !ListEntries(folder, true, subs)) return;
  for (const std::string& s : subs) {
    out.push_back(Joined(folder, s));
    CollectFolders(out.back(), cancel, out);
  }
}

}  // namespace

std::string SearchPattern(const std::string& phrase) {
  if (IsSongFile(phrase) || (!phrase.empty() && phrase.back() == '*')) return phrase;
  return phrase + "*.???";
}

// Only the latest star is retried: on a mismatch it takes one more character and matching resumes
// behind it. For "abcb" and "*b", the first b matches too early, so the star grows to "abc" and
// the last b fits.
bool MatchesNamePattern(std::string_view name, std::string_view pattern) {
  const std::u32string n = Folded(name), p = Folded(pattern);
  size_t i = 0, j = 0, star = std::u32string::npos, resume = 0;
  while (i < n.size()) {
    if (j < p.size() && p[j] == U'*') {
      star = j++;
      resume = i;
    } else if (j < p.size() && (p[j] == U'?' || p[j] == n[i])) {
      ++i;
      ++j;
    } else if (star != std::u32string::npos) {
      j = star + 1;
      i = ++resume;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == U'*') ++j;
  return j == p.size();
}

bool ListFolderFiles(const std::string& folder, std::vector<std::string>& names) { return ListEntries(folder, false, names); }
bool ListSubfolders(const std::string& folder, std::vector<std::string>& names) { return ListEntries(folder, true, names); }

std::vector<std::string> FoldersBelow(const std::string& top, const std::atomic<bool>& cancel) {
  std::vector<std::string> out;
  CollectFolders(top, cancel, out);
  return out;
}

std::vector<std::string> FindSongFiles(const std::string& top, const std::string& pattern, const std::atomic<bool>& cancel) {
  std::vector<std::string> folders{top};
  const std::vector<std::string> below = FoldersBelow(top, cancel);
  folders.insert(folders.end(), below.begin(), below.end());
  std::vector<std::string> found, names;
  for (const std::string& folder : folders) {
    if (cancel.load(std::memory_order_relaxed)) break;
    if (!ListFolderFiles(folder, names)) continue;
    // The song test is needed beside the pattern, as "*" matches every name.
    for (const std::string& name : names)
      if (IsSongFile(name) && MatchesNamePattern(name, pattern)) found.push_back(Joined(folder, name));
  }
  return found;
}

}  // namespace sv
