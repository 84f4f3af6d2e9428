// The file tab's explorer: the tree and its lazy levels, the list of songs, check marks, sorts,
// path buttons, the name popup and the rebuild after changes on disk.
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "browser/files_found_form.h"
#include "browser/tests/files_tab_fixtures.h"

using namespace sv;
using namespace sv::test;

namespace {

// a.mid, B.MIDI, c.Kar, d.svl, e.mp3 and f.txt, a chain of six folders, and a linked folder.
fs::path MakeFixtureFolder(const TTestHome& home) {
  const fs::path top = home / "music";
  fs::create_directories(top / "l1" / "l2" / "l3" / "l4" / "l5" / "l6");
  // The list must show the first five and leave out f.txt. The mixed case of B.MIDI and c.Kar
  // makes a check of the extension or a sort that minds case fail the tests.
  for (const char* name : {"a.mid", "B.MIDI", "c.Kar", "d.svl", "e.mp3", "f.txt"}) WriteWholeFile(top / name, "x");
  // The link points at l1, so a tree that followed links would show the whole chain a second time.
  fs::create_directory_symlink(top / "l1", top / "link");
  return top;
}

// The point is in viewport coordinates, which is what a click sent to grid->viewport() needs. The
// row and column must exist, as an invalid index has an empty rectangle.
QPoint CellCentre(TListGrid* grid, int row, int column) {
  return grid->visualRect(grid->model()->index(row, column)).center();
}

void ClickCell(TListGrid* grid, int row, int column, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, m, CellCentre(grid, row, column));
}

// The click goes to the header's own viewport, at the section's position after any scrolling. Half
// the section's width keeps it away from the edges, where a press can start a resize instead of a
// sort.
void ClickHeader(TListGrid* grid, int column) {
  QHeaderView* h = grid->horizontalHeader();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

// Reads the marks from the tab's data, not from the painted cells, in the order of ExplData, which
// the tests take as the order of the rows.
std::vector<bool> Checks(const TtabFilesFrame& tab) {
  std::vector<bool> c;
  for (const TFileInfo& f : tab.ExplData) c.push_back(f.Selekted);
  return c;
}

}  // namespace

// Each slot builds its own TTabFixture, so tabs and folders are not shared between tests. The
// exception is the global Midifile: the slots that set it clear it again at their end, so that a
// later Init does not pick up their song.
class FilesTabTest : public QObject {
  Q_OBJECT

 private slots:
  void listsSongsAndLoadsTheTreeLazily() {
    TTabFixture f;
    const fs::path top = MakeFixtureFolder(f.home);
    f.tab.TopDir = top.string();
    f.tab.Init("", "");
    f.tab.show();
    QTreeWidget* tree = f.Tree();
    QCOMPARE(TtabFilesFrame::ItemPath(tree->currentItem()), top.string());
    // The order ignores case: by plain character codes B.MIDI would come before a.mid.
    QCOMPARE(f.ExplorerNames(), (std::vector<std::string>{"a.mid", "B.MIDI", "c.Kar", "d.svl", "e.mp3"}));
    QVERIFY(f.Control<QPushButton>("btnFindFiles")->isEnabled());
    QVERIFY(Child<QPushButton>(*f.tab.FilesFound(), "btnFindNow")->isEnabled());

    // Three levels below the root; the link is not shown.
    QVERIFY(TreeItemOf(tree, (top / "link").string()) == nullptr);
    QVERIFY(TreeItemOf(tree, (top / "l1/l2/l3").string()) != nullptr);
    QVERIFY(TreeItemOf(tree, (top / "l1/l2/l3/l4").string()) == nullptr);
    QTreeWidgetItem* l3 = TreeItemOf(tree, (top / "l1/l2/l3").string());
    // visualItemRect is given in viewport coordinates, so l3 must be in view before it can be
    // clicked. scrollToItem also opens the parents that are still collapsed.
    tree->scrollToItem(l3);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(l3).center());
    QCOMPARE(tree->currentItem(), l3);
    QVERIFY(f.ExplorerNames().empty());
    // Selecting l3 loaded the levels below it: l4, absent a moment ago, is now there with l5 and
    // l6.
    QVERIFY(TreeItemOf(tree, (top / "l1/l2/l3/l4/l5/l6").string()) != nullptr);

