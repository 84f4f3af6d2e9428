#pragma once
// What the window tests share: a private home with its own XDG folders, fixture SoundFonts and
// songs, a main-window environment of fakes, answers to modal boxes, and the pictures of the
// windows under build/screens. The main window's own helpers: app/tests/main_window_test_support.h.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/testsupport/test_support.h"
#include "program/engine_events.h"
#include "program/main_window_env.h"
#include "synth/engine.h"

class QAbstractButton;
class QWidget;

namespace sv {
class TfInfo;
}

namespace sv::test {

// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR in a temporary folder
// while it lives. With dataFolder, $XDG_DATA_HOME/Sonavell64 exists (the data folder).
class TTestHome {
 public:
  explicit TTestHome(bool dataFolder = true);
  ~TTestHome();
  std::filesystem::path Home() const { return dir_.Path(); }
  std::filesystem::path DataHome() const { return dir_ / "data"; }
  std::filesystem::path DataFolder() const { return DataHome() / "Sonavell64"; }
  std::filesystem::path ConfigFile() const { return dir_ / "config" / "Sonavell" / "Sonavell.ini"; }
  std::filesystem::path operator/(std::string_view name) const { return dir_ / name; }

 private:
  TempDir dir_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

// A standard SoundFont with one preset and samples, or a packed one with a GUID.
void WriteFixtureSoundFont(const std::filesystem::path& path);
void WritePackedFixtureSoundFont(const std::filesystem::path& path, const std::string& guid);
// A file named like a SoundFont that holds no samples.
void WriteBrokenSoundFont(const std::filesystem::path& path);
// A short type 1 MIDI song with a few notes.
void WriteFixtureSong(const std::filesystem::path& path);
// A standard SoundFont whose one sample loops: a held note sounds as long as it is held.
void WriteLoopedSoundFont(const std::filesystem::path& path);
// Three notes one after another on channel 1 at 120 BPM, each of `beats` beats.
void WriteThreeNoteSong(const std::filesystem::path& path, int beats = 1);

// Records what the main window asked of the version site.
struct TFakeVersionCheck : IVersionCheck {
  bool Offline = true;  // what a fetch finds
  bool Newer = false;
  bool DownloadResult = false;
  std::string Latest;
  std::string Script;  // what UpdateScript answers
  int Fetches = 0, Checks = 0, Downloads = 0;
  void FetchLatestVersionInfo() override;
  bool IsNewerVersionAvailable() override {
    ++Checks;
    return Newer;
  }
  bool DownloadUpdatePackage() override {
    ++Downloads;
    return DownloadResult;
  }
  std::string LatestVersion() const override { return Latest; }
  std::string UpdateScript() const override { return Script; }
};

// A program start asked of the environment.
struct TStartRequest {
  QString Program;
  QStringList Arguments;
  QString Folder;
};

// An environment without dialogs, network, libraries or keyboard: each answer is a field; the
// window drives an engine of its own.
struct TFakeEnv {
  TEngine Engine;
  TEngineEvents Events{Engine};
  QStringList Arguments;
  std::vector<QString> OpenAnswers;  // answers of the open dialog in turn; "" cancels
  std::vector<TOpenDialogRequest> OpenRequests;
  std::function<void()> WhileOpenDialogShows;  // runs before each answer: a user who takes a while
  std::vector<QString> SaveAnswers;  // the save dialog's, likewise
  std::vector<TOpenDialogRequest> SaveRequests;
  std::vector<QString> FolderAnswers;  // the folder dialog's, likewise
  std::vector<QString> FolderRequests;  // the start folders asked
  // Answers the MIDI save options (the window as prepared); unset: "Cancel".
  std::function<int(TfSaveMidi&)> SaveMidiAnswer;
  int SaveMidiShown = 0;
  // The options' device lists (no WASAPI endpoints unless set), and cache-file moves.
  std::vector<std::string> MidiInPorts;
  std::vector<std::string> WaveOutNames{"Card A"};  // listed after the system default, as the machine's
  std::vector<std::string> WasapiNames;
  std::function<bool(const std::string& from, const std::string& to)> MoveFile;  // unset: the real move
  std::shared_ptr<TFakeVersionCheck> Version = std::make_shared<TFakeVersionCheck>();
  std::array<bool, 5> Encoders{true, true, true, true, true};
  bool Shift = false;
  DateTime Now = std::chrono::system_clock::now();
  std::vector<QUrl> Opened;
  bool OpenResult = true;  // what the opener answers: false as on a desktop without a launcher
  int DevicesOpened = 0;
  std::vector<TStartRequest> Started;
  // Live mode's input: the fake last made, and the result its Open gives.
  FakeMidiIn* MidiIn = nullptr;
  MidiResult MidiInOpenResult = kMidiOk;
  bool TrayAvailable = false;
  // The desktop tools the window asked to run, each with its arguments after a blank. None runs:
  // a process started from a threaded program leaves the thread sanitizer blind from then on.
  std::vector<std::string> ToolsRun;
  TMainWindowEnv Make();
};

// A folder of the program's own data: the standard GM SoundFont (FluidR3) and the demo song,
// linked from the program folder, and no packed SoundFont (so FluidR3 is the default).
void LinkProgramData(const std::filesystem::path& dataFolder);
// The shared MIDI test files (../shared/testdata); empty when they are not there.
std::filesystem::path SharedMidi(const std::string& name);

// The program's message box while a window test runs (RunWidgetTest makes it); every TFakeEnv
// hands it to its window.
TfInfo* InfoBox();

// Clicks the button named `button` of the next modal box once it shows (within seconds); the
// text of the box is kept in `seen` when given, its picture saved as `screen` when given.
void AnswerNextBox(const char* button, QString* seen = nullptr, const QString& screen = {});
// A click on a check box's square (or a button's left edge), as a user ticks it.
void ClickBox(QAbstractButton* box);
// Waits until the condition holds, pumping events; false after the deadline.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
// Whether the condition stays true for windowMs while events are delivered: for checks that
// something does not happen.
bool HoldsWhilePumping(const std::function<bool()>& condition, int windowMs);
// Waits until value() stays the same for settleMs (a thread that was told to hold has stopped
// changing it); false when it never settles within seconds.
bool WaitUntilSettled(const std::function<int64_t()>& value, int settleMs = 100);


// The one descendant of `root` of type W with that object name, as a user finds a control by what
// it is: a window's widgets are its own, tests reach them by name. Ends the test with a message
// when there is none or more than one.
QObject* FindNamedChild(const QObject& root, const char* name, const QMetaObject& type);
template <class W>
W* Child(const QObject& root, const char* name) {
  return static_cast<W*>(FindNamedChild(root, name, W::staticMetaObject));
}

// Saves the widget's picture as build/screens/<name>.png.
void SaveScreen(QWidget* widget, const QString& name);
// The share (0..1) of the lower half of the widget's picture that shows the colour (within a small
// difference, as a JPEG keeps it): where a background shows through the texts over it.
double LowerHalfInColour(QWidget& widget, const QColor& colour);

// Gives the process a mount namespace of its own, where a test can mount a small file system that
// goes with the process: from the test's main, before any thread starts (all threads must share
// the namespace). Where the machine does not allow it, mounts are refused.
void TakePrivateMounts();
// A tmpfs of `size` (the mount option's form: "64k") at the folder while it lives, in the
// process's own mount namespace: a full disk for a test. Mounted() is false where the process
// has no such namespace or the mount is refused; the test skips then.
class TPrivateTmpfs {
 public:
  TPrivateTmpfs(std::filesystem::path at, const char* size);
  ~TPrivateTmpfs();
  TPrivateTmpfs(const TPrivateTmpfs&) = delete;
  TPrivateTmpfs& operator=(const TPrivateTmpfs&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

}  // namespace sv::test

// The main of a window test: the program's application, look, base language and message box.
int RunWidgetTest(int argc, char** argv, QObject* test);
#define SV_WIDGET_TEST_MAIN(TestClass)         \
  int main(int argc, char** argv) {            \
    TestClass test;                            \
    return RunWidgetTest(argc, argv, &test);   \
  }
// The same for a test that mounts file systems of its own (TPrivateTmpfs).
#define SV_WIDGET_TEST_MAIN_WITH_MOUNTS(TestClass) \
  int main(int argc, char** argv) {                \
    sv::test::TakePrivateMounts();                 \
    TestClass test;                                \
    return RunWidgetTest(argc, argv, &test);       \
  }
