// The file tab's frame and its explorer half: the folder tree, the path buttons, the list of the
// selected folder's songs, its check marks, sorts and name popup, and the rebuild after changes.
#include "browser/files_tab_frame.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "browser/duration_reader.h"
#include "browser/file_search.h"
#include "browser/files_found_form.h"
#include "browser/files_tab_host.h"
#include "browser/playlist_file.h"
#include "browser/playlist_listing.h"
#include "common/file_names.h"
#include "program/program_state.h"

namespace sv {
namespace fs = std::filesystem;

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;  // the item's subfolders have been listed
// Dynamic properties of the path buttons. A button without kButtonPath is unused, and
// LayOutPathButtons counts the used ones by that.
constexpr const char* kButtonPath = "svPath";
constexpr const char* kButtonWidth = "svWidth";  // the width the caption asks for
constexpr int kTreeWidth = 220;
constexpr int kPopupMargin = 30;
// Each watched song takes one of the system's file watches: a huge folder is watched in part.
constexpr qsizetype kWatchedSongsMax = 2000;

// An empty path or a failing query counts as no folder; a link to a folder counts as one.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// Adds the slash only where it is missing: "/" and "a" give "/a", "/m" and "a" give "/m/a". An
// empty name yields the folder with its closing slash, "/m/", the form FileSearch stores in its
// records.
std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Button and menu texts take a single "&" as the shortcut mark, so a folder "R&B" has to be passed
// as "R&&B".
QString EscapeAmpersands(QString text) { return text.replace('&', "&&"); }

// A gold frame around a grid marks the active list.
QFrame* GlowFrame(QWidget* parent, const char* name, QWidget* grid) {
  auto* frame = new QFrame(parent);
  // ShowGlow builds its style selector from this name; without it the border would not apply.
  frame->setObjectName(name);
  auto* l = new QVBoxLayout(frame);
  // Leaves room for the 2-pixel border.
  l->setContentsMargins(2, 2, 2, 2);
  l->addWidget(grid);
  return frame;
}

void ShowGlow(QFrame* frame, bool on) {
  // The inactive frame keeps a transparent border of the same width, so the grid does not shift
  // when the glow moves. Selecting by object name keeps the border off the widgets inside.
  frame->setStyleSheet(on ? QString("QFrame#%1 { border: 2px solid #FFD700; }").arg(frame->objectName())
                          : QString("QFrame#%1 { border: 2px solid transparent; }").arg(frame->objectName()));
}

}  // namespace

TtabFilesFrame::TtabFilesFrame(IFilesTabHost& host, QWidget* parent)
    : QFrame(parent), host_(host), durations_(std::make_unique<TDurationReader>()) {
  setObjectName("tabFilesFrame1");
  // The models come before the widgets because BuildExplorer hands explModel_ to its grid.
  explModel_ = new TExplorerModel(ExplData, this);
  plModel_ = new TPlaylistModel(entries_, this);
  BuildExplorer();
  BuildPlaylist();

  auto* columns = new QHBoxLayout();
  columns->setSpacing(6);
  columns->addWidget(TreeView1);
  auto* explorer = new QVBoxLayout();
  explorer->setSpacing(4);
  explorer->addWidget(Panel1);
  explorer->addWidget(GlowExplorer, 1);
  columns->addLayout(explorer, 1);
  auto* middle = new QVBoxLayout();
  middle->addStretch();
  middle->addWidget(btnAddChecked);
  middle->addStretch();
  columns->addLayout(middle);
  columns->addWidget(gbPlaylist, 1);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(6, 6, 6, 6);
  page->setSpacing(6);
  page->addLayout(columns, 1);
  page->addLayout(BuildBottomRow());

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  // Timer1 gathers bursts of events for 100 ms. Timer1Tag says what it fires for: 1 for a check
  // whether the tree must be rebuilt, otherwise just the path buttons.
  Timer1->setSingleShot(true);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &TtabFilesFrame::Timer1Timer);
  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  Timer2->setSingleShot(true);
  Timer2->setInterval(5000);
  connect(Timer2, &QTimer::timeout, this, &TtabFilesFrame::Timer2Timer);
  JamShellChangeNotifier1 = new QFileSystemWatcher(this);
  JamShellChangeNotifier1->setObjectName("JamShellChangeNotifier1");
  // The watcher's signals are noted, not acted on: the sets merge repeated reports of one path,
  // and Timer1Timer later compares each path with what is shown.
  connect(JamShellChangeNotifier1, &QFileSystemWatcher::directoryChanged, this, [this](const QString& path) {
    changedFolders_.insert(path.toStdString());
    StartRebuildTimer();
  });
  connect(JamShellChangeNotifier1, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
    changedSongs_.insert(path.toStdString());
    StartRebuildTimer();
  });
  connect(durations_.get(), &TDurationReader::lengthRead, this, &TtabFilesFrame::LengthRead);
  connect(durations_.get(), &TDurationReader::batchDone, this, &TtabFilesFrame::LengthsDone);

  filesFound_ = std::make_unique<TfFilesFound>(*this, host_, this);
  SetGlows(false, false);
  // Needs the widgets of both halves and the bottom row, where it finds laSearch by its object
  // name.
  RetranslateUi();
  UpdateActions();
}

TtabFilesFrame::~TtabFilesFrame() { Close(); }

// Also runs from the destructor, so the tab may be closed explicitly before that. CancelSearch
// waits for the search's worker, which therefore cannot outlive the frame it reports to.
void TtabFilesFrame::Close() {
  ++readGeneration_;
  if (filesFound_) filesFound_->CancelSearch();
  durations_->Cancel();
}

