// The song overview as the main window's overview box paints it: notes in their channels'
// colours, the bar lines with their spacing rule, a muted channel left out, a real song, and the
// waveform of an MP3 file encoded here.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <functional>
#include <memory>

#include "browser/song_overview.h"
#include "libs/dekamp3/tests/fixtures/mp3_fixture.h"
#include "program/tests/widget_test_support.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "song/tests/smf_builder.h"
#include "synth/engine.h"
#include "synth/engine_state.h"

using namespace sv;
using namespace sv::test;

namespace {

constexpr int kBar = 384;
const QSize kOverviewSize(700, 64);  // the main window's overview box

using TPaint = std::function<void(QPainter&, QSize)>;

// The overview box of the main window: its paint handler calls one of the paint routines.
class TOverviewBox : public QWidget {
 public:
  explicit TOverviewBox(TPaint paint) : paint_(std::move(paint)) { setFixedSize(kOverviewSize); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_(painter, size());
  }

 private:
  TPaint paint_;
};

QImage Paint(const TPaint& paint, const char* screen = nullptr) {
  TOverviewBox box(paint);
  box.show();
  if (screen != nullptr) SaveScreen(&box, screen);
  return box.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The song's bar grid as its opening builds it.
TBarGrid GridOf(const TMidiIO& song) {
  TBarGrid grid;
  grid.BuildBarGrid(song);
  return grid;
}

QImage Paint(const TMidiIO* song, const TChannelControls& channels, const char* screen = nullptr) {
  const TBarGrid grid = GridOf(*song);
  return Paint([song, &grid, &channels](QPainter& p, QSize size) { PaintSongOverview(p, size, *song, grid, channels); },
               screen);
}
// With no channel muted.
QImage Paint(const TMidiIO* song, const char* screen = nullptr) { return Paint(song, TChannelControls(), screen); }

QImage PaintWaveform(const TMP3Song& song, const char* screen = nullptr) {
  return Paint([&song](QPainter& p, QSize size) { PaintMP3Waveform(p, size, song); }, screen);
}

int CountPixels(const QImage& image, const std::function<bool(QRgb)>& match) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += match(image.pixel(x, y));
  return n;
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

// Runs of bar-line pixels (the bar colour at half opacity over black) along a row without notes.
int BarLinesOnRow(const QImage& image, int y) {
  const QRgb bar = qRgb(0xAF / 2, 0xEE / 2, 0xEE / 2);
  int runs = 0;
  bool inRun = false;
  for (int x = 0; x < image.width(); ++x) {
    const bool on = Near(image.pixel(x, y), bar);
    runs += on && !inRun;
    inRun = on;
  }
  return runs;
}

// `bars` bars of PPQN 96 with a note through every bar on channels 1 (key 64) and 10 (key 36);
// bars of 3/4 from `threeFourAt` ticks on when that is not 0.
std::unique_ptr<TMidiIO> ReadSong(int bars, int threeFourAt = 0) {
  SmfBuilder b(1, 96);
  auto& conductor = b.Track();
  conductor.Tempo(0, 500000).TimeSignature(0, 4, 2);
  if (threeFourAt > 0) conductor.TimeSignature(static_cast<uint32_t>(threeFourAt), 3, 2);
  for (auto [channel, key] : {std::pair{0, 64}, std::pair{9, 36}}) {
    auto& t = b.Track();
    int tick = 0;
    for (int i = 0; i < bars; ++i) {
      const int length = threeFourAt > 0 && tick >= threeFourAt ? 288 : kBar;
      t.NoteOn(0, channel, key, 100).NoteOff(static_cast<uint32_t>(length), channel, key);
      tick += length;
    }
  }
  auto song = std::make_unique<TMidiIO>();
  if (!ReadSmfBytes(*song, b.Bytes())) return nullptr;
  return song;
}

// Interleaved stereo that swells and fades four times over eight seconds.
std::vector<int16_t> SwellingTone() {
  constexpr int kRate = 44100, kFrames = 8 * kRate;
  std::vector<int16_t> pcm = SinePcm(2, kRate, kFrames, 440, 24000);
  for (int i = 0; i < kFrames; ++i) {
    const double s = std::sin(M_PI * i / (2.0 * kRate));
    const double gain = 0.1 + 0.9 * s * s;
    for (int c = 0; c < 2; ++c) pcm[2 * i + c] = static_cast<int16_t>(std::lrint(pcm[2 * i + c] * gain));
  }
  return pcm;
}

}  // namespace

class SongOverviewTest : public QObject {
  Q_OBJECT

