// The file search dialog: searching below the top folder on a worker thread, opening, revealing
// and adding the results.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "browser/files_found_form.h"
#include "browser/tests/files_tab_fixtures.h"

using namespace sv;
using namespace sv::test;

namespace {

// A tree four folders deep with a linked folder and a folder named with "&".
struct TSearchTree {
  // Lays the tree on disk before the tab starts. Init("", "") opens no playlist, so a test that
  // needs one calls Init again with a name.
  TSearchTree() {
    fs::create_directories(top / "b" / "c" / "d");
    fs::create_directories(top / "R&B");
    // The phrase "beatles" matches the start of a name, so it skips "The beatles.mid". "*beatles*"
    // would also match "notes beatles.txt", yet a search with it counts five results, since that
    // file is not a song.
    for (const char* file : {"beatles.mid", "b/Beatles Medley.kar", "b/c/The beatles.mid", "b/c/d/beatles live.svl",
                             "R&B/beatles & co.mp3", "b/notes beatles.txt"})
      WriteWholeFile(top / file, "MThd");
    // Following this link would list the songs below "b" a second time.
    fs::create_directory_symlink(top / "b", top / "link");
    f.tab.TopDir = top.string();
    f.tab.Init("", "");
    f.tab.show();
  }
  std::vector<std::string> Found() const {
    std::vector<std::string> paths;
    for (int i = 0; i < List()->count(); ++i) paths.push_back(dialog->ItemPath(i));
    return paths;
  }
  // Return in the phrase field starts the search. The results are in the list once Searching() is
  // false, and a false return means the wait ran out.
  bool Search(const QString& phrase) {
    Control<QLineEdit>("Edit1")->setText(phrase);
    QTest::keyClick(Control<QLineEdit>("Edit1"), Qt::Key_Return);
    return WaitFor([&] { return !dialog->Searching(); });
  }
  std::string Path(const std::string& rel) const { return (top / rel).string(); }
  // The dialog's control by its name, as the user finds it.
  template <class W>
  W* Control(const char* name) const {
    return Child<W>(*dialog, name);
  }
  QListWidget* List() const { return Control<QListWidget>("ListBox1"); }
  // Must stay ahead of top and dialog: both are initialised from it, and members are initialised
  // in the order of their declaration.
  TTabFixture f;
  fs::path top = f.home / "music";
  TfFilesFound* dialog = f.tab.FilesFound();
};

}  // namespace

// Each slot builds its own TSearchTree, so no folder, playlist or dialog state passes from one
// test to the next.
class FilesFoundTest : public QObject {
  Q_OBJECT

 private slots:
  void findsSongsByNameInOrder() {
    TSearchTree t;
    t.dialog->show();
    QVERIFY(t.Control<QPushButton>("btnFindNow")->isEnabled());
    QCOMPARE(t.dialog->size(), QSize(TfFilesFound::kWidth, TfFilesFound::kHeight));
    // Typed here rather than through Search(), which returns only after the end and would hide the
    // state in between.
    t.Control<QLineEdit>("Edit1")->setText("beatles");
    QTest::keyClick(t.Control<QLineEdit>("Edit1"), Qt::Key_Return);
    QVERIFY(t.dialog->Searching());
    QVERIFY(!t.Control<QPushButton>("btnFindNow")->isEnabled());
    QVERIFY(WaitFor([&] { return !t.dialog->Searching(); }));
    QVERIFY(t.Control<QPushButton>("btnFindNow")->isEnabled());
    QVERIFY(!t.Control<QProgressBar>("AniIndicator1")->isVisible());
    // A folder's own files come before those of its subfolders, and names sort by character code,
    // so "R&B" precedes "b".
    QCOMPARE(t.Found(), (std::vector<std::string>{t.Path("beatles.mid"), t.Path("R&B/beatles & co.mp3"),
                                                   t.Path("b/Beatles Medley.kar"), t.Path("b/c/d/beatles live.svl")}));
    // The ampersand shows as it is.
    QCOMPARE(t.List()->item(1)->text().toStdString(), t.Path("R&B/beatles & co.mp3"));
    QVERIFY(t.Control<QPushButton>("btnOpenFile")->isEnabled());
    // Needs both a checked item and an open playlist, and here there is neither.
    QVERIFY(!t.Control<QPushButton>("btnAddToPlaylist")->isEnabled());
    QVERIFY(t.f.dialogs.Boxes.empty());

    // A phrase with "*" is used as it stands, so "b/c/The beatles.mid" joins the four earlier
    // results. With a dot and no "*", as in the next search, only the exact name matches.
    QVERIFY(t.Search("*beatles*"));
    QCOMPARE(t.Found().size(), size_t{5});
    QVERIFY(t.Search("beatles.mid"));
    QCOMPARE(t.Found(), std::vector<std::string>{t.Path("beatles.mid")});
    QVERIFY(t.Search("../*"));
    QVERIFY(t.Found().empty());
    QCOMPARE(t.f.dialogs.Boxes.back().first, std::string("Nothing found"));

    QVERIFY(t.Search("*beatles*"));
    t.List()->item(0)->setCheckState(Qt::Checked);
    t.List()->item(2)->setCheckState(Qt::Checked);
    // Checks and selection are independent: rows 0 and 2 are checked, but row 1 is the one that
    // opens.
    t.List()->setCurrentRow(1);
    SaveScreen(t.dialog, "files_found");

    // "Open File" opens the real path of the selected item and closes the dialog.
    t.dialog->btnOpenFileClick();
    QCOMPARE(t.f.host.Reads.back(), t.Path("R&B/beatles & co.mp3"));
    QVERIFY(!t.dialog->isVisible());
    // Closing through "Open File" also empties the phrase and the results.
    QVERIFY(t.Control<QLineEdit>("Edit1")->text().isEmpty());
    QCOMPARE(t.List()->count(), 0);
  }

