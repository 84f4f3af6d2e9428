// Playing from the window on the null device: progress, pause, seeks, stop, the meters, MP3 files.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "app/channel_strip.h"
#include "app/chnl_effects_form.h"
#include "app/gui_render_host.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "app/audio_file_tab.h"
#include "app/meter_widgets.h"
#include "app/options_frame.h"
#include "app/overview_box.h"
#include "program/program_state.h"
#include "app/tests/main_window_test_support.h"
#include "app/wait_popup.h"
#include "browser/files_found_form.h"
#include "browser/files_tab_frame.h"
#include "browser/level_queue.h"
#include "browser/preset_choosers.h"
#include "browser/tests/preset_fonts.h"
#include "browser/track_control_frame.h"
#include "browser/track_notes.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "libs/dekamp3/tests/fixtures/mp3_fixture.h"
#include "platform/folders.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "song/tests/smf_builder.h"
#include "synth/engine_state.h"
#include "synth/mixer.h"

using namespace sv;
using namespace sv::test;

namespace {

struct TPlayer {
  explicit TPlayer(const std::filesystem::path& song, bool forms = false) : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    w.FormCreate();
    if (forms) w.CreateForms();
    w.show();
    opened = w.ReadMidiFile(song.string());
  }
  int Tick() { return w.Transport().RenderHost().FollowTick(); }
  bool WaitTickAbove(int t) { return WaitFor([&] { return Tick() > t; }, 20000); }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
  bool opened = false;
};

// Plays each buffer the moment it is written, and asks for the start again every 32 buffers: an
// MP3's play thread copies from the song's audio block after block for as long as it runs.
class TEagerWaveOut : public QueuedWaveOut {
 public:
  explicit TEagerWaveOut(TMP3SeekQueue& seeks) : seeks_(seeks) {}
  ~TEagerWaveOut() override { CloseForDestruction(); }
  WaveResult Write(WaveHeader& header) override {
    const WaveResult result = QueuedWaveOut::Write(header);
    {
      std::lock_guard lock(mutex_);
      position_ += TakeFramesLocked(nullptr, SIZE_MAX);
    }
    if (++writes_ % 32 == 0) seeks_.Push(0);
    return result;
  }
  int Writes() const { return writes_.load(); }

 protected:
  WaveResult StartDevice(int, const Format&) override { return kWaveOk; }
  void StopDevice() override {}

 private:
  TMP3SeekQueue& seeks_;
  std::atomic<int> writes_{0};
};

// The main window on the eager device, with a minute of MP3 and a MIDI song in the file tab's
// top folder.
struct TMp3Window {
  TMp3Window() {
    LinkProgramData(home.DataFolder());
    std::filesystem::create_directories(songs);
    WriteThreeNoteSong(songs / "three.mid");
    TIniFile ini;
    ini.WriteString("Files", "Top folder", songs.string());
    ini.WriteString("Files", "Selected folder", songs.string());
    std::filesystem::create_directories(home.ConfigFile().parent_path());
    ini.SaveToFile(home.ConfigFile());
    env = fake.Make();
    env.OpenDevice = [this](int, uint32_t rate, WaveResult& result) -> std::unique_ptr<IWaveOut> {
      auto d = std::make_unique<TEagerWaveOut>(fake.Engine.MP3SeekQueue);
      result = d->Open(kWaveMapper, rate);
      device = d.get();
      return d;
    };
    w = std::make_unique<TfSVMainWin2>(env);
    w->FormCreate();
    w->CreateForms();
    w->show();
  }
  // The open command's key, answered with that file.
  void CtrlO(const std::filesystem::path& file) {
    fake.OpenAnswers.push_back(QString::fromStdString(file.string()));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
  }
  // The file tab's search, the file found opened with "Open file".
  void OpenFromSearch(const QString& phrase) {
    TfFilesFound* dialog = w->FilesTab()->FilesFound();
    QTimer::singleShot(0, dialog, [dialog, phrase] {
      Child<QLineEdit>(*dialog, "Edit1")->setText(phrase);
      QTest::keyClick(Child<QLineEdit>(*dialog, "Edit1"), Qt::Key_Return);
      if (!WaitFor([&] { return !dialog->Searching(); }) || Child<QListWidget>(*dialog, "ListBox1")->count() != 1) {
        dialog->reject();
        return;
      }
      Child<QListWidget>(*dialog, "ListBox1")->setCurrentRow(0);
      QTest::mouseClick(Child<QPushButton>(*dialog, "btnOpenFile"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(*w->FilesTab(), "btnFindFiles"), Qt::LeftButton);
  }
  QString WritePercent() const { return Child<QLabel>(*Child<TWaitPopup>(*w, "WaitPopup"), "laPercent")->text(); }
  TTestHome home;
  std::filesystem::path songs = home / "songs";
  TFakeEnv fake;
  TMainWindowEnv env;
  TEagerWaveOut* device = nullptr;
  std::unique_ptr<TfSVMainWin2> w;
};

}  // namespace

class TransportTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Offline = false; }

