// The karaoke window in the program, by clicks on the main window, playing to the null device (in
// real time): a karaoke MIDI file's lines and singing, a seek back, the sync value, and an MP3 file
// with synchronized lyrics and chords.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/languages.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "browser/combo_track_bar.h"
#include "browser/lyrics_form.h"
#include "browser/lyrics_form2.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "libs/dekamp3/tests/fixtures/mp3_fixture.h"
#include "program/program_state.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "synth/output/synced_lyrics.h"
#include "synth/sequencer.h"

using namespace sv;
using namespace sv::test;

namespace {

struct TPlayer {
  // Starts with the stored settings given.
  explicit TPlayer(const std::string& settings = {}) : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    std::filesystem::create_directories(home.ConfigFile().parent_path());
    WriteWholeFile(home.ConfigFile(), settings);
    w.FormCreate();
    w.CreateForms();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.MainTimer1Timer();  // the deferred start now
  }
  bool Open(const std::filesystem::path& file) {
    fake.OpenAnswers.push_back(QString::fromStdString(file.string()));
    QTest::mouseClick(TopChild<QToolButton>(w, "btnOpenMidi"), Qt::LeftButton);
    return (MidiIO && MidiIO->Filename == file.string()) ||
           (fake.Engine.MP3Loaded && fake.Engine.MP3FileName == file.string());
  }
  void ShowLyricsTab() {
    QVERIFY(Child<QToolButton>(w, "btnLyrics")->isEnabled());
    QTest::mouseClick(Child<QToolButton>(w, "btnLyrics"), Qt::LeftButton);
    QCOMPARE(w.ActiveTab(), int(kTabLyrics));
  }
  void Play() {
    // Timed from before the click: on a slow machine the song already sounds when it returns.
    clock.start();
    QTest::mouseClick(TopChild<QToolButton>(w, "btnPlay"), Qt::LeftButton);
    QVERIFY(fake.Engine.Playing);
  }
  void Stop() {
    QTest::mouseClick(TopChild<QToolButton>(w, "btnStop"), Qt::LeftButton);
    QVERIFY(WaitFor([this] { return !fake.Engine.Playing && TopChild<QToolButton>(w, "btnOpenMidi")->isEnabled(); }));
  }
  TKaraokeView& View() { return w.Lyrics()->View(); }
  int Find(const std::string& text, int from = 0) const {
    const TLyricsArray& list = w.Lyrics()->View().LyricsList;
    for (size_t i = static_cast<size_t>(from); i < list.size(); ++i)
      if (list[i].text == text) return static_cast<int>(i);
    return -1;
  }
  bool Sung(int i) { return View().LyricsList.at(static_cast<size_t>(i)).fg; }
  bool NoneSung() {
    for (const TLyrics& s : View().LyricsList)
      if (s.fg) return false;
    return true;
  }
  // Seconds since the play click.
  double Elapsed() const { return clock.elapsed() / 1000.0; }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
  QElapsedTimer clock;
};

// The karaoke test file: PPQN 100 at 666667 us a quarter note, so 300 ticks are 2 seconds.
constexpr double kSecondsPerTick = 0.0066666667;

std::filesystem::path KaraokeFile() { return SharedMidi("test-karaoke-kar.mid"); }

}  // namespace

class KaraokePlayTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ArrChanged = false; }

  void aKaraokeFileIsLaidOutInLinesAndSungInTime() {
    if (KaraokeFile().empty()) QSKIP("shared test data missing");
    TPlayer p;
    QVERIFY(p.Open(KaraokeFile()));
    p.ShowLyricsTab();
    const TLyricsArray& list = p.View().LyricsList;
    // "\Ma" starts the song, "lame," ends a line (its comma dropped), "/Lit" starts one.
    const int ma = p.Find("Ma");
    QVERIFY(ma >= 0);
    const int lame = p.Find("lame", ma);
    QVERIFY(lame > ma);
    QCOMPARE(list[static_cast<size_t>(lame + 1)].text, std::string("Lit"));
    QVERIFY(list[static_cast<size_t>(lame + 1)].nl);
    for (int i = ma + 1; i <= lame; ++i) QVERIFY(!list[static_cast<size_t>(i)].nl);
    int lines = 0;
    for (const TLyrics& s : list) lines += s.nl;
    QCOMPARE(lines, ma == 0 ? 4 : 5);
    QCOMPARE(p.Find("she"), static_cast<int>(list.size()) - 1);
    for (size_t i = 0; i < list.size(); ++i) QCOMPARE(list[i].TD->LyricPos, static_cast<int>(i) + 1);

    p.Play();
    QVERIFY(WaitFor([&] { return p.Sung(lame); }));
    const double sungAt = p.Elapsed();
    QVERIFY2(sungAt >= 300 * kSecondsPerTick - 0.05, "sung before its time");
    const int secondMa = p.Find("Ma", lame);
    QVERIFY(!p.Sung(secondMa));  // 2 seconds later
    QVERIFY(p.Sung(ma));
    QVERIFY(WaitFor([&] { return Child<QScrollArea>(p.View(), "VertScrollBox1")->verticalScrollBar()->value() > 0; }));
    const int lit = lame + 1;
    QVERIFY(WaitFor([&] { return p.Sung(lit + 1); }));
    SaveScreen(&p.w, "karaoke");

    // Back to the start: nothing is sung any more, and the singing begins again.
    QTest::mouseClick(TopChild<QToolButton>(p.w, "btnFastBack"), Qt::LeftButton);
    QVERIFY(p.NoneSung());
    QCOMPARE(Child<QScrollArea>(p.View(), "VertScrollBox1")->verticalScrollBar()->value(), 0);
    QVERIFY(WaitFor([&] { return p.Sung(ma + 1); }));
    QVERIFY(!p.Sung(lit));
    p.Stop();
  }

  // A picture chosen by "Add Image" fills the lyrics tab behind the demo song's lines, stopped and
  // playing, in every language.
  void theChosenPictureFillsTheLyricsTab() {
    TPlayer p;
    QVERIFY(p.Open(p.home.DataFolder() / "33H_R&P.mid"));
    p.ShowLyricsTab();
    const QColor cyan(0, 128, 128);
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(cyan);
    const auto png = p.home / "stage.png";
    QVERIFY(image.save(QString::fromStdString(png.string())));
    p.fake.OpenAnswers.push_back(QString::fromStdString(png.string()));
    QTest::mouseClick(Child<QPushButton>(p.w, "btnAddImage"), Qt::LeftButton);
    QVERIFY(LowerHalfInColour(p.View(), cyan) > 0.5);
    p.Play();
    QVERIFY(WaitFor([&] { return !p.NoneSung(); }));
    QVERIFY(LowerHalfInColour(p.View(), cyan) > 0.5);
    for (int language = kLanguageCount - 1; language >= 0; --language) {
      ChooseLanguage(p.w, language);
      SaveScreen(&p.w, QString("karaoke_picture_%1").arg(LanguageCode(language)));
    }
    p.Stop();
    QVERIFY(LowerHalfInColour(p.View(), cyan) > 0.5);
  }

  void theSyncValueBringsTheLyricsEarlier() {
    if (KaraokeFile().empty()) QSKIP("shared test data missing");
    TPlayer p;
    QVERIFY(p.Open(KaraokeFile()));
    auto* sync = Child<TComboTrackBar>(p.w, "spboxLyricsSync");
    auto* number = Child<QDoubleSpinBox>(*sync, "NumberBox");
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, "2");
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(sync->Value(), 2.0);
    QCOMPARE(p.w.ArrangementSettings().LyricsSync(), 2.0);

    const int secondMa = p.Find("Ma", p.Find("Ma") + 1);
    QVERIFY(secondMa > 0);
    p.Play();
    QVERIFY(!sync->isEnabled());
    QVERIFY2(!MidiIO->SavedLyricTimes.empty(), "the run moved the lyrics by the sync value");
    QVERIFY(WaitFor([&] { return p.Sung(secondMa); }));
    // Its tick (800) is at 5.33 seconds; two seconds earlier with the sync value.
    QVERIFY2(p.Elapsed() < 800 * kSecondsPerTick - 0.5, "not earlier");
    p.Stop();
    QVERIFY(MidiIO->SavedLyricTimes.empty());
    QVERIFY(sync->isEnabled());

    // The arrangement keeps the value and the karaoke settings; opening a song resets it.
    const auto arr = p.home / "karaoke.svl";
    QVERIFY(MidiIO->SaveArr(p.w.ArrangementSettings(), false, arr.string()));
    TIniFile saved;
    QVERIFY(saved.LoadFromFile(arr.string()));
    QCOMPARE(saved.ReadInteger("MainSet", "Lyrics sync", 0), 200);
    QVERIFY(saved.ValueExists("Karaoke", "FG color"));
    QVERIFY(p.Open(p.home.DataFolder() / "33H_R&P.mid"));
    QCOMPARE(sync->Value(), 0.0);
    QVERIFY(p.Open(arr));
    QCOMPARE(sync->Value(), 2.0);
    QVERIFY(Child<QToolButton>(p.w, "btnLyrics")->isEnabled());
  }

  void theFloatingWindowTakesThePlaceOfTheLyricsTab() {
    if (KaraokeFile().empty()) QSKIP("shared test data missing");
    TPlayer p("[Karaoke]\nFloating=1\n");
    TfLyrics& l = *p.w.Lyrics();
    auto* floating = Child<QCheckBox>(p.w, "cbFloating");
    QVERIFY(floating->isChecked());
    QVERIFY(!l.isVisible());
    QVERIFY(p.Open(KaraokeFile()));
    // The lyrics button shows the floating window instead of the tab.
    QTest::mouseClick(Child<QToolButton>(p.w, "btnLyrics"), Qt::LeftButton);
    QVERIFY(l.isVisible());
    QCOMPARE(Child<QWidget>(p.w, "layBotton")->parentWidget(), &l);
    QVERIFY(!Child<QToolButton>(p.w, "btnLyrics")->isChecked());
    QCOMPARE(p.w.ActiveTab(), -1);
    QVERIFY(!l.View().LyricsList.empty());

    // Closing it docks the panels in the lyrics tab, which opens.
    l.close();
    QVERIFY(!floating->isChecked());
    QCOMPARE(Child<QWidget>(p.w, "layOptions")->parentWidget(), Child<QWidget>(p.w, "laLyricsForm"));
    QCOMPARE(Child<QWidget>(p.w, "layBotton")->parentWidget(), Child<QWidget>(p.w, "laLyricsForm"));
    QCOMPARE(p.w.ActiveTab(), int(kTabLyrics));
    QVERIFY(Child<QToolButton>(p.w, "btnLyrics")->isEnabled());

    // Floating again from the tab: the file tab takes its place.
    QTest::mouseClick(floating, Qt::LeftButton);
    QVERIFY(l.isVisible());
    QVERIFY(!Child<QToolButton>(p.w, "btnLyrics")->isEnabled());
    QCOMPARE(p.w.ActiveTab(), int(kTabFiles));
  }

  void anMp3SingsItsTagsLyricsAndChords() {
    TPlayer p;
    const auto mp3 = p.home / "sung.mp3";
    QVERIFY(WriteMp3File(mp3.string(), SinePcm(2, 44100, 44100 * 7, 440, 6000), 2, 44100));
    // The lyrics go into the file's ID3v2 tag: an empty one first.
    WriteWholeFile(mp3, std::string("ID3\x03\0\0\0\0\0\0", 10) + ReadWholeFile(mp3));
    const std::vector<TLyricsX> lyrics = {{"One ", 500}, {"two", 1500}, {"", 2500}, {"\nThree ", 3500}, {"four", 4500}};
    std::string error;
    QVERIFY2(InsertSyncedLyrics(mp3.string(), lyrics, {{"C", 300}, {"G", 2000}}, error), error.c_str());
    p.fake.OpenAnswers.push_back(QString::fromStdString(mp3.string()));
    QTest::mouseClick(TopChild<QToolButton>(p.w, "btnOpenMP3"), Qt::LeftButton);
    QVERIFY(p.fake.Engine.MP3Loaded);
    p.ShowLyricsTab();
    const TLyricsArray& list = p.View().LyricsList;
    QCOMPARE(list.size(), size_t(4));
    QCOMPARE(list[2].text, std::string("Three "));
    QVERIFY(list[2].nl && !list[1].nl && !list[3].nl);
    QCOMPARE(Child<QLabel>(*p.w.Lyrics2(), "Text1")->text(), QString("sung"));
    QTest::mouseClick(Child<QCheckBox>(p.w, "cbShowChords"), Qt::LeftButton);

    p.Play();
    QCOMPARE(p.View().ComingText(), QString("C, G"));
    QVERIFY(WaitFor([&] { return p.Sung(0); }));
    QCOMPARE(p.View().ChordText(), QString("C"));
    // Back to the start: a reset, then the same lyrics again, on time past the empty entry.
    QTest::mouseClick(TopChild<QToolButton>(p.w, "btnFastBack"), Qt::LeftButton);
    QElapsedTimer sinceSeek;
    sinceSeek.start();
    QVERIFY(WaitFor([&] { return p.NoneSung(); }));
    QVERIFY(WaitFor([&] { return p.Sung(0); }));
    QVERIFY(WaitFor([&] { return p.View().ChordText() == "G"; }));
    QVERIFY(WaitFor([&] { return p.Sung(2); }));
    QVERIFY2(sinceSeek.elapsed() >= 3400, "the syllable after the empty entry was sung early");
    QVERIFY(!p.Sung(3));
    QVERIFY(WaitFor([&] { return p.Sung(3); }));
    p.Stop();
  }

  // Lyrics tagged by another program: the content descriptor "Lyrics" is no syllable, and a line
  // break at the start or the end of a syllable ("\n" or "\r\n") starts a new line.
  void anMp3TaggedElsewhereKeepsItsLines() {
    TPlayer p;
    const auto mp3 = p.home / "tagged.mp3";
    QVERIFY(WriteMp3File(mp3.string(), SinePcm(2, 44100, 44100 * 3, 440, 6000), 2, 44100));
    std::string sylt("\0eng\x02\x01Lyrics\0", 13);
    const std::pair<std::string, uint32_t> entries[] = {{"\nRoll the ", 0},  {"night", 400},      {"\r\nHear ", 800},
                                                        {"the drums\n", 1200}, {"Sing it\r\n", 1600}, {"loud", 2000}};
    const auto bigEndian = [](uint32_t v) {
      return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    for (const auto& [text, ms] : entries) sylt += text + '\0' + bigEndian(ms);
    const std::string frame = "SYLT" + bigEndian(static_cast<uint32_t>(sylt.size())) + std::string(2, '\0') + sylt;
    const auto size = static_cast<uint32_t>(frame.size());
    const std::string header{'I', 'D', '3', 3, 0, 0, static_cast<char>((size >> 21) & 0x7F), static_cast<char>((size >> 14) & 0x7F),
                             static_cast<char>((size >> 7) & 0x7F), static_cast<char>(size & 0x7F)};
    WriteWholeFile(mp3, header + frame + ReadWholeFile(mp3));
    p.fake.OpenAnswers.push_back(QString::fromStdString(mp3.string()));
    QTest::mouseClick(TopChild<QToolButton>(p.w, "btnOpenMP3"), Qt::LeftButton);
    QVERIFY(p.fake.Engine.MP3Loaded);
    p.ShowLyricsTab();
    const TLyricsArray& list = p.View().LyricsList;
    std::vector<std::string> texts;
    std::vector<float> lineOf;
    for (const TLyrics& l : list) {
      texts.push_back(l.text);
      lineOf.push_back(l.post.y);
    }
    QCOMPARE(texts, (std::vector<std::string>{"Roll the ", "night", "Hear ", "the drums", "Sing it", "loud"}));
    QVERIFY(lineOf[0] == lineOf[1] && lineOf[1] < lineOf[2] && lineOf[2] == lineOf[3] && lineOf[3] < lineOf[4] &&
            lineOf[4] < lineOf[5]);
    SaveScreen(&p.w, "karaoke_mp3_tagged_elsewhere");
  }
};

SV_WIDGET_TEST_MAIN(KaraokePlayTest)
#include "karaoke_play_widgettest.moc"
