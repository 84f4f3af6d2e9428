#pragma once
// TtabFilesFrame: the file tab. Its left half is the explorer (the folder tree below the top
// folder, eight path buttons and the list of the selected folder's songs with check marks), its
// right half the open playlist; along the bottom the two list-play buttons, "Play checked only"
// and the playlist's in-list search. The explorer lives in files_tab_frame.cpp, the playlists in
// files_tab_playlists.cpp and the play order in files_tab_play_order.cpp.
#include <QFrame>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "browser/file_lists.h"
#include "browser/list_grids.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sv {

class IFilesTabHost;
enum class TSongOpen;
class TDurationReader;
class TfFilesFound;

class TtabFilesFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TtabFilesFrame(IFilesTabHost& host, QWidget* parent = nullptr);
  ~TtabFilesFrame() override;

  // ---- State ----
  std::string TopDir;  // the tree's top folder
  std::string SelDir;  // the folder selected in the tree
  QString strPlaying;  // "Playing ..." in the current language
  TFileSort ExpFileSortMode = sAtoZ;
  TFileSort PListFileSortMode = sAtoZ;
  TFileSource FileSource = fsNone;
  TFileSource wasClicked = fsNone;
  int PlayList = -1;                   // index in PlayLists of the open playlist
  std::vector<std::string> PlayLists;  // the playlist file names of the data folder (".plst")
  TExplData ExplData;                  // the explorer list, one record a row
  bool PlayListChanged = false;
  int Timer1Tag = 0;  // 1: the tree is rebuilt when Timer1 fires, else only the path buttons

  // The open playlist's entries in display order, and their paths.
  const std::vector<TPlaylistEntry>& Entries() const { return entries_; }
  std::vector<std::string> PlaylistFiles() const;

  // ---- Explorer ----
  // Start-up: the playlists of the data folder (pl opened, its entry plitem selected), the tree
  // of TopDir with SelDir selected, the last song's row.
  void Init(const std::string& pl, const std::string& plitem);
  void UpdateFolderList();
  // Selects the tree item of the path below node, loading the branch along the path.
  bool FindTreeItem(QTreeWidgetItem* node, const std::string& path);
  // Loads three levels of subfolders below the item.
  void DirSearch(const std::string& path, QTreeWidgetItem* item);
  void FileSearch(const std::string& dir);
  void SortExplorerFiles();
  void UpdatePathButtons();
  // Places the shown path buttons in their strip: the listed folder's end of the path first, the
  // parents that fit before it; the folders further up are on the "more" button's menu.
  void LayOutPathButtons();
  void ClearExplorerChecks();
  // The path of a tree item (Qt::UserRole).
  static std::string ItemPath(const QTreeWidgetItem* item);
  // Selects a song file's folder in the tree and its row in the explorer (the search's reveal).
  void ShowFileInExplorer(const std::string& path);

  // ---- Playlists ----
  void ReadPlaylist();
  void SortPlaylistFiles();
  bool ConfirmSavePlaylist();
  void EnableItems(bool how);
  void btnSaveListClick();
  // A new playlist is being named.
  bool NamingPlaylist() const { return naming_; }
  // The path of the playlist entry selected; empty for none.
  std::string SelectedEntry() const;
  // Appends songs (those that can be listed) with their dates and lengths read in the background;
  // false when none was added.
  bool AddToPlaylist(const std::vector<std::string>& paths);
  // The audio tab's chooser chose the playlist of that index.
  void SelectPlaylistFromOut(int index);
  // Writes the settings the tab owns: folders (when they exist), playlist and entry, sort modes.
  void WriteSettings(std::string& topFolder, std::string& selectedFolder, std::string& playlist, std::string& playlistFile,
                     int& explorerSort, int& playlistSort) const;

  // ---- Play order ----
  void FindMidiFileSource(bool select);
  void StopAll();
  bool PlayFromList();
  bool PlayNextSong();
  void PlayPrevSong();
  bool CanPlayNext();
  bool CanPlayPrev();
  void CanPlayPrevNext(bool& prev, bool& next);
  // Opens the first entry that opens, passing over those that do not; false when none opened or
  // the user kept a changed song.
  bool InitPlayFromPlaylist();
  void SetDuration(const std::string& fn, const QString& dur);
  // The length text of the entry in that row (a song listed twice has a row for each entry).
  void SetEntryDuration(int row, const QString& dur);
  // List play is over (its last song ended, or a write failed): the list can be edited again and
  // both play buttons are up.
  void ListPlayOver();

  // ---- Closing ----
  // Ends the background work: the length reads and a running search, waiting for both.
  void Close();

  TExplorerModel* ExplModel() const { return explModel_; }
  TPlaylistModel* PlaylistModel() const { return plModel_; }
  TfFilesFound* FilesFound() const { return filesFound_.get(); }
  TDurationReader& Durations() { return *durations_; }
  // The glows that mark the active list.
  bool ExplorerGlows() const { return explorerGlow_; }
  bool PlaylistGlows() const { return playlistGlow_; }
  // Rebuilds caused by change notifications (and written files) so far.
  int Rebuilds() const { return rebuilds_; }

  // ---- Handlers ----
  void TreeView1Change();
  void ExpandFolderNode(QTreeWidgetItem* item);
  void B1Click(int button);
  void btnFolderClick();
  void btnSearchMidiClick();
  void ExplGridCellClick(int column, int row, bool ctrl);
  void ExplGridHeaderClick(int column);
  void ExplGridCellDblClick(int row);
  void Timer1Timer();
  void Timer2Timer();
  // A song written to a file: the tree is rebuilt 100 ms later. (Change notifications rebuild it
  // when they change what it or the list shows.)
  void JamShellChangeNotifier1Change();

  void cePlayListsChange();
  void btnNewPlaylistClick();
  void btnAcceptNewClick();
  void btnCancelNewClick();
  void btnDelPlaylistClick();
  void btnAddFileClick();
  void btnAddCheckedlToPlaylistClick();
  void btnRemFileClick();
  void RemoveAllExecute();
  void btnUpClick();
  void btnDownClick();
  void sgMidiFilesCellClick(int row);
  void sgMidiFilesCellDblClick(int row);
  void sgMidiFilesHeaderClick(int column);
  void edSearchForChange();
  void btnNextFoundClick();
  void btnPrevFoundClick();
  void btnClearClick();

  void PlayFilesExecute();
  void PlayListFilesExecute();
  void cbPlayCheckedOnlyChange();
  // The enabled states that follow the lists and the transport (the actions' update step); the
  // main window calls it whenever playback starts or stops.
  void UpdateActions();

 signals:
  // The playlist chooser's items or index changed (the audio tab's chooser mirrors them).
  void playlistsChanged(const QStringList& names, int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildExplorer();
  void BuildPlaylist();
  QHBoxLayout* BuildBottomRow();
  void RetranslateUi();
  QTreeWidgetItem* AddFolderItem(QTreeWidgetItem* parent, const std::string& path, int height);
  // Selects the folder of a path button or of the "more" menu in the tree.
  void SelectButtonFolder(const std::string& path);
  void FillPathMoreMenu();
  void WatchFolder(const std::string& path);
  void WatchListedSongs();
  // The tree of TopDir, nothing selected; null when there is no top folder.
  QTreeWidgetItem* BuildFolderTree();
  // The item of the path below node, loading the branch along the path; null when there is none.
  QTreeWidgetItem* LoadTreeItem(QTreeWidgetItem* node, const std::string& path);
  // The loaded item of the path, null when it is not loaded.
  QTreeWidgetItem* LoadedTreeItem(const std::string& path) const;
  // Lists the tree again with `path` selected, keeping the listing's marks, the play order, the
  // folders opened and the focus.
  void RebuildFolderTree(const std::string& path);
  void StartRebuildTimer();
  // Whether the notified folders and songs differ from what the tree and the list show.
  bool ShownFoldersChanged() const;
  bool ListedSongsChanged() const;
  // The file's size and date are still those of its row.
  static bool SameListing(const TFileInfo& f);
  void SetGlows(bool explorer, bool playlist);
  void StoreRowAndDeselect(TListGrid* grid);
  void RestoreTaggedRow(TListGrid* grid, int count);
  void SetListPlayBoxesFromExplorer();
  void EndListPlay();
  void KeepListSource(TFileSource source);
  void ReleaseToggles();
  std::vector<bool> ExplorerChecks() const;
  int ExplorerRowOf(const std::string& path) const;
  bool SameAsLoaded(const std::string& path) const;
  // "Remove File" and "Remove All" may edit the list.
  bool EntriesRemovable() const;
  // Whether the active list has a next (previous) song.
  bool CanStep(bool next);
  // Opens a song of the lists (entryId: the playlist entry it is opened from); Failed when
  // another song ended up loaded.
  TSongOpen LoadSong(const std::string& path, uint64_t entryId = 0);
  TSongOpen LoadEntry(int row);
  // The playlist row of the loaded song: the entry it was opened from while that still names it,
  // else the first (last) entry that does; -1 when none does.
  int LoadedEntryRow(bool last) const;
  void StartNormalPlayback();

  // Playlists.
  void MirrorPlaylists();
  void SetChooser(const std::vector<std::string>& names, int index);
  std::string PlaylistPath(int index) const;
  void ChangeEntries(const std::function<void()>& change);
  TPlaylistEntry NewEntry(const std::string& path);
  void ReadLength(TPlaylistEntry& entry);
  // The entries' date cells again, in the current language.
  void RedatePlaylistEntries();
  void LengthRead(uint64_t key, uint32_t seconds);
  void LengthsDone();
  // After a sort: "Save" enabled, the loaded song's row selected (row 0 when it is none).
  void ShowSorted(int loadedRow);
  void SelectEntry(int row);
  void SetArrowsFor(int row);
  void EditedPlaylist();
  void ShowLeftOut(const std::vector<std::string>& paths);
  void UpdateHits();
  void SetNaming(bool on);
  // The name field's keys: Escape cancels, Enter accepts, other keys set "Accept".
  bool NamingKeyPress(QKeyEvent* event);

  // ---- Controls ---- (the event filter looks at some while the others are made)
  std::array<QPushButton*, 8> PathButtons{};  // named B1 to B8
  QWidget* layPathButtons = nullptr;  // the strip the path buttons lie in
  QToolButton* btnPathMore = nullptr;  // the menu of the folders the strip has no room for
  std::string buttonsFolder_;  // the folder the path buttons show
  QTreeWidget* TreeView1 = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* laExplorer = nullptr;
  QPushButton* btnFolder = nullptr;
  QPushButton* B1 = nullptr;  // the first path button; the others are PathButtons[1..7]
  QLabel* laX = nullptr;
  QPushButton* btnFindFiles = nullptr;
  TListGrid* ExplGrid = nullptr;
  QFrame* GlowExplorer = nullptr;
  QFrame* PopFileName = nullptr;
  QLabel* laFileName = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  QFileSystemWatcher* JamShellChangeNotifier1 = nullptr;
  QPushButton* btnAddChecked = nullptr;  // "> > >"

  QGroupBox* gbPlaylist = nullptr;
  QComboBox* cePlayLists = nullptr;
  QLineEdit* edNewPList = nullptr;
  QPushButton* btnNewPlaylist = nullptr;
  QPushButton* btnDelPlaylist = nullptr;
  QPushButton* btnAcceptNew = nullptr;
  QPushButton* btnCancelNew = nullptr;
  QPushButton* btnSaveList = nullptr;
  TListGrid* sgMidiFiles = nullptr;
  QFrame* GlowPlaylist = nullptr;
  QPushButton* btnAddFile = nullptr;
  QAction* RemoveFile = nullptr;
  QAction* RemoveAll = nullptr;
  QToolButton* btnRemFile = nullptr;
  QToolButton* btnRemoveAll = nullptr;
  QPushButton* btnUp = nullptr;
  QPushButton* btnDown = nullptr;

  QAction* PlayFiles = nullptr;
  QAction* PlayListFiles = nullptr;
  QToolButton* btnPlayExplorer = nullptr;
  QToolButton* btnPlayList = nullptr;
  QCheckBox* cbPlayCheckedOnly = nullptr;
  QLineEdit* edSearchFor = nullptr;
  QPushButton* btnPrevFound = nullptr;
  QPushButton* btnNextFound = nullptr;
  QPushButton* btnClear = nullptr;

  IFilesTabHost& host_;
  std::vector<TPlaylistEntry> entries_;
  // Where each entry's Id stood at the last change: a length read finds its row at once, so a
  // long list's lengths take time in proportion to their count.
  std::unordered_map<uint64_t, size_t> rowOfId_;
  // Counts the reads of a list: one that serves events while it waits for its listing gives up
  // when a newer read, or the closing, has counted on.
  uint64_t readGeneration_ = 0;
  int readsRunning_ = 0;         // reads waiting for their listing
  uint64_t entriesVersion_ = 0;  // counts the changes of the list as a whole
  // A sort waits for its sorted copy; the changes of single entries meanwhile are done again on
  // it, and a batch of lengths that ended meanwhile sorts once more.
  bool sorting_ = false;
  std::vector<std::function<void()>> changedWhileSorting_;
  bool lengthsDoneWhileSorting_ = false;
  uint64_t nextEntryId_ = 1;
  TExplorerModel* explModel_ = nullptr;
  TPlaylistModel* plModel_ = nullptr;
  std::unique_ptr<TDurationReader> durations_;
  std::unique_ptr<TfFilesFound> filesFound_;
  bool naming_ = false;
  bool listLoading_ = false;  // the tab itself opens a song of its lists
  // The playlist entry the loaded song was opened from: a song the list names twice is played
  // from its place, once for each entry.
  uint64_t listEntryId_ = 0;
  bool itemsEnabled_ = true;  // EnableItems' last state: false while a list plays
  bool explorerGlow_ = false;
  bool playlistGlow_ = false;
  int rebuilds_ = 0;
  // What the change notifications named since the last rebuild; a forced one rebuilds anyway.
  std::set<std::string> changedFolders_, changedSongs_;
  bool forcedRebuild_ = false;
};

}  // namespace sv
