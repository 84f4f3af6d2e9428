// The file tab's playlists: reading and saving ".plst" files, the chooser, naming a new list,
// deleting one, adding, removing and moving entries, sorting, the in-list search, and the lengths
// that come back from the background reader.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "browser/duration_reader.h"
#include "browser/files_found_form.h"
#include "browser/files_tab_frame.h"
#include "browser/files_tab_host.h"
#include "browser/playlist_file.h"
#include "browser/playlist_listing.h"
#include "browser/short_date.h"
#include "common/atomic_file.h"
#include "common/debug_out.h"
#include "common/file_names.h"
#include "common/path_limits.h"
#include "common/user_dialogs.h"
#include "platform/recycle.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "program/pumped_call.h"

namespace sv {
namespace {

// Keeps the message box to a readable height: of 12 paths left out the first 10 are named and dots
// stand for the rest, while the count says 12.
constexpr size_t kLeftOutShown = 10;

}  // namespace

// The chooser and the name editor share one row, and SetNaming shows one of them at a time. The
// widgets are children of the group box, so Qt deletes them with it. plModel_ must exist before
// this runs.
void TtabFilesFrame::BuildPlaylist() {
  gbPlaylist = new QGroupBox(this);
  gbPlaylist->setObjectName("gbPlaylist");
  auto* column = new QVBoxLayout(gbPlaylist);
  column->setSpacing(4);
  auto* top = new QHBoxLayout();
  top->setSpacing(4);
  cePlayLists = new QComboBox(gbPlaylist);
  cePlayLists->setObjectName("cePlayLists");
  cePlayLists->setMinimumWidth(160);
  // Qt emits activated only for a choice made by the user, so setting the index from code does not
  // read a list again.
  connect(cePlayLists, &QComboBox::activated, this, [this] { cePlayListsChange(); });
  edNewPList = new QLineEdit(gbPlaylist);
  edNewPList->setObjectName("edNewPList");
  edNewPList->setMinimumWidth(160);
  edNewPList->installEventFilter(this);
  edNewPList->hide();
  auto button = [this](QPushButton*& b, const char* name, void (TtabFilesFrame::*handler)()) {
    b = new QPushButton(gbPlaylist);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, handler);
  };
  button(btnNewPlaylist, "btnNewPlaylist", &TtabFilesFrame::btnNewPlaylistClick);
  button(btnDelPlaylist, "btnDelPlaylist", &TtabFilesFrame::btnDelPlaylistClick);
  button(btnAcceptNew, "btnAcceptNew", &TtabFilesFrame::btnAcceptNewClick);
  button(btnCancelNew, "btnCancelNew", &TtabFilesFrame::btnCancelNewClick);
  button(btnSaveList, "btnSaveList", &TtabFilesFrame::btnSaveListClick);
  btnAcceptNew->hide();
  btnCancelNew->hide();
  btnSaveList->setEnabled(false);
  top->addWidget(cePlayLists, 1);
  top->addWidget(edNewPList, 1);
  for (QPushButton* b : {btnNewPlaylist, btnDelPlaylist, btnAcceptNew, btnCancelNew, btnSaveList}) top->addWidget(b);
  column->addLayout(top);