  void playPauseSeekStop() {
    const auto kar = SharedMidi("test-karaoke-kar.mid");
    if (kar.empty()) QSKIP("shared test data missing");
    TPlayer p(kar);
    QVERIFY(p.opened);
    QTest::mouseClick(TopChild<QToolButton>(p.w, "btnPlay"), Qt::LeftButton);
    QVERIFY(p.fake.Engine.Playing);
    QVERIFY(TopChild<QToolButton>(p.w, "btnStop")->isVisible());
    QVERIFY(p.WaitTickAbove(200));
    QVERIFY(WaitFor([&] { return Child<TPositionSlide>(p.w, "PositionSlide")->Fraction() > 0; }));
    QVERIFY(!Child<QLabel>(p.w, "txtBPM")->text().isEmpty());

    // Pause holds the position; resume goes on.
    Child<QAction>(p.w, "PlayPause")->trigger();
    QVERIFY(p.fake.Engine.Paused);
    // A poll that was under way when the pause came may still end: wait until the position stays.
    QVERIFY(WaitUntilSettled([&] { return p.Tick(); }));
    const int held = p.Tick();
    QVERIFY(HoldsFor([&] { return p.Tick() == held; }, std::chrono::milliseconds(300)));
    Child<QAction>(p.w, "PlayPause")->trigger();
    QVERIFY(!p.fake.Engine.Paused);
    QVERIFY(p.WaitTickAbove(held + 50));

    // Fast forward by a bar; rewind within the first ten bars goes to bar 1, with Ctrl to tick 0.
    int bar = 0, beat = 0, tick = 0;
    MidiIO->GetBarBeatTick(p.Tick(), bar, beat, tick);
    const int next = MidiIO->GetWhenFromBarBeat(static_cast<uint16_t>(bar + 1), 1);
    p.w.Transport().FastForwardClick(false);
    QVERIFY(WaitFor([&] { return p.Tick() >= next; }));
    p.w.Transport().RewindClick(false);
    QVERIFY(WaitFor([&] { return p.Tick() < next; }));
    QVERIFY(p.WaitTickAbove(MidiIO->GetWhenFromBarBeat(uint16_t{2}, uint16_t{1})));
    p.w.Transport().RewindClick(true);
    QVERIFY(WaitFor([&] { return p.Tick() < MidiIO->GetWhenFromBarBeat(uint16_t{2}, uint16_t{1}); }));

    // A click past the last time event does nothing; ten bars on with Ctrl lie past the song's end.
    const int before = p.Tick();
    p.w.Transport().OverviewClick(1.5, true);
    QVERIFY(p.WaitTickAbove(before));
    p.w.Transport().FastForwardClick(true);
    QVERIFY(WaitFor([&] { return p.fake.Engine.PlaybackFinished.load(); }));

    // Play while playing starts again from the start.
    p.w.Transport().btnPlayClick();
    QVERIFY(p.WaitTickAbove(10));
    QTest::mouseClick(TopChild<QToolButton>(p.w, "btnStop"), Qt::LeftButton);
    QVERIFY(!p.fake.Engine.Playing);
    QVERIFY(p.fake.Engine.PlaybackFinished);
    QVERIFY(!p.w.Transport().RenderHost().FollowerRunning());
    QCOMPARE(p.w.Transport().VolLevelQueue().Size(), size_t{0});
    QVERIFY(TopChild<QToolButton>(p.w, "btnPlay")->isVisible());
    p.w.Transport().btnPlayClick();
    QVERIFY(p.WaitTickAbove(10));
    p.w.Transport().btnPlayClick();
    QVERIFY(p.fake.Engine.Playing);
    QCOMPARE(p.fake.DevicesOpened, 4);
    p.w.Transport().StopPlayback();
  }

