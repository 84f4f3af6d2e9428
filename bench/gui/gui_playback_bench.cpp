// Plays a MIDI song in the main window on the null device for a while and reports how the GUI
// thread keeps up with the follower: level snapshots per second taken by the meters, the largest
// length the level queue reached, and the time of the GUI thread's hand-over calls (each queued call
// to the main window: progress with its meters, programs, tempo), as median, p99 and maximum.
// It also reports the processor time the process and each of its threads took over the measured
// seconds (from /proc/self/task/*/stat), playing, paused or after a stop, on the channel tab.
//   gui_playback_bench SONG [SECONDS] [play|pause|stop]
// (QT_QPA_PLATFORM=offscreen is set when unset; under a real display, set it to xcb.)
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/main_window.h"
#include "browser/level_queue.h"
#include "common/user_dialogs.h"
#include "program/application.h"
#include "program/engine_events.h"
#include "program/info_form.h"
#include "song/midi_io.h"
#include "synth/engine.h"

namespace {

// Times every queued call delivered to the main window.
class TTimedApplication : public sv::TSonavellApplication {
 public:
  using TSonavellApplication::TSonavellApplication;
  QObject* window = nullptr;
  std::vector<double> callMs;
  bool notify(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::MetaCall) return TSonavellApplication::notify(receiver, event);
    QElapsedTimer t;
    t.start();
    const bool r = TSonavellApplication::notify(receiver, event);
    callMs.push_back(t.nsecsElapsed() / 1e6);
    return r;
  }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// A thread's name and its user plus system time in clock ticks, from a /proc stat file.
struct TThreadTime {
  std::string name;
  long long ticks = 0;
};

bool ReadStat(const std::filesystem::path& path, TThreadTime& t) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return false;
  const size_t open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  t.name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // Fields 3.. follow the name; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  t.ticks = utime + stime;
  return true;
}

// Every thread of this process by its id.
std::map<int, TThreadTime> ThreadTimes() {
  std::map<int, TThreadTime> times;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    TThreadTime t;
    if (ReadStat(entry.path() / "stat", t)) times[std::atoi(entry.path().filename().c_str())] = t;
  }
  return times;
}

long long ProcessTicks() {
  TThreadTime t;
  return ReadStat("/proc/self/stat", t) ? t.ticks : 0;
}

// Runs the events for the given milliseconds (a loop of its own: quitting the application's would
// close the window, and so stop the song).
void RunFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gui_playback_bench SONG [SECONDS]\n");
    return 2;
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string song = argv[1];
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
  const std::string mode = argc > 3 ? argv[3] : "play";
  if (mode != "play" && mode != "pause" && mode != "stop") {
    std::fprintf(stderr, "the mode is play, pause or stop\n");
    return 2;
  }
  TTimedApplication app(argc, argv);
  sv::InitProgramModules();
  sv::InstallBaseTranslation(app);
  sv::TfInfo info;
  sv::SetUserDialogs(&info);

  sv::TEngine engine;
  sv::TEngineEvents events(engine);
  QPointer<sv::TfSVMainWin2> shown;
  sv::TMainWindowEnv env = sv::DefaultMainWindowEnv({"/clear"}, [&shown] { return shown.data(); });
  env.Engine = &engine;
  env.Events = &events;
  env.InfoBox = &info;
  env.OpenDevice = [](int device, uint32_t rate, sv::WaveResult& result) -> std::unique_ptr<sv::IWaveOut> {
    auto d = sv::CreateNullWaveOut();
    result = d->Open(device, rate);
    return result == sv::kWaveOk ? std::move(d) : nullptr;
  };
  sv::TfSVMainWin2 w(env);
  shown = &w;
  app.window = &w;
  w.FormCreate();
  w.show();
  if (!w.ReadMidiFile(song)) {
    std::fprintf(stderr, "cannot open %s\n", song.c_str());
    return 1;
  }
  w.btnChnlCtrl->click();
  // The default SoundFont loads in the background: play is enabled once it is there.
  for (int i = 0; i < 600 && !w.Transport().Offer().CanPlay; ++i) RunFor(100);
  w.Transport().btnPlayClick();
  if (!engine.Playing) {
    std::fprintf(stderr, "the song does not play\n");
    return 1;
  }
  // The song settles first (strips, presets, the first blocks); then the mode's state is measured.
  RunFor(2000);
  if (mode == "pause") w.Transport().PlayPauseExecute();
  if (mode == "stop") w.Transport().StopPlayback();
  RunFor(500);
  w.Transport().VolLevelQueue().ResetHighWater();
  app.callMs.clear();
  const auto threadsBefore = ThreadTimes();
  const long long processBefore = ProcessTicks();
  QElapsedTimer clock;
  clock.start();
  RunFor(seconds * 1000);
  const double elapsed = clock.elapsed() / 1000.0;
  const long long processTicks = ProcessTicks() - processBefore;
  const auto threadsAfter = ThreadTimes();
  // One hand-over per level snapshot (progress and meters), plus the program and tempo changes.
  const size_t handovers = app.callMs.size();
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  const auto percent = [&](long long ticks) { return 100.0 * ticks / tick / elapsed; };
  const int gui = static_cast<int>(getpid());
  const long long guiTicks = threadsAfter.count(gui) != 0 && threadsBefore.count(gui) != 0
                                 ? threadsAfter.at(gui).ticks - threadsBefore.at(gui).ticks
                                 : 0;
  std::printf("song=%s mode=%s seconds=%.1f handovers=%zu per_second=%.1f queue_max=%zu "
              "call_ms_median=%.3f call_ms_p99=%.3f call_ms_max=%.3f cpu_process_pct=%.2f cpu_gui_pct=%.2f\n",
              song.c_str(), mode.c_str(), elapsed, handovers, handovers / elapsed, w.Transport().VolLevelQueue().HighWater(),
              Percentile(app.callMs, 0.5), Percentile(app.callMs, 0.99), Percentile(app.callMs, 1.0),
              percent(processTicks), percent(guiTicks));
  // The threads that took time, by name (a thread that ended meanwhile is left out).
  for (const auto& [id, after] : threadsAfter) {
    const auto before = threadsBefore.find(id);
    const long long ticks = after.ticks - (before != threadsBefore.end() ? before->second.ticks : 0);
    if (ticks > 0) std::printf("  thread %d %s cpu_pct=%.2f\n", id, after.name.c_str(), percent(ticks));
  }
  w.Transport().StopPlayback();
  sv::SetUserDialogs(nullptr);
  return 0;
}