void TtabFilesFrame::BuildExplorer() {
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setMinimumWidth(kTreeWidth);
  TreeView1->setMaximumWidth(kTreeWidth + 80);
  // Fires for setCurrentItem in code as well as for a user's choice, so selecting an item is all
  // the other methods need to do to list its folder. RebuildFolderTree blocks it for the same
  // reason.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ExpandFolderNode(item); });
  // Subfolders are listed when first needed. The loaded mark must be tested, since a second
  // DirSearch on the same item would add its children again.
  connect(TreeView1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (!item->data(0, kLoadedRole).toBool()) DirSearch(ItemPath(item), item);
  });

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  auto* bar = new QHBoxLayout(Panel1);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(4);
  laExplorer = new QLabel(Panel1);
  laExplorer->setObjectName("laExplorer");
  btnFolder = new QPushButton(Panel1);
  btnFolder->setObjectName("btnFolder");
  connect(btnFolder, &QPushButton::clicked, this, &TtabFilesFrame::btnFolderClick);
  // The path buttons lie side by side in a strip of their own: a long path shows its end (the
  // listed folder and its parents) instead of widening the tab, the rest on the "more" menu.
  auto* strip = layPathButtons = new QWidget(Panel1);
  strip->setObjectName("layPathButtons");
  strip->setMinimumHeight(26);
  // The strip is a plain widget, so its resizes reach LayOutPathButtons through this frame's
  // eventFilter.
  strip->installEventFilter(this);
  btnPathMore = new QToolButton(strip);
  btnPathMore->setObjectName("btnPathMore");
  btnPathMore->setText(QString::fromUtf8("\u00AB"));
  btnPathMore->setPopupMode(QToolButton::InstantPopup);
  btnPathMore->setStyleSheet("QToolButton::menu-indicator { image: none; width: 0px; }");
  btnPathMore->setMenu(new QMenu(btnPathMore));
  btnPathMore->setGeometry(0, 0, 22, 26);
  btnPathMore->hide();
  // Filled each time it opens, because the folders left out depend on the strip's current width.
  connect(btnPathMore->menu(), &QMenu::aboutToShow, this, &TtabFilesFrame::FillPathMoreMenu);
  for (size_t k = 0; k < PathButtons.size(); ++k) {
    auto* b = new QPushButton(strip);
    b->setObjectName(QString("B%1").arg(k + 1));
    b->setGeometry(static_cast<int>(k) * 30, 0, 30, 26);
    // k is captured by value; a reference would dangle once the loop is over.
    connect(b, &QPushButton::clicked, this, [this, k] { B1Click(static_cast<int>(k)); });
    PathButtons[k] = b;
  }
  B1 = PathButtons[0];
  // A hidden measuring label: UpdatePathButtons sets a caption on it and reads the width it asks
  // for. Plain text keeps a folder name that looks like markup from being interpreted.
  laX = new QLabel(strip);
  laX->setObjectName("laX");
  laX->setTextFormat(Qt::PlainText);
  laX->hide();
  btnFindFiles = new QPushButton(Panel1);
  btnFindFiles->setObjectName("btnFindFiles");
  connect(btnFindFiles, &QPushButton::clicked, this, &TtabFilesFrame::btnSearchMidiClick);
  bar->addWidget(laExplorer);
  bar->addWidget(btnFolder);
  bar->addWidget(strip, 1);
  bar->addWidget(btnFindFiles);

  ExplGrid = new TListGrid(this);
  ExplGrid->setObjectName("ExplGrid");
  ExplGrid->setModel(explModel_);
  ExplGrid->setItemDelegate(new TExplorerDelegate(ExplGrid));
  ExplGrid->SetColumnWidths({23, 292, 90}, kColName);
  // The grid reports row before column, while ExplGridCellClick takes the column first.
  connect(ExplGrid, &TListGrid::cellClicked, this, [this](int row, int column, Qt::KeyboardModifiers m) {
    ExplGridCellClick(column, row, m.testFlag(Qt::ControlModifier));
  });
  connect(ExplGrid, &TListGrid::cellDoubleClicked, this, &TtabFilesFrame::ExplGridCellDblClick);
  connect(ExplGrid, &TListGrid::headerClicked, this, &TtabFilesFrame::ExplGridHeaderClick);
  GlowExplorer = GlowFrame(this, "GlowExplorer", ExplGrid);

  // Belongs to no layout: Timer2Timer places it over the other widgets.
  PopFileName = new QFrame(this);
  PopFileName->setObjectName("PopFileName");
  PopFileName->setStyleSheet("QFrame#PopFileName { background-color: #4B4B4B; }");
  auto* pop = new QHBoxLayout(PopFileName);
  pop->setContentsMargins(8, 3, 8, 3);
  laFileName = new QLabel(PopFileName);
  laFileName->setObjectName("laFileName");
  laFileName->setTextFormat(Qt::PlainText);
  laFileName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  laFileName->setStyleSheet("color: white;");
  pop->addWidget(laFileName);
  PopFileName->hide();

  btnAddChecked = new QPushButton("> > >", this);
  btnAddChecked->setObjectName("btnAddChecked");
  btnAddChecked->setEnabled(false);
  connect(btnAddChecked, &QPushButton::clicked, this, &TtabFilesFrame::btnAddCheckedlToPlaylistClick);
}

QHBoxLayout* TtabFilesFrame::BuildBottomRow() {
  auto* row = new QHBoxLayout();
  row->setSpacing(6);
  // The action holds the text and the checked state and the button just displays them, so code
  // that sets the action updates the button too. Both pointers are passed by reference because the
  // lambda fills the members.
  auto toggle = [this](QAction*& action, QToolButton*& button, const char* actionName, const char* buttonName) {
    action = new QAction(this);
    action->setObjectName(actionName);
    action->setCheckable(true);
    button = new QToolButton(this);
    button->setObjectName(buttonName);
    button->setDefaultAction(action);
    button->setMinimumSize(110, 28);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  };
  toggle(PlayFiles, btnPlayExplorer, "PlayFiles", "btnPlayExplorer");
  toggle(PlayListFiles, btnPlayList, "PlayListFiles", "btnPlayList");
  // triggered, unlike toggled, stays silent on setChecked, so code can change the marks of these
  // actions without running their handlers.
  connect(PlayFiles, &QAction::triggered, this, &TtabFilesFrame::PlayFilesExecute);
  connect(PlayListFiles, &QAction::triggered, this, &TtabFilesFrame::PlayListFilesExecute);
  cbPlayCheckedOnly = new QCheckBox(this);
  cbPlayCheckedOnly->setObjectName("cbPlayCheckedOnly");
  connect(cbPlayCheckedOnly, &QCheckBox::toggled, this, &TtabFilesFrame::cbPlayCheckedOnlyChange);
  auto* laSearch = new QLabel(this);
  laSearch->setObjectName("laSearch");
  edSearchFor = new QLineEdit(this);
  edSearchFor->setObjectName("edSearchFor");
  edSearchFor->setMinimumWidth(180);
  connect(edSearchFor, &QLineEdit::textChanged, this, &TtabFilesFrame::edSearchForChange);
  btnPrevFound = new QPushButton("<", this);
  btnPrevFound->setObjectName("btnPrevFound");
  btnNextFound = new QPushButton(">", this);
  btnNextFound->setObjectName("btnNextFound");
  btnClear = new QPushButton(this);
  btnClear->setObjectName("btnClear");
  for (QPushButton* b : {btnPrevFound, btnNextFound}) b->setFixedWidth(32);
  for (QPushButton* b : {btnPrevFound, btnNextFound, btnClear}) b->setEnabled(false);
  connect(btnPrevFound, &QPushButton::clicked, this, &TtabFilesFrame::btnPrevFoundClick);
  connect(btnNextFound, &QPushButton::clicked, this, &TtabFilesFrame::btnNextFoundClick);
  connect(btnClear, &QPushButton::clicked, this, &TtabFilesFrame::btnClearClick);
  row->addWidget(btnPlayExplorer);
  row->addWidget(btnPlayList);
  row->addWidget(cbPlayCheckedOnly);
  row->addStretch();
  row->addWidget(laSearch);
  row->addWidget(edSearchFor);
  row->addWidget(btnPrevFound);
  row->addWidget(btnNextFound);
  row->addWidget(btnClear);
  return row;
}

