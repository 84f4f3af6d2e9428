// The main window's life: the first show and its stored tab, the main timer, the deferred start,
// the closing query and the closing.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QGraphicsEffect>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "program/info_form.h"
#include "app/main_window.h"
#include "program/program_state.h"
#include "app/signal_close.h"
#include "common/user_dialogs.h"
#include "app/tests/main_window_test_support.h"
#include "common/app_state.h"
#include "common/debug_out.h"
#include "common/ini_file.h"
#include "platform/folders.h"
#include "song/arrangement_settings.h"
#include "song/midi_io.h"
#include <QListWidget>
#include "browser/sfvx_files_frame.h"
#include "synth/mixer.h"
#include <QComboBox>
#include <QCheckBox>
#include "app/master_controls.h"
#include <QAbstractScrollArea>

using namespace sv;
using namespace sv::test;

namespace {

void StoreTab(const TTestHome& home, int tab) {
  TIniFile ini;
  ini.WriteString("Files", "Midifile", "");
  ini.WriteInteger("Options", "Current tab", tab);
  std::filesystem::create_directories(home.ConfigFile().parent_path());
  ini.SaveToFile(home.ConfigFile());
}

// A data folder with a SoundFont and the demo song (the program's own when it is built).
void FillDataFolder(const TTestHome& home) {
  WriteFixtureSoundFont(home.DataFolder() / "Velorin2.sf2");
  const auto demo = std::filesystem::path(ProgramFolder()) / "33H_R&P.mid";
  if (std::filesystem::exists(demo))
    std::filesystem::copy_file(demo, home.DataFolder() / "33H_R&P.mid");
  else
    WriteFixtureSong(home.DataFolder() / "33H_R&P.mid");
  WriteWholeFile(home.DataFolder() / "SonavellVersionInfo.html", "<html></html>");
}

// Where the top panel or the open tab leaves its own room, as "name leaves the panel": the panel
// lower than its height (the layout squeezes it when the page asks for more than the window has),
// one of its controls outside it (drawn under the page), the page over the panel or one of its
// controls outside the page (cut at the window's foot); empty when each keeps to its room. What a
// list or scroll area scrolls is its own.
QString LaidOverEachOther(TfSVMainWin2& w) {
  auto scrolled = [&w](QWidget* c) {
    for (QWidget* p = c->parentWidget(); p != nullptr && p != &w; p = p->parentWidget())
      if (qobject_cast<QAbstractScrollArea*>(p) != nullptr) return true;
    return false;
  };
  auto rectOf = [&w](QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
  const QRect panel = rectOf(Child<QWidget>(w, "layTop")), page = rectOf(Child<QStackedWidget>(w, "TabControl1"));
  if (panel.height() != WindowBaseHeight) return QString("the top panel is %1 high").arg(panel.height());
  if (panel.intersects(page) || !w.rect().contains(page)) return "the page leaves the window below the panel";
  for (QWidget* c : w.findChildren<QWidget*>()) {
    if (c->window() != &w || !c->isVisibleTo(&w) || scrolled(c)) continue;
    const QRect r = rectOf(c);
    if (Child<QWidget>(w, "layTop")->isAncestorOf(c) && !panel.contains(r)) return c->objectName() + " leaves the panel";
    if (Child<QStackedWidget>(w, "TabControl1")->isAncestorOf(c) && !page.contains(r)) return c->objectName() + " leaves the page";
  }
  return {};
}

// A main window created (and shown) in a home with a filled data folder.
struct TStartedWindow {
  explicit TStartedWindow(bool show = true) : w(fake.Make()) {
    w.FormCreate();
    if (show) w.show();
  }
  TFakeEnv fake;
  TfSVMainWin2 w;
};

}  // namespace

class LifecycleTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Offline = false;
    NewVersionAvailable = false;
    ArrChanged = false;
  }

  void storedTabOpensAtFirstShow_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("height");
    QTest::newRow("files") << 0 << false << 0 << WindowBaseHeight + 442;
    QTest::newRow("main effects") << 1 << false << 1 << WindowBaseHeight + 375;
    QTest::newRow("channels") << 2 << false << 2 << WindowBaseHeight + 454;  // the strips' own height
    QTest::newRow("audio file") << 3 << false << 3 << WindowBaseHeight + 290;
    QTest::newRow("packed SoundFonts") << 4 << false << 4 << WindowBaseHeight + 425;
    QTest::newRow("packed SoundFonts offline") << 4 << true << 0 << WindowBaseHeight + 442;
    QTest::newRow("lyrics") << 5 << false << 5 << WindowBaseHeight + 442;
    QTest::newRow("options") << 6 << false << 6 << WindowBaseHeight + 390;
    QTest::newRow("none (-1)") << -1 << false << -1 << WindowBaseHeight;
    QTest::newRow("unknown") << 9 << false << -1 << WindowBaseHeight;
  }
  void storedTabOpensAtFirstShow() {
    QFETCH(int, stored);
    QFETCH(bool, offline);
    QFETCH(int, opened);
    QFETCH(int, height);
    TTestHome home;
    FillDataFolder(home);
    StoreTab(home, stored);
    TStartedWindow started(false);
    auto& [fake, w] = started;
    Offline = offline;
    w.show();
    QCOMPARE(w.ActiveTab(), opened);
    QCOMPARE(Child<QStackedWidget>(w, "TabControl1")->isVisible(), opened >= 0);
    if (opened >= 0) QCOMPARE(Child<QStackedWidget>(w, "TabControl1")->currentIndex(), opened);
    QCOMPARE(w.height(), height);
    // Releasing the button closes the page and the window shrinks back.
    if (opened >= 0) {
      QToolButton* b = w.SideButtonOfTab(opened);
      // No song with lyrics is loaded at the first show: the lyrics button stays pressed, disabled.
      QCOMPARE(b->isEnabled(), opened != kTabLyrics);
      if (!b->isEnabled()) return;
      QTest::mouseClick(b, Qt::LeftButton);
      QVERIFY(!b->isChecked());
      QCOMPARE(w.height(), WindowBaseHeight);
      QVERIFY(!Child<QStackedWidget>(w, "TabControl1")->isVisible());
    }
  }

  // A window left small (restored so by the desktop, or a width stored narrow) with the audio tab
  // stored and the demo song loaded: the first show brings it back to the tab's layout, and so does
  // every other tab at the narrowest width in every language: no two controls overlap.
  void smallStoredWindowWithTheAudioTab() {
    TTestHome home;
    FillDataFolder(home);
    StoreTab(home, kTabAudioFile);
    TIniFile ini;
    QVERIFY(ini.LoadFromFile(home.ConfigFile().string()));
    ini.WriteString("Files", "Midifile", (home.DataFolder() / "33H_R&P.mid").string());
    ini.WriteInteger("Options", "Win width", 300);
    QVERIFY(ini.SaveToFile(home.ConfigFile().string()));
    TFakeEnv fake;
    TfSVMainWin2 w(fake.Make());
    w.FormCreate();
    w.CreateForms();
    w.show();
    w.MainTimer1Timer();  // the deferred start: the song is loaded, its name shown in the audio tab
    QVERIFY(MidiIO != nullptr);
    // As a desktop restoring a small window would ask, and at the narrowest the window can be.
    auto shrink = [&w] {
      w.resize(300, 200);
      QCoreApplication::processEvents();
    };
    QStringList faults;
    auto check = [&](const QString& what) {
      if (const QString fault = LaidOverEachOther(w); !fault.isEmpty())
        faults << QString("%1 at %2x%3: %4").arg(what).arg(w.width()).arg(w.height()).arg(fault);
    };
    shrink();
    SaveScreen(&w, "small_stored_audio_tab");
    QCOMPARE(w.ActiveTab(), int(kTabAudioFile));
    QVERIFY(w.height() >= WindowBaseHeight + 290);
    check("the stored audio tab");
    EachTabInEachLanguage(w, [&](const char* language, const char* tab) {
      shrink();
      check(QString("%1 %2").arg(language, tab));
      SaveScreen(&w, QString("small_%1_%2").arg(language, tab));
    });
    w.SelectLanguage(0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
  }

  void sideButtonsAndAltKeys() {
    TTestHome home;
    FillDataFolder(home);
    TStartedWindow started;
    auto& [fake, w] = started;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(Child<QToolButton>(w, "btnEffects"), Qt::LeftButton);
    QCOMPARE(w.ActiveTab(), int(kTabMainEffects));
    QVERIFY(Child<QToolButton>(w, "btnEffects")->graphicsEffect()->isEnabled());
    QTest::keyClick(&w, Qt::Key_1, Qt::AltModifier);
    QCOMPARE(w.ActiveTab(), int(kTabOptions));
    QVERIFY(!Child<QToolButton>(w, "btnEffects")->isChecked());
    QVERIFY(!Child<QToolButton>(w, "btnEffects")->graphicsEffect()->isEnabled());
    QCOMPARE(w.height(), WindowBaseHeight + 390);  // a lower page keeps the taller window
    // "Tracks & Notes" is no tab: the open one stays (its window is in channel_notes_widgettest).
    QTest::mouseClick(Child<QToolButton>(w, "btnTracksList"), Qt::LeftButton);
    QVERIFY(Child<QToolButton>(w, "btnOptions1")->isChecked());
    QCOMPARE(w.minimumHeight(), WindowBaseHeight + 390);  // the open tab's room
  }

  void firstShowRunsOnce() {
    TTestHome home;
    FillDataFolder(home);
    TStartedWindow started;
    auto& [fake, w] = started;
    QCOMPARE(w.TimerTag(), 2);
    QVERIFY(Child<QTimer>(w, "MainTimer1")->isActive());
    w.MainTimer1Timer();
    QCOMPARE(w.TimerTag(), 0);
    QCOMPARE(fake.Version->Fetches, 1);
    w.hide();
    w.show();
    QVERIFY2(!Child<QTimer>(w, "MainTimer1")->isActive(), "a second show starts nothing");
    QCOMPARE(w.TimerTag(), 0);
  }

  void deferredStartLoadsTheDemoSongAndTheNotesOnce() {
    TTestHome home;
    FillDataFolder(home);
    {
      TStartedWindow started;
      auto& [fake, w] = started;
      QCOMPARE(TopChild<TElidedLabel>(w, "laFileName")->text(), QString("No file loaded yet"));
      QVERIFY(WaitFor([&] { return MidiIO != nullptr; }));  // the timer itself, 500 ms after the show
      QCOMPARE(TopChild<TElidedLabel>(w, "laFileName")->text(), QString("33H_R&P.mid"));
      QVERIFY2(Offline, "no version site counts as no connection");
      QVERIFY(!Child<QToolButton>(w, "btnSFVX")->isEnabled());
      QCOMPARE(fake.Opened.size(), size_t{1});
      QVERIFY(fake.Opened[0].toLocalFile().endsWith("SonavellVersionInfo.html"));
      QVERIFY(fake.Opened[0].toLocalFile().startsWith(QString::fromStdString(DataPath)));
      SaveScreen(&w, "main_window");
      w.close();
    }
    // The next start opens the song again but not the notes.
    TStartedWindow started;
    auto& [fake, w] = started;
    w.MainTimer1Timer();
    QVERIFY(MidiIO != nullptr);
    QVERIFY(fake.Opened.empty());
  }

  void aStartWithoutSongShowsTheStoredState() {
    TTestHome home;
    FillDataFolder(home);
    TIniFile ini;
    ini.WriteString("Files", "Midifile", "");
    ini.WriteInteger("Options", "Current tab", 0);
    ini.WriteBool("Options", "Fullscreen", true);
    ini.WriteFloat("Main Effects", "Main  Loudness", 0.3);
    std::filesystem::create_directories(home.ConfigFile().parent_path());
    ini.SaveToFile(home.ConfigFile());
    TStartedWindow started(false);
    auto& [fake, w] = started;
    w.CreateForms();
    w.show();
    QVERIFY(w.windowState().testFlag(Qt::WindowFullScreen));
    QCOMPARE(Child<QPushButton>(*w.MasterControlsFrame(), "btnFullScreen")->text(), QString("Normal Screen"));
    w.SetTimerTag(2);
    w.MainTimer1Timer();
    QVERIFY(MidiIO == nullptr);
    QCOMPARE(Loudness(kArrMasterBus).load(), 0.3f);
    QVERIFY2(Child<QCheckBox>(*w.MasterControlsFrame(), "cbLoudness")->isChecked(), "the stored loudness plays with its box off");
    QCOMPARE(Child<QComboBox>(*w.MasterControlsFrame(), "popLoudness")->currentText(), QString("0.3"));
    // No connection: the packed-SoundFont tab and the frame's web functions are off.
    QVERIFY(Offline);
    QVERIFY(!Child<QToolButton>(w, "btnSFVX")->isEnabled());
    QVERIFY(w.SFVXFiles() != nullptr);
    for (const char* name : {"btnWeb1", "btnWeb2", "ListBox1"})
      QVERIFY(!Child<QWidget>(*w.SFVXFiles(), name)->isEnabled());
  }

  void timerTagsDrivenDirectly() {
    TTestHome home;
    FillDataFolder(home);
    TStartedWindow started(false);
    auto& [fake, w] = started;
    w.SetTimerTag(1);
    w.MainTimer1Timer();
    QCOMPARE(w.TimerTag(), 0);
    QVERIFY2(MidiIO == nullptr, "tag 1 is no deferred start");
    w.SetTimerTag(2);
    w.MainTimer1Timer();
    QVERIFY(MidiIO != nullptr);
  }

  void closeQuery_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Cancel keeps window and song") << "btnCancel" << false << false;
    QTest::newRow("Yes with a failing save keeps the window") << "btnYes" << true << false;
    QTest::newRow("No closes") << "btnNo" << false << true;
  }
  void closeQuery() {
    QFETCH(QString, answer);
    QFETCH(bool, saveFails);
    QFETCH(bool, closes);
    TTestHome home;
    FillDataFolder(home);
    TStartedWindow started;
    auto& [fake, w] = started;
    w.MainTimer1Timer();
    QVERIFY(MidiIO != nullptr);
    ArrChanged = true;
    // A MIDI song is saved as an arrangement under a new name; without one the save fails.
    QVERIFY(saveFails == (answer == "btnYes"));
    QString seen;
    AnswerNextBox(answer.toUtf8().constData(), &seen);
    w.close();
    QVERIFY(seen.startsWith("The Arrangement has changed"));
    QCOMPARE(w.isVisible(), !closes);
    QCOMPARE(MidiIO != nullptr, !closes);
    TIniFile written;
    written.LoadFromFile(home.ConfigFile());
    QCOMPARE(written.SectionExists("Options"), closes);  // the closing writes the settings
  }

  void closingRunsOnce() {
    TTestHome home;
    FillDataFolder(home);
    TStartedWindow started;
    auto& [fake, w] = started;
    w.close();
    w.close();
    QCOMPARE(fake.Version->Checks, 1);
    w.show();
    w.close();
    QCOMPARE(fake.Version->Checks, 1);
  }

  void closingAsksForTheNewVersion() {
    TTestHome home;
    FillDataFolder(home);
    TFakeEnv fake;
    fake.Version->Newer = true;
    fake.Version->Latest = "%s%n 9.9.9.9";
    TfSVMainWin2 w(fake.Make());
    w.FormCreate();
    w.show();
    QString seen;
    AnswerNextBox("btnYes", &seen);
    w.close();
    QCOMPARE(seen, QString("A new version (%s%n 9.9.9.9) of the software is available and can be installed when you "
                           "exit the program. Proceed?"));
    QCOMPARE(fake.Version->Downloads, 1);
  }

  // A file named on the command line that is not opened says why, and the last song (here the
  // demo song) does not open in its place.
  void aCommandLineFileThatDoesNotOpenSaysWhy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "gone.mid" << "Could not open \"%1\": No such file or directory";
    QTest::newRow("FIFO") << "fifo.mid" << "Could not open \"%1\": Not a regular file";
    QTest::newRow("folder") << "folder.kar" << "Could not open \"%1\": Is a directory";
    QTest::newRow("dangling link") << "link.mid" << "Could not open \"%1\": No such file or directory";
    QTest::newRow("empty arrangement") << "empty.svl"
                                       << "Could not read \"%1\": it is no MIDI file or arrangement.\nThe file is empty.";
    QTest::newRow("arrangement without tracks")
        << "none.svl" << "Could not read \"%1\": it is no MIDI file or arrangement.\nNot an arrangement: [MainSet] gives 0 tracks and PPQN 0";
    QTest::newRow("no song") << "text.mid" << "Could not read \"%1\": it is no MIDI file or arrangement.";
  }
  void aCommandLineFileThatDoesNotOpenSaysWhy() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    TTestHome home;
    FillDataFolder(home);
    const auto songs = home / "songs";
    std::filesystem::create_directories(songs / "folder.kar");
    QCOMPARE(::mkfifo((songs / "fifo.mid").c_str(), 0600), 0);
    std::filesystem::create_symlink(songs / "nowhere.mid", songs / "link.mid");
    WriteWholeFile(songs / "empty.svl", "");
    WriteWholeFile(songs / "none.svl", "[MainSet]\nVersion=2\n");
    WriteWholeFile(songs / "text.mid", "not a song");
    const QString path = QString::fromStdString((songs / name.toStdString()).string());
    TFakeEnv fake;
    fake.Arguments = {path};
    TfSVMainWin2 w(fake.Make());
    w.FormCreate();
    w.show();
    QString seen;
    AnswerNextBox("btnOK", &seen);
    w.MainTimer1Timer();
    QVERIFY2(seen.startsWith(message.arg(path)), qPrintable(seen));
    QVERIFY2(MidiIO == nullptr, "the last song opened instead");
    w.close();
  }

  // File names are the system's bytes: a karaoke file whose name is not UTF-8 opens.
  void aCommandLineFileNamedInBytesOpens() {
    TTestHome home;
    FillDataFolder(home);
    const std::string name = (home / "caf\xE9.kar").string();
    WriteFixtureSong(name);
    TFakeEnv fake;
    fake.Arguments = {QFile::decodeName(QByteArray::fromStdString(name))};
    TMainWindowEnv env = fake.Make();
    env.ArgumentBytes = {name};
    TfSVMainWin2 w(std::move(env));
    w.FormCreate();
    w.show();
    w.MainTimer1Timer();
    QVERIFY(MidiIO != nullptr);
    QCOMPARE(MidiIO->Filename, name);
    w.close();
  }

  // SIGTERM while a box is open: the box closes as Cancel, so does one that opens after it, the
  // closing does not wait for "Save now?", the settings are written and the message loop ends
  // with 0.
  void aSignalEndsTheProgramWhateverIsOpen() {
    TTestHome home;
    FillDataFolder(home);
    TStartedWindow started;
    auto& [fake, w] = started;
    w.MainTimer1Timer();
    QVERIFY(MidiIO != nullptr);
    ArrChanged = true;
    TSignalCloser closer(&w);
    std::vector<DialogResult> answers;
    QTimer::singleShot(0, &w, [&] {
      answers.push_back(ShowYesNo("First?"));
      answers.push_back(ShowYesNoCancel("Then?"));
    });
    QTimer signal;
    QObject::connect(&signal, &QTimer::timeout, [&] {
      if (InfoBox() == nullptr || !InfoBox()->isVisible()) return;
      signal.stop();
      ::kill(::getpid(), SIGTERM);
    });
    signal.start(10);
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(answers, (std::vector<DialogResult>{DialogResult::Cancel, DialogResult::Cancel}));
    QVERIFY(!w.isVisible());
    QVERIFY(MidiIO == nullptr);
    TIniFile written;
    QVERIFY(written.LoadFromFile(home.ConfigFile()));
    QVERIFY(written.SectionExists("Options"));
  }

  // A signal that comes before the message loop runs (the start serves events while it reads a
  // long playlist): the window closes once the loop runs, and the loop ends with 0.
  void aSignalBeforeTheMessageLoopEndsItOnceItRuns() {
    TTestHome home;
    FillDataFolder(home);
    TStartedWindow started;
    TfSVMainWin2& w = started.w;
    TSignalCloser closer(&w);
    ::kill(::getpid(), SIGTERM);
    QVERIFY(HoldsWhilePumping([&] { return w.isVisible(); }, 200));
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!w.isVisible());
  }

  // The settings folder on a full file system (a small tmpfs of the test's own): the closing keeps
  // the old file whole, leaves nothing beside it and tells the user why the settings are not saved.
  void aFullDiskKeepsTheOldSettingsAndSaysSo() {
    TTestHome home;
    FillDataFolder(home);
    const std::filesystem::path folder = home.ConfigFile().parent_path();
    std::filesystem::create_directories(folder);
    const TPrivateTmpfs tmpfs(folder, "64k");
    if (!tmpfs.Mounted()) QSKIP("no private tmpfs on this machine");
    const std::string old = "[Crash report]\nSMTP server=mail.home.test\n\n[Options]\nLanguage=0\n";
    WriteWholeFile(home.ConfigFile(), old);
    // The rest of the file system is taken.
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
    TStartedWindow started;
    auto& [fake, w] = started;
    QString seen;
    AnswerNextBox("btnOK", &seen);
    w.close();
    QVERIFY(!w.isVisible());
    QVERIFY2(seen.contains(QString::fromStdString(home.ConfigFile().string())) && seen.contains("No space left on device"),
             qPrintable(seen));
    QCOMPARE(ReadWholeFile(home.ConfigFile()), old);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (std::vector<std::string>{"Sonavell.ini", "filler"}));
  }

  void unwritableSettingsFileDoesNotStopTheClosing() {
    TTestHome home;
    FillDataFolder(home);
    std::filesystem::create_directories(home.ConfigFile());  // a folder where the file should be
    QString seen;
    AnswerNextBox("btnOK", &seen);  // the start says once why the settings are not saved
    TStartedWindow started;
    QVERIFY2(seen.contains("Is a directory"), qPrintable(seen));
    auto& [fake, w] = started;
    DebugCapture debug;
    w.close();
    QVERIFY(!w.isVisible());
    const auto lines = debug.Lines();
    QVERIFY(std::find(lines.begin(), lines.end(), "?") != lines.end());
    QVERIFY(std::filesystem::is_directory(home.ConfigFile()));
  }
};

SV_WIDGET_TEST_MAIN_WITH_MOUNTS(LifecycleTest)
#include "lifecycle_widgettest.moc"
