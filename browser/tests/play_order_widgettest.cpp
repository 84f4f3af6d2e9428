// The file tab's play order against a main window of fakes: which list the song belongs to, the
// list-play commands, next and previous with repeat-all and checked-only, the double-clicks.
#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "browser/tests/files_tab_fixtures.h"

using namespace sv;
using namespace sv::test;

namespace {

// Five songs a..e in the explorer's folder and a playlist of three (b, x, y; x and y elsewhere).
struct TLists {
  TLists() {
    fs::create_directories(folder);
    fs::create_directories(other);
    for (const char* n : {"a.mid", "b.mid", "c.mid", "d.mid", "e.mid"}) WriteWholeFile(folder / n, "MThd");
    for (const char* n : {"x.mid", "y.mid"}) WriteWholeFile(other / n, "MThd");
    WriteWholeFile(f.Data("list.plst"), Path("b.mid") + "<1:00<" + DateTextOf(folder / "b.mid") + "\r\n" + (other / "x.mid").string() +
                                            "<1:00<" + DateTextOf(other / "x.mid") + "\r\n" + (other / "y.mid").string() + "<1:00<" +
                                            DateTextOf(other / "y.mid") + "\r\n");
    f.tab.TopDir = folder.string();
    f.tab.Init("list.plst", "");
    f.tab.show();
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  std::string Row(int row) const { return f.tab.ExplData[static_cast<size_t>(row)].FullPath(); }
  std::string Entry(int row) const { return f.tab.Entries()[static_cast<size_t>(row)].Path; }
  // A song of a list plays as list play left it: its list active, its toggle pressed.
  void Playing(const std::string& path, TFileSource source, bool explorerToggle) {
    if (explorerToggle)
      f.tab.ExplGridCellClick(kColName, 0, false);
    else
      f.tab.sgMidiFilesCellClick(0);
    f.host.Loaded = path;
    f.host.Playing = true;
    f.tab.FileSource = source;
    (explorerToggle ? f.Control<QAction>("PlayFiles") : f.Control<QAction>("PlayListFiles"))->setChecked(true);
  }
  TTabFixture f;
  fs::path folder = f.home / "songs";
  fs::path other = f.home / "more";
};

}  // namespace

class PlayOrderTest : public QObject {
  Q_OBJECT

 private slots:
  void findsTheListOfTheLoadedSong() {
    TLists l;
    struct Case {
      const char* what;
      std::string song;
      bool playlistClicked;  // else the explorer was clicked last
      TFileSource source;
      bool explorerGlow, playlistGlow;
    };
    const Case cases[] = {
        {"explorer only", l.Path("a.mid"), true, fsExplorerList, true, false},
        {"playlist only", (l.other / "x.mid").string(), false, fsPlayList, false, true},
        {"both, explorer active", l.Path("b.mid"), false, fsExplorerList, true, false},
        {"both, playlist active", l.Path("b.mid"), true, fsPlayList, false, true},
        {"neither", (l.f.home / "z.mid").string(), false, fsNone, false, false},
    };
    for (const Case& c : cases) {
      if (c.playlistClicked)
        l.f.tab.sgMidiFilesCellClick(0);
      else
        l.f.tab.ExplGridCellClick(kColName, 0, false);
      l.f.host.Loaded = c.song;
      l.f.tab.FindMidiFileSource(true);
      QVERIFY2(l.f.tab.FileSource == c.source, c.what);
      QVERIFY2(l.f.tab.ExplorerGlows() == c.explorerGlow, c.what);
      QVERIFY2(l.f.tab.PlaylistGlows() == c.playlistGlow, c.what);
      if (c.source == fsExplorerList) QVERIFY2(l.f.Playlist()->SelectedRow() < 0, c.what);
      if (c.source == fsPlayList) QVERIFY2(l.f.Explorer()->SelectedRow() < 0, c.what);
    }
    // A song of the explorer's folder is not in the explorer while another folder is listed.
    l.f.tab.SelDir = l.other.string();
    l.f.host.Loaded = l.Path("a.mid");
    l.f.tab.FindMidiFileSource(true);
    QCOMPARE(l.f.tab.FileSource, fsNone);
  }

