// The karaoke windows on their own (a fake main window): singing, chords, the edit panel by
// clicks, pictures, fonts, floating, the second window and the two settings sections.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "browser/combo_track_bar.h"
#include "browser/font_dialog.h"
#include "browser/frame_color_picker.h"
#include "browser/lyrics_form.h"
#include "browser/lyrics_form2.h"
#include "common/file_names.h"
#include "common/ini_file.h"
#include "program/main_window_env.h"
#include "program/message_bus.h"
#include "program/program_state.h"
#include "program/settings_store.h"
#include "program/tests/widget_test_support.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"

using namespace sv;
using namespace sv::test;

namespace {

// Runs the karaoke windows against a fake host that supplies the lyrics tab, counts tab changes
// and answers file dialogs from a queue. TKaraoke first puts settings and data pictures in place,
// then builds the windows, docks their panels and shows the dock. Tests load a song into the
// global MidiIO, have the windows build their syllables, and then act through message bus signals,
// direct calls or clicks on controls found by name. Results are read from the views, the host's
// counters and the stored settings.
struct TFakeKaraokeHost : IKaraokeHost {
  TFakeKaraokeHost() {
    new QVBoxLayout(&dock);
    dock.resize(1000, 440);
  }
  QWidget* LyricsDock() override { return &dock; }
  void EnableLyricsButton(bool on) override { lyricsButton = on; }
  void LeaveLyricsTab() override { ++tabsLeft; }
  void ShowLyricsTab() override { ++tabsShown; }
  TID3v2* ID3v2Tag() override { return nullptr; }
  QString OpenFile(const TOpenDialogRequest& r) override {
    requests.push_back(r);
    // With no answer queued the dialog counts as cancelled. Answers are used up in order, one for
    // each request.
    if (answers.empty()) return {};
    const QString a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  QWidget dock;
  bool lyricsButton = true;
  int tabsLeft = 0, tabsShown = 0;
  std::vector<QString> answers;
  std::vector<TOpenDialogRequest> requests;
};

// The data folder of the home holds the given pictures; the settings hold the text given.
struct TKaraokeHome {
  // This is a base class so that data folder and settings are ready before the windows, which are
  // members of the derived struct, are constructed.
  TKaraokeHome(const TTestHome& home, const std::string& settings, const std::vector<std::string>& dataPictures) {
    DataPath = home.DataFolder().string() + "/";
    // The content is no picture at all, so filling the picture list must work from file names
    // alone.
    for (const std::string& name : dataPictures) WriteWholeFile(home.DataFolder() / name, "not read");
    ProgramSettings().LoadFromText(settings);
    ReadSettings = true;
  }
};

// The karaoke windows with their panels in the fake main window's lyrics tab.
struct TKaraoke : TKaraokeHome {
  explicit TKaraoke(const TTestHome& home, const std::string& settings = {},
                    const std::vector<std::string>& dataPictures = {})
      : TKaraokeHome(home, settings, dataPictures),
        font(nullptr, {"Sans", "Serif"}),
        lyrics(engine, host, font),
        second(lyrics) {
    lyrics.DockPanels();
    host.dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.dock));
  }
  // The body runs before the members are destroyed, so the windows close down with no song loaded.
  ~TKaraoke() { MidiIO.reset(); }
  // The order matters: the lyrics window refers to engine, host and font, and the second window to
  // the lyrics window. Destruction runs the other way, so each goes before what it refers to.
  TEngine engine;
  TFakeKaraokeHost host;
  TMyFontDialog font;
  TfLyrics lyrics;
  TfLyrics2 second;
};

// A song with lyric events every quarter note and its chords (roots 0, 1, 2, ...).
void LoadSong(const std::vector<std::string>& lyrics, int chords = 0) {
  SmfBuilder smf(1, 96);
  auto& texts = smf.Track();
  // Each text comes 96 ticks, one quarter note at this resolution, after the one before, so the
  // first lies at tick 96.
  for (const std::string& text : lyrics) texts.Text(96, 5, text);
  // The note starts at tick 0, ahead of the lyrics, so none of them is lost for coming before the
  // first note.
  smf.Track().NoteOn(0, 0, 60, 100).NoteOff(96 * 40, 0, 60);
  MidiIO = std::make_unique<TMidiIO>();
  QVERIFY(ReadSmfBytes(*MidiIO, smf.Bytes()));
  for (int i = 0; i < chords; ++i) {
    auto c = std::make_unique<TChord>();
    // Roots repeat after twelve, so chord 19 has root 7, a G.
    c->nn1 = static_cast<int8_t>(i % 12);
    MidiIO->Chords.push_back(std::move(c));
  }
}

