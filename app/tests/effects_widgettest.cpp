// The master effects panel by mouse: the knobs, the "Enabled" boxes and what they do to a render,
// the named presets, and the defaults that "Save all effects as default" stores for the next start.
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "app/effects_frame.h"
#include "app/gui_render_host.h"
#include "app/knob_widget.h"
#include "app/main_effect_settings.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "program/program_state.h"
#include "program/settings_store.h"
#include "song/midi_io.h"
#include "synth/effects/chorus.h"
#include "synth/effects/compressor.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"
#include "synth/effects/tests/chorus_swing.h"
#include "synth/mixer.h"
#include "synth/render_host.h"
#include "synth/sequencer.h"
#include "synth/vst/vst_host.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

namespace {

// The index under which the accessors such as Compressors() and MVerbs() give the master bus's
// object; the helpers below read through it what the panel has written.
constexpr int kMaster = -1;

// The main window with its views, the deferred start done. demo: the program's own data (the GM
// SoundFont and the demo song); else a small SoundFont and the 3-note song.
struct TEffectsWindow {
  // The data and the settings file are written before StartWithViews, so that the start finds
  // them. The two keys set after the callback win over what it wrote, even when it loads a whole
  // stored file, as the test of the defaults does.
  explicit TEffectsWindow(bool demo = false, const std::function<void(TIniFile&)>& settings = {}) : w(fake.Make()) {
    if (demo)
      LinkProgramData(home.DataFolder());
    else
      WriteLoopedSoundFont(home.DataFolder() / "Velorin2.sf2");
    WriteThreeNoteSong(home / "three.mid");
    if (settings) {
      TIniFile ini;
      settings(ini);
      ini.WriteInteger("Files", "Output format", 0);
      ini.WriteInteger("Options", "Language", 0);
      // A new home need not have the folder of the settings file yet, and saving needs it.
      fs::create_directories(home.ConfigFile().parent_path());
      ini.SaveToFile(home.ConfigFile().string());
    }
    StartWithViews(w);
    Child<QToolButton>(w, "btnEffects")->click();
  }
  // The body runs while the members are still alive, so the effects views close and the VST host
  // is freed before the window and the fake engine go.
  ~TEffectsWindow() {
    w.CloseEffectsViews();
    FreeVSTHost();
  }
  // Dereferences the frame without a check; the constructor has clicked btnEffects before any test
  // can call this.
  TFrameEffects& P() { return *w.MasterEffectsFrame(); }
  bool OpenSong() { return w.ReadMidiFile((home / "three.mid").string()); }

  // Each render gets a file name of its own, so a later one does not overwrite the dry one it is
  // compared with.
  std::vector<int16_t> Render() { return RenderToWav(w, home / ("render" + std::to_string(++renders) + ".wav")); }

  // The order of these members matters: the window is built from fake, so fake comes before it,
  // and as destruction runs backwards the window goes first and the home folder after it.
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
  int renders = 0;
};

// A knob and the label under it, found by name as the user sees them.
TEffectKnob* KnobOf(TFrameEffects& p, int k) { return Child<TEffectKnob>(p, qPrintable(QString("imKnob%1").arg(k))); }
QLabel* KnobLabelOf(TFrameEffects& p, int k) { return Child<QLabel>(p, qPrintable(QString("laKnob%1").arg(k))); }
// A preset row's add and remove buttons.
QToolButton* AddPresetButton(TFrameEffects& p, int section) {
  return Child<QToolButton>(p, qPrintable(QString("btnAddPreset%1").arg(section)));
}
QToolButton* DelPresetButton(TFrameEffects& p, int section) {
  return Child<QToolButton>(p, qPrintable(QString("btnDelPreset%1").arg(section)));
}

// In the panel's coordinates, not the knob's, because Send delivers the mouse events to the panel.
QPointF Centre(TFrameEffects& p, Knob k) { return QPointF(KnobOf(p, k)->mapTo(&p, KnobOf(p, k)->rect().center())); }

// Follows Qt's convention: a move names no button and only lists those held, while a release names
// the left button but no longer lists it as held. sendEvent returns after the event is handled, so
// a test can check the result on its next line.
void Send(TFrameEffects& p, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, pos, p.mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&p, &e);
}

