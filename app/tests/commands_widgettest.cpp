// The master controls and the commands by mouse and keys: the fader on both rules, the balance,
// the transposition and tempo scales, the mute keys, full screen and about.
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "app/about_form.h"
#include "app/channel_strip.h"
#include "app/main_window.h"
#include "browser/files_tab_frame.h"
#include "app/master_controls.h"
#include "app/meter_widgets.h"
#include "program/program_state.h"
#include "app/tests/main_window_test_support.h"
#include "program/web_links.h"
#include "common/app_state.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"
#include "synth/engine_state.h"
#include "synth/mixer.h"
#include "synth/sequencer.h"

using namespace sv;
using namespace sv::test;

namespace {

// A window with a song of channels 1, 4, 10 and 11 (indexes 0, 3, 9, 10).
struct TCommandsWindow {
  explicit TCommandsWindow(bool muteChnl4 = false) : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    SmfBuilder smf(1, 96);
    auto& t = smf.Track();
    // Each note starts when the one before it ends and lasts one quarter of 96 ticks, so the song
    // is four quarters long. It sets no tempo and therefore plays at the MIDI default of 120 BPM,
    // on which the BPM checks rest.
    for (int ch : {0, 3, 9, 10}) t.NoteOn(0, ch, 60, 100).NoteOff(96, ch, 60);
    WriteWholeFile(home / "song.mid", smf.Bytes());
    w.FormCreate();
    w.CreateForms();
    // Set before the song is loaded, because the mute test expects channel 4 muted right after the
    // load. It is assigned in both cases, so a true left by an earlier window does not carry over.
    MuteChnl4 = muteChnl4;
    w.show();
    w.ReadMidiFile((home / "song.mid").string());
    Child<QToolButton>(w, "btnChnlCtrl")->click();
  }
  TMasterControls& m() { return *w.MasterControlsFrame(); }
  // Looks only inside the master controls. For controls elsewhere in the window the tests call
  // Child with the main window itself.
  template <class W>
  W* c(const char* name) { return Child<W>(m(), name); }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
};

// Press and release at one height, in the middle of the widget's width: a complete gesture without
// any movement.
void Press(QWidget* w, int y) {
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(w->width() / 2, y));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() / 2, y));
}

// The tolerance lies below the smallest volume of 0.0005, so a volume of exactly 0 would not pass
// for it.
bool Near(float a, float b) { return std::abs(a - b) < 1e-4f; }

}  // namespace