  // Every seek of a paused song resumes it first: the overview click as rewind and fast forward.
  void seeksResumeAPausedSong() {
    const auto kar = SharedMidi("test-karaoke-kar.mid");
    if (kar.empty()) QSKIP("shared test data missing");
    TPlayer p(kar);
    QVERIFY(p.opened);
    auto* overview = Child<TOverviewBox>(p.w, "pbAllNotes");
    const std::vector<std::pair<const char*, std::function<void()>>> seeks = {
        {"overview", [&] { QTest::mouseClick(overview, Qt::LeftButton, {}, QPoint(overview->width() / 2, overview->height() / 2)); }},
        {"rewind", [&] { p.w.Transport().RewindClick(true); }},
        {"fast forward", [&] { p.w.Transport().FastForwardClick(false); }},
    };
    p.w.Transport().btnPlayClick();
    for (const auto& [name, seek] : seeks) {
      QVERIFY(p.WaitTickAbove(100));
      Child<QAction>(p.w, "PlayPause")->trigger();
      QVERIFY2(p.fake.Engine.Paused, name);
      QVERIFY(WaitUntilSettled([&] { return p.Tick(); }));
      const int held = p.Tick();
      seek();
      QVERIFY2(!p.fake.Engine.Paused, name);
      QVERIFY2(WaitFor([&] { return p.Tick() != held; }), name);
      if (std::string(name) == "overview") QVERIFY(p.Tick() > MidiIO->FullStopWhen / 3);
      p.w.Transport().RewindClick(true);
    }
    p.w.Transport().StopPlayback();
  }

  void eachShowVolLevelsTakesOneRecord() {
    TPlayer p(std::filesystem::path(ProgramFolder()) / "33H_R&P.mid");
    p.w.Transport().btnPlayClick();
    QVERIFY(p.WaitTickAbove(10));
    p.w.Transport().PlayPauseExecute();  // the follower holds: nothing more comes
    QVERIFY(WaitUntilSettled([&] { return static_cast<int64_t>(p.w.Transport().VolLevelQueue().Size()); }));
    p.w.Transport().VolLevelQueue().Clear();
    TVolLevel a, b;
    a.Vol_L = 20000;
    b.Vol_L = 30000;
    p.w.Transport().VolLevelQueue().Push(a);
    p.w.Transport().VolLevelQueue().Push(b);
    p.w.ShowVolLevels();
    QCOMPARE(p.w.Transport().VolLevelQueue().Size(), size_t{1});
    QCOMPARE(Child<TLedMeter>(p.w, "rMasterLeft")->Level(), 20000.0f);
    p.w.ShowVolLevels();
    QCOMPARE(p.w.Transport().VolLevelQueue().Size(), size_t{0});
    const auto holds = Child<TLedMeter>(p.w, "rMasterLeft")->Holds();
    p.w.ShowVolLevels();  // empty: the LEDs fade one step
    QCOMPARE(int(Child<TLedMeter>(p.w, "rMasterLeft")->Holds()[0]), std::max(1, holds[0] - 1));
    p.w.Transport().StopPlayback();
  }

  void mutedChannelsStayDark() {
    const auto cbflite = SharedMidi("cbflite.mid");
    if (cbflite.empty()) QSKIP("shared test data missing");
    TPlayer p(cbflite);
    Child<QToolButton>(p.w, "btnChnlCtrl")->click();
    p.w.ChannelStrips()[1]->SetMuted(true);
    p.w.Transport().btnPlayClick();
    QVERIFY(WaitFor([&] { return p.w.Transport().RenderHost().FollowTick() > 0; }, 20000));  // this run's peaks
    auto anyOther = [] {
      for (int c = 0; c < kMidiChannels; ++c)
        if (c != 1 && ChnlPeakLevels[c].L > 0) return true;
      return false;
    };
    QVERIFY(WaitFor(anyOther, 30000));
    QVERIFY(HoldsFor([] { return ChnlPeakLevels[1].L == 0 && ChnlPeakLevels[1].R == 0; }, std::chrono::milliseconds(500)));
    // The picture once the meters show a level of the song.
    QVERIFY(WaitFor([&] { return Child<TLedMeter>(p.w, "rMasterLeft")->Level() > 3000; }, 60000));
    SaveScreen(&p.w, "main_playing");
    p.w.Transport().StopPlayback();
  }