// A drag on knob k: pressed at its centre, then moved by each step (pixels, up positive; half
// pixels allowed), released unless held.
void DragKnob(TFrameEffects& p, Knob k, std::initializer_list<double> steps, bool release = true) {
  // The panel turns a knob 2 degrees for each pixel, so 67.5 pixels from the low end give 135
  // degrees. The steps add up, each starting where the last one left the pointer.
  QPointF at = Centre(p, k);
  Send(p, QEvent::MouseMove, at, Qt::NoButton);
  Send(p, QEvent::MouseButtonPress, at, Qt::LeftButton);
  for (double dy : steps) {
    // Widget coordinates grow downwards, so a move up lowers y.
    at.ry() -= dy;
    Send(p, QEvent::MouseMove, at, Qt::LeftButton);
  }
  if (release) Send(p, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// What each knob writes, read back from the master bus's objects.
double KnobObjectValue(Knob k) {
  const TCompressorState& c = Compressors(kMaster);
  const TChorusEngine& ch = ChorusEngines(kMaster);
  switch (k) {
    case kGain: return c.PreGain;
    case kThreshold: return c.Threshold;
    case kKnee: return c.Knee;
    case kRatio: return c.Ratio;
    case kAttack: return c.Attack;
    case kRelease: return c.Release;
    case kLFO1Mix: return ch.Chorus1Mix;
    case kLFO1Fq: return ch.Chorus1Fq;
    case kLFO2Mix: return ch.Chorus2Mix;
    case kLFO2Fq: return ch.Chorus2Fq;
    case kRevMix: return MVerbs(kMaster).Mix;
    case kBassLvl: return Equalizers(kMaster).Gains[0];
    case kMidLvl: return Equalizers(kMaster).Gains[1];
    case kTrebleLvl: return Equalizers(kMaster).Gains[2];
    // NaN is within no tolerance of a number, so a knob without a case here fails the comparisons
    // instead of slipping through.
    default: return NAN;
  }
}

std::array<QComboBox*, 3> PresetBoxes(TFrameEffects& p) {
  return {Child<QComboBox>(p, "pboxComprPresets"), Child<QComboBox>(p, "pboxChorusPresets"),
          Child<QComboBox>(p, "pboxEQPresets")};
}

// The user picks the item (another one first: picking the selected one changes nothing).
void ChoosePreset(QComboBox* box, const QString& text) {
  // findText gives -1 for a missing item. The check then leaves only this helper, with the failure
  // recorded, and the calling test goes on.
  const int index = box->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  box->setCurrentIndex(-1);
  box->setCurrentIndex(index);
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is raised by hand.
  emit box->activated(index);
}

}  // namespace

// Drives the panel as a user would and then looks at three places: the widgets, the master bus's
// effect objects, and the sound or the stored settings. QtTest runs each private slot as a test,
// with init before it. The effect objects are global and outlive a test's window, so without that
// reset one test would start with the knob values of another.
class EffectsTest : public QObject {
  Q_OBJECT

 private slots:

  void init() {
    Offline = false;
    InitCompressorStates();
    InitChorusEngines();
    InitEqualizers(true);
    MVerbs(kMaster).Enabled = false;
    SetUserDecimalSeparatorForTesting(0);
  }

  void knobsTurnFromEndToEnd() {
    TEffectsWindow e;
    TFrameEffects& p = e.P();
    for (int k = kGain; k < kKnobCount; ++k) {
      const Knob knob = static_cast<Knob>(k);
      Compressors(kMaster).Changed = false;
      // Down past the end: 0 degrees; half-way up: 135; up past the end: 270.
      DragKnob(p, knob, {-300});
      // 300 pixels are 600 degrees, more than the 270 a knob has, so it ends at 0 wherever it
      // stood before.
      QCOMPARE(KnobOf(p, k)->Angle(), 0.0);
      QCOMPARE(KnobObjectValue(knob), KnobValueAt(knob, 0));
      // The release of the drag above has set the flag for the compressor's knobs; it is cleared
      // so that the check during the held drag means something.
      Compressors(kMaster).Changed = false;
      DragKnob(p, knob, {67.5}, false);
      QCOMPARE(KnobOf(p, k)->Angle(), 135.0);
      // A tolerance, because the objects hold floats while KnobValueAt is compared in double.
      QVERIFY2(std::abs(KnobObjectValue(knob) - KnobValueAt(knob, 135)) < 1e-6, qPrintable(QString::number(k)));
      QCOMPARE(KnobLabelOf(p, k)->text(), QString::fromStdString(KnobLabel(knob, KnobObjectValue(knob))));
      QVERIFY2(!Compressors(kMaster).Changed, "the coefficients wait for the release");
      // DragKnob left the button down; without this release the next drag would begin inside the
      // old one.
      Send(p, QEvent::MouseButtonRelease, Centre(p, knob), Qt::NoButton);
      DragKnob(p, knob, {300});
      QCOMPARE(KnobOf(p, k)->Angle(), 270.0);
      QVERIFY2(std::abs(KnobObjectValue(knob) - KnobValueAt(knob, 270)) < 1e-6, qPrintable(QString::number(k)));
      if (IsCompressorKnob(knob)) QVERIFY(Compressors(kMaster).Changed);
      // mdowny holds -1 while no drag is on; together with Selected it shows that the release
      // ended the drag completely.
      QCOMPARE(p.mdowny, -1.0f);
      QCOMPARE(p.Selected, kNone);
    }
    QCOMPARE(Compressors(kMaster).Threshold.load(), 10.0f);
    QCOMPARE(KnobLabelOf(p, kThreshold)->text(), QString("10.0 dB"));
  }

  void chorusRatesShownAreTheRatesPlayed() {
    // Never set, the panel shows the rates the lines start at; a rate turned is the rate played.
    TEffectsWindow e;
    TFrameEffects& p = e.P();
    // KnobAngleOf goes from a value to its angle, the opposite way to KnobValueAt, so this
    // compares the panel with the engine's own start rates.
    QCOMPARE(KnobOf(p, kLFO1Fq)->Angle(), KnobAngleOf(kLFO1Fq, kChorus1InitRate));
    QCOMPARE(KnobOf(p, kLFO2Fq)->Angle(), KnobAngleOf(kLFO2Fq, kChorus2InitRate));
    QCOMPARE(KnobLabelOf(p, kLFO1Fq)->text(), QString("0.5 Hz"));
    QCOMPARE(KnobLabelOf(p, kLFO2Fq)->text(), QString("0.8 Hz"));
    TChorusEngine& chorus = ChorusEngines(kMaster);
    chorus.Enabled = true;
    chorus.Init(44100);  // as a run starts
    // The rate is measured from the pitch swing of the wet sound, not read from a field, so a rate
    // that is shown but not played would fail. Measuring is inexact, hence the 5 percent.
    QVERIFY(std::abs(WetPitchSwing(chorus).RateHz - kChorus1InitRate) < 0.05 * kChorus1InitRate);
    DragKnob(p, kLFO1Fq, {27});  // 54 degrees on: 2.5 Hz
    QCOMPARE(KnobLabelOf(p, kLFO1Fq)->text(), QString("2.5 Hz"));
    chorus.Init(44100);
    // The engine was set up again after the drag, so this also shows that Init keeps a rate the
    // user turned.
    const double heard = WetPitchSwing(chorus).RateHz;
    QVERIFY2(std::abs(heard - chorus.Chorus1Fq) < 0.05 * chorus.Chorus1Fq, qPrintable(QString::number(heard)));
  }

  void dragsClampAndEqualizerGainsRound() {
    TEffectsWindow e;
    TFrameEffects& p = e.P();
    // From 0, 2.25 pixels up: 4.5 degrees, -14.5 dB, stored as -14 (half to even).
    DragKnob(p, kBassLvl, {-300, 2.25});
    // The equalizer's 30 dB spread over 270 degrees makes 9 degrees a dB: 4.5 degrees above -15 is
    // -14.5. Rounding half away from zero would give -15 here.
    QCOMPARE(static_cast<int>(Equalizers(kMaster).Gains[0]), -14);
    QCOMPARE(KnobLabelOf(p, kBassLvl)->text(), QString("-14 dB"));
    // Past the end the rest of the move is lost; the next move goes on from the new position.
    DragKnob(p, kKnee, {300, 50, -5});
    // 300 up stops at 270 degrees, the 50 after it add nothing, and 5 down take 10 degrees off:
    // 260. Had the surplus been kept, the knob would still stand at its end.
    QCOMPARE(KnobOf(p, kKnee)->Angle(), 260.0);
    // Leaving the panel ends a drag as a release does: the compressor takes the values.
    Compressors(kMaster).Changed = false;
    // Held, so that no release has set Changed before the leave event does.
    DragKnob(p, kAttack, {-300, 10}, false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&p, &leave);
    QCOMPARE(p.mdowny, -1.0f);
    QVERIFY(Compressors(kMaster).Changed);
    // 10 pixels up from the end are 20 of the 270 degrees, which is an attack of about 0.074.
    QCOMPARE(Compressors(kMaster).Attack.load(), static_cast<float>(20.0 / 270));
  }

  void sectionsChangeTheRender() {
    TEffectsWindow e;
    QVERIFY(e.OpenSong());
    TFrameEffects& p = e.P();
    // The reference for every section: rendered before a box is ticked. The peak check after it
    // keeps two silent renders from being compared.
    const auto dry = e.Render();
    QVERIFY(PeakOf(dry) > 1000);
    struct Section {
      const char* name;
      QCheckBox* box;
      Knob knob;  // turned to the middle first, so that the section does something
    };
    for (const Section& s : {Section{"reverb", Child<QCheckBox>(p, "cbReverbEnabled"), kRevMix},
                             Section{"chorus", Child<QCheckBox>(p, "cbChorusEnabled"), kLFO1Mix},
                             Section{"compressor", Child<QCheckBox>(p, "cbCompEnabled"), kThreshold},
                             Section{"equalizer", Child<QCheckBox>(p, "cbEqualizerEnabled"), kMidLvl}}) {
      // 50 pixels from the low end are 100 degrees. For the middle equalizer knob that is -15 +
      // 100 / 9, about -3.9, rounded to -4 dB, so the render has to differ.
      DragKnob(p, s.knob, {-300, 50});
      // Cleared after the drag, so that the mark checked below comes from the click on the box.
      ArrChanged = false;
      ClickBox(s.box);
      QVERIFY2(s.box->isChecked(), s.name);
      QVERIFY2(ArrChanged, s.name);
      QVERIFY2(KnobOf(p, s.knob)->Glow(), s.name);
      const auto wet = e.Render();
      // A section changes the samples but not the length; the reverb adds no tail to the file.
      QCOMPARE(wet.size(), dry.size());
      QVERIFY2(wet != dry, s.name);
      // Off again before the next section, so that each is compared with the dry render on its
      // own.
      ClickBox(s.box);
      QVERIFY2(!KnobOf(p, s.knob)->Glow(), s.name);
    }
    QVERIFY(!Compressors(kMaster).Enabled && !MVerbs(kMaster).Enabled && !ChorusEngines(kMaster).Enabled);
    QVERIFY(!Equalizers(kMaster).Enabled);

    // The reverb programs: Cupboard 1, Dark 2, Club 3, Stadium 4, Subtle 0.
    const std::pair<QRadioButton*, int> programs[] = {
        {Child<QRadioButton>(p, "rbCupboardRV"), 1}, {Child<QRadioButton>(p, "rbDarkRV"), 2},
        {Child<QRadioButton>(p, "rbClubRV"), 3},     {Child<QRadioButton>(p, "rbStadiumRV"), 4},
        {Child<QRadioButton>(p, "rbSubtleRV"), 0}};
    // Program 0 is tried last, straight after 4, so it cannot pass merely by being the value at
    // the start.
    for (const auto& [button, program] : programs) {
      // Clicks near the left edge, where the button's mark is. A radio button reacts only on its
      // mark and text, and the centre of a wide one may lie beyond them.
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
      QCOMPARE(MVerbs(kMaster).currProgNum.load(), program);
    }
  }

  void aRatioDragActsOnlyOnItsRelease() {
    // While a song plays the compressor keeps its coefficients until the drag ends; the master
    // peak of each block shows it.
    TEffectsWindow e;
    WriteThreeNoteSong(e.home / "long.mid", 40);
    QVERIFY(e.w.ReadMidiFile((e.home / "long.mid").string()));
    TFrameEffects& p = e.P();
    DragKnob(p, kThreshold, {-300});
    // With the threshold at its lowest the song lies above it, so the ratio alone decides whether
    // the compressor is heard.
    DragKnob(p, kRatio, {-300});  // ratio 0: no compression
    ClickBox(Child<QCheckBox>(p, "cbCompEnabled"));
    e.w.Transport().btnPlayClick();
    // 2048 frames at 120 beats a minute and 96 ticks a beat: 8.9 ticks a block.
    auto blocksLater = [&](int blocks) {
      // Counts blocks by the song position: 9 ticks is the block length of 8.9 rounded up, so 20
      // blocks wait for more than 180 ticks, which is at least 20 whole blocks. Gives false if the
      // position does not get there in time.
      const int from = e.w.Transport().RenderHost().FollowTick();
      return WaitFor([&] { return e.w.Transport().RenderHost().FollowTick() > from + blocks * 9; }, 20000);
    };
    QVERIFY(blocksLater(20));
    // The level with the compressor on but without effect, taken after 20 blocks so that the start
    // of the song is past. Both comparisons below refer to it.
    const float open = PeakL;
    QVERIFY(open > 1000);
    // The ratio goes to its top end with the button still down. For 10 blocks the peak has to stay
    // within 2 percent, although the knob's value has changed already.
    DragKnob(p, kRatio, {300}, false);
    QVERIFY(blocksLater(10));
    QVERIFY2(std::abs(PeakL - open) < open * 0.02f, qPrintable(QString("%1 %2").arg(PeakL).arg(open)));
    Send(p, QEvent::MouseButtonRelease, Centre(p, kRatio), Qt::NoButton);
    // Waits instead of checking at once, because the new coefficients show only in the peak of a
    // later block. The 10 percent lies well above the 2 allowed during the drag.
    QVERIFY(WaitFor([&] { return std::abs(PeakL - open) > open * 0.1f; }, 20000));
    // Ends playback before the window and the engine behind it are destroyed.
    e.w.Transport().StopPlayback();
  }

  void presetsApplyOnlyWhatParses() {
    struct Case {
      const char* section;
      const char* text;
      std::vector<double> expected;  // PreGain..Release, mixes and rates, or the three gains
    };
    // A field that is skipped leaves the default, so the expected values mix both: the
    // compressor's defaults are 0, -30, 30, 12, 0.005 and 0.25, as in the case of 5 fields. In the
    // last chorus case the mix of 1.5 and the infinite rate are skipped, which leaves 0 and 0.5
    // between the 0.1 and the 3 that were taken. Comma and point both serve as decimal sign, even
    // within one preset.
    const std::vector<Case> cases = {
        {"Eff compressor", "1,5;-20;10;4;0.25;0.5", {1.5, -20, 10, 4, 0.25, 0.5}},
        {"Eff compressor", "1.5;-20;10;4;0,25;0,5", {1.5, -20, 10, 4, 0.25, 0.5}},
        {"Eff compressor", "nan;-60;10;4;0.25;0.5", {0, -30, 10, 4, 0.25, 0.5}},  // NaN and -60 dB skipped
        {"Eff compressor", "2;-20;10;4;0.25", {0, -30, 30, 12, 0.005, 0.25}},     // 5 fields: nothing
        {"Eff chorus", "0.1;0.25;2", {0.5, 0, 0.5, 0.83}},                         // 3 fields: nothing
        {"Eff chorus", "0.1;0.25;2;3;1", {0.1, 0.25, 2, 3}},                       // 5: the first four
        {"Eff chorus", "0.1;1.5;inf;3", {0.1, 0, 0.5, 3}},
        {"Eff EQ", "200;100;-4", {0, 15, -4}},  // 200 skipped, 100 limited to 15 dB
    };
    // Numbers the presets P0 to P7 while the constructor runs the callback. It is set back to 0
    // before the loop, so that each case picks the preset written from it.
    int n = 0;
    TEffectsWindow e(false, [&](TIniFile& ini) {
      for (const Case& c : cases) ini.WriteString(c.section, "P" + std::to_string(n++), c.text);
    });
    TFrameEffects& p = e.P();
    n = 0;
    for (const Case& c : cases) {
      // Back to the defaults before each case; otherwise a skipped field would show the value of
      // the case before. SetAllValues then brings the knobs in line with the objects.
      InitCompressorStates();
      InitChorusEngines();
      InitEqualizers(true);
      p.SetAllValues(kMaster);
      const std::string section = c.section;
      QComboBox* box = section == "Eff compressor" ? Child<QComboBox>(p, "pboxComprPresets")
                       : section == "Eff chorus"   ? Child<QComboBox>(p, "pboxChorusPresets")
                                                   : Child<QComboBox>(p, "pboxEQPresets");
      ChoosePreset(box, QString("P%1").arg(n++));
      std::vector<double> got;
      if (section == "Eff compressor") {
        for (Knob k : {kGain, kThreshold, kKnee, kRatio, kAttack, kRelease}) got.push_back(KnobObjectValue(k));
      } else if (section == "Eff chorus") {
        const TChorusEngine& ch = ChorusEngines(kMaster);
        got = {ch.Chorus1Mix, ch.Chorus2Mix, ch.Chorus1Fq, ch.Chorus2Fq};
      } else {
        for (Knob k : {kBassLvl, kMidLvl, kTrebleLvl}) got.push_back(KnobObjectValue(k));
      }
      // Checked first, so that the loop below cannot index past the expected values.
      QCOMPARE(got.size(), c.expected.size());
      for (size_t i = 0; i < got.size(); ++i)
        QVERIFY2(std::abs(got[i] - c.expected[i]) < 1e-6, qPrintable(QString("%1 field %2: %3").arg(c.text).arg(i).arg(got[i])));
    }
    // The last case was the equalizer's, and its limited gain has to reach the label too.
    QCOMPARE(KnobLabelOf(p, kMidLvl)->text(), QString("15 dB"));
  }

  void autosavedChorusAppliesTheMainEffectsString() {
    TEffectsWindow e(false, [](TIniFile& ini) { ini.WriteString("Main Effects", "Chorus", "0.3;0.6;4;7;1"); });
    TFrameEffects& p = e.P();
    QCOMPARE(Child<QComboBox>(p, "pboxChorusPresets")->currentText(), QString(kAutosavedPreset));
    QVERIFY(!DelPresetButton(p, TFrameEffects::kChorusPresets)->isEnabled());
    // Clears what the start took from the settings, so that the values below can only come from
    // choosing the entry. Init gives the engine its sample rate again for the sound compared at
    // the end.
    InitChorusEngines();
    ChorusEngines(kMaster).Init(44100);
    p.SetChorusValues();
    ChoosePreset(Child<QComboBox>(p, "pboxChorusPresets"), kAutosavedPreset);
    const TChorusEngine& ch = ChorusEngines(kMaster);
    QCOMPARE(ch.Chorus1Mix.load(), 0.3f);
    QCOMPARE(ch.Chorus2Mix.load(), 0.6f);
    QCOMPARE(ch.Chorus1Fq.load(), 4.0f);
    QCOMPARE(ch.Chorus2Fq.load(), 7.0f);
    // The stored string ends in a fifth field of 1. Choosing the entry applies the four numbers
    // before it and leaves the engine off, as the reset left it.
    QVERIFY2(!ch.Enabled, "the switch behind the numbers is not a preset's");
    QCOMPARE(KnobLabelOf(p, kLFO2Fq)->text(), QString("7.0 Hz"));
    // The rates reach the LFOs: the master chorus sounds as one set up with them.
    auto sound = [](TChorusEngine& c) {
      // The input is a sine of 0.05 radians a sample, about 351 Hz at 44100. processBuf works in
      // place, so the returned buffer is the output.
      std::vector<float> l(4096), r(4096);
      for (size_t i = 0; i < l.size(); ++i) l[i] = r[i] = static_cast<float>(std::sin(i * 0.05) * 8000);
      c.Enabled = true;
      c.processBuf(l.data(), r.data(), static_cast<int>(l.size()));
      return l;
    };
    TChorusEngine same, other;
    // Two engines set up by hand, alike but for their rates: same gets the stored 4 and 7 Hz,
    // other 5 and 8. The second shows that 4096 samples are enough for a different rate to be
    // heard.
    for (TChorusEngine* c : {&same, &other}) {
      c->Init(44100);
      c->setChorusMix(0.3f, 0.6f);
    }
    same.setChorus1LfoRate(4);
    same.setChorus2LfoRate(7);
    other.setChorus1LfoRate(5);
    other.setChorus2LfoRate(8);
    const auto master = sound(ChorusEngines(kMaster));
    // Exact equality is possible because both engines start from Init with the same sample rate
    // and input. Rates that had reached only the fields would give other samples.
    QVERIFY(master == sound(same));
    QVERIFY(master != sound(other));
  }

  void addingAndRemovingPresets() {
    TEffectsWindow e(false, [](TIniFile& ini) { ini.WriteString("Eff EQ", "Flat", "0;0;0"); });
    TFrameEffects& p = e.P();
    QComboBox* box = Child<QComboBox>(p, "pboxEQPresets");
    QCOMPARE(box->count(), 1);
    // The name query: asynchronous, with the section in its title and "New preset" proposed.
    QTest::mouseClick(AddPresetButton(p, TFrameEffects::kEQPresets), Qt::LeftButton);
    auto* query = p.findChild<QInputDialog*>("PresetNameQuery");
    QVERIFY(query != nullptr);
    QCOMPARE(query->windowTitle(), QString("Add Equalizer preset"));
    QCOMPARE(query->textValue(), QString("New preset"));
    // Turned while the query is open, which works because the query does not block. 54 degrees are
    // 6 dB above -15, and the preset stores this value, the one at the time of acceptance.
    DragKnob(p, kTrebleLvl, {-300, 27});  // -9 dB
    query->setTextValue("Bright");
    query->accept();
    QCOMPARE(box->currentText(), QString("Bright"));
    QCOMPARE(QString::fromStdString(ProgramSettings().ReadString("Eff EQ", "Bright", "")), QString("0;0;-9"));
    // A name the settings hold already keeps its one item and gets the new value.
    DragKnob(p, kTrebleLvl, {13.5});
    // Names match without regard to case, and the item keeps the spelling it was first stored
    // with. The 13.5 pixels before this are 27 degrees, 3 dB up from -9.
    p.AddPresetNamed(TFrameEffects::kEQPresets, "bright");
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->currentText(), QString("Bright"));
    QCOMPARE(QString::fromStdString(ProgramSettings().ReadString("Eff EQ", "Bright", "")), QString("0;0;-6"));
    // A name the settings cannot hold is refused with a message, and nothing is listed.
    for (const char* bad : {"", " x", "a=b", "[s", "#c", "<Autosaved>"}) {
      QString seen;
      // Set up before the call, because the message appears during it and has to be answered
      // there.
      AnswerNextBox("btnOK", &seen);
      p.AddPresetNamed(TFrameEffects::kEQPresets, bad);
      QVERIFY2(seen.contains("cannot be a preset name"), bad);
      QCOMPARE(box->count(), 2);
    }
    // Deleting the first selects the new first, which applies.
    Equalizers(kMaster).SetGain(2, 3);
    box->setCurrentIndex(0);
    QCOMPARE(box->currentText(), QString("Flat"));
    QTest::mouseClick(DelPresetButton(p, TFrameEffects::kEQPresets), Qt::LeftButton);
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->currentText(), QString("Bright"));
    // The gain was set to 3 directly and Flat would have made it 0, so -6 shows that Bright was
    // applied after the deletion.
    QCOMPARE(static_cast<int>(Equalizers(kMaster).Gains[2]), -6);
    QVERIFY(!ProgramSettings().ValueExists("Eff EQ", "Flat"));
    // Reads the file afresh: adding and deleting have to reach the disk at once, not just the
    // settings in memory.
    TIniFile stored;
    QVERIFY(stored.LoadFromFile(e.home.ConfigFile().string()));
    QVERIFY(stored.ValueExists("Eff EQ", "Bright") && !stored.ValueExists("Eff EQ", "Flat"));
  }

  void defaultsComeBackAtTheNextStart() {
    const std::string gain = std::string(TEST_PLUGIN_DIR) + "/testplug_gain.so";
    const std::string params = std::string(TEST_PLUGIN_DIR) + "/testplug_params3.so";
    // Outlives the first window, whose own home goes with it, and carries the stored file over to
    // the second start.
    TTestHome home;
    {
      TEffectsWindow e;
      TFrameEffects& p = e.P();
      QCOMPARE(Compressors(kMaster).Attack.load(), 0.005f);  // which "%f" would store as 0.01
      ClickBox(Child<QCheckBox>(p, "cbCompEnabled"));
      ClickBox(Child<QRadioButton>(p, "rbClubRV"));
      DragKnob(p, kRevMix, {-300, 30});
      ClickBox(Child<QCheckBox>(p, "cbReverbEnabled"));
      DragKnob(p, kLFO2Fq, {-300, 20});
      // 90 pixels are 180 degrees, 20 dB above -15: the 5 dB expected after the restart.
      DragKnob(p, kBassLvl, {-300, 90});
      Loudness(kMaster) = 0.3f;
      for (const std::string& file : {gain, params}) {
        auto plugin = OpenVstPlugin64(file);
        QVERIFY(plugin);
        p.AddVstPlugin(AllVSTPlugins.Add(std::move(plugin)));
      }
      // One plug-in on and one off, so that the restart has to bring back each one's own state.
      Child<QListWidget>(p, "lbVSTPlugins")->item(1)->setCheckState(Qt::Unchecked);
      p.SetVstExpanded(true);
      ClickBox(Child<QCheckBox>(p, "expVSTEffects"));
      QVERIFY(e.fake.Engine.MasterVSTEnabled);
      Child<QPushButton>(p, "btnSaveAsDefault")->click();
      // The stored chain names a file that went away meanwhile, and the plug-ins already listed.
      TIniFile& ini = ProgramSettings();
      ini.WriteString("Main VSTEffects", "2", (e.home / "gone.so").string() + ";1;0");
      ini.WriteString("Main VSTEffects", "3", gain + ";1;0");
      QVERIFY(SaveProgramSettings());
      // Field 4, counted from 0, is the attack. Four decimals keep 0.005 intact.
      QCOMPARE(QString::fromStdString(ini.ReadString("Main Effects", "Compressor", "")).section(';', 4, 4), QString("0.0050"));
      // Copied before the window closes, so that nothing written while closing can get into it.
      fs::copy_file(e.home.ConfigFile(), home / "kept.ini");
      e.w.close();
    }
    // The next start: the loader with the stored file.
    init();
    // init does not touch the loudness, so it still holds the saved 0.3. Another value here makes
    // sure that the 0.3 checked below is loaded.
    Loudness(kMaster) = -0.1f;
    TEffectsWindow e(false, [&](TIniFile& ini) { ini.LoadFromFile((home / "kept.ini").string()); });
    TFrameEffects& p = e.P();
    const TCompressorState& c = Compressors(kMaster);
    QCOMPARE(c.Attack.load(), 0.005f);
    QVERIFY(c.Enabled);
    QCOMPARE(KnobLabelOf(p, kAttack)->text(), QString("0.005 s"));
    QVERIFY(Child<QCheckBox>(p, "cbCompEnabled")->isChecked());
    QVERIFY(MVerbs(kMaster).Enabled);
    QCOMPARE(MVerbs(kMaster).currProgNum.load(), 3);
    QVERIFY(Child<QRadioButton>(p, "rbClubRV")->isChecked());
    QCOMPARE(MVerbs(kMaster).Mix.load(), static_cast<float>(KnobValueAt(kRevMix, 60)));
    // The rate is stored with two decimals, so the expected value is rounded the same way.
    QCOMPARE(ChorusEngines(kMaster).Chorus2Fq.load(), static_cast<float>(std::round(KnobValueAt(kLFO2Fq, 40) * 100) / 100));
    QCOMPARE(static_cast<int>(Equalizers(kMaster).Gains[0]), 5);
    QCOMPARE(Loudness(kMaster).load(), 0.3f);
    QCOMPARE(Child<QComboBox>(p, "pboxComprPresets")->currentText(), QString(kAutosavedPreset));
    const auto chain = ChnlVSTEffects(kMaster).Snapshot();
    // Four entries were stored: the missing file and the second mention of the gain plug-in are
    // dropped, and the order of the others is kept.
    QCOMPARE(chain.size(), size_t{2});
    QCOMPARE(chain[0]->FVSTFileName, gain);
    QCOMPARE(chain[1]->FVSTFileName, params);
    QVERIFY(chain[0]->Enabled && !chain[1]->Enabled);
    QCOMPARE(Child<QListWidget>(p, "lbVSTPlugins")->count(), 2);
    QCOMPARE(Child<QCheckBox>(p, "expVSTEffects")->text(), QString("VST Effects (2)"));
    QVERIFY(p.VstExpanded());
    QVERIFY(p.VstChecked());
    QVERIFY(e.fake.Engine.MasterVSTEnabled);
  }

  void arrangementPresetsComeAndGo() {
    TEffectsWindow e;
    TFrameEffects& p = e.P();
    QVERIFY(e.OpenSong());
    ClickBox(Child<QCheckBox>(p, "cbChorusEnabled"));
    // 40 pixels are 80 degrees, the angle whose value is expected back from the file below.
    DragKnob(p, kLFO1Mix, {-300, 40});
    const std::string arr = (e.home / "three.svl").string();
    QVERIFY(MidiIO->SaveArr(e.w.ArrangementSettings(), false, arr));
    ArrChanged = false;
    QVERIFY(e.OpenSong());  // the song is named as the arrangement now: another first
    QVERIFY(e.w.ReadMidiFile(arr));
    // Type 3 marks a song that came from an arrangement file.
    QCOMPARE(MidiIO->midiType, uint8_t{3});
    for (QComboBox* box : PresetBoxes(p)) {
      QCOMPARE(box->currentText(), QString(kArrangementPreset));
    }
    // "<Arrangement>" re-reads the group from the file.
    ChorusEngines(kMaster).Chorus1Mix = 0;
    ChoosePreset(Child<QComboBox>(p, "pboxChorusPresets"), kArrangementPreset);
    // The mix was set to 0 behind the panel's back, so the value can only have come from the
    // arrangement file.
    QCOMPARE(ChorusEngines(kMaster).Chorus1Mix.load(), static_cast<float>(KnobValueAt(kLFO1Mix, 80)));
    ArrChanged = false;
    QVERIFY(e.OpenSong());
    // A plain song has no stored effects to offer, so the entry has to leave all three lists.
    for (QComboBox* box : PresetBoxes(p))
      QCOMPARE(box->findText(kArrangementPreset), -1);
  }

  void masterPanelPicture() {
    TEffectsWindow e(true, [](TIniFile& ini) {
      ini.WriteString("Eff compressor", "Vocal", "2;-24;12;6;0.010;0.300");
      ini.WriteString("Eff compressor", "Drums", "0;-18;6;8;0.002;0.150");
      ini.WriteString("Eff EQ", "Warm", "4;-1;-3");
    });
    QVERIFY(MidiIO != nullptr);
    TFrameEffects& p = e.P();
    ClickBox(Child<QCheckBox>(p, "cbCompEnabled"));
    ChoosePreset(Child<QComboBox>(p, "pboxComprPresets"), "Vocal");
    // The fourth field of "Vocal" is the ratio.
    QCOMPARE(Compressors(kMaster).Ratio.load(), 6.0f);
    QCOMPARE(KnobLabelOf(p, kRatio)->text(), QString("6.00"));
    ChoosePreset(Child<QComboBox>(p, "pboxEQPresets"), "Warm");
    ClickBox(Child<QCheckBox>(p, "cbEqualizerEnabled"));
    p.SetVstExpanded(true);
    QVERIFY(ArrChanged);
    SaveScreen(&e.w, "effects_master");
  }
};

// The generated moc code is included after this because a class with Q_OBJECT is defined here in a
// source file, not in a header.
SV_WIDGET_TEST_MAIN(EffectsTest)
#include "effects_widgettest.moc"
