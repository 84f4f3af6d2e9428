// The options tab: the port choice, the WASAPI list, the test tone on a fake device, the
// channel-4 box and the move of the sample cache.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "app/channel_strip.h"
#include "app/main_window.h"
#include "app/options_frame.h"
#include "app/tests/main_window_test_support.h"
#include "browser/preset_choosers.h"
#include "browser/tests/preset_fonts.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "common/user_dialogs.h"
#include "platform/folders.h"
#include "program/program_state.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"
#include "soundfont/sf2_riff.h"
#include "synth/controllers.h"
#include "synth/engine_state.h"
#include "synth/render_host.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

namespace {

// Records the boxes instead of showing them.
struct TRecordedBoxes : IUserDialogs {
  // Registers itself for the program's message boxes while it lives, and the destructor takes the
  // pointer back before it dangles. Questions are answered "No" and not recorded; just the info
  // texts are kept, in order.
  TRecordedBoxes() { SetUserDialogs(this); }
  ~TRecordedBoxes() override { SetUserDialogs(nullptr); }
  void ShowInfoBox(const std::string& text, bool) override { texts.push_back(text); }
  DialogResult ShowYesNo(const std::string&) override { return DialogResult::No; }
  DialogResult ShowYesNoCancel(const std::string&) override { return DialogResult::No; }
  std::vector<std::string> texts;
};

// A device that a test keeps after the window has closed it.
class TKeptWaveOut : public IWaveOut {
 public:
  // The window owns and destroys this wrapper, while the fake behind it is shared with the test.
  // So the played audio and the open state can still be read after the window has let its device
  // go, and several openings in turn reach the same fake.
  explicit TKeptWaveOut(std::shared_ptr<FakeWaveOut> fake) : fake_(std::move(fake)) {}
  WaveResult Open(int d, uint32_t r, uint16_t c, uint16_t b) override { return fake_->Open(d, r, c, b); }
  WaveResult PrepareHeader(WaveHeader& h) override { return fake_->PrepareHeader(h); }
  WaveResult UnprepareHeader(WaveHeader& h) override { return fake_->UnprepareHeader(h); }
  WaveResult Write(WaveHeader& h) override { return fake_->Write(h); }
  WaveResult Pause() override { return fake_->Pause(); }
  WaveResult Restart() override { return fake_->Restart(); }
  WaveResult Reset() override { return fake_->Reset(); }
  WaveResult GetPosition(uint64_t& s) override { return fake_->GetPosition(s); }
  WaveResult Close() override { return fake_->Close(); }
  void SetDoneEvent(SyncEvent* e) override { fake_->SetDoneEvent(e); }

 private:
  std::shared_ptr<FakeWaveOut> fake_;
};

// The main window on its options tab, with a two-channel song loaded, recorded message boxes and a
// fake audio device. It must stay where it was built, because the device callback captures this.
struct TOptionsWindow {
  explicit TOptionsWindow(std::vector<std::string> wasapi = {}, bool packedDefault = false) {
    LinkProgramData(home.DataFolder());
    // The packed SoundFont has to be in the data folder before the window starts and looks for its
    // default.
    if (packedDefault)
      WriteFont(home.DataFolder() / "SVLFreeSFVX GM.sfvx", {{0, 0, "Piano"}, {0, 4, "EPiano"}},
                "{0A1B2C3D-0000-0000-0000-000000000001}");
    fake.WasapiNames = std::move(wasapi);
    env = fake.Make();
    // Replaced before the window is built from env. It notes which device index was asked for,
    // then opens the shared fake in 16-bit stereo; on failure the caller gets null and the reason
    // in result.
    env.OpenDevice = [this](int device, uint32_t rate, WaveResult& result) -> std::unique_ptr<IWaveOut> {
      devices.push_back(device);
      auto d = std::make_unique<TKeptWaveOut>(tone);
      result = d->Open(device, rate, 2, 16);
      return result == kWaveOk ? std::move(d) : nullptr;
    };
    w = std::make_unique<TfSVMainWin2>(env);
    w->FormCreate();
    w->CreateForms();
    w->show();
    SmfBuilder smf(1, 96);
    // One note on channel index 0 and one on index 3, on separate tracks, so the song has strips
    // for channels 1 and 4; the channel-4 tests need the second.
    for (int ch : {0, 3}) smf.Track().NoteOn(0, ch, 60, 100).NoteOff(96, ch, 60);
    WriteWholeFile(home / "song.mid", smf.Bytes());
    w->ReadMidiFile((home / "song.mid").string());
    // The tab is first shown here, after the song is loaded, and that first show is what fills its
    // lists.
    Child<QToolButton>(*w, "btnOptions1")->click();
  }
  TframeOptions& o() { return *w->OptionsFrame(); }
  template <class W>
  W* c(const char* name) { return Child<W>(o(), name); }
  // Declared first and so destroyed last: the window may still ask for a box while it closes.
  TRecordedBoxes boxes;
  TTestHome home;
  TFakeEnv fake;
  TMainWindowEnv env;
  std::shared_ptr<FakeWaveOut> tone = std::make_shared<FakeWaveOut>();
  std::vector<int> devices;
  // Declared last, so the window is destroyed before the device, the environment and the test home
  // it uses.
  std::unique_ptr<TfSVMainWin2> w;
};

// Reinterprets the bytes as 16-bit samples in the machine's byte order; an odd last byte is
// dropped.
std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

}  // namespace

class OptionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Offline is a global, so it is set anew for each test.
  void init() { Offline = false; }

  void portChoice() {
    struct Case {
      std::vector<std::string> ports;
      std::string saved;
      int index;
      const char* name;
    };
    // The expected rule, in order of precedence: a saved name that is present wins, even over a
    // Sonavell port; a saved name that is gone falls back to the first port. With nothing saved,
    // the last port whose name begins with "sonavell" in upper or lower case is taken, else the
    // first. Without ports the index is -1 and the name empty.
    const Case cases[] = {
        {{}, "x", -1, ""},
        {{"Midi Through", "Sonavell Port A"}, "", 1, "Sonavell Port A"},
        {{"sonavell one", "Keys", "SONAVELL two"}, "", 2, "SONAVELL two"},  // the later one wins
        {{"Midi Through", "sonavell A"}, "Gone", 0, "Midi Through"},     // a saved name no longer there
        {{"Midi Through", "Keys", "sonavell A"}, "Keys", 1, "Keys"},
        {{"Midi Through", "Keys"}, "", 0, "Midi Through"},
        {{std::string(40, 'k')}, "", 0, "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"},  // names are cut to 32
    };
    for (const Case& c : cases) {
      const TPortChoice p = ChooseMidiInPort(c.ports, c.saved);
      QCOMPARE(p.Index, c.index);
      QCOMPARE(p.Name, std::string(c.name));
    }
  }

  void firstShowFillsTheLists() {
    TOptionsWindow t;
    QCOMPARE(t.c<QListWidget>("lbAudioOut")->count(), 2);
    QCOMPARE(t.o().Devices().AudioOutDevice, 0);
    QVERIFY(!t.c<QCheckBox>("cbWASAP1")->isEnabled());  // no endpoints
    QCOMPARE(t.o().Devices().MidiInDevice, -1);
    QCOMPARE(t.c<QLineEdit>("txtSFVXFolder")->text(), QString::fromStdString(AppPath));
    // The second device is chosen: a run opens its index, the test tone too.
    t.c<QListWidget>("lbAudioOut")->setCurrentRow(1);
    // A row set from code sends no click, so the handler is called by hand.
    t.o().lbAudioOutClick();
    TRenderOptions options;
    t.w->FillViewRenderOptions(options, false);
    // The first row is the system default, so the rows run one ahead of the device indexes: row 1
    // opens device 0, and row 0 opens kWaveMapper.
    QCOMPARE(options.AudioOutDevice, 0);
    t.c<QListWidget>("lbAudioOut")->setCurrentRow(0);
    t.o().lbAudioOutClick();
    t.c<QSpinBox>("spinFadeIn")->setValue(3);
    t.w->FillViewRenderOptions(options, false);
    QCOMPARE(options.AudioOutDevice, kWaveMapper);
    QCOMPARE(options.FadeInSecs, 3.0f);
    // The fade is kept as whole seconds in the settings but handed to the run as a float.
    QCOMPARE(t.w->StoredSettings().FadeIn, 3);
    QCOMPARE(t.c<QSpinBox>("spinFadeOut")->maximum(), 60);
    SaveScreen(t.w.get(), "options");
  }

  void devicesChosenByKeys() {
    TOptionsWindow t;
    // Here no handler is called by hand: moving the row with the arrow keys must be enough to
    // change the device and store its name.
    t.c<QListWidget>("lbAudioOut")->setFocus();
    QTest::keyClick(t.c<QListWidget>("lbAudioOut"), Qt::Key_Down);
    QCOMPARE(t.o().Devices().AudioOutDevice, 1);
    QCOMPARE(t.w->StoredSettings().AudioOutPort, std::string("Card A"));
    TRenderOptions options;
    t.w->FillViewRenderOptions(options, false);
    QCOMPARE(options.AudioOutDevice, 0);
    QTest::keyClick(t.c<QListWidget>("lbAudioOut"), Qt::Key_Up);
    QCOMPARE(t.o().Devices().AudioOutDevice, 0);
    QCOMPARE(t.w->StoredSettings().AudioOutPort, std::string("System default"));
  }

  void midiEffectBoxesAreTheEngineSwitches() {
    TOptionsWindow t;
    // Ticked by the user: it holds through the next song and is what closing stores.
    ClickBox(t.c<QCheckBox>("cbCC91Reverb"));
    QVERIFY(t.fake.Engine.UseMIDIReverb && t.w->StoredSettings().UseMIDIReverb);
    const std::string arr = (t.home / "reverb.svl").string();
    // Saved while the reverb switch is on; the arrangement is opened again below after the user
    // has turned the switch off.
    QVERIFY(MidiIO->SaveArr(t.w->ArrangementSettings(), false, arr));
    SmfBuilder smf(1, 96);
    smf.Track().NoteOn(0, 0, 62, 100).NoteOff(96, 0, 62);
    WriteWholeFile(t.home / "other.mid", smf.Bytes());
    QVERIFY(t.w->ReadMidiFile((t.home / "other.mid").string()));
    QVERIFY(t.c<QCheckBox>("cbCC91Reverb")->isChecked());
    QVERIFY2(t.fake.Engine.UseMIDIReverb, "the next song took the start-up value");
    // The chorus box was not touched, so it shows that the reverb setting does not spill over to
    // it.
    QVERIFY(!t.fake.Engine.UseMIDIChorus && !t.c<QCheckBox>("cbCC93Chorus")->isChecked());

    // Unticked, then an arrangement saved with it on: the arrangement's switch shows and applies.
    ClickBox(t.c<QCheckBox>("cbCC91Reverb"));
    QVERIFY(!t.fake.Engine.UseMIDIReverb && !t.w->StoredSettings().UseMIDIReverb);
    QVERIFY(t.w->ReadMidiFile(arr));
    QVERIFY(t.c<QCheckBox>("cbCC91Reverb")->isChecked());
    QVERIFY(t.fake.Engine.UseMIDIReverb);
    t.w->close();
    TIniFile written;
    written.LoadFromFile(t.home.ConfigFile());
    // The defaults are the opposite of what is expected, so a key missing from the file fails the
    // check as well. Reverb is true here although the user last unticked it: the arrangement
    // opened afterwards switched it on, and closing stores the switch as it then stands.
    QVERIFY(written.ReadBool("Options", "UseMIDIReverb", false));
    QVERIFY(!written.ReadBool("Options", "UseMIDIChorus", true));
  }

  void wasapiEntriesKeepTheirEndpoint() {
    // The unnamed endpoint gets no row, so rows and endpoints drift apart: "a" is row 0 and
    // endpoint 0, "c" is row 1 but endpoint 2.
    TOptionsWindow t({"a", "", "c"});
    QVERIFY(t.c<QCheckBox>("cbWASAP1")->isEnabled());
    QCOMPARE(t.c<QListWidget>("lbWASAPIPorts")->count(), 2);
    // The list can be used only while the WASAPI box is ticked, even though it is already filled.
    QVERIFY(!t.c<QListWidget>("lbWASAPIPorts")->isEnabled());
    ClickBox(t.c<QCheckBox>("cbWASAP1"));
    QVERIFY(t.o().Devices().UseWASAPI);
    QVERIFY(t.c<QListWidget>("lbWASAPIPorts")->isEnabled());
    t.c<QListWidget>("lbWASAPIPorts")->setCurrentRow(1);
    t.o().lbWASAPIPortsClick();
    QCOMPARE(t.o().Devices().WASAPIDevice, 2);
    QCOMPARE(t.o().Devices().WASAPIDeviceName, std::string("c"));
    QVERIFY(t.w->StoredSettings().UseWASAPI);
  }

  void testTone() {
    TOptionsWindow t;
    QTest::mouseClick(t.c<QPushButton>("btnTestPlayback"), Qt::LeftButton);
    QVERIFY(t.o().ToneRunning());
    QVERIFY(!t.c<QPushButton>("btnTestPlayback")->isEnabled());
    t.o().btnTestPlaybackClick();  // never twice
    // Still one opening after the second call, so a running tone is not started again.
    QCOMPARE(t.devices.size(), size_t{1});
    QCOMPARE(t.devices[0], kWaveMapper);
    QVERIFY(WaitFor([&] {
      // The fake's clock moves only when told to, so each poll plays another 20 ms until the tone
      // has run out.
      t.tone->AdvanceMs(20);
      return !t.o().ToneRunning();
    }));
    // Taken now, before the next tone uses the same fake device.
    const std::vector<uint8_t> played = t.tone->PlayedAudio();
    QVERIFY(t.c<QPushButton>("btnTestPlayback")->isEnabled());
    const std::vector<int16_t> s = Samples(played);
    // 10 * 2048 stereo frames, which is 40960 samples, must be silent before the tone begins. The
    // size check below asks for 44100 more frames, well beyond the 4096 compared.
    const size_t silent = 10 * 2048 * 2;
    QVERIFY(s.size() > silent + 2 * 44100);
    QVERIFY(std::all_of(s.begin(), s.begin() + silent, [](int16_t v) { return v == 0; }));
    double e = 24;
    // Each frame is 5000 * sin(n / e), the same on both sides. As e shrinks from 24 by a factor of
    // 0.99999 per frame, the pitch creeps upwards. Frame 0 is 0; frame 1 is 5000 * sin(1 /
    // 23.99976), rounded to 208. e has to shrink after the comparison, or the first frames would
    // use the wrong value.
    for (size_t n = 0; n < 4096; ++n) {
      const auto want = static_cast<int16_t>(std::lround(5000 * std::sin(n / e)));
      QCOMPARE(s[silent + 2 * n], want);
      QCOMPARE(s[silent + 2 * n + 1], want);
      e *= 0.99999;
    }

    // A device whose clock stands still: the tone still ends.
    QTest::mouseClick(t.c<QPushButton>("btnTestPlayback"), Qt::LeftButton);
    QVERIFY(t.o().ToneRunning());
    // The clock is not advanced in this wait, so the tone cannot count on the device's position to
    // finish.
    QVERIFY(WaitFor([&] { return !t.o().ToneRunning(); }));
    QVERIFY(!t.tone->IsOpen());

    // A device that does not open.
    t.tone->FailNextOpen(kWaveAllocated);
    QTest::mouseClick(t.c<QPushButton>("btnTestPlayback"), Qt::LeftButton);
    // The message carries the number of the wave result, and the button must be usable again
    // although no tone ever ran.
    QCOMPARE(t.boxes.texts.back(), std::string("waveOutOpen error 4"));
    QVERIFY(t.c<QPushButton>("btnTestPlayback")->isEnabled());
  }

  void channel4Box() {
    TOptionsWindow t;
    // Index 3 is channel 4. It starts audible, so the mute checked below comes from the box.
    QVERIFY(!t.fake.Engine.ChnlMuted[3].load());
    ClickBox(t.c<QCheckBox>("cbChnl4Muted"));
    QVERIFY(MuteChnl4);
    QVERIFY(t.fake.Engine.ChnlMuted[3].load() && t.w->ChannelStrips()[3]->Muted());
    QVERIFY(t.w->StoredSettings().MuteChnl4);
    // Unmuting all keeps it muted.
    QTest::mouseClick(t.c<QPushButton>("btnPlayAll"), Qt::LeftButton);
    // "Play all" leaves channel 4 alone while the box is ticked; unticking the box is what opens
    // it again.
    QVERIFY(t.fake.Engine.ChnlMuted[3].load());
    ClickBox(t.c<QCheckBox>("cbChnl4Muted"));
    QVERIFY(!t.fake.Engine.ChnlMuted[3].load() && !t.w->ChannelStrips()[3]->Muted());
  }

  void channel4RendersSilentWhenKeptMuted() {
    TOptionsWindow t;
    // The same notes on channel 1 alone are what the song sounds like with channel 4 muted.
    SmfBuilder smf(1, 96);
    smf.Track().NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
    WriteWholeFile(t.home / "one.mid", smf.Bytes());
    QVERIFY(t.w->ReadMidiFile((t.home / "one.mid").string()));
    const std::vector<int16_t> alone = RenderToWav(*t.w, t.home / "alone.wav");
    // The two-channel song is rendered without the box and then again with it, with no reload
    // between, so the box is the only thing that changes.
    QVERIFY(t.w->ReadMidiFile((t.home / "song.mid").string()));
    const std::vector<int16_t> both = RenderToWav(*t.w, t.home / "both.wav");
    ClickBox(t.c<QCheckBox>("cbChnl4Muted"));
    const std::vector<int16_t> muted = RenderToWav(*t.w, t.home / "muted.wav");
    // Without this, three silent renders would agree with one another and prove nothing.
    QVERIFY(PeakOf(alone) > 1000);
    QVERIFY2(both != alone, "channel 4 sounds without the box");
    // Equal sizes are needed before the loop below, which uses one index for both vectors.
    QCOMPARE(muted.size(), alone.size());
    int diff = 0;
    for (size_t i = 0; i < muted.size(); ++i) diff = std::max(diff, std::abs(int(muted[i]) - int(alone[i])));
    // Compared within two steps of a 16-bit sample rather than exactly; channel 4 left audible
    // would go far beyond that.
    QVERIFY2(diff <= 2, qPrintable(QString::number(diff)));
  }

  // The cache folder moves only while nothing plays; the move opens the packed SoundFonts anew
  // in their places, and the old ones go.
  void cacheFolderWaitsForThePlaybackToEnd() {
    TOptionsWindow t({}, true);
    WriteThreeNoteSong(t.home / "long.mid", 16);
    QVERIFY(t.w->ReadMidiFile((t.home / "long.mid").string()));
    // Kept for comparing addresses. The SoundFont behind it is gone after the move, so it must not
    // be dereferenced from then on.
    TSf2Riff* before = t.fake.Engine.SoundFonts.DefaultSF2Riff.load();
    QVERIFY(before != nullptr && before->IsVXFile);
    const fs::path folder = t.home / "cache1";
    fs::create_directories(folder);
    // One answer is queued for two clicks: the first, during playback, must leave it unused, and
    // the second takes it.
    t.fake.OpenAnswers = {QString::fromStdString(folder.string())};
    QTest::mouseClick(TopChild<QToolButton>(*t.w, "btnPlay"), Qt::LeftButton);
    QVERIFY(t.fake.Engine.Playing);
    QVERIFY(!t.c<QPushButton>("btnSelectFolder")->isEnabled());
    QTest::mouseClick(t.c<QPushButton>("btnSelectFolder"), Qt::LeftButton);
    // The disabled button did not even ask for a folder.
    QVERIFY(t.fake.OpenRequests.empty());
    t.w->Transport().btnStopClick();
    QVERIFY(t.c<QPushButton>("btnSelectFolder")->isEnabled());
    QTest::mouseClick(t.c<QPushButton>("btnSelectFolder"), Qt::LeftButton);
    // AppPath ends in a separator, which the picked folder lacks; code that joins file names to it
    // by plain concatenation depends on that.
    QCOMPARE(AppPath, folder.string() + "/");
    TSf2Riff* after = t.fake.Engine.SoundFonts.DefaultSF2Riff.load();
    QVERIFY(after != nullptr && after != before && after->CacheIsOpen());
    QCOMPARE(fs::path(after->CacheFile).parent_path(), folder);
    // The reopened SoundFont must stand in for the old one wherever it was referred to: in the
    // file list under its own entry and as the free GM font, not just as the default.
    QVERIFY(t.fake.Engine.SoundFonts.SF2Files.Held(
                t.fake.Engine.SoundFonts.SF2Files.Find(t.fake.Engine.SoundFonts.FreeGMFile)) == after &&
            t.fake.Engine.SoundFonts.FreeGMRiff.load() == after);
    // Nothing is playing, so the old SoundFont need not wait in the retired list.
    QVERIFY(!t.w->SoundFontController().HoldsRetiredSoundFonts());
    QVERIFY(WaitFor([&] { return TopChild<QToolButton>(*t.w, "btnPlay")->isEnabled(); }));
    QTest::mouseClick(TopChild<QToolButton>(*t.w, "btnPlay"), Qt::LeftButton);
    QVERIFY(t.fake.Engine.Playing);
    t.w->Transport().btnStopClick();
  }

  // The preset popup left open on the packed default while the cache moves: the default is opened
  // anew, the old one freed, and the popup's lines are the new one's.
  void aPresetPopupLeftOpenFollowsTheCacheMove() {
    TOptionsWindow t({}, true);
    SmfBuilder smf(1, 96);
    // The song asks for program 4, the font's "EPiano". The popup's first line is program 0,
    // "Piano", so the click below makes a change that can be seen in the channel's entry.
    smf.Track().Program(0, 0, 4).NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
    WriteWholeFile(t.home / "program.mid", smf.Bytes());
    QVERIFY(t.w->ReadMidiFile((t.home / "program.mid").string()));
    TSf2Riff* before = t.fake.Engine.SoundFonts.DefaultSF2Riff.load();
    // Makes sure that the channel really plays from the SoundFont about to be replaced; otherwise
    // the test would show nothing.
    QVERIFY(t.fake.Engine.SoundFonts.ChnlPresets[0].load() != nullptr &&
            t.fake.Engine.SoundFonts.ChnlPresets[0].load()->Sf2 == before);
    OpenPresetPopup(*t.w, 0);
    const fs::path folder = t.home / "cache1";
    fs::create_directories(folder);
    t.fake.OpenAnswers = {QString::fromStdString(folder.string())};
    QTest::mouseClick(t.c<QPushButton>("btnSelectFolder"), Qt::LeftButton);
    QCOMPARE(AppPath, folder.string() + "/");
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() != before);
    QVERIFY(!t.w->SoundFontController().HoldsRetiredSoundFonts());
    // An empty string is success. The helper clicks a line of the popup that was open during the
    // move and checks that the resulting preset belongs to a SoundFont still held and not retired.
    QCOMPARE(ClickFirstPresetLine(*t.w, 0), QString());
    SaveScreen(t.w->PresetsTree(), "presets_tree_cache_move");
    QCOMPARE(MidiIO->ChnlProgs[0][0].P.load()->PresetName, std::string("Piano"));
    QVERIFY(MidiIO->ChnlProgs[0][0].P.load()->Sf2 == t.fake.Engine.SoundFonts.DefaultSF2Riff.load());
  }

  void cacheMove() {
    TOptionsWindow t({}, true);
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() != nullptr &&
            t.fake.Engine.SoundFonts.DefaultSF2Riff.load()->IsVXFile);
    // A copy, because AppPath changes with the move and the old folder is checked afterwards.
    const std::string old = AppPath;
    // The same folder, without its separator: nothing happens.
    t.fake.OpenAnswers = {QString::fromStdString(old.substr(0, old.size() - 1))};
    t.o().btnSelectFolderClick();
    QVERIFY(t.boxes.texts.empty());
    QCOMPARE(AppPath, old);
    // The shared folder picker, starting in the cache folder.
    QCOMPARE(t.fake.OpenRequests.size(), size_t{1});
    // A reference into the list of requests, so it is read before the next picker call can make
    // that list grow.
    const TOpenDialogRequest& asked = t.fake.OpenRequests[0];
    QCOMPARE(asked.Kind, TDialogKind::Folder);
    QCOMPARE(asked.Title, QString("Select Directory"));
    QCOMPARE(asked.AcceptLabel, QString("Select"));
    QCOMPARE(asked.Folder, QString::fromStdString(old));

    // Another folder, with no cache files but the one the first show built for the packed default:
    // it moves along, and the folder is stored.
    const fs::path first = t.home / "cache1";
    fs::create_directories(first);
    // The file's name is noted before the move, since the SoundFont object that knows it is
    // replaced. The check below joins it straight to old, which still has its separator.
    const std::string built = fs::path(t.fake.Engine.SoundFonts.DefaultSF2Riff.load()->CacheFile).filename().string();
    QVERIFY(fs::exists(old + built));
    t.fake.OpenAnswers = {QString::fromStdString(first.string())};
    t.o().btnSelectFolderClick();
    QCOMPARE(t.boxes.texts, (std::vector<std::string>{"All SFVX files will now be moved to the new folder", "Done"}));
    QVERIFY(fs::exists(first / built) && !fs::exists(old + built));
    QCOMPARE(AppPath, first.string() + "/");
    QCOMPARE(t.c<QLineEdit>("txtSFVXFolder")->text(), QString::fromStdString(AppPath));
    QCOMPARE(t.w->StoredSettings().AppPath, AppPath);

    // Cache files move, except one the new folder has already.
    WriteWholeFile(first / "a.xv", "A");
    WriteWholeFile(first / "b.xv", "B");
    const fs::path second = t.home / "cache2";
    fs::create_directories(second);
    WriteWholeFile(second / "b.xv", "new");
    // Emptied before each move so that the comparison sees the boxes of that move alone.
    t.boxes.texts.clear();
    t.fake.OpenAnswers = {QString::fromStdString(second.string())};
    t.o().btnSelectFolderClick();
    QCOMPARE(t.boxes.texts,
             (std::vector<std::string>{"All SFVX files will now be moved to the new folder", "Done"}));
    QVERIFY(fs::exists(second / "a.xv") && !fs::exists(first / "a.xv"));
    // The file already present in the new folder stays behind in the old one, and this does not
    // count as a failed move: no such message is among the boxes above.
    QVERIFY(fs::exists(first / "b.xv"));

    // A move that fails: told, and the song's SoundFont still plays.
    WriteWholeFile(second / "c.xv", "C");
    // Set long after the window was built, so the environment must look the function up in the
    // fake at each call and not keep an early copy.
    t.fake.MoveFile = [](const std::string&, const std::string&) { return false; };
    t.boxes.texts.clear();
    t.fake.OpenAnswers = {QString::fromStdString(first.string())};
    t.o().btnSelectFolderClick();
    QCOMPARE(t.boxes.texts, (std::vector<std::string>{"All SFVX files will now be moved to the new folder",
                                                      "Could not move all files", "Done"}));
    // Even after the failure the default must be loaded, and the channel's preset must point into
    // that same object and not into the one it replaced.
    QVERIFY(t.fake.Engine.SoundFonts.DefaultSF2Riff.load() != nullptr &&
            t.fake.Engine.SoundFonts.DefaultSF2Riff.load()->IsLoaded());
    QVERIFY(t.fake.Engine.SoundFonts.ChnlPresets[0].load() != nullptr &&
            t.fake.Engine.SoundFonts.ChnlPresets[0].load()->Sf2 == t.fake.Engine.SoundFonts.DefaultSF2Riff.load());
    // A channel may have no SoundFont of its own; if it has one, it must be the reopened default,
    // not a leftover pointer.
    QVERIFY(t.fake.Engine.SoundFonts.ChnlSF2[0].load() == nullptr ||
            t.fake.Engine.SoundFonts.ChnlSF2[0].load() == t.fake.Engine.SoundFonts.DefaultSF2Riff.load());
    QTest::mouseClick(TopChild<QToolButton>(*t.w, "btnPlay"), Qt::LeftButton);
    QVERIFY(t.fake.Engine.Playing);
    t.w->Transport().btnStopClick();
  }
};

SV_WIDGET_TEST_MAIN(OptionsTest)
#include "options_widgettest.moc"