  void playbackOptionsWaitForTheStop() {
    TPlayer p(std::filesystem::path(ProgramFolder()) / "33H_R&P.mid", true);
    TframeOptions& o = *p.w.OptionsFrame();
    const std::vector<QWidget*> locked{Child<QCheckBox>(o, "cbSkipSilenceStart"), Child<QSpinBox>(o, "spinFadeIn"),
                                       Child<QSpinBox>(o, "spinFadeOut"), Child<QListWidget>(o, "lbAudioOut"),
                                       Child<QPushButton>(o, "btnTestPlayback")};
    auto enabled = [&] {
      return std::count_if(locked.begin(), locked.end(), [](QWidget* w) { return w->isEnabled(); });
    };
    QCOMPARE(enabled(), long(locked.size()));
    p.w.Transport().btnPlayClick();
    QVERIFY(p.fake.Engine.Playing);
    QCOMPARE(enabled(), 0L);
    o.btnTestPlaybackClick();
    QCOMPARE(p.fake.DevicesOpened, 1);  // no tone on a second device
    p.w.Transport().btnStopClick();
    QCOMPARE(enabled(), long(locked.size()));
  }

  // The clocks beside the position follow the song's tempo changes: 8 beats at 120 a minute
  // (4 s), then 8 beats slower every eighth note (8.25 s), then the beat after the end (1.5 s).
  void clocksFollowTheTempoChanges() {
    TempDir dir;
    SmfBuilder smf(1, 96);
    auto& notes = smf.Track().Tempo(0, 500000);
    for (int beat = 0; beat < 16; ++beat) notes.NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
    auto& tempi = smf.Track();
    for (int k = 1; k <= 16; ++k) tempi.Tempo(k == 1 ? 8 * 96 : 48, 500000 + 62500 * k);
    WriteWholeFile(dir / "slowing.mid", smf.Bytes());
    TPlayer p(dir / "slowing.mid");
    QVERIFY(p.opened);
    QCOMPARE(Child<QLabel>(p.w, "txtLength")->text(), QString("0:14"));
    p.w.SetProgress(768);
    QCOMPARE(Child<QLabel>(p.w, "txtPosition")->text(), QString("00:04"));
    p.w.SetProgress(1536);
    QCOMPARE(Child<QLabel>(p.w, "txtPosition")->text(), QString("00:12"));
    SaveScreen(&p.w, "transport_clocks");
  }

  // The pictures of the stopped, playing and paused transport; pause darkens the meters and
  // marks its button; stopped, the BPM is the song's own again.
  void transportStates() {
    TPlayer p(std::filesystem::path(ProgramFolder()) / "33H_R&P.mid", true);
    const QString songBpm = Child<QLabel>(p.w, "txtBPM")->text();
    QVERIFY(!songBpm.isEmpty());
    SaveScreen(&p.w, "transport_stopped");
    const QImage pauseIcon = TopChild<QToolButton>(p.w, "btnPause")->icon().pixmap(16, 16).toImage();
    p.w.Transport().btnPlayClick();
    QVERIFY(WaitFor([&] { return Child<TLedMeter>(p.w, "rMasterLeft")->Level() > 1000; }, 30000));
    SaveScreen(&p.w, "transport_playing");
    p.w.ShowMidiTempo(250000);  // where the follower is: 240 BPM
    QCOMPARE(Child<QLabel>(p.w, "txtBPM")->text(), QString("240.0"));
    Child<QAction>(p.w, "PlayPause")->trigger();
    QVERIFY(p.fake.Engine.Paused);
    QCOMPARE(Child<TLedMeter>(p.w, "rMasterLeft")->Level(), 0.0f);
    QVERIFY(std::all_of(Child<TLedMeter>(p.w, "rMasterRight")->Holds().begin(), Child<TLedMeter>(p.w, "rMasterRight")->Holds().end(), [](uint8_t h) { return h == 0; }));
    QVERIFY2(TopChild<QToolButton>(p.w, "btnPause")->icon().pixmap(16, 16).toImage() != pauseIcon, "pause looks as before");
    SaveScreen(&p.w, "transport_paused");
    Child<QAction>(p.w, "PlayPause")->trigger();
    QVERIFY(TopChild<QToolButton>(p.w, "btnPause")->icon().pixmap(16, 16).toImage() == pauseIcon);
    p.w.Transport().btnStopClick();
    QVERIFY(WaitFor([&] { return Child<QLabel>(p.w, "txtBPM")->text() == songBpm; }));
  }

