// The "Create audio file" tab: the format table, the bitrate item, the output name and the folder
// choice, and the files it writes through the real writers.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <unistd.h>

#include "app/audio_file_tab.h"
#include "program/encoder_loaders.h"
#include "program/info_form.h"
#include "app/main_window.h"
#include "app/options_frame.h"
#include "app/signal_close.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "app/wait_popup.h"
#include "app/tests/main_window_test_support.h"
#include "browser/files_tab_frame.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "song/id3v2.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "song/tests/smf_builder.h"
#include "soundfont/tests/sf2_builder.h"
#include "synth/engine_state.h"
#include "synth/output/raw_out_stream.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

namespace {

struct TAudioWindow {
  // standardGM: the bytes of the data folder's standard GM SoundFont, in place of the program's.
  explicit TAudioWindow(bool lyrics = false, const std::string& standardGM = {}) {
    LinkProgramData(home.DataFolder());
    if (!standardGM.empty()) {
      fs::remove(home.DataFolder() / "Velorin2.sf2");
      WriteWholeFile(home.DataFolder() / "Velorin2.sf2", standardGM);
    }
    env = fake.Make();
    env.EncoderLoaders = DefaultEncoderLoaders();  // the real writers of the program folder
    w = std::make_unique<TfSVMainWin2>(env);
    w->FormCreate();
    w->CreateForms();
    w->show();
    // Two seconds of a chord on channel 1.
    SmfBuilder smf(1, 96);
    auto& t = smf.Track();
    if (lyrics)  // more than three syllables make a karaoke song
      for (const char* s : {"la", "la", "la", "la"}) t.Text(0, 5, s);
    t.NoteOn(0, 0, 60, 110).NoteOn(0, 0, 64, 110).NoteOff(384, 0, 60).NoteOff(0, 0, 64);
    song = home / "tune.mid";
    WriteWholeFile(song, smf.Bytes());
    w->ReadMidiFile(song.string());
    Child<QToolButton>(*w, "btnAudioFile")->click();
  }
  TAudioFileTab& a() { return *w->AudioFileFrame(); }
  template <class W>
  W* c(const char* name) { return Child<W>(a(), name); }
  // Writes the song and waits for the end, handled too: the wait popup has gone, the tab can
  // write again.
  bool Write() {
    QTest::mouseClick(c<QPushButton>("btnNewPlay"), Qt::LeftButton);
    return WaitFor([&] { return !fake.Engine.Playing && !Child<TWaitPopup>(*w, "WaitPopup")->isVisible() && !Child<QTimer>(*w, "MainTimer1")->isActive(); },
                   60000);
  }
  void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
  TTestHome home;
  TFakeEnv fake;
  TMainWindowEnv env;
  std::unique_ptr<TfSVMainWin2> w;
  fs::path song;
};

// Notes on channels 1 and 2 for `beats` beats at 120 BPM: a song written into two channel files.
void WriteTwoChannelSong(const fs::path& path, int beats) {
  SmfBuilder smf(1, 96);
  smf.Track().Tempo(0, 500000).NoteOn(0, 0, 60, 110).NoteOn(0, 1, 64, 110).NoteOff(96 * beats, 0, 60).NoteOff(0, 1, 64);
  WriteWholeFile(path, smf.Bytes());
}

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What a write leaves behind of its own: hidden files beside its targets, files of the render's
// private folder.
std::vector<std::string> TemporaryFilesIn(const fs::path& folder) {
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().filename().string().front() == '.') left.push_back(e.path().string());
  for (const auto& e : fs::directory_iterator(PrivateTempFolder())) left.push_back(e.path().string());
  return left;
}

// Ends the test program with a message when the test has not ended in time: for the waits that,
// while the fault is there, never return to the test.
class TWatchdog {
 public:
  TWatchdog(int ms, const char* what) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [what] { qFatal("The window hangs: %s", what); });
    timer_.start(ms);
  }

 private:
  QTimer timer_;
};