  sgMidiFiles = new TListGrid(gbPlaylist);
  sgMidiFiles->setObjectName("sgMidiFiles");
  sgMidiFiles->setModel(plModel_);
  sgMidiFiles->setItemDelegate(new TPlaylistDelegate(*plModel_, sgMidiFiles));
  sgMidiFiles->horizontalHeader()->setSectionsMovable(true);
  sgMidiFiles->SetColumnWidths({290, 62, 100}, kColPlName);
  connect(sgMidiFiles, &TListGrid::cellClicked, this, [this](int row) {
    if (row >= 0) sgMidiFilesCellClick(row);
  });
  // The selection model comes with setModel, so this connection has to follow it; another model
  // set later would need a new connection.
  connect(sgMidiFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TtabFilesFrame::UpdateActions);
  connect(sgMidiFiles, &TListGrid::cellDoubleClicked, this, &TtabFilesFrame::sgMidiFilesCellDblClick);
  connect(sgMidiFiles, &TListGrid::headerClicked, this, &TtabFilesFrame::sgMidiFilesHeaderClick);
  GlowPlaylist = new QFrame(gbPlaylist);
  GlowPlaylist->setObjectName("GlowPlaylist");
  auto* glow = new QVBoxLayout(GlowPlaylist);
  glow->setContentsMargins(2, 2, 2, 2);
  glow->addWidget(sgMidiFiles);
  column->addWidget(GlowPlaylist, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(4);
  button(btnAddFile, "btnAddFile", &TtabFilesFrame::btnAddFileClick);
  btnAddFile->setEnabled(false);
  // The buttons take text and enabled state from their actions, so UpdateActions sets the actions
  // alone and the buttons follow.
  auto action = [this](QAction*& a, QToolButton*& b, const char* actionName, const char* buttonName) {
    a = new QAction(this);
    a->setObjectName(actionName);
    b = new QToolButton(gbPlaylist);
    b->setObjectName(buttonName);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumHeight(26);
  };
  action(RemoveFile, btnRemFile, "RemoveFile", "btnRemFile");
  action(RemoveAll, btnRemoveAll, "RemoveAll", "btnRemoveAll");
  connect(RemoveFile, &QAction::triggered, this, &TtabFilesFrame::btnRemFileClick);
  connect(RemoveAll, &QAction::triggered, this, &TtabFilesFrame::RemoveAllExecute);
  button(btnUp, "btnUp", &TtabFilesFrame::btnUpClick);
  button(btnDown, "btnDown", &TtabFilesFrame::btnDownClick);
  btnUp->setText(QString::fromUtf8("\u25B2"));
  btnDown->setText(QString::fromUtf8("\u25BC"));
  for (QPushButton* b : {btnUp, btnDown}) {
    b->setFixedWidth(34);
    b->setEnabled(false);
  }
  bottom->addWidget(btnAddFile);
  bottom->addWidget(btnRemFile);
  bottom->addWidget(btnRemoveAll);
  bottom->addStretch();
  bottom->addWidget(btnUp);
  bottom->addWidget(btnDown);
  column->addLayout(bottom);
}

// Gives the paths in the order shown, with repeated files repeated.
std::vector<std::string> TtabFilesFrame::PlaylistFiles() const {
  std::vector<std::string> paths;
  paths.reserve(entries_.size());
  for (const TPlaylistEntry& e : entries_) paths.push_back(e.Path);
  return paths;
}

// ---- The chooser ----

void TtabFilesFrame::SetChooser(const std::vector<std::string>& names, int index) {
  // The signals of the refill are held back, and the outcome is announced once by MirrorPlaylists.
  // A name such as a.plst shows as a. With names present a negative index selects the first one;
  // with none, nothing is selected.
  const QSignalBlocker block(cePlayLists);
  cePlayLists->clear();
  for (const std::string& n : names) cePlayLists->addItem(QString::fromStdString(StripFileExtension(n)));
  cePlayLists->setCurrentIndex(names.empty() ? -1 : std::max(0, index));
  MirrorPlaylists();
}

void TtabFilesFrame::MirrorPlaylists() {
  QStringList items;
  for (int i = 0; i < cePlayLists->count(); ++i) items << cePlayLists->itemText(i);
  // This signal comes from the frame, not from the combo box, so the blocker that SetChooser still
  // holds does not stop it.
  emit playlistsChanged(items, cePlayLists->currentIndex());
}

// The choice comes from outside the tab, so the chooser is only brought into line with it and the
// change is not mirrored back.
void TtabFilesFrame::SelectPlaylistFromOut(int index) {
  if (index < 0 || index >= cePlayLists->count()) return;
  {
    const QSignalBlocker block(cePlayLists);
    cePlayLists->setCurrentIndex(index);
  }
  // Must come before PlayList changes: the save goes to the file PlayList names, and the edits
  // would otherwise land in the newly chosen list.
  ConfirmSavePlaylist();
  PlayList = index;
  // Choosing a list ends the naming of a new one.
  if (naming_)
    btnCancelNewClick();
  else
    ReadPlaylist();
}

// The chooser already shows the new list while PlayList still holds the old one, so a save
// confirmed here goes to the old list's file.
void TtabFilesFrame::cePlayListsChange() {
  ConfirmSavePlaylist();
  PlayList = cePlayLists->currentIndex();
  if (PlayList >= 0) ReadPlaylist();
  MirrorPlaylists();
}

// Gives an empty path for an index outside the lists. A valid index can give one too, when no path
// can be made from the name, so callers test the result.
std::string TtabFilesFrame::PlaylistPath(int index) const {
  if (index < 0 || index >= static_cast<int>(PlayLists.size())) return {};
  return PlaylistFilePath(DataPath, PlayLists[static_cast<size_t>(index)]);
}

// ---- Entries ----

void TtabFilesFrame::ChangeEntries(const std::function<void()>& change) {
  // Changes to the entries' number or order go through here, so that the model, the id map, the
  // search hits and the actions stay in step with the list. Edits to a cell of one row do without
  // it and report RowChanged.
  plModel_->BeginChange();
  change();
  // A sort that is running compares this number and gives up its result, so it cannot undo the
  // change made here.
  ++entriesVersion_;
  // Built anew as any row may have moved, and before EndChange, so that what reacts to the model
  // already finds the right rows.
  rowOfId_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) rowOfId_[entries_[i].Id] = i;
  plModel_->EndChange();
  UpdateHits();
  UpdateActions();
}

// Ids only count upward, so a length that arrives late for a removed entry cannot hit a newer one.
TPlaylistEntry TtabFilesFrame::NewEntry(const std::string& path) {
  TPlaylistEntry e = DatedEntry(path);
  e.Id = nextEntryId_++;
  return e;
}

// The cell is written again from the date itself, not from its old text. Entries without a date
// keep their cell.
void TtabFilesFrame::RedatePlaylistEntries() {
  for (TPlaylistEntry& e : entries_)
    if (e.Date != DateTime{}) e.DateCell = ShortDateText(e.Date);
  plModel_->AllRowsChanged();
}