  void explorerNextAndPreviousWithCheckedOnly() {
    TLists l;
    TtabFilesFrame& tab = l.f.tab;
    tab.ExplData[1].Selekted = true;
    tab.ExplData[3].Selekted = true;
    Child<QCheckBox>(tab, "cbPlayCheckedOnly")->setChecked(true);
    l.Playing(l.Row(1), fsExplorerList, true);
    QVERIFY(tab.CanPlayNext());
    QVERIFY(!tab.CanPlayPrev());
    QVERIFY(tab.PlayFromList());
    QVERIFY(tab.PlayNextSong());
    QCOMPARE(l.f.host.Loaded, l.Row(3));
    QCOMPARE(l.f.host.Plays, 1);
    QCOMPARE(l.f.host.TrackNumber, 4);
    QCOMPARE(Child<TListGrid>(tab, "ExplGrid")->SelectedRow(), 3);
    QVERIFY(Child<QAction>(tab, "PlayFiles")->isChecked());
    // Without repeat-all the list play ends after the last checked row.
    QVERIFY(!tab.PlayNextSong());
    QVERIFY(!Child<QAction>(tab, "PlayFiles")->isChecked());
    QVERIFY(!l.f.host.PrevEnabled);
    // With it the first checked row comes again, and previous wraps to the last checked one.
    l.f.host.Repeat = true;
    l.Playing(l.Row(3), fsExplorerList, true);
    QVERIFY(tab.PlayNextSong());
    QCOMPARE(l.f.host.Loaded, l.Row(1));
    tab.PlayPrevSong();
    QCOMPARE(l.f.host.Loaded, l.Row(3));
    QCOMPARE(l.f.host.TrackNumber, 4);
  }

  void previousOnTheFirstRow() {
    TLists l;
    TtabFilesFrame& tab = l.f.tab;
    l.Playing(l.Row(0), fsExplorerList, true);
    QVERIFY(!tab.CanPlayPrev());
    tab.PlayPrevSong();
    QVERIFY(!Child<QAction>(tab, "PlayFiles")->isChecked());
    QCOMPARE(l.f.host.Loaded, l.Row(0));
    l.f.host.Repeat = true;
    l.Playing(l.Row(0), fsExplorerList, true);
    QVERIFY(tab.CanPlayPrev());
    tab.PlayPrevSong();
    QCOMPARE(l.f.host.Loaded, l.Row(4));
    QCOMPARE(l.f.host.Plays, 1);
  }

  void playlistNextAndPrevious() {
    TLists l;
    TtabFilesFrame& tab = l.f.tab;
    QCOMPARE(tab.Entries().size(), size_t{3});
    l.Playing(l.Entry(2), fsPlayList, false);
    QVERIFY(!tab.CanPlayNext());
    QVERIFY(tab.CanPlayPrev());
    QVERIFY(!tab.PlayNextSong());
    QVERIFY(!Child<QAction>(tab, "PlayListFiles")->isChecked());
    l.f.host.Repeat = true;
    l.f.host.Length = "0:42";
    l.Playing(l.Entry(2), fsPlayList, false);
    QVERIFY(tab.PlayNextSong());
    QCOMPARE(l.f.host.Loaded, l.Entry(0));
    QCOMPARE(l.f.host.TrackNumber, 1);
    // The length the loader showed goes to the entry's cell.
    QCOMPARE(tab.Entries()[0].LengthCell, QString("0:42"));
    QCOMPARE(Child<TListGrid>(tab, "sgMidiFiles")->SelectedRow(), 0);
    tab.PlayPrevSong();
    QCOMPARE(l.f.host.Loaded, l.Entry(2));
    // Writing the whole playlist: the next song is written to a file.
    l.f.host.SaveAudio = true;
    l.Playing(l.Entry(0), fsPlayList, false);
    Child<QAction>(tab, "PlayListFiles")->setChecked(false);
    QVERIFY(tab.PlayFromList());
    QVERIFY(tab.PlayNextSong());
    QCOMPARE(l.f.host.PlaysToFile, 1);
  }

