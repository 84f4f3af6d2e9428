#include "synth/workers.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/debug_out.h"
#include "common/rounding.h"
#include "common/thread_exceptions.h"
#include "synth/controllers.h"
#include "synth/cpu_budget.h"
#include "synth/modulators.h"
#include "synth/note_renderer.h"
#include "synth/note_store.h"

namespace sv {

std::atomic<bool> WorkersQuit{false};
uint16_t PieceStart = 0, PieceEnd = 0;
float VoiceEndLevel = 0.05f;
int VoiceCount = 0;

namespace {

// The pieces queued since the queue was last emptied; a piece has at least one frame, so a block
// holds at most kBlockFrames of them.
std::array<TQueuedPiece, kBlockFrames> Queue;
int QueuedCount = 0;

// The pitch the last note of a channel sounded at (absolute cents, its first voice as its zone
// tuned it), with its key: a glide from that key starts there. Key 0: none.
struct TSoundedPitch {
  uint8_t key = 0;
  int32_t cents = 0;
};
ChannelArray<TSoundedPitch> LastSounded{};

int32_t NotePitchCents(const TNoteData& nd) {
  const WNoteWaveRec& v = nd.WTRz[0];
  return 100 * v.WOriginKey + ZonePitchCents(v, nd.SoundingKey);
}

// The hand-outs of a block follow each other within microseconds (its notes, then the channel steps
// when they are shared): a worker polls that long for the next before it sleeps, unless told to
// rest, and the caller as long for the last notes of a block. Longer spins cover more of the
// sequencer's work between hand-outs but burn a processor for each worker through it, and on a
// busy machine take it from others.
constexpr std::chrono::microseconds kHandOverSpin{20};
constexpr std::chrono::microseconds kTailSpin{50};
// How often the processors the render gets are counted again, and the worker count chosen.
constexpr std::chrono::milliseconds kAvailabilityPeriod{200};

// Denormal results in the filter and envelope tails would slow the render loop many times over.
constexpr unsigned kFlushDenormalBits = 0x8040;  // FTZ | DAZ
void FlushDenormals() {
#if defined(__SSE2__)
  _mm_setcsr(_mm_getcsr() | kFlushDenormalBits);
#endif
}

// The calling thread's share of a job runs under the workers' mode; its own comes back however
// the share ends.
class TFlushedHere {
 public:
#if defined(__SSE2__)
  TFlushedHere() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kFlushDenormalBits); }
  ~TFlushedHere() { _mm_setcsr(saved_); }

 private:
  const unsigned saved_;
#endif
};

void CpuRelax() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}

// Sleeps while `word` holds `value`, at most 20 ms when bounded; false when the bound passed. The
// waits are woken explicitly; the bound only keeps a wake-up that went astray from holding the
// render for longer than a moment.
bool SleepWhile(std::atomic<uint32_t>& word, uint32_t value, bool bounded) {
  static const timespec bound{0, 20'000'000};
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, value, bounded ? &bound : nullptr,
                 nullptr, 0) == 0 ||
         errno != ETIMEDOUT;
}
void WakeAll(std::atomic<uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// A sleeper that others wake: the waiter announces itself before it looks at its condition a last
// time, the waker looks for it after changing the condition, so one of them always sees the other.
// An idle sleeper (a worker between runs or hand-outs: its wake-up is never needed for a hand-out
// to end, the caller takes every task left) drops the bound once it has passed without a wake-up, so
// a paused or stopped song costs no wake-ups at all.
struct TWakeable {
  std::atomic<uint32_t> word{0};
  std::atomic<bool> sleeping{false};

  template <typename Done>
  void SleepUntil(Done done, bool idle = false) {
    bool bounded = true;
    while (!done()) {
      const uint32_t seen = word.load(std::memory_order_acquire);
      sleeping.store(true, std::memory_order_seq_cst);
      if (done()) break;
      if (!SleepWhile(word, seen, bounded) && idle) bounded = false;
    }
    sleeping.store(false, std::memory_order_relaxed);
  }
  void Wake() {
    if (!sleeping.load(std::memory_order_seq_cst) || !sleeping.exchange(false, std::memory_order_seq_cst)) return;
    word.fetch_add(1, std::memory_order_release);
    WakeAll(word);
  }
};

// A task or a follow-up: an exception ends it, never the thread.
template <typename F>
void RunReporting(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    DebugOut(std::string("TPlayNotesV2.Execute error ") + e.what());
    ReportThreadException(std::current_exception(), "TPlayNotesV2");
  } catch (...) {
    DebugOut("TPlayNotesV2.Execute error unknown exception");
    ReportThreadException(std::current_exception(), "TPlayNotesV2");
  }
}