// The entry needs its id before this call, because the answer comes back to LengthRead under that
// id. Until then the cell shows the pending text.
void TtabFilesFrame::ReadLength(TPlaylistEntry& entry) {
  entry.Reading = true;
  entry.LengthCell = QString::fromUtf8(kPendingLength.data(), static_cast<qsizetype>(kPendingLength.size()));
  durations_->Request(entry.Id, entry.Path);
}

// During a sort the length is set at once in the list on show and also noted, because the copy
// being sorted was taken before and would bring the old cell back.
void TtabFilesFrame::LengthRead(uint64_t key, uint32_t seconds) {
  if (sorting_) changedWhileSorting_.push_back([this, key, seconds] { LengthRead(key, seconds); });
  // The row of the last change, unless an edit moved the entry since (then it is looked for).
  const auto known = rowOfId_.find(key);
  // The map's row is believed only if the entry there still carries this id; otherwise the search
  // starts at row 0. A key no entry carries changes nothing.
  const size_t first = known != rowOfId_.end() && known->second < entries_.size() && entries_[known->second].Id == key
                           ? known->second
                           : 0;
  for (size_t i = first; i < entries_.size(); ++i) {
    TPlaylistEntry& e = entries_[i];
    if (e.Id != key) continue;
    e.Length = seconds;
    e.LengthCell = QString::fromStdString(LengthText(seconds));
    e.Reading = false;
    plModel_->RowChanged(static_cast<int>(i));
    return;
  }
}

// Needed only when the order goes by length. A sort already under way cannot use the new lengths,
// so the request is noted and SortPlaylistFiles meets it at its end.
void TtabFilesFrame::LengthsDone() {
  if (PListFileSortMode != sShortest && PListFileSortMode != sLongest) return;
  if (sorting_) {
    lengthsDoneWhileSorting_ = true;
    return;
  }
  // The lengths just read decide the order; the selected entry stays selected.
  const int row = sgMidiFiles->SelectedRow();
  // The sort ends by selecting the loaded song's row or the first, so the selected entry is
  // remembered by id, with 0 for none, and looked up afterwards.
  const uint64_t selected = row >= 0 && row < static_cast<int>(entries_.size()) ? entries_[static_cast<size_t>(row)].Id : 0;
  SortPlaylistFiles();
  for (size_t i = 0; selected != 0 && i < entries_.size(); ++i)
    if (entries_[i].Id == selected) SelectEntry(static_cast<int>(i));
}

void TtabFilesFrame::SelectEntry(int row) { sgMidiFiles->SelectRow(row); }

// In a list of 3, row 0 can only go down, row 2 only up and row 1 both ways; row -1 and a playing
// list turn both arrows off.
void TtabFilesFrame::SetArrowsFor(int row) {
  const int count = static_cast<int>(entries_.size());
  btnUp->setEnabled(itemsEnabled_ && row > 0 && row < count);
  btnDown->setEnabled(itemsEnabled_ && row >= 0 && row < count - 1);
}

// To be called after the entries have changed. The flag set here makes ConfirmSavePlaylist ask; a
// new list being named cannot be saved yet, so its save button stays off.
void TtabFilesFrame::EditedPlaylist() {
  btnSaveList->setEnabled(!naming_);
  PlayListChanged = true;
  UpdateActions();
}

void TtabFilesFrame::ShowLeftOut(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  //% "%1 entries left out (missing or not playable files):"
  QString text = qtTrId("TtabFilesFrame.strLeftOut").arg(paths.size());
  for (size_t i = 0; i < paths.size() && i < kLeftOutShown; ++i) text += "\n" + QString::fromStdString(ElideMiddle(paths[i]));
  if (paths.size() > kLeftOutShown) text += "\n...";
  ShowInfoBox(text.toStdString(), false);
}

// ---- Reading and writing ----

void TtabFilesFrame::ReadPlaylist() {
  // Lengths still waiting belong to the list that is being left.
  durations_->DropQueued();
  // A new number tells a read still under way that it is out of date; it then returns without
  // touching the entries.
  const uint64_t generation = ++readGeneration_;
  ChangeEntries([this] { entries_.clear(); });
  // The list on show is given up: nothing asks to save it over the list being read.
  PlayListChanged = false;
  const std::string file = PlaylistPath(PlayList);
  // With no list chosen the tab stays empty. This is how deleting the last list clears it.
  if (PlayLists.empty() || file.empty()) return;
  // Each entry costs a few file-system calls and the sort all of them: a long list is listed off
  // the GUI thread, which meanwhile paints and serves timers and signals; a newer read or the
  // closing ends it, and only a whole listing is shown.
  std::optional<TListedPlaylist> listed;
  {
    // A count and not a flag, since a second read can start while the first one still waits; the
    // list counts as ready only when both have ended.
    const QScopedValueRollback<int> reading(readsRunning_, readsRunning_ + 1);
    // File, sort mode and loaded song are handed over by value, so the work off the GUI thread
    // never reaches into the frame.
    listed = RunWhileServing(
        [file, mode = PListFileSortMode, loaded = host_.LoadedSong()](std::stop_token stop) { return ListPlaylist(file, mode, loaded, stop); },
        {.UserInput = false, .Superseded = [this, generation] { return generation != readGeneration_; }});
  }
  // Superseded: the entries now belong to a newer read, so nothing here may change them.
  if (!listed) return;
  if (!listed->Error.empty()) {
    DebugOut(listed->Error);
    return;
  }
  // A new list has no lines to show yet; btnAcceptNewClick therefore enables adding by itself
  // after its read.
  if (!listed->HasLines) return;
  for (TPlaylistEntry& e : listed->Entries) e.Id = nextEntryId_++;
  ChangeEntries([&] { entries_ = std::move(listed->Entries); });
  // Requested only once the entries stand in the list with their ids, so that an answer finds its
  // row.
  for (const TPlaylistEntry& e : entries_)
    if (e.Reading) durations_->Request(e.Id, e.Path);
  if (listed->LoadedRow >= 0) host_.StopPlayback();
  ShowSorted(listed->LoadedRow);
  btnAddFile->setEnabled(true);
  PlayListChanged = false;
  // Comes after ShowSorted, which falls back to the first row; the search then selects the loaded
  // song's row where there is one and sets the source to match.
  FindMidiFileSource(true);
  UpdateActions();
  ShowLeftOut(listed->LeftOut);
}