// A window started over a folder of songs (s0.mid to s3.mid, each 1.5 s) that the file tab lists,
// with playlists of them in the data folder (a playlist lists its songs by name); the audio tab
// shows the first.
struct TListWindow {
  // lists: each playlist's name and its songs.
  explicit TListWindow(const std::vector<std::pair<std::string, std::vector<std::string>>>& lists) : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    fs::create_directories(songs);
    for (const char* n : {"s0.mid", "s1.mid", "s2.mid", "s3.mid"}) WriteThreeNoteSong(songs / n, 1);
    for (const auto& [name, entries] : lists) {
      std::string text;
      for (const std::string& e : entries) text += (songs / e).string() + "\r\n";
      WriteWholeFile(home.DataFolder() / (name + ".plst"), text);
    }
    TIniFile ini;
    ini.WriteString("Files", "Top folder", songs.string());
    ini.WriteString("Files", "Selected folder", songs.string());
    ini.WriteString("Files", "Playlist", lists.front().first + ".plst");
    fs::create_directories(home.ConfigFile().parent_path());
    ini.SaveToFile(home.ConfigFile());
    StartWithViews(w);
    OpenTab();
  }
  void OpenTab() {
    if (auto* side = Child<QToolButton>(w, "btnAudioFile"); !side->isChecked()) side->click();
  }
  template <class W>
  W* c(const char* name) { return Child<W>(*w.AudioFileFrame(), name); }
  TWaitPopup* Popup() { return Child<TWaitPopup>(w, "WaitPopup"); }
  // The audio tab's playlist chooser on that playlist, as the arrow keys choose it.
  bool ChoosePlaylist(const QString& name) {
    auto* chooser = c<QComboBox>("cePlayListsOut");
    chooser->setFocus();
    const int target = chooser->findText(name);
    while (target >= 0 && chooser->currentIndex() != target)
      QTest::keyClick(chooser, chooser->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    return target >= 0;
  }
  // "Save all files in selected Playlist:" into that folder (made here); true once the write has
  // ended and its hand-over is done.
  bool WriteList(const fs::path& folder) {
    fs::create_directories(folder);
    fake.FolderAnswers = {QString::fromStdString(folder.string())};
    OpenTab();
    QTest::mouseClick(c<QPushButton>("btnSavePlaylistAudio"), Qt::LeftButton);
    return WaitFor([&] { return Ended(); }, 30000);
  }
  bool Ended() {
    return !fake.Engine.Playing && !c<QPushButton>("btnSavePlaylistAudio")->isChecked() && !Popup()->isVisible() &&
           !Child<QTimer>(w, "MainTimer1")->isActive();
  }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
  fs::path songs = home / "songs";
};

struct TWav {
  size_t frames = 0;
  int peakL = 0, peakR = 0;
};

TWav ReadWav(const fs::path& path) {
  const std::string b = ReadWholeFile(path);
  TWav w;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size;
    std::memcpy(&size, b.data() + at + 4, 4);
    if (b.compare(at, 4, "data") == 0) {
      const size_t n = std::min<size_t>(size, b.size() - at - 8) / 4;
      w.frames = n;
      for (size_t i = 0; i < n; ++i) {
        int16_t s[2];
        std::memcpy(s, b.data() + at + 8 + 4 * i, 4);
        w.peakL = std::max(w.peakL, std::abs(int(s[0])));
        w.peakR = std::max(w.peakR, std::abs(int(s[1])));
      }
      return w;
    }
    at += 8 + size + (size & 1);
  }
  return w;
}

// The length of a written or decoded file in seconds.
double WavSeconds(const fs::path& path) { return ReadWav(path).frames / 44100.0; }

double Mp3Seconds(const fs::path& path) {
  TDecodedMP3 mp3{};
  if (!LoadMP3File(path.string(), mp3, true)) return -1;
  const double seconds = static_cast<double>(mp3.Count) / mp3.SampleRate;
  ReleaseMP3Audio(mp3);
  return seconds;
}

size_t Mp3LyricsCount(const fs::path& path) {
  TID3v2 tag;
  return tag.ReadFromFile(path.string()) && tag.SYLT.TextContent ? tag.SYLT.TextContent->size() : 0;
}

}  // namespace

class AudioFileTest : public QObject {
  Q_OBJECT

 private slots:
  // The render's private temporary folder is made once per process: outside the homes of the
  // tests, which go with each test.
  void initTestCase() { QVERIFY(!PrivateTempFolder().empty()); }

  void init() {
    Offline = false;
    OutputFormat = kFormatWav;
  }

  void formatTable() {
    TAudioWindow t(true);
    for (int f = 0; f < 5; ++f) QVERIFY2(t.c<QButtonGroup>("ftype")->button(f)->isEnabled(), "every writer loaded");
    struct Case {
      const char* radio;
      int format;
      bool vbr, bitrate, notVbr, lyrics;
      const char* extension;
    };
    const Case cases[] = {
        {"rbWAV", 0, false, false, false, false, ".wav"},
        {"rbMP3", 1, true, false, true, true, ".mp3"},
        {"rbMP4", 2, true, false, false, false, ".m4a"},
        {"rbOGG", 3, true, false, true, false, ".ogg"},
        {"rbWMA", 4, true, false, true, false, ".wma"},
    };
    for (const Case& c : cases) {
      t.Click(t.c<QRadioButton>(c.radio));
      QCOMPARE(OutputFormat, c.format);
      QCOMPARE(t.c<QComboBox>("cbVBRQuality")->isEnabled(), c.vbr);
      QCOMPARE(t.c<QComboBox>("cbBitrate")->isEnabled(), c.bitrate);
      QCOMPARE(t.c<QCheckBox>("cbNotVBR")->isEnabled(), c.notVbr);
      QCOMPARE(t.c<QCheckBox>("cbSaveLyrics")->isEnabled(), c.lyrics);
      QCOMPARE(t.c<QLabel>("txtOutFileName")->text(), QString::fromStdString((t.home / "tune").string()) + c.extension);
    }
    QCOMPARE(t.c<QComboBox>("cbVBRQuality")->currentIndex(), 2);  // "Medium" at the first show

    // MP3 to WMA: the sixth bitrate becomes "384 kbs", the chosen index stays.
    t.Click(t.c<QRadioButton>("rbMP3"));
    t.Click(t.c<QCheckBox>("cbNotVBR"));
    QVERIFY(t.c<QComboBox>("cbBitrate")->isEnabled() && !t.c<QComboBox>("cbVBRQuality")->isEnabled());
    t.c<QComboBox>("cbBitrate")->setCurrentIndex(5);
    QCOMPARE(t.c<QComboBox>("cbBitrate")->currentText(), QString("320 kbs"));
    t.Click(t.c<QRadioButton>("rbWMA"));
    QCOMPARE(t.c<QComboBox>("cbBitrate")->currentIndex(), 5);
    QCOMPARE(t.c<QComboBox>("cbBitrate")->currentText(), QString("384 kbs"));
    SaveScreen(t.w.get(), "audio_file");
  }

