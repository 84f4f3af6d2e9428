#pragma once
// A playlist's entries as the file tab lists them, made without widgets: each stored path checked,
// its file dated, a stored length kept while the file keeps its date, the entries sorted by the
// tab's mode with their cells written anew. A long list costs a few file-system calls an entry and
// a sort of all of them: the tab lists and sorts on a thread of its own while the window goes on
// (RunWhileServing).
#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <type_traits>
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

// How often the GUI thread looks at its events while a job runs.
inline constexpr std::chrono::milliseconds kServeStep{10};

// Runs job(stop) on a thread of its own while the GUI thread serves its events other than the
// user's input: the window paints, timers, signals and queued results are served, and no click
// edits the list meanwhile. Once `superseded` holds (a newer read, the closing) the job is asked
// to stop and waited for, and there is no result. An exception of the job comes back here.
template <class F>
auto RunWhileServing(F job, const std::function<bool()>& superseded) -> std::optional<std::invoke_result_t<F&, std::stop_token>> {
  using R = std::invoke_result_t<F&, std::stop_token>;
  std::promise<R> promise;
  std::future<R> result = promise.get_future();
  std::jthread worker([&promise, &job](std::stop_token stop) {
    try {
      promise.set_value(job(stop));
    } catch (...) {
      promise.set_exception(std::current_exception());
    }
  });
  while (result.wait_for(kServeStep) != std::future_status::ready) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (superseded()) return std::nullopt;
  }
  return result.get();
}

}  // namespace sv
