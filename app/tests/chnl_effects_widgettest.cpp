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
  t.Tempo(0, 500000).Control(0, 0, 7, 100).Control(0, 0, 10, 64).Control(0, 0, 91, 40).Control(0, 0, 7, 90);
  t.NoteOn(0, 0, 60, 100).NoteOn(0, 9, 36, 100).NoteOff(960, 0, 60).NoteOff(0, 9, 36);
  WriteWholeFile(path, smf.Bytes());
}

struct TChannelWindow {
  TChannelWindow() : w(fake.Make()) {
    WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
    WriteSong(home / "song.mid");
    StartWithViews(w);
    w.ReadMidiFile((home / "song.mid").string());
    w.btnChnlCtrl->click();
  }
  ~TChannelWindow() {
    w.Transport().StopPlayback();
    w.CloseEffectsViews();
    FreeVSTHost();
  }
  // The strip's "Effects" button for the channel index.
  TChnlEffectsForm& Open(int ch) {
    QTest::mouseClick(ChnlCtrls[ch]->btnFX, Qt::LeftButton);
    return *w.ChnlEffectsForm;
  }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
};

void Press(QWidget* w, int y) { QTest::mousePress(w, Qt::LeftButton, {}, QPoint(28, y)); }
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
    Offline = false;
    ArrChanged = false;
  }

  void pitchBySliderAndButtons() {
    TChannelWindow c;
    TChnlEffectsForm& f = c.Open(0);
    QVERIFY(f.isVisible());
    QVERIFY(f.isModal());
    QCOMPARE(f.windowTitle(), QString("Effects for MIDI channel 1"));
    QVERIFY(f.imPitchLevel->isEnabled());
    QCOMPARE(f.size(), QSize(1270, 376));

    Press(f.imPitchLevel, 13);
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{12});
    QCOMPARE(ChnlCtrls[0]->cPitch, int8_t{12});
    QCOMPARE(f.laPitchVal->text(), QString("12"));
    QCOMPARE(f.imPitchLevel->MarkerY(), 99 - 12 * 7.08);
    QVERIFY2(ArrChanged, "closing offers to save the new transposition");
    Release(f.imPitchLevel, 13);
    Press(f.imPitchLevel, 12);  // above the slider's range: the press does nothing
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{12});
    Release(f.imPitchLevel, 12);
    Press(f.imPitchLevel, 183);
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-11});
    Move(f.imPitchLevel, 184);
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-12});
    Move(f.imPitchLevel, 200);  // -14: ignored
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-12});
    Release(f.imPitchLevel, 200);
    Move(f.imPitchLevel, 120);  // no drag after the release
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-12});

    // The buttons stop at the ends.
    f.btnDecPitch->click();
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-12});
    f.btnIncPitch->click();
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{-11});
    f.btnResetPitch->click();
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{0});
    f.SetPitchValue(12);
    f.btnIncPitch->click();
    QCOMPARE(c.fake.Engine.cPitch[0].load(), int8_t{12});
    f.SetPitchValue(13);  // out of range: ignored
    QCOMPARE(f.laPitchVal->text(), QString("12"));
    // The next opening starts where the strip stands.
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    c.Open(0);
    QCOMPARE(f.laPitchVal->text(), QString("12"));
  }

  void drumChannelHasNoPitch() {
    TChannelWindow c;
    TChnlEffectsForm& f = c.Open(9);
    QCOMPARE(f.windowTitle(), QString("Effects for MIDI channel 10"));
    QVERIFY(!f.imPitchLevel->isEnabled());
    QVERIFY(!f.btnResetPitch->isEnabled());
    QVERIFY(!f.PitchActive());
    QCOMPARE(f.FrameEffects->Chnl(), 9);
    f.close();
    c.Open(0);
    QVERIFY(f.imPitchLevel->isEnabled());
  }

  void controllerGridInOrderOfAppearance() {
    TChannelWindow c;
    TChnlEffectsForm& f = c.Open(0);
    QAbstractItemModel* m = f.gridMidiCtrls->model();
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
    f.CCTimer();
    QCOMPARE(m->rowCount(), 4);
    QCOMPARE(m->data(m->index(3, 1)).toString(), QString("Mod Wheel (c)"));
    QVERIFY(f.CC_Timer->isActive());
    f.close();
    QVERIFY(!f.CC_Timer->isActive());
  }

  void faderLoudnessAndPanGoThroughTheStrip() {
    TChannelWindow c;
    TChnlEffectsForm& f = c.Open(0);
    TChnlCtrlFrame* strip = ChnlCtrls[0];
    QTest::mousePress(f.im_LinScale, Qt::LeftButton, {}, QPoint(45, 53));
    QVERIFY(f.im_LinScale->Glow());
    QCOMPARE(strip->im_LinScale->KnobY(), 53);
    QCOMPARE(f.im_LinScale->KnobY(), 53);
    QCOMPARE(c.fake.Engine.cVolume[0].load(), 1.5f);
    QCOMPARE(f.laVolume->text(), strip->laVolume->text());
    QTest::mouseMove(f.im_LinScale, QPoint(45, 98));
    QCOMPARE(strip->im_LinScale->KnobY(), 98);
    QTest::mouseRelease(f.im_LinScale, Qt::LeftButton, {}, QPoint(45, 98));
    QVERIFY(!f.im_LinScale->Glow());
    QVERIFY(ArrChanged);
    // The strip's own fader moves the window's too.
    QTest::mousePress(strip->im_LinScale, Qt::LeftButton, {}, QPoint(45, 188));
    QTest::mouseRelease(strip->im_LinScale, Qt::LeftButton, {}, QPoint(45, 188));
    QCOMPARE(f.im_LinScale->KnobY(), 188);

    // Loudness: the box flips the sign of the channel's amount; the window's amount is the strip's.
    QCOMPARE(Loudness(0).load(), -0.1f);
    QVERIFY(!f.popLoudness->isEnabled());
    QTest::mouseClick(f.cbLoudness, Qt::LeftButton, {}, QPoint(6, f.cbLoudness->height() / 2));
    QCOMPARE(Loudness(0).load(), 0.1f);
    QVERIFY(strip->cbLoudness->isChecked());
    QVERIFY(f.popLoudness->isEnabled() && strip->popLoudness->isEnabled());
    f.popLoudness->setCurrentIndex(2);
    emit f.popLoudness->activated(2);
    QCOMPARE(Loudness(0).load(), 0.3f);
    QCOMPARE(strip->popLoudness->currentText(), QString("0.3"));
    QTest::mouseClick(f.cbLoudness, Qt::LeftButton, {}, QPoint(6, f.cbLoudness->height() / 2));
    QCOMPARE(Loudness(0).load(), -0.3f);
    QVERIFY(!strip->cbLoudness->isChecked());

    f.tbPan->setValue(25);
    QCOMPARE(strip->Pan(), 25);
    QCOMPARE(strip->btnPan0->text(), QString("Pan: 0.50"));
  }

  void theStripTakesBackTheVstStates() {
    TChannelWindow c;
    TChnlEffectsForm& f = c.Open(0);
    QVERIFY(!f.FrameEffects->VstExpanded());
    QVERIFY(f.FrameEffects->VstChecked());
    f.FrameEffects->btnExpandVST->click();
    QTest::mouseClick(f.FrameEffects->expVSTEffects, Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY2(!c.fake.Engine.ChnlStrips[0].VSTEffsenabled, "the box is the channel's VST switch");
    QTest::mouseClick(f.btnClose, Qt::LeftButton);
    QVERIFY(!f.isVisible());
    QVERIFY(ChnlCtrls[0]->VSTEffsexpanded);
    QVERIFY(!c.fake.Engine.ChnlStrips[0].VSTEffsenabled);
    c.Open(0);
    QVERIFY(f.FrameEffects->VstExpanded());
    QVERIFY(!f.FrameEffects->VstChecked());
    // The channel's own effect objects: the panel is bound to bus 0.
    QTest::mouseClick(f.FrameEffects->cbCompEnabled, Qt::LeftButton, {}, QPoint(6, 8));
    QVERIFY(Compressors(0).Enabled);
    QVERIFY(!Compressors(-1).Enabled);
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
    QTest::mouseClick(Child<QToolButton>(f, "btnStop"), Qt::LeftButton);
    QVERIFY(!c.fake.Engine.Playing);
    QVERIFY(Child<QToolButton>(f, "btnPlay")->isVisible());
    SaveScreen(&f, "channel_effects");
  }
};

SV_WIDGET_TEST_MAIN(ChnlEffectsTest)
#include "chnl_effects_widgettest.moc"