  void missingWriterDisablesItsRadio() {
    TTestHome home;
    LinkProgramData(home.DataFolder());
    TFakeEnv fake;
    fake.Encoders = {true, true, false, true, false};
    TfSVMainWin2 w(fake.Make());
    w.FormCreate();
    w.CreateForms();
    QVERIFY(Child<QRadioButton>(*w.AudioFileFrame(), "rbMP3")->isEnabled());
    QVERIFY(!Child<QRadioButton>(*w.AudioFileFrame(), "rbMP4")->isEnabled());
    QVERIFY(!Child<QRadioButton>(*w.AudioFileFrame(), "rbWMA")->isEnabled());
  }

  void writesWavAndMp3() {
    TAudioWindow t;
    QVERIFY(t.Write());
    const TWav wav = ReadWav(t.home / "tune.wav");
    const double seconds = MidiIO->SongLengthSec;
    QVERIFY2(wav.frames >= seconds * 44100 * 0.9, qPrintable(QString::number(wav.frames)));
    QVERIFY(wav.peakL > 1000 && wav.peakR > 1000);

    // Written again beside the song: numbered.
    QVERIFY(t.Write());
    QVERIFY(fs::exists(t.home / "tune (1).wav"));

    t.Click(t.c<QRadioButton>("rbMP3"));
    QVERIFY(t.Write());
    TDecodedMP3 mp3{};
    QVERIFY(LoadMP3File((t.home / "tune.mp3").string(), mp3, true));
    QVERIFY(mp3.Count >= seconds * 44100 * 0.9);
    int peak = 0;
    for (uint64_t i = 0; i < mp3.Count * 2; ++i) peak = std::max(peak, std::abs(int(mp3.Samples[i])));
    ReleaseMP3Audio(mp3);
    QVERIFY(peak > 1000);
  }

  void maximisedToItsLevel() {
    TAudioWindow t;
    t.Click(t.c<QCheckBox>("cbMaximize"));
    t.c<QComboBox>("cbMaxLevel")->setCurrentText("-1.0");
    QCOMPARE(t.w->StoredSettings().NormalizationLevel, -100);
    QVERIFY(t.Write());
    const TWav wav = ReadWav(t.home / "tune.wav");
    const double mean = (wav.peakL + wav.peakR) / 2.0;
    const double db = 20 * std::log10(mean / 32767);
    QVERIFY2(std::abs(db + 1) < 0.1, qPrintable(QString::number(db)));
  }

  void folderChoice() {
    TAudioWindow t;
    // Cancelled: the name stays beside the song and numbered.
    QTest::mouseClick(t.c<QPushButton>("btnFolder"), Qt::LeftButton);
    QCOMPARE(t.fake.SaveRequests.back().Filter, QString("WAV files (*.wav)"));
    QCOMPARE(t.fake.SaveRequests.back().Folder, QString::fromStdString((t.home / "tune.wav").string()));
    QVERIFY(!t.w->OutputFileChosen());
    WriteWholeFile(t.home / "tune.wav", "old");
    QVERIFY(t.Write());
    QCOMPARE(ReadWholeFile(t.home / "tune.wav"), std::string("old"));
    QVERIFY(fs::exists(t.home / "tune (1).wav"));

    // Chosen: written under that name as it stands.
    fs::create_directories(t.home / "out");
    const fs::path chosen = t.home / "out" / "mine.wav";
    WriteWholeFile(chosen, "old");
    t.fake.SaveAnswers = {QString::fromStdString(chosen.string())};
    QTest::mouseClick(t.c<QPushButton>("btnFolder"), Qt::LeftButton);
    QVERIFY(t.w->OutputFileChosen());
    QVERIFY(t.c<QRadioButton>("rbInFolder")->isChecked());
    QCOMPARE(t.w->OutputFolder(), (t.home / "out").string());
    QVERIFY(t.Write());
    QVERIFY(ReadWav(chosen).frames > 0);
    QVERIFY(!fs::exists(t.home / "out" / "mine (1).wav"));
    // The next choice starts in that folder; the same-folder radio forgets the choice.
    QTest::mouseClick(t.c<QPushButton>("btnFolder"), Qt::LeftButton);
    QCOMPARE(t.fake.SaveRequests.back().Folder, QString::fromStdString((t.home / "out" / "tune.wav").string()));
    t.Click(t.c<QRadioButton>("rbInMidiFolder"));
    QVERIFY(!t.w->OutputFileChosen());
    QCOMPARE(t.c<QLabel>("txtOutFileName")->text(), QString::fromStdString((t.home / "tune.wav").string()));
  }