void TtabFilesFrame::btnSaveListClick() {
  // The list shown while a new one is being named is that new list: it is stored under its own
  // name once it has one, never under the name of the list opened before.
  if (naming_) {
    edNewPList->setFocus();
    return;
  }
  // Nor is a list stored while it is being read: what shows then is not yet the list.
  if (readsRunning_ > 0) return;
  const std::string file = PlaylistPath(PlayList);
  if (PlayLists.empty() || PlayList < 0 || PlayList >= static_cast<int>(PlayLists.size())) return;
  // The lines follow the order shown and carry the length as displayed; an entry without a date
  // gets an empty one.
  std::vector<TPlaylistLine> lines;
  lines.reserve(entries_.size());
  // The date in the form that reads alike in every language; the list shows the language's.
  for (const TPlaylistEntry& e : entries_)
    lines.push_back({e.Path, e.LengthCell.toStdString(), e.Date != DateTime{} ? StoredDateText(e.Date) : std::string(), true});
  QString reason;
  bool saved = false;
  if (!file.empty()) {
    // The capture spans the write alone, so its last message tells why this write failed.
    DebugCapture capture;
    saved = WriteFileAtomically(file, FormatPlaylistText(lines));
    reason = QString::fromStdString(capture.Last());
  }
  // A failure leaves PlayListChanged set and the button enabled; btnNewPlaylistClick relies on
  // that to keep the edits on show. When the name gives no path, the message shows the list's name
  // instead of a file.
  if (!saved) {
    //% "The playlist could not be saved as \"%s\"."
    QString text = FormatS(qtTrId("TtabFilesFrame.strSaveFailed"), QString::fromStdString(file.empty() ? PlayLists[static_cast<size_t>(PlayList)] : file));
    if (!reason.isEmpty()) text += "\n" + reason;
    ShowInfoBox(text.toStdString(), true);
    return;
  }
  btnSaveList->setEnabled(false);
  PlayListChanged = false;
}

// The result is true whatever the user answers. A caller that needs to know whether edits are
// still unsaved looks at PlayListChanged afterwards.
bool TtabFilesFrame::ConfirmSavePlaylist() {
  if (!PlayListChanged) return true;
  //% "Playlist has changed. Save now?"
  if (ShowYesNo(qtTrId("TtabFilesFrame.strPlaylistChanged").toStdString()) == DialogResult::Yes)
    btnSaveListClick();
  else
    PlayListChanged = false;  // the edits are given up: a later save must not bring them back
  return true;
}

// ---- Sorting ----

void TtabFilesFrame::SortPlaylistFiles() {
  // A long list's sort runs off the GUI thread, on a copy of the entries: what changes an entry
  // meanwhile is done again on the sorted copy, and a list replaced meanwhile (by a read, or
  // given up by the closing) keeps its own order.
  const uint64_t generation = readGeneration_, version = entriesVersion_;
  // Stays empty when the sort was superseded: by a read, seen in the generation, or by an added,
  // removed or moved entry, seen in the version.
  std::optional<std::vector<TPlaylistEntry>> sorted;
  {
    // While this is set, LengthRead, SetDuration and SetEntryDuration also note their changes for
    // the sorted copy.
    const QScopedValueRollback<bool> sorting(sorting_, true);
    sorted = RunWhileServing(
        [entries = entries_, mode = PListFileSortMode](std::stop_token) mutable {
          SortEntries(entries, mode);
          return std::move(entries);
        },
        {.UserInput = false,
         .Superseded = [this, generation, version] { return generation != readGeneration_ || version != entriesVersion_; }});
  }
  // Taken out before the early return, so that notes for an abandoned sort are not applied after a
  // later one. Nothing is lost, as they were already made in the list on show.
  const std::vector<std::function<void()>> again = std::exchange(changedWhileSorting_, {});
  if (!sorted) return;
  ChangeEntries([&] { entries_ = std::move(*sorted); });
  // The flag is off again by now, so the repeated changes are not noted a second time.
  for (const std::function<void()>& change : again) change();
  ShowSorted(LoadedEntryRow(true));
  // Lengths that came in meanwhile decide the order again.
  if (std::exchange(lengthsDoneWhileSorting_, false)) LengthsDone();
}

