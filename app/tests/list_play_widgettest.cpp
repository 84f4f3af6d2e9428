// List play in the main window, on the null device: "Play files" and "Play list" through the
// transport in the lists' order, double-clicks during list play, songs listed twice or deleted
// meanwhile, a list in the listed folder written and played to the end.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include "app/options_frame.h"
#include "app/tests/files_window_fixture.h"
#include "browser/tests/files_tab_fixtures.h"
#include "common/app_state.h"
#include "synth/output/raw_out_stream.h"

using namespace sv;
using namespace sv::test;

class ListPlayTest : public QObject {
  Q_OBJECT

 private slots:
  // The render's private temporary folder is made once per process: outside the homes of the
  // tests, which go with each test.
  void initTestCase() { QVERIFY(!PrivateTempFolder().empty()); }
  void init() { Offline = false; }

  void aDoubleClickInThePlaylistDuringPlayListPlaysThatEntry() {
    TFilesWindow t;
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive() && t.tab->Durations().Pending() == 0; }));
    std::vector<std::string> played;
    QCOMPARE(t.Control<TListGrid>("sgMidiFiles")->SelectedRow(), 1);
    QTest::mouseClick(t.Control<QToolButton>("btnPlayList"), Qt::LeftButton);
    QVERIFY(
        WaitFor([&] { return t.fake.Engine.Playing && t.Loaded() == "s2.mid" && !t.fake.Engine.PlaybackFinished; }));
    played.push_back("s2.mid");
    const QRect cell = t.Control<TListGrid>("sgMidiFiles")->visualRect(t.tab->PlaylistModel()->index(0, kColPlName));
    QTest::mouseDClick(t.Control<TListGrid>("sgMidiFiles")->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(t.Loaded(), std::string("s1.mid"));
    QVERIFY(t.PlayUntil([&] { return t.Stopped(); }, played));
    QCOMPARE(played, (std::vector<std::string>{"s2.mid", "s1.mid", "s2.mid"}));
  }

  // A playlist naming a song twice plays, and writes, each entry once, in the list's order.
  void aSongListedTwicePlaysOnceForEachEntry() {
    TFilesWindow t;
    QVERIFY(WaitFor([&] { return t.Idle(); }));
    // Stored with a length no song has (and the files' dates, so it counts): each entry played shows
    // the loaded song's length instead.
    const auto line = [&](const char* name) { return t.Path(name) + "<9:59<" + DateTextOf(t.Path(name)) + "\r\n"; };
    WriteWholeFile(t.home.DataFolder() / "list.plst", line("s1.mid") + line("s2.mid") + line("s1.mid"));
    t.w.cePlayListsOutChange(1);
    t.w.cePlayListsOutChange(0);
    QVERIFY(WaitFor([&] { return t.Idle(); }));
    for (const TPlaylistEntry& e : t.tab->Entries()) QCOMPARE(e.LengthCell, QString("9:59"));
    std::vector<std::string> names;
    for (const TPlaylistEntry& e : t.tab->Entries()) names.push_back(fs::path(e.Path).filename().string());
    QCOMPARE(names, (std::vector<std::string>{"s1.mid", "s1.mid", "s2.mid"}));

    std::vector<std::string> played;
    t.Control<TListGrid>("sgMidiFiles")->SelectRow(0);
    t.Control<QAction>("PlayListFiles")->trigger();
    QVERIFY(WaitFor(
        [&] {
          const std::string now = t.Loaded() + " " + Child<QLabel>(t.w, "txtTrackNum")->text().toStdString();
          if (t.fake.Engine.Playing && (played.empty() || played.back() != now)) played.push_back(now);
          return t.Stopped() && t.Idle();
        },
        20000));
    QCOMPARE(played, (std::vector<std::string>{"s1.mid 0001", "s1.mid 0002", "s2.mid 0003"}));
    for (const TPlaylistEntry& e : t.tab->Entries()) QVERIFY2(e.LengthCell != "9:59", e.Path.c_str());

    const fs::path out = t.home / "out";
    fs::create_directories(out);
    Child<QToolButton>(t.w, "btnAudioFile")->click();
    QAbstractButton* saveAll = Child<QPushButton>(t.w, "btnSavePlaylistAudio");
    t.fake.FolderAnswers = {QString::fromStdString(out.string())};
    QTest::mouseClick(saveAll, Qt::LeftButton);
    QVERIFY(WaitFor([&] { return !t.fake.Engine.Playing && !saveAll->isChecked() && t.Idle(); }, 20000));
    std::set<std::string> written;
    for (const auto& f : fs::directory_iterator(out)) written.insert(f.path().filename().string());
    QCOMPARE(written, (std::set<std::string>{"s1.wav", "s1 (1).wav", "s2.wav"}));
  }

  void aStopRightAfterThePlayReturns() {
    TFilesWindow t;
    QVERIFY(t.w.ReadMidiFile(t.Path("s1.mid")));
    // The stop may come before the sequencer's thread has begun its run.
    for (int i = 0; i < 5; ++i) {
      t.w.Transport().btnPlayClick();
      t.w.Transport().StopPlayback();
      QVERIFY(!t.fake.Engine.Playing);
    }
  }

  void playFilesPlaysTheListInOrder() {
    TFilesWindow t;
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive(); }));
    std::vector<std::string> played;
    QTest::mouseClick(t.Control<QToolButton>("btnPlayExplorer"), Qt::LeftButton);
    QVERIFY(t.Control<QAction>("PlayFiles")->isChecked());
    QVERIFY(t.PlayUntil([&] { return t.Stopped(); }, played));
    QCOMPARE(played, (std::vector<std::string>{"s1.mid", "s2.mid", "s3.mid"}));
    QVERIFY(t.Control<QPushButton>("btnAddFile")->isEnabled());  // editing again after the list

    // With repeat-all the first song follows the last.
    Child<QCheckBox>(*t.w.OptionsFrame(), "cbRepeatAll")->setChecked(true);
    played.clear();
    t.Control<TListGrid>("ExplGrid")->SelectRow(2);
    t.Control<QAction>("PlayFiles")->trigger();
    QVERIFY(t.PlayUntil([&] { return played.size() >= 2; }, played));
    QCOMPARE(played, (std::vector<std::string>{"s3.mid", "s1.mid"}));
    t.w.Transport().btnStopClick();
    QVERIFY(t.Stopped());
  }

  void aPlaylistInTheListedFolderIsWrittenAndPlayedToTheEnd() {
    TFilesWindow t(false, 3);
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive(); }));
    QCOMPARE(t.tab->SelDir, t.songs.string());
    QCOMPARE(t.tab->Entries().size(), size_t{3});
    // The explorer, which lists the same songs, was the last list clicked.
    t.tab->ExplGridCellClick(kColName, 0, false);
    QVERIFY(t.tab->ExplorerGlows());

    // Written into the listed folder: each new file makes the folder watcher rebuild the tree.
    Child<QToolButton>(t.w, "btnAudioFile")->click();
    QAbstractButton* saveAll = Child<QPushButton>(t.w, "btnSavePlaylistAudio");
    QVERIFY(saveAll->isEnabled());
    t.fake.FolderAnswers = {QString::fromStdString(t.songs.string())};
    QTest::mouseClick(saveAll, Qt::LeftButton);
    QVERIFY(
        WaitFor([&] { return !t.fake.Engine.Playing && !saveAll->isChecked() && !Child<QTimer>(t.w, "MainTimer1")->isActive(); }, 60000));
    QVERIFY(t.tab->Rebuilds() >= 1);
    for (const char* n : {"s1.wav", "s2.wav", "s3.wav"}) {
      const std::string wav = ReadWholeFile(t.songs / n);
      QVERIFY2(wav.size() > 44 && wav.compare(0, 4, "RIFF") == 0 && wav.compare(8, 4, "WAVE") == 0, n);
      uint32_t dataBytes = 0;
      std::memcpy(&dataBytes, wav.data() + 40, 4);
      const double seconds = dataBytes / 4.0 / 44100;
      QVERIFY2(seconds > 0.9 && seconds < 6, qPrintable(QString("%1: %2 s").arg(n).arg(seconds)));
    }

    // Played as a list to its end, while files keep appearing in the folder.
    std::vector<std::string> played;
    t.Control<TListGrid>("sgMidiFiles")->SelectRow(0);
    t.Control<QAction>("PlayListFiles")->trigger();
    QVERIFY(t.Control<QAction>("PlayListFiles")->isChecked());
    int written = 0;
    QVERIFY(t.PlayUntil(
        [&] {
          if (static_cast<int>(played.size()) > written) WriteWholeFile(t.songs / ("new" + std::to_string(++written) + ".mid"), "MThd");
          return t.Stopped();
        },
        played));
    QCOMPARE(played, (std::vector<std::string>{"s1.mid", "s2.mid", "s3.mid"}));
    QVERIFY(t.tab->Rebuilds() >= 2);
  }

  void aDoubleClickDuringListPlayIsNext() {
    TFilesWindow t;
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive(); }));
    std::vector<std::string> played;
    t.Control<TListGrid>("ExplGrid")->SelectRow(0);
    t.Control<QAction>("PlayFiles")->trigger();
    // The run has begun (a stop before the sequencer's thread starts its run is another matter).
    QVERIFY(
        WaitFor([&] { return t.fake.Engine.Playing && t.Loaded() == "s1.mid" && !t.fake.Engine.PlaybackFinished; }));
    const QRect cell = t.Control<TListGrid>("ExplGrid")->visualRect(t.tab->ExplModel()->index(2, kColName));
    QTest::mouseClick(t.Control<TListGrid>("ExplGrid")->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(t.Control<TListGrid>("ExplGrid")->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(t.Loaded(), std::string("s3.mid"));
    QVERIFY(t.PlayUntil([&] { return t.Stopped(); }, played));
    QCOMPARE(played, std::vector<std::string>{"s3.mid"});
  }

  void playListDuringAListSongStops() {
    TFilesWindow t;
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive() && t.tab->Durations().Pending() == 0; }));
    QTest::mouseClick(t.Control<QToolButton>("btnPlayList"), Qt::LeftButton);
    QVERIFY(
        WaitFor([&] { return t.fake.Engine.Playing && t.Loaded() == "s2.mid" && !t.fake.Engine.PlaybackFinished; }));
    QVERIFY(t.tab->PlaylistGlows());
    QTest::mouseClick(t.Control<QToolButton>("btnPlayList"), Qt::LeftButton);
    QVERIFY(t.Stopped());
    QCOMPARE(t.Loaded(), std::string("s2.mid"));
  }

  void aSongDeletedMeanwhileIsSkipped() {
    TFilesWindow t;
    QVERIFY(WaitFor([&] { return !Child<QTimer>(t.w, "MainTimer1")->isActive(); }));
    std::vector<std::string> played;
    t.Control<TListGrid>("ExplGrid")->SelectRow(0);
    t.Control<QAction>("PlayFiles")->trigger();
    QVERIFY(WaitFor([&] { return t.fake.Engine.Playing && t.Loaded() == "s1.mid"; }));
    fs::remove(t.songs / "s2.mid");
    QVERIFY(t.PlayUntil([&] { return t.Stopped(); }, played));
    QCOMPARE(played, (std::vector<std::string>{"s1.mid", "s3.mid"}));
  }
};

SV_WIDGET_TEST_MAIN(ListPlayTest)
#include "list_play_widgettest.moc"