// A shared job that the caller runs alone, as a worker would.
void RunHere(int taskCount, TWorkerTask task) {
  TFlushedHere flushed;
  for (int i = 0; i < taskCount; ++i) RunReporting([&] { task(-1, i); });
}

bool ValidChannel(int chnl) { return chnl >= 0 && chnl < kMidiChannels; }

uint32_t PieceCost(PTrackDataRec e) { return e->ND != nullptr ? e->ND->LastPieceNs : 0; }

void ApplyKeyChange(TNoteData& nd, TKeyChangeKind kind) {
  if (kind == TKeyChangeKind::Cut)
    CutVoices(nd);
  else
    ReleaseVoices(nd);
}

// The changes waiting for piece `piece` of the queue (or an earlier one) reach the voices.
void TakeKeyChanges(TNoteData& nd, int piece) {
  while (nd.KeyChangesWaiting > 0 && nd.KeyChanges[0].AtPiece <= piece) {
    ApplyKeyChange(nd, nd.KeyChanges[0].Kind);
    nd.KeyChanges[0] = nd.KeyChanges[1];
    --nd.KeyChangesWaiting;
  }
}

// The key state the note's rendering stands at.
TKeyStates KeyStateOf(const TNoteData& nd) { return nd.KeyChangesWaiting > 0 ? nd.KeyChanges[0].Before : nd.WKeyState; }

}  // namespace

// The hand-out of a block's tasks. Each slot's claim word holds the generation (a block's notes or
// a shared job), the number of tasks in the slot and the next one to take; threads take tasks by
// adding one. A generation is over when all its tasks are done; what follows each slot's share
// (then) is claimed by the slot's own thread or, when it took no part, by the caller.
class TWorkerPool {
 public:
  enum class Kind { Render, Tasks };

  void Reset(int slots);
  int Slots() const { return slots_; }
  int Active() const { return active_.load(std::memory_order_relaxed); }
  bool Measuring() const { return measuring_.load(std::memory_order_relaxed); }
  void FixActive(int count) {
    fixed_ = count;
    Reset(slots_);
  }
  // The calling thread: hands out one generation, takes part as slot 0 and returns when it is done.
  // A block's notes wake the workers that sleep; shared jobs are taken by those awake. restAfter:
  // the workers sleep as soon as they are through (Rest) instead of spinning for the next.
  void Run(Kind kind, int taskCount, TWorkerTask task, TWorkerJob then, bool restAfter = false);
  // A worker thread's life (it starts while its slot is being made).
  void WorkerLoop(TPlayNotesV2& self);
  void WakeEveryone();
  void Rest() { resting_.store(true, std::memory_order_relaxed); }

 private:
  static constexpr int kNextBits = 20, kCountBits = 20;
  static constexpr uint64_t kFieldMask = (uint64_t{1} << kNextBits) - 1;
  static constexpr uint32_t kGenMask = (1u << 24) - 1;
  static uint64_t Word(uint32_t gen, uint64_t count) { return (uint64_t{gen} << (kNextBits + kCountBits)) | (count << kNextBits); }
  static uint32_t GenOf(uint64_t w) { return static_cast<uint32_t>(w >> (kNextBits + kCountBits)); }
  static uint32_t CountOf(uint64_t w) { return static_cast<uint32_t>((w >> kNextBits) & kFieldMask); }
  static uint32_t NextOf(uint64_t w) { return static_cast<uint32_t>(w & kFieldMask); }
  // A slot's follow-up state: the generation and pending, claimed or done.
  static uint32_t Then(uint32_t gen, uint32_t state) { return (gen << 2) | state; }
  static constexpr uint32_t kPending = 0, kClaimed = 1, kDone = 2;

  struct alignas(64) TSlot {
    std::atomic<uint64_t> claim{0};
    std::atomic<uint32_t> then{0};
    TWakeable wake;
    // Kept by the thread running as this slot: the time it has spent in tasks, and its longest task
    // of generation longestGen.
    std::atomic<int64_t> busyNs{0}, longestNs{0};
    std::atomic<uint32_t> longestGen{0};
  };

  // Takes tasks of generation g from every slot, its own first; then its own follow-up.
  void Participate(int tid, uint32_t g);
  // `since`: when the thread's previous task ended (or it began to take tasks), while measuring.
  void RunTask(int tid, int owner, uint32_t gen, uint32_t index, std::chrono::steady_clock::time_point& since);
  // The summed and the longest task time of generation g, once it is done.
  void MeasureGeneration(uint32_t g, double& work, double& longest);
  // The time of the task that has just ended (ns).
  int64_t Measured(int tid, uint32_t gen, std::chrono::steady_clock::time_point& since);
  void RunThen(int tid);
  void Finished() { caller_.Wake(); }
  // Wakes the sleeping slots taking part from `from` on: the first only, or (from a worker that
  // woke for a block) all.
  void WakeSleepers(int from, bool all = false) {
    const int active = std::min(Active(), slots_);
    for (int t = from; t < active; ++t) {
      if (!slot_[t].wake.sleeping.load(std::memory_order_seq_cst)) continue;
      slot_[t].wake.Wake();
      if (!all) return;
    }
  }
  bool WaitForGeneration(TPlayNotesV2& self, uint32_t& seen);
  void FollowAvailability();

