// Live mode in the window: a fake MIDI input played through the engine to a fake device; the live
// strips in place of the song's and the way back, program changes, the master gains, the
// notification area, the failures and the start at load.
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
#include <thread>

#include "app/channel_strip.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "app/meter_widgets.h"
#include "app/options_frame.h"
#include "app/tests/main_window_test_support.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "program/program_state.h"
#include "song/tests/smf_builder.h"
#include "soundfont/sf2_model.h"
#include "soundfont/tests/sf2_builder.h"
#include "synth/engine_state.h"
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
      auto d = std::make_unique<FakeWaveOut>();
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
      if (w->RenderLive() != nullptr && wave != nullptr) wave->AdvanceFrames(2048);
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

void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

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
    QVERIFY(t.w->LivePlayStop->isEnabled());
    t.w->activateWindow();  // the window's shortcuts
    QVERIFY(QTest::qWaitForWindowActive(t.w.get()));
    QTest::keyClick(t.w.get(), Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(LiveMode);
    QVERIFY(t.w->RenderLive() != nullptr && t.w->RenderLive()->Running());
    QCOMPARE(t.w->laFileName->text(), QString("----- MIDI INPUT -----"));
    QVERIFY(t.w->btnChnlCtrl->isChecked());
    for (int c = 0; c < 16; ++c) {
      QVERIFY(t.w->ChannelStrips()[c] != nullptr && t.w->ChannelStrips()[c] != song.strips[c]);
      QCOMPARE(t.w->ChannelStrips()[c]->objectName(), QString("LCh%1").arg(c));
      QCOMPARE(Child<QLabel>(*t.w->ChannelStrips()[c], "txtChannel")->text(), QString::asprintf("Ch %.2d", c + 1));
    }
    QVERIFY(t.w->ChannelStrips()[3]->Muted() && t.fake.Engine.ChnlMuted[3].load());  // "Keep MIDI Channel 4 muted"
    QCOMPARE(PresetText(*t.w, 0), QString("Piano"));
    QCOMPARE(Child<QLabel>(*t.w->ChannelStrips()[0], "laSoundFont")->text(), QString("Velorin2.sf2"));
    QVERIFY(!song.strips[0]->isVisible());
    QVERIFY(t.w->btnStopLive->isVisible() && !t.w->btnPlayLive->isVisible());
    for (QWidget* off : std::initializer_list<QWidget*>{TopChild<QToolButton>(*t.w, "btnPlay"), t.w->btnSaveArr, t.w->btnSaveMidi, t.w->btnPlaylist,
                                                         t.w->btnAudioFile, Child<QListWidget>(*t.w->OptionsFrame(), "lbAudioOut"),
                                                         Child<QGroupBox>(*t.w->OptionsFrame(), "gbMIDIIn")})
      QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));

    QVERIFY(t.fake.MidiIn->Inject(0x91, 60, 110));
    QVERIFY(t.PlayUntil([&] { return t.w->ChannelStrips()[1]->NewVolLevel_L > 0; }));
    QVERIFY(t.PlayUntil([&] { return Child<TLedMeter>(*t.w, "rMasterLeft")->Level() > 0; }));
    QCOMPARE(t.w->ChannelStrips()[2]->NewVolLevel_L, 0.0f);
    SaveScreen(t.w.get(), "live_mode");

    QTest::keyClick(t.w.get(), Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!LiveMode);
    QVERIFY(t.w->RenderLive() == nullptr);
    QVERIFY(TSongChannels::Now(*t.w, t.fake.Engine) == song);
    QVERIFY(song.strips[0]->isVisible());
    QCOMPARE(t.w->laFileName->text(), QString("song.mid"));
    QVERIFY(t.w->btnPlayLive->isVisible() && TopChild<QToolButton>(*t.w, "btnPlay")->isEnabled() && t.w->btnSaveArr->isEnabled());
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
    t.w->btnPlayLive->click();
    QVERIFY(LiveMode);
    QCOMPARE(t.w->ChannelStrips()[0]->objectName(), QString("LCh0"));
    QCOMPARE(t.fake.Engine.cVolume[0].load(), 1.0f);
    QCOMPARE(t.w->ChannelStrips()[3], song.strips[3]);  // set aside only for channel 1
    QVERIFY(t.w->ChannelStrips()[1] == nullptr && !t.w->ChannelStrips()[3]->isVisible());
    QCOMPARE(t.w->layChannels->width(), TChnlCtrlFrame::kWidth);

    QTest::keyClick(t.w.get(), Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(!LiveMode);
    QVERIFY(TSongChannels::Now(*t.w, t.fake.Engine) == song);
    QVERIFY(t.w->ChannelStrips()[3]->Muted() && t.w->ChannelStrips()[3]->isVisible());
    QVERIFY(t.w->laFileName->text().endsWith(" [Arr Changed]"));
    // The engine is the song's again: it renders.
    QVERIFY(PeakOf(RenderToWav(*t.w, t.home / "after.wav")) > 0);
  }

  // A program change shows its preset on the strip; a preset chosen on a strip meanwhile wins.
  void programChangesShowTheirPreset() {
    TLive t;
    t.w->btnPlayLive->click();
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
    t.w->StopLive();
    QVERIFY(t.w->ChannelStrips()[2] == nullptr);
  }

  // The master fader at 0.5 halves the live output; the balance at full left silences the right.
  void masterGainsReachTheLiveOutput() {
    TLive t;
    t.w->btnPlayLive->click();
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
    t.w->StopLive();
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
      t.w->btnPlayLive->click();
      QVERIFY(LiveMode);
      QCOMPARE(t.w->TrayIconAdded, available);
      QCOMPARE(t.w->isVisible(), !available);
      if (available) {
        emit t.w->TrayIcon->activated(QSystemTrayIcon::Trigger);
        QVERIFY(t.w->isVisible());
        emit t.w->TrayIcon->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!t.w->isVisible());
      }
      t.w->LiveEnded("");  // the input's end, while the window is in the notification area
      QVERIFY(WaitFor([] { return !LiveMode; }));
      QVERIFY(!t.w->TrayIconAdded && !t.w->TrayIcon->isVisible());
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
        QVERIFY(t.w->btnPlayLive->isEnabled());
        const size_t opened = t.fake.Opened.size();  // the version notes of the first start
        QString seen;
        AnswerNextBox("btnOK", &seen);
        t.w->btnPlayLive->click();
        QVERIFY(!LiveMode);
        QVERIFY2(seen.startsWith("No MIDI input ports are available"), qPrintable(seen));
        QCOMPARE(t.fake.Opened.size(), opened + (offline ? 0 : 1));
        if (!offline) QCOMPARE(t.fake.Opened.back().scheme(), QString("https"));
        QVERIFY(!t.w->LivePlayStop->isEnabled());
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
      t.w->btnPlayLive->click();
      QVERIFY2(WaitFor([&] { return !LiveMode && !seen.isEmpty(); }), k.name);
      QCOMPARE(seen, QString(k.text));
      QVERIFY2(TSongChannels::Now(*t.w, t.fake.Engine) == song, k.name);
      QVERIFY(t.w->btnPlayLive->isEnabled());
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
