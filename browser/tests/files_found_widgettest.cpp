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
  TSearchTree() {
    fs::create_directories(top / "b" / "c" / "d");
    fs::create_directories(top / "R&B");
    for (const char* file : {"beatles.mid", "b/Beatles Medley.kar", "b/c/The beatles.mid", "b/c/d/beatles live.svl",
                             "R&B/beatles & co.mp3", "b/notes beatles.txt"})
      WriteWholeFile(top / file, "MThd");
    fs::create_directory_symlink(top / "b", top / "link");
    f.tab.TopDir = top.string();
    f.tab.Init("", "");
    f.tab.show();
  }
  std::vector<std::string> Found() const {
    std::vector<std::string> paths;
    for (int i = 0; i < dialog->ListBox1->count(); ++i) paths.push_back(dialog->ItemPath(i));
    return paths;
  }
  bool Search(const QString& phrase) {
    dialog->Edit1->setText(phrase);
    QTest::keyClick(dialog->Edit1, Qt::Key_Return);
    return WaitFor([&] { return !dialog->Searching(); });
  }
  std::string Path(const std::string& rel) const { return (top / rel).string(); }
  TTabFixture f;
  fs::path top = f.home / "music";
  TfFilesFound* dialog = f.tab.FilesFound();
};

}  // namespace

class FilesFoundTest : public QObject {
  Q_OBJECT

 private slots:
  void findsSongsByNameInOrder() {
    TSearchTree t;
    t.dialog->show();
    QVERIFY(t.dialog->btnFindNow->isEnabled());
    QCOMPARE(t.dialog->size(), QSize(TfFilesFound::kWidth, TfFilesFound::kHeight));
    t.dialog->Edit1->setText("beatles");
    QTest::keyClick(t.dialog->Edit1, Qt::Key_Return);
    QVERIFY(t.dialog->Searching());
    QVERIFY(!t.dialog->btnFindNow->isEnabled());
    QVERIFY(WaitFor([&] { return !t.dialog->Searching(); }));
    QVERIFY(t.dialog->btnFindNow->isEnabled());
    QVERIFY(!t.dialog->AniIndicator1->isVisible());
    QCOMPARE(t.Found(), (std::vector<std::string>{t.Path("beatles.mid"), t.Path("R&B/beatles & co.mp3"),
                                                   t.Path("b/Beatles Medley.kar"), t.Path("b/c/d/beatles live.svl")}));
    // The ampersand shows as it is.
    QCOMPARE(t.dialog->ListBox1->item(1)->text().toStdString(), t.Path("R&B/beatles & co.mp3"));
    QVERIFY(t.dialog->btnOpenFile->isEnabled());
    QVERIFY(!t.dialog->btnAddToPlaylist->isEnabled());
    QVERIFY(t.f.dialogs.Boxes.empty());

    QVERIFY(t.Search("*beatles*"));
    QCOMPARE(t.Found().size(), size_t{5});
    QVERIFY(t.Search("beatles.mid"));
    QCOMPARE(t.Found(), std::vector<std::string>{t.Path("beatles.mid")});
    QVERIFY(t.Search("../*"));
    QVERIFY(t.Found().empty());
    QCOMPARE(t.f.dialogs.Boxes.back().first, std::string("Nothing found"));

    QVERIFY(t.Search("*beatles*"));
    t.dialog->ListBox1->item(0)->setCheckState(Qt::Checked);
    t.dialog->ListBox1->item(2)->setCheckState(Qt::Checked);
    t.dialog->ListBox1->setCurrentRow(1);
    SaveScreen(t.dialog, "files_found");

    // "Open File" opens the real path of the selected item and closes the dialog.
    t.dialog->btnOpenFileClick();
    QCOMPARE(t.f.host.Reads.back(), t.Path("R&B/beatles & co.mp3"));
    QVERIFY(!t.dialog->isVisible());
    QVERIFY(t.dialog->Edit1->text().isEmpty());
    QCOMPARE(t.dialog->ListBox1->count(), 0);
  }

  void messagesAndAnEmptyResult() {
    TSearchTree t;
    t.dialog->show();
    t.dialog->btnFindNowClick();
    QCOMPARE(t.f.dialogs.Boxes.back().first, std::string("Search string cannot be empty"));
    QVERIFY(t.Search("no such song"));
    QCOMPARE(t.f.dialogs.Boxes.back().first, std::string("Nothing found"));
    QCOMPARE(t.dialog->ListBox1->count(), 0);
    QVERIFY(t.dialog->btnOpenFile->isEnabled());
    const size_t reads = t.f.host.Reads.size();
    t.dialog->btnOpenFileClick();  // nothing selected: nothing opened
    QCOMPARE(t.f.host.Reads.size(), reads);
    t.f.tab.TopDir.clear();
    t.dialog->Edit1->setText("beatles");
    t.dialog->btnFindNowClick();
    QCOMPARE(t.f.dialogs.Boxes.back().first, std::string("You must at first set the top folder"));
  }