  int slots_ = 0;
  std::array<TSlot, kMaxWorkers> slot_;
  alignas(64) std::atomic<uint32_t> gen_{0};
  alignas(64) std::atomic<uint32_t> done_{0};
  TWakeable caller_;
  std::atomic<int> active_{1};
  int fixed_ = 0;
  // The generation's job, written before its claim words are published.
  Kind kind_ = Kind::Render;
  TWorkerTask task_ = nullptr;
  TWorkerJob then_ = nullptr;
  std::unique_ptr<TProcessorAvailability> availability_;
  std::chrono::steady_clock::time_point nextCount_{};
  double available_ = 0;
  // The worker count by the work the blocks had: only while it follows the processors.
  TWorkerCountChooser chooser_{std::chrono::duration<double>(kHandOverSpin).count()};
  std::atomic<bool> measuring_{false};  // the tasks are timed for the chooser
  std::atomic<bool> resting_{false};    // until the next generation: sleep rather than spin
  std::array<int64_t, kMaxWorkers> busySeen_{};
  std::chrono::steady_clock::time_point lastRunEnd_{};
};

namespace {
TWorkerPool Pool;
}  // namespace

// After the pool, so that workers still running at process exit are ended while it exists.
std::array<std::unique_ptr<TPlayNotesV2>, kMaxWorkers> Workers;

void TWorkerPool::Reset(int slots) {
  slots_ = slots;
  available_ = slots;
  active_ = fixed_ > 0 ? std::clamp(fixed_, 1, std::max(slots, 1)) : std::max(slots, 1);
  availability_.reset();
  if (slots > 1 && fixed_ == 0) availability_ = std::make_unique<TProcessorAvailability>();
  measuring_.store(availability_ != nullptr, std::memory_order_relaxed);
  chooser_ = TWorkerCountChooser(std::chrono::duration<double>(kHandOverSpin).count());
  for (int s = 0; s < kMaxWorkers; ++s) busySeen_[s] = slot_[s].busyNs.load(std::memory_order_relaxed);
  lastRunEnd_ = {};
  nextCount_ = std::chrono::steady_clock::now() + kAvailabilityPeriod;
}

void TWorkerPool::FollowAvailability() {
  if (!availability_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextCount_) return;
  nextCount_ = now + kAvailabilityPeriod;
  const double sample = availability_->Sample();
  if (sample < 0) return;
  // Smoothed over two periods; a processor more once 0.7 of it is free.
  available_ = 0.5 * available_ + 0.5 * sample;
  const int free = std::clamp(static_cast<int>(std::floor(available_ + 0.3)), 1, slots_);
  active_.store(chooser_.Choose(free, Active()), std::memory_order_relaxed);
}

void TWorkerPool::MeasureGeneration(uint32_t g, double& work, double& longest) {
  int64_t busy = 0, most = 0;
  for (int s = 0; s < slots_; ++s) {
    const int64_t b = slot_[s].busyNs.load(std::memory_order_relaxed);
    busy += b - busySeen_[s];
    busySeen_[s] = b;
    if (slot_[s].longestGen.load(std::memory_order_relaxed) == g)
      most = std::max(most, slot_[s].longestNs.load(std::memory_order_relaxed));
  }
  work = static_cast<double>(busy) * 1e-9;
  longest = static_cast<double>(most) * 1e-9;
}

