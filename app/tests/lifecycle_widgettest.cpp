// The main window's life: the first show and its stored tab, the main timer, the deferred start,
// the closing query and the closing.
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QGraphicsEffect>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/main_window.h"
#include "app/program_state.h"
#include "app/tests/widget_test_support.h"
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
    QCOMPARE(w.TabControl1->isVisible(), opened >= 0);
    if (opened >= 0) QCOMPARE(w.TabControl1->currentIndex(), opened);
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
      QVERIFY(!w.TabControl1->isVisible());
    }
  }

  void sideButtonsAndAltKeys() {
    TTestHome home;
    FillDataFolder(home);
    TStartedWindow started;
    auto& [fake, w] = started;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.btnEffects, Qt::LeftButton);
    QCOMPARE(w.ActiveTab(), int(kTabMainEffects));
    QVERIFY(w.btnEffects->graphicsEffect()->isEnabled());
    QTest::keyClick(&w, Qt::Key_1, Qt::AltModifier);
    QCOMPARE(w.ActiveTab(), int(kTabOptions));
    QVERIFY(!w.btnEffects->isChecked());
    QVERIFY(!w.btnEffects->graphicsEffect()->isEnabled());
    QCOMPARE(w.height(), WindowBaseHeight + 390);  // a lower page keeps the taller window
    QTest::mouseClick(w.btnTracksList, Qt::LeftButton);
    QVERIFY(w.btnTracksList->isChecked());
    QVERIFY(!w.btnOptions1->isChecked());
    QCOMPARE(w.minimumHeight(), WindowBaseHeight);
  }

  void firstShowRunsOnce() {
    TTestHome home;
    FillDataFolder(home);
    TStartedWindow started;
    auto& [fake, w] = started;
    QCOMPARE(w.MainTimerTag, 2);
    QVERIFY(w.MainTimer1->isActive());
    w.MainTimer1Timer();
    QCOMPARE(w.MainTimerTag, 0);
    QCOMPARE(fake.Version->Fetches, 1);
    w.hide();
    w.show();
    QVERIFY2(!w.MainTimer1->isActive(), "a second show starts nothing");
    QCOMPARE(w.MainTimerTag, 0);
  }

  void deferredStartLoadsTheDemoSongAndTheNotesOnce() {
    TTestHome home;
    FillDataFolder(home);
    {
      TStartedWindow started;
      auto& [fake, w] = started;
      QCOMPARE(w.laFileName->text(), QString("No file loaded yet"));
      QVERIFY(WaitFor([&] { return MidiIO != nullptr; }));  // the timer itself, 500 ms after the show
      QCOMPARE(w.laFileName->text(), QString("33H_R&P.mid"));
      QVERIFY2(Offline, "no version site counts as no connection");
      QVERIFY(!w.btnSFVX->isEnabled());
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
    QCOMPARE(w.MasterControls->btnFullScreen->text(), QString("Normal Screen"));
    w.MainTimerTag = 2;
    w.MainTimer1Timer();
    QVERIFY(MidiIO == nullptr);
    QCOMPARE(Loudness(kArrMasterBus).load(), 0.3f);
    QVERIFY2(w.MasterControls->cbLoudness->isChecked(), "the stored loudness plays with its box off");
    QCOMPARE(w.MasterControls->popLoudness->currentText(), QString("0.3"));
    // No connection: the packed-SoundFont tab and the frame's web functions are off.
    QVERIFY(Offline);
    QVERIFY(!w.btnSFVX->isEnabled());
    QVERIFY(w.SFVXFiles() != nullptr);
    for (QWidget* web : std::initializer_list<QWidget*>{w.SFVXFiles()->btnWeb1, w.SFVXFiles()->btnWeb2, w.SFVXFiles()->ListBox1})
      QVERIFY(!web->isEnabled());
  }

  void timerTagsDrivenDirectly() {
    TTestHome home;
    FillDataFolder(home);
    TStartedWindow started(false);
    auto& [fake, w] = started;
    w.MainTimerTag = 1;
    w.MainTimer1Timer();
    QCOMPARE(w.MainTimerTag, 0);
    QVERIFY2(MidiIO == nullptr, "tag 1 is no deferred start");
    w.MainTimerTag = 2;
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

  void unwritableSettingsFileDoesNotStopTheClosing() {
    TTestHome home;
    FillDataFolder(home);
    std::filesystem::create_directories(home.ConfigFile());  // a folder where the file should be
    TStartedWindow started;
    auto& [fake, w] = started;
    DebugCapture debug;
    w.close();
    QVERIFY(!w.isVisible());
    const auto lines = debug.Lines();
    QVERIFY(std::find(lines.begin(), lines.end(), "?") != lines.end());
    QVERIFY(std::filesystem::is_directory(home.ConfigFile()));
  }
};

SV_WIDGET_TEST_MAIN(LifecycleTest)
#include "lifecycle_widgettest.moc"