  void playFilesStartsAndStopsTheExplorerList() {
    TLists l;
    TtabFilesFrame& tab = l.f.tab;
    Child<TListGrid>(tab, "ExplGrid")->SelectRow(2);
    Child<QAction>(tab, "PlayFiles")->trigger();
    QVERIFY(Child<QAction>(tab, "PlayFiles")->isChecked());
    QCOMPARE(l.f.host.Loaded, l.Row(2));
    QCOMPARE(l.f.host.Plays, 1);
    QCOMPARE(tab.FileSource, fsExplorerList);
    QVERIFY(tab.ExplorerGlows());
    QVERIFY(!Child<QPushButton>(tab, "btnAddFile")->isEnabled());  // no editing while a list plays
    // Pressed again while its song plays, it stops.
    Child<QAction>(tab, "PlayFiles")->trigger();
    QCOMPARE(l.f.host.StopPresses, 1);
    QVERIFY(!Child<QAction>(tab, "PlayFiles")->isChecked());
    QCOMPARE(l.f.host.Plays, 1);

    // "Play list" while a song of the playlist plays stops it instead of starting again.
    l.Playing(l.Entry(1), fsPlayList, false);
    Child<QAction>(tab, "PlayListFiles")->trigger();
    QCOMPARE(l.f.host.StopPresses, 2);
    QCOMPARE(l.f.host.Plays, 1);

    // With checked-only and nothing checked "Play files" does nothing and stays released.
    l.f.host.Playing = false;
    Child<QCheckBox>(tab, "cbPlayCheckedOnly")->setChecked(true);
    const size_t reads = l.f.host.Reads.size();
    Child<QAction>(tab, "PlayFiles")->trigger();
    QVERIFY(!Child<QAction>(tab, "PlayFiles")->isChecked());
    QCOMPARE(l.f.host.Reads.size(), reads);
  }

  void aDoubleClickDuringListPlayIsTheNextSong() {
    TLists l;
    TtabFilesFrame& tab = l.f.tab;
    l.f.host.Auto = true;
    l.Playing(l.Row(0), fsExplorerList, true);
    tab.ExplGridCellDblClick(3);
    QCOMPARE(l.f.host.Loaded, l.Row(3));
    QCOMPARE(tab.FileSource, fsExplorerList1);
    QCOMPARE(l.f.host.Plays, 0);  // the end of the stopped song starts it
    QVERIFY(Child<QAction>(tab, "PlayFiles")->isChecked());
    QVERIFY(tab.PlayFromList());
    QVERIFY(tab.PlayNextSong());
    QCOMPARE(l.f.host.Loaded, l.Row(3));
    QCOMPARE(l.f.host.Plays, 1);
    QCOMPARE(l.f.host.TrackNumber, 4);
    QCOMPARE(tab.FileSource, fsExplorerList);

    // The playlist the same way: the last entry double-clicked is the next song, not the end.
    l.Playing(l.Entry(0), fsPlayList, false);
    tab.sgMidiFilesCellDblClick(2);
    QCOMPARE(l.f.host.Loaded, l.Entry(2));
    QCOMPARE(tab.FileSource, fsPlayList1);
    QCOMPARE(l.f.host.Plays, 1);
    QVERIFY(tab.PlayFromList());
    QVERIFY(tab.PlayNextSong());
    QCOMPARE(l.f.host.Loaded, l.Entry(2));
    QCOMPARE(l.f.host.Plays, 2);
    QCOMPARE(l.f.host.TrackNumber, 3);
    QCOMPARE(tab.FileSource, fsPlayList);
    QVERIFY(!tab.PlayNextSong());

    // Without list play a double-click plays at once when auto-play is on.
    l.f.host.Playing = false;
    Child<QAction>(tab, "PlayFiles")->setChecked(false);
    Child<QAction>(tab, "PlayListFiles")->setChecked(false);
    tab.sgMidiFilesCellDblClick(1);
    QCOMPARE(l.f.host.Loaded, l.Entry(1));
    QCOMPARE(tab.FileSource, fsPlayList);
    QCOMPARE(l.f.host.Plays, 3);
    QVERIFY(tab.PlaylistGlows());
  }

  void aSongThatDoesNotOpenIsPassedOver() {
    TLists l;
    TtabFilesFrame& tab = l.f.tab;
    fs::remove(l.folder / "b.mid");
    l.Playing(l.Row(0), fsExplorerList, true);
    QVERIFY(tab.PlayNextSong());
    QCOMPARE(l.f.host.Loaded, l.Row(2));
    QCOMPARE(l.f.host.TrackNumber, 3);
    // The playlist the same way: with every other entry gone the list play ends, or, with
    // repeat-all, the one song left plays again after a round.
    fs::remove(l.other / "y.mid");
    l.Playing(l.Entry(1), fsPlayList, false);
    QVERIFY(!tab.PlayNextSong());
    QVERIFY(!Child<QAction>(tab, "PlayListFiles")->isChecked());
    l.f.host.Repeat = true;
    l.Playing(l.Entry(1), fsPlayList, false);
    QVERIFY(tab.PlayNextSong());
    QCOMPARE(l.f.host.Loaded, l.Entry(1));
    QCOMPARE(l.f.host.TrackNumber, 2);
  }

