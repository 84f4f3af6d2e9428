// late_buffers_bench --soundfont SF [--seconds S] [--busy K,K,...] [--mode device|live|both] SONG
//
// Plays a song in real time, as the program plays it to a sound card, on an output that plays
// nothing but takes the frames at the card's pace, and counts the buffers that came late: each
// time the output wanted frames and found its queue empty. It does so once for every K given (by
// default 0, 1 and half the processors), with K CPU-bound processes beside the playback (started
// and ended here), because a desktop is never idle.
//   device  the sequencer's playback: the default worker count, ten 2048-frame buffers
//   live    live mode: the song's events arrive as from a MIDI port, one worker, four buffers
// Prints per mode and K: the seconds the output played, the buffers written to it, the late ones
// and the worst delay.
// Exit 0 when it ran (late buffers are a figure, not a failure), 2 on bad use, 1 when it cannot run.
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/debug_out.h"
#include "platform/midi_in.h"
#include "platform/wave_out.h"
#include "song/channel_tables.h"
#include "soundfont/soundfont_list.h"
#include "synth/controllers.h"
#include "synth/cpu_budget.h"
#include "synth/engine.h"
#include "synth/live_render.h"
#include "synth/sequencer.h"
#include "synth/synth_tables.h"
#include "synth/voice_builder.h"
#include "tools/render/tool_host.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the output saw: buffers played and those that came after their time.
struct TLateCount {
  std::mutex mutex;
  uint64_t frames = 0;
  int buffers = 0;
  int late = 0;
  double worstMs = 0;
};

// Takes the queued frames at the device rate like a sound card. When the queue runs dry while
// playing, the next buffer is late by the time the card went without.
class TTimekeeperWaveOut : public sv::QueuedWaveOut {
 public:
  explicit TTimekeeperWaveOut(std::shared_ptr<TLateCount> count) : count_(std::move(count)) {}
  ~TTimekeeperWaveOut() override { CloseForDestruction(); }

  sv::WaveResult Write(sv::WaveHeader& header) override {
    const sv::WaveResult r = QueuedWaveOut::Write(header);
    std::lock_guard lock(count_->mutex);
    ++count_->buffers;
    return r;
  }

 protected:
  sv::WaveResult StartDevice(int, const Format&) override {
    quit_ = false;
    pacer_ = std::thread([this] { Pace(); });
    return sv::kWaveOk;
  }
  void StopDevice() override { StopDeviceThread(pacer_, quit_); }

 private:
  void Pace() {
    // A card's clock does not wait for the processor: the pacer takes real-time priority where the
    // system grants it.
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    std::unique_lock lock(mutex_);
    auto last = Clock::now();
    double due = 0;
    bool playing = false, dry = false;
    Clock::time_point dryAt{};
    while (!quit_) {
      wake_.wait_for(lock, std::chrono::milliseconds(1));
      const auto now = Clock::now();
      const double elapsed = std::chrono::duration<double>(now - last).count();
      last = now;
      if (paused_) {
        due = 0;
        continue;
      }
      if (!HasQueuedLocked()) {
        if (playing && !dry) {
          dry = true;
          dryAt = now;
        }
        due = 0;
        continue;
      }
      if (dry) {
        const double ms = std::chrono::duration<double, std::milli>(now - dryAt).count();
        std::lock_guard count(count_->mutex);
        ++count_->late;
        count_->worstMs = std::max(count_->worstMs, ms);
        dry = false;
        due = 0;  // a card plays on from the moment the data is there
      }
      due += elapsed * format_.rate;
      const size_t n = TakeFramesLocked(nullptr, static_cast<size_t>(due));
      position_ += n;
      playing = playing || n > 0;
      {
        std::lock_guard count(count_->mutex);
        count_->frames += n;
      }
      due -= static_cast<double>(n);
      if (!HasQueuedLocked() && due >= 1) {
        // Ran dry partway through this step: the card went without from then on.
        dry = true;
        dryAt = now - std::chrono::microseconds(static_cast<int64_t>(1e6 * due / format_.rate));
        due = 0;
      }
    }
  }

  std::shared_ptr<TLateCount> count_;
  std::thread pacer_;
  bool quit_ = false;
};