void TtabFilesFrame::RetranslateUi() {
  //% "Explorer"
  laExplorer->setText(qtTrId("TtabFilesFrame.laExplorer"));
  //% "Folder ..."
  btnFolder->setText(qtTrId("TtabFilesFrame.btnFolder"));
  //% "Search"
  btnFindFiles->setText(qtTrId("TtabFilesFrame.btnFindFiles"));
  //% "Folders further up the path"
  btnPathMore->setToolTip(qtTrId("TtabFilesFrame.btnPathMore.Hint"));
  //% "Add selected file(s) to Playlist"
  btnAddChecked->setToolTip(qtTrId("TtabFilesFrame.btnAddChecked.Hint"));
  //% "Playlist"
  gbPlaylist->setTitle(qtTrId("TtabFilesFrame.gbPlaylist"));
  //% "New playlist"
  edNewPList->setPlaceholderText(qtTrId("TtabFilesFrame.edNewPList"));
  //% "New list"
  btnNewPlaylist->setText(qtTrId("TtabFilesFrame.btnNewPlaylist"));
  //% "Delete list"
  btnDelPlaylist->setText(qtTrId("TtabFilesFrame.btnDelPlaylist"));
  //% "Accept"
  btnAcceptNew->setText(qtTrId("TtabFilesFrame.btnAcceptNew"));
  //% "Cancel"
  btnCancelNew->setText(qtTrId("TtabFilesFrame.btnCancelNew"));
  //% "Save"
  btnSaveList->setText(qtTrId("TtabFilesFrame.btnSaveList"));
  //% "Add File..."
  btnAddFile->setText(qtTrId("TtabFilesFrame.btnAddFile"));
  //% "Click here to open a file dialog to search"
  btnAddFile->setToolTip(qtTrId("TtabFilesFrame.btnAddFile.Hint"));
  //% "Remove File"
  RemoveFile->setText(qtTrId("TtabFilesFrame.RemoveFile"));
  //% "Remove All"
  RemoveAll->setText(qtTrId("TtabFilesFrame.RemoveAll"));
  //% "Play files"
  PlayFiles->setText(qtTrId("TtabFilesFrame.PlayFiles"));
  //% "Play list"
  PlayListFiles->setText(qtTrId("TtabFilesFrame.PlayListFiles"));
  //% "Play checked only (in \"Explorer\")"
  cbPlayCheckedOnly->setText(qtTrId("TtabFilesFrame.cbPlayCheckedOnly"));
  //% "Search"
  findChild<QLabel*>("laSearch")->setText(qtTrId("TtabFilesFrame.laSearch"));
  //% "Clear"
  btnClear->setText(qtTrId("TtabFilesFrame.btnClear"));
  explModel_->Retranslate();
  plModel_->Retranslate();
  // The dates too are the language's.
  explModel_->AllRowsChanged();
  RedatePlaylistEntries();
  // Comes last because the new headers and dates must be in place before the widths are fitted.
  for (TListGrid* grid : {ExplGrid, sgMidiFiles}) grid->FitColumnsToHeaders();
}

void TtabFilesFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QFrame::changeEvent(event);
}

// ---- Start-up ----

void TtabFilesFrame::Init(const std::string& pl, const std::string& plitem) {
  // Restores the playlist first, then the folder tree, then the folder of the current song. If pl
  // matches no file name, ignoring case, the first playlist is opened; PlayList is -1 when there
  // is none.
  PlayLists = ListPlaylistFiles(DataPath);
  PlayList = PlayLists.empty() ? -1 : 0;
  if (!PlayLists.empty()) {
    bool found = false;
    for (size_t i = 0; i < PlayLists.size(); ++i)
      if (QString::fromStdString(PlayLists[i]).compare(QString::fromStdString(pl), Qt::CaseInsensitive) == 0) {
        PlayList = static_cast<int>(i);
        found = true;
        break;
      }
    SetChooser(PlayLists, PlayList);
    ReadPlaylist();
    btnAddFile->setEnabled(true);
    // The stored entry belongs to the stored playlist, so it is not looked up in the one opened as
    // a substitute.
    if (found && !plitem.empty()) {
      const int row = FirstEntryOf(entries_, plitem);
      if (row >= 0) {
        SelectEntry(row);
        SetArrowsFor(row);
        // Rows count from 0, track numbers from 1.
        host_.ShowTrackNumber(row + 1);
      }
    }
  }
  FileSource = fsNone;
  wasClicked = fsNone;
  sgMidiFiles->SetColumnWidths({290, 62, 100}, kColPlName);

  if (!TopDir.empty()) {
    // UpdateFolderList selects the root, and TreeView1Change then sets SelDir to the top folder.
    // Without this copy the stored folder would be lost.
    const std::string kept = SelDir;
    UpdateFolderList();
    SelDir = kept;
    // FindTreeItem looks below the root, so a stored folder equal to the top finds nothing and the
    // root simply stays selected.
    if (!SelDir.empty() && TreeView1->topLevelItemCount() > 0) FindTreeItem(TreeView1->topLevelItem(0), SelDir);
    // The selected folder is the one listed, also when the stored one is gone or none was stored.
    if (TreeView1->currentItem() != nullptr) SelDir = ItemPath(TreeView1->currentItem());
    filesFound_->EnableSearch();
  } else {
    for (QPushButton* b : PathButtons) b->hide();
  }

  // Moves on to the current song's own folder when that song lies in the selected one: with "/m"
  // selected and "/m/a/x.mid" loaded, "/m/a" becomes current and the song's row is selected.
  if (!SelDir.empty() && TreeView1->topLevelItemCount() > 0 && IsInFolder(Midifile, SelDir)) {
    QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    const std::string folder = FolderOfButtonPath(FolderOf(Midifile));
    if (ItemPath(root) == folder)
      TreeView1->setCurrentItem(root);
    else
      FindTreeItem(root, folder);
    // Selecting the folder has already run TreeView1Change, so ExplData holds its songs by now.
    for (size_t i = 0; i < ExplData.size(); ++i)
      if (ExplData[i].FullPath() == Midifile) ExplGrid->SelectRow(static_cast<int>(i));
  }
  UpdateActions();
}