// Ten texts that give ten syllables; "world" (index 2) starts a line because of the slash before
// it, "Sec" because of its own mark.
const std::vector<std::string> kVerse = {"Hel", "lo/", "world", "\\Sec", "ond ", "line", "(yeah)", "more ", "words ", "here"};

// Returns the indexes, from 0, of the syllables marked as sung; the message bus counts from 1.
std::vector<int> Sung(const TKaraokeView& v) {
  std::vector<int> sung;
  for (size_t i = 0; i < v.LyricsList.size(); ++i)
    if (v.LyricsList[i].fg) sung.push_back(static_cast<int>(i));
  return sung;
}

// A control of the karaoke window's edit panel, wherever the panel is: in the lyrics tab, or in the
// window while it floats.
template <class W>
W* Panel(TKaraoke& k, const char* name) {
  // The search is made anew at each call, since floating gives the panels another parent.
  return Child<W>(k.lyrics.Floating() ? static_cast<const QObject&>(k.lyrics) : k.host.dock, name);
}

// Runs act on the next modal dialog once it shows.
void WhenModal(std::function<void(QWidget*)> act) {
  // The caller is about to block in the dialog's exec(), so a timer looks every 10 ms until a
  // modal window is visible. It has to be started before the click that opens the dialog.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || !box->isVisible()) return;
    // Stopped before act runs, so that an event loop entered from act can't fire it a second time.
    timer->stop();
    timer->deleteLater();
    act(box);
  });
  timer->start(10);
}

