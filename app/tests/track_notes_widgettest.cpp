// The note strips window with the main window: rows for the song's channels, the painted strips
// and ruler, the zoom, compact rows, scrolling with the position, mute and solo mirrored with the
// channel strips, the row's volume and pan, the play buttons and the note bars of a real run.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "app/channel_strip.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "browser/song_overview.h"
#include "browser/track_control_frame.h"
#include "browser/track_notes.h"
#include "common/app_state.h"
#include "program/program_state.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"
#include "synth/engine.h"
#include "synth/engine_state.h"

using namespace sv;
using namespace sv::test;

namespace {

constexpr int kPpqn = 480;

struct TNotes {
  TNotes() : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    StartWithViews(w);
  }
  bool Open(const std::string& bytes, const std::string& name = "song.mid") {
    WriteWholeFile(home / name, bytes);
    return w.ReadMidiFile((home / name).string());
  }
  TfTrackNotes& Notes() { return *w.TrackNotes(); }
  TTrackControlFrame1* Row(int chnl) { return Notes().Row(chnl); }
  QImage Strips() { return Child<QWidget>(Notes(), "pbTrackNotes")->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
};

// Channels 1, 2 and 10: a quarter at key 127 on channel 1 from beat 2, key 0 on channel 2, a drum.
std::string ThreeChannels() {
  SmfBuilder smf(1, kPpqn);
  auto& t = smf.Track();
  t.Control(0, 0, 7, 100).Control(0, 1, 7, 0).Control(0, 1, 10, 80);
  t.NoteOn(kPpqn, 0, 127, 100).NoteOn(0, 1, 0, 100).NoteOn(0, 9, 38, 100);
  t.NoteOff(kPpqn, 0, 127).NoteOff(0, 1, 0).NoteOff(0, 9, 38);
  t.NoteOn(kPpqn * 30, 0, 60, 100).NoteOff(kPpqn, 0, 60);
  return smf.Bytes();
}

// Channels 1 to 4 (for solo and mute) or all 16 (more rows than the window shows).
std::string Channels(int count, int quarters = 4) {
  SmfBuilder smf(1, kPpqn);
  auto& t = smf.Track();
  for (int ch = 0; ch < count; ++ch) t.NoteOn(0, ch, 40 + ch, 100);
  for (int ch = 0; ch < count; ++ch) t.NoteOff(ch == 0 ? kPpqn * quarters : 0, ch, 40 + ch);
  return smf.Bytes();
}

int RunOnRow(const QImage& image, int y, QRgb colour) {
  int n = 0;
  for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == (colour | 0xFF000000);
  return n;
}

int Count(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) n += RunOnRow(image, y, colour);
  return n;
}

std::vector<bool> Muted(const TEngine& engine, int channels) {
  std::vector<bool> m;
  for (int c = 0; c < channels; ++c) m.push_back(engine.ChnlMuted[c].load());
  return m;
}

std::vector<bool> RowsMuted(const TfTrackNotes& notes, int channels) {
  std::vector<bool> m;
  for (int c = 0; c < channels; ++c) m.push_back(Child<QPushButton>(*notes.Row(c), "btnMute")->isChecked());
  return m;
}

std::vector<bool> StripsMuted(const TfSVMainWin2& w, int channels) {
  std::vector<bool> m;
  for (int c = 0; c < channels; ++c) m.push_back(w.ChannelStrips()[c]->Muted());
  return m;
}

}  // namespace

class TrackNotesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Offline = false;
    MuteChnl4 = false;
  }

  void rowsStripsAndZoom() {
    TNotes n;
    QVERIFY(n.Open(ThreeChannels()));
    n.Notes().ToggleShown();
    QVERIFY(n.Notes().isVisible());
    TfTrackNotes& t = n.Notes();
    QCOMPARE(t.numTrackControlFrames, 3);
    QCOMPARE(n.Row(0)->y(), 0);
    QCOMPARE(n.Row(1)->y(), 80);
    QCOMPARE(n.Row(9)->y(), 160);
    QCOMPARE(Child<QWidget>(t, "laTracksLeft")->height(), 240);
    QCOMPARE(Child<QWidget>(t, "pbTrackNotes")->height(), 240);
    QCOMPARE(Child<QPushButton>(*n.Row(9), "btnChnl")->text(), QString("- 10"));
    QCOMPARE(Child<QProgressBar>(*n.Row(0), "pbNumNotes")->maximum(), 2);
    QCOMPARE(Child<QProgressBar>(*n.Row(0), "pbNumNotes")->toolTip(), QString("2 notes"));
    QCOMPARE(Child<QLabel>(*n.Row(0), "laSoundFont")->text(), QString("Velorin2.sf2"));
    QVERIFY(!Child<QLabel>(*n.Row(0), "laPreset")->text().isEmpty());
    // The song's largest volume and first pan (none: 64) on the row.
    QCOMPARE(Child<QSpinBox>(*n.Row(0), "cbtVol")->value(), 100);
    QCOMPARE(Child<QSpinBox>(*n.Row(0), "cbtPan")->value(), 0);
    QCOMPARE(Child<QSpinBox>(*n.Row(1), "cbtPan")->value(), 16);

    // A quarter at 12 pixels per quarter is 12 pixels, key 127 at the top of the band; the zoom
    // box shows that zoom.
    QCOMPARE(Child<QSpinBox>(t, "cbtHorizontal")->value(), 12);
    const QRgb red = ChannelColor(0).rgb(), magenta = ChannelColor(1).rgb();
    QImage image = n.Strips();
    QCOMPARE(RunOnRow(image, 0, red), 12);
    QCOMPARE(image.pixel(18, 0), red);
    QCOMPARE(image.pixel(18, 40), QColor(0x13, 0x2E, 0x33).rgb());
    QVERIFY(RunOnRow(image, 159, magenta) >= 11);  // key 0 at the bottom of channel 2's band
    QCOMPARE(image.pixel(200, 80), QColor(0x5F, 0x9E, 0xA0).rgb());  // the separator under row 1
    SaveScreen(&t, "note_strips_three");

    Child<QSpinBox>(t, "cbtHorizontal")->setValue(24);
    QCOMPARE(t.Grid().PixelsPerQuarter, 24.0f);
    QCOMPARE(Child<QWidget>(t, "pbTrackNotes")->width(), 24 * 33);
    QCOMPARE(t.Grid().BarGrid[1].XPos, 96);  // the bar lines move with the zoom
    image = n.Strips();
    QCOMPARE(RunOnRow(image, 0, red), 24);
    QCOMPARE(image.pixel(30, 0), red);

    // A muted row's notes are grey.
    QTest::mouseClick(Child<QPushButton>(*n.Row(1), "btnMute"), Qt::LeftButton);
    QVERIFY(n.fake.Engine.ChnlMuted[1].load());
    QVERIFY(n.w.ChannelStrips()[1]->Muted());
    QVERIFY(ArrChanged);
    image = n.Strips();
    QCOMPARE(Count(image, magenta), 0);
    QVERIFY(RunOnRow(image, 159, 0xFF808080) >= 20);
  }

  void rulerSkipsCloseBars() {
    TNotes n;
    QVERIFY(n.Open(ThreeChannels()));
    // Bars 2 and 5 lie within 20 pixels of the last line drawn; 4 starts a new division, 6 is last.
    TBarGrid grid;
    grid.BarGrid = {{0, 0, 4, true}, {10, 0, 4, false}, {25, 0, 4, false},
                    {30, 0, 4, true}, {45, 0, 4, false}, {48, 0, 4, false}};
    grid.NumBars = 6;
    QImage ruler(200, 24, QImage::Format_RGB32);
    QPainter p(&ruler);
    PaintBarsBeats(p, ruler.size(), grid);
    p.end();
    std::vector<int> lines;
    for (int x = 0; x < ruler.width(); ++x)
      if (ruler.pixel(x, 22) == qRgb(0, 0, 0)) lines.push_back(x);
    QCOMPARE(lines, (std::vector<int>{0, 25, 30, 48}));
    grid.NumBars = 0;
    QImage empty(200, 24, QImage::Format_RGB32);
    QPainter q(&empty);
    PaintBarsBeats(q, empty.size(), grid);
    q.end();
    QCOMPARE(RunOnRow(empty, 22, 0xFF000000), 0);
    QCOMPARE(empty.pixel(5, 5), qRgb(0xC0, 0xC0, 0xC0));
  }

  void compactRows() {
    TNotes n;
    QVERIFY(n.Open(ThreeChannels()));
    TfTrackNotes& t = n.Notes();
    t.show();
    QTest::mouseClick(Child<QCheckBox>(t, "cbMinimizeAll"), Qt::LeftButton);
    QCOMPARE(Child<QWidget>(t, "laTracksLeft")->height(), 84);
    QCOMPARE(Child<QWidget>(t, "pbTrackNotes")->height(), 84);
    QCOMPARE(t.height(), 84 + 60 + 50);
    QCOMPARE(n.Row(9)->y(), 56);
    QCOMPARE(Child<QPushButton>(*n.Row(0), "btnChnl")->text(), QString("+ 1"));
    QVERIFY(Child<QLabel>(*n.Row(0), "laSoundFont")->text().startsWith("Velorin2.sf2 / "));
    // Compact bands: key 127 of channel 1 still at the top, a 1-pixel separator at 28.
    const QImage image = n.Strips();
    QCOMPARE(image.pixel(18, 0), ChannelColor(0).rgb());
    QCOMPARE(image.pixel(200, 28), QColor(0x5F, 0x9E, 0xA0).rgb());
    QCOMPARE(image.pixel(200, 29), QColor(0x13, 0x2E, 0x33).rgb());
    SaveScreen(&t, "note_strips_min");
    // One row back to its full height.
    QTest::mouseClick(Child<QPushButton>(*n.Row(1), "btnChnl"), Qt::LeftButton);
    QCOMPARE(n.Row(1)->height(), 80);
    QCOMPARE(n.Row(9)->y(), 108);
    QCOMPARE(Child<QLabel>(*n.Row(1), "laSoundFont")->text(), QString("Velorin2.sf2"));
    QTest::mouseClick(Child<QCheckBox>(t, "cbMinimizeAll"), Qt::LeftButton);
    QCOMPARE(Child<QWidget>(t, "laTracksLeft")->height(), 240);
    QCOMPARE(t.height(), 240 + 60 + 50);
  }

  void scrollingAndPosition() {
    TNotes n;
    QVERIFY(n.Open(Channels(16, 200)));
    TfTrackNotes& t = n.Notes();
    t.show();
    QCOMPARE(t.numTrackControlFrames, 16);
    // The position line moves alone until 200 pixels in, then stays there while the strips scroll.
    t.SetPosition(150.0f * kPpqn / 12);
    QCOMPARE(Child<QWidget>(t, "Line1")->x(), 150);
    QCOMPARE(Child<QScrollArea>(t, "hscTrackNotes")->horizontalScrollBar()->value(), 0);
    t.SetPosition(500.0f * kPpqn / 12);
    QCOMPARE(Child<QWidget>(t, "Line1")->x(), 500);
    QCOMPARE(Child<QScrollArea>(t, "hscTrackNotes")->horizontalScrollBar()->value(), 300);
    QCOMPARE(Child<QWidget>(t, "paBarsBeats")->x(), -300);
    QCOMPARE(Child<QWidget>(t, "Line1")->height(), 16 * 80);
    // The strips follow the rows, by the scroll bar and by the wheel.
    Child<QScrollArea>(t, "VertScrollBoxTracks")->verticalScrollBar()->setValue(100);
    QCOMPARE(Child<QWidget>(t, "pbTrackNotes")->y(), -100);
    QCOMPARE(Child<QWidget>(t, "laTracksLeft")->y(), -100);
    auto* rows = Child<QScrollArea>(t, "VertScrollBoxTracks");
    QWheelEvent wheel(QPointF(50, 50), rows->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(rows->viewport(), &wheel);
    QVERIFY(Child<QWidget>(t, "laTracksLeft")->y() < -100);
    QCOMPARE(Child<QWidget>(t, "pbTrackNotes")->y(), Child<QWidget>(t, "laTracksLeft")->y());
    SaveScreen(&t, "note_strips_scrolled");

    // The next song starts in view: its beginning and its first rows, the position line at 0.
    QVERIFY(n.Open(Channels(3, 300), "next.mid"));
    QCOMPARE(Child<QScrollArea>(t, "hscTrackNotes")->horizontalScrollBar()->value(), 0);
    QCOMPARE(Child<QWidget>(t, "paBarsBeats")->x(), 0);
    QCOMPARE(Child<QWidget>(t, "laTracksLeft")->y(), 0);
    QCOMPARE(Child<QWidget>(t, "pbTrackNotes")->y(), 0);
    QCOMPARE(Child<QWidget>(t, "Line1")->x(), 0);
  }

  void soloAndMuteMirrorTheStrips() {
    TNotes n;
    MuteChnl4 = true;  // as the settings would set it
    QVERIFY(n.Open(Channels(4)));
    QCOMPARE(RowsMuted(n.Notes(), 4), (std::vector<bool>{false, false, false, true}));  // channel 4 opens muted
    QTest::mouseClick(Child<QPushButton>(*n.Row(2), "btnSolo"), Qt::LeftButton);  // solo channel 3
    QCOMPARE(n.fake.Engine.SoloChnl.load(), 2);
    QCOMPARE(Muted(n.fake.Engine, 4), (std::vector<bool>{true, true, false, true}));
    QCOMPARE(StripsMuted(n.w, 4), Muted(n.fake.Engine, 4));
    QCOMPARE(RowsMuted(n.Notes(), 4), Muted(n.fake.Engine, 4));
    QVERIFY(n.w.ChannelStrips()[2]->Solo());
    QTest::mouseClick(Child<QPushButton>(*n.Row(2), "btnSolo"), Qt::LeftButton);  // released: all but channel 4 sound
    QCOMPARE(n.fake.Engine.SoloChnl.load(), -1);
    QCOMPARE(Muted(n.fake.Engine, 4), (std::vector<bool>{false, false, false, true}));
    QCOMPARE(RowsMuted(n.Notes(), 4), Muted(n.fake.Engine, 4));
    QVERIFY(!n.w.ChannelStrips()[2]->Solo());

    // Solo on a muted channel: it sounds.
    QTest::mouseClick(Child<QPushButton>(*n.Row(1), "btnMute"), Qt::LeftButton);
    QCOMPARE(Muted(n.fake.Engine, 4), (std::vector<bool>{false, true, false, true}));
    QTest::mouseClick(Child<QPushButton>(*n.Row(1), "btnSolo"), Qt::LeftButton);
    QCOMPARE(Muted(n.fake.Engine, 4), (std::vector<bool>{true, false, true, true}));
    QCOMPARE(StripsMuted(n.w, 4), Muted(n.fake.Engine, 4));
    QVERIFY(!Child<QPushButton>(*n.Row(1), "btnMute")->isChecked());
    // Unmuting a strip during the solo ends it there too; the rows follow the strips.
    auto* stripMute = Child<QCheckBox>(*n.w.ChannelStrips()[0], "cbMute");
    QTest::mouseClick(stripMute, Qt::LeftButton, {}, QPoint(6, stripMute->height() / 2));
    QCOMPARE(n.fake.Engine.SoloChnl.load(), -1);
    QVERIFY(!Child<QPushButton>(*n.Row(1), "btnSolo")->isChecked());
    QCOMPARE(RowsMuted(n.Notes(), 4), Muted(n.fake.Engine, 4));
    QCOMPARE(Muted(n.fake.Engine, 4), (std::vector<bool>{false, false, true, true}));

    // "Enable All" during a solo: every row's channel sounds, the solo ends on the rows and the
    // strips, the song's tracks unmuted.
    MidiIO->TrackInfo[1].Mute = true;
    QTest::mouseClick(Child<QPushButton>(*n.Row(0), "btnSolo"), Qt::LeftButton);
    QCOMPARE(n.fake.Engine.SoloChnl.load(), 0);
    QTest::mouseClick(Child<QPushButton>(n.Notes(), "btnPlayAll"), Qt::LeftButton);
    QCOMPARE(n.fake.Engine.SoloChnl.load(), -1);
    for (int c = 0; c < 4; ++c) {
      QVERIFY(!Child<QPushButton>(*n.Row(c), "btnSolo")->isChecked());
      QVERIFY(!n.w.ChannelStrips()[c]->Solo());
    }
    QCOMPARE(Muted(n.fake.Engine, 4), (std::vector<bool>{false, false, false, false}));
    QCOMPARE(StripsMuted(n.w, 4), Muted(n.fake.Engine, 4));
    QCOMPARE(RowsMuted(n.Notes(), 4), Muted(n.fake.Engine, 4));
    QVERIFY(!MidiIO->TrackInfo[1].Mute);
  }

  void rowVolumeAndPan() {
    TNotes n;
    QVERIFY(n.Open(ThreeChannels()));
    Child<QSpinBox>(*n.Row(0), "cbtVol")->setValue(50);  // half the song's largest volume
    QCOMPARE(ChnlVolFactor[0], 0.5f);
    Child<QSpinBox>(*n.Row(1), "cbtVol")->setValue(10);  // the song's largest is 0: no division by it
    QCOMPARE(ChnlVolFactor[1], 10.0f);
    Child<QSpinBox>(*n.Row(1), "cbtPan")->setValue(20);  // first pan 80
    QCOMPARE(int(ChnlPanOffset[1]), 4);
    Child<QSpinBox>(*n.Row(0), "cbtPan")->setValue(-10);  // no pan in the song: 64
    QCOMPARE(int(ChnlPanOffset[0]), -10);
  }

  void playButtonsAndNoteBars() {
    TNotes n;
    // 40 notes on channel 1, a sixteenth apart: the bar passes 10 while it plays.
    SmfBuilder smf(1, 96);
    auto& track = smf.Track();
    for (int i = 0; i < 40; ++i) track.NoteOn(i == 0 ? 0 : 12, 0, 60 + i % 12, 100).NoteOff(12, 0, 60 + i % 12);
    QVERIFY(n.Open(smf.Bytes()));
    TfTrackNotes& t = n.Notes();
    t.show();
    QVERIFY(!Child<QToolButton>(t, "btnPlay")->isHidden());
    QVERIFY(Child<QToolButton>(t, "btnPlay")->isEnabled());
    QVERIFY(Child<QToolButton>(t, "btnStop")->isHidden());
    QProgressBar* bar = Child<QProgressBar>(*n.Row(0), "pbNumNotes");
    QCOMPARE(bar->maximum(), 40);
    QTest::mouseClick(Child<QToolButton>(t, "btnPlay"), Qt::LeftButton);
    QVERIFY(n.fake.Engine.Playing);
    QVERIFY(Child<QToolButton>(t, "btnPlay")->isHidden());
    QVERIFY(!Child<QToolButton>(t, "btnStop")->isHidden());
    QVERIFY(Child<QToolButton>(t, "btnPause")->isEnabled());
    // The bar counts from 0 of 10; past 10 started notes the maximum grows to 10 above the count.
    QVERIFY(WaitFor([&] { return bar->maximum() == 10; }, 30000));
    QVERIFY(WaitFor([&] { return bar->maximum() > 10; }, 30000));
    QVERIFY(bar->value() > 10);
    QCOMPARE(bar->maximum(), bar->value() + 10);
    QVERIFY(WaitFor([&] { return !n.fake.Engine.Playing && bar->maximum() == 40; }, 60000));
    QCOMPARE(bar->value(), 40);
    QVERIFY(WaitFor([&] { return !Child<QToolButton>(t, "btnPlay")->isHidden(); }));
    QVERIFY(Child<QToolButton>(t, "btnStop")->isHidden());
  }

  void demoSong() {
    TNotes n;
    QVERIFY(n.w.ReadMidiFile((n.home.DataFolder() / "33H_R&P.mid").string()));
    n.Notes().ToggleShown();
    TfTrackNotes& t = n.Notes();
    QVERIFY(t.numTrackControlFrames > 1);
    const QImage image = n.Strips();
    int notes = 0;
    for (int c = 0; c < kMidiChannels; ++c) notes += Count(image, ChannelColor(c).rgb());
    QVERIFY(notes > 1000);
    SaveScreen(&t, "note_strips");
    n.Notes().ToggleShown();
    QVERIFY(!t.isVisible());
  }
};

SV_WIDGET_TEST_MAIN(TrackNotesTest)
#include "track_notes_widgettest.moc"
