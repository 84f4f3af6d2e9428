// Opening songs by the window's commands: MIDI files, arrangements, MP3 files, and the files that
// are none of them.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/channel_strip.h"
#include "app/main_window.h"
#include "app/tests/main_window_test_support.h"
#include "common/app_state.h"
#include "common/ini_file.h"
#include "libs/dekamp3/tests/fixtures/mp3_fixture.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "synth/engine_state.h"

using namespace sv;
using namespace sv::test;

namespace {

// A window made without CreateForms, for tests that need the opening commands but not the other
// views. The members are declared in the order they are needed: fake before w, which is built from
// it, and in destruction the window goes first.
struct TOpened {
  TOpened() : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    w.FormCreate();
    w.show();
  }
  // Opens a file the way the user does: the open button and the dialog's answer.
  bool Open(const std::filesystem::path& file) {
    // The answer is queued before the click, because the dialog is asked for while the click is
    // being handled.
    fake.OpenAnswers.push_back(QString::fromStdString(file.string()));
    QTest::mouseClick(TopChild<QToolButton>(w, "btnOpenMidi"), Qt::LeftButton);
    // True means that this file is the current song, not that it was read just now: reopening the
    // current song is true as well. After an MP3 has loaded there is no MidiIO, so this would be
    // false; the MP3 test calls ReadMidiFile instead.
    return MidiIO && MidiIO->Filename == file.string();
  }
  int Strips() const {
    int n = 0;
    for (auto* s : StripsOf(w)) n += s != nullptr;
    return n;
  }
  TTestHome home;
  TFakeEnv fake;
  TfSVMainWin2 w;
};

}  // namespace

class OpeningTest : public QObject {
  Q_OBJECT

 private slots:
  // Both are globals that outlive a test's window, so a song left changed by one test would
  // otherwise bring up the save question in the next.
  void init() {
    Offline = false;
    ArrChanged = false;
  }

  void aSongGetsAStripForEachChannelWithNotes() {
    const auto cbflite = SharedMidi("cbflite.mid");
    if (cbflite.empty()) QSKIP("shared test data missing");
    TOpened o;
    QVERIFY(o.Open(cbflite));
    QCOMPARE(o.Strips(), 16);
    for (int c = 0; c < 16; ++c) {
      QVERIFY(o.fake.Engine.SoundFonts.ChnlPresets[c].load() != nullptr);
      QVERIFY2(o.fake.Engine.SoundFonts.ChnlPresets[c].load()->Sf2 == o.fake.Engine.SoundFonts.StdGMRiff.load(),
               "every preset from FluidR3");
      QCOMPARE(Child<QPushButton>(*o.w.ChannelStrips()[c], "btnPreset")->toolTip(),
               QString::fromStdString(o.fake.Engine.SoundFonts.ChnlPresets[c].load()->PresetName));
    }
    QCOMPARE(TopChild<TElidedLabel>(o.w, "laFileName")->text(), QString("cbflite.mid"));
    // Read back while the window is still open, so the song's path must be stored at opening, not
    // at closing.
    QCOMPARE(ProgramSettingsMidifile(o.home), cbflite.string());
  }

  void drumsGetAKitOnChannelTen() {
    const auto drums = SharedMidi("test-all-gm-percussion.mid");
    if (drums.empty()) QSKIP("shared test data missing");
    TOpened o;
    QVERIFY(o.Open(drums));
    QVERIFY(o.w.ChannelStrips()[9] != nullptr);
    // Channel ten is index 9, and bank 128 is where SoundFonts keep their drum kits.
    QCOMPARE(int(o.fake.Engine.SoundFonts.ChnlPresets[9].load()->Bank), 128);
  }

  void theDemoSongShowsItsNameAndOpensOnce() {
    TOpened o;
    const auto demo = o.home.DataFolder() / "33H_R&P.mid";
    QVERIFY(o.Open(demo));
    QCOMPARE(TopChild<TElidedLabel>(o.w, "laFileName")->text(), QString("33H_R&P.mid"));
    const auto strips = StripsOf(o.w);
    // Marks the song as changed. No box answer is queued for the second opening, which is expected
    // to return without the save question and to leave the mark in place.
    o.w.ArrHasChanged();
    QVERIFY(o.Open(demo));
    QCOMPARE(StripsOf(o.w), strips);  // the same strips: nothing was reset
    QVERIFY(ArrChanged);
  }

  // An .svl name may hold either kind of content: MIDI data under it opens as a song with its
  // strips at volume 1, while bytes that are neither leave the earlier song in place.
  void arrangementNamesAreCheckedByContent() {
    TOpened o;
    const auto midiInside = o.home / "midi.svl";
    std::filesystem::copy_file(o.home.DataFolder() / "33H_R&P.mid", midiInside);
    QVERIFY(o.Open(midiInside));
    for (auto* s : StripsOf(o.w))
      if (s != nullptr) QCOMPARE(s->Volume(), 1.0f);
    const auto junk = o.home / "junk.svl";
    WriteWholeFile(junk, "XXXX and more");
    QVERIFY(!o.Open(junk));
    QCOMPARE(MidiIO->Filename, midiInside.string());  // ignored without a message
  }