  void writesAnMp3Song() {
    TAudioWindow t(true);
    // The source: the karaoke song written as an MP3 with its lyrics.
    t.Click(t.c<QRadioButton>("rbMP3"));
    t.Click(t.c<QCheckBox>("cbSaveLyrics"));
    QVERIFY(t.Write());
    const fs::path source = t.home / "tune.mp3";
    const size_t lyrics = Mp3LyricsCount(source);
    QVERIFY(lyrics >= 4);
    const double seconds = Mp3Seconds(source);
    QVERIFY(seconds > 1.5);

    t.Click(t.c<QCheckBox>("cbSaveChannels"));
    QVERIFY(t.w->ReadMidiFile(source.string()));
    QVERIFY(t.fake.Engine.MP3Loaded);
    QVERIFY(!t.c<QCheckBox>("cbSaveChannels")->isEnabled());
    QVERIFY2(t.c<QCheckBox>("cbSaveLyrics")->isEnabled(), "the MP3's tag has lyrics");
    t.Click(t.c<QRadioButton>("rbWAV"));
    const int devices = t.fake.DevicesOpened;
    QVERIFY(t.Write());
    QVERIFY2(std::abs(WavSeconds(t.home / "tune.wav") - seconds) < 0.1, qPrintable(QString::number(WavSeconds(t.home / "tune.wav"))));
    QCOMPARE(t.fake.DevicesOpened, devices);  // written, not played

    t.Click(t.c<QRadioButton>("rbMP3"));
    QVERIFY(t.c<QCheckBox>("cbSaveLyrics")->isChecked());
    QVERIFY(t.Write());
    const fs::path copy = t.home / "tune (1).mp3";
    QVERIFY2(std::abs(Mp3Seconds(copy) - seconds) < 0.1, qPrintable(QString::number(Mp3Seconds(copy))));
    QCOMPARE(Mp3LyricsCount(copy), lyrics);
    t.Click(t.c<QCheckBox>("cbSaveLyrics"));
    QVERIFY(t.Write());
    QCOMPARE(Mp3LyricsCount(t.home / "tune (2).mp3"), size_t(0));
    // Nothing of the write stays on the window.
    QVERIFY(Child<QLabel>(*t.w, "txtIndex")->text().isEmpty());

    // A name that cannot be written: the user is told, nothing plays.
    const fs::path folder = t.home / "folder.mp3";
    fs::create_directories(folder);
    t.fake.SaveAnswers = {QString::fromStdString(folder.string())};
    QTest::mouseClick(t.c<QPushButton>("btnFolder"), Qt::LeftButton);
    QString seen;
    AnswerNextBox("btnOK", &seen);
    const int before = t.fake.DevicesOpened;
    QVERIFY(t.Write());
    QVERIFY(WaitFor([&] { return !seen.isEmpty(); }));
    QVERIFY2(seen.contains(QString::fromStdString(folder.string())), qPrintable(seen));
    QCOMPARE(t.fake.DevicesOpened, before);
    QVERIFY(t.c<QPushButton>("btnNewPlay")->isEnabled());
  }

  void writesAPlaylistWithAnMp3() {
    TAudioWindow t;
    t.Click(t.c<QRadioButton>("rbMP3"));
    QVERIFY(t.Write());
    const fs::path mp3 = t.home / "tune.mp3", other = t.home / "other.mid";
    WriteThreeNoteSong(other, 1);
    WriteWholeFile(fs::path(DataPath) / "mixed.plst", mp3.string() + "\r\n" + other.string() + "\r\n");
    t.w->FilesTab()->Init("mixed.plst", "");
    Child<QToolButton>(*t.w, "btnPlaylist")->click();
    Child<QToolButton>(*t.w, "btnAudioFile")->click();
    t.Click(t.c<QRadioButton>("rbWAV"));
    fs::create_directories(t.home / "out");
    t.fake.FolderAnswers = {QString::fromStdString((t.home / "out").string())};
    QTest::mouseClick(t.c<QPushButton>("btnSavePlaylistAudio"), Qt::LeftButton);
    QVERIFY(WaitFor(
        [&] {
          return !t.fake.Engine.Playing && !t.c<QPushButton>("btnSavePlaylistAudio")->isChecked() && !Child<QTimer>(*t.w, "MainTimer1")->isActive();
        },
        60000));
    QVERIFY2(std::abs(WavSeconds(t.home / "out" / "tune.wav") - Mp3Seconds(mp3)) < 0.1, "the MP3 entry");
    QVERIFY2(WavSeconds(t.home / "out" / "other.wav") > 1, "the MIDI entry after it");
  }

