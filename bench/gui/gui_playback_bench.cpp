// Plays a MIDI song in the main window, offscreen on the null device, for a while and reports how
// the GUI thread keeps up with the follower: level snapshots per second taken by the meters, the
// largest length VolLevelQueue reached, and the time of the GUI thread's hand-over calls (each
// queued call to the main window: progress with its meters, programs, tempo), as median, p99 and
// maximum.   gui_playback_bench SONG [SECONDS]   (QT_QPA_PLATFORM=offscreen is set when unset)
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/application.h"
#include "app/info_form.h"
#include "app/main_window.h"
#include "browser/level_queue.h"
#include "common/user_dialogs.h"
#include "song/midi_io.h"
#include "synth/sequencer.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gui_playback_bench SONG [SECONDS]\n");
    return 2;
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string song = argv[1];
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
  TTimedApplication app(argc, argv);
  sv::InitProgramModules();
  sv::InstallBaseTranslation(app);
  sv::TfInfo info;
  sv::SetUserDialogs(&info);

  sv::TMainWindowEnv env = sv::DefaultMainWindowEnv({"/clear"});
  env.OpenDevice = [](int device, uint32_t rate, sv::WaveResult& result) -> std::unique_ptr<sv::IWaveOut> {
    auto d = sv::CreateNullWaveOut();
    result = d->Open(device, rate);
    return result == sv::kWaveOk ? std::move(d) : nullptr;
  };
  sv::TfSVMainWin2 w(env);
  app.window = &w;
  w.FormCreate();
  w.show();
  if (!w.ReadMidiFile(song)) {
    std::fprintf(stderr, "cannot open %s\n", song.c_str());
    return 1;
  }
  w.btnChnlCtrl->click();
  sv::VolLevelQueue.ResetHighWater();
  app.callMs.clear();
  QElapsedTimer clock;
  clock.start();
  w.btnPlayClick();
  QTimer::singleShot(seconds * 1000, &app, [&] { QCoreApplication::quit(); });
  QCoreApplication::exec();
  const double elapsed = clock.elapsed() / 1000.0;
  // One hand-over per level snapshot (progress and meters), plus the program and tempo changes.
  const size_t handovers = app.callMs.size();
  w.StopPlayback();
  std::printf("song=%s seconds=%.1f handovers=%zu per_second=%.1f queue_max=%zu "
              "call_ms_median=%.3f call_ms_p99=%.3f call_ms_max=%.3f\n",
              song.c_str(), elapsed, handovers, handovers / elapsed, sv::VolLevelQueue.HighWater(),
              Percentile(app.callMs, 0.5), Percentile(app.callMs, 0.99), Percentile(app.callMs, 1.0));
  sv::SetUserDialogs(nullptr);
  return 0;
}
