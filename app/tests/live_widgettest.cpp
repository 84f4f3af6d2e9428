// Live mode in the window: a fake MIDI input played through the engine to a fake device; the live
// strips in place of the song's and the way back, program changes, the master gains, the
// notification area, the failures and the start at load.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "app/channel_strip.h"
#include "app/live_controller.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "app/meter_widgets.h"
#include "app/options_frame.h"
#include "app/tests/main_window_test_support.h"
#include "browser/soundfont_chooser.h"
#include "browser/tests/preset_fonts.h"
#include "common/app_state.h"
#include "common/thread_exceptions.h"
#include "common/ini_file.h"
#include "browser/level_queue.h"
#include "program/engine_events.h"
#include "program/program_state.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"
#include "soundfont/sf2_model.h"
#include "soundfont/tests/sf2_builder.h"
#include "synth/engine_state.h"
#include "synth/tests/null_render_host.h"
#include "synth/sequencer.h"

using namespace sv;
using namespace sv::test;

namespace {

// A default SoundFont whose "Piano" (program 0) and "Strings" (program 48) loop one sample: a
// held key sounds at a steady level until it is released.
void WriteLiveSoundFont(const std::filesystem::path& path) {
  Sf2Builder b = Sf2Builder::Simple(2000);
  auto& gens = b.insts[0].zones[0].gens;
  gens.insert(gens.end() - 1, {54, 1});
  b.presets.push_back({"Strings", 48, 0, b.presets[0].zones});
  WriteWholeFile(path, b.Build());
}

// The fake device, whose writes throw once the test says so.
class TFailingWaveOut : public FakeWaveOut {
 public:
  explicit TFailingWaveOut(const std::atomic<bool>& fail) : fail_(fail) {}
  WaveResult Write(WaveHeader& header) override {
    if (fail_.load()) throw std::runtime_error("the device has gone");
    return FakeWaveOut::Write(header);
  }

