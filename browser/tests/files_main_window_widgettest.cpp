// The file tab in the main window, playing on the null device: the start from the settings, list
// play through the transport, lengths read while a song plays, and what closing writes back.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>

#include "app/main_window.h"
#include "app/options_frame.h"
#include "app/settings_store.h"
#include "browser/tests/files_tab_fixtures.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "song/tests/arrangement_fake_settings.h"
#include "song/tests/smf_builder.h"
#include "soundfont/soundfont_list.h"
#include "synth/effects/mverb.h"
#include "synth/engine_state.h"
#include "synth/mixer.h"
#include "synth/sequencer.h"
#include "synth/vst/vst_host.h"

using namespace sv;
using namespace sv::test;

namespace {

// A song of `beats` half-second beats: a note on the first beat, another on the rest (the lists
// time a song by its last note on).
void WriteSong(const fs::path& path, int beats) {
  SmfBuilder b(1, 96);
  // At 96 ticks a beat and 500000 microseconds a beat, two beats put the second note on at tick 96
  // (0.5 s) and its end at tick 192 (1 s). beats must be at least 1, or the cast wraps a negative
  // delta to a huge one.
  b.Track().Tempo(0, 500000).NoteOn(0, 0, 60, 90).NoteOff(96, 0, 60).NoteOn(0, 0, 64, 90).NoteOff(static_cast<uint32_t>(96 * (beats - 1)), 0, 64);
  WriteWholeFile(path, b.Bytes());
}

// A main window started in a private home whose settings name the song folder and a playlist.
struct TWindow {
  // Everything the window reads at its start has to be on disk before FormCreate: songs, playlist
  // and settings. The tab pointer is taken after CreateForms.
  explicit TWindow(bool autoPlay = false) : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    fs::create_directories(songs);
    for (const char* n : {"s1.mid", "s2.mid", "s3.mid"}) WriteSong(songs / n, 2);
    // The playlist holds two of the three songs in the folder, so a test can tell the explorer's
    // list from the playlist.
    WriteWholeFile(home.DataFolder() / "list.plst", Path("s1.mid") + "\r\n" + Path("s2.mid") + "\r\n");
    TIniFile ini;
    // With no stored song the window starts with MidiIO null.
    ini.WriteString("Files", "Midifile", "");
    ini.WriteString("Files", "Top folder", songs.string());
    ini.WriteString("Files", "Selected folder", songs.string());
    ini.WriteString("Files", "Playlist", "list.plst");
    // Makes the second entry the selected one: row 1, shown as "0002".
    ini.WriteString("Files", "Playlist file", Path("s2.mid"));
    ini.WriteInteger("Options", "Current tab", kTabFiles);
    ini.WriteBool("Options", "Playlist Auto Play", autoPlay);
    fs::create_directories(home.ConfigFile().parent_path());
    ini.SaveToFile(home.ConfigFile());
    w.FormCreate();
    w.CreateForms();
    w.show();
    tab = w.tabFilesFrame1;
  }
  // Runs before the members are destroyed, so playback has ended when the window goes. The home is
  // declared first and therefore outlives the window.
  ~TWindow() { w.StopPlayback(); }
  std::string Path(const std::string& name) const { return (songs / name).string(); }
  std::string Loaded() const { return MidiIO ? fs::path(MidiIO->Filename).filename().string() : std::string(); }
  // The songs that played, in order, until the condition holds.
  bool PlayUntil(const std::function<bool()>& done, std::vector<std::string>& played, int timeoutMs = 60000) {
    // Each poll notes the loaded song if it differs from the last one noted, so polls seeing s1,
    // s1, s2 give {s1, s2}. A song that follows itself is noted once. Noting comes before done(),
    // so a condition on played.size() sees the newest song.
    return WaitFor(
        [&] {
          if (Playing && (played.empty() || played.back() != Loaded())) played.push_back(Loaded());
          return done();
        },
        timeoutMs);
  }
  // Playing alone is not enough: a gap between two songs of a list would look like a stop, while
  // the list's action is still checked.
  bool Stopped() const { return !Playing && !tab->PlayFiles->isChecked() && !tab->PlayListFiles->isChecked(); }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
  fs::path songs = home / "songs";
  TtabFilesFrame* tab = nullptr;
};

}  // namespace

class FilesMainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function, so a changed Offline does not carry over to the
  // next one.
  void init() { Offline = false; }

  void theRowCounterFollowsTheOpenedSong() {
    TWindow t;
    QCOMPARE(t.w.txtTrackNum->text(), QString("0002"));  // the stored entry
    WriteSong(t.home / "elsewhere.mid", 2);
    QVERIFY(t.w.ReadMidiFile((t.home / "elsewhere.mid").string()));
    // Rows count from 1, and "0000" means that the open song is not in the playlist.
    QCOMPARE(t.w.txtTrackNum->text(), QString("0000"));
    QVERIFY(t.w.ReadMidiFile(t.Path("s1.mid")));
    QCOMPARE(t.w.txtTrackNum->text(), QString("0001"));
  }

  void theOpenDialogStartsAtTheSelectedEntryWithoutASong() {
    TWindow t;
    QVERIFY(MidiIO == nullptr);
    // An empty answer cancels the dialog. Only the request it was given matters here.
    t.fake.OpenAnswers.push_back("");
    t.w.OpenMidiExecute();
    // The request carries the entry's full path, not just its folder.
    QCOMPARE(t.fake.OpenRequests.back().Folder, QString::fromStdString(t.Path("s2.mid")));
  }

  void startsFromTheSettingsAndWritesThemBack() {
    TWindow t(true);
    TtabFilesFrame* tab = t.tab;
    QCOMPARE(t.w.ActiveTab(), int(kTabFiles));
    QCOMPARE(tab->TopDir, t.songs.string());
    QCOMPARE(tab->SelDir, t.songs.string());
    QCOMPARE(tab->ExplData.size(), size_t{3});
    QCOMPARE(tab->PlayLists, std::vector<std::string>{"list.plst"});
    QCOMPARE(tab->sgMidiFiles->SelectedRow(), 1);
    QCOMPARE(t.w.txtTrackNum->text(), QString("0002"));
    QVERIFY(t.w.Options->cbAutoPlay->isChecked());
    // The stored playlist's lengths are read in the background, so its cells can be checked only
    // when nothing is pending.
    QVERIFY(WaitFor([&] { return tab->Durations().Pending() == 0 && !t.w.MainTimer1->isActive(); }));
    // The last note on is at 0.5 s, which the list shows as a full second.
    QCOMPARE(tab->Entries()[0].LengthCell, QString("0:01"));

    tab->ExplData[0].Selekted = true;
    tab->ExplData[2].Selekted = true;
    // The rows were marked directly in the data, which does not repaint the grid by itself.
    tab->ExplGrid->viewport()->update();
    t.w.resize(1400, t.w.height());
    QCoreApplication::processEvents();
    SaveScreen(&t.w, "files_tab");

    // A double-click opens the song; closing keeps a changed playlist when asked to.
    tab->ExplGridCellDblClick(1);
    QCOMPARE(t.Loaded(), std::string("s2.mid"));
    t.w.StopPlayback();
    // Changes the playlist, which makes closing ask its question.
    tab->AddToPlaylist({t.Path("s3.mid")});
    // The two header clicks set the sort modes that closing writes to the settings, checked below
    // as sNew and sShortest.
    tab->ExplGridHeaderClick(kColModified);
    tab->sgMidiFilesHeaderClick(kColPlLength);
    QVERIFY(WaitFor([&] { return tab->Durations().Pending() == 0; }));
    QString asked;
    // Has to be armed before close(), which waits in the question box until it is answered.
    AnswerNextBox("btnYes", &asked);
    t.w.close();
    QCOMPARE(asked, QString("Playlist has changed. Save now?"));
    QVERIFY(ReadWholeFile(t.home.DataFolder() / "list.plst").find(t.Path("s3.mid")) != std::string::npos);
    TIniFile ini;
    QVERIFY(ini.LoadFromFile(t.home.ConfigFile().string()));
    QCOMPARE(ini.ReadString("Files", "Top folder", ""), t.songs.string());
    QCOMPARE(ini.ReadString("Files", "Selected folder", ""), t.songs.string());
    QCOMPARE(ini.ReadString("Files", "Playlist", ""), std::string("list.plst"));
    // The entry is stored by its path, so it is still s2 after the list was sorted by length.
    QCOMPARE(ini.ReadString("Files", "Playlist file", ""), t.Path("s2.mid"));
    // The default of -1 makes a missing key fail the comparison instead of passing as a sort mode.
    QCOMPARE(ini.ReadInteger("Options", "Explorer File Sort Mode", -1), int(sNew));
    QCOMPARE(ini.ReadInteger("Options", "Playlist File Sort Mode", -1), int(sShortest));
    QVERIFY(ini.ReadBool("Options", "Playlist Auto Play", false));
  }

  void aStopRightAfterThePlayReturns() {
    TWindow t;
    QVERIFY(t.w.ReadMidiFile(t.Path("s1.mid")));
    // The stop may come before the sequencer's thread has begun its run.
    for (int i = 0; i < 5; ++i) {
      // Nothing is waited for between play and stop, and Playing must be false as soon as
      // StopPlayback returns. Five rounds give the timing of the thread's start several chances to
      // differ.
      t.w.btnPlayClick();
      t.w.StopPlayback();
      QVERIFY(!Playing);
    }
  }

  void playFilesPlaysTheListInOrder() {
    TWindow t;
    QVERIFY(WaitFor([&] { return !t.w.MainTimer1->isActive(); }));
    std::vector<std::string> played;
    QTest::mouseClick(t.tab->btnPlayExplorer, Qt::LeftButton);
    QVERIFY(t.tab->PlayFiles->isChecked());
    // Nobody presses stop here: the list has to run out by itself and uncheck its action.
    QVERIFY(t.PlayUntil([&] { return t.Stopped(); }, played));
    QCOMPARE(played, (std::vector<std::string>{"s1.mid", "s2.mid", "s3.mid"}));
    QVERIFY(t.tab->btnAddFile->isEnabled());  // editing again after the list

    // With repeat-all the first song follows the last.
    t.w.Options->cbRepeatAll->setChecked(true);
    // PlayUntil appends to the list and compares with its last name, so the first run's names have
    // to go.
    played.clear();
    t.tab->ExplGrid->SelectRow(2);
    t.tab->PlayFiles->trigger();
    // A repeating list does not end by itself, so the wait is for the second song. Starting on the
    // last row, s3, makes that second song the wrap to s1.
    QVERIFY(t.PlayUntil([&] { return played.size() >= 2; }, played));
    QCOMPARE(played, (std::vector<std::string>{"s3.mid", "s1.mid"}));
    t.w.btnStopClick();
    QVERIFY(t.Stopped());
  }

  void aDoubleClickDuringListPlayIsNext() {
    TWindow t;
    QVERIFY(WaitFor([&] { return !t.w.MainTimer1->isActive(); }));
    std::vector<std::string> played;
    t.tab->ExplGrid->SelectRow(0);
    t.tab->PlayFiles->trigger();
    // The run has begun (a stop before the sequencer's thread starts its run is another matter).
    QVERIFY(WaitFor([&] { return Playing && t.Loaded() == "s1.mid" && !PlaybackFinished; }));
    const QRect cell = t.tab->ExplGrid->visualRect(t.tab->ExplModel()->index(2, kColName));
    QTest::mouseClick(t.tab->ExplGrid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(t.tab->ExplGrid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // The switch is complete when the double-click returns, without waiting for s1 to end.
    QCOMPARE(t.Loaded(), std::string("s3.mid"));
    QVERIFY(t.PlayUntil([&] { return t.Stopped(); }, played));
    // Noting starts only after the switch, so s1 is absent. s3 is the last row, so the list ends
    // with it and s2 is not played.
    QCOMPARE(played, std::vector<std::string>{"s3.mid"});
  }

  void playListDuringAListSongStops() {
    TWindow t;
    QVERIFY(WaitFor([&] { return !t.w.MainTimer1->isActive() && t.tab->Durations().Pending() == 0; }));
    QTest::mouseClick(t.tab->btnPlayList, Qt::LeftButton);
    // List play starts at the selected entry, s2 from the settings, and not at the first row.
    QVERIFY(WaitFor([&] { return Playing && t.Loaded() == "s2.mid" && !PlaybackFinished; }));
    QVERIFY(t.tab->PlaylistGlows());
    // The same button stops a running list instead of starting it again.
    QTest::mouseClick(t.tab->btnPlayList, Qt::LeftButton);
    QVERIFY(t.Stopped());
    QCOMPARE(t.Loaded(), std::string("s2.mid"));
  }

  void aSongDeletedMeanwhileIsSkipped() {
    TWindow t;
    QVERIFY(WaitFor([&] { return !t.w.MainTimer1->isActive(); }));
    std::vector<std::string> played;
    t.tab->ExplGrid->SelectRow(0);
    t.tab->PlayFiles->trigger();
    QVERIFY(WaitFor([&] { return Playing && t.Loaded() == "s1.mid"; }));
    // The explorer still lists s2, so list play comes to a path that no longer opens and must go
    // on to s3.
    fs::remove(t.songs / "s2.mid");
    QVERIFY(t.PlayUntil([&] { return t.Stopped(); }, played));
    QCOMPARE(played, (std::vector<std::string>{"s1.mid", "s3.mid"}));
  }

  void lengthsReadWhileASongPlaysTouchNothingOfIt() {
    TWindow t;
    QVERIFY(WaitFor([&] { return !t.w.MainTimer1->isActive() && t.tab->Durations().Pending() == 0; }));
    // Ten arrangements (half without a stored length) whose settings would change the master, the
    // effects, the strips and load a plug-in if they were read as songs, and ten MIDI files.
    const fs::path many = t.home / "many";
    fs::create_directories(many);
    std::string list;
    for (int i = 0; i < 10; ++i) {
      TMidiIO song;
      SmfBuilder b(1, 96);
      // Channel 3 gets a program and a volume of 20, which would show in the channel tables if the
      // file were loaded as a song. The second note starts at tick 96, which is 0.4 s at this
      // tempo; i only makes it longer.
      b.Track().Tempo(0, 400000).Program(0, 3, 40).Control(0, 3, 7, 20).NoteOn(0, 3, 50, 100).NoteOff(96, 3, 50)
          .NoteOn(0, 3, 52, 100).NoteOff(static_cast<uint32_t>(96 * (3 + i)), 3, 52);
      QVERIFY(ReadSmfBytes(song, b.Bytes()));
      FakeArrangementSettings settings;
      // Slot(-1) is the master's bus, the same -1 that Loudness and MVerbs take further down.
      settings.master.Volume = 0.25f;
      settings.buses[FakeArrangementSettings::Slot(-1)].reverb.Enabled = true;
      settings.buses[FakeArrangementSettings::Slot(-1)].loudness = 0.7f;
      settings.buses[FakeArrangementSettings::Slot(-1)].vst = {{"/plugins/absent.so", true, 0}};
      const std::string arr = (many / ("a" + std::to_string(i) + ".svl")).string();
      QVERIFY(song.SaveArr(settings, false, arr));
      // Files 1, 3, 5, 7 and 9 lose the stored length, so the reader has to work it out from the
      // song itself.
      if (i % 2 == 1) {
        TIniFile ini;
        QVERIFY(ini.LoadFromFile(arr));
        ini.DeleteKey("MainSet", "Length");
        QVERIFY(ini.SaveToFile(arr));
      }
      const fs::path mid = many / ("m" + std::to_string(i) + ".mid");
      WriteWholeFile(mid, b.Bytes());
      list += arr + "\r\n" + mid.string() + "\r\n";
    }
    WriteWholeFile(t.home.DataFolder() / "many.plst", list);

    t.w.ReadMidiFile(t.Path("s1.mid"));
    // Kept to tell whether the song object was replaced, which an unchanged file name would not
    // reveal.
    const TMidiIO* song = MidiIO.get();
    // The sound font slots are read one by one with load() into plain pointers, which can then be
    // compared as a whole.
    const auto sf2 = [] {
      std::array<TSf2Riff*, 16> s{};
      for (int c = 0; c < 16; ++c) s[static_cast<size_t>(c)] = ChnlSF2[static_cast<size_t>(c)].load();
      return s;
    };
    // The snapshots are taken after s1 is loaded. It holds only a tempo and notes, so playing it
    // gives no reason for these values to change, and a difference points to the length reader.
    const auto soundFonts = sf2();
    const auto maxVolume = ChnlMaxVolume;
    const auto ccValues = ChnlCCValues;
    const float masterVolume = MasterVolume, masterLoudness = Loudness(-1);
    const bool masterReverb = MVerbs(-1).Enabled;
    const size_t plugins = AllVSTPlugins.Count();
    t.w.btnPlayClick();
    QVERIFY(Playing);
    t.tab->cePlayLists->clear();
    t.tab->PlayLists = {"list.plst", "many.plst"};
    // Index 1 is "many.plst", which ReadPlaylist then reads while s1 is playing.
    t.tab->PlayList = 1;
    t.tab->ReadPlaylist();
    QVERIFY(WaitFor([&] { return t.tab->Durations().Pending() == 0; }));
    // Ten arrangements and ten MIDI files.
    QCOMPARE(t.tab->Entries().size(), size_t{20});
    for (const TPlaylistEntry& e : t.tab->Entries()) QVERIFY2(e.Length >= 1, e.Path.c_str());
    QVERIFY(MidiIO.get() == song);
    QCOMPARE(MidiIO->Filename, t.Path("s1.mid"));
    QVERIFY(sf2() == soundFonts);
    QVERIFY(ChnlMaxVolume == maxVolume);
    // Compares the controller tables byte by byte, so a single changed controller on one channel
    // fails the test.
    QVERIFY(std::memcmp(&ChnlCCValues, &ccValues, sizeof ccValues) == 0);
    QCOMPARE(MasterVolume.load(), masterVolume);
    QCOMPARE(Loudness(-1).load(), masterLoudness);
    QCOMPARE(bool(MVerbs(-1).Enabled), masterReverb);
    // An arrangement read as a song would try to load its plug-in, so the count has to stay the
    // same.
    QCOMPARE(AllVSTPlugins.Count(), plugins);
    // The song plays to its end.
    QVERIFY(WaitFor([&] { return !Playing && !t.w.MainTimer1->isActive(); }, 30000));
    QVERIFY(EndReached || PlaybackFinished);
  }
};

SV_WIDGET_TEST_MAIN(FilesMainWindowTest)
#include "files_main_window_widgettest.moc"
