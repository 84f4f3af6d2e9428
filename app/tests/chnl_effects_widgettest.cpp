// The channel effects window behind a strip's "Effects" button: the pitch slider and its buttons,
// the fader, loudness and pan through the strip, the controller grid, the transport, and the
// VST list's states that the strip takes back.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/channel_strip.h"
#include "app/chnl_effects_form.h"
#include "app/effects_frame.h"
#include "app/gui_render_host.h"
#include "app/main_window.h"
#include "app/meter_widgets.h"
#include "app/pitch_slider.h"
#include "app/tests/main_window_test_support.h"
#include "common/app_state.h"
#include "program/program_state.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"
#include "synth/effects/compressor.h"
#include "synth/engine_state.h"
#include "synth/mixer.h"
#include "synth/sequencer.h"
#include "synth/vst/vst_host.h"

using namespace sv;
using namespace sv::test;

namespace {

// A song whose channel 1 sets controllers 7, 10 and 91 in that order before its note, and whose
// channel 10 plays drums.
void WriteSong(const std::filesystem::path& path) {
  SmfBuilder smf(1, 96);
  auto& t = smf.Track();
  // Controller 7 comes twice, 100 and then 90. The grid test expects one row for it, in its first
  // place and with the first value.
  t.Tempo(0, 500000).Control(0, 0, 7, 100).Control(0, 0, 10, 64).Control(0, 0, 91, 40).Control(0, 0, 7, 90);
  // Both notes last 960 ticks, 10 quarters of 96 ticks. At 500000 microseconds per quarter that is
  // 5 seconds, which leaves the transport test time to pause and stop while the song runs.
  t.NoteOn(0, 0, 60, 100).NoteOn(0, 9, 36, 100).NoteOff(960, 0, 60).NoteOff(0, 9, 36);
  WriteWholeFile(path, smf.Bytes());
}

// The main window with a sound font, a loaded song and the channel strips opened. The files are
// written before the window starts. Tests keep pointers to the effects window's controls across a
// close and a second Open, so they rely on the main window reusing one form for all channels.
struct TChannelWindow {
  TChannelWindow() : w(fake.Make()) {
    WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
    WriteSong(home / "song.mid");
    StartWithViews(w);
    w.ReadMidiFile((home / "song.mid").string());
    Child<QToolButton>(w, "btnChnlCtrl")->click();
  }
  // Runs before the members are destroyed, so the main window still exists here, and also when a
  // failed check leaves a test early. Playback is stopped first, then the effects views close, and
  // the plug-in host goes last.
  ~TChannelWindow() {
    w.Transport().StopPlayback();
    w.CloseEffectsViews();
    FreeVSTHost();
  }
  // The strip's "Effects" button for the channel index.
  TChnlEffectsForm& Open(int ch) {
    // The window is modal, yet the click returns while it is open, so a test can go on working
    // with it without a queued timer.
    QTest::mouseClick(Child<QPushButton>(*w.ChannelStrips()[ch], "btnFX"), Qt::LeftButton);
    return *w.ChannelEffects();
  }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
};

void Press(QWidget* w, int y) { QTest::mousePress(w, Qt::LeftButton, {}, QPoint(28, y)); }
// A drag step built by hand: no button caused the event, but the left one is reported as held. It
// says so even after a Release, so a slider that ignores it then must be keeping its own drag
// state.
void Move(QWidget* w, int y) {
  QMouseEvent e(QEvent::MouseMove, QPointF(28, y), w->mapToGlobal(QPointF(28, y)), Qt::NoButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void Release(QWidget* w, int y) { QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(28, y)); }

}  // namespace

class ChnlEffectsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // These globals outlive a test. A changed arrangement left by the test before would make the
    // ArrChanged checks pass without a change.
    Offline = false;
    ArrChanged = false;
  }

  void pitchBySliderAndButtons() {
    TChannelWindow c;
    TChnlEffectsForm& f = c.Open(0);
    auto* pitch = Child<TPitchSlider>(f, "imPitchLevel");
    auto* pitchText = Child<QLabel>(f, "laPitchVal");
    auto* up = Child<QToolButton>(f, "btnIncPitch");
    QVERIFY(f.isVisible());
    QVERIFY(f.isModal());
    QCOMPARE(f.windowTitle(), QString("Effects for MIDI channel 1"));
    QVERIFY(pitch->isEnabled());
    QCOMPARE(f.size(), QSize(1270, 376));

    // Zero lies at y 99 and a semitone is 7.08 pixels high: (99 - 13) / 7.08 = 12.1, which gives
    // 12.
    Press(pitch, 13);
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{12});
    QCOMPARE(c.w.ChannelStrips()[0]->cPitch, int8_t{12});
    QCOMPARE(pitchText->text(), QString("12"));
    // The marker stands at the place of the whole semitone, 99 - 84.96 = 14.04, and not at the
    // pressed 13.
    QCOMPARE(pitch->MarkerY(), 99 - 12 * 7.08);
    QVERIFY2(ArrChanged, "closing offers to save the new transposition");
    Release(pitch, 13);
    Press(pitch, 12);  // above the slider's range: the press does nothing
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{12});
    Release(pitch, 12);
    // The fraction is cut off, not rounded: (99 - 183) / 7.08 = -11.86 gives -11. One pixel lower
    // the quotient is -12.006, and the value becomes -12.
    Press(pitch, 183);
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-11});
    Move(pitch, 184);
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-12});
    Move(pitch, 200);  // -14: ignored
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-12});
    Release(pitch, 200);
    // Height 120 would stand for -2, so a drag that was still alive would show in the value.
    Move(pitch, 120);  // no drag after the release
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-12});

    // The buttons stop at the ends.
    Child<QToolButton>(f, "btnDecPitch")->click();
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-12});
    up->click();
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-11});
    Child<QPushButton>(f, "btnResetPitch")->click();
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{0});
    // Sets the top value directly, so that the next click on the up button has nowhere to go.
    f.SetPitchValue(12);
    up->click();
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{12});
    f.SetPitchValue(13);  // out of range: ignored
    QCOMPARE(pitchText->text(), QString("12"));
    // The next opening starts where the strip stands.
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    // The label fetched before the close is read again here, which works because the form is the
    // same object.
    c.Open(0);
    QCOMPARE(pitchText->text(), QString("12"));
  }

  void drumChannelHasNoPitch() {
    TChannelWindow c;
    TChnlEffectsForm& f = c.Open(9);
    auto* pitch = Child<TPitchSlider>(f, "imPitchLevel");
    QCOMPARE(f.windowTitle(), QString("Effects for MIDI channel 10"));
    QVERIFY(!pitch->isEnabled());
    QVERIFY(!Child<QPushButton>(f, "btnResetPitch")->isEnabled());
    QVERIFY(!f.PitchActive());
    QCOMPARE(Child<TFrameEffects>(f, "FrameEffects")->Chnl(), 9);
    f.close();
    // The form was last set up for drums, so opening it for channel index 0 has to switch the
    // pitch controls on again.
    c.Open(0);
    QVERIFY(pitch->isEnabled());
  }

  void controllerGridInOrderOfAppearance() {
    TChannelWindow c;
    TChnlEffectsForm& f = c.Open(0);
    auto* timer = Child<QTimer>(f, "CC_Timer");
    QAbstractItemModel* m = Child<QTableView>(f, "gridMidiCtrls")->model();
    // Four controller events but three rows, since the second volume event adds none.
    QCOMPARE(m->rowCount(), 3);
    const std::tuple<int, const char*, int> rows[] = {{7, "Volume (c)", 100}, {10, "Pan position (c)", 64}, {91, "Reverb Level", 40}};
    int r = 0;
    for (const auto& [cc, name, value] : rows) {
      QCOMPARE(m->data(m->index(r, 0)).toInt(), cc);
      QCOMPARE(m->data(m->index(r, 1)).toString(), QString(name));
      QCOMPARE(m->data(m->index(r, 2)).toInt(), value);
      ++r;
    }
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("Name"));
    QVERIFY(!(m->flags(m->index(0, 2)) & Qt::ItemIsEditable));
    // Live mode adds controllers while the window is open: the next refresh shows them.
    ChnlCCValues[0][1] = {33, 3};
    ChnlCCCount[0] = 4;
    // Called directly, so the test need not wait for the timer to fire.
    f.CCTimer();
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(m->data(m->index(3, 1)).toString(), QString("Mod Wheel (c)"));
    QVERIFY(timer->isActive());
    f.close();
    // The refresh timer runs only while the window is open.
    QVERIFY(!timer->isActive());
  }

  // The user keeps the changed song at the question: nothing of the other file shows in its window.
  void cancelToOpeningAnotherFileKeepsTheSongsControllers() {
    TChannelWindow c;
    const std::filesystem::path other = c.home / "other.mid";
    SmfBuilder smf(1, 96);
    // The other song differs in its controllers, their order and its volume of 50, so any part of
    // it that slipped in would show in the checks below.
    smf.Track().Control(0, 0, 1, 33).Control(0, 0, 74, 20).Control(0, 0, 7, 50).NoteOn(0, 0, 62, 90).NoteOff(96, 0, 62);
    WriteWholeFile(other, smf.Bytes());
    // A click on the pan button marks the song as changed, which brings up the question when
    // another file is opened.
    QTest::mouseClick(Child<QPushButton>(*c.w.ChannelStrips()[0], "btnPan0"), Qt::LeftButton);
    QVERIFY(ArrChanged);
    // Both answers are laid out before the click, which runs through the file choice and the
    // question before it returns.
    c.fake.OpenAnswers.push_back(QString::fromStdString(other.string()));
    AnswerNextBox("btnCancel");
    QTest::mouseClick(TopChild<QToolButton>(c.w, "btnOpenMidi"), Qt::LeftButton);
    QCOMPARE(MidiIO->Filename, (c.home / "song.mid").string());
    QVERIFY(ArrChanged);

    TChnlEffectsForm& f = c.Open(0);
    QAbstractItemModel* m = Child<QTableView>(f, "gridMidiCtrls")->model();
    QCOMPARE(m->rowCount(), 3);
    for (const auto& [row, cc] : {std::pair{0, 7}, {1, 10}, {2, 91}}) QCOMPARE(m->data(m->index(row, 0)).toInt(), cc);
    // The highest volume event of the first song, 100 against its later 90; the other song would
    // have left 50.
    QCOMPARE(ChnlMaxVolume[0], int16_t{100});
    SaveScreen(&f, "chnl_effects_after_cancelled_open");
    f.close();
  }

  void faderLoudnessAndPanGoThroughTheStrip() {
    TChannelWindow c;
    TChnlEffectsForm& f = c.Open(0);
    TChnlCtrlFrame* strip = c.w.ChannelStrips()[0];
    auto* fader = Child<TVolumeFader>(f, "im_LinScale");
    auto* stripFader = Child<TVolumeFader>(*strip, "im_LinScale");
    auto* amount = Child<QComboBox>(f, "popLoudness");
    auto* loudness = Child<QCheckBox>(f, "cbLoudness");
    auto* stripLoudness = Child<QCheckBox>(*strip, "cbLoudness");
    auto* stripAmount = Child<QComboBox>(*strip, "popLoudness");
    // The fader runs over 90 pixels for each 1.0 of volume, with 1.0 at y 98, so y 53 gives 1 + 45
    // / 90 = 1.5.
    QTest::mousePress(fader, Qt::LeftButton, {}, QPoint(45, 53));
    QVERIFY(fader->Glow());
    QCOMPARE(stripFader->KnobY(), 53);
    QCOMPARE(fader->KnobY(), 53);
    QCOMPARE(c.fake.Engine.cVolume[0].load(), 1.5f);
    QCOMPARE(Child<QLabel>(f, "laVolume")->text(), Child<QLabel>(*strip, "laVolume")->text());
    QTest::mouseMove(fader, QPoint(45, 98));
    QCOMPARE(stripFader->KnobY(), 98);
    QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(45, 98));
    QVERIFY(!fader->Glow());
    QVERIFY(ArrChanged);
    // The strip's own fader moves the window's too.
    QTest::mousePress(stripFader, Qt::LeftButton, {}, QPoint(45, 188));
    QTest::mouseRelease(stripFader, Qt::LeftButton, {}, QPoint(45, 188));
    QCOMPARE(fader->KnobY(), 188);

    // Loudness: the box flips the sign of the channel's amount; the window's amount is the strip's.
    QCOMPARE(Loudness(0).load(), -0.1f);
    QVERIFY(!amount->isEnabled());
    // A check box toggles only when its indicator or text is hit, so the click goes near the left
    // edge instead of the middle.
    QTest::mouseClick(loudness, Qt::LeftButton, {}, QPoint(6, loudness->height() / 2));
    QCOMPARE(Loudness(0).load(), 0.1f);
    QVERIFY(stripLoudness->isChecked());
    QVERIFY(amount->isEnabled() && stripAmount->isEnabled());
    amount->setCurrentIndex(2);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it itself.
    emit amount->activated(2);
    QCOMPARE(Loudness(0).load(), 0.3f);
    QCOMPARE(stripAmount->currentText(), QString("0.3"));
    // Switching off negates the chosen 0.3 and does not fall back to 0.1.
    QTest::mouseClick(loudness, Qt::LeftButton, {}, QPoint(6, loudness->height() / 2));
    QCOMPARE(Loudness(0).load(), -0.3f);
    QVERIFY(!stripLoudness->isChecked());

    // The window's pan slider takes 25 for 0.50, so 50 is full right here; the slider of the
    // master controls needs 100 for the same text.
    Child<QSlider>(f, "tbPan")->setValue(25);
    QCOMPARE(strip->Pan(), 25);
    QCOMPARE(Child<QPushButton>(*strip, "btnPan0")->text(), QString("Pan: 0.50"));
  }

  void theStripTakesBackTheVstStates() {
    TChannelWindow c;
    TChnlEffectsForm& f = c.Open(0);
    auto* panel = Child<TFrameEffects>(f, "FrameEffects");
    QVERIFY(!panel->VstExpanded());
    QVERIFY(panel->VstChecked());
    Child<QToolButton>(*panel, "btnExpandVST")->click();
    QTest::mouseClick(Child<QCheckBox>(*panel, "expVSTEffects"), Qt::LeftButton, {}, QPoint(6, 8));
    // The switch acts on the engine at once, before the window closes. The expanded state is read
    // from the strip only after the close.
    QVERIFY2(!c.fake.Engine.ChnlStrips[0].VSTEffsenabled, "the box is the channel's VST switch");
    QTest::mouseClick(Child<QPushButton>(f, "btnClose"), Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QVERIFY(c.w.ChannelStrips()[0]->VSTEffsexpanded);
    QVERIFY(!c.fake.Engine.ChnlStrips[0].VSTEffsenabled);
    // The reopened panel has to take both states from the channel, the expanded list and the
    // cleared box.
    c.Open(0);
    QVERIFY(panel->VstExpanded());
    QVERIFY(!panel->VstChecked());
    // The channel's own effect objects: the panel is bound to bus 0.
    QTest::mouseClick(Child<QCheckBox>(*panel, "cbCompEnabled"), Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(Compressors(0).Enabled);
    // Index -1 is the master's compressor, which a panel bound to the wrong bus would have
    // switched on.
    QVERIFY(!Compressors(-1).Enabled);
    // The effect object outlives the window, so it is put back for the tests that follow.
    Compressors(0).Enabled = false;
  }

  void transportFollowsTheMainWindow() {
    TChannelWindow c;
    TChnlEffectsForm& f = c.Open(0);
    QVERIFY(Child<QToolButton>(f, "btnPlay")->isVisible() && Child<QToolButton>(f, "btnPlay")->isEnabled());
    QVERIFY(!Child<QToolButton>(f, "btnStop")->isVisible());
    QTest::mouseClick(Child<QToolButton>(f, "btnPlay"), Qt::LeftButton);
    QVERIFY(c.fake.Engine.Playing);
    // The run under way first: a stop before the sequencer starts its run does not end here.
    QVERIFY(WaitFor([&] { return c.w.Transport().RenderHost().FollowTick() > 0; }, 20000));
    QVERIFY(Child<QToolButton>(f, "btnStop")->isVisible());
    QVERIFY(!Child<QToolButton>(f, "btnPlay")->isVisible());
    QVERIFY(Child<QToolButton>(f, "btnPause")->isEnabled());
    QTest::mouseClick(Child<QToolButton>(f, "btnPause"), Qt::LeftButton);
    QVERIFY(c.fake.Engine.Paused);
    QVERIFY(Child<QToolButton>(f, "btnPause")->isChecked());
    // Stop is pressed while paused, so this also covers leaving the pause without resuming.
    QTest::mouseClick(Child<QToolButton>(f, "btnStop"), Qt::LeftButton);
    QVERIFY(!c.fake.Engine.Playing);
    QVERIFY(Child<QToolButton>(f, "btnPlay")->isVisible());
    SaveScreen(&f, "channel_effects");
  }
};

SV_WIDGET_TEST_MAIN(ChnlEffectsTest)
#include "chnl_effects_widgettest.moc"