 private slots:
  void notesInTheirChannelsColoursAndBarLinesTwentyPixelsApart() {
    auto song = ReadSong(40);
    QVERIFY(song != nullptr);
    QCOMPARE(song->FullStopWhen, 40 * kBar + 96);  // the time map ends one beat later
    const QImage image = Paint(song.get());
    QVERIFY2(image.pixel(1, 30) != qRgb(0, 0, 0), "the box starts at x 2");
    QCOMPARE(image.pixel(300, 20), qRgb(0, 0, 0));
    const QRgb red = ChannelColor(0).rgb(), white = ChannelColor(9).rgb();
    QVERIFY(CountPixels(image, [&](QRgb p) { return p == red; }) > 500);
    QVERIFY(CountPixels(image, [&](QRgb p) { return p == white; }) > 500);
    // Key 64 lies at 64 x 63 / 127 from the top, key 36 lower.
    QCOMPARE(image.pixel(350, 31), red);
    QCOMPARE(image.pixel(350, 45), white);
    // Bars are 17.4 pixels apart: every second one is drawn, up to bar 40 at x 696.
    QCOMPARE(BarLinesOnRow(image, 5), 20);
  }

  void aNewDivisionDrawsEveryBarLine() {
    auto song = ReadSong(40, 2 * kBar);
    QVERIFY(song != nullptr);
    QCOMPARE(song->FullStopWhen, 2 * kBar + 38 * 288 + 96);
    // 700 / 11808 pixels a tick: bar 1 at x 23, then the 3/4 bars from x 46 every 17.1 pixels,
    // all drawn, up to x 694; the next lies beyond the box.
    QCOMPARE(BarLinesOnRow(Paint(song.get()), 5), 40);
  }

  void aMutedChannelIsLeftOut() {
    auto song = ReadSong(40);
    QVERIFY(song != nullptr);
    TEngine engine;
    engine.ChnlMuted[0] = true;
    const QImage image = Paint(song.get(), engine);
    const QRgb red = ChannelColor(0).rgb(), white = ChannelColor(9).rgb();
    QCOMPARE(CountPixels(image, [&](QRgb p) { return p == red; }), 0);
    QVERIFY(CountPixels(image, [&](QRgb p) { return p == white; }) > 500);
  }

  void aSongWithoutLengthOrBarSizePaintsNothing() {
    const QImage blank = Paint([](QPainter&, QSize) {});
    auto song = ReadSong(4);
    QVERIFY(song != nullptr);
    QVERIFY(Paint(song.get()) != blank);
    song->BarSize = 0;
    QCOMPARE(Paint(song.get()), blank);
    song->BarSize = 4;
    song->FullStopWhen = 0;  // counts as lastNoteEnd
    QVERIFY(Paint(song.get()) != blank);
    song->lastNoteEnd = 0;
    QCOMPARE(Paint(song.get()), blank);
    QCOMPARE(song->FullStopWhen, 0);
  }

  void aRealSong() {
    const auto file = SharedTestData() / "bench" / "cbflite.mid";
    if (!std::filesystem::exists(file)) QSKIP("shared test data not found");
    TMidiIO song;
    QVERIFY(song.ReadFile(file.string()));
    const QImage image = Paint(&song, "overview_midi");
    int channelsSeen = 0;
    for (int ch = 0; ch < 16; ++ch) {
      const QRgb c = ChannelColor(ch).rgb();
      channelsSeen += song.ChNumNotes[ch] > 0 && CountPixels(image, [&](QRgb p) { return p == c; }) > 0;
    }
    QVERIFY2(channelsSeen >= 8, "most channels show their notes");
    QVERIFY(BarLinesOnRow(image, 2) > 5);
  }

  void theWaveformOfAnMP3() {
    SetDecoderLibraryFolder(SV_DEKAMP3_FOLDER);
    TempDir dir;
    const std::string path = (dir / "swell.mp3").string();
    QVERIFY(WriteMp3File(path, SwellingTone(), 2, 44100));
    TMP3Song song;
    QVERIFY(LoadMP3File(song, path));
    QVERIFY(song.MP3WaveMax > 0);
    const QImage image = PaintWaveform(song, "overview_mp3");
    const QRgb pink = qRgb(0xFF, 0xB6, 0xC1);
    // Loud where the tone swells (1, 3, 5 and 7 s: x 87, 262, 437, 612), low where it fades.
    auto height = [&](int x) {
      int h = 0;
      for (int y = 0; y < image.height(); ++y) h += image.pixel(x, y) == pink;
      return h;
    };
    for (int x : {87, 262, 437, 612}) QVERIFY2(height(x) > 50, qPrintable(QString("loud at x %1").arg(x)));
    for (int x : {175, 350, 525}) QVERIFY2(height(x) < 20, qPrintable(QString("quiet at x %1").arg(x)));
    ReleaseMP3Audio(song.MP3Data);

    song.MP3Wave.fill(0);
    song.MP3WaveMax = 0;
    QCOMPARE(CountPixels(PaintWaveform(song), [&](QRgb p) { return p == pink; }), 0);
  }
};

SV_WIDGET_TEST_MAIN(SongOverviewTest)
#include "song_overview_widgettest.moc"
