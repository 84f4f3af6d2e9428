#include "platform/sync_event.h"

namespace sv {

SyncEvent::SyncEvent(Mode mode, bool signalled) : mode_(mode), signalled_(signalled) {}

void SyncEvent::Set() {
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  if (mode_ == Mode::AutoReset)
    cond_.notify_one();
  else
    cond_.notify_all();
}

void SyncEvent::Reset() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

bool SyncEvent::TakeLocked() {
  if (!signalled_) return false;
  if (mode_ == Mode::AutoReset) signalled_ = false;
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

bool SyncEvent::IsSet() const {
  std::lock_guard lock(mutex_);
  return signalled_;
}

}  // namespace sv