  void aChosenNameHoldsForItsOwnWriteOnly() {
    TAudioWindow t;
    fs::create_directories(t.home / "out");
    const fs::path mine = t.home / "out" / "mine.wav";
    t.fake.SaveAnswers = {QString::fromStdString(mine.string())};
    QTest::mouseClick(t.c<QPushButton>("btnFolder"), Qt::LeftButton);
    QVERIFY(t.Write());
    QVERIFY(WavSeconds(mine) > 1);
    // The same song again: numbered beside the first.
    QVERIFY(t.Write());
    QVERIFY(WavSeconds(t.home / "out" / "mine (1).wav") > 1);

    // Another song keeps the folder under its own name; existing files there and beside the
    // song stay as they were.
    const fs::path other = t.home / "other.mid";
    WriteThreeNoteSong(other, 1);
    WriteWholeFile(t.home / "other.wav", "old");
    WriteWholeFile(t.home / "out" / "other.wav", "old");
    QVERIFY(t.w->ReadMidiFile(other.string()));
    QVERIFY(t.c<QRadioButton>("rbInFolder")->isChecked());
    QCOMPARE(t.c<QLabel>("txtOutFileName")->text(), QString::fromStdString((t.home / "out" / "other.wav").string()));
    QVERIFY(t.Write());
    QVERIFY(WavSeconds(t.home / "out" / "other (1).wav") > 1);
    QCOMPARE(ReadWholeFile(t.home / "other.wav"), std::string("old"));
    QCOMPARE(ReadWholeFile(t.home / "out" / "other.wav"), std::string("old"));

    // A cancelled choice keeps the name shown and the numbering.
    QTest::mouseClick(t.c<QPushButton>("btnFolder"), Qt::LeftButton);
    QCOMPARE(t.c<QLabel>("txtOutFileName")->text(), QString::fromStdString((t.home / "out" / "other.wav").string()));
    QVERIFY(t.Write());
    QVERIFY(WavSeconds(t.home / "out" / "other (2).wav") > 1);
    QCOMPARE(ReadWholeFile(t.home / "out" / "other.wav"), std::string("old"));
  }