// A new order can be saved, yet it does not set PlayListChanged: leaving the list after a mere
// sort asks no question.
void TtabFilesFrame::ShowSorted(int loadedRow) {
  btnSaveList->setEnabled(!naming_ && PlayList >= 0);
  SelectEntry(loadedRow >= 0 ? loadedRow : 0);
}

// A header other than name and length counts as the date column. The glow is set before the source
// is looked for, because a glowing playlist that holds the song wins over the explorer.
void TtabFilesFrame::sgMidiFilesHeaderClick(int column) {
  RestoreTaggedRow(sgMidiFiles, static_cast<int>(entries_.size()));
  const TSortColumn which = column == kColPlName ? TSortColumn::Name : column == kColPlLength ? TSortColumn::Length : TSortColumn::Date;
  PListFileSortMode = SortModeAfterHeaderClick(PListFileSortMode, which);
  SortPlaylistFiles();
  SetGlows(false, true);
  FindMidiFileSource(false);
  StoreRowAndDeselect(ExplGrid);
  sgMidiFiles->viewport()->update();
}

// ---- Enabling ----

std::string TtabFilesFrame::SelectedEntry() const {
  const int row = sgMidiFiles->SelectedRow();
  return row >= 0 && row < static_cast<int>(entries_.size()) ? entries_[static_cast<size_t>(row)].Path : std::string();
}

// The flag comes first: SetArrowsFor, and EntriesRemovable through UpdateActions, read it. Adding
// files also needs a chosen list that is not still being named.
void TtabFilesFrame::EnableItems(bool how) {
  itemsEnabled_ = how;
  SetArrowsFor(sgMidiFiles->SelectedRow());
  btnAddFile->setEnabled(how && !naming_ && PlayList >= 0);
  btnDelPlaylist->setEnabled(how);
  UpdateActions();
}

// ---- Naming a new playlist ----

void TtabFilesFrame::SetNaming(bool on) {
  // Set before the widgets change, since other methods ask this flag whether the list on show has
  // a name yet.
  naming_ = on;
  cePlayLists->setVisible(!on);
  btnNewPlaylist->setVisible(!on);
  edNewPList->setVisible(on);
  btnAcceptNew->setVisible(on);
  btnCancelNew->setVisible(on);
  // The next naming starts with an empty editor, whether this one was accepted or cancelled.
  if (!on) edNewPList->clear();
  filesFound_->ListBox1ChangeCheck();
}

// Starts with an empty list and leaves PlayList on the old one, so cancelling can read that list
// again. The emptying does not count as an edit, so nothing asks to save it.
void TtabFilesFrame::btnNewPlaylistClick() {
  ConfirmSavePlaylist();
  // A save that failed keeps the edited list on show: the user was told and may try again.
  if (PlayListChanged) return;
  durations_->DropQueued();
  for (QWidget* w : std::initializer_list<QWidget*>{btnSaveList, btnAddFile, btnAddChecked, btnUp, btnDown}) w->setEnabled(false);
  ChangeEntries([this] { entries_.clear(); });
  btnAcceptNew->setEnabled(true);
  SetNaming(true);
  edNewPList->setFocus();
  UpdateActions();
}

// Escape returns true, as the key is dealt with. Return accepts the name only while the button is
// enabled, and btnAcceptNewClick checks the whole name once more.
bool TtabFilesFrame::NamingKeyPress(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    btnCancelNewClick();
    return true;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnAcceptNew->isEnabled()) btnAcceptNewClick();
  const QString typed = event->text();
  btnAcceptNew->setEnabled(typed.size() == 1 && AcceptEnabledByKey(typed.at(0).unicode()));
  return false;
}

// A refused name leaves the naming open with the text as typed, so the user can correct it.
void TtabFilesFrame::btnAcceptNewClick() {
  const QString name = edNewPList->text();
  if (name.isEmpty()) {
    //% "Name cannot be empty!"
    ShowInfoBox(qtTrId("TtabFilesFrame.strNameEmpty").toStdString(), true);
    return;
  }
  const std::string fileName = name.toStdString() + std::string(kPlaylistExt);
  // Besides the rules for names, a path in the data folder has to come out of it, since the list
  // could not be stored otherwise.
  if (!IsValidPlaylistName(name.toStdString()) || PlaylistFilePath(DataPath, fileName).empty()) {
    //% "Invalid name!"
    ShowInfoBox(qtTrId("TtabFilesFrame.strNameInvalid").toStdString(), true);
    return;
  }
  // Case is ignored: with jazz.plst in the list, Jazz is refused, as both would be one file on
  // some file systems.
  for (const std::string& existing : PlayLists)
    if (QString::fromStdString(existing).compare(QString::fromStdString(fileName), Qt::CaseInsensitive) == 0) {
      //% "Name must be unique!"
      ShowInfoBox(qtTrId("TtabFilesFrame.strNameNotUnique").toStdString(), true);
      return;
    }
  // Only the name is added, at the end; the file itself comes with the first save.
  PlayLists.push_back(fileName);
  PlayList = static_cast<int>(PlayLists.size()) - 1;
  SetChooser(PlayLists, PlayList);
  ReadPlaylist();
  btnAddFile->setEnabled(true);
  // Ends the naming for the accepted name as well. PlayList already points at the new list, so it
  // is the one read there, not the list shown before.
  btnCancelNewClick();
}