  void checkedResultsGoToTheOpenPlaylist() {
    TSearchTree t;
    const fs::path other = t.f.home / "more";
    fs::create_directories(other);
    WriteWholeFile(other / "x.mid", "MThd");
    WriteWholeFile(other / "y.mid", "MThd");
    std::map<std::string, uint32_t> lengths = {{(other / "x.mid").string(), 50}, {(other / "y.mid").string(), 250},
                                               {t.Path("beatles.mid"), 100}, {t.Path("R&B/beatles & co.mp3"), 300},
                                               {t.Path("b/Beatles Medley.kar"), 200}};
    t.f.tab.Durations().SetReadFunction([&](const std::string& p) { return lengths.at(p); });
    WriteWholeFile(t.f.Data("list.plst"), (other / "x.mid").string() + "\r\n" + (other / "y.mid").string() + "\r\n");
    t.f.tab.Init("list.plst", "");
    QVERIFY(t.f.LengthsRead());
    QVERIFY(t.Search("beatles"));

    // While a new list is being named the button stays off, whatever is checked.
    t.f.tab.btnNewPlaylistClick();
    for (int i = 0; i < 3; ++i) t.dialog->ListBox1->item(i)->setCheckState(Qt::Checked);
    QVERIFY(!t.dialog->btnAddToPlaylist->isEnabled());
    t.dialog->show();
    QVERIFY(!t.dialog->btnAddToPlaylist->isEnabled());
    t.f.tab.btnCancelNewClick();
    QVERIFY(t.dialog->btnAddToPlaylist->isEnabled());

    QVERIFY(t.f.LengthsRead());
    t.dialog->btnAddToPlaylistClick();
    QVERIFY(t.f.LengthsRead());
    QCOMPARE(t.f.tab.Entries().size(), size_t{5});
    for (int i = 0; i < t.dialog->ListBox1->count(); ++i) QCOMPARE(t.dialog->ListBox1->item(i)->checkState(), Qt::Unchecked);
    QVERIFY(!t.dialog->btnAddToPlaylist->isEnabled());
    QVERIFY(t.f.tab.PlayListChanged);
    t.f.tab.sgMidiFilesHeaderClick(kColPlLength);
    QCOMPARE(t.f.EntryNames(), (std::vector<std::string>{"x.mid", "beatles.mid", "Beatles Medley.kar", "y.mid", "beatles & co.mp3"}));
    for (const TPlaylistEntry& e : t.f.tab.Entries()) QCOMPARE(e.Length, lengths.at(e.Path));

    // "[X] All": none checked checks every item, then clears them.
    t.dialog->btnAllClick();
    for (int i = 0; i < t.dialog->ListBox1->count(); ++i) QCOMPARE(t.dialog->ListBox1->item(i)->checkState(), Qt::Checked);
    t.dialog->btnAllClick();
    for (int i = 0; i < t.dialog->ListBox1->count(); ++i) QCOMPARE(t.dialog->ListBox1->item(i)->checkState(), Qt::Unchecked);
    t.dialog->reject();
  }

  void withoutAnOpenPlaylistNothingIsAdded() {
    TSearchTree t;
    QVERIFY(t.Search("beatles"));
    t.dialog->ListBox1->item(0)->setCheckState(Qt::Checked);
    QVERIFY(!t.dialog->btnAddToPlaylist->isEnabled());
  }

  void aDoubleClickShowsTheFileInTheExplorer() {
    TSearchTree t;
    t.dialog->show();
    QVERIFY(t.Search("beatles"));
    QListWidgetItem* deep = t.dialog->ListBox1->item(3);
    t.dialog->ListBox1->setCurrentItem(deep);
    QVERIFY(QTest::qWaitForWindowExposed(t.dialog));
    const QPoint at = t.dialog->ListBox1->visualItemRect(deep).center();
    QTest::mouseClick(t.dialog->ListBox1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(t.dialog->ListBox1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(TtabFilesFrame::ItemPath(t.f.tab.TreeView1->currentItem()), t.Path("b/c/d"));
    QCOMPARE(t.f.tab.ExplGrid->SelectedRow(), 0);
    QVERIFY(t.dialog->isVisible());
    t.dialog->reject();
  }

  void theSearchButtonShowsTheDialogModally() {
    TSearchTree t;
    bool shown = false;
    QTimer::singleShot(0, [&] {
      shown = QApplication::activeModalWidget() == t.dialog;
      t.dialog->reject();
    });
    QTest::mouseClick(t.f.tab.btnFindFiles, Qt::LeftButton);
    QVERIFY(shown);
  }

  void closingTheProgramStopsASearch() {
    TSearchTree t;
    for (int i = 0; i < 200; ++i) fs::create_directories(t.top / ("f" + std::to_string(i)) / "g");
    t.dialog->Edit1->setText("beatles");
    t.dialog->btnFindNowClick();
    t.f.tab.Close();
    QVERIFY(!t.dialog->Searching());
    QVERIFY(t.dialog->btnFindNow->isEnabled());
    QCoreApplication::processEvents();
    QCOMPARE(t.dialog->ListBox1->count(), 0);
  }
};

SV_WIDGET_TEST_MAIN(FilesFoundTest)
#include "files_found_widgettest.moc"
