#pragma once
// The file tab's song lengths, read off the GUI thread: one worker thread takes the requests in
// order, and each result comes back to the GUI thread by a queued call with the key it was asked
// for. A result whose key the tab no longer knows is simply not used.
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace sv {

class TDurationReader : public QObject {
  Q_OBJECT

 public:
  using TReadFunction = std::function<uint32_t(const std::string& path)>;

  explicit TDurationReader(QObject* parent = nullptr);
  // Cancels and waits for the request that runs.
  ~TDurationReader() override;

  // GetDuration unless a test holds or counts the reads.
  void SetReadFunction(TReadFunction read);
  // Queues the read (a long list's requests cost little each: one task reads them all in turn).
  void Request(uint64_t key, const std::string& path);
  // Drops the requests not started; a running read still ends, but its result is not delivered.
  void DropQueued();
  // As DropQueued, and waits until no read runs (closing).
  void Cancel();
  // Set while Cancel waits: a read that blocks (a test's) lets go when it sees it.
  bool Cancelling() const { return cancelling_.load(); }
  // Requests whose results have not been delivered.
  int Pending() const { return pending_; }

 signals:
  void lengthRead(quint64 key, quint32 seconds);
  // The last pending result was delivered.
  void batchDone();

 private:
  struct TRequest {
    uint64_t Generation = 0;
    uint64_t Key = 0;
    std::string Path;
    std::shared_ptr<const TReadFunction> Read;  // the function at the time of the request
  };
  // On the pool's thread: reads the queued requests until none is left.
  void ReadQueued();
  void Deliver(uint64_t generation, uint64_t key, uint32_t seconds);

  QThreadPool pool_;
  std::shared_ptr<const TReadFunction> read_;
  std::mutex mutex_;
  std::deque<TRequest> queue_;  // guarded by mutex_
  bool reading_ = false;        // guarded by mutex_: a task takes the queue
  std::atomic<uint64_t> generation_{0};
  std::atomic<bool> cancelling_{false};
  int pending_ = 0;
};

}  // namespace sv