void TWorkerPool::Run(Kind kind, int taskCount, TWorkerTask task, TWorkerJob then, bool restAfter) {
  if (slots_ < 1) {
    // Without workers the caller runs a shared job alone.
    if (kind == Kind::Tasks) RunHere(taskCount, task);
    return;
  }
  FollowAvailability();
  const auto started = std::chrono::steady_clock::now();
  // Workers that rested slept through the caller's work instead of spinning for it.
  const bool rested = resting_.exchange(restAfter, std::memory_order_relaxed);
  const double gap = measuring_.load(std::memory_order_relaxed) && !rested &&
                             lastRunEnd_ != std::chrono::steady_clock::time_point{}
                         ? std::chrono::duration<double>(started - lastRunEnd_).count()
                         : 0;
  struct TEnd {
    std::chrono::steady_clock::time_point& at;
    ~TEnd() { at = std::chrono::steady_clock::now(); }
  } end{lastRunEnd_};
  kind_ = kind;
  task_ = task;
  then_ = then;
  const uint32_t g = (gen_.load(std::memory_order_relaxed) + 1) & kGenMask;
  uint32_t total = 0;
  std::array<uint64_t, kMaxWorkers> counts{};
  for (int s = 0; s < slots_; ++s) {
    const size_t n = kind == Kind::Render ? Workers[s]->zNotes.size() : (s == 0 ? static_cast<size_t>(taskCount) : 0);
    counts[s] = std::min<uint64_t>(n, kFieldMask);
    total += static_cast<uint32_t>(counts[s]);
  }
  done_.store(0, std::memory_order_relaxed);
  for (int s = 0; s < slots_; ++s) slot_[s].then.store(Then(g, then != nullptr ? kPending : kDone), std::memory_order_relaxed);
  for (int s = 0; s < slots_; ++s) slot_[s].claim.store(Word(g, counts[s]), std::memory_order_release);
  gen_.store(g, std::memory_order_seq_cst);
  // The first sleeper is woken here and wakes the others: one system call on the caller's way.
  if (kind == Kind::Render) WakeSleepers(1);

  {
    TFlushedHere flushed;
    Participate(0, g);
    const auto tasksDone = [&] { return done_.load(std::memory_order_acquire) >= total; };
    const auto spinUntil = [](auto done) {
      const auto until = std::chrono::steady_clock::now() + kTailSpin;
      for (unsigned n = 1; !done(); ++n) {
        CpuRelax();
        if (n % 64 == 0 && std::chrono::steady_clock::now() >= until) return false;
      }
      return true;
    };
    if (!spinUntil(tasksDone)) caller_.SleepUntil(tasksDone);
    if (measuring_.load(std::memory_order_relaxed)) {
      double work = 0, longest = 0;
      MeasureGeneration(g, work, longest);
      chooser_.AddRun(work, longest, gap);
    }
    if (then == nullptr) return;
    for (int s = 0; s < slots_; ++s) {
      uint32_t expected = Then(g, kPending);
      if (slot_[s].then.compare_exchange_strong(expected, Then(g, kClaimed), std::memory_order_acq_rel)) {
        RunThen(s);
        slot_[s].then.store(Then(g, kDone), std::memory_order_release);
        continue;
      }
      const auto thenDone = [&] { return slot_[s].then.load(std::memory_order_acquire) == Then(g, kDone); };
      if (!spinUntil(thenDone)) caller_.SleepUntil(thenDone);
    }
  }
}

void TWorkerPool::RunTask(int tid, int owner, uint32_t gen, uint32_t index,
                          std::chrono::steady_clock::time_point& since) {
  TNoteData* note = nullptr;
  RunReporting([&] {
    if (kind_ == Kind::Tasks) {
      task_(tid, static_cast<int>(index));
      return;
    }
    const PTrackDataRec e = Workers[owner]->zNotes[index];
    note = e != nullptr ? e->ND : nullptr;
    // An ended note leaves a gap in its list; the lists are packed after the hand-out.
    Workers[tid]->CatchUp(*Workers[owner], index);
  });
  if (measuring_.load(std::memory_order_relaxed)) {
    const int64_t took = Measured(tid, gen, since);
    // The record stays the note's until the caller recycles it, after the hand-out.
    if (note != nullptr) note->LastPieceNs = static_cast<uint32_t>(std::clamp<int64_t>(took, 0, UINT32_MAX));
  }
  done_.fetch_add(1, std::memory_order_acq_rel);
  Finished();
}

int64_t TWorkerPool::Measured(int tid, uint32_t gen, std::chrono::steady_clock::time_point& since) {
  const auto now = std::chrono::steady_clock::now();
  const int64_t took = std::chrono::duration_cast<std::chrono::nanoseconds>(now - since).count();
  since = now;
  TSlot& own = slot_[tid];
  own.busyNs.store(own.busyNs.load(std::memory_order_relaxed) + took, std::memory_order_relaxed);
  if (own.longestGen.load(std::memory_order_relaxed) != gen) {
    own.longestGen.store(gen, std::memory_order_relaxed);
    own.longestNs.store(took, std::memory_order_relaxed);
  } else if (took > own.longestNs.load(std::memory_order_relaxed)) {
    own.longestNs.store(took, std::memory_order_relaxed);
  }
  return took;
}

void TWorkerPool::RunThen(int tid) {
  RunReporting([&] { then_(tid); });
}