// A small picture that opens, in the home folder.
std::filesystem::path WriteStagePicture(const TTestHome& home) {
  const auto png = home / "stage.png";
  QImage image(64, 40, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  image.save(QString::fromStdString(png.string()));
  return png;
}

void ClickItem(QListWidget* list, const QString& text) {
  // value(0) gives a null pointer when no row matches, which the check below reports.
  QListWidgetItem* item = list->findItems(text, Qt::MatchExactly).value(0);
  QVERIFY(item != nullptr);
  // A row outside the visible part has its rectangle outside the viewport, and the click would
  // miss it.
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Takes a point in the palette's own coordinates. Whether the colour was accepted is left to the
// caller, as a refused one closes the palette too.
void ClickPalette(TF_FrameColorPicker* picker, QPoint at) {
  QTest::mouseClick(Child<QAbstractButton>(*picker, "LayoutColorButton"), Qt::LeftButton);
  QVERIFY(picker->PickerOpen());
  QTest::mouseClick(Child<TPaletteImage>(*picker, "ColorBoxImage"), Qt::LeftButton, {}, at);
}

}  // namespace

// Each test creates its TTestHome before its TKaraoke, so the windows are destroyed first and can
// still write their settings into that home.
class LyricsFormTest : public QObject {
  Q_OBJECT

 private slots:
  void theLyricIndexSingsEachSyllableOnce() {
    TTestHome home;
    TKaraoke k(home);
    LoadSong(kVerse);
    k.lyrics.CreateLyrics();
    k.second.show();
    const TKaraokeView& v = k.lyrics.View();
    QCOMPARE(v.LyricsList.size(), kVerse.size());
    QCOMPARE(k.second.View().LyricsList.size(), kVerse.size());
    MidiIO->CurrLine = 0;
    // Positions run from 1 to 10 for this verse, so 0, -1 and 11 all lie outside and must mark
    // nothing.
    for (int ignored : {0, -1, static_cast<int>(kVerse.size()) + 1}) emit MessageBus().lyricIndex(ignored);
    QVERIFY(Sung(v).empty());
    QVERIFY(Sung(k.second.View()).empty());
    emit MessageBus().lyricIndex(3);  // "world" starts a line
    QCOMPARE(Sung(v), std::vector<int>{2});
    QCOMPARE(Sung(k.second.View()), std::vector<int>{2});
    QCOMPARE(MidiIO->CurrLine, 1);
    // The same position again must not move CurrLine on to 2.
    emit MessageBus().lyricIndex(3);
    QCOMPARE(MidiIO->CurrLine, 1);
    k.lyrics.Reset();
    QVERIFY(Sung(v).empty());
    QVERIFY(Sung(k.second.View()).empty());
  }

  void theChordsBarShowsTheCurrentAndTheComingChords() {
    TTestHome home;
    TKaraoke k(home);
    LoadSong(kVerse, 20);
    k.lyrics.CreateLyrics();
    const TKaraokeView& v = k.lyrics.View();
    emit MessageBus().midiChord(5);
    QCOMPARE(v.ChordText(), QString("F"));
    // Chords 6 to 16, eleven of them; chord 12 has root 0 again, hence the C after the B.
    QCOMPARE(v.ComingText(), QString("F#, G, G#, A, A#, B, C, C#, D, D#, E"));
    // -1 means no current chord: the large name stays as it was, but the coming list starts over
    // at chord 0.
    k.lyrics.ShowChord(-1);
    QCOMPARE(v.ChordText(), QString("F"));
    QCOMPARE(v.ComingText(), QString("C, C#, D, D#, E, F, F#, G, G#, A, A#"));
    k.lyrics.ShowChord(19);  // the last one: no coming chords to show
    QCOMPARE(v.ChordText(), QString("G"));
    QCOMPARE(v.ComingText(), QString("C, C#, D, D#, E, F, F#, G, G#, A, A#"));
    QCOMPARE(k.second.View().ChordText(), QString("G"));
    // Of 20 chords the last has index 19, so 20 is ignored.
    k.lyrics.ShowChord(20);
    QCOMPARE(v.ChordText(), QString("G"));

    // A song without chords replaces the old one; the name left from before must give way to
    // "None" and the chord controls go dead.
    LoadSong(kVerse);
    k.lyrics.CreateLyrics();
    k.lyrics.StartPlayback();
    QCOMPARE(v.ChordText(), QString("None"));
    QVERIFY(v.ComingText().isEmpty());
    QVERIFY(!Panel<TComboTrackBar>(k, "spboxLyricsSync")->isEnabled());
    QVERIFY(!Panel<QCheckBox>(k, "cbShowChords")->isEnabled());
    QVERIFY(!v.ChordsShown());
  }

  void aSongWithoutUsableLyricsDisablesTheButton() {
    TTestHome home;
    TKaraoke k(home);
    LoadSong({"/", "/", "/", "/"});
    // The lyrics lie at ticks 96 to 384 and LoadSong puts the note at 0, so the first note is
    // moved to 960 by hand.
    MidiIO->FirstNoteAt = 96 * 10;  // every lyric now lies before the first note
    k.lyrics.CreateLyrics();
    QVERIFY(!k.host.lyricsButton);
    // The cast gives QCOMPARE the same type on both sides.
    QCOMPARE(int(MidiIO->LyricsNote), 255);
    QVERIFY(k.lyrics.View().LyricsList.empty());
  }

  void aColourEqualToAnotherIsRefused() {
    TTestHome home;
    TKaraoke k(home);
    const TKaraokeColors before = k.lyrics.View().Colors;
    auto* foreground = Panel<TF_FrameColorPicker>(k, "pickForeground");
    // The palette's top row is white, the background colour.
    ClickPalette(foreground, {185, 0});
    QVERIFY(!foreground->PickerOpen());
    QCOMPARE(k.lyrics.View().Colors, before);
    // The picker took the colour when it was clicked, so a refusal has to set the picker back as
    // well as leave the view alone.
    QCOMPARE(foreground->Color().rgba(), before.Foreground);
    ClickPalette(foreground, {120, 61});
    const QColor blue = Child<TPaletteImage>(*foreground, "ColorBoxImage")->Image().pixelColor(120, 61);
    QCOMPARE(k.lyrics.View().Colors.Foreground, blue.rgba());
    QCOMPARE(foreground->Color(), blue);

    // The same for the second window, whose colours are its own.
    QTest::mouseClick(Panel<QRadioButton>(k, "rbSecondary"), Qt::LeftButton);
    QCOMPARE(foreground->Color().rgba(), k.second.View().Colors.Foreground);
    // This blue is already the primary window's foreground and is accepted all the same: a colour
    // is compared with the others of its own window.
    ClickPalette(Panel<TF_FrameColorPicker>(k, "pickBackground"), {120, 61});
    QCOMPARE(k.second.View().Colors.Background, blue.rgba());
    QCOMPARE(k.lyrics.View().Colors.Background, before.Background);
  }

  void floatingMovesThePanelsOutAndBack() {
    TTestHome home;
    TKaraoke k(home);
    LoadSong(kVerse);
    k.lyrics.CreateLyrics();
    QTest::mouseClick(Panel<QCheckBox>(k, "cbFloating"), Qt::LeftButton);
    QCOMPARE(Child<QWidget>(k.lyrics, "layOptions")->parentWidget(), &k.lyrics);
    QCOMPARE(Child<QWidget>(k.lyrics, "layBotton")->parentWidget(), &k.lyrics);
    QVERIFY(k.lyrics.isVisible());
    QVERIFY(!k.host.lyricsButton);
    QCOMPARE(k.host.tabsLeft, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&k.lyrics));
    SaveScreen(&k.lyrics, "karaoke_floating");

    // The panels now belong to the floating window, and Panel finds the same check box there.
    QTest::mouseClick(Panel<QCheckBox>(k, "cbFloating"), Qt::LeftButton);
    QCOMPARE(Child<QWidget>(k.host.dock, "layOptions")->parentWidget(), &k.host.dock);
    QCOMPARE(Child<QWidget>(k.host.dock, "layBotton")->parentWidget(), &k.host.dock);
    QVERIFY(!k.lyrics.isVisible());
    QVERIFY(k.host.lyricsButton);
    QCOMPARE(k.host.tabsShown, 1);

    // Closing the floating window docks the panels as well, once.
    QTest::mouseClick(Panel<QCheckBox>(k, "cbFloating"), Qt::LeftButton);
    QVERIFY(k.lyrics.isVisible());
    k.lyrics.close();
    QCOMPARE(Child<QWidget>(k.host.dock, "layOptions")->parentWidget(), &k.host.dock);
    QVERIFY(!Panel<QCheckBox>(k, "cbFloating")->isChecked());
    // One docking by the check box and one by closing; a second docking during the close would
    // make it 3.
    QCOMPARE(k.host.tabsShown, 2);
    QVERIFY(Child<QWidget>(k.host.dock, "layOptions")->isVisible());
  }

  void theSecondWindowShowsWithTheChords() {
    TTestHome home;
    TKaraoke k(home);
    LoadSong(kVerse, 4);
    k.lyrics.CreateLyrics();
    // The chord is set while the second window is still hidden, so opening the window has to show
    // a state reached earlier.
    k.lyrics.ShowChord(1);
    QVERIFY(!Panel<QCheckBox>(k, "cbFullScreen2")->isEnabled());
    QTest::mouseClick(Panel<QCheckBox>(k, "cbShowSecond"), Qt::LeftButton);
    QVERIFY(k.second.isVisible());
    QVERIFY(Panel<QCheckBox>(k, "cbFullScreen2")->isEnabled());
    QCOMPARE(k.second.View().ChordText(), QString("C#"));
    QCOMPARE(k.second.View().ComingText(), QString("D, D#"));
    QCOMPARE(Child<QLabel>(k.second, "Text1")->text(), QString::fromStdString(StripFileExtension(MidiIO->Filename)));
    QVERIFY(QTest::qWaitForWindowExposed(&k.second));
    // The layout is ready when the window's timer has stopped and the first syllable has a
    // position below the top edge.
    QVERIFY(WaitFor([&] { return !Child<QTimer>(k.second, "Timer1")->isActive() && k.second.View().LyricsList.front().post.y > 0; }));
    emit MessageBus().lyricIndex(1);
    emit MessageBus().lyricIndex(2);
    // repaint() draws at once, whereas update() would wait for the event loop, so the two sung
    // syllables are in the picture.
    Child<TLyricsPaintBox>(k.second.View(), "pbLyrics")->repaint();
    SaveScreen(&k.second, "karaoke_second");
    QVERIFY(Child<QLabel>(k.second, "laFontSize")->text().startsWith("Font size = "));

    // With the panel set to the second window, closing that window has to switch it back to the
    // primary one.
    QTest::mouseClick(Panel<QRadioButton>(k, "rbSecondary"), Qt::LeftButton);
    k.second.close();
    QVERIFY(!Panel<QCheckBox>(k, "cbShowSecond")->isChecked());
    QVERIFY(!Panel<QCheckBox>(k, "cbFullScreen2")->isEnabled());
    QVERIFY(Panel<QRadioButton>(k, "rbPrimary")->isChecked());
  }

  void aSolidColourAndASongWithoutLyricsAreWhatStays() {
    TTestHome home;
    TKaraoke k(home);
    const auto png = WriteStagePicture(home);
    k.host.answers.push_back(QString::fromStdString(png.string()));
    QTest::mouseClick(Panel<QPushButton>(k, "btnAddImage"), Qt::LeftButton);
    QCOMPARE(k.lyrics.BkgImageFile, png.string());
    Panel<QComboBox>(k, "cbBkgImage")->setCurrentIndex(0);  // "None (solid color)"
    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    emit Panel<QComboBox>(k, "cbBkgImage")->activated(0);
    QVERIFY(k.lyrics.BkgImageFile.empty());
    TIniFile arr;
    k.lyrics.SaveSettings(arr);
    // The default "?" tells an absent key from one written with an empty value, and the empty
    // value is what is wanted.
    QCOMPARE(arr.ReadString("Karaoke", "Bkg image file", "?"), std::string());

    // The second window shows a song's lyrics; the next song has none: it closes, titled for none.
    LoadSong(kVerse);
    k.lyrics.SongOpened();
    QTest::mouseClick(Panel<QCheckBox>(k, "cbShowSecond"), Qt::LeftButton);
    QVERIFY(k.second.isVisible() && !Child<QLabel>(k.second, "Text1")->text().isEmpty());
    LoadSong({});
    k.lyrics.SongOpened();
    QVERIFY(!k.second.isVisible());
    QVERIFY(!Panel<QCheckBox>(k, "cbShowSecond")->isChecked());
    QVERIFY(Child<QLabel>(k.second, "Text1")->text().isEmpty());
  }

  // The chosen picture fills the lyrics area behind the syllables, stopped and singing, in both
  // windows and again at the next start from the settings: a PNG, a JPEG or an SVG alike.
  void theChosenPictureIsDrawnBehindTheLyrics_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "stage.png";
    QTest::newRow("jpeg") << "stage.jpg";
    QTest::newRow("svg") << "stage.svg";
  }
  void theChosenPictureIsDrawnBehindTheLyrics() {
    QFETCH(QString, name);
    TTestHome home;
    // The same colour as #008080 in the SVG below, since hexadecimal 80 is 128.
    const QColor cyan(0, 128, 128);
    const std::string file = (home / name.toStdString()).string();
    if (name.endsWith(".svg")) {
      WriteWholeFile(file, "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='40'>"
                           "<rect width='64' height='40' fill='#008080'/></svg>");
    } else {
      QImage image(64, 40, QImage::Format_RGB32);
      image.fill(cyan);
      QVERIFY(image.save(QString::fromStdString(file)));
    }
    // Most of the area away from the lines shows the picture's colour.
    const auto drawn = [&](TKaraokeView& view) { return LowerHalfInColour(view, cyan) > 0.5; };
    // Declared outside the block so that the settings text outlives the first pair of windows and
    // can start the second.
    std::string stored;
    {
      TKaraoke k(home);
      LoadSong(kVerse);
      k.lyrics.SongOpened();
      k.host.answers.push_back(QString::fromStdString(file));
      QTest::mouseClick(Panel<QPushButton>(k, "btnAddImage"), Qt::LeftButton);
      QCOMPARE(k.lyrics.BkgImageFile, file);
      QVERIFY(drawn(k.lyrics.View()));
      k.lyrics.StartPlayback();
      k.lyrics.ShowAsFG(0);
      QVERIFY(drawn(k.lyrics.View()));
      SaveScreen(&k.host.dock, "karaoke_picture_" + name.section('.', -1));
      // The second window takes the listed picture.
      QTest::mouseClick(Panel<QCheckBox>(k, "cbShowSecond"), Qt::LeftButton);
      QTest::mouseClick(Panel<QRadioButton>(k, "rbSecondary"), Qt::LeftButton);
      auto* images = Panel<QComboBox>(k, "cbBkgImage");
      // Entry 0 is the solid colour, so the added picture is entry 1 for this window too.
      images->setCurrentIndex(1);
      emit images->activated(1);
      QCOMPARE(k.second.BkgImageFile, file);
      QVERIFY(drawn(k.second.View()));
      TIniFile ini;
      k.lyrics.SaveSettings(ini);
      stored = ini.ToText();
    }
    // The song has to be loaded again, because the first TKaraoke dropped it when it went.
    LoadSong(kVerse);
    TKaraoke again(home, stored);
    again.lyrics.SongOpened();
    QCOMPARE(again.lyrics.BkgImageFile, file);
    QVERIFY(drawn(again.lyrics.View()));
  }

  void picturesAreAddedRefusedAndRemoved() {
    TTestHome home;
    TKaraoke k(home);
    const auto png = WriteStagePicture(home);
    const auto broken = home / "broken.png";
    WriteWholeFile(broken, "no picture at all");
    auto* images = Panel<QComboBox>(k, "cbBkgImage");
    auto* addImage = Panel<QPushButton>(k, "btnAddImage");
    auto* removeImage = Panel<QPushButton>(k, "btnRemoveImg");

    k.host.answers.push_back(QString::fromStdString(png.string()));
    QTest::mouseClick(addImage, Qt::LeftButton);
    QCOMPARE(k.host.requests.back().Title, QString("Select background image"));
    QCOMPARE(k.host.requests.back().Filter, QString("All supported (*.jpg *.png *.svg)"));
    QCOMPARE(images->count(), 2);
    // A picture added by the button appears with its extension, unlike those listed at start from
    // the settings or the data folder.
    QCOMPARE(images->currentText(), QString("stage.png"));
    QCOMPARE(k.lyrics.BkgImageFile, png.string());
    QCOMPARE(int(k.lyrics.BkgImage), 1);
    // The solid colour does not show behind a picture, so its picker is off until the last picture
    // is removed.
    QVERIFY(!Panel<TF_FrameColorPicker>(k, "pickPaintbox")->isEnabled());
    QVERIFY(Child<QLabel>(k.lyrics.View(), "imBackground")->isVisible());

    k.host.answers.push_back(QString::fromStdString(broken.string()));
    QString seen;
    // Prepared before the click, which does not return until the message box is answered.
    AnswerNextBox("btnOK", &seen);
    QTest::mouseClick(addImage, Qt::LeftButton);
    QCOMPARE(seen, QString("Could not open image"));
    QCOMPARE(k.lyrics.BkgImageFile, png.string());
    QCOMPARE(images->count(), 2);

    // The second window takes a listed picture of its own.
    QTest::mouseClick(Panel<QRadioButton>(k, "rbSecondary"), Qt::LeftButton);
    QCOMPARE(images->currentIndex(), 0);
    // A key press counts as the user's choice, so no signal has to be sent by hand here.
    QTest::keyClick(images, Qt::Key_Down);
    QCOMPARE(k.second.BkgImageFile, png.string());
    // The second window itself is not shown in this test, so isVisible() would be false for any
    // child; isHidden() asks about the label alone.
    QVERIFY(!Child<QLabel>(k.second.View(), "imBackground")->isHidden());
    QTest::mouseClick(Panel<QRadioButton>(k, "rbPrimary"), Qt::LeftButton);
    QCOMPARE(images->currentIndex(), 1);

    const auto jpg = home / "hall.jpg";
    QVERIFY(QImage(QString::fromStdString(png.string())).save(QString::fromStdString(jpg.string()), "JPEG"));
    k.host.answers.push_back(QString::fromStdString(jpg.string()));
    QTest::mouseClick(addImage, Qt::LeftButton);
    QCOMPARE(k.lyrics.BkgImageFile, jpg.string());
    QCOMPARE(int(k.lyrics.BkgImage), 2);

    // Removes the selected hall.jpg, leaving the solid colour and stage.png.
    QTest::mouseClick(removeImage, Qt::LeftButton);
    QCOMPARE(images->count(), 2);
    QTest::keyClick(images, Qt::Key_Down);
    QCOMPARE(k.lyrics.BkgImageFile, png.string());
    QTest::mouseClick(removeImage, Qt::LeftButton);
    QCOMPARE(images->count(), 1);
    QCOMPARE(images->currentIndex(), 0);
    QVERIFY(k.lyrics.BkgImageFile.empty());
    QCOMPARE(int(k.lyrics.BkgImage), 0);
    QVERIFY(Panel<TF_FrameColorPicker>(k, "pickPaintbox")->isEnabled());
  }

  void theFontButtonTakesTheDialogsChoice() {
    TTestHome home;
    TKaraoke k(home);
    LoadSong(kVerse);
    k.lyrics.CreateLyrics();
    const TKaraokeFont before = k.lyrics.View().Font;
    // The cancelled round comes first, while name and automatic size still have their starting
    // values to compare with.
    WhenModal([](QWidget* box) { QTest::mouseClick(box->findChild<QPushButton*>("BtnCancel"), Qt::LeftButton); });
    QTest::mouseClick(Panel<QPushButton>(k, "btnFont1"), Qt::LeftButton);
    QCOMPARE(k.lyrics.View().Font.Name, before.Name);
    QVERIFY(k.lyrics.AutoFontSize());

    WhenModal([](QWidget* box) {
      auto* d = static_cast<TMyFontDialog*>(box);
      // TKaraoke gives the dialog the families Sans and Serif, so this row exists whatever fonts
      // are installed.
      ClickItem(Child<QListWidget>(*d, "FontList"), "Serif");
      ClickItem(Child<QListWidget>(*d, "ListBoxSize"), "36");
      QTest::mouseClick(Child<QPushButton>(*d, "BtnB"), Qt::LeftButton);
      // Automatic sizing starts switched on and has to be turned off here, or the chosen 36 would
      // not be the size in use.
      QTest::mouseClick(Child<QCheckBox>(*d, "cbAutoFontSize"), Qt::LeftButton);
      SaveScreen(d, "font_dialog");
      QTest::mouseClick(Child<QPushButton>(*d, "BtnOK"), Qt::LeftButton);
    });
    QTest::mouseClick(Panel<QPushButton>(k, "btnFont1"), Qt::LeftButton);
    QCOMPARE(k.lyrics.View().Font.Name, std::string("Serif"));
    QCOMPARE(k.lyrics.View().Font.Size, 36.0f);
    QVERIFY(k.lyrics.View().Font.Bold);
    QVERIFY(!k.lyrics.View().Font.Italic);
    QVERIFY(!k.lyrics.AutoFontSize());
    QCOMPARE(Panel<QPushButton>(k, "btnFont1")->toolTip(), QString("Font size = 36"));
  }

  void settingsStoreOnlyTheUsersPictures() {
    const std::string user = "/pictures/mine.png";
    TTestHome home;
    {
      // Equal colours, a size of 8 and style 3 are stored on purpose: the checks expect default
      // colours, size 12, and bold with italic.
      TKaraoke k(home,
                 "[Karaoke]\nBkg image 0=" + user +
                     "\nFG color=-1\nBG color=-1\nFont size=8\nFont style=3\nShow chords=1\nAutoFontSize=0\n",
                 {"stage.jpg", "logo.svg", "notes.txt"});
      auto* images = Panel<QComboBox>(k, "cbBkgImage");
      // The solid colour, the user's picture, and two from the data folder; notes.txt is left out
      // because it is no picture type.
      QCOMPARE(images->count(), 4);
      QCOMPARE(images->itemText(1), QString("mine"));
      QCOMPARE(images->itemText(2), QString("stage"));
      QCOMPARE(images->itemText(3), QString("logo"));
      QCOMPARE(k.lyrics.View().Colors, TKaraokeColors{});
      QCOMPARE(k.lyrics.View().Font.Size, 12.0f);
      QVERIFY(k.lyrics.View().Font.Bold && k.lyrics.View().Font.Italic);
      QVERIFY(k.lyrics.View().ChordsShown());
      // The second window takes the primary window's colours and font.
      QCOMPARE(k.second.View().Colors, k.lyrics.View().Colors);
      QCOMPARE(k.second.View().Font.Size, 12.0f);
      QVERIFY(k.second.View().Font.Bold && k.second.View().Font.Italic);
      TIniFile arr;
      k.lyrics.SaveSettings(arr);
      QCOMPARE(arr.ReadString("Karaoke", "Bkg image 0", ""), user);
      // The data folder's pictures are found again at each start; if they were stored, they would
      // be listed twice and count as the user's own.
      QVERIFY(!arr.ValueExists("Karaoke", "Bkg image 1"));
    }
    // Both windows wrote their sections to the settings file when they went.
    TIniFile stored;
    // Reading the file has to wait until the block above has ended, since the windows write it on
    // destruction.
    QVERIFY(stored.LoadFromFile(ProgramSettingsPath()));
    QCOMPARE(stored.ReadString("Karaoke", "Bkg image 0", ""), user);
    QCOMPARE(stored.ReadInteger("Karaoke", "Font style", 0), 3);
    QVERIFY(stored.ValueExists("Karaoke2", "Position size"));
  }

  void theSecondWindowsPositionAndSize() {
    TTestHome home;
    {
      TKaraoke k(home, "[Karaoke2]\nPosition size=20, 30, 800, 600\n");
      QCOMPARE(k.second.pos(), QPoint(20, 30));
      QCOMPARE(k.second.size(), QSize(800, 600));
    }
    TIniFile stored;
    QVERIFY(stored.LoadFromFile(ProgramSettingsPath()));
    // Position and size that nobody changed must come back in the same text form.
    QCOMPARE(stored.ReadString("Karaoke2", "Position size", ""), std::string("20, 30, 800, 600"));
    for (const char* ignored : {"0, 0, 50, 50", "20, 30, 800", "a, b, c, d"}) {
      TKaraoke k(home, std::string("[Karaoke2]\nPosition size=") + ignored + "\n");
      // Text that gives no usable numbers leaves the window at 800 x 500 in the corner instead of
      // taking part of it.
      QCOMPARE(k.second.size(), QSize(800, 500));
      QCOMPARE(k.second.pos(), QPoint(0, 0));
    }
  }

  void thePanelInTheLyricsTab() {
    TTestHome home;
    TKaraoke k(home);
    LoadSong(kVerse, 6);
    k.lyrics.CreateLyrics();
    k.lyrics.StartPlayback();
    QTest::mouseClick(Panel<QCheckBox>(k, "cbShowChords"), Qt::LeftButton);
    for (int i = 1; i <= 4; ++i) emit MessageBus().lyricIndex(i);
    emit MessageBus().midiChord(1);
    // The layout follows a resize with some delay, so the picture waits until the lyrics box is as
    // wide as the visible area.
    QVERIFY(WaitFor([&] { return k.lyrics.View().BoxWidth() == Child<QScrollArea>(k.lyrics.View(), "VertScrollBox1")->viewport()->width(); }));
    SaveScreen(&k.host.dock, "karaoke_panel");
    // Automatic sizing is on by default and does not go below 10.
    QVERIFY(k.lyrics.View().Font.Size >= 10);
  }

 private:
  static std::string ProgramSettingsPath() { return SettingsFilePath(); }
};

SV_WIDGET_TEST_MAIN(LyricsFormTest)
#include "lyrics_form_widgettest.moc"
#include "synth/engine.h"
