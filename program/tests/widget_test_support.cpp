/*
 * Lets window tests run against a temporary home, fakes and real event delivery. RunWidgetTest
 * makes the application and the message box and keeps the box in g_infoBox, from where
 * TFakeEnv::Make hands it to a window. The environment's callbacks read and write the fields of
 * the TFakeEnv, which must therefore stay in place while a window uses them. The waiting helpers
 * pump events on the calling thread, so timers such as AnswerNextBox's run meanwhile.
 */
#include "program/tests/widget_test_support.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <sched.h>
#include <sys/mount.h>
#include <cstdlib>

#include "common/app_state.h"
#include "platform/folders.h"
#include "program/application.h"
#include "program/info_form.h"
#include "song/tests/smf_builder.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv::test {

TTestHome::TTestHome(bool dataFolder) {
  const std::vector<std::pair<const char*, std::filesystem::path>> vars = {
      {"HOME", dir_.Path()},
      {"XDG_CONFIG_HOME", dir_ / "config"},
      {"XDG_DATA_HOME", dir_ / "data"},
      {"XDG_CACHE_HOME", dir_ / "cache"},
      {"XDG_RUNTIME_DIR", dir_ / "run"}};
  for (const auto& [name, path] : vars) {
    const char* old = std::getenv(name);
    // An unset variable is saved as "" like an empty one; the destructor unsets both.
    saved_.emplace_back(name, old ? old : "");
    std::filesystem::create_directories(path);
    // Through Qt, which locks the environment: the test library's watchdog thread reads it while
    // a test begins.
    qputenv(name, QByteArray::fromStdString(path.string()));
  }
  // The XDG rules want a runtime folder open to its owner only, and create_directories leaves the
  // mode to the umask.
  std::filesystem::permissions(dir_ / "run", std::filesystem::perms::owner_all);
  if (dataFolder) std::filesystem::create_directories(DataFolder());
}

TTestHome::~TTestHome() {
  for (const auto& [name, value] : saved_) {
    if (value.empty())
      qunsetenv(name.c_str());
    else
      qputenv(name.c_str(), QByteArray::fromStdString(value));
  }
}

void WriteFixtureSoundFont(const std::filesystem::path& path) { WriteWholeFile(path, Sf2Builder::Simple(200).Build()); }

void WritePackedFixtureSoundFont(const std::filesystem::path& path, const std::string& guid) {
  Sf2Builder b = Sf2Builder::Simple(200);
  b.guid = guid;
  WriteWholeFile(path, b.BuildPacked());
}

void WriteBrokenSoundFont(const std::filesystem::path& path) { WriteWholeFile(path, "RIFF\4\0\0\0sfbk"); }

void WriteFixtureSong(const std::filesystem::path& path) {
  SmfBuilder smf(1, 96);
  auto& t = smf.Track();
  t.Tempo(0, 500000);
  // Times are ticks since the previous event: 90 held and 6 of rest make 96, so the notes start at
  // 0, 96, 192 and 288, one beat apart.
  for (int i = 0; i < 4; ++i) t.NoteOn(i == 0 ? 0 : 6, 0, 60 + i, 100).NoteOff(90, 0, 60 + i);
  WriteWholeFile(path, smf.Bytes());
}

void WriteLoopedSoundFont(const std::filesystem::path& path) {
  Sf2Builder b = Sf2Builder::Simple(2000);
  auto& gens = b.insts[0].zones[0].gens;
  gens.insert(gens.end() - 1, {54, 1});  // loop continuously; the sample generator stays last
  WriteWholeFile(path, b.Build());
}

void WriteThreeNoteSong(const std::filesystem::path& path, int beats) {
  SmfBuilder smf(1, 96);
  auto& t = smf.Track();
  t.Tempo(0, 500000);
  // With beats = 2 each note lasts 192 ticks, one second at this tempo, and the next starts on the
  // tick where it ends. The keys are 60, 64 and 68.
  for (int i = 0; i < 3; ++i) t.NoteOn(0, 0, 60 + 4 * i, 110).NoteOff(96 * beats, 0, 60 + 4 * i);
  WriteWholeFile(path, smf.Bytes());
}

// The member Offline hides the process-wide flag of the same name, hence the qualified name. The
// flag keeps this value after the fake is gone.
void TFakeVersionCheck::FetchLatestVersionInfo() {
  ++Fetches;
  sv::Offline = Offline;
}

namespace {
TfInfo* g_infoBox = nullptr;  // RunWidgetTest's

// Uses up the answers from the front; with none left it gives an empty string, so a dialog the
// test did not plan for counts as cancelled.
QString TakeAnswer(std::vector<QString>& answers) {
  if (answers.empty()) return QString();
  QString answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}
}  // namespace

