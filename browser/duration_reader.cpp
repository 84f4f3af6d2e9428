#include "browser/duration_reader.h"

#include <QRunnable>

#include "browser/song_length.h"

namespace sv {

TDurationReader::TDurationReader(QObject* parent) : QObject(parent), read_(GetDuration) {
  pool_.setMaxThreadCount(1);
  pool_.setObjectName("SongLengths");
}

TDurationReader::~TDurationReader() { Cancel(); }

void TDurationReader::SetReadFunction(TReadFunction read) { read_ = read ? std::move(read) : TReadFunction(GetDuration); }

void TDurationReader::Request(uint64_t key, const std::string& path) {
  const uint64_t generation = generation_.load();
  ++pending_;
  pool_.start(QRunnable::create([this, generation, key, path, read = read_] {
    if (generation != generation_.load()) return;
    const uint32_t seconds = read(path);
    // Queued to the GUI thread; the object outlives this call, since its end waits for the pool.
    QMetaObject::invokeMethod(this, [this, generation, key, seconds] { Deliver(generation, key, seconds); },
                              Qt::QueuedConnection);
  }));
}

void TDurationReader::DropQueued() {
  ++generation_;
  pool_.clear();
  pending_ = 0;
}

void TDurationReader::Cancel() {
  cancelling_ = true;
  DropQueued();
  pool_.waitForDone();
  cancelling_ = false;
}

void TDurationReader::Deliver(uint64_t generation, uint64_t key, uint32_t seconds) {
  if (generation != generation_.load()) return;
  --pending_;
  emit lengthRead(key, seconds);
  if (pending_ == 0) emit batchDone();
}

}  // namespace sv
