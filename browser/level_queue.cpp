/*
 * Passes level snapshots between threads in first-in, first-out order, each call holding the mutex
 * throughout, and remembers the peak length.
 */
#include "browser/level_queue.h"

#include <algorithm>

namespace sv {

void TVolLevelQueue::Push(const TVolLevel& level) {
  std::lock_guard lock(mutex_);
  items_.push_back(level);
  highWater_ = std::max(highWater_, items_.size());
}

std::optional<TVolLevel> TVolLevelQueue::Pop() {
  std::lock_guard lock(mutex_);
  if (items_.empty()) return std::nullopt;
  TVolLevel level = items_.front();
  items_.pop_front();
  return level;
}

void TVolLevelQueue::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

size_t TVolLevelQueue::Size() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

size_t TVolLevelQueue::HighWater() const {
  std::lock_guard lock(mutex_);
  return highWater_;
}

void TVolLevelQueue::ResetHighWater() {
  std::lock_guard lock(mutex_);
  // Restarts at the current length, not 0: with 3 snapshots waiting the mark is 3.
  highWater_ = items_.size();
}

}  // namespace sv