// Shared end of naming: cancelled, it goes back to the list PlayList still names; accepted, it
// opens the new one. Without any list the buttons stay off and nothing is read.
void TtabFilesFrame::btnCancelNewClick() {
  SetNaming(false);
  const bool a = !PlayLists.empty() && PlayList >= 0;
  btnSaveList->setEnabled(a);
  btnAddFile->setEnabled(a && itemsEnabled_);
  btnAddChecked->setEnabled(a && !ExplData.empty());
  if (a) ReadPlaylist();
  UpdateActions();
}

// ---- Deleting a playlist ----

void TtabFilesFrame::btnDelPlaylistClick() {
  const int i = cePlayLists->currentIndex();
  if (i < 0 || i >= static_cast<int>(PlayLists.size())) return;
  //% "Are you sure you want to delete the list (and file)?"
  if (ShowYesNo(qtTrId("TtabFilesFrame.strDeleteList").toStdString()) != DialogResult::Yes) return;
  const std::string file = PlaylistPath(i);
  // With an error code the existence test reports trouble here instead of throwing.
  std::error_code ec;
  // A list never saved has no file; a file that cannot go to the trash keeps its list.
  if (!file.empty() && std::filesystem::exists(file, ec) && !RecycleFile(file)) {
    //% "The playlist file could not be moved to the trash: %s"
    ShowInfoBox(FormatS(qtTrId("TtabFilesFrame.strRecycleFailed"), QString::fromStdString(file)).toStdString(), true);
    return;
  }
  // The edits go with their list; left set, the flag would later offer to save them into another
  // one.
  PlayListChanged = false;
  PlayLists.erase(PlayLists.begin() + i);
  // The list above takes over: deleting 3 chooses 2, deleting 0 chooses the new 0, and deleting
  // the only one gives -1.
  const int index = PlayLists.empty() ? -1 : (i > 0 ? i - 1 : 0);
  SetChooser(PlayLists, index);
  PlayList = index;
  ReadPlaylist();
  // Without a list nothing can be added: there is no file to keep it.
  if (PlayList < 0) {
    btnSaveList->setEnabled(false);
    btnAddFile->setEnabled(false);
    btnAddChecked->setEnabled(false);
    filesFound_->ListBox1ChangeCheck();
  }
  UpdateActions();
}

// ---- Adding entries ----

bool TtabFilesFrame::AddToPlaylist(const std::vector<std::string>& paths) {
  // True means that at least one entry was added. Refused paths are named to the user but do not
  // stop the others.
  if (PlayList < 0) return false;
  std::vector<std::string> leftOut;
  const size_t before = entries_.size();
  ChangeEntries([&] {
    for (const std::string& p : paths) {
      if (CheckPlaylistEntry(p) != TEntryCheck::Ok) {
        leftOut.push_back(p);
        continue;
      }
      TPlaylistEntry e = NewEntry(p);
      ReadLength(e);
      entries_.push_back(std::move(e));
    }
  });
  // The box waits until the model change is closed, so that nothing is painted from a half-changed
  // list.
  ShowLeftOut(leftOut);
  if (entries_.size() == before) return false;
  host_.SetListPlayBoxesEnabled(!entries_.empty());
  EditedPlaylist();
  return true;
}