// ---- Folder tree ----

std::string TtabFilesFrame::ItemPath(const QTreeWidgetItem* item) {
  return item == nullptr ? std::string() : item->data(0, kPathRole).toString().toStdString();
}

void TtabFilesFrame::WatchFolder(const std::string& path) {
  const QString p = QString::fromStdString(path);
  // DirSearch and TreeView1Change may both ask for the same folder, so one already watched is not
  // added again.
  if (!JamShellChangeNotifier1->directories().contains(p)) JamShellChangeNotifier1->addPath(p);
}

// Making the root current lists its songs through TreeView1Change. When no tree can be built, the
// old one and its selection stay.
void TtabFilesFrame::UpdateFolderList() {
  QTreeWidgetItem* root = BuildFolderTree();
  if (root == nullptr) return;
  TreeView1->setFocus();
  TreeView1->setCurrentItem(root);
  root->setExpanded(true);
}

QTreeWidgetItem* TtabFilesFrame::BuildFolderTree() {
  // A top folder that is gone (moved or deleted) gives way to the home folder.
  if (const std::string home = QDir::homePath().toStdString(); !TopDir.empty() && !IsFolder(TopDir) && IsFolder(home))
    TopDir = home;
  // Tested before the tree is cleared, so a failure leaves the old tree in place.
  if (!IsFolder(TopDir)) return nullptr;
  TreeView1->setUpdatesEnabled(false);
  TreeView1->clear();
  // The folder watches go with the old tree, and DirSearch sets new ones as it lists. Song watches
  // are left to WatchListedSongs. The test is there because Qt warns about an empty list.
  if (!JamShellChangeNotifier1->directories().isEmpty())
    JamShellChangeNotifier1->removePaths(JamShellChangeNotifier1->directories());
  auto* root = new QTreeWidgetItem(TreeView1);
  // The root shows its full path; AddFolderItem gives the items below it just their names.
  root->setText(0, QString::fromStdString(TopDir));
  root->setData(0, kPathRole, QString::fromStdString(TopDir));
  root->setFont(0, ExplGrid->font());
  DirSearch(TopDir, root);
  TreeView1->setUpdatesEnabled(true);
  return root;
}

QTreeWidgetItem* TtabFilesFrame::AddFolderItem(QTreeWidgetItem* parent, const std::string& path, int height) {
  auto* item = new QTreeWidgetItem(parent);
  item->setText(0, QString::fromStdString(FileNameOnly(path)));
  item->setData(0, kPathRole, QString::fromStdString(path));
  item->setFont(0, ExplGrid->font());
  item->setSizeHint(0, QSize(-1, height));
  // Unlisted folders show the expander: their subfolders are listed when it is opened.
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  return item;
}

void TtabFilesFrame::DirSearch(const std::string& path, QTreeWidgetItem* item) {
  // Three levels below the item; a folder that cannot be listed ends only its own branch.
  const std::function<void(const std::string&, QTreeWidgetItem*, int)> load = [&](const std::string& folder,
                                                                                    QTreeWidgetItem* parent, int level) {
    // Each call lists one folder and adds its subfolders; level 3 is added but not listed. Below
    // "/m" this creates "/m/a", "/m/a/b" and "/m/a/b/c", and c keeps its expander until it is
    // opened or searched.
    std::vector<std::string> subs;
    // The loaded mark stays off after a failure, so opening the folder later tries again.
    if (!ListSubfolders(folder, subs)) return;
    // Set even when there are no subfolders: it means "listed", not "has children". From here on
    // the expander depends on real children.
    parent->setData(0, kLoadedRole, true);
    parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    WatchFolder(folder);
    for (const std::string& name : subs) {
      QTreeWidgetItem* child = AddFolderItem(parent, Joined(folder, name), level == 1 ? 20 : 17);
      if (level < 3) load(Joined(folder, name), child, level + 1);
    }
  };
  load(path, item, 1);
}

void TtabFilesFrame::ExpandFolderNode(QTreeWidgetItem* item) {
  // A click loads the subfolders without opening the item, so the expander shows at once whether
  // there are any.
  if (item != nullptr && !item->data(0, kLoadedRole).toBool()) DirSearch(ItemPath(item), item);
}

// Selects the folder, which also lists its songs, and opens the items between it and node. node
// itself is neither compared nor expanded, so callers handle the root separately.
bool TtabFilesFrame::FindTreeItem(QTreeWidgetItem* node, const std::string& path) {
  QTreeWidgetItem* item = LoadTreeItem(node, path);
  if (item == nullptr) return false;
  TreeView1->setCurrentItem(item);
  for (QTreeWidgetItem* up = item->parent(); up != nullptr && up != node; up = up->parent()) up->setExpanded(true);
  return true;
}