  void messagesAndAnEmptyResult() {
    TSearchTree t;
    t.dialog->show();
    t.dialog->btnFindNowClick();
    QCOMPARE(t.f.dialogs.Boxes.back().first, std::string("Search string cannot be empty"));
    QVERIFY(t.Search("no such song"));
    QCOMPARE(t.f.dialogs.Boxes.back().first, std::string("Nothing found"));
    QCOMPARE(t.List()->count(), 0);
    // The button stays on even with an empty list, so it is the click itself that has to cope with
    // no selection. The count of reads taken next shows that it does.
    QVERIFY(t.Control<QPushButton>("btnOpenFile")->isEnabled());
    const size_t reads = t.f.host.Reads.size();
    t.dialog->btnOpenFileClick();  // nothing selected: nothing opened
    QCOMPARE(t.f.host.Reads.size(), reads);
    // The dialog takes the top folder from the tab when a search starts, so clearing it here
    // affects the next click.
    t.f.tab.TopDir.clear();
    t.Control<QLineEdit>("Edit1")->setText("beatles");
    t.dialog->btnFindNowClick();
    QCOMPARE(t.f.dialogs.Boxes.back().first, std::string("You must at first set the top folder"));
  }

  void checkedResultsGoToTheOpenPlaylist() {
    TSearchTree t;
    const fs::path other = t.f.home / "more";
    fs::create_directories(other);
    WriteWholeFile(other / "x.mid", "MThd");
    WriteWholeFile(other / "y.mid", "MThd");
    // The lengths interleave old and new entries, so sorting by length has to mix them: 50, 100,
    // 200, 250, 300. The fourth result is missing because it is not added, and at() throws for an
    // unknown path.
    std::map<std::string, uint32_t> lengths = {{(other / "x.mid").string(), 50}, {(other / "y.mid").string(), 250},
                                               {t.Path("beatles.mid"), 100}, {t.Path("R&B/beatles & co.mp3"), 300},
                                               {t.Path("b/Beatles Medley.kar"), 200}};
    // Set before Init, which opens the playlist and has its lengths read.
    t.f.tab.Durations().SetReadFunction([&](const std::string& p) { return lengths.at(p); });
    WriteWholeFile(t.f.Data("list.plst"), (other / "x.mid").string() + "\r\n" + (other / "y.mid").string() + "\r\n");
    t.f.tab.Init("list.plst", "");
    QVERIFY(t.f.LengthsRead());
    QVERIFY(t.Search("beatles"));

    // While a new list is being named the button stays off, whatever is checked.
    t.f.tab.btnNewPlaylistClick();
    for (int i = 0; i < 3; ++i) t.List()->item(i)->setCheckState(Qt::Checked);
    QVERIFY(!t.Control<QPushButton>("btnAddToPlaylist")->isEnabled());
    // Showing the dialog updates its buttons, and must not turn this one on while the list is
    // still being named.
    t.dialog->show();
    QVERIFY(!t.Control<QPushButton>("btnAddToPlaylist")->isEnabled());
    t.f.tab.btnCancelNewClick();
    QVERIFY(t.Control<QPushButton>("btnAddToPlaylist")->isEnabled());

    QVERIFY(t.f.LengthsRead());
    t.dialog->btnAddToPlaylistClick();
    QVERIFY(t.f.LengthsRead());
    // Two entries from the file and the three checked results.
    QCOMPARE(t.f.tab.Entries().size(), size_t{5});
    for (int i = 0; i < t.List()->count(); ++i) QCOMPARE(t.List()->item(i)->checkState(), Qt::Unchecked);
    QVERIFY(!t.Control<QPushButton>("btnAddToPlaylist")->isEnabled());
    QVERIFY(t.f.tab.PlayListChanged);
    t.f.tab.sgMidiFilesHeaderClick(kColPlLength);
    QCOMPARE(t.f.EntryNames(), (std::vector<std::string>{"x.mid", "beatles.mid", "Beatles Medley.kar", "y.mid", "beatles & co.mp3"}));
    // After sorting, each length must still belong to its own path.
    for (const TPlaylistEntry& e : t.f.tab.Entries()) QCOMPARE(e.Length, lengths.at(e.Path));

    // "[X] All": none checked checks every item, then clears them.
    t.dialog->btnAllClick();
    for (int i = 0; i < t.List()->count(); ++i) QCOMPARE(t.List()->item(i)->checkState(), Qt::Checked);
    t.dialog->btnAllClick();
    for (int i = 0; i < t.List()->count(); ++i) QCOMPARE(t.List()->item(i)->checkState(), Qt::Unchecked);
    t.dialog->reject();
  }