  void cancelAtTheSaveQuestionKeepsTheSong() {
    TOpened o;
    QVERIFY(o.Open(o.home.DataFolder() / "33H_R&P.mid"));
    const auto strips = StripsOf(o.w);
    o.w.ArrHasChanged();
    const auto other = o.home / "other.mid";
    WriteFixtureSong(other);
    // Queued before the opening, since the question is modal and Open does not return until it is
    // answered.
    AnswerNextBox("btnCancel");
    QVERIFY(!o.Open(other));
    QCOMPARE(MidiIO->Filename, (o.home.DataFolder() / "33H_R&P.mid").string());
    QCOMPARE(StripsOf(o.w), strips);
    QVERIFY(ArrChanged);
  }

  // "No" to saving the changed song, then an MP3 that does not decode: the song stays, still
  // changed, and the next opening asks again.
  void anMp3ThatFailsKeepsTheChangedSong() {
    TOpened o;
    const auto demo = o.home.DataFolder() / "33H_R&P.mid";
    QVERIFY(o.Open(demo));
    o.w.ArrHasChanged();
    const auto bad = o.home / "bad.mp3";
    WriteWholeFile(bad, std::string(4000, '\x11'));
    // Two answers, used in the order the boxes appear: "No" to the save question, then "OK" to the
    // message that decoding failed.
    AnswerNextBox("btnNo");
    AnswerNextBox("btnOK");
    QVERIFY(!o.Open(bad));
    QCOMPARE(MidiIO->Filename, demo.string());
    // "No" must not clear the mark by itself, because the changed song is still the one loaded
    // after the failure.
    QVERIFY(ArrChanged);
    QVERIFY(TopChild<TElidedLabel>(o.w, "laFileName")->text().endsWith(" [Arr Changed]"));
    const auto other = o.home / "other.mid";
    WriteFixtureSong(other);
    QString asked;
    // The box's text is caught to show that the save question itself came again, not some other
    // message.
    AnswerNextBox("btnCancel", &asked);
    QVERIFY(!o.Open(other));
    QCOMPARE(asked, StrArrChangedSave());
    QCOMPARE(MidiIO->Filename, demo.string());
  }

  void filesThatAreNoSongFailAndChangeNothing() {
    TOpened o;
    const auto demo = o.home.DataFolder() / "33H_R&P.mid";
    QVERIFY(o.Open(demo));
    const auto strips = StripsOf(o.w);
    const auto garbage = o.home / "garbage.mid";
    WriteWholeFile(garbage, std::string(500, '\x7f'));
    QString seen;
    AnswerNextBox("btnOK", &seen);
    QVERIFY(!o.Open(garbage));
    // The reader's reason follows on a line of its own.
    QVERIFY2(seen.startsWith(QString::fromStdString("Could not read \"" + garbage.string() + "\": it is no MIDI file or arrangement.\n")),
             qPrintable(seen));
    QCOMPARE(MidiIO->Filename, demo.string());
    // The same strip pointers, not merely as many strips, show that the window was not rebuilt
    // around the failed file.
    QCOMPARE(StripsOf(o.w), strips);
    // The stored path must still name the demo song, or the next start would look for the garbage
    // file.
    QCOMPARE(ProgramSettingsMidifile(o.home), demo.string());

    const auto bad = o.home / "bad.mp3";
    WriteWholeFile(bad, std::string(4000, '\x11'));
    AnswerNextBox("btnOK", &seen);
    // Called directly, so the reader's own result is checked as well as the message.
    QVERIFY(!o.w.ReadMidiFile(bad.string()));
    QCOMPARE(seen, QString::fromStdString("Could not decode \"" + bad.string() + "\"."));
    QVERIFY(MidiIO != nullptr);
    QVERIFY(!o.fake.Engine.MP3Loaded);
  }

  void anMp3ReplacesTheSong() {
    TOpened o;
    QVERIFY(o.Open(o.home.DataFolder() / "33H_R&P.mid"));
    const auto mp3 = o.home / "tone.mp3";
    QVERIFY(WriteMp3File(mp3.string(), SinePcm(2, 44100, 44100, 440, 8000), 2, 44100));
    QVERIFY(o.w.ReadMidiFile(mp3.string()));
    QVERIFY(o.fake.Engine.MP3Loaded);
    // An MP3 and a song exclude each other: loading one drops MidiIO, and with it the channel
    // strips, while Play stays usable.
    QVERIFY(MidiIO == nullptr);
    QCOMPARE(o.Strips(), 0);
    QCOMPARE(TopChild<TElidedLabel>(o.w, "laFileName")->text(), QString("tone.mp3"));
    QVERIFY(TopChild<QToolButton>(o.w, "btnPlay")->isEnabled());
    SaveScreen(o.w.findChild<QWidget*>("layOverview"), "overview_mp3_window");
  }

 private:
  static std::string ProgramSettingsMidifile(const TTestHome& home) {
    TIniFile ini;
    // Loads the file from disk on each call, so the result is what was really written; a missing
    // key gives "".
    ini.LoadFromFile(home.ConfigFile());
    return ini.ReadString("Files", "Midifile", "");
  }
};

SV_WIDGET_TEST_MAIN(OpeningTest)
#include "opening_widgettest.moc"