void TtabFilesFrame::btnAddFileClick() {
  if (PlayList < 0) return;
  TOpenDialogRequest request;
  //% "Add files to the playlist"
  request.Title = qtTrId("TtabFilesFrame.strAddFiles");
  request.Kind = TDialogKind::OpenFiles;
  request.Filter =
      "All known files (*.mid *.midi *.kar *.svl *.mp3);;Arrangement with MIDI (*.svl);;"
      "Standard MIDI files (*.mid *.midi *.kar);;MP3 files (*.mp3)";
  const int row = sgMidiFiles->SelectedRow();
  if (row >= 0 && row < static_cast<int>(entries_.size())) {
    // The filter of the selected entry's kind.
    const std::string& path = entries_[static_cast<size_t>(row)].Path;
    request.Folder = QString::fromStdString(FolderOf(path));
    const QStringList filters = request.Filter.split(";;");
    // The numbers are places in the filter string above, split at the double semicolons: 0 all
    // known files, 1 arrangements, 2 MIDI, 3 MP3. A changed order there needs the same change
    // here.
    request.SelectedFilter = IsArrangementFileName(path) ? filters[1] : IsMidiFileName(path) ? filters[2] : IsMp3FileName(path) ? filters[3] : filters[0];
  }
  const QString answer = host_.OpenDialog(request);
  if (answer.isEmpty()) return;
  std::vector<std::string> chosen;
  // The dialog gives one path a line; blank lines are dropped.
  for (const QString& line : answer.split('\n', Qt::SkipEmptyParts)) chosen.push_back(line.toStdString());

  std::vector<std::string> leftOut, badDates;
  ChangeEntries([&] {
    for (const std::string& p : chosen) {
      if (CheckPlaylistEntry(p) != TEntryCheck::Ok)
        leftOut.push_back(p);
      else
        entries_.push_back(NewEntry(p));
    }
    // Every entry is read again, not only the new ones.
    for (TPlaylistEntry& e : entries_) {
      ReadLength(e);
      DateTime date;
      // An entry whose date cannot be read keeps the date it had and stays in the list; it is
      // reported after the change.
      if (!FileDate(e.Path, date)) {
        badDates.push_back(e.Path);
        continue;
      }
      e.Date = date;
      e.DateCell = ShortDateText(date);
    }
  });
  for (const std::string& p : badDates)
    //% "Bad file name: "
    ShowInfoBox((qtTrId("TtabFilesFrame.strBadFileName") + QString::fromStdString(p)).toStdString(), true);
  ShowLeftOut(leftOut);
  // With nothing playing, the list's last entry is selected and opened; a playing song is left
  // alone.
  if (!host_.SongPlaying() && !entries_.empty()) {
    SelectEntry(static_cast<int>(entries_.size()) - 1);
    host_.ReadMidiFile(entries_.back().Path);
  }
  host_.SetListPlayBoxesEnabled(!entries_.empty());
  SetArrowsFor(sgMidiFiles->SelectedRow());
  EditedPlaylist();
}

void TtabFilesFrame::btnAddCheckedlToPlaylistClick() {
  if (naming_ || ExplData.empty() || PlayList < 0) return;
  const int row = ExplGrid->SelectedRow();
  // The selected file is added even when it is not checked. Marking it for the moment keeps the
  // explorer's order: with rows 1 and 4 checked and row 2 selected, the files go in as 1, 2, 4.
  const bool marked = row >= 0 && row < static_cast<int>(ExplData.size()) && !ExplData[static_cast<size_t>(row)].Selekted;
  if (marked) ExplData[static_cast<size_t>(row)].Selekted = true;
  std::vector<std::string> paths;
  for (const TFileInfo& f : ExplData)
    if (f.Selekted) paths.push_back(f.FullPath());
  if (marked) ExplData[static_cast<size_t>(row)].Selekted = false;
  if (paths.empty()) return;
  //% "Adding %1 files"
  ShowInfoBox(qtTrId("TtabFilesFrame.strAdding").arg(paths.size()).toStdString(), false);
  // Lets the message appear before the file checks below take their time.
  host_.ProcessMessages();
  // Files deleted since they were listed are skipped.
  std::erase_if(paths, [](const std::string& p) {
    std::error_code ec;
    return !std::filesystem::exists(p, ec);
  });
  AddToPlaylist(paths);
  EditedPlaylist();
  ClearExplorerChecks();
}

// ---- Removing and moving entries ----

void TtabFilesFrame::btnRemFileClick() {
  int r = sgMidiFiles->SelectedRow();
  // Never from the list being played.
  if (!itemsEnabled_ || naming_ || r < 0 || r >= static_cast<int>(entries_.size())) return;
  ChangeEntries([&] { entries_.erase(entries_.begin() + r); });
  // The selection stays at the same place, now the following entry. Removing row 4 of 5 gives 3,
  // and removing the only entry gives -1, which opens nothing.
  r = std::min(r, static_cast<int>(entries_.size()) - 1);
  if (!host_.SongPlaying()) {
    SelectEntry(r);
    if (r >= 0) {
      host_.StopPlayback();
      host_.ReadMidiFile(entries_[static_cast<size_t>(r)].Path);
    }
  }
  EditedPlaylist();
}

// Only the list on show is emptied; its file keeps the entries until the list is saved.
void TtabFilesFrame::RemoveAllExecute() {
  if (!EntriesRemovable()) return;
  //% "Are you sure you want to remove all?"
  if (ShowYesNo(qtTrId("TtabFilesFrame.strRemoveAll").toStdString()) != DialogResult::Yes) return;
  ChangeEntries([this] { entries_.clear(); });
  EditedPlaylist();
}

// An entry takes its id along, so the loaded song's place in the list moves with it. Row 0 cannot
// go higher.
void TtabFilesFrame::btnUpClick() {
  const int r = sgMidiFiles->SelectedRow();
  if (r <= 0 || r >= static_cast<int>(entries_.size())) return;
  ChangeEntries([&] { std::swap(entries_[static_cast<size_t>(r)], entries_[static_cast<size_t>(r - 1)]); });
  SelectEntry(r - 1);
  SetArrowsFor(r - 1);
  EditedPlaylist();
}

void TtabFilesFrame::btnDownClick() {
  const int r = sgMidiFiles->SelectedRow();
  // The last row has nothing below it to change places with.
  if (r < 0 || r >= static_cast<int>(entries_.size()) - 1) return;
  ChangeEntries([&] { std::swap(entries_[static_cast<size_t>(r)], entries_[static_cast<size_t>(r + 1)]); });
  SelectEntry(r + 1);
  SetArrowsFor(r + 1);
  EditedPlaylist();
}

