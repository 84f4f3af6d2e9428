/*
 * Reads durations one at a time on a single pool thread and posts each result back to the GUI
 * thread. Request fills a locked queue and starts a task only when none is draining it. Each
 * request carries the generation current when it was queued; raising that number makes older
 * requests and results void, both before the read and at delivery.
 */
#include "browser/duration_reader.h"

#include "browser/song_length.h"
#include "program/queued_call.h"

namespace sv {

TDurationReader::TDurationReader(QObject* parent) : QObject(parent) {
  SetReadFunction(nullptr);
  pool_.setMaxThreadCount(1);
  pool_.setObjectName("SongLengths");
}

TDurationReader::~TDurationReader() { Cancel(); }

void TDurationReader::SetReadFunction(TReadFunction read) {
  read_ = std::make_shared<const TReadFunction>(read ? std::move(read) : TReadFunction(GetDuration));
}

void TDurationReader::Request(uint64_t key, const std::string& path) {
  ++pending_;
  const std::lock_guard lock(mutex_);
  queue_.push_back({generation_.load(), key, path, read_});
  if (reading_) return;
  reading_ = true;
  StartInPool(pool_, [this] { ReadQueued(); });
}

void TDurationReader::ReadQueued() {
  for (;;) {
    TRequest r;
    {
      const std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        // Cleared under the lock that saw the queue empty; otherwise a Request in between would
        // start no task and wait unread.
        reading_ = false;
        return;
      }
      r = std::move(queue_.front());
      queue_.pop_front();
    }
    if (r.Generation != generation_.load()) continue;
    const uint32_t seconds = (*r.Read)(r.Path);
    // Queued to the GUI thread; the object outlives this call, since its end waits for the pool.
    PostToGui(this, [this, generation = r.Generation, key = r.Key, seconds] { Deliver(generation, key, seconds); });
  }
}

void TDurationReader::DropQueued() {
  ++generation_;
  {
    const std::lock_guard lock(mutex_);
    queue_.clear();
  }
  pending_ = 0;
}

void TDurationReader::Cancel() {
  cancelling_ = true;
  DropQueued();
  // The task uses this object, so destruction must not go on until it has ended.
  WaitForPool(pool_);
  cancelling_ = false;
}

void TDurationReader::Deliver(uint64_t generation, uint64_t key, uint32_t seconds) {
  if (generation != generation_.load()) return;
  --pending_;
  emit lengthRead(key, seconds);
  if (pending_ == 0) emit batchDone();
}

}  // namespace sv
