#pragma once
// A sound output shaped like a classic buffer-queue device: the caller opens it with a PCM format,
// prepares headers over its own buffers, writes them to the device queue and polls their flags
// (in queue, done). Three backends: ALSA PCM, a null device paced in real time (no sound), and a fake
// whose clock the caller advances (tests).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sv {

class SyncEvent;

// Result codes: 0 success, nonzero an error, with the numbers callers test for.
using WaveResult = uint32_t;
inline constexpr WaveResult kWaveOk = 0;
inline constexpr WaveResult kWaveError = 1;
inline constexpr WaveResult kWaveBadDeviceId = 2;
inline constexpr WaveResult kWaveAllocated = 4;
inline constexpr WaveResult kWaveInvalidHandle = 5;
inline constexpr WaveResult kWaveNoDriver = 6;
inline constexpr WaveResult kWaveInvalidParam = 11;
inline constexpr WaveResult kWaveBadFormat = 32;
inline constexpr WaveResult kWaveStillPlaying = 33;
inline constexpr WaveResult kWaveUnprepared = 34;

inline constexpr int kWaveMapper = -1;  // the system's default device

// Header flags.
inline constexpr uint32_t kWaveHdrDone = 0x01;
inline constexpr uint32_t kWaveHdrPrepared = 0x02;
inline constexpr uint32_t kWaveHdrInQueue = 0x10;

// One buffer of the caller. The device writes Flags from its own thread; the caller reads them,
// and sleeps on the done event between the reads.
struct WaveHeader {
  void* Data = nullptr;
  uint32_t BufferLength = 0;  // bytes
  std::atomic<uint32_t> Flags{0};
};

class IWaveOut {
 public:
  virtual ~IWaveOut() = default;
  // device: an index into the device list, or kWaveMapper.
  virtual WaveResult Open(int device, uint32_t rate, uint16_t channels = 2, uint16_t bits = 16) = 0;
  virtual WaveResult PrepareHeader(WaveHeader& header) = 0;
  // kWaveStillPlaying while the header is queued.
  virtual WaveResult UnprepareHeader(WaveHeader& header) = 0;
  // Queues a prepared header: clears done, sets in-queue; playback starts unless paused.
  virtual WaveResult Write(WaveHeader& header) = 0;
  virtual WaveResult Pause() = 0;
  virtual WaveResult Restart() = 0;
  // Stops playback and returns every queued buffer as done; the position goes back to 0.
  // A paused device stays paused.
  virtual WaveResult Reset() = 0;
  // Frames played since the open or the last reset.
  virtual WaveResult GetPosition(uint64_t& samples) = 0;
  // kWaveStillPlaying (and the device stays open) while buffers are queued.
  virtual WaveResult Close() = 0;
  // The event the device sets whenever buffers become done (played or returned by Reset), as an
  // event callback would: the caller sleeps on it instead of polling the flags. Null: none.
  virtual void SetDoneEvent(SyncEvent* event) = 0;
};

// The queue, the flags and the state rules shared by every backend. Backends consume frames from
// the queue with TakeFramesLocked, from their own thread (ALSA, null) or on demand (fake).
class QueuedWaveOut : public IWaveOut {
 public:
  ~QueuedWaveOut() override;
  WaveResult Open(int device, uint32_t rate, uint16_t channels = 2, uint16_t bits = 16) override;
  WaveResult PrepareHeader(WaveHeader& header) override;
  WaveResult UnprepareHeader(WaveHeader& header) override;
  WaveResult Write(WaveHeader& header) override;
  WaveResult Pause() override;
  WaveResult Restart() override;
  WaveResult Reset() override;
  WaveResult GetPosition(uint64_t& samples) override;
  WaveResult Close() override;
  void SetDoneEvent(SyncEvent* event) override;

 protected:
  struct Format {
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t BlockAlign() const { return channels * bits / 8u; }
  };
  // Called without the lock. StartDevice may start a thread that takes the lock.
  virtual WaveResult StartDevice(int device, const Format& format) = 0;
  virtual void StopDevice() = 0;
  // Called with the lock held after the queue was emptied by Reset; the default zeroes the position.
  virtual void ResetLocked(std::unique_lock<std::mutex>& lock);
  // Must be called by the destructor of each backend, which owns the device.
  void CloseForDestruction();

  // Copies up to maxFrames queued frames to dst (nothing is copied when dst is null), marks the
  // buffers it finishes as done (setting the done event) and returns how many frames it took.
  size_t TakeFramesLocked(uint8_t* dst, size_t maxFrames);
  bool HasQueuedLocked() const { return !queue_.empty(); }
  // Sets quit under the lock, wakes the device thread and joins it.
  void StopDeviceThread(std::thread& thread, bool& quit);

  std::mutex mutex_;
  std::condition_variable wake_;  // state changes: writes, pause, restart, reset, close
  Format format_;
  bool open_ = false;
  bool paused_ = false;
  uint64_t position_ = 0;  // frames played; maintained by the backend

 private:
  void SignalDoneLocked();

  std::deque<WaveHeader*> queue_;
  size_t frontOffset_ = 0;  // bytes of the front buffer already taken
  SyncEvent* doneEvent_ = nullptr;
};

// The fake: no thread, no sound. The test advances its clock; queued frames are played at the
// device rate and the played audio is kept for inspection.
class FakeWaveOut : public QueuedWaveOut {
 public:
  ~FakeWaveOut() override;
  void AdvanceFrames(uint64_t frames);
  void AdvanceMs(uint32_t ms);
  // The next Open fails with this result (0: it succeeds).
  void FailNextOpen(WaveResult result) { failOpen_ = result; }
  std::vector<uint8_t> PlayedAudio();
  // What was played from byte `from` on: a test that follows the run takes only what is new.
  std::vector<uint8_t> PlayedAudioFrom(size_t from);
  bool IsOpen();
  bool IsPaused();

 protected:
  WaveResult StartDevice(int device, const Format& format) override;
  void StopDevice() override {}

 private:
  WaveResult failOpen_ = kWaveOk;
  std::vector<uint8_t> played_;
};

// The names of the output devices, in the order their indices open them.
std::vector<std::string> WaveOutDeviceNames();

// ALSA PCM output. defaultPcm is the ALSA device that kWaveMapper opens.
std::unique_ptr<IWaveOut> CreateAlsaWaveOut(const std::string& defaultPcm = "default");
// Plays nothing, in real time.
std::unique_ptr<IWaveOut> CreateNullWaveOut();

// The device chooser: the ALSA device; for kWaveMapper the null device when ALSA cannot open the
// default one (a headless machine). Returns the open device, or null with the error in result.
std::unique_ptr<IWaveOut> OpenWaveOut(int device, uint32_t rate, uint16_t channels, uint16_t bits,
                                      WaveResult& result);

}  // namespace sv