// The renderer's host with the timekeeping output as its sound card.
class TBenchHost : public sv::ToolHost {
 public:
  TBenchHost(sv::TEngine& engine, sv::TMidiIO& song, std::shared_ptr<TLateCount> count)
      : ToolHost(engine, song), count_(std::move(count)) {}
  std::unique_ptr<sv::IWaveOut> OpenDevice(int, uint32_t rate, sv::WaveResult& result) override {
    auto out = std::make_unique<TTimekeeperWaveOut>(count_);
    result = out->Open(sv::kWaveMapper, rate, 2, 16);
    return result == sv::kWaveOk ? std::move(out) : nullptr;
  }

 private:
  std::shared_ptr<TLateCount> count_;
};

// CPU-bound processes: forked children that spin until they are killed.
class TSpinners {
 public:
  explicit TSpinners(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        for (;;) asm volatile("");
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~TSpinners() {
    for (pid_t pid : pids_) kill(pid, SIGKILL);
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }

 private:
  std::vector<pid_t> pids_;
};

void PrintRow(const char* mode, int busy, const TLateCount& c) {
  std::printf("%-7s %5d %8.1f %8d %6d %9.1f\n", mode, busy, static_cast<double>(c.frames) / sv::SampleRate, c.buffers,
              c.late, c.worstMs);
  std::fflush(stdout);
}

// The sequencer plays the song to the output for `seconds`.
void PlayOnDevice(sv::TEngine& engine, sv::TMidiIO& song, sv::TSf2Riff* riff, double seconds, int busy) {
  auto count = std::make_shared<TLateCount>();
  TBenchHost host(engine, song, count);
  sv::UseSoundFontOnAllChannels(engine, riff, host);
  sv::TRenderOptions options;
  const auto start = Clock::now();
  auto render = sv::TRender::Create(engine, song, host, options, false);
  while (!host.ended && Clock::now() - start < std::chrono::duration<double>(seconds)) host.gui.PumpFor(20);
  render->Stop();
  sv::PumpUntilEnded(host);
  render.reset();
  std::lock_guard lock(count->mutex);
  PrintRow("device", busy, *count);
}

// Live mode's side of the program: program changes looked up at once, levels dropped.
class TLiveBenchHost : public sv::ILiveHost {
 public:
  TLiveBenchHost(sv::TEngine& engine, sv::ToolHost& presets) : engine_(engine), presets_(presets) {}
  void LiveProgramChange(int chnl, int program) override {
    if (auto* p = presets_.Presets()->LookupChannelPreset(chnl, sv::ChnlBank[chnl], program, false))
      engine_.SoundFonts.ChnlPresets[chnl] = p;
  }
  void LiveLevels(const sv::TVolLevel&) override {}
  void LiveEnded(const std::string&) override {}

