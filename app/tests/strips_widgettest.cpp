// The channel strips by mouse: the fader and its rule, mute and solo, pan; and the LED meters.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/channel_strip.h"
#include "app/main_window.h"
#include "app/meter_widgets.h"
#include "app/overview_box.h"
#include "app/tests/main_window_test_support.h"
#include "browser/song_overview.h"
#include "browser/track_control_frame.h"
#include "browser/track_notes.h"
#include "common/app_state.h"
#include "program/program_state.h"
#include "song/midi_io.h"
#include "soundfont/soundfont_list.h"
#include "synth/engine.h"
#include "synth/engine_state.h"
#include "synth/mixer.h"

using namespace sv;
using namespace sv::test;

namespace {

// A window with a song of channels 1, 2, 3 and 4.
struct TStrips {
  // MuteChnl4 is set after FormCreate, which reads the settings and could overwrite it, and before
  // ReadMidiFile, so that the song opens with channel 4 muted. The song file must be on disk by
  // then. Pass forms = true for tests that use the note-strip rows.
  explicit TStrips(bool muteChnl4 = false, bool forms = false) : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    SmfBuilderSong();
    w.FormCreate();
    if (forms) w.CreateForms();
    MuteChnl4 = muteChnl4;  // as the settings would set it
    w.show();
    w.ReadMidiFile((home / "four.mid").string());
    Child<QToolButton>(w, "btnChnlCtrl")->click();
  }
  // Only declared here, because the definition needs SmfBuilder, whose header is included further
  // down.
  void SmfBuilderSong();
  // Members are initialised in this order, whatever the constructor's list says: w is built from
  // fake.Make(), so fake must come before it. Destruction runs backwards, so the window goes
  // first.
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
};

// Counts the paint events a widget gets.
struct TPaintCounter : QObject {
  explicit TPaintCounter(QWidget* w) { w->installEventFilter(this); }
  // Returning false passes the event on, so the widget still paints itself and counting does not
  // change what is measured.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

// Copies the atomic flags of the first four channels into a plain vector, so that one comparison
// covers a whole mute state.
std::vector<bool> Muted(const TEngine& engine) {
  std::vector<bool> m;
  for (int c = 0; c < 4; ++c) m.push_back(engine.ChnlMuted[c].load());
  return m;
}

}  // namespace

#include "song/tests/smf_builder.h"

// Channels 0 to 3 get one note each from tick 0 to 96, at pitches 60 to 63. The different pitches
// keep the channels' notes apart in the overview, where one test counts the pixels of channel 0's
// colour.
void TStrips::SmfBuilderSong() {
  SmfBuilder smf(1, 96);
  auto& t = smf.Track();
  for (int ch = 0; ch < 4; ++ch) t.NoteOn(0, ch, 60 + ch, 100).NoteOff(96, ch, 60 + ch);
  WriteWholeFile(home / "four.mid", smf.Bytes());
}

class StripsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Offline = false; }

  void faderByMouseOnBothScales() {
    TStrips s;
    TChnlCtrlFrame* strip = s.w.ChannelStrips()[0];
    auto* fader = Child<TVolumeFader>(*strip, "im_LinScale");
    auto* volumeText = Child<QLabel>(*strip, "laVolume");
    QVERIFY(strip != nullptr);
    // Near the top of the linear scale the volume is 2.0, and 20 * log10(2) gives the 6.0 dB of
    // the text. KnobY then returns the pressed y of 8, so position to volume and back agree.
    QTest::mousePress(fader, Qt::LeftButton, {}, QPoint(45, 8));
    QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(45, 8));
    QCOMPARE(s.fake.Engine.cVolume[0].load(), 2.0f);
    QCOMPARE(volumeText->text(), QString("2.00 (6.0 dB)"));
    QCOMPARE(fader->KnobY(), 8);
    QVERIFY(ArrChanged);
    QTest::mousePress(fader, Qt::LeftButton, {}, QPoint(45, 190));
    QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(45, 190));
    // The bottom gives 0.0005, not zero. By the plain formula that is about -66 dB, but the text
    // is expected to stay at -48.0.
    QCOMPARE(s.fake.Engine.cVolume[0].load(), 0.0005f);
    QCOMPARE(volumeText->text(), QString("0.00 (-48.0 dB)"));
    // On scale 1 the text swaps its parts, decibels first. Unity gain lies at y = 28 there, and
    // the comparison allows a small tolerance for the rounding in the conversion.
    strip->SetVolumeScale(1);
    QTest::mousePress(fader, Qt::LeftButton, {}, QPoint(45, 28));
    QTest::mouseRelease(fader, Qt::LeftButton, {}, QPoint(45, 28));
    QVERIFY(std::abs(s.fake.Engine.cVolume[0].load() - 1.0f) < 1e-5f);
    QCOMPARE(volumeText->text(), QString("0.0 dB (1.00)"));
    strip->ShowLevels(32767, 20000);
    SaveScreen(strip, "strip_db");
  }

  void soloAndMute() {
    TStrips s(true);
    auto* soloA = Child<QCheckBox>(*s.w.ChannelStrips()[0], "cbSolo");
    auto* soloB = Child<QCheckBox>(*s.w.ChannelStrips()[1], "cbSolo");
    QCOMPARE(Muted(s.fake.Engine), (std::vector<bool>{false, false, false, true}));  // channel 4 opens muted
    // Soloing channel 1 mutes the other three, as in {false, true, true, true}.
    ClickBox(soloA);  // solo A
    QCOMPARE(Muted(s.fake.Engine), (std::vector<bool>{false, true, true, true}));
    // A second solo replaces the first one: A's box clears itself and channel 1 becomes muted,
    // while channel 2 opens.
    ClickBox(soloB);  // solo B
    QVERIFY(!soloA->isChecked());
    QCOMPARE(Muted(s.fake.Engine), (std::vector<bool>{true, false, true, true}));
    // Ending the solo returns to the opening state and not to all channels open, so channel 4 is
    // muted again. SoloChnl is -1 when no channel is soloed.
    ClickBox(soloB);  // clear B: all play but channel 4
    QCOMPARE(s.fake.Engine.SoloChnl.load(), -1);
    QCOMPARE(Muted(s.fake.Engine), (std::vector<bool>{false, false, false, true}));

    ClickBox(soloA);
    // Unmuting during a solo ends it, the others stay muted.
    ClickBox(Child<QCheckBox>(*s.w.ChannelStrips()[2], "cbMute"));
    // The click unmuted channel 3, which the solo on A had muted. Channels 2 and 4 keep their mute
    // even though no solo is active any more.
    QCOMPARE(s.fake.Engine.SoloChnl.load(), -1);
    QVERIFY(!soloA->isChecked());
    QCOMPARE(Muted(s.fake.Engine), (std::vector<bool>{false, true, false, true}));

    // A box set by the program runs no handler.
    Child<QCheckBox>(*s.w.ChannelStrips()[1], "cbMute")->setChecked(false);
    // setChecked does not emit clicked, which QCheckBox sends for user actions only. The engine
    // therefore keeps channel 2 muted although its box now shows otherwise.
    QVERIFY(s.fake.Engine.ChnlMuted[1].load());
  }

  // The overview leaves a muted channel's notes out: at once while stopped; while playing in the
  // snapshot taken again half a second later, unless playback ended first.
  void theOverviewLeavesOutAMutedChannel() {
    TStrips s;
    auto* box = Child<TOverviewBox>(s.w, "pbAllNotes");
    QCheckBox* mute = Child<QCheckBox>(*s.w.ChannelStrips()[0], "cbMute");
    // Grabs the box as it looks now and counts the pixels that match channel 0's colour exactly.
    // RGB32 makes every pixel opaque, so the values can be compared with rgb() directly.
    const auto redPixels = [box] {
      const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
      int n = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == ChannelColor(0).rgb();
      return n;
    };
    QVERIFY(redPixels() > 0);
    ClickBox(mute);
    QCOMPARE(redPixels(), 0);
    ClickBox(mute);
    QVERIFY(redPixels() > 0);

    // Only the flag is set and nothing really plays, so the picture can change only through the
    // delayed new snapshot.
    s.fake.Engine.Playing = true;  // as a run holds it, its snapshot shown
    box->TakeSnapshot();
    ClickBox(mute);
    QVERIFY2(redPixels() > 0, "the snapshot of before");
    // The limit of 3000 ms is well above the half second of the delay, which leaves room for a
    // slow machine.
    QVERIFY(WaitFor([&] { return redPixels() == 0; }, 3000));
    ClickBox(mute);
    box->ShowPaintBox();
    // The click has asked for another snapshot, and ShowPaintBox then ends the snapshot view.
    // Waiting 800 ms goes past the half second, so a request still pending would have brought the
    // snapshot back by then.
    QVERIFY(HoldsWhilePumping([box] { return !box->ShowsSnapshot(); }, 800));
    s.fake.Engine.Playing = false;
  }

  void aPresetChosenOnTheStripNamesTheNoteStripRowToo() {
    TStrips s(false, true);
    const RPresetDataPtr before = s.fake.Engine.SoundFonts.ChnlPresets[0].load();
    const RPresetDataPtr other = LookupChannelPreset(s.fake.Engine.SoundFonts, 0, 0, 1, false);
    // The two presets must differ in name, or the label check at the end would pass without any
    // change.
    QVERIFY(before != nullptr && other != nullptr && other->PresetName != before->PresetName);
    QVERIFY(s.w.TrackNotes()->Row(0) != nullptr);
    s.w.ChannelStrips()[0]->ChangePreset(other, 0);
    QCOMPARE(s.fake.Engine.SoundFonts.ChnlPresets[0].load(), other);
    QCOMPARE(Child<QLabel>(*s.w.TrackNotes()->Row(0), "laPreset")->text(), QString::fromStdString(other->PresetName));
  }

  // A SoundFont chosen for a channel names itself and the preset found in it on the channel's
  // strip and note-strip row; the other channels keep theirs.
  void aChannelsSoundFontShowsOnItsStripAndRow() {
    TStrips s(false, true);
    WriteFixtureSoundFont(s.home / "Other.sf2");
    // The answer has to be queued before OpenSf2Dlg asks for a file. The fake stays connected to
    // the running window, so adding it after construction works.
    s.fake.OpenAnswers.push_back(QString::fromStdString((s.home / "Other.sf2").string()));
    std::string chosen;
    TSf2Riff* other = s.w.SoundFontController().OpenSf2Dlg(chosen, false);
    QVERIFY(other != nullptr);
    QVERIFY(s.w.SoundFontController().ChangeChnlSF2(other, 0));
    const RPresetDataPtr preset = s.fake.Engine.SoundFonts.ChnlPresets[0].load();
    // The channel's preset must belong to the new SoundFont; a preset left over from the old one
    // could carry the same name and pass the label checks.
    QVERIFY(preset != nullptr && preset->Sf2 == other);
    const auto* strip = s.w.ChannelStrips()[0];
    const auto* row = Child<TTrackControlFrame1>(s.w, "ChnlControlFrame0");
    QCOMPARE(Child<QLabel>(*strip, "laSoundFont")->text(), QString("Other.sf2"));
    QCOMPARE(Child<QLabel>(*row, "laSoundFont")->text(), QString("Other.sf2"));
    // The strip gives the preset's name in the button's tooltip, while the row shows it in a
    // label, so both places are checked.
    QCOMPARE(Child<QPushButton>(*strip, "btnPreset")->toolTip(), QString::fromStdString(preset->PresetName));
    QCOMPARE(Child<QLabel>(*row, "laPreset")->text(), QString::fromStdString(preset->PresetName));
    QCOMPARE(Child<QLabel>(*s.w.ChannelStrips()[1], "laSoundFont")->text(), QString("Velorin2.sf2"));
    QCOMPARE(Child<QLabel>(*Child<TTrackControlFrame1>(s.w, "ChnlControlFrame1"), "laSoundFont")->text(),
             QString("Velorin2.sf2"));
  }

  void panShowsItsShare() {
    TStrips s;
    auto* pan0 = Child<QPushButton>(*s.w.ChannelStrips()[0], "btnPan0");
    // The text shows the slider value as a share of 50: 25 / 50 gives 0.50. The centre is written
    // as a plain 0, without decimals.
    Child<QSlider>(*s.w.ChannelStrips()[0], "tbPan")->setValue(25);
    QCOMPARE(int(s.fake.Engine.cPan[0].load()), 25);
    QCOMPARE(pan0->text(), QString("Pan: 0.50"));
    QTest::mouseClick(pan0, Qt::LeftButton);
    QCOMPARE(int(s.fake.Engine.cPan[0].load()), 0);
    QCOMPARE(pan0->text(), QString("Pan: 0"));
  }

  // The loudness amount's chooser is narrow; its open list shows each amount whole.
  void theLoudnessListShowsItsAmountsWhole() {
    TStrips s;
    auto* amount = Child<QComboBox>(*s.w.ChannelStrips()[0], "popLoudness");
    // The click goes near the left edge, where a check box draws its indicator. The middle of the
    // widget may lie beyond its text, where a click does not toggle it.
    QTest::mouseClick(Child<QCheckBox>(*s.w.ChannelStrips()[0], "cbLoudness"), Qt::LeftButton, {}, QPoint(6, 11));
    QVERIFY(amount->isEnabled());
    amount->showPopup();
    QAbstractItemView* list = amount->view();
    // The list gets its final size only once its window is on screen, so measuring earlier could
    // give wrong widths.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    // What each item asks for: its text with the room the style gives a list item.
    for (int row = 0; row < amount->count(); ++row) {
      const int needed = list->itemDelegate()->sizeHint(QStyleOptionViewItem(), list->model()->index(row, 0)).width();
      // The viewport is measured because it leaves out the frame and any scroll bar: it is the
      // width an item really has.
      QVERIFY2(list->viewport()->width() >= needed,
               qPrintable(QString("%1 px for %2").arg(list->viewport()->width()).arg(needed)));
    }
    SaveScreen(list->window(), "strip_loudness_list");
    amount->hidePopup();
  }

  void ledsLightByTheLevel_data() {
    QTest::addColumn<float>("level");
    QTest::addColumn<int>("lit");
    // The rows go beyond full scale: 65534 is twice 32767 and lights 34 LEDs against 26, so
    // doubling the level adds eight.
    QTest::newRow("30000") << 30000.0f << 24;
    QTest::newRow("full scale") << 32767.0f << 26;
    QTest::newRow("40000") << 40000.0f << 28;
    QTest::newRow("65534") << 65534.0f << 34;
  }
  void ledsLightByTheLevel() {
    QFETCH(float, level);
    QFETCH(int, lit);
    VolumeDbScale = false;
    // LedStep is a global that depends on the chosen scale, so it is set together with
    // VolumeDbScale before the meter gets a level.
    LedStep = static_cast<float>(LedStepFor(false));
    TLedMeter meter(5.8, 4.8);
    meter.resize(18, 199);
    meter.ResetHolds(0);
    meter.SetLevel(level);
    const QImage img = meter.grab().toImage();
    int count = 0;
    for (int i = 0; i < kLedCount; ++i) {
      // Finds a point inside LED i, counted from the bottom at 5.8 pixels each. LED 0 gives 199 -
      // 3.4 = 195.6, so row 195; LED 33 gives 4.2, so row 4. Column 9 is the middle of the 18
      // pixel width.
      const int y = static_cast<int>(199 - 5.8 * i - 3.4);
      // An LED counts as lit only if its pixel is opaque and bright, so the dark ones are left
      // out. The result of the test adds 0 or 1.
      count += qAlpha(img.pixel(9, y)) == 255 && QColor(img.pixel(9, y)).value() > 150;
    }
    QCOMPARE(count, lit);
  }

  // Sixteen strips and the master repaint at every level snapshot: a meter whose LEDs look the
  // same (a silent channel, every LED faded out) is not painted again.
  void metersRepaintOnlyWhenTheirLedsChange() {
    VolumeDbScale = false;
    LedStep = static_cast<float>(LedStepFor(false));
    TLedMeter meter(5.8, 4.8);
    meter.resize(18, 199);
    meter.ResetHolds(1);
    TPaintCounter paints(&meter);
    meter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&meter));
    // The first paint after show must be over before counting starts, or it would be taken for the
    // effect of the first step.
    QTRY_VERIFY(paints.count > 0);
    // Qt only queues a repaint on update(), so the events are processed before the counter is
    // compared. Calls within one step thus count by their joint result.
    const auto paintedAfter = [&](const std::function<void()>& step) {
      const int before = paints.count;
      step();
      QCoreApplication::processEvents();
      return paints.count > before;
    };
    QVERIFY(!paintedAfter([&] { meter.FadeStep(); meter.SetLevel(0); }));
    QVERIFY(paintedAfter([&] { meter.SetLevel(30000); }));
    // FadeStep dims the LEDs and SetLevel lights them again before any paint, so the look is the
    // same as before and no repaint may follow.
    QVERIFY(!paintedAfter([&] { meter.FadeStep(); meter.SetLevel(30000); }));
    // Silence: the 24 lit LEDs fade over four steps, then nothing changes.
    for (int step = 0; step < 4; ++step) QVERIFY(paintedAfter([&] { meter.FadeStep(); meter.SetLevel(0); }));
    QVERIFY(!paintedAfter([&] { meter.FadeStep(); meter.SetLevel(0); }));
    // After the fade the first hold is at 1, the value that ResetHolds was given at the start.
    QCOMPARE(int(meter.Holds()[0]), 1);
    QVERIFY(paintedAfter([&] { meter.SetDark(true); }));
    // The level rises and returns to 0 before events are processed. The meter ends up looking as
    // it did, so even two changes in a row must not cause a paint.
    QVERIFY(!paintedAfter([&] { meter.SetLevel(30000); meter.SetLevel(0); }));
  }
};

SV_WIDGET_TEST_MAIN(StripsTest)
#include "strips_widgettest.moc"
