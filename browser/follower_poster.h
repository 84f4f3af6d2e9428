#pragma once
// The follower's hand-overs on their way to the GUI thread: each is posted with its value and
// epoch and, once it arrives, dropped when a newer epoch has begun meanwhile (a seek, a new run,
// or a stop that drops whatever is still queued).
#include <QObject>
#include <atomic>
#include <cstdint>

#include "browser/follower.h"

namespace sv {

class TMessageBus;

// The main window's displays that the follower drives (GUI thread).
class IFollowerDisplays {
 public:
  virtual ~IFollowerDisplays() = default;
  virtual void SetProgress(float tick) = 0;
  virtual void ShowMidiProg(int channel) = 0;
  virtual void ShowMidiTempo(int tempo) = 0;
};

class TFollowerPoster : public QObject, public IFollowerSink {
 public:
  // Lives on the GUI thread; the displays and the bus outlive it.
  TFollowerPoster(IFollowerDisplays& displays, TMessageBus& bus, QObject* parent = nullptr);

  void NewEpoch(uint64_t epoch) override;
  void Progress(float tick, uint64_t epoch) override;
  void MidiProg(int channel, uint64_t epoch) override;
  void MidiTempo(int tempo, uint64_t epoch) override;
  void LyricIndex(int position, uint64_t epoch) override;
  void Chord(int index, uint64_t epoch) override;
  void Beat(uint64_t epoch) override;

  // Hand-overs still queued are dropped when they arrive (playback stopped).
  void DropPending();

 private:
  template <typename F>
  void Post(uint64_t epoch, F show);

  IFollowerDisplays& displays_;
  TMessageBus& bus_;
  std::atomic<uint64_t> epoch_{0};  // the newest epoch begun
};

}  // namespace sv