 private:
  const std::atomic<bool>& fail_;
};

// A window with a song of channels 1 and 4 and the fake input "Keyboard"; live output goes to a
// fake device whose clock the test moves.
struct TLive {
  explicit TLive(std::vector<std::string> ports = {"Keyboard"}, bool writeSettings = false) {
    WriteLiveSoundFont(home.DataFolder() / "Velorin2.sf2");
    SmfBuilder smf(1, 96);
    for (int ch : {0, 3}) smf.Track().NoteOn(0, ch, 60, 100).NoteOff(96, ch, 60);
    WriteWholeFile(home / "song.mid", smf.Bytes());
    if (writeSettings) {
      TIniFile ini;
      ini.WriteString("Files", "Midifile", (home / "song.mid").string());
      ini.WriteBool("Options", "Start Live mode", true);
      ini.WriteString("Options", "MIDI In port", "Keyboard");
      std::filesystem::create_directories(home.ConfigFile().parent_path());
      ini.SaveToFile(home.ConfigFile());
    }
    fake.MidiInPorts = std::move(ports);
    TMainWindowEnv env = fake.Make();
    env.OpenDevice = [this](int device, uint32_t rate, WaveResult& result) -> std::unique_ptr<IWaveOut> {
      if (noDevice) {
        result = kWaveNoDriver;
        return nullptr;
      }
      auto d = std::make_unique<TFailingWaveOut>(failWrites);
      result = d->Open(device, rate, 2, 16);
      wave = d.get();
      return d;
    };
    w = std::make_unique<TfSVMainWin2>(env);
    StartWithViews(*w);
    if (!writeSettings) w->ReadMidiFile((home / "song.mid").string());
  }
  ~TLive() { MuteChnl4 = false; }
  // Waits for the condition while the device plays a block at each step.
  bool PlayUntil(const std::function<bool()>& done) {
    return WaitFor([&] {
      if (w->Live().Run() != nullptr && wave != nullptr) wave->AdvanceFrames(2048);
      return done();
    });
  }
  // The largest magnitude of each side over the last blocks played.
  std::pair<int, int> RecentPeaks(size_t blocks) {
    const std::vector<uint8_t> bytes = wave->PlayedAudio();
    const size_t frames = bytes.size() / 4, from = frames > blocks * 2048 ? frames - blocks * 2048 : 0;
    std::pair<int, int> peaks{0, 0};
    for (size_t f = from; f < frames; ++f) {
      int16_t lr[2];
      std::memcpy(lr, bytes.data() + 4 * f, 4);
      peaks.first = std::max(peaks.first, std::abs(static_cast<int>(lr[0])));
      peaks.second = std::max(peaks.second, std::abs(static_cast<int>(lr[1])));
    }
    return peaks;
  }
  size_t PlayedBlocks() { return wave->PlayedAudio().size() / 8192; }
  void PlayBlocks(size_t n) {
    const size_t target = PlayedBlocks() + n;
    QVERIFY(PlayUntil([&] { return PlayedBlocks() >= target; }));
  }
  TTestHome home;
  TFakeEnv fake;
  FakeWaveOut* wave = nullptr;  // the live output while it is open
  bool noDevice = false;
  std::atomic<bool> failWrites{false};
  std::unique_ptr<TfSVMainWin2> w;
};

// The song's side of the strips, to compare after live mode.
struct TSongChannels {
  std::array<TChnlCtrlFrame*, 16> strips;
  std::array<bool, 16> muted;
  std::array<RPresetDataPtr, 16> presets;
  std::array<float, 16> volumes;
  static TSongChannels Now(const TfSVMainWin2& w, const TEngine& engine) {
    TSongChannels s;
    s.strips = StripsOf(w);
    for (int c = 0; c < 16; ++c) {
      s.muted[c] = engine.ChnlMuted[c].load();
      s.presets[c] = engine.SoundFonts.ChnlPresets[c].load();
      s.volumes[c] = engine.cVolume[c].load();
    }
    return s;
  }
  bool operator==(const TSongChannels&) const = default;
};

// The preset button's text of the channel's strip.
QString PresetText(const TfSVMainWin2& w, int ch) {
  return Child<QPushButton>(*w.ChannelStrips()[ch], "btnPreset")->text();
}

// The live buttons and Ctrl+Space.
QPushButton* PlayLive(const TfSVMainWin2& w) { return Child<QPushButton>(w, "btnPlayLive"); }
QPushButton* StopLive(const TfSVMainWin2& w) { return Child<QPushButton>(w, "btnStopLive"); }
QAction* LivePlayStop(const TfSVMainWin2& w) { return Child<QAction>(w, "LivePlayStop"); }

// The live controller's view as a record of what it was asked, in order.
struct TRecordingView : ILiveView {
  std::optional<TLiveOptions> options;
  bool busy = false;
  TLiveSideButtons buttons{true, false, true};
  std::vector<std::string> calls;
  std::vector<QString> errors;
  bool TransportBusy() const override { return busy; }
  std::optional<TLiveOptions> LiveOptions(bool) override { return options; }
  void ShowLiveError(const QString& text) override {
    calls.push_back("error");
    errors.push_back(text);
  }
  TLiveSideButtons SideButtons() const override { return buttons; }
  void EnableSideButtons(const TLiveSideButtons& enabled) override {
    buttons = enabled;
    calls.push_back(enabled == TLiveSideButtons{} ? "side off" : "side back");
  }
  void ShowLiveMode(bool on) override { calls.push_back(on ? "live shown" : "live hidden"); }
  int SetSongStripsAside(int channels) override {
    calls.push_back("aside " + std::to_string(channels));
    return 321;
  }
  void MakeLiveStrips(int channels) override { calls.push_back("live strips " + std::to_string(channels)); }
  void ShowLiveChannels() override { calls.push_back("channels tab"); }
  bool HideInNotificationArea() override {
    calls.push_back("hidden");
    return true;
  }
  void RestoreSongStrips(int channels, int width) override {
    calls.push_back("restore " + std::to_string(channels) + " at " + std::to_string(width));
  }
  void LiveModeEnded(bool windowHid) override { calls.push_back(windowHid ? "ended, show" : "ended"); }
  void ShowLiveLevels() override {}
};

// A controller over a fresh engine whose song has a state on every channel live mode sets aside.
struct TController {
  TController() {
    for (int c = 0; c < 16; ++c) {
      fake.Engine.SoundFonts.ChnlPresets[c] = &presets[c % 2];
      fake.Engine.SoundFonts.ChnlSF2[c] = &songFont;
      fake.Engine.cVolume[c] = 0.25f + c / 32.0f;
      fake.Engine.cPan[c] = static_cast<int8_t>(c - 8);
    }
    fake.Engine.SetChannelMuted(2, true);
    fake.Engine.SetSoloChannel(5);
    QObject::connect(&fake.Events, &TEngineEvents::transportChanged, [this] { ++transportChanges; });
  }
  struct TSong {
    std::array<bool, 16> muted;
    std::array<RPresetDataPtr, 16> presets;
    std::array<TSf2Riff*, 16> fonts;
    std::array<float, 16> volumes;
    std::array<int8_t, 16> pans;
    int solo;
    bool operator==(const TSong&) const = default;
  };
  TSong Song() const {
    const TEngine& e = fake.Engine;
    TSong s;
    for (int c = 0; c < 16; ++c) {
      s.muted[c] = e.ChnlMuted[c];
      s.presets[c] = e.SoundFonts.ChnlPresets[c];
      s.fonts[c] = e.SoundFonts.ChnlSF2[c];
      s.volumes[c] = e.cVolume[c];
      s.pans[c] = e.cPan[c];
    }
    s.solo = e.SoloChnl;
    return s;
  }
  TFakeEnv fake;
  TMainWindowEnv env = fake.Make();
  std::array<RPresetData, 2> presets{};
  TSf2Riff songFont{"missing.sf2"};
  TRecordingView view;
  TNullRenderHost render;  // the run never reaches its output
  TVolLevelQueue levels;
  TLiveController live{fake.Engine, view, render, levels, env.CreateMidiIn, env.OpenUrl};
  int transportChanges = 0;
};

}  // namespace

class LiveTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Offline = false;
    MuteChnl4 = false;
  }

  // Ctrl+Space starts, a played key reaches the meters, and Ctrl+Space stops while it sounds.
  void playFromTheInputAndStopByKeys() {
    TLive t;
    MuteChnl4 = true;
    const TSongChannels song = TSongChannels::Now(*t.w, t.fake.Engine);
    QVERIFY(LivePlayStop(*t.w)->isEnabled());
    t.w->activateWindow();  // the window's shortcuts
    QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
    QTest::keyClick(t.w.get(), Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(LiveMode);
    QVERIFY(t.w->Live().Run() != nullptr && t.w->Live().Run()->Running());
    QCOMPARE(TopChild<TElidedLabel>(*t.w, "laFileName")->text(), QString("----- MIDI INPUT -----"));
    QVERIFY(Child<QToolButton>(*t.w, "btnChnlCtrl")->isChecked());
    for (int c = 0; c < 16; ++c) {
      QVERIFY(t.w->ChannelStrips()[c] != nullptr && t.w->ChannelStrips()[c] != song.strips[c]);
      QCOMPARE(t.w->ChannelStrips()[c]->objectName(), QString("LCh%1").arg(c));
      QCOMPARE(Child<QLabel>(*t.w->ChannelStrips()[c], "txtChannel")->text(), QString::asprintf("Ch %.2d", c + 1));
    }
    QVERIFY(t.w->ChannelStrips()[3]->Muted() && t.fake.Engine.ChnlMuted[3].load());  // "Keep MIDI Channel 4 muted"
    QCOMPARE(PresetText(*t.w, 0), QString("Piano"));
    QCOMPARE(Child<QLabel>(*t.w->ChannelStrips()[0], "laSoundFont")->text(), QString("Velorin2.sf2"));
    QVERIFY(!song.strips[0]->isVisible());
    QVERIFY(StopLive(*t.w)->isVisible() && !PlayLive(*t.w)->isVisible());
    for (QWidget* off : std::initializer_list<QWidget*>{TopChild<QToolButton>(*t.w, "btnPlay"), Child<QPushButton>(*t.w, "btnSaveArr"), Child<QPushButton>(*t.w, "btnSaveMidi"), Child<QToolButton>(*t.w, "btnPlaylist"),
                                                         Child<QToolButton>(*t.w, "btnAudioFile"), Child<QListWidget>(*t.w->OptionsFrame(), "lbAudioOut"),
                                                         Child<QGroupBox>(*t.w->OptionsFrame(), "gbMIDIIn")})
      QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));

    QVERIFY(t.fake.MidiIn->Inject(0x91, 60, 110));
    QVERIFY(t.PlayUntil([&] { return t.w->ChannelStrips()[1]->NewVolLevel_L > 0; }));
    QVERIFY(t.PlayUntil([&] { return Child<TLedMeter>(*t.w, "rMasterLeft")->Level() > 0; }));
    QCOMPARE(t.w->ChannelStrips()[2]->NewVolLevel_L, 0.0f);
    SaveScreen(t.w.get(), "live_mode");

    QTest::keyClick(t.w.get(), Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!LiveMode);
    QVERIFY(t.w->Live().Run() == nullptr);
    QVERIFY(TSongChannels::Now(*t.w, t.fake.Engine) == song);
    QVERIFY(song.strips[0]->isVisible());
    QCOMPARE(TopChild<TElidedLabel>(*t.w, "laFileName")->text(), QString("song.mid"));
    QVERIFY(PlayLive(*t.w)->isVisible() && TopChild<QToolButton>(*t.w, "btnPlay")->isEnabled() && Child<QPushButton>(*t.w, "btnSaveArr")->isEnabled());
    QVERIFY(Child<QGroupBox>(*t.w->OptionsFrame(), "gbMIDIIn")->isEnabled());
    QCOMPARE(Child<TLedMeter>(*t.w, "rMasterLeft")->Level(), 0.0f);
  }

  // One live channel: only channel 1's strip, mute, preset and fader are set aside; the song gets
  // them back with its changed mark, stopped by Shift+Space.
  void channelOneOnlyGivesTheSongBackItsState() {
    TLive t;
    Child<QCheckBox>(*t.w->ChannelStrips()[3], "cbMute")->click();
    t.w->ChannelStrips()[0]->SetVolumeValue(0.5f);
    t.w->ArrHasChanged();
    const TSongChannels song = TSongChannels::Now(*t.w, t.fake.Engine);
    ClickBox(Child<QCheckBox>(*t.w->OptionsFrame(), "cbMidiInChnl1"));
    PlayLive(*t.w)->click();
    QVERIFY(LiveMode);
    QCOMPARE(t.w->ChannelStrips()[0]->objectName(), QString("LCh0"));
    QCOMPARE(t.fake.Engine.cVolume[0].load(), 1.0f);
    QCOMPARE(t.w->ChannelStrips()[3], song.strips[3]);  // set aside only for channel 1
    QVERIFY(t.w->ChannelStrips()[1] == nullptr && !t.w->ChannelStrips()[3]->isVisible());
    QCOMPARE(Child<QWidget>(*t.w, "layChannels")->width(), TChnlCtrlFrame::kWidth);

    QTest::keyClick(t.w.get(), Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(!LiveMode);
    QVERIFY(TSongChannels::Now(*t.w, t.fake.Engine) == song);
    QVERIFY(t.w->ChannelStrips()[3]->Muted() && t.w->ChannelStrips()[3]->isVisible());
    QVERIFY(TopChild<TElidedLabel>(*t.w, "laFileName")->text().endsWith(" [Arr Changed]"));
    // The engine is the song's again: it renders.
    QVERIFY(PeakOf(RenderToWav(*t.w, t.home / "after.wav")) > 0);
  }

  // A program change shows its preset on the strip; a preset chosen on a strip meanwhile wins.
  void programChangesShowTheirPreset() {
    TLive t;
    PlayLive(*t.w)->click();
    QVERIFY(t.fake.MidiIn->Inject(0xC0, 48, 0));
    QVERIFY(WaitFor([&] { return PresetText(*t.w, 0) == "Strings"; }));
    QCOMPARE(QString::fromStdString(t.fake.Engine.SoundFonts.ChnlPresets[0].load()->PresetName), QString("Strings"));
    t.fake.Engine.SoundFonts.PendingPresets[2] = PackPendingPreset(0, 48);
    QVERIFY(t.fake.MidiIn->Inject(0xC2, 0, 0));
    QVERIFY(WaitFor([&] { return PresetText(*t.w, 2) == "Strings"; }));
    QCOMPARE(t.fake.Engine.SoundFonts.PendingPresets[2].load(), kNoPendingPreset);
    // A program the SoundFont lacks keeps the channel's preset.
    QVERIFY(t.fake.MidiIn->Inject(0xC0, 100, 0));
    QVERIFY(HoldsWhilePumping([&] { return PresetText(*t.w, 0) == "Strings"; }, 100));
    t.w->Live().Stop();
    QVERIFY(t.w->ChannelStrips()[2] == nullptr);
  }

  // A SoundFont chosen on a live strip whose preset it lacks asks for one: the choice plays in live
  // mode (a note does not undo it) and the song's program list keeps its program. A new default
  // SoundFont in live mode shows on the strips the presets that play.
  void liveSoundFontChoicesLeaveTheSongAndNameWhatPlays() {
    TLive t;
    WriteFont(t.home / "Q.sf2", {{0, 0, "Q Piano"}});
    SmfBuilder smf(1, 96);
    smf.Track().Program(0, 0, 48).NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
    WriteWholeFile(t.home / "strings.mid", smf.Bytes());
    QVERIFY(t.w->ReadMidiFile((t.home / "strings.mid").string()));
    QCOMPARE(PresetText(*t.w, 0), QString("Strings"));
    TSoundFontSet& fonts = t.fake.Engine.SoundFonts;
    PlayLive(*t.w)->click();
    QVERIFY(LiveMode);
    QVERIFY(t.fake.MidiIn->Inject(0xC0, 48, 0));
    QVERIFY(WaitFor([&] { return PresetText(*t.w, 0) == "Strings"; }));

    // Channel 1's chooser opens Q.sf2, which has no program 48: the picker asks.
    Child<QPushButton>(*t.w->ChannelStrips()[0], "btnSoundFont")->click();
    QListWidget* list = Child<QListWidget>(*t.w->SoundFontChooser(), "lbSFonts");
    t.fake.OpenAnswers.push_back(QString::fromStdString((t.home / "Q.sf2").string()));
    AnswerPickerLater(t.w->PresetPicker(), "000:000 Q Piano");
    ClickItem(list, list->item(0));
    t.w->SoundFontChooser()->close();
    QVERIFY(WaitFor([&] { return PresetText(*t.w, 0) == "Q Piano"; }));
    QVERIFY(t.fake.MidiIn->Inject(0x90, 60, 100));
    t.PlayBlocks(4);
    QCOMPARE(QString::fromStdString(fonts.ChnlPresets[0].load()->PresetName), QString("Q Piano"));
    QCOMPARE(PresetText(*t.w, 0), QString("Q Piano"));
    QVERIFY(t.fake.MidiIn->Inject(0x80, 60, 0));

    // A new default from the drop-down, for every channel: each live strip names the preset that
    // now plays.
    ClickInDropDownLater(t.w->SoundFontChooser(), "Q.sf2");
    AnswerNextBox("btnYes");
    Child<QPushButton>(*t.w, "btnMenuSF2")->click();
    QVERIFY(fonts.DefaultSF2Riff.load()->FileName == (t.home / "Q.sf2").string());
    QVERIFY(t.fake.MidiIn->Inject(0x92, 64, 100));
    t.PlayBlocks(4);
    QCOMPARE(QString::fromStdString(fonts.ChnlPresets[2].load()->PresetName), QString("Q Piano"));
    QVERIFY(WaitFor([&] { return PresetText(*t.w, 2) == "Q Piano"; }));
    QCOMPARE(Child<QLabel>(*t.w->ChannelStrips()[2], "laSoundFont")->text(), QString("Q.sf2"));

    t.w->Live().Stop();
    QVERIFY(!LiveMode);
    const TArrProg& entry = MidiIO->ChnlProgs[0].front();
    QCOMPARE(int(entry.Bank), 0);
    QCOMPARE(int(entry.Prst), 48);
    QCOMPARE(QString::fromStdString(fonts.ChnlPresets[0].load()->PresetName), QString("Strings"));
    QCOMPARE(PresetText(*t.w, 0), QString("Strings"));
  }

  // The master fader at 0.5 halves the live output; the balance at full left silences the right.
  void masterGainsReachTheLiveOutput() {
    TLive t;
    PlayLive(*t.w)->click();
    QVERIFY(t.fake.MidiIn->Inject(0x90, 60, 127));
    t.PlayBlocks(12);  // the note's onset has passed: a steady level
    const auto [fullL, fullR] = t.RecentPeaks(3);
    QVERIFY2(fullL > 1000 && fullR > 1000, qPrintable(QString("%1 %2").arg(fullL).arg(fullR)));
    t.w->SetMasterVolume(0.5f);
    t.PlayBlocks(8);  // beyond the four queued buffers
    const auto [halfL, halfR] = t.RecentPeaks(3);
    QVERIFY2(std::abs(halfL - fullL / 2) <= fullL / 50, qPrintable(QString("%1 of %2").arg(halfL).arg(fullL)));
    QVERIFY(std::abs(halfR - fullR / 2) <= fullR / 50);
    Child<QSlider>(*t.w->MasterControlsFrame(), "tbPan")->setValue(-200);
    t.PlayBlocks(8);
    const auto [leftOnly, right] = t.RecentPeaks(3);
    QCOMPARE(right, 0);
    QVERIFY(std::abs(leftOnly - fullL) <= fullL / 50);
    t.w->Live().Stop();
    Child<QSlider>(*t.w->MasterControlsFrame(), "tbPan")->setValue(0);
    t.w->SetMasterVolume(1);
  }

  // With a notification area the window hides there and a click brings it back; without one it
  // stays. The end of live mode removes the icon and shows the window.
  void notificationArea() {
    for (bool available : {true, false}) {
      TLive t;
      t.fake.TrayAvailable = available;
      ClickBox(Child<QCheckBox>(*t.w->OptionsFrame(), "cbTrayIcon"));
      PlayLive(*t.w)->click();
      QVERIFY(LiveMode);
      QCOMPARE(t.w->TrayIconShown(), available);
      QCOMPARE(t.w->isVisible(), !available);
      if (available) {
        emit Child<QSystemTrayIcon>(*t.w, "TrayIcon")->activated(QSystemTrayIcon::Trigger);
        QVERIFY(t.w->isVisible());
        emit Child<QSystemTrayIcon>(*t.w, "TrayIcon")->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!t.w->isVisible());
      }
      t.w->Live().Host().LiveEnded("");  // the input's end, while the window is in the notification area
      QVERIFY(WaitFor([] { return !LiveMode; }));
      QVERIFY(!t.w->TrayIconShown() && !Child<QSystemTrayIcon>(*t.w, "TrayIcon")->isVisible());
      QVERIFY(t.w->isVisible());
    }
  }

  void failuresEndLiveModeWithABox() {
    {  // no ports: the box, and the page about virtual ports unless offline
      for (bool offline : {false, true}) {
        // Gone since the options listed it (online), or none at the start: the button still answers.
        TLive t(offline ? std::vector<std::string>{} : std::vector<std::string>{"Keyboard"});
        Offline = offline;
        t.fake.MidiInPorts.clear();
        QVERIFY(PlayLive(*t.w)->isEnabled());
        const size_t opened = t.fake.Opened.size();  // the version notes of the first start
        QString seen;
        AnswerNextBox("btnOK", &seen);
        PlayLive(*t.w)->click();
        QVERIFY(!LiveMode);
        QVERIFY2(seen.startsWith("No MIDI input ports are available"), qPrintable(seen));
        QCOMPARE(t.fake.Opened.size(), opened + (offline ? 0 : 1));
        if (!offline) QCOMPARE(t.fake.Opened.back().scheme(), QString("https"));
        QVERIFY(!LivePlayStop(*t.w)->isEnabled());
      }
    }
    struct Case {
      const char* name;
      bool failPort, noDevice;
      const char* text;
    };
    const Case cases[] = {
        {"port in use", true, false, "The MIDI input port \"Keyboard\" could not be opened."},
        {"no output", false, true, "Live playback has ended: No audio output could be opened"},
    };
    for (const Case& k : cases) {
      TLive t;
      const TSongChannels song = TSongChannels::Now(*t.w, t.fake.Engine);
      if (k.failPort) t.fake.MidiInOpenResult = kMidiAllocated;
      t.noDevice = k.noDevice;
      QString seen;
      AnswerNextBox("btnOK", &seen);
      PlayLive(*t.w)->click();
      QVERIFY2(WaitFor([&] { return !LiveMode && !seen.isEmpty(); }), k.name);
      QCOMPARE(seen, QString(k.text));
      QVERIFY2(TSongChannels::Now(*t.w, t.fake.Engine) == song, k.name);
      QVERIFY(PlayLive(*t.w)->isEnabled());
    }
  }

  // An exception on the live thread is reported and ends live mode as the input's end does: the
  // song's strips are back and the live button starts again.
  void anExceptionOfTheLiveThreadEndsLiveMode() {
    TLive t;
    std::mutex m;
    std::vector<std::string> reported;
    SetThreadExceptionSink([&](const TThreadException& e) {
      std::lock_guard lock(m);
      reported.push_back(e.ThreadName);
    });
    const TSongChannels song = TSongChannels::Now(*t.w, t.fake.Engine);
    PlayLive(*t.w)->click();
    QVERIFY(LiveMode);
    t.failWrites = true;
    const bool ended = t.PlayUntil([] { return !LiveMode; });
    SetThreadExceptionSink(nullptr);
    QVERIFY(ended);
    QCOMPARE(reported, std::vector<std::string>{"TRenderLive"});
    QVERIFY(t.w->Live().Run() == nullptr);
    QVERIFY(TSongChannels::Now(*t.w, t.fake.Engine) == song);
    QVERIFY(song.strips[0]->isVisible());
    QVERIFY(PlayLive(*t.w)->isVisible() && PlayLive(*t.w)->isEnabled() && !StopLive(*t.w)->isVisible());
    SaveScreen(t.w.get(), "live_ended_by_exception");
  }

  // The controller on its own: a port that does not open gives every channel it set aside its
  // song's state back (solo, SoundFont and pan too), after the view has had its strips back, and
  // tells the reason last; with channel 1 only, only channel 1 is touched.
  void controllerGivesTheSongItsChannelsBack() {
    for (bool chnl1Only : {false, true}) {
      TController t;
      t.fake.MidiInOpenResult = kMidiAllocated;
      TDeviceChoice devices;
      devices.MidiInDevice = 0;
      devices.MidiInPortName = "Keyboard";
      t.view.options = TLiveOptions{1, devices, chnl1Only, true, false};
      const TController::TSong song = t.Song();
      QVERIFY(t.live.CanStart());
      t.live.Start();
      QVERIFY(!LiveMode && t.live.Run() == nullptr);
      QVERIFY(t.Song() == song);
      const std::string n = chnl1Only ? "1" : "16";
      const std::vector<std::string> calls{"side off",    "live shown",   "aside " + n,  "live strips " + n,
                                           "channels tab", "hidden",      "live hidden", "side back",
                                           "restore " + n + " at 321",    "ended, show", "error"};
      QCOMPARE(t.view.calls, calls);
      QVERIFY((t.view.buttons == TLiveSideButtons{true, false, true}));
      QCOMPARE(t.view.errors, std::vector<QString>{"The MIDI input port \"Keyboard\" could not be opened."});
      QCOMPARE(t.transportChanges, 2);
      QVERIFY(t.live.CanStart());
    }
  }

  // Nothing is set aside while the transport is busy, without a port or without a chosen one; the
  // page about virtual ports opens only when there are no ports.
  void controllerRefusesWithoutAPort() {
    struct Case {
      const char* name;
      bool busy;
      int ports, chosen;
      size_t errors, pages;
    };
    const Case cases[] = {
        {"busy", true, 1, 0, 0, 0},
        {"no ports", false, 0, -1, 1, 1},
        {"none chosen", false, 1, -1, 1, 0},
    };
    for (const Case& k : cases) {
      TController t;
      Offline = false;
      t.view.busy = k.busy;
      TDeviceChoice devices;
      devices.MidiInDevice = k.chosen;
      t.view.options = TLiveOptions{k.ports, devices, false, false, false};
      const TController::TSong song = t.Song();
      t.live.Start();
      QVERIFY2(!LiveMode && t.Song() == song, k.name);
      QCOMPARE(t.view.errors.size(), k.errors);
      QCOMPARE(t.view.calls.size(), k.errors);
      QCOMPARE(t.fake.Opened.size(), k.pages);
      QCOMPARE(t.transportChanges, 0);
    }
  }

  // "Start Live mode" with the stored port: the deferred start goes live after the song opened.
  void startsLiveAtLoad() {
    {
      TLive t({"Keyboard"}, true);
      QVERIFY(t.w->OptionsFrame()->StartAtLoad());
      QVERIFY(LiveMode);
      QVERIFY(t.w->ChannelStrips().Saved(0) != nullptr);  // the song's strip, set aside
      t.w->close();
      QVERIFY(!LiveMode);
    }
    {  // the stored port is the one tried (the fake opens only the first, so this start fails)
      QString seen;
      AnswerNextBox("btnOK", &seen);
      TLive t({"Other", "Keyboard"}, true);
      QCOMPARE(Child<QListWidget>(*t.w->OptionsFrame(), "lbMidiIn")->currentRow(), 1);
      QCOMPARE(seen, QString("The MIDI input port \"Keyboard\" could not be opened."));
    }
    TLive t(std::vector<std::string>{}, true);  // no port: nothing starts, nothing asks
    QVERIFY(!LiveMode);
  }
};

SV_WIDGET_TEST_MAIN(LiveTest)
#include "live_widgettest.moc"