  void aRebuildKeepsTheListThatPlays() {
    // The playlist's songs lie in a folder below the top one, listed, one of them marked.
    TTabFixture f;
    const fs::path top = f.home / "songs", sub = top / "sub";
    fs::create_directories(sub);
    std::string list;
    for (const char* n : {"a.mid", "b.mid", "c.mid"}) {
      WriteWholeFile(sub / n, "MThd");
      list += (sub / n).string() + "\r\n";
    }
    WriteWholeFile(f.Data("list.plst"), list);
    f.tab.TopDir = top.string();
    f.tab.Init("list.plst", "");
    f.tab.show();
    QVERIFY(f.tab.FindTreeItem(f.Tree()->topLevelItem(0), sub.string()));
    QVERIFY(WaitFor([&] { return !f.Control<QTimer>("Timer1")->isActive(); }));
    QCOMPARE(f.ExplorerNames(), (std::vector<std::string>{"a.mid", "b.mid", "c.mid"}));
    f.tab.ExplData[2].Selekted = true;
    // The playlist plays its first song, which the explorer lists too.
    f.tab.sgMidiFilesCellClick(0);
    f.host.Loaded = (sub / "a.mid").string();
    f.host.Playing = true;
    f.host.SaveAudio = true;
    f.tab.FileSource = fsPlayList;

    // An audio file written into the listed folder: the render's end asks for the rebuild.
    WriteWholeFile(sub / "a.wav", "RIFF");
    f.tab.JamShellChangeNotifier1Change();
    QVERIFY(WaitFor([&] { return f.tab.Rebuilds() == 1 && !f.Control<QTimer>("Timer1")->isActive(); }));
    QCOMPARE(TtabFilesFrame::ItemPath(f.Tree()->currentItem()), sub.string());
    QCOMPARE(f.tab.FileSource, fsPlayList);
    QVERIFY(f.tab.PlaylistGlows() && !f.tab.ExplorerGlows());
    QVERIFY(f.tab.ExplData[2].Selekted && !f.tab.ExplData[0].Selekted);
    QVERIFY(f.tab.PlayFromList());
    QVERIFY(f.tab.PlayNextSong());
    QCOMPARE(f.host.Loaded, (sub / "b.mid").string());
    QCOMPARE(f.host.PlaysToFile, 1);
    QCOMPARE(f.tab.FileSource, fsPlayList);

    // The next song stays the playlist's also when the explorer was the last list clicked.
    f.tab.ExplGridCellClick(kColName, 0, false);
    f.tab.FileSource = fsPlayList;
    QVERIFY(f.tab.PlayNextSong());
    QCOMPARE(f.host.Loaded, (sub / "c.mid").string());
    QCOMPARE(f.tab.FileSource, fsPlayList);
    QCOMPARE(f.host.PlaysToFile, 2);
  }

  void canPlayPrevNext() {
    TLists l;
    TtabFilesFrame& tab = l.f.tab;
    struct Case {
      const char* what;
      std::string song;
      TFileSource source;
      bool repeat;
      TFileSource after;
      bool prev, next;
    };
    const Case cases[] = {
        {"explorer middle", l.Row(2), fsNone, false, fsExplorerList, true, true},
        {"explorer first", l.Row(0), fsExplorerList, false, fsExplorerList, false, true},
        {"explorer last, repeat", l.Row(4), fsExplorerList, true, fsExplorerList, true, true},
        {"playlist first", l.Entry(0), fsPlayList, false, fsPlayList, false, true},
        {"playlist only song", (l.other / "y.mid").string(), fsNone, false, fsPlayList, true, false},
        {"playlist repeat", l.Entry(0), fsPlayList, true, fsPlayList, true, true},
        {"in neither", (l.f.home / "z.mid").string(), fsExplorerList, false, fsNone, false, false},
    };
    for (const Case& c : cases) {
      l.f.host.Loaded = c.song;
      l.f.host.Repeat = c.repeat;
      tab.FileSource = c.source;
      bool prev = !c.prev, next = !c.next;
      tab.CanPlayPrevNext(prev, next);
      QVERIFY2(tab.FileSource == c.after, c.what);
      QVERIFY2(prev == c.prev, c.what);
      QVERIFY2(next == c.next, c.what);
    }
    l.f.host.Loaded.clear();
    QVERIFY(!tab.CanPlayNext());
  }
};

SV_WIDGET_TEST_MAIN(PlayOrderTest)
#include "play_order_widgettest.moc"