// Walks down towards path and loads branches as it goes. For "/m/a/b" below "/m", the child "/m/a"
// is no match but contains the path, so it is loaded if necessary and searched, and its child
// "/m/a/b" is returned. A path equal to node's own gives null.
QTreeWidgetItem* TtabFilesFrame::LoadTreeItem(QTreeWidgetItem* node, const std::string& path) {
  if (node == nullptr) return nullptr;
  for (int i = 0; i < node->childCount(); ++i) {
    QTreeWidgetItem* child = node->child(i);
    const std::string childPath = ItemPath(child);
    if (childPath == path) return child;
    // Branches that cannot hold the path are skipped, which spares listing them from disk.
    if (!IsInFolder(path, childPath)) continue;
    // A folder below the loaded levels: its branch is loaded on the way.
    if (!child->data(0, kLoadedRole).toBool()) DirSearch(childPath, child);
    if (QTreeWidgetItem* found = LoadTreeItem(child, path)) return found;
  }
  return nullptr;
}

// Unlike LoadTreeItem it lists nothing from disk: null means the tree does not currently hold the
// folder, even if it exists.
QTreeWidgetItem* TtabFilesFrame::LoadedTreeItem(const std::string& path) const {
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
    if (ItemPath(*it) == path) return *it;
  return nullptr;
}

void TtabFilesFrame::TreeView1Change() {
  QTreeWidgetItem* item = TreeView1->currentItem();
  if (TreeView1->topLevelItemCount() == 0 || item == nullptr) return;
  const std::string path = ItemPath(item);
  // A folder that vanished after the tree was built leaves SelDir and the previous listing alone.
  if (IsFolder(path)) {
    SelDir = path;
    WatchFolder(path);
    FileSearch(path);
    ExplGrid->SelectRow(0);
    host_.SetListPlayBoxesEnabled(!ExplData.empty());
  }
  FindMidiFileSource(true);
  SetGlows(true, false);
  // A pending rebuild stays pending: it lists the folder again and then updates the buttons.
  if (!(Timer1->isActive() && Timer1Tag == 1)) {
    Timer1Tag = 0;
    // Starting again resets the 100 ms, so moving quickly through the tree refreshes the path
    // buttons once, after the last step.
    Timer1->start();
  }
  UpdateActions();
}

// ---- Explorer list ----

void TtabFilesFrame::FileSearch(const std::string& dir) {
  std::vector<std::string> names;
  ListFolderFiles(dir, names);
  std::erase_if(names, [](const std::string& n) { return !IsSongFile(n); });
  // explModel_ shows ExplData, so the records may be replaced only between BeginChange and
  // EndChange; sorting belongs inside as well.
  explModel_->BeginChange();
  // The marks of the previous listing, by cleaned path (the first record of a path decides).
  std::unordered_map<std::string, bool> previous;
  // Has to run before the clear below, which drops the old records.
  for (const TFileInfo& p : ExplData) previous.emplace(CleanPath(p.FullPath()), p.Selekted);
  ExplData.clear();
  ExplData.reserve(names.size());
  const std::string folder = Joined(dir, "");
  for (const std::string& name : names) {
    TFileInfo f;
    f.Folder = folder;
    f.FileName = name;
    const std::string full = f.FullPath();
    // Marks survive listing the same folder again. Songs of another folder find no entry here and
    // keep the default.
    if (const auto it = previous.find(CleanPath(full)); it != previous.end()) f.Selekted = it->second;
    struct stat st {};
    // A song whose data cannot be read is still listed, with the default size and date.
    if (::stat(full.c_str(), &st) == 0) {
      // Kept in 32 bits; SameListing converts the same way, so the two values stay comparable.
      f.FileSize = static_cast<uint32_t>(st.st_size);
      f.Modified = FileAgeOf(full);
    }
    ExplData.push_back(std::move(f));
  }
  SortFileInfos(ExplData, ExpFileSortMode, false);
  explModel_->EndChange();
  // Adding needs listed songs, an open playlist, and no playlist being named.
  btnAddChecked->setEnabled(!ExplData.empty() && !naming_ && PlayList >= 0);
  // Follows the sort, so with too many songs it is the first ones in the shown order that are
  // watched.
  WatchListedSongs();
}

void TtabFilesFrame::WatchListedSongs() {
  // A folder's watch sees songs come and go, not a song rewritten in place: the listed ones are
  // watched themselves, so that their dates follow.
  if (const QStringList old = JamShellChangeNotifier1->files(); !old.isEmpty()) JamShellChangeNotifier1->removePaths(old);
  QStringList songs;
  for (const TFileInfo& f : ExplData) {
    // Songs beyond the limit are still compared by ListedSongsChanged whenever their folder itself
    // reports a change.
    if (songs.size() >= kWatchedSongsMax) break;
    songs << QString::fromStdString(f.FullPath());
  }
  if (!songs.isEmpty()) JamShellChangeNotifier1->addPaths(songs);
}

void TtabFilesFrame::SortExplorerFiles() {
  // The selected file stays selected.
  const int row = ExplGrid->SelectedRow();
  const std::string selected = row >= 0 && row < static_cast<int>(ExplData.size()) ? ExplData[static_cast<size_t>(row)].FullPath() : "";
  explModel_->BeginChange();
  SortFileInfos(ExplData, ExpFileSortMode, false);
  explModel_->EndChange();
  // Sorting moves the records, so the row is looked up again by path: row 3 may have become row 0.
  if (!selected.empty()) ExplGrid->SelectRow(ExplorerRowOf(selected));
}

void TtabFilesFrame::ClearExplorerChecks() {
  for (TFileInfo& f : ExplData) f.Selekted = false;
  explModel_->AllRowsChanged();
}

// ---- Path buttons ----

void TtabFilesFrame::UpdatePathButtons() {
  const QTreeWidgetItem* item = TreeView1->currentItem();
  if (item == nullptr) return;
  // Kept for LayOutPathButtons and FillPathMoreMenu, which run later, on a resize or when the menu
  // opens.
  buttonsFolder_ = ItemPath(item);
  const std::vector<TPathSegment> shown = PathButtonSegments(buttonsFolder_, PathButtons.size());
  // The measuring label must use the buttons' font, or the widths would not match.
  laX->setFont(B1->font());
  for (size_t k = 0; k < PathButtons.size(); ++k) {
    QPushButton* b = PathButtons[k];
    // Buttons beyond the path's segments lose their path, which marks them unused for the layout.
    if (k >= shown.size()) {
      b->setText(QString());
      b->setProperty(kButtonPath, QVariant());
      continue;
    }
    b->setText(EscapeAmpersands(QString::fromStdString(shown[k].Caption)));
    // Measured without the doubled "&", because the button draws just one. A caption asking for 48
    // pixels gets a button of 60.
    laX->setText(" " + QString::fromStdString(shown[k].Caption) + " ");
    b->setProperty(kButtonWidth, laX->sizeHint().width() + 12);
    b->setProperty(kButtonPath, QString::fromStdString(shown[k].Path));
  }
  LayOutPathButtons();
}

