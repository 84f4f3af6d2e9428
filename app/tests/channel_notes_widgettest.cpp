// The channel-notes button: the tag viewer of a loaded MP3 file (a file with a tag and lyrics, and
// one without a tag), and the note strips of a MIDI song.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QGraphicsEffect>
#include <QToolButton>
#include <QTimer>

#include "app/main_window.h"
#include "app/mp3_tags_form.h"
#include "app/tests/main_window_test_support.h"
#include "browser/track_notes.h"
#include "common/app_state.h"
#include "libs/dekamp3/tests/fixtures/mp3_fixture.h"
#include "song/id3v2.h"
#include "song/mp3_file.h"
#include "synth/output/synced_lyrics.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

namespace {

// Clicks the main window's btnChannelNotes and checks which window answers: the modal tag viewer
// after an MP3 load, the note strips after a MIDI load. TNotesWindow brings up a fresh main window
// for each test, and its ClickAndReadTags queues the reading before the click, because the modal
// viewer keeps the click from returning. PutBE32 and Id3Tag build the tag bytes that go in front
// of a generated MP3. TToggleCounter watches the strips from outside, so a test can also prove
// that they were left alone.
void PutBE32(std::string& out, uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>((v >> shift) & 0xff);
}

// A version 2.3 tag of Latin-1 text frames.
std::string Id3Tag(const std::vector<std::pair<std::string, std::string>>& frames) {
  std::string body;
  for (const auto& [id, text] : frames) {
    body += id;
    // The frame size counts the encoding byte as well as the text: "Morning Song" has 12
    // characters and is written as 13. Version 2.3 stores it as a plain 32-bit number, unlike the
    // size in the tag header.
    PutBE32(body, static_cast<uint32_t>(text.size() + 1));
    // Two flag bytes, then encoding 0 for Latin-1. The zeros are added as characters because a
    // literal of zero bytes would be appended as an empty C string.
    body += std::string(2, '\0') + '\0' + text;
  }
  // The explicit length 6 keeps the two zero bytes after the version, where a plain C string would
  // end.
  std::string tag("ID3\x03\0\0", 6);
  // The header size has 7 bits per byte and leaves out the 10 header bytes. The four frames of the
  // test below take 23 + 19 + 22 + 24 = 88 bytes, which gives 0, 0, 0, 88.
  for (int shift : {21, 14, 7, 0}) tag += static_cast<char>((body.size() >> shift) & 0x7f);
  return tag + body;
}

// Counts the note strips window's showing and hiding, each a toggle of the channel-notes button.
struct TToggleCounter : QObject {
  explicit TToggleCounter(QWidget* window) { window->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    // The comparison adds 1 for a show or a hide and 0 for other events; returning false lets the
    // window handle the event as usual.
    toggles += event->type() == QEvent::Show || event->type() == QEvent::Hide;
    return false;
  }
  int toggles = 0;
};

struct TNotesWindow {
  TNotesWindow() : w(fake.Make()) {
    LinkProgramData(home.DataFolder());
    w.FormCreate();
    w.CreateForms();
    w.show();
  }
  // Clicks the button and reads the tag window that shows modally (false when it did not); its
  // picture when named.
  bool ClickAndReadTags(TMP3TagView& seen, const QString& screen = {}) {
    bool shown = false;
    // The timer fires inside the event loop that the modal window runs during the click below.
    // Queued after the click, it would never get to close that window.
    QTimer::singleShot(0, [&] {
      QVERIFY(WaitFor([] { return qobject_cast<TMP3TagsForm*>(QApplication::activeModalWidget()) != nullptr; }));
      TMP3TagsForm& f = *w.MP3TagsDialog();
      auto text = [&f](const char* edit) { return Child<QLineEdit>(f, edit)->text().toStdString(); };
      seen = {text("edVersion"), text("edTitle"), text("edArtist"), text("edAlbum"), text("edEncoder"), text("edLyrics")};
      QVERIFY(Child<QLineEdit>(f, "edTitle")->isReadOnly());
      if (!screen.isEmpty()) SaveScreen(&f, screen);
      // A failed QVERIFY above leaves only the lambda, so this flag stays false and the caller's
      // own check fails.
      shown = true;
      QTest::mouseClick(f.findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    });
    QTest::mouseClick(w.btnChannelNotes, Qt::LeftButton);
    return shown;
  }
  TTestHome home;
  TFakeEnv fake;
  // Built from fake, so it has to be declared after it; it is also destroyed first, while home and
  // fake still exist.
  TfSVMainWin2 w;
};

}  // namespace

class ChannelNotesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Offline = true; }

  void mp3TagsShowModally() {
    TNotesWindow t;
    QVERIFY(!t.w.btnChannelNotes->isEnabled());
    const fs::path mp3 = t.home / "sung.mp3";
    QVERIFY(WriteMp3File(mp3.string(), SinePcm(2, 44100, 44100, 440, 6000), 2, 44100));
    // The file is read back before it is overwritten, since the argument is evaluated before the
    // call; the tag thus lands in front of the audio.
    WriteWholeFile(mp3, Id3Tag({{"TIT2", "Morning Song"}, {"TPE1", "The Band"}, {"TALB", "First Light"},
                                {"TENC", "Sonavell/LAME"}}) +
                            ReadWholeFile(mp3));
    std::string error;
    // The lyrics go in after the text frames, so the checks below also show that the insertion
    // kept the version, title, artist, album and encoder.
    QVERIFY2(InsertSyncedLyrics(mp3.string(), {{"Hel", 0}, {"lo", 500}}, {}, error), error.c_str());
    QVERIFY(t.w.LoadMP3Song(mp3.string()));
    QVERIFY(t.w.btnChannelNotes->isEnabled());
    // Installed after the load, so that only what the button does is counted.
    TToggleCounter counter(t.w.TrackNotes());
    const int& toggles = counter.toggles;
    TMP3TagView v;
    QVERIFY(t.ClickAndReadTags(v, "mp3_tags"));
    QCOMPARE(v.edVersion, std::string("2.3"));
    QCOMPARE(v.edTitle, std::string("Morning Song"));
    QCOMPARE(v.edArtist, std::string("The Band"));
    QCOMPARE(v.edAlbum, std::string("First Light"));
    QCOMPARE(v.edEncoder, std::string("Sonavell/LAME"));
    QCOMPARE(v.edLyrics, std::string("Yes"));
    QCOMPARE(toggles, 0);

    // The next file has no tag: nothing of the last one stays.
    const fs::path plain = t.home / "plain.mp3";
    QVERIFY(WriteMp3File(plain.string(), SinePcm(2, 44100, 44100, 440, 6000), 2, 44100));
    QVERIFY(t.w.LoadMP3Song(plain.string()));
    TMP3TagView none;
    QVERIFY(t.ClickAndReadTags(none));
    // A file without a tag shows version 2.0 instead of an empty field.
    QCOMPARE(none.edVersion, std::string("2.0"));
    QCOMPARE(none.edTitle, std::string());
    QCOMPARE(none.edLyrics, std::string("No"));
  }

  void midiSongTogglesTheNoteStrips() {
    TNotesWindow t;
    WriteFixtureSong(t.home / "song.mid");
    QVERIFY(t.w.ReadMidiFile((t.home / "song.mid").string()));
    TToggleCounter counter(t.w.TrackNotes());
    const int& toggles = counter.toggles;
    QTest::mouseClick(t.w.btnChannelNotes, Qt::LeftButton);
    QTest::mouseClick(t.w.btnChannelNotes, Qt::LeftButton);
    // Two clicks leave the strips as they were, so visibility alone could not tell two toggles
    // from none; the count can.
    QCOMPARE(toggles, 2);
    QVERIFY(!t.w.MP3TagsDialog()->isVisible());
  }

  // "Tracks & Notes" shows and hides the note strips window and is pressed exactly while it shows.
  void tracksButtonFollowsTheNoteStrips() {
    TNotesWindow t;
    WriteFixtureSong(t.home / "song.mid");
    QVERIFY(t.w.ReadMidiFile((t.home / "song.mid").string()));
    QToolButton* b = t.w.btnTracksList;
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(t.w.TrackNotes()->isVisible() && b->isChecked() && b->graphicsEffect()->isEnabled());
    // Closing the window directly goes past the button, which still has to come up and lose its
    // effect.
    t.w.TrackNotes()->close();
    QVERIFY(!b->isChecked() && !b->graphicsEffect()->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(!t.w.TrackNotes()->isVisible() && !b->isChecked());
  }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included after it.
SV_WIDGET_TEST_MAIN(ChannelNotesTest)
#include "channel_notes_widgettest.moc"