void TWorkerPool::Participate(int tid, uint32_t g) {
  // Back to back, one clock reading times each task.
  auto since = measuring_.load(std::memory_order_relaxed) ? std::chrono::steady_clock::now()
                                                          : std::chrono::steady_clock::time_point{};
  for (int k = 0; k < slots_; ++k) {
    const int s = (tid + k) % slots_;
    for (;;) {
      // A slot seen emptied is passed by with a read: eight threads adding to every slot's word
      // at the end of each hand-out would pull its line from one to the other.
      const uint64_t seen = slot_[s].claim.load(std::memory_order_relaxed);
      if (GenOf(seen) == g && NextOf(seen) >= CountOf(seen)) break;
      const uint64_t w = slot_[s].claim.fetch_add(1, std::memory_order_acq_rel);
      if (NextOf(w) >= CountOf(w)) break;
      RunTask(tid, s, GenOf(w), NextOf(w), since);
      // A task of a newer generation: this one was over, the newer one's own pass follows.
      if (GenOf(w) != g) return;
    }
  }
  uint32_t expected = Then(g, kPending);
  if (!slot_[tid].then.compare_exchange_strong(expected, Then(g, kClaimed), std::memory_order_acq_rel)) return;
  RunThen(tid);
  slot_[tid].then.store(Then(g, kDone), std::memory_order_release);
  Finished();
}

bool TWorkerPool::WaitForGeneration(TPlayNotesV2& self, uint32_t& seen) {
  const int tid = self.tid;
  const auto quitting = [&] { return WorkersQuit.load(std::memory_order_acquire) || self.quit_.load(std::memory_order_acquire); };
  // A generation to take part in: a new one, while this slot is among those taking part.
  uint32_t next = seen;
  const auto ready = [&] {
    next = gen_.load(std::memory_order_seq_cst);
    if (next == seen) return false;
    if (tid < Active()) return true;
    seen = next;  // not taking part: its notes are taken by the others
    return false;
  };
  for (;;) {
    if (quitting()) return false;
    if (tid < Active()) {
      const auto until = std::chrono::steady_clock::now() + kHandOverSpin;
      for (unsigned n = 1;; ++n) {
        if (ready()) {
          seen = next;
          return true;
        }
        if (resting_.load(std::memory_order_relaxed)) break;
        CpuRelax();
        if (n % 64 == 0 && (quitting() || std::chrono::steady_clock::now() >= until)) break;
      }
    }
    slot_[tid].wake.SleepUntil([&] { return quitting() || ready(); }, true);
    // Woken for a block: the others that sleep are woken from here.
    if (!quitting() && gen_.load(std::memory_order_acquire) != seen && tid < Active()) WakeSleepers(1, true);
  }
}

void TWorkerPool::WorkerLoop(TPlayNotesV2& self) {
  uint32_t seen = gen_.load(std::memory_order_acquire);
  while (WaitForGeneration(self, seen)) Participate(self.tid, seen);
}

void TWorkerPool::WakeEveryone() {
  for (int s = 0; s < kMaxWorkers; ++s) {
    slot_[s].wake.sleeping.store(true, std::memory_order_seq_cst);
    slot_[s].wake.Wake();
  }
}

TPlayNotesV2::TPlayNotesV2(int id, TChannelControls& channels) : tid(id), Channels(channels) {
  Finished.reserve(1024);  // rarely grows while rendering
  if (id > 0) thread_ = std::thread([this] { Execute(); });
}

TPlayNotesV2::~TPlayNotesV2() {
  if (!thread_.joinable()) return;
  quit_ = true;
  Pool.WakeEveryone();
  thread_.join();
}

void TPlayNotesV2::Execute() {
  FlushDenormals();
  Pool.WorkerLoop(*this);
}

uint32_t TPlayNotesV2::TakeWrittenChannels(std::array<TFrameSpan, kMidiChannels>& spans) {
  spans = written_;
  return std::exchange(writtenChannels_, 0);
}

void TPlayNotesV2::PackNotes() { std::erase(zNotes, nullptr); }

