// The file tab's play order: which list the loaded song belongs to, the two list-play commands,
// the next and previous songs, the double-clicks that open one song, and the actions' states.
#include <QAction>
#include <QCheckBox>
#include <QToolButton>
#include <utility>

#include "browser/files_tab_frame.h"
#include "browser/files_tab_host.h"
#include "browser/playlist_listing.h"

namespace sv {

// With no song loaded the answer is false for whatever path is given, an empty one included.
bool TtabFilesFrame::SameAsLoaded(const std::string& path) const {
  const std::string loaded = host_.LoadedSong();
  return !loaded.empty() && SameFileName(loaded, path);
}

// The same file can stand in the playlist more than once, so the entry remembered from the last
// load is tried first, by its id. Only when that entry is gone or names another song does the path
// decide: with the song at rows 2 and 5, last gives 5, otherwise 2. A negative row means the song
// is not in the list.
int TtabFilesFrame::LoadedEntryRow(bool last) const {
  const std::string loaded = host_.LoadedSong();
  if (loaded.empty()) return -1;
  const auto known = rowOfId_.find(listEntryId_);
  // ChangeEntries rebuilds this map after the change itself has run, so a row from it is checked
  // against the list's size and the entry's path before it is used.
  if (known != rowOfId_.end() && known->second < entries_.size() && SameFileName(entries_[known->second].Path, loaded))
    return static_cast<int>(known->second);
  return last ? LastEntryOf(entries_, loaded) : FirstEntryOf(entries_, loaded);
}

// An entryId of 0 means the song does not come from a playlist entry, and the remembered entry
// then stays. The search at the end may rewrite FileSource by its own rules, so callers that need
// a certain list set FileSource again after this returns.
TSongOpen TtabFilesFrame::LoadSong(const std::string& path, uint64_t entryId) {
  // The entry is the list's place from here on: the loader's finding of the song takes it.
  const uint64_t entryWas = std::exchange(listEntryId_, entryId != 0 ? entryId : listEntryId_);
  // The stop that opening presses must not end the list play the tab is running.
  const bool was = std::exchange(listLoading_, true);
  TSongOpen opened = host_.ReadMidiFile(path);
  // The former value goes back rather than false, so that a load nested in another leaves the
  // outer one still guarded.
  listLoading_ = was;
  // The loader's word is not enough: the song counts as opened only when the host now names this
  // path as the loaded one.
  if (opened == TSongOpen::Opened && !SameAsLoaded(path)) opened = TSongOpen::Failed;
  // The song loaded before is still the current one, so its entry becomes the list's place again.
  if (opened != TSongOpen::Opened) listEntryId_ = entryWas;
  // The MIDI loader ends by finding the song; an MP3 load does not, nor a song the user kept.
  if (opened != TSongOpen::Failed) FindMidiFileSource(true);
  return opened;
}

// The row must lie inside the list; it is not checked here. Passing the id along with the path
// keeps two entries of the same file apart.
TSongOpen TtabFilesFrame::LoadEntry(int row) {
  const TPlaylistEntry& e = entries_[static_cast<size_t>(row)];
  return LoadSong(e.Path, e.Id);
}

void TtabFilesFrame::StartNormalPlayback() { host_.PlaySong(false); }

void TtabFilesFrame::ReleaseToggles() {
  PlayFiles->setChecked(false);
  PlayListFiles->setChecked(false);
}

// Ends list play from within the stepping code. The editing controls stay as they are here;
// ListPlayOver is the one that gives them back.
void TtabFilesFrame::EndListPlay() {
  host_.SetPrevSongEnabled(false);
  ReleaseToggles();
}

// The counterpart of the EnableItems(false) with which both list-play commands start; without it
// the playlist could not be edited again.
void TtabFilesFrame::ListPlayOver() {
  EnableItems(true);
  ReleaseToggles();
}

// Settles FileSource for the loaded song. With select it also selects the song's rows, shows its
// number and moves the glow; without it only FileSource changes, so the user's selection stays.
// With no song loaded nothing changes at all, FileSource included.
void TtabFilesFrame::FindMidiFileSource(bool select) {
  const std::string loaded = host_.LoadedSong();
  if (loaded.empty()) return;
  bool inExplorer = false, inPlaylist = false;
  int explorerRow = -1, playlistRow = -1;
  // The explorer shows one folder, so its rows are searched only when the song lies in that
  // folder. Both paths are cleaned first so that two spellings of one folder compare equal.
  if (!SelDir.empty() && CleanPath(FolderOf(loaded)) == CleanPath(SelDir)) {
    explorerRow = ExplorerRowOf(loaded);
    if (explorerRow >= 0) {
      inExplorer = true;
      if (select) ExplGrid->SelectRow(explorerRow);
    }
  }
  playlistRow = LoadedEntryRow(true);
  inPlaylist = playlistRow >= 0;
  if (select && inPlaylist) SelectEntry(playlistRow);
  // For a song in both lists the glowing list wins, and the explorer wins when neither glows. A
  // glowing list that does not hold the song gives way to the other one.
  if (explorerGlow_ && inExplorer)
    FileSource = fsExplorerList;
  else if (playlistGlow_ && inPlaylist)
    FileSource = fsPlayList;
  else if (inExplorer)
    FileSource = fsExplorerList;
  else if (inPlaylist)
    FileSource = fsPlayList;
  else
    FileSource = fsNone;
  if (!select) return;
  // The row counter shows where the song is in the list it belongs to, 0 outside the lists.
  host_.ShowTrackNumber(FileSource == fsExplorerList ? explorerRow + 1 : FileSource == fsPlayList ? playlistRow + 1 : 0);
  switch (FileSource) {
    case fsNone:
      SetGlows(false, false);
      break;
    case fsExplorerList:
      SetGlows(true, false);
      StoreRowAndDeselect(sgMidiFiles);
      break;
    case fsPlayList:
      StoreRowAndDeselect(ExplGrid);
      SetGlows(false, true);
      break;
    default:
      break;
  }
}

// The next song of a list belongs to that list, also when it lies in the other one too.
void TtabFilesFrame::KeepListSource(TFileSource source) {
  // Set after the load, because the search that LoadSong runs goes by the glow and may have
  // settled on the other list.
  FileSource = source;
  if (source == fsPlayList) {
    StoreRowAndDeselect(ExplGrid);
    SetGlows(false, true);
  } else {
    StoreRowAndDeselect(sgMidiFiles);
    SetGlows(true, false);
  }
}

// Dropping the source makes a following PlayNextSong return false at once, so the end of the
// stopped song starts nothing.
void TtabFilesFrame::StopAll() {
  if (listLoading_) return;
  FileSource = fsNone;
  ReleaseToggles();
}

// A playlist goes on for its own toggle or for the save-audio toggle, the explorer only for its
// own. The sources ending in 1 count as their lists. With the explorer as source and only
// PlayListFiles checked the answer is no, and both toggles are released.
bool TtabFilesFrame::PlayFromList() {
  const bool go = ((FileSource == fsPlayList || FileSource == fsPlayList1) && (PlayListFiles->isChecked() || host_.SavePlaylistAudio())) ||
                  ((FileSource == fsExplorerList || FileSource == fsExplorerList1) && PlayFiles->isChecked());
  if (!go) ReleaseToggles();
  return go;
}

// Finds the loaded song's row, picks the row to play, loads it, restores the source the load may
// have changed and starts it. True means that a song was started; on false nothing was.
bool TtabFilesFrame::PlayNextSong() {
  if (FileSource == fsNone) return false;
  bool advance = true;
  // A source ending in 1 marks a song that was double-clicked and has yet to play: it is played
  // itself instead of the one after it. The mark is used up here, so the next call steps on as
  // usual.
  if (FileSource == fsExplorerList1 || FileSource == fsPlayList1) {
    FileSource = FileSource == fsPlayList1 ? fsPlayList : fsExplorerList;
    advance = false;
  }
  if (host_.LoadedSong().empty()) return false;
  // A playlist is written once through, whatever the repeat says.
  const bool repeat = host_.RepeatAll() && !(FileSource == fsPlayList && host_.SavePlaylistAudio());
  int row = -1;
  if (FileSource == fsPlayList) {
    int i = LoadedEntryRow(false);
    if (i < 0) {
      FileSource = fsNone;
      EndListPlay();
      return false;
    }
    // Without advancing, the entry double-clicked (the selected one) plays.
    if (const int sel = sgMidiFiles->SelectedRow(); !advance && sel >= 0 && sel < static_cast<int>(entries_.size())) i = sel;
    // A song that does not open is passed over, once round the list at most.
    for (int tries = 0;; ++tries) {
      // Read anew on each pass, so that the bounds follow the list as it stands after a load.
      const int count = static_cast<int>(entries_.size());
      // Without this bound repeat would go round forever when nothing opens: with three such
      // entries it gives up after three tries.
      if (tries >= count) {
        EndListPlay();
        return false;
      }
      // At the last row repeat wraps through -1: with 3 entries and i at 2, i becomes -1 and the
      // step below makes it 0.
      if (advance && i >= count - 1) {
        if (!repeat) {
          EndListPlay();
          return false;
        }
        i = -1;
      }
      if (advance) ++i;
      // The double-clicked entry gets one try; if it does not open, the following passes step on
      // from it.
      advance = true;
      SelectEntry(i);
      host_.SetPrevSongEnabled(repeat || i > 0);
      if (host_.SongPlaying()) host_.StopPlayback();
      const TSongOpen opened = LoadEntry(i);
      if (opened == TSongOpen::Opened) break;
      // The user kept the changed song: the list play ends there.
      if (opened == TSongOpen::Kept) {
        EndListPlay();
        return false;
      }
    }
    SetEntryDuration(i, host_.LengthText());
    KeepListSource(fsPlayList);
    row = i;
  } else {
    const int i = ExplorerRowOf(host_.LoadedSong());
    if (i < 0) {
      FileSource = fsNone;
      EndListPlay();
      return false;
    }
    // A negative e asks the loop to work out the next row; after a double-click the selected row
    // is taken as it is.
    int e = advance ? -1 : ExplGrid->SelectedRow();
    int from = i;
    for (int tries = 0;; ++tries) {
      if (tries >= static_cast<int>(ExplData.size())) {
        EndListPlay();
        return false;
      }
      if (e < 0 || e >= static_cast<int>(ExplData.size())) {
        e = NextExplorerIndex(from, ExplorerChecks(), cbPlayCheckedOnly->isChecked(), repeat);
        // Getting the starting row back means there is no further song to go to.
        if (e == from) {
          EndListPlay();
          return false;
        }
      }
      ExplGrid->SelectRow(e);
      host_.SetPrevSongEnabled(repeat || e > 0);
      // While the source is none, a PlayNextSong called because the old song ends returns at once
      // and cannot step a second time.
      FileSource = fsNone;
      if (host_.SongPlaying()) host_.StopPlayback();
      const TSongOpen opened = LoadSong(ExplData[static_cast<size_t>(e)].FullPath());
      if (opened == TSongOpen::Opened) break;
      if (opened == TSongOpen::Kept) {
        EndListPlay();
        return false;
      }
      // The search goes on from the row that failed, which passes over it.
      from = e;
      e = -1;
    }
    KeepListSource(fsExplorerList);
    row = e;
  }
  // Only a playlist is ever written to files; the explorer's songs are played aloud even with the
  // save toggle on.
  host_.PlaySong(FileSource == fsPlayList && host_.SavePlaylistAudio());
  host_.ShowTrackNumber(row + 1);
  UpdateActions();
  return true;
}

// Steps back by the same source rules as PlayNextSong, but a song that does not open ends the list
// play instead of being passed over.
void TtabFilesFrame::PlayPrevSong() {
  if (host_.LoadedSong().empty() || FileSource == fsNone) return;
  const bool repeat = host_.RepeatAll();
  if (FileSource == fsPlayList) {
    int i = LoadedEntryRow(false);
    if (i < 0) {
      FileSource = fsNone;
      EndListPlay();
      return;
    }
    // In a list of 4, row 2 goes to 1, and row 0 goes to 3 with repeat or ends the list play
    // without it.
    if (i > 0) {
      --i;
    } else if (!repeat) {
      EndListPlay();
      return;
    } else {
      i = static_cast<int>(entries_.size()) - 1;
    }
    SelectEntry(i);
    host_.SetPrevSongEnabled(i > 0 || repeat);
    host_.StopPlayback();
    if (LoadEntry(i) != TSongOpen::Opened) {
      EndListPlay();
      return;
    }
    SetEntryDuration(i, host_.LengthText());
    StartNormalPlayback();
    host_.ShowTrackNumber(i + 1);
    return;
  }
  if (FileSource != fsExplorerList && FileSource != fsExplorerList1) return;
  const int n = ExplorerRowOf(host_.LoadedSong());
  if (n < 0) {
    FileSource = fsNone;
    EndListPlay();
    return;
  }
  const int a = PrevExplorerIndex(n, ExplorerChecks(), cbPlayCheckedOnly->isChecked(), repeat);
  if (a == n) {
    EndListPlay();
    return;
  }
  ExplGrid->SelectRow(a);
  host_.SetPrevSongEnabled(a > 0 || repeat);
  // Cleared for the stop, so that the ending song does not start a next one, and set again before
  // the load.
  FileSource = fsNone;
  host_.StopPlayback();
  FileSource = fsExplorerList;
  if (LoadSong(ExplData[static_cast<size_t>(a)].FullPath()) != TSongOpen::Opened) {
    EndListPlay();
    return;
  }
  StartNormalPlayback();
  host_.ShowTrackNumber(a + 1);
}

bool TtabFilesFrame::CanPlayNext() { return CanStep(true); }
bool TtabFilesFrame::CanPlayPrev() { return CanStep(false); }

// Asking can change what is shown: with no source yet, the search selects the song's rows and
// moves the glow. In the playlist repeat alone is enough for yes, even for a single entry, as long
// as the song is in the list.
bool TtabFilesFrame::CanStep(bool next) {
  if (host_.LoadedSong().empty()) return false;
  if (FileSource == fsNone) FindMidiFileSource(true);
  const bool repeat = host_.RepeatAll();
  if (FileSource == fsExplorerList) {
    const int i = ExplorerRowOf(host_.LoadedSong());
    if (i < 0) return false;
    const std::vector<bool> checks = ExplorerChecks();
    const bool only = cbPlayCheckedOnly->isChecked();
    return (next ? NextExplorerIndex(i, checks, only, repeat) : PrevExplorerIndex(i, checks, only, repeat)) != i;
  }
  if (FileSource == fsPlayList) {
    const int i = LoadedEntryRow(false);
    return i >= 0 && (repeat || (next ? i < static_cast<int>(entries_.size()) - 1 : i > 0));
  }
  return false;
}

// Answers for both directions at once and, on the way, selects the song's row and sets FileSource.
// With no source yet the explorer is tried before the playlist.
void TtabFilesFrame::CanPlayPrevNext(bool& prev, bool& next) {
  prev = next = false;
  const std::string loaded = host_.LoadedSong();
  if (loaded.empty()) return;
  const bool repeat = host_.RepeatAll();
  const int row = ExplorerRowOf(loaded);
  if ((FileSource == fsNone || FileSource == fsExplorerList) && row >= 0) {
    ExplGrid->SelectRow(row);
    FileSource = fsExplorerList;
    const std::vector<bool> checks = ExplorerChecks();
    prev = PrevExplorerIndex(row, checks, cbPlayCheckedOnly->isChecked(), repeat) != row;
    next = NextExplorerIndex(row, checks, cbPlayCheckedOnly->isChecked(), repeat) != row;
    return;
  }
  // An explorer song that is no longer among the rows shown may still be found in the playlist.
  if (FileSource == fsExplorerList) FileSource = fsNone;
  if (FileSource != fsNone && FileSource != fsPlayList) return;
  const int i = LoadedEntryRow(true);
  if (i < 0) return;
  SelectEntry(i);
  FileSource = fsPlayList;
  prev = repeat || i > 0;
  next = repeat || i < static_cast<int>(entries_.size()) - 1;
}

// Works as a switch: pressed while a song of either list plays, it stops; otherwise it starts the
// explorer's list play.
void TtabFilesFrame::PlayFilesExecute() {
  if (host_.SongPlaying() && (FileSource == fsExplorerList || FileSource == fsPlayList)) {
    host_.PressStop();
    ReleaseToggles();
    return;
  }
  // PlayFromList goes on through the explorer only while this is checked, so each failure below
  // has to clear it again.
  PlayFiles->setChecked(true);
  FileSource = fsExplorerList;
  // With the checked-only box the play starts at the first checked file, whatever row is selected:
  // with rows 3 and 5 checked and row 4 selected it starts at 3.
  if (cbPlayCheckedOnly->isChecked()) {
    const auto first = std::find_if(ExplData.begin(), ExplData.end(), [](const TFileInfo& f) { return f.Selekted; });
    if (first == ExplData.end()) {
      PlayFiles->setChecked(false);
      return;
    }
    ExplGrid->SelectRow(static_cast<int>(first - ExplData.begin()));
  } else if (ExplGrid->SelectedRow() < 0) {
    ExplGrid->SelectRow(ExplGrid->Tag >= 0 && ExplGrid->Tag < static_cast<int>(ExplData.size()) ? ExplGrid->Tag : 0);
  }
  const int row = ExplGrid->SelectedRow();
  if (row < 0 || row >= static_cast<int>(ExplData.size())) {
    PlayFiles->setChecked(false);
    return;
  }
  const std::string path = ExplData[static_cast<size_t>(row)].FullPath();
  // A song already loaded is played as it stands, without being opened again.
  if (!SameAsLoaded(path) && LoadSong(path) != TSongOpen::Opened) {
    PlayFiles->setChecked(false);
    return;
  }
  bool prev = false, next = false;
  // Called for the row it selects; the two answers are not read. It may switch FileSource to the
  // playlist, so the source is set again below.
  CanPlayPrevNext(prev, next);
  EnableItems(false);
  SetGlows(true, false);
  FileSource = fsExplorerList;
  StartNormalPlayback();
}

void TtabFilesFrame::PlayListFilesExecute() {
  if (host_.SongPlaying() && (FileSource == fsExplorerList || FileSource == fsPlayList)) {
    host_.PressStop();
    ReleaseToggles();
    return;
  }
  PlayListFiles->setChecked(true);
  FileSource = fsPlayList;
  if (entries_.empty()) {
    PlayListFiles->setChecked(false);
    return;
  }
  if (sgMidiFiles->SelectedRow() < 0)
    SelectEntry(sgMidiFiles->Tag >= 0 && sgMidiFiles->Tag < static_cast<int>(entries_.size()) ? sgMidiFiles->Tag : 0);
  // The list plays from the entry selected, also when it names the loaded song.
  const int row = std::max(0, sgMidiFiles->SelectedRow());
  // No load is needed, only the list's place moves: with the loaded song at rows 1 and 4 and row 4
  // selected, play goes on from 4.
  if (SameAsLoaded(entries_[static_cast<size_t>(row)].Path)) {
    listEntryId_ = entries_[static_cast<size_t>(row)].Id;
  } else if (LoadEntry(row) != TSongOpen::Opened) {
    PlayListFiles->setChecked(false);
    return;
  }
  // A load may have settled on the explorer if that glows and holds the song too.
  FileSource = fsPlayList;
  bool prev = false, next = false;
  CanPlayPrevNext(prev, next);
  EnableItems(false);
  SetGlows(false, true);
  StoreRowAndDeselect(ExplGrid);
  StartNormalPlayback();
}

// Plays one file out of the explorer; when the explorer's list is playing, the list goes on from
// this row.
void TtabFilesFrame::ExplGridCellDblClick(int row) {
  if (row < 0 || row >= static_cast<int>(ExplData.size())) return;
  host_.ReleaseSavePlaylistAudio();
  host_.StopPlayback();
  if (LoadSong(ExplData[static_cast<size_t>(row)].FullPath()) != TSongOpen::Opened) return;
  // Tells PlayNextSong that this row itself is due, not the one below it. With PlayFiles checked
  // the song is therefore not started here.
  FileSource = fsExplorerList1;
  ExplGrid->SelectRow(row);
  if (host_.AutoPlay() && !PlayFiles->isChecked()) StartNormalPlayback();
  host_.ShowTrackNumber(row + 1);
  StoreRowAndDeselect(sgMidiFiles);
  SetGlows(true, false);
}

// A playlist source is set before the stop, and the mark for PlayNextSong only after a successful
// load, since LoadEntry rewrites FileSource.
void TtabFilesFrame::sgMidiFilesCellDblClick(int row) {
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  FileSource = fsPlayList;
  host_.ReleaseSavePlaylistAudio();
  // During "Play list" the end of the stopped song plays the next one: that is this entry, as for
  // a double-click in the explorer.
  const bool listGoesOn = PlayListFiles->isChecked() && host_.SongPlaying();
  host_.StopPlayback();
  if (LoadEntry(row) != TSongOpen::Opened) return;
  SelectEntry(row);
  SetEntryDuration(row, host_.LengthText());
  SetArrowsFor(row);
  if (listGoesOn)
    FileSource = fsPlayList1;
  else if (host_.AutoPlay())
    StartNormalPlayback();
  host_.ShowTrackNumber(row + 1);
  SetGlows(false, true);
}

// Loads the first entry that opens, from the top, and leaves starting it to the caller. False
// means an empty list, no entry that opens, or a changed song the user chose to keep.
bool TtabFilesFrame::InitPlayFromPlaylist() {
  if (entries_.empty()) return false;
  host_.StopPlayback();
  // An entry that does not open is passed over, as list play passes over it.
  for (int row = 0; row < static_cast<int>(entries_.size()); ++row) {
    SelectEntry(row);
    const TSongOpen opened = LoadEntry(row);
    if (opened == TSongOpen::Kept) return false;
    if (opened == TSongOpen::Opened) {
      SetEntryDuration(row, host_.LengthText());
      return true;
    }
  }
  return false;
}

// The box changes which rows count as previous, so the state is worked out again, but only while
// the explorer's list is the source of a playing song.
void TtabFilesFrame::cbPlayCheckedOnlyChange() {
  if (!host_.SongPlaying() || FileSource != fsExplorerList) return;
  const int row = ExplGrid->SelectedRow();
  if (row < 0) return;
  host_.SetPrevSongEnabled(PrevExplorerIndex(row, ExplorerChecks(), cbPlayCheckedOnly->isChecked(), host_.RepeatAll()) != row);
}

bool TtabFilesFrame::EntriesRemovable() const {
  // Not while a song or a list plays (EnableItems), nor while a new list is being named.
  return itemsEnabled_ && !naming_ && !host_.SongPlaying() && !entries_.empty();
}

// To be called whenever entries, selection or play state change, since the enabled states are
// computed here from all of them and nothing is remembered.
void TtabFilesFrame::UpdateActions() {
  PlayFiles->setEnabled(!ExplData.empty());
  PlayListFiles->setEnabled(!entries_.empty());
  RemoveFile->setEnabled(EntriesRemovable() && sgMidiFiles->SelectedRow() >= 0);
  RemoveAll->setEnabled(EntriesRemovable());
}

}  // namespace sv
