#pragma once
// A playlist's entries as the file tab lists them, made without widgets: each stored path checked,
// its file dated, a stored length kept while the file keeps its date, the entries sorted by the
// tab's mode with their cells written anew. A long list costs a few file-system calls an entry and
// a sort of all of them: the tab lists and sorts on a thread of its own while the window goes on
// (program/pumped_call.h).
#include <stop_token>
#include <string>
#include <vector>

#include "browser/file_lists.h"
#include "browser/list_grids.h"

namespace sv {

// An entry for a path that may be listed, dated by its file; without an id and a length.
TPlaylistEntry DatedEntry(const std::string& path);

// The first (last) entry naming the path (file-name comparison); -1 when none does.
int FirstEntryOf(const std::vector<TPlaylistEntry>& entries, const std::string& path);
int LastEntryOf(const std::vector<TPlaylistEntry>& entries, const std::string& path);

// Reorders the entries by mode and writes their cells anew: the date cell of each dated entry,
// and the length cell from the length (one still being read keeps its "?").
void SortEntries(std::vector<TPlaylistEntry>& entries, TFileSort mode);

struct TListedPlaylist {
  std::vector<TPlaylistEntry> Entries;  // in the sort order, without ids
  std::vector<std::string> LeftOut;     // stored paths that are not listed
  int LoadedRow = -1;                   // the last entry naming the loaded song
  bool HasLines = false;                // the file was read and holds lines
  std::string Error;                    // why the file was not read (no entries then)
};
// Reads the playlist file and lists its entries sorted by mode. Once stop is requested it ends
// early with what it has, which the caller drops.
TListedPlaylist ListPlaylist(const std::string& file, TFileSort mode, const std::string& loadedSong, std::stop_token stop);

}  // namespace sv