void TPlayNotesV2::AddNewNote(PTrackDataRec event) {
  if (event == nullptr || event->ND == nullptr || !ValidChannel(event->Chnl)) return;
  PackNotes();
  zNotes.push_back(event);
  const int ch = event->Chnl;
  TNoteData& nd = *event->ND;

  // Glides go between sounding pitches: the last note's as it sounded, a controlled source key
  // transposed as this note is.
  std::optional<int32_t> fromSounded;  // cents from this note's pitch to the one the last note had
  if (ChnlPortaOn[ch] && ChnlPortaLastNote[ch] > 0) {
    nd.PortaNote = static_cast<int8_t>(ChnlPortaLastNote[ch]);
    if (LastSounded[ch].key == ChnlPortaLastNote[ch] && nd.nWTRz > 0)
      fromSounded = LastSounded[ch].cents - NotePitchCents(nd);
  } else if (ChnlPortaControl[ch] > 0) {
    const int source = (ChnlPortaControl[ch] & 127) + nd.SoundingKey - event->Note;
    nd.PortaNote = static_cast<int8_t>(std::clamp(source, 0, 127));
    ChnlPortaControl[ch] = 0;
  } else {
    nd.PortaNote = 0;
  }
  ChnlPortaLastNote[ch] = nd.SoundingKey;
  if (nd.nWTRz > 0) LastSounded[ch] = {nd.SoundingKey, NotePitchCents(nd)};

  nd.WKeyState = KEY_DOWN;
  nd.WCount = 0;
  nd.PiecesDone = static_cast<uint16_t>(QueuedCount);  // it sounds from the next piece on
  // A record kept from an earlier run (a stop or a seek within a block) may still hold the key
  // changes that run queued: they are not this note's.
  nd.KeyChangesWaiting = 0;
  nd.LastPieceNs = UINT32_MAX;  // untimed: taken first, as a note in its attack is among the dearest
  nd.dWTRz = nd.nWTRz;
  const auto tune = static_cast<float>(ChnlFineTune[ch] * SemitoneRatio(ChnlCoarseTune[ch]));
  for (int i = 0; i < nd.nWTRz; ++i) {
    WNoteWaveRec& v = nd.WTRz[i];
    StartPortamento(*event, v, fromSounded);
    v.WModEnvIx = v.WVolEnvIx = 0;
    v.WModEnv.Envelope = 0;
    v.WVolEnv.CountStep = 0;
    v.WTuneFactor = tune;
    v.WBendFactor = v.WFineModFactor = 1;
    v.WFilterFc = v.WFilterFc0;
    v.WFilterFcNew = 0;
    v.Wf = 0;
    v.WVibLFOTick = 0;
    v.WVibLFO = 0;
    SetFilterCoefficients(v, v.WFilterFc);
    v.WlpFilter.history_0 = v.WlpFilter.history_1 = v.WlpFilter.history_01 = v.WlpFilter.history_11 = 0;
    UpdateVoicePitch(v);
  }
  UpdateVoiceGains(nd);
  Channels.NoteStartedOn(ch);
  // A key starts at full pressure: a pressure of 0 sent while nothing sounded must not mute the key
  // for the rest of the song.
  if (event->Note < 128) KeyPressure[ch][event->Note] = TKeyPressureRamp{};
  InitControllerModulators(nd, ch);
  if (ChnlNrpnCutoff[ch] < 128) ApplyNrpnCutoff(nd, ch);
  if (ChnlNrpnResonance[ch] < 128) ApplyNrpnResonance(nd, ch);
}

void TPlayNotesV2::RenderNotes() {
  const TQueuedPiece piece{PieceStart, PieceEnd, VoiceEndLevel};
  bool ended = false;
  for (size_t k = 0; k < zNotes.size(); ++k) ended = RenderNote(*this, k, {&piece, 1}, 0) || ended;
  if (ended) PackNotes();
}

bool TPlayNotesV2::CatchUp(TPlayNotesV2& owner, size_t k) {
  const PTrackDataRec e = owner.zNotes[k];
  if (e == nullptr || e->ND == nullptr) return false;
  const int from = std::min<int>(e->ND->PiecesDone, QueuedCount);
  // Marked first: should the renderer throw, the note goes on after the pieces it failed in.
  e->ND->PiecesDone = static_cast<uint16_t>(QueuedCount);
  return from < QueuedCount && RenderNote(owner, k, std::span(Queue).subspan(from, QueuedCount - from), from);
}

bool TPlayNotesV2::RenderNote(TPlayNotesV2& owner, size_t k, std::span<const TQueuedPiece> pieces, int first) {
  PTrackDataRec& e = owner.zNotes[k];
  if (e == nullptr || e->ND == nullptr || e->ND->dWTRz <= 0 || pieces.empty()) return false;
  TNoteData& nd = *e->ND;
  const int ch = e->Chnl;
  bool ended = false;
  int from = kBlockFrames, to = 0;
  for (size_t i = 0; i < pieces.size() && !ended; ++i) {
    TakeKeyChanges(nd, first + static_cast<int>(i));
    const TQueuedPiece& p = pieces[i];
    const int start = std::min<int>(p.From, kBlockFrames);
    const int end = std::clamp<int>(p.To, start, kBlockFrames);
    from = std::min(from, start);
    to = std::max(to, end);
    ended = RenderNotePiece(*e, chnlBufL[ch].data(), chnlBufR[ch].data(), start, end, p.VoiceEndLevel, KeyStateOf(nd));
  }
  // A change asked for after the last piece is taken where the note now stands.
  if (!ended) TakeKeyChanges(nd, first + static_cast<int>(pieces.size()));
  TFrameSpan& span = written_[ch];
  if ((writtenChannels_ & (1u << ch)) == 0) {
    writtenChannels_ |= 1u << ch;
    span = {static_cast<uint16_t>(from), static_cast<uint16_t>(std::max(from, to))};
  } else {
    span = {std::min<uint16_t>(span.From, from), std::max<uint16_t>(span.To, to)};
  }
  if (!ended) return false;
  // Counted and unlisted first: should the hand-over below throw, the note is not left sounding in
  // the strip's count nor listed without voices.
  PTrackDataRec finished = e;
  e = nullptr;
  Channels.NoteEndedOn(ch);
  Finished.push_back(finished);
  return true;
}