void TtabFilesFrame::LayOutPathButtons() {
  auto width = [](const QPushButton* b) { return b->property(kButtonWidth).toInt(); };
  size_t count = 0;
  while (count < PathButtons.size() && PathButtons[count]->property(kButtonPath).isValid()) ++count;
  // True when the path has more folders than buttons, so the first button is not its beginning and
  // "more" is needed even if all the buttons fit.
  const bool beyondEight = PathButtonSegments(buttonsFolder_, SIZE_MAX).size() > count;
  const int room = layPathButtons->width(), more = btnPathMore->width();
  // From the listed folder back, the buttons that fit (the listed folder's always), with room for
  // "more" in front while folders further up are left out.
  size_t first = count;
  // Take room 200, "more" 22 and widths 80, 90, 70. The last button is taken unchecked (used 70);
  // the middle one fits, as 70 + 90 + 22 = 182; the first does not, as 160 + 80 = 240. The loop
  // stops with first at 1, so two buttons are shown behind "more".
  for (int used = 0; first > 0; --first) {
    // The very first segment needs no space for "more", since nothing would be left out before it.
    const int reserve = first > 1 || beyondEight ? more : 0;
    if (first < count && used + width(PathButtons[first - 1]) + reserve > room) break;
    used += width(PathButtons[first - 1]);
  }
  // Laid out also while the tab is hidden: what counts is the strip's own state.
  btnPathMore->setVisible(count > 0 && (first > 0 || beyondEight));
  int x = btnPathMore->isVisibleTo(layPathButtons) ? more : 0;
  for (size_t k = 0; k < PathButtons.size(); ++k) {
    QPushButton* b = PathButtons[k];
    b->setVisible(k >= first && k < count);
    if (!b->isVisibleTo(layPathButtons)) continue;
    // A listed folder's name wider than the strip is cut at the strip's end.
    const int w = k + 1 == count ? std::min(width(b), std::max(room - x, 1)) : width(b);
    // With room 100 and x at 22, a listed folder's button of 120 is cut to 78. The lower bound of
    // 1 keeps the width positive in a strip narrower than "more".
    b->setGeometry(x, 0, w, b->height());
    x += w;
  }
}

void TtabFilesFrame::FillPathMoreMenu() {
  QMenu* menu = btnPathMore->menu();
  // Also deletes the previous actions, which the menu owns, together with their connections.
  menu->clear();
  if (TreeView1->topLevelItemCount() == 0) return;
  const std::string top = ItemPath(TreeView1->topLevelItem(0));
  // Asks for the segments without a limit, so folders that never got a button are included.
  for (const TPathSegment& segment : PathButtonSegments(buttonsFolder_, SIZE_MAX)) {
    const bool onAButton = std::any_of(PathButtons.begin(), PathButtons.end(), [&](const QPushButton* b) {
      return b->isVisibleTo(layPathButtons) && b->property(kButtonPath).toString().toStdString() == segment.Path;
    });
    // The segments run from the top of the path down, so the first one on a visible button ends
    // the part that was left out.
    if (onAButton) break;
    const std::string folder = FolderOfButtonPath(segment.Path);
    QAction* action = menu->addAction(EscapeAmpersands(QString::fromStdString(folder)));
    // The folders above the tree's top are not in the tree: shown, not offered.
    action->setEnabled(folder == top || IsInFolder(folder, top));
    // folder is captured by value because the action is triggered after this method has returned.
    connect(action, &QAction::triggered, this, [this, folder] { SelectButtonFolder(folder); });
  }
}

void TtabFilesFrame::SelectButtonFolder(const std::string& path) {
  if (TreeView1->topLevelItemCount() == 0) return;
  QTreeWidgetItem* root = TreeView1->topLevelItem(0);
  // The root is tested here because FindTreeItem searches only below it.
  if (ItemPath(root) == path)
    TreeView1->setCurrentItem(root);
  else
    FindTreeItem(root, path);
}

void TtabFilesFrame::B1Click(int button) {
  if (button < 0 || button >= static_cast<int>(PathButtons.size())) return;
  SelectButtonFolder(FolderOfButtonPath(PathButtons[static_cast<size_t>(button)]->property(kButtonPath).toString().toStdString()));
}

void TtabFilesFrame::btnFolderClick() {
  TOpenDialogRequest request;
  //% "Select folder"
  request.Title = qtTrId("TtabFilesFrame.strSelectFolder");
  request.Folder = QDir::homePath();
  request.Kind = TDialogKind::Folder;
  const std::string chosen = host_.OpenDialog(request).toStdString();
  // An empty answer changes nothing: the current top folder and tree stay.
  if (chosen.empty()) return;
  // Has to be set before UpdateFolderList, which builds the tree from it.
  TopDir = chosen;
  UpdateFolderList();
  filesFound_->EnableSearch();
}

void TtabFilesFrame::btnSearchMidiClick() {
  // Without a tree there is no top folder listed and thus nothing to search.
  if (TreeView1->topLevelItemCount() > 0) filesFound_->exec();
}

// ---- Explorer grid ----

void TtabFilesFrame::ExplGridCellClick(int column, int row, bool ctrl) {
  // A click into an empty list asks for a folder. That can fill ExplData, so the row is checked
  // against its size afterwards.
  if (ExplData.empty()) btnFolderClick();
  wasClicked = fsExplorerList;
  if (row >= 0 && row < static_cast<int>(ExplData.size())) {
    // The check column toggles the mark on a plain click, the other columns with Ctrl held.
    if (column == kColSelect || ctrl) ExplData[static_cast<size_t>(row)].Selekted = !ExplData[static_cast<size_t>(row)].Selekted;
    host_.ShowTrackNumber(row + 1);
    explModel_->RowChanged(row);
  }
  btnAddChecked->setEnabled(!ExplData.empty() && !naming_ && PlayList >= 0);
  SetGlows(true, false);
  FindMidiFileSource(false);
  // The playlist's row is put aside in its Tag and deselected, so the selection shows in one list
  // at a time.
  StoreRowAndDeselect(sgMidiFiles);
  ExplGrid->viewport()->update();
  // The name popup is considered one second after the last click, as each click restarts the
  // timer.
  Timer2->setInterval(1000);
  Timer2->start();
  UpdateActions();
}

