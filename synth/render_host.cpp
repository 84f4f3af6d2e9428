/*
 * Passes calls from posting threads to the one that pumps: each is queued under the mutex, run
 * outside it, then marked done to wake its poster.
 */
#include "synth/render_host.h"

#include <chrono>

namespace sv {

void TCallQueue::Post(std::function<void()> f, bool wait) {
  auto call = std::make_shared<Call>();
  call->f = std::move(f);
  std::unique_lock lock(mutex_);
  calls_.push_back(call);
  cv_.notify_all();
  // The wait releases the mutex so the pump can take the call; waiting on the pumping thread
  // itself would never end.
  if (wait) cv_.wait(lock, [&] { return call->done; });
}

int TCallQueue::Pump() {
  int ran = 0;
  for (;;) {
    std::shared_ptr<Call> call;
    {
      std::lock_guard lock(mutex_);
      if (calls_.empty()) return ran;
      call = calls_.front();
      calls_.pop_front();
    }
    // A call that throws must not leave its poster waiting for ever.
    try {
      // Runs unlocked, so f may Post without waiting; this same loop then runs that call too.
      call->f();
    } catch (...) {
    }
    ++ran;
    std::lock_guard lock(mutex_);
    call->done = true;
    cv_.notify_all();
  }
}

int TCallQueue::PumpFor(int ms) {
  {
    std::unique_lock lock(mutex_);
    // The predicate skips wake-ups meant for posters; on a timeout Pump finds nothing and returns
    // 0.
    cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !calls_.empty(); });
  }
  return Pump();
}

}  // namespace sv