void UpdateVoiceGains(TNoteData& nd) {
  for (int i = 0; i < nd.nWTRz; ++i) {
    WNoteWaveRec& v = nd.WTRz[i];
    v.WVolumeL = v.WLpan * v.WAttenuation;
    v.WVolumeR = v.WRpan * v.WAttenuation;
  }
}

void StartPortamento(const TrackDataRec& event, WNoteWaveRec& v, std::optional<int32_t> fromSounded) {
  v.WPortamentoCount0 = 0;
  v.WPortamentoFactor = 1;
  v.WPortamentoShift = 0;
  const int ch = event.Chnl;
  const int portaNote = event.ND != nullptr ? event.ND->PortaNote : 0;
  if (portaNote < 1 || !ValidChannel(ch) || ChnlPortaRate[ch] <= 0) return;
  // The source pitch in cents above this voice's root, tuned as the builder tunes a key: the last
  // note's pitch, each voice keeping its distance from the note's first (its layer's octave or
  // detune); a source key alone through this voice's zone.
  const int32_t c = fromSounded ? ZonePitchCents(v, event.ND->SoundingKey) + *fromSounded
                                : ZonePitchCents(v, portaNote);
  double a = c != 0 ? std::exp2(-c / 1200.0) : 1;
  if (v.WiCorrection != 0) a *= std::exp2(-v.WiCorrection / 1200.0);
  if (!(a > 0)) return;
  const int distance = std::abs(portaNote - event.ND->SoundingKey);
  const int n = RoundHalfEven(SampleRate * static_cast<double>(ChnlPortaRate[ch]) * distance);
  v.WPortamentoCount0 = static_cast<uint32_t>(std::max(n, 0));
  if (n <= 0) return;
  a *= v.WfSampleRate;
  if (a == 0 || !(v.WShiftFactor0 > 0)) {
    v.WPortamentoCount0 = 0;
    return;
  }
  // The voice starts at the source key's ratio and moves linearly to its own over n frames.
  v.WPortamentoFactor = static_cast<float>(1 / a / v.WShiftFactor0);
  v.WPortamentoShift = (1 - v.WPortamentoFactor) / static_cast<float>(n);
}

void CreateWorkers(TChannelControls& channels, int count) {
  EndWorkers();
  WorkersQuit = false;
  count = std::clamp(count, 1, kMaxWorkers);
  Pool.Reset(count);
  for (int i = 0; i < count; ++i) Workers[i] = std::make_unique<TPlayNotesV2>(i, channels);
}

void EndWorkers() {
  LastSounded.fill({});  // the next run's glides start from its own notes
  QuitWorkers();
  for (auto& w : Workers) w.reset();
  Pool.Reset(0);
  WorkersQuit = false;
  QueuedCount = 0;  // a run stopped within a block leaves its pieces to no one
}

void QuitWorkers() {
  WorkersQuit = true;
  Pool.WakeEveryone();
}

int WorkerCount() { return Pool.Slots(); }

int ActiveWorkerCount() { return std::max(1, std::min(Pool.Active(), Pool.Slots())); }

void FixActiveWorkers(int count) { Pool.FixActive(std::max(count, 0)); }

void RunTasks(int count, TWorkerTask task, bool shared) {
  if (shared)
    Pool.Run(TWorkerPool::Kind::Tasks, count, task, nullptr);
  else
    RunHere(count, task);
}

void RestWorkers() { Pool.Rest(); }

void QueuePiece(uint16_t start, uint16_t end) {
  PieceStart = start;
  PieceEnd = end;
  if (end <= start || WorkerCount() == 0) return;
  // A full queue (pieces given without a block's bounds) is rendered to make room.
  if (QueuedCount == static_cast<int>(Queue.size())) RenderQueuedPieces();
  Queue[static_cast<size_t>(QueuedCount++)] = {start, end, VoiceEndLevel};
}