void TtabFilesFrame::ExplGridHeaderClick(int column) {
  if (ExplData.empty()) return;
  // Brings back a selection that was put aside when the other list became active.
  RestoreTaggedRow(ExplGrid, static_cast<int>(ExplData.size()));
  if (column == kColSelect) {
    // If some songs are marked, the click clears them all; otherwise it marks them all. With 3 of
    // 10 marked the first click leaves none and the second marks 10.
    const bool any = std::any_of(ExplData.begin(), ExplData.end(), [](const TFileInfo& f) { return f.Selekted; });
    for (TFileInfo& f : ExplData) f.Selekted = !any;
    // Follows the new marks: off after clearing, on after marking if a playlist can take songs.
    btnAddChecked->setEnabled(!any && !naming_ && PlayList >= 0);
    explModel_->AllRowsChanged();
  } else {
    ExpFileSortMode = SortModeAfterHeaderClick(ExpFileSortMode, column == kColName ? TSortColumn::Name : TSortColumn::Date);
    SortExplorerFiles();
  }
  SetGlows(true, false);
  FindMidiFileSource(false);
  StoreRowAndDeselect(sgMidiFiles);
  ExplGrid->viewport()->update();
}

void TtabFilesFrame::Timer1Timer() {
  Timer1->stop();
  if (Timer1Tag == 1) {
    Timer1Tag = 0;
    // Writes that change nothing the tree or the list shows (the program's settings and
    // playlists, other programs' files in a watched folder) leave both as they are.
    const bool rebuild = std::exchange(forcedRebuild_, false) || ShownFoldersChanged();
    // Cleared after the comparison, which reads both sets; they then collect for the next run.
    changedFolders_.clear();
    changedSongs_.clear();
    const QTreeWidgetItem* item = TreeView1->currentItem();
    if (rebuild && item != nullptr) {
      ++rebuilds_;
      // The path is passed instead of the item because the rebuild deletes the tree's items.
      RebuildFolderTree(ItemPath(item));
    } else {
      UpdatePathButtons();
    }
  } else {
    UpdatePathButtons();
  }
  SetListPlayBoxesFromExplorer();
}

bool TtabFilesFrame::ShownFoldersChanged() const {
  for (const std::string& folder : changedFolders_) {
    // A changed folder that no longer exists must leave the tree.
    if (!IsFolder(folder)) return true;
    if (CleanPath(folder) == CleanPath(SelDir) && ListedSongsChanged()) return true;
    const QTreeWidgetItem* item = LoadedTreeItem(folder);
    // A watched folder without an item means the tree no longer matches, so it is rebuilt without
    // looking further.
    if (item == nullptr) return true;
    // The item shows its subfolders once they are listed.
    if (!item->data(0, kLoadedRole).toBool()) continue;
    std::vector<std::string> names;
    if (!ListSubfolders(folder, names)) return true;
    // Sets make the comparison independent of order and catch a rename that leaves the count the
    // same: {a, b} against {a, c} differs.
    std::set<std::string> now, shown;
    for (const std::string& name : names) now.insert(Joined(folder, name));
    for (int i = 0; i < item->childCount(); ++i) shown.insert(ItemPath(item->child(i)));
    if (now != shown) return true;
  }
  for (const std::string& song : changedSongs_) {
    const int row = ExplorerRowOf(song);
    // A song that is not listed is ignored here; songs coming or going are noticed through their
    // folder.
    if (row >= 0 && !SameListing(ExplData[static_cast<size_t>(row)])) return true;
  }
  return false;
}

bool TtabFilesFrame::ListedSongsChanged() const {
  std::vector<std::string> names;
  if (!ListFolderFiles(SelDir, names)) return true;
  std::erase_if(names, [](const std::string& n) { return !IsSongFile(n); });
  // With equal counts, finding every name in the list below proves that none was added, removed or
  // renamed. Five files against five with one renamed fail at the new name.
  if (names.size() != ExplData.size()) return true;
  // Ends in a slash, as the folders stored by FileSearch do, so the joined paths compare alike.
  const std::string folder = Joined(SelDir, "");
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    const int row = ExplorerRowOf(folder + name);
    return row < 0 || !SameListing(ExplData[static_cast<size_t>(row)]);
  });
}

// Compares the size and date FileSearch stored with those on disk; a song that cannot be queried
// counts as changed.
bool TtabFilesFrame::SameListing(const TFileInfo& f) {
  const std::string full = f.FullPath();
  struct stat st {};
  if (::stat(full.c_str(), &st) != 0) return false;
  return f.FileSize == static_cast<uint32_t>(st.st_size) && f.Modified == FileAgeOf(full);
}