  // An MP3 plays without the synthesizer: what only a MIDI song uses is off, the fader shows the
  // volume the MP3 plays at, no BPM; a MIDI song brings it all back.
  void mp3Mode() {
    TPlayer p(std::filesystem::path(ProgramFolder()) / "33H_R&P.mid", true);
    p.fake.MidiInPorts = {"Keys"};
    p.w.OptionsFrame()->ListMidiPorts();
    TMasterControls& m = *p.w.MasterControlsFrame();
    const std::vector<QWidget*> synthOnly{Child<TKnobScale>(m, "imPitch"), Child<QPushButton>(m, "btnPitchUp"),
                                          Child<QPushButton>(m, "btnTempoDown"), Child<QPushButton>(p.w, "btnPlayLive"),
                                          Child<QPushButton>(p.w, "btnMenuSF2"), Child<QToolButton>(p.w, "btnSFVX"),
                                          Child<QCheckBox>(*p.w.AudioFileFrame(), "cbSaveChannels")};
    auto enabled = [&] { return std::count_if(synthOnly.begin(), synthOnly.end(), [](QWidget* w) { return w->isEnabled(); }); };
    m.SetMasterVolume(0.5f);
    const QString atOne = [&] {
      m.SetMasterVolume(1);
      const QString t = Child<QLabel>(m, "laMasterVolume")->text();
      m.SetMasterVolume(0.5f);
      return t;
    }();
    const auto mp3 = p.home / "tone.mp3";
    QVERIFY(WriteMp3File(mp3.string(), SinePcm(2, 44100, 44100, 440, 8000), 2, 44100));
    QVERIFY(p.w.LoadMP3Song(mp3.string()));
    SaveScreen(&p.w, "transport_mp3_stopped");
    QCOMPARE(enabled(), 0L);
    QCOMPARE(p.fake.Engine.MasterVolume.load(), 1.0f);
    QCOMPARE(Child<QLabel>(m, "laMasterVolume")->text(), atOne);
    QVERIFY(Child<QLabel>(p.w, "txtBPM")->text().isEmpty());
    QVERIFY(p.w.ReadMidiFile((std::filesystem::path(ProgramFolder()) / "33H_R&P.mid").string()));
    QCOMPARE(enabled(), long(synthOnly.size()));
    QVERIFY(!Child<QLabel>(p.w, "txtBPM")->text().isEmpty());
  }