// The callbacks capture this, so a field they read can still be changed after Make; Arguments and
// Version are handed over here and must be set before. The message box is null outside
// RunWidgetTest.
TMainWindowEnv TFakeEnv::Make() {
  TMainWindowEnv env;
  env.Engine = &Engine;
  env.Events = &Events;
  env.InfoBox = g_infoBox;
  env.Arguments = Arguments;
  env.OpenDialog = [this](const TOpenDialogRequest& r) {
    OpenRequests.push_back(r);
    // Runs after the request is recorded and before an answer is taken, so the hook can look at
    // the request and still add the answer.
    if (WhileOpenDialogShows) WhileOpenDialogShows();
    return TakeAnswer(OpenAnswers);
  };
  env.SaveDialog = [this](const TOpenDialogRequest& r) {
    SaveRequests.push_back(r);
    return TakeAnswer(SaveAnswers);
  };
  env.FolderDialog = [this](const QString&, const QString& start) {
    FolderRequests.push_back(start);
    return TakeAnswer(FolderAnswers);
  };
  env.RunSaveMidi = [this](TfSaveMidi& dialog) {
    ++SaveMidiShown;
    return SaveMidiAnswer ? SaveMidiAnswer(dialog) : 2;
  };
  env.DeviceLists.MidiIn = [this] { return MidiInPorts; };
  env.DeviceLists.WaveOut = [this] { return WithSystemDefault(WaveOutNames); };
  env.DeviceLists.Wasapi = [this] { return WasapiNames; };
  env.MoveFile = [this](const std::string& from, const std::string& to) {
    return MoveFile ? MoveFile(from, to) : MoveFileAcrossFolders(from, to);
  };
  env.Version = Version;
  // f is captured by value so that each loader reports its own entry of Encoders; the loop leaves
  // slot 0 alone.
  for (int f = 1; f < 5; ++f) env.EncoderLoaders[f] = [this, f](const std::string&) { return Encoders[f]; };
  env.ShiftHeld = [this] { return Shift; };
  env.Now = [this] { return Now; };
  env.OpenUrl = [this](const QUrl& url) {
    Opened.push_back(url);
    return OpenResult;
  };
  // Sound goes to the null device, paced in real time.
  env.OpenDevice = [this](int device, uint32_t rate, WaveResult& result) -> std::unique_ptr<IWaveOut> {
    auto d = CreateNullWaveOut();
    result = d->Open(device, rate);
    // A failed open gives the caller the error in result and no device, and is not counted in
    // DevicesOpened.
    if (result != kWaveOk) return nullptr;
    ++DevicesOpened;
    return d;
  };
  env.StartDetached = [this](const QString& program, const QStringList& arguments, const QString& folder) {
    Started.push_back({program, arguments, folder});
    return true;
  };
  env.CreateMidiIn = [this]() -> std::unique_ptr<IMidiIn> {
    auto in = std::make_unique<FakeMidiIn>();
    // The result is read when the input is made, so MidiInOpenResult must be set before that.
    in->FailNextOpen(MidiInOpenResult);
    // The caller owns the input; this plain pointer is valid only as long as the caller keeps it.
    MidiIn = in.get();
    return in;
  };
  env.TrayAvailable = [this] { return TrayAvailable; };
  env.RunTool = [this](const std::string& tool, const std::vector<std::string>& args) {
    std::string run = tool;
    for (const std::string& a : args) run += " " + a;
    ToolsRun.push_back(run);
  };
  return env;
}

void LinkProgramData(const std::filesystem::path& dataFolder) {
  std::filesystem::create_directories(dataFolder);
  // create_symlink throws when the name is already there, so a folder can be linked only once.
  for (const char* name : {"Velorin2.sf2", "33H_R&P.mid"})
    std::filesystem::create_symlink(std::filesystem::path(ProgramFolder()) / name, dataFolder / name);
}

std::filesystem::path SharedMidi(const std::string& name) {
  for (const char* sub : {"midi", "bench"}) {
    const auto p = SharedTestData() / sub / name;
    if (std::filesystem::exists(p)) return p;
  }
  return {};
}

// Aims 6 pixels from the left edge at mid-height: the middle of a wide check box can lie beyond
// its text, where a click does not tick it.
void ClickBox(QAbstractButton* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0. The short sleep gives other threads time to run.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qSleep(5);
  }
  return true;
}

bool HoldsWhilePumping(const std::function<bool()>& condition, int windowMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < windowMs) {
    if (!condition()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QTest::qSleep(2);
  }
  // Checked once more, since the last round of events may have changed it.
  return condition();
}

// Each attempt takes a new sample and watches it for settleMs: a value going from 5 to 6 after 30
// ms ends that attempt, and the next must see 6 hold for the whole time. WaitFor's deadline is
// looked at only between attempts.
bool WaitUntilSettled(const std::function<int64_t()>& value, int settleMs) {
  return WaitFor([&] {
    const int64_t seen = value();
    return HoldsWhilePumping([&] { return value() == seen; }, settleMs);
  });
}