bool PiecesQueued() { return QueuedCount > 0; }

void RenderQueuedPieces(TWorkerJob then, bool restAfter) {
  const int count = WorkerCount();
  if (count == 0) return;
  Pool.Run(TWorkerPool::Kind::Render, 0, nullptr, then, restAfter);
  QueuedCount = 0;
  // Ended notes leave gaps in whichever list they came from; closed here, where no worker runs.
  // Timed, each list is taken longest note first next time (a note costs about the same from
  // block to block); untimed (one worker, a fixed count) the order stays, and so does the sum.
  const bool order = Pool.Measuring();
  for (int i = 0; i < count; ++i) {
    Workers[i]->PackNotes();
    for (PTrackDataRec e : Workers[i]->zNotes) {
      if (e->ND == nullptr) continue;
      e->ND->PiecesDone = 0;
      // Left only by a note whose rendering failed: its changes apply now rather than in the next block.
      TakeKeyChanges(*e->ND, kBlockFrames);
    }
    if (order) {
      std::sort(Workers[i]->zNotes.begin(), Workers[i]->zNotes.end(),
                [](PTrackDataRec a, PTrackDataRec b) { return PieceCost(a) > PieceCost(b); });
    }
  }
}

void RenderPieceOnWorkers(uint16_t start, uint16_t end, TWorkerJob then) {
  QueuePiece(start, end);
  RenderQueuedPieces(then);
}

bool CatchUpWholeChannels() { return WorkerCount() <= 1; }

bool CatchUpNote(TPlayNotesV2& owner, size_t k) {
  TFlushedHere flushed;
  bool ended = false;
  RunReporting([&] { ended = Workers[0]->CatchUp(owner, k); });
  return ended;
}

void ChangeKeyState(TNoteData& nd, TKeyStates state, TKeyChangeKind kind) {
  const TKeyStates before = nd.WKeyState;
  nd.WKeyState = state;
  if (nd.PiecesDone >= QueuedCount || nd.KeyChangesWaiting == nd.KeyChanges.size()) {
    ApplyKeyChange(nd, kind);
    return;
  }
  nd.KeyChanges[nd.KeyChangesWaiting++] = {static_cast<uint16_t>(QueuedCount), kind, before};
}

void CatchUpChannel(int chnl) {
  for (auto& w : Workers) {
    if (!w) continue;
    for (size_t k = 0; k < w->zNotes.size(); ++k) {
      const PTrackDataRec e = w->zNotes[k];
      if (e != nullptr && (chnl == 255 || e->Chnl == chnl)) CatchUpNote(*w, k);
    }
  }
}

void ClearWorkerBuffers() {
  for (auto& w : Workers) {
    if (!w) continue;
    for (auto& b : w->chnlBufL) b.fill(0);
    for (auto& b : w->chnlBufR) b.fill(0);
  }
}

bool ChannelHasSoundingNote(int chnl) {
  // The notes are brought up to date one by one until one is found sounding.
  bool any = false;
  ForEachSoundingNote(chnl, [&](const TrackDataRec&) { return !any; }, [&](TrackDataRec&) { any = true; });
  return any;
}

void CountActiveVoices() {
  int count = 0;
  for (auto& w : Workers) {
    if (!w) continue;
    for (PTrackDataRec e : w->zNotes) {
      if (e == nullptr || e->ND == nullptr || e->ND->dWTRz <= 0) continue;
      for (int i = 0; i < e->ND->nWTRz; ++i) count += e->ND->WTRz[i].WSize > 0 ? 1 : 0;
    }
    w->PackNotes();
  }
  VoiceCount = count;
}

void FreeAllWorkerNotes() {
  // What the notes owe of the block so far still sounds in it.
  if (PiecesQueued()) RenderQueuedPieces();
  for (auto& w : Workers) {
    if (!w) continue;
    try {
      for (PTrackDataRec e : w->zNotes) {
        if (e == nullptr || e->ND == nullptr || e->ND->dWTRz <= 0) continue;
        ReleaseModulatorArrays(*e->ND);
        // The strips count only notes that still sound.
        w->Channels.NoteEndedOn(e->Chnl);
      }
    } catch (const std::exception& e) {
      DebugOut(std::string("FreeAllWorkerNotes error ") + e.what());
    }
    w->zNotes.clear();
    w->Finished.clear();
  }
}

void RecycleFinishedNotes(TNoteStore& store) {
  for (auto& w : Workers) {
    if (!w) continue;
    for (PTrackDataRec e : w->Finished) store.Recycle(*e);
    w->Finished.clear();
  }
}

}  // namespace sv