// The tree is listed again because a folder changed (a file was written, added or removed). What
// the user set up stays: the folders opened, the selected folder, its check marks and selection,
// the keyboard focus and the list that is playing with its highlight; only when the folder is
// gone does the tree select anew.
void TtabFilesFrame::RebuildFolderTree(const std::string& path) {
  auto pathAt = [this](int row) {
    return row >= 0 && row < static_cast<int>(ExplData.size()) ? ExplData[static_cast<size_t>(row)].FullPath() : std::string();
  };
  // Rows are remembered as paths, since songs may have been added or removed by the time they are
  // restored. Tag is the row put aside while the other list is active.
  const std::string selected = pathAt(ExplGrid->SelectedRow()), tagged = pathAt(ExplGrid->Tag);
  const TFileSource source = FileSource;
  const bool explorer = explorerGlow_, playlist = playlistGlow_;
  std::vector<std::string> expanded;
  // The iterator visits parents before their children, so reopening in this order finds each
  // parent first.
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
    if ((*it)->isExpanded()) expanded.push_back(ItemPath(*it));
  const int scrolled = TreeView1->verticalScrollBar()->value();
  bool found = false;
  {
    // Without the blocker, setCurrentItem would run TreeView1Change, which selects the first song
    // and moves the glow.
    const QSignalBlocker block(TreeView1);
    if (QTreeWidgetItem* root = BuildFolderTree()) {
      // LoadTreeItem leaves out the node it starts from, so the root is compared here.
      auto itemOf = [&](const std::string& p) { return ItemPath(root) == p ? root : LoadTreeItem(root, p); };
      for (const std::string& p : expanded) {
        QTreeWidgetItem* item = itemOf(p);
        if (item == nullptr) continue;
        // The itemExpanded handler is blocked too, so subfolders have to be listed by hand.
        if (!item->data(0, kLoadedRole).toBool()) DirSearch(p, item);
        item->setExpanded(true);
      }
      QTreeWidgetItem* item = itemOf(path);
      found = item != nullptr;
      TreeView1->setCurrentItem(found ? item : root);
      if (!found) root->setExpanded(true);
    }
  }
  // Set after the folders are open again; before that the bar's range could be too short.
  TreeView1->verticalScrollBar()->setValue(scrolled);
  if (!found || !IsFolder(path)) {
    // The selection has fallen back to another item, so the work of the blocked signal is done
    // now, with a fresh listing.
    TreeView1Change();
    return;
  }
  SelDir = path;
  FileSearch(path);
  // If the tagged song is gone, the lookup gives -1 and nothing is kept aside.
  ExplGrid->Tag = tagged.empty() ? ExplGrid->Tag : ExplorerRowOf(tagged);
  ExplGrid->SelectRow(selected.empty() ? -1 : ExplorerRowOf(selected));
  FileSource = source;
  // The frames return to the state read at the start, so a change on disk does not switch the
  // active list.
  SetGlows(explorer, playlist);
  UpdatePathButtons();
  UpdateActions();
}

void TtabFilesFrame::Timer2Timer() {
  Timer2->stop();
  // The timer alternates between two jobs: a visible popup is hidden, otherwise one is shown if
  // the selected name needs it.
  if (PopFileName->isVisible()) {
    PopFileName->hide();
    Timer2->setInterval(1000);
    return;
  }
  const int row = ExplGrid->SelectedRow();
  if (row < 0 || row >= static_cast<int>(ExplData.size())) return;
  laFileName->setText(QString::fromStdString(ExplData[static_cast<size_t>(row)].FileName));
  const int width = laFileName->fontMetrics().horizontalAdvance(laFileName->text());
  // The margin counts as part of the name: in a 292-pixel column a name of 262 just fits, while
  // one of 263 brings up the popup.
  if (width + kPopupMargin <= ExplGrid->columnWidth(kColName)) return;
  PopFileName->adjustSize();
  const QPoint below = Panel1->mapTo(this, QPoint(Panel1->width() / 2, Panel1->height()));
  // Centred under the path bar, but never starting left of the frame's edge.
  PopFileName->move(std::max(0, below.x() - PopFileName->width() / 2), below.y());
  PopFileName->show();
  PopFileName->raise();
  // The popup stays for five seconds; the next timeout hides it and returns the interval to one
  // second.
  Timer2->setInterval(5000);
  Timer2->start();
}

void TtabFilesFrame::JamShellChangeNotifier1Change() {
  // Rebuilds even when the comparison would find no difference.
  forcedRebuild_ = true;
  StartRebuildTimer();
}

void TtabFilesFrame::StartRebuildTimer() {
  Timer1Tag = 1;
  // A running timer is not restarted, so steady changes cannot put off the rebuild. If it was
  // running for the path buttons alone, the tag turns it into a rebuild check.
  if (!Timer1->isActive()) Timer1->start();
}

void TtabFilesFrame::ShowFileInExplorer(const std::string& path) {
  if (TreeView1->topLevelItemCount() == 0) return;
  QTreeWidgetItem* root = TreeView1->topLevelItem(0);
  const std::string folder = FolderOfButtonPath(FolderOf(path));
  if (ItemPath(root) == folder)
    TreeView1->setCurrentItem(root);
  else if (!FindTreeItem(root, folder))
    return;
  // Whether the folder was just selected or was current already, ExplData lists it here.
  for (size_t i = 0; i < ExplData.size(); ++i)
    if (ExplData[i].FullPath() == path) ExplGrid->SelectRow(static_cast<int>(i));
}

// ---- Shared helpers ----

void TtabFilesFrame::SetGlows(bool explorer, bool playlist) {
  // Remembered besides the styles so that RebuildFolderTree can restore them.
  explorerGlow_ = explorer;
  playlistGlow_ = playlist;
  ShowGlow(GlowExplorer, explorer);
  ShowGlow(GlowPlaylist, playlist);
}

void TtabFilesFrame::StoreRowAndDeselect(TListGrid* grid) {
  const int row = grid->SelectedRow();
  // With nothing selected the earlier Tag stays, so a second call does not lose the row.
  if (row >= 0) grid->Tag = row;
  grid->SelectRow(-1);
}

void TtabFilesFrame::RestoreTaggedRow(TListGrid* grid, int count) {
  // The counterpart of StoreRowAndDeselect. It leaves an existing selection alone and ignores a
  // tag past the end of a list that has become shorter.
  if (grid->SelectedRow() < 0 && grid->Tag >= 0 && grid->Tag < count) grid->SelectRow(grid->Tag);
}

void TtabFilesFrame::SetListPlayBoxesFromExplorer() { host_.SetListPlayBoxesEnabled(!ExplData.empty()); }

std::vector<bool> TtabFilesFrame::ExplorerChecks() const {
  std::vector<bool> checks;
  checks.reserve(ExplData.size());
  for (const TFileInfo& f : ExplData) checks.push_back(f.Selekted);
  return checks;
}

// Returns the first match, or -1, which SelectRow takes as no selection. It is a linear search, so
// checking 1000 songs against the list can take up to a million comparisons.
int TtabFilesFrame::ExplorerRowOf(const std::string& path) const {
  for (size_t i = 0; i < ExplData.size(); ++i)
    if (SameFileName(ExplData[i].FullPath(), path)) return static_cast<int>(i);
  return -1;
}

bool TtabFilesFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == layPathButtons && event->type() == QEvent::Resize) LayOutPathButtons();
  // The result of NamingKeyPress tells Qt whether the key is used up or goes on to the field. The
  // resize above is merely observed and passes on.
  if (watched == edNewPList && event->type() == QEvent::KeyPress) return NamingKeyPress(static_cast<QKeyEvent*>(event));
  return QFrame::eventFilter(watched, event);
}

}  // namespace sv
