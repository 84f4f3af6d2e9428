/*
 * Implements an event flag with a mutex, a condition variable and the flag itself. Set raises
 * signalled_ under the lock, then wakes waiters; the waits end in TakeLocked, which consumes an
 * auto-reset event. posted_ mirrors signalled_ so that SpinWait can poll without the lock, so a
 * write of one must go with a write of the other.
 */
#include "platform/sync_event.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sv {

SyncEvent::SyncEvent(Mode mode, bool signalled) : mode_(mode), signalled_(signalled), posted_(signalled) {}

void SyncEvent::Set() {
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
    posted_.store(true, std::memory_order_release);
  }
  // Notifying after the unlock keeps the woken thread from blocking at once on a mutex still held
  // here.
  if (mode_ == Mode::AutoReset)
    cond_.notify_one();
  else
    cond_.notify_all();
}

void SyncEvent::Reset() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
  posted_.store(false, std::memory_order_relaxed);
}

bool SyncEvent::TakeLocked() {
  if (!signalled_) return false;
  if (mode_ == Mode::AutoReset) {
    signalled_ = false;
    posted_.store(false, std::memory_order_relaxed);
  }
  return true;
}

void SyncEvent::Wait() {
  std::unique_lock lock(mutex_);
  cond_.wait(lock, [this] { return signalled_; });
  TakeLocked();
}

bool SyncEvent::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!cond_.wait_for(lock, timeout, [this] { return signalled_; })) return false;
  return TakeLocked();
}

void SyncEvent::SpinWait(std::chrono::microseconds spin) {
  const auto until = std::chrono::steady_clock::now() + spin;
  for (unsigned n = 1; !posted_.load(std::memory_order_acquire); ++n) {
#if defined(__SSE2__)
    _mm_pause();
#endif
    // The clock is read only on every 64th turn, so the spin may slightly overrun.
    if (n % 64 == 0 && std::chrono::steady_clock::now() >= until) break;
  }
  Wait();  // takes the event under the lock, at once when it came while polling
}

bool SyncEvent::IsSet() const {
  std::lock_guard lock(mutex_);
  return signalled_;
}

}  // namespace sv