  // A checked item alone does not enable the button, since the fixture opened no playlist.
  void withoutAnOpenPlaylistNothingIsAdded() {
    TSearchTree t;
    QVERIFY(t.Search("beatles"));
    t.List()->item(0)->setCheckState(Qt::Checked);
    QVERIFY(!t.Control<QPushButton>("btnAddToPlaylist")->isEnabled());
  }

  void aDoubleClickShowsTheFileInTheExplorer() {
    TSearchTree t;
    t.dialog->show();
    QVERIFY(t.Search("beatles"));
    QListWidgetItem* deep = t.List()->item(3);
    t.List()->setCurrentItem(deep);
    QVERIFY(QTest::qWaitForWindowExposed(t.dialog));
    // Item rectangles are in viewport coordinates, so the clicks go to the viewport and not to the
    // list widget.
    const QPoint at = t.List()->visualItemRect(deep).center();
    QTest::mouseClick(t.List()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(t.List()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Row 3 is "b/c/d/beatles live.svl", the only file in its folder, hence explorer row 0. Unlike
    // "Open File", this leaves the dialog open.
    QCOMPARE(TtabFilesFrame::ItemPath(t.f.Tree()->currentItem()), t.Path("b/c/d"));
    QCOMPARE(t.f.Explorer()->SelectedRow(), 0);
    QVERIFY(t.dialog->isVisible());
    t.dialog->reject();
  }

  void theSearchButtonShowsTheDialogModally() {
    TSearchTree t;
    bool shown = false;
    // Queued before the click, because the click does not return while the modal dialog runs. The
    // timer fires inside the dialog's event loop, and its reject() lets the test go on.
    QTimer::singleShot(0, [&] {
      shown = QApplication::activeModalWidget() == t.dialog;
      t.dialog->reject();
    });
    QTest::mouseClick(t.f.Control<QPushButton>("btnFindFiles"), Qt::LeftButton);
    QVERIFY(shown);
  }

  void closingTheProgramStopsASearch() {
    TSearchTree t;
    // Adds 400 folders to the walk, so that closing has a search to interrupt.
    for (int i = 0; i < 200; ++i) fs::create_directories(t.top / ("f" + std::to_string(i)) / "g");
    t.Control<QLineEdit>("Edit1")->setText("beatles");
    t.dialog->btnFindNowClick();
    t.f.tab.Close();
    QVERIFY(!t.dialog->Searching());
    QVERIFY(t.Control<QPushButton>("btnFindNow")->isEnabled());
    // Delivers anything the worker had already posted. A late result must not fill the list after
    // the close.
    QCoreApplication::processEvents();
    QCOMPARE(t.List()->count(), 0);
  }
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
SV_WIDGET_TEST_MAIN(FilesFoundTest)
#include "files_found_widgettest.moc"