 private:
  sv::TEngine& engine_;
  sv::ToolHost& presets_;
};

// The song's channel events with their times, as a MIDI port would deliver them.
struct TTimedMessage {
  double seconds;
  uint8_t status, data1, data2;
};

std::vector<TTimedMessage> SongMessages(sv::TMidiIO& song) {
  std::vector<TTimedMessage> out;
  for (int i = 0; i < song.MEvents.Count(); ++i) {
    const sv::TrackDataRec& e = *song.MEvents.Get(i);
    const double at = song.SecondsAt(e.When);
    if (!sv::IsMidiChannel(e.Chnl)) continue;
    const auto status = static_cast<uint8_t>(e.Ctrl | e.Chnl);
    switch (e.Ctrl) {
      case sv::kNoteOn:
      case sv::kPolyPressure:
      case sv::kController:
      case sv::kPitchBend:
        out.push_back({at, status, e.Note, e.Vel});
        break;
      case sv::kNoteOff:
        out.push_back({at, status, e.Note, 0});
        break;
      case sv::kProgram:
      case sv::kChannelPressure:
        out.push_back({at, status, e.Note, 0});
        break;
      default:
        break;
    }
  }
  return out;
}

// Live mode plays the song's events, injected at their times, for `seconds`.
void PlayLive(sv::TEngine& engine, sv::TMidiIO& song, sv::TSf2Riff* riff, double seconds, int busy) {
  auto count = std::make_shared<TLateCount>();
  sv::ToolHost presets(engine, song);
  sv::UseSoundFontOnAllChannels(engine, riff, presets);
  TLiveBenchHost host(engine, presets);
  sv::TLiveEngine liveEngine(engine, {},
                             [&](sv::TrackDataRec& note, sv::TNoteStore& store) {
                               return sv::CreateWave(engine, note, true,
                                                     presets.ZonesOf(engine.SoundFonts.ChnlPresets[note.Chnl]), store);
                             },
                             {});
  auto midi = std::make_unique<sv::FakeMidiIn>();
  sv::FakeMidiIn* port = midi.get();
  sv::TRenderLive live(
      engine, std::move(midi),
      [&](int, uint32_t rate, sv::WaveResult& result) -> std::unique_ptr<sv::IWaveOut> {
        auto out = std::make_unique<TTimekeeperWaveOut>(count);
        result = out->Open(sv::kWaveMapper, rate, 2, 16);
        return result == sv::kWaveOk ? std::move(out) : nullptr;
      },
      liveEngine, host);
  if (!live.Start(sv::TLiveSetup{})) {
    std::fprintf(stderr, "late_buffers_bench: live mode did not start\n");
    return;
  }
  const auto messages = SongMessages(song);
  const auto start = Clock::now();
  for (const TTimedMessage& m : messages) {
    if (m.seconds > seconds) break;
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m.seconds)));
    port->Inject(m.status, m.data1, m.data2, static_cast<uint32_t>(m.seconds * 1000));
  }
  std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
  live.Stop();
  std::lock_guard lock(count->mutex);
  PrintRow("live", busy, *count);
}

int Usage() {
  std::fprintf(stderr,
               "usage: late_buffers_bench --soundfont SF [--seconds S] [--busy K,K,...] [--mode device|live|both] SONG\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string soundFont, songFile, mode = "both";
  double seconds = 30;
  const int processors = sv::UsableProcessorCount();
  std::vector<int> loads = {0, 1, std::max(1, processors / 2)};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 < argc && (a == "--soundfont" || a == "--seconds" || a == "--busy" || a == "--mode")) {
      const std::string v = argv[++i];
      if (a == "--soundfont") {
        soundFont = v;
      } else if (a == "--seconds") {
        seconds = std::atof(v.c_str());
      } else if (a == "--mode") {
        mode = v;
      } else {
        loads.clear();
        std::istringstream list(v);
        for (std::string k; std::getline(list, k, ',');) loads.push_back(std::max(0, std::atoi(k.c_str())));
      }
    } else if (!a.empty() && a[0] != '-' && songFile.empty()) {
      songFile = a;
    } else {
      return Usage();
    }
  }
  if (soundFont.empty() || songFile.empty() || !(seconds > 0) || (mode != "device" && mode != "live" && mode != "both"))
    return Usage();

  sv::TMidiIO song;
  {
    sv::DebugCapture quiet;
    if (!song.ReadFile(songFile, true)) {
      std::fprintf(stderr, "late_buffers_bench: cannot read %s\n", songFile.c_str());
      return 1;
    }
  }
  song.GetSongLengthSec();
  sv::InitSynthTables();
  sv::TEngine engine;
  sv::PSF2Files entry = engine.SoundFonts.SF2Files.AddFileToLists(soundFont);
  sv::TSf2Riff* riff = engine.SoundFonts.SF2Files.Load(entry);
  if (riff == nullptr || !riff->IsLoaded()) {
    std::fprintf(stderr, "late_buffers_bench: cannot load the SoundFont %s\n", soundFont.c_str());
    return 1;
  }

  std::printf("processors %d, workers %d; %s, %.0f s of each\n", processors, sv::NumWorkers, songFile.c_str(), seconds);
  std::printf("%-7s %5s %8s %8s %6s %9s\n", "mode", "busy", "played_s", "buffers", "late", "worst_ms");
  for (const int busy : loads) {
    TSpinners spinners(busy);
    sv::DebugCapture quiet;
    if (mode != "live") PlayOnDevice(engine, song, riff, seconds, busy);
    if (mode != "device") PlayLive(engine, song, riff, seconds, busy);
  }
  return 0;
}