    // Back to the root by a click: the five songs again.
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(root).center());
    QCOMPARE(f.ExplorerNames().size(), size_t{5});
    QVERIFY(f.tab.ExplorerGlows());
    QVERIFY(!f.tab.PlaylistGlows());
  }

  void sortsAndHeaderClicks() {
    TTabFixture f;
    const fs::path top = f.home / "songs";
    fs::create_directories(top);
    WriteWholeFile(top / "b.mid", "x");
    WriteWholeFile(top / "A.mid", "x");
    WriteWholeFile(top / "c.mid", "x");
    // The number is the file's age in days, so A.mid is the newest and b.mid the oldest. The order
    // by date, A, c, b, differs from both orders by name, so a click that failed to change the
    // sort would show.
    SetFileTime(top / "b.mid", 3);
    SetFileTime(top / "A.mid", 1);
    SetFileTime(top / "c.mid", 2);
    f.tab.TopDir = top.string();
    f.tab.Init("", "");
    f.tab.show();
    using V = std::vector<std::string>;
    QCOMPARE(f.ExplorerNames(), (V{"A.mid", "b.mid", "c.mid"}));
    struct Step {
      int column;
      TFileSort mode;
      V order;
    };
    // The steps depend on each other. The list starts at sAtoZ, so the first click on the name
    // column reverses it and the second turns it back. A click on the other column starts with
    // that column's first order: sNew for the date, and sAtoZ again on the return to the name.
    const Step steps[] = {
        {kColName, sZtoA, {"c.mid", "b.mid", "A.mid"}}, {kColName, sAtoZ, {"A.mid", "b.mid", "c.mid"}},
        {kColModified, sNew, {"A.mid", "c.mid", "b.mid"}}, {kColModified, sOld, {"b.mid", "c.mid", "A.mid"}},
        {kColName, sAtoZ, {"A.mid", "b.mid", "c.mid"}},
    };
    for (const Step& s : steps) {
      ClickHeader(f.Explorer(), s.column);
      QCOMPARE(f.tab.ExpFileSortMode, s.mode);
      QCOMPARE(f.ExplorerNames(), s.order);
    }
    // The dates show in the short format while the files exist.
    QCOMPARE(f.tab.ExplModel()->index(0, kColModified).data().toString().toStdString(), DateTextOf(top / "A.mid"));
    // No events are processed between the removal and the next check, so row 0 still stands for
    // A.mid. Its date goes blank because the model looks at the file when the cell is asked for.
    fs::remove(top / "A.mid");
    QVERIFY(f.tab.ExplModel()->index(0, kColModified).data().toString().isEmpty());
  }

  void checkMarks() {
    TTabFixture f;
    const fs::path top = MakeFixtureFolder(f.home);
    f.tab.TopDir = top.string();
    f.tab.Init("", "");
    f.tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.tab));
    TListGrid* grid = f.Explorer();
    using V = std::vector<bool>;
    ClickCell(grid, 1, kColSelect);  // the check column toggles
    QCOMPARE(Checks(f.tab), (V{false, true, false, false, false}));
    ClickCell(grid, 2, kColName);  // a plain click only selects
    QCOMPARE(Checks(f.tab), (V{false, true, false, false, false}));
    QCOMPARE(grid->SelectedRow(), 2);
    // TrackNumber counts from one, so row 2 gives 3.
    QCOMPARE(f.host.TrackNumber, 3);
    // Row 2 is already selected by the click before, so only the Ctrl key can account for the new
    // mark.
    ClickCell(grid, 2, kColName, Qt::ControlModifier);  // with Ctrl it toggles
    QCOMPARE(Checks(f.tab), (V{false, true, true, false, false}));
    ClickCell(grid, 1, kColSelect);
    QCOMPARE(Checks(f.tab), (V{false, false, true, false, false}));

    // "[X]": one checked clears every mark; none checked checks every row.
    ClickHeader(grid, kColSelect);
    // Row 2 was the one mark left, so this header click clears. Round brackets are needed in V(5,
    // false): they make five equal marks, where braces would give a list of two values.
    QCOMPARE(Checks(f.tab), V(5, false));
    QVERIFY(!f.Control<QPushButton>("btnAddChecked")->isEnabled());
    ClickHeader(grid, kColSelect);
    QCOMPARE(Checks(f.tab), V(5, true));

    // Listing the same folder again keeps the marks; another folder clears them.
    f.tab.TreeView1Change();
    QCOMPARE(Checks(f.tab), V(5, true));
    // l1 holds no songs, so the list empties and the marks go with it. Coming back to the root
    // then lists the same five files unmarked.
    f.tab.FindTreeItem(f.Tree()->topLevelItem(0), (top / "l1").string());
    QVERIFY(f.tab.ExplData.empty());
    f.Tree()->setCurrentItem(f.Tree()->topLevelItem(0));
    QCOMPARE(Checks(f.tab), V(5, false));
  }

  void pathButtons() {
    TTabFixture f;
    // The root, the home's components, then folders up to eleven components, one named "R&B".
    fs::path top = f.home / "R&B";
    // Starts at one for the root "/", which relative_path() leaves out.
    int components = 1;
    for (const auto& part : top.relative_path()) components += part.empty() ? 0 : 1;
    // At most nine leaves room for at least two folders below "R&B". With six components, for
    // example, the loop adds d6 to d10, which makes eleven.
    QVERIFY(components <= 9);
    fs::path deep = top;
    for (int i = components; i < 11; ++i) deep /= "d" + std::to_string(i);
    fs::create_directories(deep);
    f.tab.TopDir = f.home.Home().string();
    f.tab.Init("", "");
    f.tab.show();
    QVERIFY(f.tab.FindTreeItem(f.Tree()->topLevelItem(0), deep.string()));
    const std::vector<QPushButton*> buttons = f.PathButtons();
    // The captions are read only once Timer1 is at rest and the eighth button shows, as the path
    // buttons need not be up to date right after the selection.
    QVERIFY(WaitFor([&] { return !f.Control<QTimer>("Timer1")->isActive() && buttons[7]->isVisible(); }));
    std::vector<std::string> parts{"/"};
    for (const auto& part : deep.relative_path()) parts.push_back(part.string());
    QCOMPARE(parts.size(), size_t{11});
    for (size_t k = 0; k < 8; ++k) {
      // Eight buttons can't hold eleven components, so the first three drop out: button 0 shows
      // parts[3] and button 7 shows parts[10]. The ampersand is doubled because a QPushButton
      // takes a single one as the mark of a shortcut key.
      const QString caption = QString::fromStdString(parts[k + 3]).replace('&', "&&");
      QCOMPARE(buttons[k]->text(), caption);
    }
    // The button of "R&B" shows the ampersand.
    const auto rb = std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->text() == "R&&B"; });
    QVERIFY(rb != buttons.end());
    // The first button selects the folder of the first four components.
    QTest::mouseClick(f.Control<QPushButton>("B1"), Qt::LeftButton);
    // B1 carries parts[3], so its folder is "/" joined with parts 1 to 3. The loop starts at 1
    // because the root is already in place.
    fs::path four = "/";
    for (size_t k = 1; k < 4; ++k) four /= parts[k];
    QCOMPARE(TtabFilesFrame::ItemPath(f.Tree()->currentItem()), four.string());

    // Without a top folder the buttons are hidden.
    TTabFixture empty;
    empty.tab.Init("", "");
    // isHidden() is asked, not isVisible(): this tab is never shown, so every button in it would
    // count as not visible whatever the tab did.
    for (QPushButton* b : empty.PathButtons()) QVERIFY(b->isHidden());
  }

  void changesOnDiskRebuildOnce() {
    TTabFixture f;
    const fs::path top = MakeFixtureFolder(f.home);
    const fs::path deep = top / "l1/l2/l3/l4/l5";
    f.tab.TopDir = top.string();
    f.tab.Init("", "");
    f.tab.show();
    // The top folder's marks survive a rebuild.
    f.tab.ExplData[0].Selekted = true;
    for (const char* name : {"n1.mid", "n2.mid"}) WriteWholeFile(top / name, "x");
    QVERIFY(WaitFor([&] { return f.tab.Rebuilds() == 1 && f.ExplorerNames().size() == 7; }));
    // n1.mid and n2.mid sort behind e.mp3, so row 0 is still a.mid, the file marked before the
    // rebuild.
    QVERIFY(f.tab.ExplData[0].Selekted);

    // A folder five levels down, selected by clicks, stays selected through a burst of changes.
    QVERIFY(f.tab.FindTreeItem(f.Tree()->topLevelItem(0), deep.string()));
    // The timer must be at rest before the files are written, so that what follows comes from the
    // burst and not from the selection.
    QVERIFY(WaitFor([&] { return !f.Control<QTimer>("Timer1")->isActive(); }));
    for (const char* name : {"x.mid", "y.mid", "z.mid"}) WriteWholeFile(deep / name, "x");
    QVERIFY(WaitFor([&] { return f.tab.Rebuilds() == 2; }));
    // Rebuilds() == 2 alone could be seen just before a third rebuild. Waiting for the timer to
    // stop and counting again proves that three writes led to one rebuild.
    QVERIFY(WaitFor([&] { return !f.Control<QTimer>("Timer1")->isActive(); }));
    QCOMPARE(f.tab.Rebuilds(), 2);
    QCOMPARE(TtabFilesFrame::ItemPath(f.Tree()->currentItem()), deep.string());
    QCOMPARE(f.ExplorerNames(), (std::vector<std::string>{"x.mid", "y.mid", "z.mid"}));

    // A song written to a file rebuilds the same way.
    f.tab.JamShellChangeNotifier1Change();
    QVERIFY(WaitFor([&] { return f.tab.Rebuilds() == 3; }));
    QCOMPARE(TtabFilesFrame::ItemPath(f.Tree()->currentItem()), deep.string());
  }

  void aSongRewrittenInPlaceShowsItsNewDate() {
    TTabFixture f;
    const fs::path top = MakeFixtureFolder(f.home);
    SetFileTime(top / "a.mid", 30);
    f.tab.TopDir = top.string();
    f.tab.Init("", "");
    QVERIFY(WaitFor([&] { return !f.Control<QTimer>("Timer1")->isActive(); }));
    const DateTime old = f.tab.ExplData[0].Modified;
    // Written in place, as an editor saves: the folder itself does not change.
    WriteWholeFile(top / "a.mid", "edited");
    // The file was dated 30 days back and is now dated today, so 29 days leaves a day to spare.
    // The number of rebuilds is left open: one or more will do.
    QVERIFY(WaitFor([&] { return f.tab.Rebuilds() >= 1 && f.tab.ExplData[0].Modified > old + std::chrono::hours(24 * 29); }));
    QCOMPARE(f.tab.ExplData[0].FileName, std::string("a.mid"));
  }

  void aTopFolderThatIsGoneGivesWayToTheHome() {
    {
      TTabFixture f;
      f.tab.TopDir = (f.home / "gone").string();
      f.tab.Init("", "");
      f.tab.show();
      // TopDir itself is changed to the home, not just the folder on show.
      QCOMPARE(f.tab.TopDir, f.home.Home().string());
      QCOMPARE(TtabFilesFrame::ItemPath(f.Tree()->currentItem()), f.home.Home().string());
      QVERIFY(WaitFor([&] { return !f.Control<QTimer>("Timer1")->isActive(); }));
      const std::string last = f.home.Home().filename().string();
      const std::vector<QPushButton*> buttons = f.PathButtons();
      const auto shown = std::find_if(buttons.begin(), buttons.end(),
                                      [&](QPushButton* b) { return b->isVisible() && b->text() == QString::fromStdString(last); });
      QVERIFY(shown != buttons.end());
      for (QPushButton* b : buttons) QVERIFY(b->isHidden() || !b->text().isEmpty());
    }
    // Removed while the tab shows it.
    TTabFixture f;
    const fs::path top = MakeFixtureFolder(f.home);
    f.tab.TopDir = top.string();
    f.tab.Init("", "");
    QVERIFY(WaitFor([&] { return !f.Control<QTimer>("Timer1")->isActive(); }));
    fs::remove_all(top);
    QVERIFY(WaitFor([&] { return f.tab.Rebuilds() >= 1 && !f.Control<QTimer>("Timer1")->isActive(); }));
    QCOMPARE(f.tab.TopDir, f.home.Home().string());
    QCOMPARE(TtabFilesFrame::ItemPath(f.Tree()->currentItem()), f.home.Home().string());
    QVERIFY(TreeItemOf(f.Tree(), (f.home / "data").string()) != nullptr);
  }

  void aTreeClickKeepsAPendingRebuild() {
    TTabFixture f;
    const fs::path top = MakeFixtureFolder(f.home);
    f.tab.TopDir = top.string();
    f.tab.Init("", "");
    QVERIFY(WaitFor([&] { return !f.Control<QTimer>("Timer1")->isActive(); }));
    f.tab.JamShellChangeNotifier1Change();
    // The selection changes while the rebuild asked for above is still waiting. Timer1Tag must
    // stay 1 through it, or the timer would run out without the rebuild; the rebuild must then
    // keep l1, the newer selection.
    f.tab.FindTreeItem(f.Tree()->topLevelItem(0), (top / "l1").string());
    QCOMPARE(f.tab.Timer1Tag, 1);
    QVERIFY(WaitFor([&] { return f.tab.Rebuilds() == 1; }));
    QCOMPARE(TtabFilesFrame::ItemPath(f.Tree()->currentItem()), (top / "l1").string());
  }

  void initSelectsAFolderBelowTheLoadedLevels() {
    TTabFixture f;
    const fs::path top = MakeFixtureFolder(f.home);
    const fs::path deep = top / "l1/l2/l3/l4/l5";
    WriteWholeFile(deep / "s1.mid", "x");
    WriteWholeFile(deep / "s2.mid", "x");
    f.tab.TopDir = top.string();
    f.tab.SelDir = deep.string();
    // Init reads this global to choose the row, so it must be set first. s2.mid sorts behind
    // s1.mid, hence row 1 below.
    Midifile = (deep / "s2.mid").string();
    f.tab.Init("", "");
    QCOMPARE(TtabFilesFrame::ItemPath(f.Tree()->currentItem()), deep.string());
    QCOMPARE(f.tab.SelDir, deep.string());
    QCOMPARE(f.Explorer()->SelectedRow(), 1);

    // The search's reveal loads the branch the same way.
    f.Tree()->setCurrentItem(f.Tree()->topLevelItem(0));
    f.tab.UpdateFolderList();
    f.tab.ShowFileInExplorer((deep / "s1.mid").string());
    QCOMPARE(TtabFilesFrame::ItemPath(f.Tree()->currentItem()), deep.string());
    QCOMPARE(f.Explorer()->SelectedRow(), 0);
    Midifile.clear();
  }

  // The last song's folder is selected at the start only when it lies in the stored one or below
  // it: a folder whose name merely begins like the stored one is another folder.
  void initSelectsTheLastSongsFolderOnlyInsideTheStoredOne() {
    struct Case {
      const char* name;
      const char* songFolder;
      const char* selected;
    };
    // "rock2" begins with "rock", so a bare comparison of prefixes would take it for a folder
    // inside the stored one. The song in rock/live moves the selection down to live, while the one
    // in rock2 leaves it at rock.
    const Case cases[] = {{"inside", "rock/live", "rock/live"}, {"like-named", "rock2", "rock"}};
    for (const Case& k : cases) {
      TTabFixture f;
      const fs::path top = f.home / "music";
      for (const char* folder : {"rock/live", "rock2"}) fs::create_directories(top / folder);
      WriteWholeFile(top / "rock" / "r.mid", "x");
      WriteWholeFile(top / k.songFolder / "s.mid", "x");
      f.tab.TopDir = top.string();
      f.tab.SelDir = (top / "rock").string();
      Midifile = (top / k.songFolder / "s.mid").string();
      f.tab.Init("", "");
      QCOMPARE(TtabFilesFrame::ItemPath(f.Tree()->currentItem()), (top / k.selected).string());
      QCOMPARE(f.tab.SelDir, (top / k.selected).string());
      Midifile.clear();
    }
  }

  void namePopupForLongNames() {
    TTabFixture f;
    const fs::path top = f.home / "songs";
    fs::create_directories(top);
    WriteWholeFile(top / "short.mid", "x");
    const std::string longName = std::string(80, 'w') + ".mid";
    WriteWholeFile(top / longName, "x");
    f.tab.TopDir = top.string();
    f.tab.Init("", "");
    f.tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.tab));
    const int shortRow = f.ExplorerNames()[0] == "short.mid" ? 0 : 1;
    ClickCell(f.Explorer(), shortRow, kColName);
    QVERIFY(f.Control<QTimer>("Timer2")->isActive());
    QCOMPARE(f.Control<QTimer>("Timer2")->interval(), 1000);
    // Called directly to save the wait of a second. The short name fits its column, so no popup
    // comes.
    f.tab.Timer2Timer();
    QVERIFY(!f.Control<QFrame>("PopFileName")->isVisible());
    ClickCell(f.Explorer(), 1 - shortRow, kColName);
    f.tab.Timer2Timer();  // one second after the click
    QVERIFY(f.Control<QFrame>("PopFileName")->isVisible());
    QCOMPARE(f.Control<QLabel>("laFileName")->text().toStdString(), longName);
    QVERIFY(f.Control<QTimer>("Timer2")->isActive());
    // One timer serves both phases: 1000 ms from the click to the popup, then 5000 ms until it
    // closes. The next call therefore hides the popup and stops the timer.
    QCOMPARE(f.Control<QTimer>("Timer2")->interval(), 5000);
    f.tab.Timer2Timer();  // five seconds later
    QVERIFY(!f.Control<QFrame>("PopFileName")->isVisible());
    QVERIFY(!f.Control<QTimer>("Timer2")->isActive());
  }

  void clickInAnEmptyListAsksForTheTopFolder() {
    TTabFixture f;
    const fs::path top = MakeFixtureFolder(f.home);
    f.tab.Init("", "");
    f.tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.tab));
    // The answer must be in place before the click, which asks for the folder at once. TopDir was
    // left unset, so the list is empty and the click meets no cell.
    f.host.Answers = {QString::fromStdString(top.string())};
    QTest::mouseClick(f.Explorer()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QCOMPARE(f.host.Requests.size(), size_t{1});
    QCOMPARE(f.host.Requests[0].Kind, TDialogKind::Folder);
    QCOMPARE(f.host.Requests[0].Title, QString("Select folder"));
    QCOMPARE(f.tab.TopDir, top.string());
    QCOMPARE(f.ExplorerNames().size(), size_t{5});
    QVERIFY(Child<QPushButton>(*f.tab.FilesFound(), "btnFindNow")->isEnabled());
  }
};

SV_WIDGET_TEST_MAIN(FilesTabTest)
#include "files_tab_widgettest.moc"