  void aWriteOntoAFullDiskSaysSoAndKeepsTheOldFile() {
    TAudioWindow t;
    const fs::path full = t.home / "full";
    fs::create_directories(full);
    const TPrivateTmpfs tmpfs(full, "64k");
    if (!tmpfs.Mounted()) QSKIP("no private tmpfs on this machine");
    const fs::path target = full / "tune.wav";
    WriteWholeFile(target, "old");
    t.fake.SaveAnswers = {QString::fromStdString(target.string())};
    QTest::mouseClick(t.c<QPushButton>("btnFolder"), Qt::LeftButton);
    QVERIFY(t.w->OutputFileChosen());
    QString seen;
    AnswerNextBox("btnOK", &seen);
    QVERIFY(t.Write());
    QVERIFY(WaitFor([&] { return !seen.isEmpty(); }));
    QVERIFY2(seen.contains(QString::fromStdString(target.string())) && seen.contains("No space left on device"), qPrintable(seen));
    QCOMPARE(ReadWholeFile(target), std::string("old"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(full)) names.push_back(e.path().filename().string());
    QCOMPARE(names, std::vector<std::string>{"tune.wav"});
  }

  // The standard GM SoundFont's zones need more sample memory than it may take: the file is
  // written, and the user is told how many samples were left out and why, once.
  void samplesLeftOutForMemoryAreTold() {
    TAudioWindow t(false, SharedFramesSoundFont(1u << 17, 120));
    SmfBuilder smf(1, 96);
    auto& track = smf.Track();
    for (int key = 0; key < 120; ++key) track.NoteOn(0, 0, key, 100).NoteOff(12, 0, key);
    WriteWholeFile(t.home / "keys.mid", smf.Bytes());
    QVERIFY(t.w->ReadMidiFile((t.home / "keys.mid").string()));
    QString seen;
    AnswerNextBox("btnOK", &seen);
    QVERIFY(t.Write());
    QVERIFY(WaitFor([&] { return !seen.isEmpty(); }));
    QVERIFY2(QRegularExpression("^\\d+ samples of \"Velorin2.sf2\" were not loaded: ").match(seen).hasMatch(), qPrintable(seen));
    QVERIFY(fs::exists(t.home / "keys.wav"));
    // Told once: a second write of the song shows no box.
    QVERIFY(t.Write());
    QVERIFY(HoldsWhilePumping([] { return !InfoBox()->isVisible(); }, 700));
  }

  void theTabFollowsTheTransport() {
    TAudioWindow t(true);
    auto* btnNewPlay = t.c<QPushButton>("btnNewPlay");
    auto* rbMP3 = t.c<QRadioButton>("rbMP3");
    auto* btnFolder = t.c<QPushButton>("btnFolder");
    t.Click(rbMP3);
    QVERIFY(t.c<QCheckBox>("cbSaveLyrics")->isEnabled());
    // A song without lyrics: the box goes off as it opens.
    const fs::path longSong = t.home / "long.mid";
    WriteThreeNoteSong(longSong, 240);
    QVERIFY(t.w->ReadMidiFile(longSong.string()));
    QVERIFY(!t.c<QCheckBox>("cbSaveLyrics")->isEnabled());
    t.Click(t.c<QRadioButton>("rbWAV"));
    const QString caption = btnNewPlay->text();

    t.w->Transport().btnPlayClick();
    QVERIFY(t.fake.Engine.Playing);
    QVERIFY(!btnNewPlay->isEnabled());
    QCOMPARE(btnNewPlay->text(), caption);
    QVERIFY(!rbMP3->isEnabled() && !btnFolder->isEnabled() && !t.c<QCheckBox>("cbMaximize")->isEnabled());
    t.w->Transport().btnStopClick();
    QVERIFY(WaitFor([&] { return !t.fake.Engine.Playing; }));
    QVERIFY(btnNewPlay->isEnabled() && rbMP3->isEnabled() && btnFolder->isEnabled());

    // Writing: the button is the write's stop, the options wait.
    QTest::mouseClick(btnNewPlay, Qt::LeftButton);
    QVERIFY(t.fake.Engine.Playing);
    QVERIFY(btnNewPlay->isEnabled());
    QCOMPARE(btnNewPlay->text(), QString("Stop"));
    QVERIFY(!rbMP3->isEnabled() && !btnFolder->isEnabled());
    QVERIFY(WaitFor([&] { return Child<TWaitPopup>(*t.w, "WaitPopup")->isVisible(); }));
    SaveScreen(t.w.get(), "audio_file_writing");
    AnswerNextBox("btnOK");  // the file holds only what was written
    QTest::mouseClick(btnNewPlay, Qt::LeftButton);
    QVERIFY(WaitFor(
        [&] { return !t.fake.Engine.Playing && !Child<TWaitPopup>(*t.w, "WaitPopup")->isVisible() && !Child<QTimer>(*t.w, "MainTimer1")->isActive(); }));
    QCOMPARE(btnNewPlay->text(), caption);
    QVERIFY(btnNewPlay->isEnabled() && rbMP3->isEnabled());
    QVERIFY(Child<QLabel>(*t.w, "txtIndex")->text().isEmpty());
  }

  // Stopped while writing: the file keeps what was written, and the user is told so.
  void aStoppedWriteKeepsItsPartAndSaysSo() {
    TAudioWindow t;
    const fs::path longSong = t.home / "long.mid";
    WriteThreeNoteSong(longSong, 240);
    QVERIFY(t.w->ReadMidiFile(longSong.string()));
    auto* popup = Child<TWaitPopup>(*t.w, "WaitPopup");
    QTest::mouseClick(t.c<QPushButton>("btnNewPlay"), Qt::LeftButton);
    QVERIFY(WaitFor([&] { return Child<QLabel>(*popup, "laPercent")->text().remove('%').toInt() >= 1; }, 30000));
    QString told;
    AnswerNextBox("btnOK", &told);
    QTest::mouseClick(Child<QPushButton>(*popup, "btnCancelWriting"), Qt::LeftButton);
    QVERIFY(WaitFor([&] { return !told.isEmpty() && !t.fake.Engine.Playing && !Child<QTimer>(*t.w, "MainTimer1")->isActive(); }, 30000));
    const fs::path wav = t.home / "long.wav";
    const double seconds = WavSeconds(wav);
    QVERIFY2(seconds > 0 && seconds < 300, qPrintable(QString::number(seconds)));
    QCOMPARE(told, QString("Writing was stopped before the end of the song: \"%1\" holds only its first %2.")
                       .arg(QString::fromStdString(wav.string()), LengthText(seconds)));
    // A write that goes to the end says nothing of the kind.
    QVERIFY(t.w->ReadMidiFile(t.song.string()));
    QVERIFY(t.Write());
    QVERIFY(!QApplication::activeModalWidget());
  }

  // SIGTERM while writing: the program ends in order and leaves no cut file behind.
  void aSignalWhileWritingLeavesNoFile() {
    TAudioWindow t;
    const fs::path longSong = t.home / "long.mid";
    WriteThreeNoteSong(longSong, 240);
    QVERIFY(t.w->ReadMidiFile(longSong.string()));
    const auto filesBefore = std::distance(fs::directory_iterator(t.home.Home()), fs::directory_iterator());
    TSignalCloser closer(t.w.get());
    auto* percent = Child<QLabel>(*Child<TWaitPopup>(*t.w, "WaitPopup"), "laPercent");
    bool sent = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!sent && percent->text().remove('%').toInt() >= 1) {
        sent = true;
        ::kill(::getpid(), SIGTERM);
      }
    });
    poll.start(10);
    QTimer::singleShot(0, [&] { QTest::mouseClick(t.c<QPushButton>("btnNewPlay"), Qt::LeftButton); });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(sent);
    QVERIFY(!t.w->isVisible());
    QVERIFY(!fs::exists(t.home / "long.wav"));
    QCOMPARE(std::distance(fs::directory_iterator(t.home.Home()), fs::directory_iterator()), filesBefore);
  }

  void writesAPlaylist() {
    TTestHome home;
    LinkProgramData(home.DataFolder());
    fs::create_directories(home / "songs");
    fs::create_directories(home / "out");
    const fs::path a = home / "songs" / "a.mid", b = home / "songs" / "b.mid";
    WriteThreeNoteSong(a, 1);
    WriteThreeNoteSong(b, 2);
    WriteWholeFile(home.DataFolder() / "one.plst", a.string() + "\r\n");
    WriteWholeFile(home.DataFolder() / "two.plst", a.string() + "\r\n" + b.string() + "\r\n");
    TFakeEnv fake;
    TMainWindowEnv env = fake.Make();
    env.EncoderLoaders = DefaultEncoderLoaders();
    TfSVMainWin2 w(env);
    StartWithViews(w);
    Child<QToolButton>(w, "btnAudioFile")->click();
    auto* cePlayListsOut = Child<QComboBox>(*w.AudioFileFrame(), "cePlayListsOut");
    auto* btnSavePlaylistAudio = Child<QPushButton>(*w.AudioFileFrame(), "btnSavePlaylistAudio");
    QCOMPARE(cePlayListsOut->count(), 2);
    QCOMPARE(cePlayListsOut->itemText(1), QString("two"));
    QCOMPARE(cePlayListsOut->currentIndex(), 0);
    QVERIFY2(!btnSavePlaylistAudio->isEnabled(), "a playlist of one entry is not written");

    // Choosing here opens the playlist in the file tab.
    cePlayListsOut->setFocus();
    QTest::keyClick(cePlayListsOut, Qt::Key_Down);
    QCOMPARE(Child<QComboBox>(*w.FilesTab(), "cePlayLists")->currentIndex(), 1);
    QCOMPARE(w.FilesTab()->Entries().size(), size_t(2));
    QVERIFY(btnSavePlaylistAudio->isEnabled());

    // No folder chosen: nothing starts and the button is released.
    QTest::mouseClick(btnSavePlaylistAudio, Qt::LeftButton);
    QCOMPARE(fake.FolderRequests.back(), QString::fromStdString((home / "songs").string()));
    QVERIFY(!btnSavePlaylistAudio->isChecked());
    QVERIFY(!fake.Engine.Playing);

    fake.FolderAnswers = {QString::fromStdString((home / "out").string())};
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(btnSavePlaylistAudio->isChecked());
    QCOMPARE(w.ActiveTab(), int(kTabFiles));
    QVERIFY(WaitFor([&] { return !fake.Engine.Playing && !btnSavePlaylistAudio->isChecked(); }, 60000));
    const TWav first = ReadWav(home / "out" / "a.wav"), second = ReadWav(home / "out" / "b.wav");
    QVERIFY2(first.frames > 44100 && first.peakL > 1000, qPrintable(QString::number(first.frames)));
    QVERIFY2(second.frames > first.frames + 44100 && second.peakL > 1000, "the second file holds the longer song");
    QVERIFY(!fs::exists(home / "songs" / "a.wav") && !fs::exists(home / "songs" / "b.wav"));
  }

  // A playlist is written once through, whatever "repeat all" says; a song of it that has gone
  // since the list was read is passed over, and the user is told which.
  void aPlaylistIsWrittenOnceAndItsMissingSongsAreTold() {
    TListWindow t({{"list", {"s1.mid", "s2.mid"}}, {"with gone", {"s0.mid", "s1.mid", "s2.mid"}}});
    Child<QCheckBox>(*t.w.OptionsFrame(), "cbRepeatAll")->setChecked(true);
    QVERIFY(t.WriteList(t.home / "once"));
    QCOMPARE(NamesIn(t.home / "once"), (std::vector<std::string>{"s1.wav", "s2.wav"}));

    t.OpenTab();
    QVERIFY(t.ChoosePlaylist("with gone"));
    fs::remove(t.songs / "s0.mid");
    QString told;
    AnswerNextBox("btnOK", &told, "audio_file_songs_not_written");
    QVERIFY(t.WriteList(t.home / "passed"));
    QCOMPARE(NamesIn(t.home / "passed"), (std::vector<std::string>{"s1.wav", "s2.wav"}));
    QVERIFY(WaitFor([&] { return !told.isEmpty(); }));
    QVERIFY2(told.contains(QString::fromStdString((t.songs / "s0.mid").string())), qPrintable(told));
  }

  // A command that would play while a playlist is written ends the write in order, between two
  // songs or while a song's files are completed: the rest of the list is not written, the wait
  // popup goes, and only Play plays (the loaded song, to the device).
  void playFilesPlayOrCancelDuringAListWriteEndIt() {
    struct Case {
      const char* what;
      bool channelFiles;  // the moment: at the first channel file's completion, else between two songs
      const char* button;
      bool plays;
    };
    const Case cases[] = {
        {"Play files between two songs", false, "btnPlayExplorer", false},
        {"Play between two songs", false, "btnPlay", true},
        {"Play files while a song's files are completed", true, "btnPlayExplorer", false},
        {"Cancel while a song's files are completed", true, "btnCancelWriting", false},
    };
    for (const Case& c : cases) {
      TListWindow t({{"list", {"s1.mid", "s2.mid", "s3.mid"}}});
      if (c.channelFiles) ClickBox(t.c<QCheckBox>("cbSaveChannels"));
      const fs::path out = t.home / "out";
      auto* text = Child<QLabel>(*t.Popup(), "laText");
      const std::string name = c.button;
      QAbstractButton* button = name == "btnCancelWriting" ? static_cast<QAbstractButton*>(Child<QPushButton>(*t.Popup(), c.button))
                                : name == "btnPlay"        ? TopChild<QToolButton>(t.w, c.button)
                                                           : Child<QToolButton>(*t.w.FilesTab(), c.button);
      bool pressed = false;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool moment = c.channelFiles ? t.fake.Engine.Playing && text->text().contains("[01")
                                           : fs::exists(out / "s1.wav") && !t.fake.Engine.Playing &&
                                                 Child<QTimer>(t.w, "MainTimer1")->isActive();
        if (pressed || !moment) return;
        pressed = true;
        QTest::mouseClick(button, Qt::LeftButton);
      });
      poll.start(1);
      const int devices = t.fake.DevicesOpened;
      const TWatchdog dog(60000, c.what);
      QVERIFY2(t.WriteList(out), c.what);
      QVERIFY2(pressed, c.what);
      QVERIFY2(t.fake.DevicesOpened == devices + (c.plays ? 1 : 0), c.what);
      QVERIFY2(!Child<QToolButton>(*t.w.FilesTab(), "btnPlayExplorer")->isChecked(), c.what);
      const std::vector<std::string> written = NamesIn(out);
      QVERIFY2(!written.empty() && std::all_of(written.begin(), written.end(), [](const std::string& n) { return n.rfind("s1", 0) == 0; }),
               c.what);
    }
  }

  // Stopped while writing the channel files too: every file kept holds the part written, and the
  // user is told each one.
  void aStoppedChannelWriteNamesEveryFileKept() {
    TAudioWindow t;
    const fs::path song = t.home / "two.mid";
    WriteTwoChannelSong(song, 240);
    QVERIFY(t.w->ReadMidiFile(song.string()));
    t.Click(t.c<QCheckBox>("cbSaveChannels"));
    auto* popup = Child<TWaitPopup>(*t.w, "WaitPopup");
    QTest::mouseClick(t.c<QPushButton>("btnNewPlay"), Qt::LeftButton);
    QVERIFY(WaitFor([&] { return Child<QLabel>(*popup, "laPercent")->text().remove('%').toInt() >= 1; }, 30000));
    QString told;
    AnswerNextBox("btnOK", &told, "audio_file_stopped_channel_write");
    QTest::mouseClick(t.c<QPushButton>("btnNewPlay"), Qt::LeftButton);
    QVERIFY(WaitFor([&] { return !told.isEmpty() && !t.fake.Engine.Playing && !Child<QTimer>(*t.w, "MainTimer1")->isActive(); }, 30000));
    std::vector<std::string> kept;
    for (const std::string& n : NamesIn(t.home.Home()))
      if (fs::path(n).extension() == ".wav") kept.push_back(n);
    QCOMPARE(kept.size(), size_t(3));  // the mix and the two channels
    for (const std::string& n : kept) {
      QVERIFY2(n.rfind("two [", 0) == 0, n.c_str());
      const double seconds = WavSeconds(t.home / n);
      QVERIFY2(seconds > 0 && seconds < 100, n.c_str());
      QVERIFY2(told.contains(QString::fromStdString((t.home / n).string())), qPrintable(told));
    }
  }

  // SIGTERM while the files of a write are completed, at the song's end or after a stop, or with
  // the stop: the program ends in order every time and leaves no temporary file.
  void aSignalWhileFilesAreCompletedEndsTheProgram() {
    struct Case {
      const char* what;
      int beats;
      bool stop;            // the user stops the write first
      bool signalWithStop;  // the signal comes with the stop, else at the first channel file
    };
    const Case cases[] = {
        {"at the song's end, at its first channel file", 40, false, false},
        {"after a stop, at its first channel file", 240, true, false},
        {"with a stop", 240, true, true},
    };
    for (const Case& c : cases) {
      TAudioWindow t;
      const fs::path song = t.home / "two.mid";
      WriteTwoChannelSong(song, c.beats);
      QVERIFY(t.w->ReadMidiFile(song.string()));
      t.Click(t.c<QCheckBox>("cbSaveChannels"));
      TSignalCloser closer(t.w.get());
      auto* popup = Child<TWaitPopup>(*t.w, "WaitPopup");
      auto* percent = Child<QLabel>(*popup, "laPercent");
      auto* text = Child<QLabel>(*popup, "laText");
      auto* btnNewPlay = t.c<QPushButton>("btnNewPlay");
      bool stopped = false, sent = false;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (sent) return;
        if (c.stop && !stopped && percent->text().remove('%').toInt() >= 1) {
          stopped = true;
          // The stop's wait serves this timer: the click comes from an event of its own.
          QTimer::singleShot(0, [&] {
            if (c.signalWithStop) {
              sent = true;
              ::kill(::getpid(), SIGTERM);
            }
            QTest::mouseClick(btnNewPlay, Qt::LeftButton);
          });
        } else if ((stopped || !c.stop) && text->text().contains("[01")) {
          sent = true;
          ::kill(::getpid(), SIGTERM);
        }
      });
      poll.start(1);
      QTimer::singleShot(0, [&] { QTest::mouseClick(btnNewPlay, Qt::LeftButton); });
      const TWatchdog dog(60000, c.what);
      QVERIFY2(QApplication::exec() == 0, c.what);
      QVERIFY2(sent && !t.w->isVisible(), c.what);
      const std::vector<std::string> left = TemporaryFilesIn(t.home.Home());
      QVERIFY2(left.empty(), qPrintable(QString(c.what) + ": " + QString::fromStdString(left.empty() ? "" : left.front())));
    }
  }
};

SV_WIDGET_TEST_MAIN_WITH_MOUNTS(AudioFileTest)
#include "audio_file_widgettest.moc"