// Call it before the box opens: a modal box blocks its caller, and the timer then fires in the
// box's own event loop. The string behind seen must live until the box is answered. After 20
// seconds without a match the timer ends without a click.
void AnswerNextBox(const char* button, QString* seen, const QString& screen) {
  const std::string name = button;
  auto* timer = new QTimer(qApp);
  auto deadline = std::make_shared<QElapsedTimer>();
  deadline->start();
  QObject::connect(timer, &QTimer::timeout, [timer, name, seen, screen, deadline] {
    QWidget* box = QApplication::activeModalWidget();
    if (box != nullptr && box->isVisible()) {
      if (auto* b = box->findChild<QAbstractButton*>(QString::fromStdString(name)); b != nullptr && b->isVisible()) {
        if (seen != nullptr)
          if (auto* info = qobject_cast<TfInfo*>(box)) *seen = info->Message();
        if (!screen.isEmpty()) SaveScreen(box, screen);
        // Stopped before the click, which may open another box whose event loop would let this
        // timer answer that one too. The timer is deleted later because its own signal is still
        // being handled.
        timer->stop();
        timer->deleteLater();
        b->click();
        return;
      }
    }
    if (deadline->elapsed() > 20000) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

QObject* FindNamedChild(const QObject& root, const char* name, const QMetaObject& type) {
  QObject* found = nullptr;
  int count = 0;
  for (QObject* child : root.findChildren<QObject*>(QString::fromUtf8(name))) {
    // Subclasses count as well; objects of another type with the same name are passed over.
    // Child's static_cast relies on this check.
    if (!child->metaObject()->inherits(&type)) continue;
    found = child;
    ++count;
  }
  if (count != 1)
    qFatal("%d objects of type %s named \"%s\" under %s \"%s\" (one expected)", count, type.className(), name,
           root.metaObject()->className(), qPrintable(root.objectName()));
  return found;
}

void SaveScreen(QWidget* widget, const QString& name) {
  QDir().mkpath(SONAVELL_SCREENS_DIR);
  // A text set just before (a song opened) has only asked for a new layout: the picture shows the
  // window as the user sees it once that layout is done, not the widths of the texts before.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  widget->grab().save(QString(SONAVELL_SCREENS_DIR) + "/" + name + ".png");
}

// Samples every seventh pixel in both directions and adds up the differences of the three
// channels: 6 + 5 + 10 = 21 counts as the colour, 8 + 8 + 8 = 24 does not. An empty picture gives
// 0.
double LowerHalfInColour(QWidget& widget, const QColor& colour) {
  const QImage shot = widget.grab().toImage();
  int near = 0, all = 0;
  for (int y = shot.height() / 2; y < shot.height(); y += 7) {
    for (int x = 0; x < shot.width(); x += 7, ++all) {
      const QColor c = shot.pixelColor(x, y);
      near += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                  std::abs(c.blue() - colour.blue()) <
              24;
    }
  }
  return all == 0 ? 0 : static_cast<double>(near) / all;
}

namespace {

// Stays false until TakePrivateMounts succeeds, which keeps TPrivateTmpfs from mounting in the
// machine's own namespace.
bool g_privateMounts = false;

}  // namespace

TfInfo* InfoBox() { return g_infoBox; }

// Both steps must succeed: after unshare alone, the copied mounts can still pass new mounts on to
// the namespace they came from.
void TakePrivateMounts() {
  // The copies of the mounts made private: what the tests mount stays in this process.
  g_privateMounts = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

TPrivateTmpfs::TPrivateTmpfs(std::filesystem::path at, const char* size) : at_(std::move(at)) {
  const std::string options = std::string("size=") + size;
  mounted_ = g_privateMounts && ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TPrivateTmpfs::~TPrivateTmpfs() {
  // MNT_DETACH takes the mount out of the folder tree at once even if a file on it is still open,
  // where a plain unmount would fail as busy.
  if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
}

}  // namespace sv::test

// The application must exist before the message box, which is a widget, and outlive it; the order
// of the locals sees to both.
int RunWidgetTest(int argc, char** argv, QObject* test) {
  using namespace sv;
  const TPoolThreadsEndFirst poolThreadsEndFirst;
  TSonavellApplication app(argc, argv);
  InitProgramModules();
  ApplyProgramStyle(app);
  InstallBaseTranslation(app);
  TfInfo info;
  sv::test::g_infoBox = &info;
  SetUserDialogs(&info);
  const int rc = QTest::qExec(test, argc, argv);
  // Both pointers to info are cleared before it is destroyed on return, so nothing reaches a dead
  // box through them.
  SetUserDialogs(nullptr);
  sv::test::g_infoBox = nullptr;
  return rc;
}
