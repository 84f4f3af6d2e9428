#pragma once
// The level snapshots that the follower, the MP3 player and live mode hand to the meters, oldest
// first (the transport owns the queue and hands it to them). Locked; a snapshot belongs to whoever
// took it out.
#include <deque>
#include <mutex>
#include <optional>

#include "common/records.h"

namespace sv {

class TVolLevelQueue {
 public:
  void Push(const TVolLevel& level);
  std::optional<TVolLevel> Pop();
  void Clear();
  size_t Size() const;
  // The largest size the queue has had since the last ResetHighWater (benchmarks).
  size_t HighWater() const;
  void ResetHighWater();

 private:
  mutable std::mutex mutex_;
  std::deque<TVolLevel> items_;
  size_t highWater_ = 0;
};

}  // namespace sv