// Each test builds its own window and song. Most checks read the engine's value and then the
// control that shows it, so a control that moves without reaching the engine fails, and so does
// the reverse.
class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Offline = false;
    // The volume test switches this global to dB and back; the reset makes each test start on the
    // linear rule even if an earlier one ended halfway.
    VolumeDbScale = false;
  }

  void masterVolumeOnBothRules() {
    TCommandsWindow c;
    struct Case {
      bool db;
      float x;
      float volume;
      int y;
      const char* text;
    };
    // On the linear rule y = 188 - 90 * volume, so 2 stands at 8 and an input of 3 is cut to 2. On
    // the dB rule y = 28 - dB * 10 / 3: 6 dB stands at 8 and -48 dB at 188. The lowest volume is
    // 0.0005 and not 0. That is about -66 dB, but the text stops at -48.0.
    const Case cases[] = {
        {false, 0, 0.0005f, 188, "0.00 (-48.0 dB)"}, {false, 1, 1, 98, "1.00 (0.0 dB)"},
        {false, 3, 2, 8, "2.00 (6.0 dB)"},           {true, 1, 1, 28, "0.0 dB (1.00)"},
        {true, 0, 0.0005f, 188, "-48.0 dB (0.00)"},  {true, 2, 2, 8, "6.0 dB (2.00)"},
    };
    for (const Case& k : cases) {
      // The rule is chosen first, since the knob's place and the text both depend on it.
      QTest::mouseClick(k.db ? c.c<QPushButton>("btnDb") : c.c<QPushButton>("btnLin"), Qt::LeftButton);
      c.w.SetMasterVolume(k.x);
      QVERIFY2(Near(c.fake.Engine.MasterVolume.load(), k.volume), k.text);
      QCOMPARE(c.c<TVolumeFader>("im_LinScale")->KnobY(), k.y);
      QCOMPARE(c.c<QLabel>("laMasterVolume")->text(), QString(k.text));
    }
    // The dB rule went to the strips and the meters.
    QCOMPARE(c.w.ChannelStrips()[0]->VolScale, 1);
    // The 26 steps span the 16-bit range on the chosen rule: log2(32767) / 26 is about 0.577 for
    // dB, and sqrt(32767) / 26 about 6.96 for linear.
    QVERIFY(Near(LedStep, static_cast<float>(std::log2(32767.0) / 26)));
    QVERIFY(!c.c<QPushButton>("btnLin")->isChecked());
    SaveScreen(&c.w, "master_controls_db");
    QTest::mouseClick(c.c<QPushButton>("btnLin"), Qt::LeftButton);
    QCOMPARE(c.w.ChannelStrips()[0]->VolScale, 0);
    QVERIFY(Near(LedStep, static_cast<float>(std::sqrt(32767.0) / 26)));

    // A drag to the bottom gives the smallest volume and marks the arrangement.
    QVERIFY(!ArrChanged);
    // Height 195 lies below the bottom position of 188 and counts as the bottom.
    Press(c.c<TVolumeFader>("im_LinScale"), 195);
    QCOMPARE(c.fake.Engine.MasterVolume.load(), 0.0005f);
    QVERIFY(ArrChanged);
    QVERIFY(TopChild<TElidedLabel>(c.w, "laFileName")->text().endsWith(" [Arr Changed]"));
  }

  void balanceGains() {
    TCommandsWindow c;
    struct Case {
      int bar;
      float l, r;
      const char* text;
    };
    // The gains are 1 - bar / 200 on the left and 1 + bar / 200 on the right, so they add up to 2:
    // -100 gives 1.5 and 0.5. The text shows bar / 200, with a bare 0 in the middle.
    const Case cases[] = {{-200, 2, 0, "Pan: -1.00"}, {-100, 1.5f, 0.5f, "Pan: -0.50"}, {0, 1, 1, "Pan: 0"},
                          {100, 0.5f, 1.5f, "Pan: 0.50"}, {200, 0, 2, "Pan: 1.00"}};
    for (const Case& k : cases) {
      c.c<QSlider>("tbPan")->setValue(k.bar);
      QVERIFY2(Near(c.fake.Engine.BalanceL.load(), k.l) && Near(c.fake.Engine.BalanceR.load(), k.r), k.text);
      QCOMPARE(c.c<QPushButton>("btnPan0")->text(), QString(k.text));
    }
    QTest::mouseClick(c.c<QPushButton>("btnPan0"), Qt::LeftButton);
    QCOMPARE(c.c<QSlider>("tbPan")->value(), 0);
    QVERIFY(Near(c.fake.Engine.BalanceL.load(), 1) && Near(c.fake.Engine.BalanceR.load(), 1));
    QVERIFY(ArrChanged);
  }

  void loudnessBoxAndAmount() {
    TCommandsWindow c;
    auto* cbLoudness = c.c<QCheckBox>("cbLoudness");
    auto* popLoudness = c.c<QComboBox>("popLoudness");
    QVERIFY(!cbLoudness->isChecked());  // the master's -0.1 at start
    QVERIFY(!popLoudness->isEnabled());
    QTest::mouseClick(cbLoudness, Qt::LeftButton, {}, QPoint(6, cbLoudness->height() / 2));
    QVERIFY(Near(Loudness(-1).load(), 0.1f));
    QVERIFY(popLoudness->isEnabled());
    popLoudness->setCurrentIndex(2);
    emit popLoudness->activated(2);
    QVERIFY(Near(Loudness(-1).load(), 0.3f));
    QVERIFY(ArrChanged);
    // The sign is ignored when the entry is picked: entries start at 0.1 in steps of 0.1, so 0.4
    // is index 3. An amount with no entry, such as 0.7 below, selects the first.
    c.w.SelectLoudnessItem(-0.4f);
    QCOMPARE(popLoudness->currentIndex(), 3);
    c.w.SelectLoudnessItem(0.7f);
    QCOMPARE(popLoudness->currentIndex(), 0);
  }

  void transpositionAndTempo() {
    TCommandsWindow c;
    // Starts one below the limit, so the first click reaches 12 and the second has to be refused.
    c.w.SetTranspose(11);
    QTest::mouseClick(c.c<QPushButton>("btnPitchUp"), Qt::LeftButton);
    QTest::mouseClick(c.c<QPushButton>("btnPitchUp"), Qt::LeftButton);  // stays at 12
    QCOMPARE(c.fake.Engine.MasterPitch.load(), 12);
    QCOMPARE(c.c<QLabel>("laPitch")->text(), QString("12"));
    c.w.SetTranspose(13);  // ignored
    QCOMPARE(c.fake.Engine.MasterPitch.load(), 12);
    // 183 lies 84 pixels below the zero at 99 and counts as -11; the knob then moves to the exact
    // place of -11 and does not stay where it was pressed.
    Press(c.c<TKnobScale>("imPitch"), 183);
    QCOMPARE(c.fake.Engine.MasterPitch.load(), -11);
    QCOMPARE(c.c<TKnobScale>("imPitch")->KnobY(), PitchKnobY(-11));
    QTest::mouseClick(c.c<QPushButton>("btnPitchReset"), Qt::LeftButton);
    QCOMPARE(c.fake.Engine.MasterPitch.load(), 0);
    QCOMPARE(c.c<TKnobScale>("imPitch")->KnobY(), 99);

    // Starts just inside the end of the range, so one press of the button has to land on the
    // limit, 0.5 here and 2.0 below.
    c.w.SetTempoFactor(0.55f);
    QTest::mouseClick(c.c<QPushButton>("btnTempoDown"), Qt::LeftButton);
    QCOMPARE(c.fake.Engine.TempoFactor.load(), 0.5f);
    c.w.SetTempoFactor(1.95f);
    QTest::mouseClick(c.c<QPushButton>("btnTempoUp"), Qt::LeftButton);
    QCOMPARE(c.fake.Engine.TempoFactor.load(), 2.0f);
    QCOMPARE(c.c<QLabel>("laTempo")->text(), QString("2.00"));
    QCOMPARE(c.c<TKnobScale>("imTempo")->KnobY(), 3);
    // The length halves at tempo 2; the BPM doubles.
    QCOMPARE(Child<QLabel>(c.w, "txtBPM")->text(), QString("240.0"));
    // The lower end of the scale gives half speed, so the song's 120 BPM shows as 60.0.
    Press(c.c<TKnobScale>("imTempo"), 186);
    QCOMPARE(c.fake.Engine.TempoFactor.load(), 0.5f);
    QCOMPARE(Child<QLabel>(c.w, "txtBPM")->text(), QString("60.0"));
    QTest::mouseClick(c.c<QPushButton>("btnTempoReset"), Qt::LeftButton);
    QCOMPARE(c.fake.Engine.TempoFactor.load(), 1.0f);
  }

  void muteKeysAndUnmuteAll() {
    TCommandsWindow c(true);
    // Qt delivers key shortcuts only to the active window, so the keys must wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&c.w));
    QVERIFY(c.fake.Engine.ChnlMuted[3].load());
    // Ctrl+1 stands for channel 1 and Ctrl+0 for channel 10, where the digits end; Ctrl+Q goes on
    // with channel 11.
    for (auto [key, ch] : {std::pair{Qt::Key_1, 0}, {Qt::Key_0, 9}, {Qt::Key_Q, 10}}) {
      QTest::keyClick(&c.w, key, Qt::ControlModifier);
      QVERIFY2(c.fake.Engine.ChnlMuted[ch].load() && c.w.ChannelStrips()[ch]->Muted(), "muted by its key");
    }
    // The same key again lifts the mute.
    QTest::keyClick(&c.w, Qt::Key_1, Qt::ControlModifier);
    QVERIFY(!c.fake.Engine.ChnlMuted[0].load());
    QTest::keyClick(&c.w, Qt::Key_Backspace, Qt::ControlModifier);
    for (int ch : {0, 9, 10}) QVERIFY(!c.fake.Engine.ChnlMuted[ch].load() && !c.w.ChannelStrips()[ch]->Muted());
    QVERIFY(c.fake.Engine.ChnlMuted[3].load() && c.w.ChannelStrips()[3]->Muted());  // "Keep MIDI Channel 4 muted"
    QVERIFY(ArrChanged);
  }

  void shiftSpacePlaysAndStops() {
    TCommandsWindow c;
    QTest::keyPress(&c.w, Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(!c.fake.Engine.Playing);  // on the release only
    QTest::keyRelease(&c.w, Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(c.fake.Engine.Playing);
    QTest::keyClick(&c.w, Qt::Key_Space, Qt::ShiftModifier);
    // Playing turns true right at the key, but the stop finishes later, so it has to be waited
    // for.
    QVERIFY(WaitFor([&] { return !c.fake.Engine.Playing; }));
    // A plain blank is no chord.
    QTest::keyClick(&c.w, Qt::Key_Space);
    QVERIFY(!c.fake.Engine.Playing);
    // Shift let go first: the Space release still ends the chord.
    QTest::keyPress(&c.w, Qt::Key_Space, Qt::ShiftModifier);
    // From here on the events no longer carry Shift, so the window has to remember that the press
    // of Space began with it.
    QTest::keyRelease(&c.w, Qt::Key_Shift, Qt::NoModifier);
    QVERIFY(!c.fake.Engine.Playing);
    QTest::keyRelease(&c.w, Qt::Key_Space, Qt::NoModifier);
    QVERIFY(c.fake.Engine.Playing);
    QTest::keyClick(&c.w, Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(WaitFor([&] { return !c.fake.Engine.Playing; }));

    // A text field keeps the blank it is typed: nothing starts.
    Child<QToolButton>(c.w, "btnPlaylist")->click();
    auto* search = Child<QLineEdit>(c.w, "edSearchFor");
    search->setFocus();
    QTest::keyClicks(search, "MY");
    // With Shift held this is the same chord that plays and stops elsewhere, so the search box has
    // to be served before the window's command.
    QTest::keyClick(search, Qt::Key_Space, Qt::ShiftModifier);
    QTest::keyClicks(search, "SONG");
    QCOMPARE(search->text(), QString("MY SONG"));
    QVERIFY(!c.fake.Engine.Playing);

    // A number box takes no blank: there the key plays and stops, and the number stays.
    SmfBuilder sung(1, 96);  // with lyrics: the lyrics tab and its sync box open
    auto& voice = sung.Track().NoteOn(0, 0, 60, 100);
    // Text type 5 is a MIDI lyric event. Each round puts a syllable on the sounding note, ends
    // that note after a quarter and starts the next; the line below ends the fifth and last one.
    for (const char* syllable : {"la ", "la ", "la ", "la"}) voice.Text(0, 5, syllable).NoteOff(96, 0, 60).NoteOn(0, 0, 60, 100);
    voice.NoteOff(96, 0, 60);
    WriteWholeFile(c.home / "sung.mid", sung.Bytes());
    QVERIFY(c.w.ReadMidiFile((c.home / "sung.mid").string()));
    const std::pair<const char*, const char*> boxes[] = {
        {"btnOptions1", "spinFadeIn"}, {"btnOptions1", "spinFadeOut"}, {"btnLyrics", "spboxLyricsSync"}};
    for (auto [tab, name] : boxes) {
      // The two fade boxes share one side button, which is already pressed in the second round and
      // must not be clicked again.
      if (auto* side = Child<QToolButton>(c.w, tab); !side->isChecked()) QTest::mouseClick(side, Qt::LeftButton);
      QWidget* owner = Child<QWidget>(c.w, name);
      // The name may belong to the spin box itself or to a widget around it, whose inner box is
      // called NumberBox.
      auto* box = qobject_cast<QAbstractSpinBox*>(owner) ? qobject_cast<QAbstractSpinBox*>(owner) : Child<QAbstractSpinBox>(*owner, "NumberBox");
      QTest::mouseClick(box, Qt::LeftButton);
      QVERIFY2(box->isVisible() && box->hasFocus(), name);
      const QString number = box->text();
      // As the window system hands the keys: to the window, which gives them to its focus.
      QTest::keyClick(c.w.windowHandle(), Qt::Key_Space, Qt::ShiftModifier);
      QVERIFY2(c.fake.Engine.Playing, name);
      QTest::keyClick(c.w.windowHandle(), Qt::Key_Space, Qt::ShiftModifier);
      QVERIFY2(WaitFor([&] { return !c.fake.Engine.Playing; }), name);
      // The key must neither change the number nor leave a blank in it.
      QCOMPARE(box->text(), number);
    }
  }

  void fullScreenAndAbout() {
    TCommandsWindow c;
    auto* btnFullScreen = c.c<QPushButton>("btnFullScreen");
    const QString caption = btnFullScreen->text();
    QTest::mouseClick(btnFullScreen, Qt::LeftButton);
    QVERIFY(IsFullScreen);
    QCOMPARE(btnFullScreen->text(), QString("Normal Screen"));
    QTest::mouseClick(btnFullScreen, Qt::LeftButton);
    // Leaving full screen takes a while. The button stays disabled until it is done, so a second
    // click cannot come in between.
    QVERIFY(!btnFullScreen->isEnabled());
    QVERIFY(WaitFor([&] { return !IsFullScreen; }));
    QCOMPARE(btnFullScreen->text(), caption);
    QVERIFY(btnFullScreen->isEnabled());
    QVERIFY(!c.w.windowState().testFlag(Qt::WindowFullScreen));
    // The keys twice in, then out: the caption follows the window.
    for (int i = 0; i < 2; ++i) QTest::keyClick(&c.w, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(btnFullScreen->text(), QString("Normal Screen"));
    QTest::keyClick(&c.w, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(btnFullScreen->text(), caption);
    QCOMPARE(c.w.FilesTab()->strPlaying, QString("Playing ..."));

    NewVersionAvailable = true;
    // Prepared before the click, because the about window holds up the click until it is closed.
    // The button is looked up by its exact name, unusual capitals included.
    AnswerNextBox("btnCLose");
    QTest::mouseClick(c.c<QPushButton>("btnAbout"), Qt::LeftButton);
    // Opening the about window clears the notice of a new version.
    QVERIFY(!NewVersionAvailable);
    QCOMPARE(c.w.About()->windowTitle(), QString("About Sonavell64"));
  }

  void rendersFollowTempoAndBalance() {
    TCommandsWindow c;
    WriteThreeNoteSong(c.home / "long.mid", 4);  // six seconds
    QVERIFY(c.w.ReadMidiFile((c.home / "long.mid").string()));
    const std::vector<int16_t> normal = RenderToWav(c.w, c.home / "normal.wav");
    // Rules out a silent render, for which the comparison of lengths would mean little.
    QVERIFY(PeakOf(normal) > 1000);

    Press(c.c<TKnobScale>("imTempo"), 10);
    QCOMPARE(c.fake.Engine.TempoFactor.load(), 2.0f);
    const std::vector<int16_t> fast = RenderToWav(c.w, c.home / "fast.wav");
    // At double tempo the render needs half the samples; the check accepts anything between 0.45
    // and 0.55.
    const double ratio = double(fast.size()) / double(normal.size());
    QVERIFY2(std::abs(ratio - 0.5) < 0.05, qPrintable(QString::number(ratio)));

    // Balance fully left: the right side is silent, the left one sounds.
    QTest::mouseClick(c.c<QPushButton>("btnTempoReset"), Qt::LeftButton);
    c.c<QSlider>("tbPan")->setValue(-200);
    const std::vector<int16_t> left = RenderToWav(c.w, c.home / "left.wav");
    QCOMPARE(left.size(), normal.size());
    int peakL = 0, peakR = 0;
    // The samples alternate left and right, and i + 1 is kept inside the data. They are widened to
    // int first, where the absolute value of -32768 still fits.
    for (size_t i = 0; i + 1 < left.size(); i += 2) {
      peakL = std::max(peakL, std::abs(int(left[i])));
      peakR = std::max(peakR, std::abs(int(left[i + 1])));
    }
    QVERIFY(peakL > 1000);
    // Exactly 0 and not merely quiet, since at -200 the right gain is 0.
    QCOMPARE(peakR, 0);
  }

  void logosOpenTheirSites() {
    TCommandsWindow c;
    // Each logo opens its site as the build names it (https only), none while offline and none
    // when the build names none or one that is not https.
    for (const TWebSites& sites : {TWebSites{"https://maker.example/", "https://partner.example/sf"},
                                   TWebSites{"", "http://partner.example/"}}) {
      // Set before the clicks, so each round tests the logos against its own pair of addresses.
      SetWebSitesForTesting(sites);
      for (auto [logo, site] : {std::pair{"imLogo", sites.Maker}, {"imPartnerLogo", sites.Partner}}) {
        c.fake.Opened.clear();
        Offline = true;
        QTest::mouseClick(Child<QLabel>(c.w, logo), Qt::LeftButton);
        // Nothing was opened while offline, so the list is still empty for the online click and
        // needs no second clearing.
        QVERIFY2(c.fake.Opened.empty(), logo);
        Offline = false;
        QTest::mouseClick(Child<QLabel>(c.w, logo), Qt::LeftButton);
        // A search backwards from position 0 matches only at the start, so this is a test for the
        // prefix. An address with "http:" fails it at the fifth character and must open nothing.
        const std::vector<QUrl> want =
            site.rfind("https:", 0) == 0 ? std::vector<QUrl>{QUrl(QString::fromStdString(site))} : std::vector<QUrl>{};
        QCOMPARE(c.fake.Opened, want);
      }
    }
    // Ends the override, which belongs to the process and not to this test's window.
    SetWebSitesForTesting(std::nullopt);
  }
};

SV_WIDGET_TEST_MAIN(CommandsTest)
#include "commands_widgettest.moc"
