/*
 * Runs a file search from a modal dialog and hands the files it finds to the tab. The GUI thread
 * checks the phrase, a one-thread pool walks the folders, and the result is posted back to fill
 * the list. Two members tie the threads together: cancel_ tells the walk to stop, and generation_
 * lets the GUI thread drop a result nobody waits for. Check marks in the list decide what goes to
 * the playlist, while opening and showing a file use the current row.
 */
#include "browser/files_found_form.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "browser/file_search.h"
#include "browser/files_tab_frame.h"
#include "browser/files_tab_host.h"
#include "common/user_dialogs.h"
#include "program/queued_call.h"

namespace sv {

TfFilesFound::TfFilesFound(TtabFilesFrame& tab, IFilesTabHost& host, QWidget* parent)
    : QDialog(parent, Qt::Tool), tab_(tab), host_(host) {
  setObjectName("fFilesFound");
  setFixedSize(kWidth, kHeight);
  // With one thread a second search would queue behind the first instead of walking the disk
  // beside it.
  pool_.setMaxThreadCount(1);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(6);
  laPhrase = new QLabel(this);
  laPhrase->setObjectName("laPhrase");
  column->addWidget(laPhrase);
  auto* find = new QHBoxLayout();
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  btnFindNow = new QPushButton(this);
  btnFindNow->setObjectName("btnFindNow");
  // Off until EnableSearch reports that the tab has a top folder.
  btnFindNow->setEnabled(false);
  find->addWidget(Edit1, 1);
  find->addWidget(btnFindNow);
  column->addLayout(find);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Check boxes that stand out on the dark list: outlined, gold when checked.
  ListBox1->setStyleSheet(
      "QListWidget::indicator { width: 11px; height: 11px; border: 1px solid #c8c8c8; border-radius: 2px; }"
      "QListWidget::indicator:checked { background-color: #FFD700; }");
  column->addWidget(ListBox1, 1);
  // A child of the list but in no layout, so it floats over the rows and PlaceIndicator has to
  // centre it.
  AniIndicator1 = new QProgressBar(ListBox1);
  AniIndicator1->setObjectName("AniIndicator1");
  // An empty range makes the bar show plain activity; the walk has no known length.
  AniIndicator1->setRange(0, 0);
  AniIndicator1->setTextVisible(false);
  AniIndicator1->setFixedSize(160, 14);
  AniIndicator1->hide();
  auto* buttons = new QHBoxLayout();
  auto button = [this, buttons](QPushButton*& b, const char* name) {
    b = new QPushButton(this);
    b->setObjectName(name);
    // Enter belongs to the search field.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  };
  button(btnOpenFile, "btnOpenFile");
  button(btnAddToPlaylist, "btnAddToPlaylist");
  button(btnAll, "btnAll");
  buttons->addStretch();
  button(btnClose, "btnClose");
  // Left on, the dialog could press this button on Enter in addition to the returnPressed handler
  // below.
  btnFindNow->setAutoDefault(false);
  column->addLayout(buttons);
  btnOpenFile->setEnabled(false);
  btnAddToPlaylist->setEnabled(false);

  connect(btnFindNow, &QPushButton::clicked, this, &TfFilesFound::btnFindNowClick);
  connect(Edit1, &QLineEdit::returnPressed, this, [this] {
    if (btnFindNow->isEnabled()) btnFindNowClick();
  });
  connect(btnOpenFile, &QPushButton::clicked, this, &TfFilesFound::btnOpenFileClick);
  connect(btnAddToPlaylist, &QPushButton::clicked, this, &TfFilesFound::btnAddToPlaylistClick);
  connect(btnAll, &QPushButton::clicked, this, &TfFilesFound::btnAllClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
  connect(ListBox1, &QListWidget::itemChanged, this, [this] { ListBox1ChangeCheck(); });
  RetranslateUi();
}

// The task uses this object and its cancel_, so the worker has to end before the members go.
TfFilesFound::~TfFilesFound() { CancelSearch(); }

void TfFilesFound::RetranslateUi() {
  //% "Files found"
  setWindowTitle(qtTrId("TfFilesFound.Caption"));
  //% "Enter search phrase (incl. wildcards)"
  laPhrase->setText(qtTrId("TfFilesFound.laPhrase"));
  //% "Search now"
  btnFindNow->setText(qtTrId("TfFilesFound.btnFindNow"));
  //% "Open File"
  btnOpenFile->setText(qtTrId("TfFilesFound.btnOpenFile"));
  //% "Add checked to Playlist"
  btnAddToPlaylist->setText(qtTrId("TfFilesFound.btnAddToPlaylist"));
  //% "[X] All"
  btnAll->setText(qtTrId("TfFilesFound.btnAll"));
  //% "Close (ESC)"
  btnClose->setText(qtTrId("TfFilesFound.btnClose"));
}

void TfFilesFound::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

// An empty string stands for a row without an item.
std::string TfFilesFound::ItemPath(int row) const {
  const QListWidgetItem* item = ListBox1->item(row);
  return item == nullptr ? std::string() : item->data(Qt::UserRole).toString().toStdString();
}

void TfFilesFound::EnableSearch() { btnFindNow->setEnabled(true); }

void TfFilesFound::btnFindNowClick() {
  const std::string phrase = Edit1->text().toStdString();
  if (phrase.empty()) {
    //% "Search string cannot be empty"
    ShowInfoBox(qtTrId("TfFilesFound.strEmptySearch").toStdString(), false);
    return;
  }
  if (tab_.TopDir.empty()) {
    //% "You must at first set the top folder"
    ShowInfoBox(qtTrId("TfFilesFound.strNoTopFolder").toStdString(), false);
    return;
  }
  ListBox1->clear();
  const std::string pattern = SearchPattern(phrase);
  const std::string top = tab_.TopDir;
  // Override cursors stack, so this one needs its own restore; searching_ records that it is owed
  // to SearchDone or CancelSearch, whichever comes first.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  searching_ = true;
  btnFindNow->setEnabled(false);
  PlaceIndicator();
  AniIndicator1->show();
  // The walk through the folders runs in the task too; it reads only its own copies.
  const uint64_t generation = ++generation_;
  // The search's number travels with its result. If it started as 5, the result is shown while
  // generation_ is still 5; CancelSearch raises it to 6, and a result already queued is then
  // dropped. The comparison runs on the GUI thread, so the counter need not be atomic.
  StartInPool(pool_, [this, generation, top, pattern] {
    std::vector<std::string> found = FindSongFiles(top, pattern, cancel_);
    PostToGui(this, [this, generation, found = std::move(found)] {
      if (generation == generation_) SearchDone(found);
    });
  });
}

void TfFilesFound::SearchDone(const std::vector<std::string>& found) {
  if (searching_) QApplication::restoreOverrideCursor();
  searching_ = false;
  btnFindNow->setEnabled(true);
  if (found.empty()) {
    //% "Nothing found"
    ShowInfoBox(qtTrId("TfFilesFound.strNothingFound").toStdString(), false);
  } else {
    ListBox1->setUpdatesEnabled(false);
    {
      // The items are already in the list when they get their data, flags and marks, so each step
      // would emit itemChanged and have ListBox1ChangeCheck scan the list again.
      const QSignalBlocker block(ListBox1);
      for (const std::string& path : found) {
        // The list shows the path as it is ("&" included); commands use the stored path.
        auto* item = new QListWidgetItem(QString::fromStdString(path), ListBox1);
        item->setData(Qt::UserRole, QString::fromStdString(path));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box once it has a check state; being checkable is not enough.
        item->setCheckState(Qt::Unchecked);
      }
    }
    ListBox1->setUpdatesEnabled(true);
  }
  btnOpenFile->setEnabled(true);
  btnAddToPlaylist->setEnabled(false);
  AniIndicator1->hide();
}

// The flag must go up before the wait, so that the walk stops early, and down after it, or the
// worker could miss it. Lowering it lets a later search run normally.
void TfFilesFound::CancelSearch() {
  cancel_ = true;
  ++generation_;
  WaitForPool(pool_);
  cancel_ = false;
  // The dropped result never reaches SearchDone, so what btnFindNowClick switched on is undone
  // here.
  if (searching_) {
    QApplication::restoreOverrideCursor();
    searching_ = false;
    btnFindNow->setEnabled(true);
    AniIndicator1->hide();
  }
}

void TfFilesFound::btnOpenFileClick() {
  const int row = ListBox1->currentRow();
  // The current row can outlast its selection, so both are required.
  if (row < 0 || ListBox1->item(row) == nullptr || !ListBox1->item(row)->isSelected()) return;
  const std::string path = ItemPath(row);
  host_.ReadMidiFile(path);
  // accept() ends in done(), which empties the list; the path has to be read before that.
  accept();
}

void TfFilesFound::ListBox1DblClick() {
  const int row = ListBox1->currentRow();
  if (row >= 0) tab_.ShowFileInExplorer(ItemPath(row));
}

void TfFilesFound::btnAllClick() {
  bool any = false;
  // One mark is enough to make the click clear the list: with 1 of 10 checked the first click
  // unchecks it and the next one checks all 10.
  for (int i = 0; i < ListBox1->count(); ++i) any = any || ListBox1->item(i)->checkState() == Qt::Checked;
  {
    const QSignalBlocker block(ListBox1);
    for (int i = 0; i < ListBox1->count(); ++i) ListBox1->item(i)->setCheckState(any ? Qt::Unchecked : Qt::Checked);
  }
  // Called by hand because the blocker kept the item changes from doing it.
  ListBox1ChangeCheck();
}

void TfFilesFound::ListBox1ChangeCheck() {
  btnAddToPlaylist->setEnabled(false);
  // Nothing can be added without an open playlist (a negative index) or while a new one is being
  // named.
  if (tab_.NamingPlaylist() || tab_.PlayList < 0) return;
  for (int i = 0; i < ListBox1->count(); ++i)
    if (ListBox1->item(i)->checkState() == Qt::Checked) {
      btnAddToPlaylist->setEnabled(true);
      return;
    }
}

void TfFilesFound::btnAddToPlaylistClick() {
  if (tab_.NamingPlaylist()) {
    btnAddToPlaylist->setEnabled(false);
    return;
  }
  std::vector<std::string> paths;
  {
    const QSignalBlocker block(ListBox1);
    for (int i = 0; i < ListBox1->count(); ++i) {
      QListWidgetItem* item = ListBox1->item(i);
      if (item->checkState() != Qt::Checked) continue;
      // The mark goes off for a skipped file too, so no row stays checked after the command.
      item->setCheckState(Qt::Unchecked);
      // Files deleted since the search are skipped.
      std::error_code ec;
      if (std::filesystem::exists(ItemPath(i), ec)) paths.push_back(ItemPath(i));
    }
  }
  ListBox1ChangeCheck();
  if (!paths.empty()) tab_.AddToPlaylist(paths);
}

void TfFilesFound::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres on the parent's window: at 640 by 408 the corner lies 320 left of and 204 above its
  // middle.
  if (const QWidget* w = parentWidget() != nullptr ? parentWidget()->window() : nullptr)
    move(w->geometry().center() - QPoint(width() / 2, height() / 2));
  if (tab_.NamingPlaylist()) btnAddToPlaylist->setEnabled(false);
}

void TfFilesFound::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceIndicator();
}

void TfFilesFound::PlaceIndicator() {
  // For a list 620 wide the 160-pixel bar starts at (620 - 160) / 2 = 230.
  AniIndicator1->move((ListBox1->width() - AniIndicator1->width()) / 2, (ListBox1->height() - AniIndicator1->height()) / 2);
}

// Accepting and rejecting both pass through here, so the next opening starts with an empty phrase
// and list.
void TfFilesFound::done(int result) {
  Edit1->clear();
  ListBox1->clear();
  btnAddToPlaylist->setEnabled(false);
  QDialog::done(result);
}

}  // namespace sv