void TtabFilesFrame::sgMidiFilesCellClick(int row) {
  wasClicked = fsPlayList;
  SetArrowsFor(row);
  host_.ShowTrackNumber(row + 1);
  SetGlows(false, true);
  // Without select this updates the source alone; with it the selection would jump from the
  // clicked row to the loaded song's. The glow was set first because the search goes by it.
  FindMidiFileSource(false);
  StoreRowAndDeselect(ExplGrid);
  sgMidiFiles->viewport()->update();
  UpdateActions();
}

// Goes by path and so reaches only the first entry of a file listed twice; SetEntryDuration is for
// a known row. The noted copy holds both values itself, as the references end with this call.
void TtabFilesFrame::SetDuration(const std::string& fn, const QString& dur) {
  if (sorting_) changedWhileSorting_.push_back([this, fn, dur] { SetDuration(fn, dur); });
  const int row = FirstEntryOf(entries_, fn);
  if (row < 0) return;
  entries_[static_cast<size_t>(row)].LengthCell = dur;
  plModel_->RowChanged(row);
}

// A row outside the list is ignored. The row is turned into an id at once, so the same step works
// on the list now and on the sorted copy later, and does nothing if the entry is gone.
void TtabFilesFrame::SetEntryDuration(int row, const QString& dur) {
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  const uint64_t id = entries_[static_cast<size_t>(row)].Id;
  // A sort meanwhile moves the entry: it is found again by its id.
  const auto setById = [this, id, dur] {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].Id == id) {
        entries_[i].LengthCell = dur;
        plModel_->RowChanged(static_cast<int>(i));
        return;
      }
  };
  if (sorting_) changedWhileSorting_.push_back(setById);
  setById();
}

// ---- In-list search ----

void TtabFilesFrame::UpdateHits() {
  // The hits are held by row number, one for each entry, so they have to be worked out again after
  // any change of the list as well as of the text; ChangeEntries sees to the first.
  const std::string text = edSearchFor->text().toStdString();
  std::vector<bool> hits;
  hits.reserve(entries_.size());
  bool any = false, anyAfterFirst = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    hits.push_back(PathHasSearchText(entries_[i].Path, text));
    any = any || hits.back();
    anyAfterFirst = anyAfterFirst || (hits.back() && i > 0);
  }
  plModel_->SetHits(std::move(hits));
  btnNextFound->setEnabled(any);
  btnPrevFound->setEnabled(anyAfterFirst);
}

void TtabFilesFrame::edSearchForChange() {
  btnClear->setEnabled(!edSearchFor->text().isEmpty());
  UpdateHits();
}

void TtabFilesFrame::btnNextFoundClick() {
  const int count = static_cast<int>(entries_.size());
  const int sel = sgMidiFiles->SelectedRow();
  if (edSearchFor->text().isEmpty() || count == 0 || sel == count - 1) return;
  // Starts below the selected row and does not wrap round. With nothing selected, -1 makes it
  // start at row 0.
  for (int r = sel + 1; r < count; ++r)
    if (plModel_->IsHit(r)) {
      SelectEntry(r);
      return;
    }
}

void TtabFilesFrame::btnPrevFoundClick() {
  const int sel = sgMidiFiles->SelectedRow();
  if (edSearchFor->text().isEmpty() || entries_.empty() || sel <= 0) return;
  // Goes upward from the row above the selected one and stops at row 0; without a hit the
  // selection stays.
  for (int r = sel - 1; r >= 0; --r)
    if (plModel_->IsHit(r)) {
      SelectEntry(r);
      sgMidiFiles->viewport()->update();
      return;
    }
}

void TtabFilesFrame::btnClearClick() {
  edSearchFor->clear();
  for (QPushButton* b : {btnPrevFound, btnNextFound, btnClear}) b->setEnabled(false);
  sgMidiFiles->viewport()->update();
}

// ---- Settings ----

void TtabFilesFrame::WriteSettings(std::string& topFolder, std::string& selectedFolder, std::string& playlist,
                                   std::string& playlistFile, int& explorerSort, int& playlistSort) const {
  // A folder or list that cannot be given leaves the caller's value as it came in, so a setting
  // stored earlier survives a folder that is missing just now. The error code keeps the tests from
  // throwing.
  std::error_code ec;
  if (!TopDir.empty() && std::filesystem::is_directory(TopDir, ec)) topFolder = TopDir;
  if (!SelDir.empty() && std::filesystem::is_directory(SelDir, ec)) selectedFolder = SelDir;
  if (PlayList >= 0 && PlayList < static_cast<int>(PlayLists.size())) playlist = PlayLists[static_cast<size_t>(PlayList)];
  // While a list is read none of it shows yet: the song stored for it stays until it does.
  if (readsRunning_ == 0) {
    const std::string loaded = host_.LoadedSong();
    // The song is stored only if it stands in the list on show; otherwise the setting is emptied.
    playlistFile = !loaded.empty() && FirstEntryOf(entries_, loaded) >= 0 ? loaded : std::string();
  }
  explorerSort = ExpFileSortMode;
  playlistSort = PListFileSortMode;
}

}  // namespace sv
