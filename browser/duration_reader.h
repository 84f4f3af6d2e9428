#pragma once
// The file tab's song lengths, read off the GUI thread: one worker thread takes the requests in
// order, and each result comes back to the GUI thread by a queued call with the key it was asked
// for. A result whose key the tab no longer knows is simply not used.
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <functional>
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
  void Deliver(uint64_t generation, uint64_t key, uint32_t seconds);

  QThreadPool pool_;
  TReadFunction read_;
  std::atomic<uint64_t> generation_{0};
  std::atomic<bool> cancelling_{false};
  int pending_ = 0;
};

}  // namespace sv