  // The transport's keys act in the main window (Home plays, Ctrl+M pauses and resumes, and every
  // bar shows the pause), not in the windows whose bars show the same actions.
  void keysActInTheMainWindowOnly() {
    TPlayer p(std::filesystem::path(ProgramFolder()) / "33H_R&P.mid", true);
    p.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.w));
    QTest::keyClick(&p.w, Qt::Key_Home);
    QVERIFY(p.fake.Engine.Playing);
    QTest::keyClick(&p.w, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(p.fake.Engine.Paused);
    for (QObject* bar : std::initializer_list<QObject*>{Child<QWidget>(p.w, "layTop"), p.w.ChannelEffects(), p.w.TrackNotes()})
      QVERIFY(Child<QToolButton>(*bar, "btnPause")->isChecked());
    QTest::keyClick(&p.w, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!p.fake.Engine.Paused);

    TChnlEffectsForm& f = *p.w.ChannelEffects();
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    auto* pan = Child<QSlider>(f, "tbPan");
    pan->setFocus();
    QCOMPARE(QApplication::focusWidget(), pan);
    QTest::keyClick(pan, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!p.fake.Engine.Paused);
    f.hide();
    p.w.Transport().StopPlayback();
  }

  // What the windows change while a song plays reaches the engine's threads: a strip's volume, pan
  // and mute, a note-strip row's volume and pan, and a preset chosen for a program change still to
  // come, which the sequencer takes when it gets there.
  void changesWhilePlaying() {
    TTestHome home;
    TFakeEnv fake;
    TfSVMainWin2 w(fake.Make());
    WriteLoopedFont(home.DataFolder() / "Velorin2.sf2", {{0, 0, "Grand"}, {0, 4, "EPiano"}});
    // 240 BPM, 32 beats on channels 1 and 2; channel 1 takes program 0 again on every beat.
    SmfBuilder smf(1, 96);
    auto& t = smf.Track();
    t.Tempo(0, 250000).Control(0, 0, 7, 100).Control(0, 1, 7, 100);
    for (int beat = 0; beat < 32; ++beat)
      t.Program(beat == 0 ? 0 : 96, 0, 0).NoteOn(0, 0, 60, 100).NoteOn(0, 1, 64, 100).NoteOff(90, 0, 60).NoteOff(0, 1, 64);
    WriteWholeFile(home / "beats.mid", smf.Bytes());
    StartWithViews(w);
    QVERIFY(w.ReadMidiFile((home / "beats.mid").string()));
    const int last = static_cast<int>(MidiIO->ChnlProgs[0].size()) - 1;
    QCOMPARE(last, 31);
    QTest::mouseClick(TopChild<QToolButton>(w, "btnPlay"), Qt::LeftButton);
    QVERIFY(WaitFor([&] { return w.Transport().RenderHost().FollowTick() > 0; }, 20000));

    TChnlCtrlFrame& strip = *w.ChannelStrips()[1];
    QTest::mousePress(Child<TVolumeFader>(strip, "im_LinScale"), Qt::LeftButton, {}, QPoint(45, 8));
    QTest::mouseRelease(Child<TVolumeFader>(strip, "im_LinScale"), Qt::LeftButton, {}, QPoint(45, 8));
    QCOMPARE(fake.Engine.cVolume[1].load(), 2.0f);
    Child<QSlider>(strip, "tbPan")->setValue(25);
    QCOMPARE(int(fake.Engine.cPan[1].load()), 25);
    ClickBox(Child<QCheckBox>(strip, "cbMute"));
    QVERIFY(fake.Engine.ChnlMuted[1].load());
    ClickBox(Child<QCheckBox>(strip, "cbMute"));
    QVERIFY(!fake.Engine.ChnlMuted[1].load());

    TTrackControlFrame1& row = *w.TrackNotes()->Row(0);
    Child<QSpinBox>(row, "cbtVol")->setValue(50);
    QCOMPARE(float(ChnlVolFactor[0]), 0.5f);
    Child<QSpinBox>(row, "cbtPan")->setValue(20);
    QCOMPARE(int(ChnlPanOffset[0]), 20);

    // The last program change gets EPiano: the grid's row, then the preset in the tree.
    Child<QPushButton>(*w.ChannelStrips()[0], "btnPreset")->click();
    TPresetsTreeForm& tree = *w.PresetsTree();
    auto* grid = Child<QTableView>(tree, "gridMidiProgs");
    const QModelIndex cell = tree.MidiProgs.index(last, 0);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    auto* treeView = Child<QTreeWidget>(tree, "TreeView1");
    QTreeWidgetItem* epiano = treeView->topLevelItem(0)->child(1);
    QCOMPARE(epiano->text(0), QString("000:004 EPiano"));
    treeView->scrollToItem(epiano);
    QTest::mouseClick(treeView->viewport(), Qt::LeftButton, {}, treeView->visualItemRect(epiano).center());
    tree.close();
    const RPresetDataPtr chosen = MidiIO->ChnlProgs[0][last].P;
    QCOMPARE(chosen->PresetName, std::string("EPiano"));
    QVERIFY2(fake.Engine.Playing && fake.Engine.SoundFonts.ChnlProgIndex[0].load() < last, "the song got there first");
    QVERIFY(WaitFor([&] {
      const RPresetDataPtr p = fake.Engine.SoundFonts.ChnlPresets[0].load();
      return p != nullptr && p->PresetName == "EPiano";
    }, 30000));
    SaveScreen(&w, "transport_changes_while_playing");
    w.Transport().StopPlayback();
  }

  // A preset chosen for a program change that the sequencer is passing: a seek forward by a bar
  // replays the program changes up to the bar at once, each looked up by the sequencer, while the
  // window writes the entry's preset (which the thread sanitizer sees unless it is atomic).
  void presetChosenWhileTheSequencerSeeks() {
    TTestHome home;
    TFakeEnv fake;
    TfSVMainWin2 w(fake.Make());
    WriteLoopedFont(home.DataFolder() / "Velorin2.sf2", {{0, 0, "Grand"}, {0, 4, "EPiano"}});
    // 240 BPM, 6 bars of a second each: a note on every beat (seeks are refused once the last
    // note has started) under a program change every 4 ticks (10 ms).
    constexpr int kStep = 4, kRows = 6 * 384 / kStep, kStepsPerBeat = 96 / kStep;
    SmfBuilder smf(1, 96);
    auto& t = smf.Track();
    t.Tempo(0, 250000);
    for (int i = 0; i < kRows; ++i) {
      t.Program(i == 0 ? 0 : kStep, 0, 0);
      if (i % kStepsPerBeat == 0) t.NoteOn(0, 0, 60, 100);
      if (i % kStepsPerBeat == kStepsPerBeat - 1) t.NoteOff(0, 0, 60);
    }
    WriteWholeFile(home / "programs.mid", smf.Bytes());
    StartWithViews(w);
    QVERIFY(w.ReadMidiFile((home / "programs.mid").string()));
    const TArrProgsChnl& progs = MidiIO->ChnlProgs[0];
    QCOMPARE(progs.size(), size_t(kRows));

    Child<QPushButton>(*w.ChannelStrips()[0], "btnPreset")->click();
    TPresetsTreeForm& tree = *w.PresetsTree();
    auto* grid = Child<QTableView>(tree, "gridMidiProgs");
    auto* treeView = Child<QTreeWidget>(tree, "TreeView1");
    QTreeWidgetItem* epiano = treeView->topLevelItem(0)->child(1);
    QCOMPARE(epiano->text(0), QString("000:004 EPiano"));
    QTest::mouseClick(TopChild<QToolButton>(w, "btnPlay"), Qt::LeftButton);
    for (int round = 0; round < 3; ++round) {
      QVERIFY(WaitFor([&] { return w.Transport().RenderHost().FollowTick() > 0; }, 20000));
      // Fast forward goes to the next bar's start; the preset is chosen for the program change
      // just before it as soon as the seek has begun.
      int bar = 0, beat = 0, tick = 0;
      MidiIO->GetBarBeatTick(w.Transport().RenderHost().FollowTick(), bar, beat, tick);
      const int row = MidiIO->GetWhenFromBarBeat(static_cast<uint16_t>(bar + 1), 1) / kStep - 1;
      QVERIFY2(row < kRows, qPrintable(QString::number(row)));
      QTest::mouseClick(TopChild<QToolButton>(w, "btnFastForw"), Qt::LeftButton);
      const QModelIndex cell = tree.MidiProgs.index(row, 0);
      grid->scrollTo(cell);
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
      treeView->scrollToItem(epiano);
      QTest::mouseClick(treeView->viewport(), Qt::LeftButton, {}, treeView->visualItemRect(epiano).center());
      const RPresetDataPtr p = progs[static_cast<size_t>(row)].P;
      QCOMPARE(p->PresetName, std::string("EPiano"));
    }
    SaveScreen(&tree, "transport_preset_chosen_while_seeking");
    tree.close();
    w.Transport().StopPlayback();
  }

  // A MIDI song opened while an MP3 plays or is written into a file: the MP3's play thread, which
  // copies from the MP3's audio, has ended before that audio is released.
  void openingAMidiSongEndsTheMp3First() {
    const TempDir shared;  // the one MP3 of both rounds
    const auto mp3 = shared / "minute.mp3";
    QVERIFY(WriteMp3File(mp3.string(), SinePcm(2, 44100, 44100 * 60, 440, 8000), 2, 44100));
    for (const bool write : {false, true}) {
      TMp3Window t;
      const auto song = t.songs / "three.mid";
      t.CtrlO(mp3);
      QVERIFY(t.fake.Engine.MP3Loaded);
      if (write) {
        Child<QToolButton>(*t.w, "btnAudioFile")->click();
        QTest::mouseClick(Child<QPushButton>(*t.w->AudioFileFrame(), "btnNewPlay"), Qt::LeftButton);
        QVERIFY(WaitFor([&] { return t.WritePercent().endsWith('%') && t.WritePercent() != "0%"; }));
        QVERIFY2(t.w->Transport().WritingFile() && t.WritePercent() != "100%", "the write still runs");
        t.CtrlO(song);
      } else {
        QTest::mouseClick(TopChild<QToolButton>(*t.w, "btnPlay"), Qt::LeftButton);
        QVERIFY(WaitFor([&] { return t.device != nullptr && t.device->Writes() > 100; }));
        t.OpenFromSearch("three");
      }
      QVERIFY(MidiIO && MidiIO->Filename == song.string());
      QVERIFY(!t.fake.Engine.MP3Loaded);
      QVERIFY(t.w->Transport().Run() == nullptr);
      QVERIFY(!t.fake.Engine.Playing);
      SaveScreen(t.w.get(), write ? "transport_song_after_mp3_write" : "transport_song_after_mp3_play");
    }
  }

  void waitPopup() {
    TPlayer p(std::filesystem::path(ProgramFolder()) / "33H_R&P.mid");
    Child<TWaitPopup>(p.w, "WaitPopup")->ShowMode(TWaitPopup::kWriting, "/songs/33H_R&P.wav");
    p.w.UpdateWaitForm(42);
    QCOMPARE(Child<QLabel>(*Child<TWaitPopup>(p.w, "WaitPopup"), "laText")->text(), QString("Writing file \"33H_R@P.wav\" - please wait ..."));
    QVERIFY(Child<QPushButton>(*Child<TWaitPopup>(p.w, "WaitPopup"), "btnCancelWriting")->isVisible());
    SaveScreen(&p.w, "wait_popup");
    p.w.HideAniWaitForm();
  }

  void mp3SeeksAndRuns() {
    TTestHome home;
    LinkProgramData(home.DataFolder());
    TFakeEnv fake;
    TfSVMainWin2 w(fake.Make());
    w.FormCreate();
    w.show();
    const auto mp3 = home / "tone.mp3";
    QVERIFY(WriteMp3File(mp3.string(), SinePcm(2, 44100, 44100 * 6, 440, 8000), 2, 44100));
    QVERIFY(w.LoadMP3Song(mp3.string()));
    w.Transport().btnPlayClick();
    QVERIFY(w.Transport().Run() != nullptr);
    QVERIFY(WaitFor([&] { return w.Transport().Run()->PositionMs() > 300; }));
    w.Transport().RewindClick(true);  // to 0
    QVERIFY(WaitFor([&] { return w.Transport().Run()->PositionMs() < 300; }));
    w.Transport().FastForwardClick(true);
    QVERIFY(WaitFor([&] { return w.Transport().Run()->PositionMs() > 5000 || w.Transport().Run() == nullptr; }));
    w.Transport().btnStopClick();
    QVERIFY(w.Transport().Run() == nullptr);
    w.Transport().btnPlayClick();
    QVERIFY(w.Transport().Run() != nullptr);
    QCOMPARE(fake.DevicesOpened, 2);
    // A click on the waveform seeks to its place.
    SaveScreen(&w, "transport_mp3_playing");
    QTest::mouseClick(Child<TOverviewBox>(w, "pbAllNotes"), Qt::LeftButton, {}, QPoint(Child<TOverviewBox>(w, "pbAllNotes")->width() * 4 / 5, Child<TOverviewBox>(w, "pbAllNotes")->height() / 2));
    QVERIFY(w.Transport().Run()->PositionMs() < 2000);
    QVERIFY(WaitFor([&] { return w.Transport().Run() == nullptr || w.Transport().Run()->PositionMs() > 4000; }, 1500));
    w.Transport().StopPlayback();
    QVERIFY(w.Transport().Run() == nullptr);
  }
};

SV_WIDGET_TEST_MAIN(TransportTest)
#include "transport_widgettest.moc"
