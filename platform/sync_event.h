#pragma once
// An event flag in the style of the original platform's event objects: auto-reset events wake one
// waiter and clear themselves, manual-reset events stay signalled until Reset. Setting an already
// signalled event is harmless (unlike releasing a binary semaphore twice).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sv {

class SyncEvent {
 public:
  enum class Mode { AutoReset, ManualReset };

  explicit SyncEvent(Mode mode = Mode::AutoReset, bool signalled = false);
  SyncEvent(const SyncEvent&) = delete;
  SyncEvent& operator=(const SyncEvent&) = delete;

  void Set();
  void Reset();
  // Waits until signalled; an auto-reset event is cleared by the wait that takes it.
  void Wait();
  // False when the time-out passed without the event being signalled.
  bool WaitFor(std::chrono::milliseconds timeout);
  // Wait, polling for up to `spin` first: for hand-overs that mostly come within microseconds,
  // where putting the thread to sleep and waking it again would cost more than the wait.
  void SpinWait(std::chrono::microseconds spin);
  bool IsSet() const;

 private:
  bool TakeLocked();  // true when signalled; clears an auto-reset event

  const Mode mode_;
  mutable std::mutex mutex_;
  std::condition_variable cond_;
  bool signalled_;
  std::atomic<bool> posted_;  // signalled_ as the polling sees it, written with it
};

}  // namespace sv
