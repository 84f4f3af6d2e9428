#include "browser/playlist_listing.h"

#include <algorithm>
#include <exception>

#include "browser/playlist_file.h"
#include "browser/short_date.h"
#include "common/file_names.h"

namespace sv {

TPlaylistEntry DatedEntry(const std::string& path) {
  TPlaylistEntry e;
  e.Path = path;
  if (FileDate(path, e.Date)) e.DateCell = ShortDateText(e.Date);
  return e;
}

namespace {

// Entries are song files, whose last component a lexical normalisation keeps: only those that end
// with the path's file name can name it, and the others are passed over at once.
class TNamesFile {
 public:
  explicit TNamesFile(const std::string& path) : path_(path), name_(FileNameOnly(CleanPath(path))) {}
  bool operator()(const TPlaylistEntry& e) const { return e.Path.ends_with(name_) && SameFileName(e.Path, path_); }

 private:
  const std::string& path_;
  const std::string name_;
};

}  // namespace

int FirstEntryOf(const std::vector<TPlaylistEntry>& entries, const std::string& path) {
  const auto found = std::find_if(entries.begin(), entries.end(), TNamesFile(path));
  return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

int LastEntryOf(const std::vector<TPlaylistEntry>& entries, const std::string& path) {
  const auto found = std::find_if(entries.rbegin(), entries.rend(), TNamesFile(path));
  return found == entries.rend() ? -1 : static_cast<int>(entries.rend() - found) - 1;
}

void SortEntries(std::vector<TPlaylistEntry>& entries, TFileSort mode) {
  std::vector<TFileInfo> keys;
  keys.reserve(entries.size());
  for (const TPlaylistEntry& e : entries) {
    TFileInfo f;
    f.FileName = FileNameOnly(e.Path);
    f.FileSize = e.Length;
    f.Modified = e.Date;
    keys.push_back(std::move(f));
  }
  std::vector<TPlaylistEntry> sorted;
  sorted.reserve(entries.size());
  for (size_t i : SortedOrder(keys, mode, true)) {
    TPlaylistEntry e = std::move(entries[i]);
    if (e.Date != DateTime{}) e.DateCell = ShortDateText(e.Date);
    if (!e.Reading) e.LengthCell = QString::fromStdString(LengthText(e.Length));
    sorted.push_back(std::move(e));
  }
  entries = std::move(sorted);
}

TListedPlaylist ListPlaylist(const std::string& file, TFileSort mode, const std::string& loadedSong, std::stop_token stop) {
  TListedPlaylist out;
  try {
    std::string bytes;
    if (!ReadPlaylistFile(file, bytes, out.Error)) return out;
    const std::vector<TPlaylistLine> lines = ParsePlaylistText(DecodePlaylistBytes(bytes));
    bytes = {};
    out.HasLines = !lines.empty();
    for (const TPlaylistLine& line : lines) {
      if (stop.stop_requested()) return out;
      if (line.Path.empty()) continue;
      if (CheckPlaylistEntry(line.Path) != TEntryCheck::Ok) {
        out.LeftOut.push_back(line.Path);
        continue;
      }
      TPlaylistEntry e = DatedEntry(line.Path);
      uint32_t stored = 0;
      // A stored length counts only while the file keeps the date it was stored with.
      if (line.HasFields && line.LengthText != kPendingLength && e.Date != DateTime{} &&
          StoredDateMatches(line.DateText, e.Date) && ParseLengthText(line.LengthText, stored)) {
        e.Length = stored;
        e.LengthCell = QString::fromStdString(line.LengthText);
      } else {
        e.Reading = true;  // asked for once the entry is listed, where its length finds it
        e.LengthCell = QString::fromUtf8(kPendingLength.data(), static_cast<qsizetype>(kPendingLength.size()));
      }
      out.Entries.push_back(std::move(e));
    }
    SortEntries(out.Entries, mode);
    out.LoadedRow = loadedSong.empty() ? -1 : LastEntryOf(out.Entries, loadedSong);
  } catch (const std::exception& ex) {
    // A list too large for the memory left is not read.
    out = {};
    out.Error = "The playlist " + file + " could not be read: " + ex.what();
  }
  return out;
}

}  // namespace sv
