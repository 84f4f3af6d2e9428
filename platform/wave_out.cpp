/*
 * Implements the buffer queue behind the sound outputs, two of its backends and the chooser
 * between ALSA and silence. Callers push header pointers under mutex_; a backend drains them
 * through TakeFramesLocked, which updates flags and sets the done event, and adds the frames taken
 * to position_. wake_ tells a device thread that the state changed. Headers and their data stay
 * the caller's and must remain valid while queued.
 */
#include "platform/wave_out.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "common/debug_out.h"
#include "platform/sync_event.h"

namespace sv {

QueuedWaveOut::~QueuedWaveOut() = default;

// The lock is released around StartDevice because the device thread takes it too. open_ is set
// only on success, so a failed open can be retried.
WaveResult QueuedWaveOut::Open(int device, uint32_t rate, uint16_t channels, uint16_t bits) {
  {
    std::lock_guard lock(mutex_);
    if (open_) return kWaveAllocated;
    if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 8000 || rate > 192000)
      return kWaveBadFormat;
    format_ = {rate, channels, bits};
    paused_ = false;
    position_ = 0;
  }
  const WaveResult result = StartDevice(device, format_);
  if (result == kWaveOk) {
    std::lock_guard lock(mutex_);
    open_ = true;
  }
  return result;
}

WaveResult QueuedWaveOut::PrepareHeader(WaveHeader& header) {
  std::lock_guard lock(mutex_);
  if (!open_) return kWaveInvalidHandle;
  if (header.Data == nullptr) return kWaveInvalidParam;
  header.Flags |= kWaveHdrPrepared;
  return kWaveOk;
}

WaveResult QueuedWaveOut::UnprepareHeader(WaveHeader& header) {
  std::lock_guard lock(mutex_);
  if (!open_) return kWaveInvalidHandle;
  if (header.Flags & kWaveHdrInQueue) return kWaveStillPlaying;
  header.Flags &= ~kWaveHdrPrepared;
  return kWaveOk;
}

WaveResult QueuedWaveOut::Write(WaveHeader& header) {
  std::lock_guard lock(mutex_);
  if (!open_) return kWaveInvalidHandle;
  const uint32_t flags = header.Flags;
  if (!(flags & kWaveHdrPrepared)) return kWaveUnprepared;
  if (flags & kWaveHdrInQueue) return kWaveStillPlaying;
  // One store changes both bits, so a caller polling without the lock sees no state in between:
  // 0x03 (prepared, done) becomes 0x12 (prepared, in queue).
  header.Flags = (flags & ~kWaveHdrDone) | kWaveHdrInQueue;
  queue_.push_back(&header);
  wake_.notify_all();
  return kWaveOk;
}

WaveResult QueuedWaveOut::Pause() {
  std::lock_guard lock(mutex_);
  if (!open_) return kWaveInvalidHandle;
  paused_ = true;
  wake_.notify_all();
  return kWaveOk;
}

WaveResult QueuedWaveOut::Restart() {
  std::lock_guard lock(mutex_);
  if (!open_) return kWaveInvalidHandle;
  paused_ = false;
  wake_.notify_all();
  return kWaveOk;
}

WaveResult QueuedWaveOut::Reset() {
  std::unique_lock lock(mutex_);
  if (!open_) return kWaveInvalidHandle;
  // Prepared is kept, so the caller can write the header again at once.
  for (WaveHeader* header : queue_) header->Flags = (header->Flags & ~kWaveHdrInQueue) | kWaveHdrDone;
  if (!queue_.empty()) SignalDoneLocked();
  queue_.clear();
  // Otherwise the next buffer written would start partway in.
  frontOffset_ = 0;
  ResetLocked(lock);
  wake_.notify_all();
  return kWaveOk;
}

// The event is not owned. It is set only under this mutex, so once this returns the device no
// longer touches the previous event.
void QueuedWaveOut::SetDoneEvent(SyncEvent* event) {
  std::lock_guard lock(mutex_);
  doneEvent_ = event;
}

void QueuedWaveOut::SignalDoneLocked() {
  if (doneEvent_ != nullptr) doneEvent_->Set();
}

void QueuedWaveOut::ResetLocked(std::unique_lock<std::mutex>&) { position_ = 0; }

WaveResult QueuedWaveOut::GetPosition(uint64_t& samples) {
  std::lock_guard lock(mutex_);
  if (!open_) return kWaveInvalidHandle;
  samples = position_;
  return kWaveOk;
}

WaveResult QueuedWaveOut::Close() {
  {
    std::lock_guard lock(mutex_);
    if (!open_) return kWaveInvalidHandle;
    if (!queue_.empty()) return kWaveStillPlaying;
    open_ = false;
    wake_.notify_all();
  }
  // Runs after the lock is released: joining a thread that still needs the mutex would deadlock.
  StopDevice();
  return kWaveOk;
}

void QueuedWaveOut::StopDeviceThread(std::thread& thread, bool& quit) {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the thread cannot miss it between testing its wait condition and
    // falling asleep.
    quit = true;
    wake_.notify_all();
  }
  thread.join();
}

void QueuedWaveOut::CloseForDestruction() {
  // Close refuses while buffers are queued, so Reset comes first; on a closed device it fails and
  // nothing is stopped. A backend's own destructor must call this, because StopDevice is virtual
  // and its override is gone by the base destructor.
  if (Reset() == kWaveOk) Close();
}

// Needs the mutex held and room for maxFrames in dst. With two queued buffers of 100 frames and
// maxFrames 150, it finishes the first, leaves the second 50 frames in and returns 150.
size_t QueuedWaveOut::TakeFramesLocked(uint8_t* dst, size_t maxFrames) {
  const size_t align = format_.BlockAlign();
  size_t taken = 0;
  bool finished = false;
  while (!queue_.empty()) {
    WaveHeader* header = queue_.front();
    const size_t n = std::min<size_t>((header->BufferLength - frontOffset_) / align, maxFrames - taken);
    if (dst != nullptr && n > 0)
      std::memcpy(dst + taken * align, static_cast<const uint8_t*>(header->Data) + frontOffset_, n * align);
    frontOffset_ += n * align;
    taken += n;
    // A buffer is done when less than a frame is left: a trailing part of a frame is not played, and
    // empty buffers behind a finished one are done at once.
    if (header->BufferLength - frontOffset_ >= align) break;
    // From this store on the caller may reuse the header, so it is not read again.
    header->Flags = (header->Flags & ~kWaveHdrInQueue) | kWaveHdrDone;
    queue_.pop_front();
    frontOffset_ = 0;
    finished = true;
  }
  // Set once per call, after the flags, however many buffers finished.
  if (finished) SignalDoneLocked();
  return taken;
}

// ---- fake

FakeWaveOut::~FakeWaveOut() { CloseForDestruction(); }

WaveResult FakeWaveOut::StartDevice(int device, const Format&) {
  if (device < kWaveMapper || device > 0) return kWaveBadDeviceId;
  const WaveResult result = failOpen_;
  // The requested failure is used up by one open.
  failOpen_ = kWaveOk;
  return result;
}

void FakeWaveOut::AdvanceFrames(uint64_t frames) {
  std::lock_guard lock(mutex_);
  if (!open_ || paused_) return;
  const size_t align = format_.BlockAlign();
  const size_t start = played_.size();
  // Makes room for every requested frame, then cuts back to those taken: 300 asked with 100 queued
  // at 4 bytes grows by 1200 bytes and keeps 400.
  played_.resize(start + frames * align);
  const size_t n = TakeFramesLocked(played_.data() + start, frames);
  played_.resize(start + n * align);
  position_ += n;
}

void FakeWaveOut::AdvanceMs(uint32_t ms) {
  uint32_t rate;
  {
    // A separate scope, because AdvanceFrames locks the same non-recursive mutex.
    std::lock_guard lock(mutex_);
    rate = format_.rate;
  }
  // Rounds down on each call: 1 ms at 44100 Hz gives 44 frames.
  AdvanceFrames(uint64_t{ms} * rate / 1000);
}

std::vector<uint8_t> FakeWaveOut::PlayedAudio() {
  std::lock_guard lock(mutex_);
  return played_;
}

std::vector<uint8_t> FakeWaveOut::PlayedAudioFrom(size_t from) {
  std::lock_guard lock(mutex_);
  return {played_.begin() + static_cast<ptrdiff_t>(std::min(from, played_.size())), played_.end()};
}

bool FakeWaveOut::IsOpen() {
  std::lock_guard lock(mutex_);
  return open_;
}

bool FakeWaveOut::IsPaused() {
  std::lock_guard lock(mutex_);
  return paused_;
}

// ---- null device

namespace {

class NullWaveOut : public QueuedWaveOut {
 public:
  ~NullWaveOut() override { CloseForDestruction(); }

 protected:
  WaveResult StartDevice(int, const Format&) override {
    // Still true from an earlier close; the new thread would otherwise end at once.
    quit_ = false;
    pacer_ = std::thread([this] { Pace(); });
    return kWaveOk;
  }

  void StopDevice() override { StopDeviceThread(pacer_, quit_); }

 private:
  // Takes the queued frames at the device rate, as a sound card would play them.
  void Pace() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock lock(mutex_);
    auto last = Clock::now();
    double due = 0;  // frames the clock has made due but not yet taken
    while (!quit_) {
      // Paused or with nothing queued there is nothing to pace: it sleeps until a write, a
      // restart or the close, and the clock starts again from there.
      if (paused_ || !HasQueuedLocked()) {
        wake_.wait(lock, [this] { return quit_ || (!paused_ && HasQueuedLocked()); });
        last = Clock::now();
        due = 0;
        continue;
      }
      // May wake early on any notification, which is harmless because the frames due come from
      // measured time.
      wake_.wait_for(lock, std::chrono::milliseconds(5));
      const auto now = Clock::now();
      const double elapsed = std::chrono::duration<double>(now - last).count();
      last = now;
      // The wait released the lock, so a pause or reset may have come in meanwhile.
      if (paused_ || !HasQueuedLocked()) {
        due = 0;
        continue;
      }
      due += elapsed * format_.rate;
      const size_t n = TakeFramesLocked(nullptr, static_cast<size_t>(due));
      position_ += n;
      // Carries the fraction over: 5 ms at 44100 Hz is 220.5 frames, so 220 are taken and 0.5
      // stays due. Once the queue is dry the surplus is dropped, so a later write is not played in
      // a burst.
      due = HasQueuedLocked() ? due - static_cast<double>(n) : 0;
    }
  }

  std::thread pacer_;
  bool quit_ = false;
};

}  // namespace

std::unique_ptr<IWaveOut> CreateNullWaveOut() { return std::make_unique<NullWaveOut>(); }

std::unique_ptr<IWaveOut> OpenWaveOut(int device, uint32_t rate, uint16_t channels, uint16_t bits,
                                      WaveResult& result) {
  std::unique_ptr<IWaveOut> out = CreateAlsaWaveOut();
  result = out->Open(device, rate, channels, bits);
  if (result == kWaveOk) return out;
  // A device the user chose reports its failure; only the system default falls back to silence.
  if (device != kWaveMapper || result == kWaveBadFormat) return nullptr;
  DebugOutFmt("The default sound device could not be opened (error %u): playing on the silent null device",
              result);
  out = CreateNullWaveOut();
  // Replaces the ALSA error, so the caller sees success and only the debug output tells of the
  // fallback.
  result = out->Open(kWaveMapper, rate, channels, bits);
  return result == kWaveOk ? std::move(out) : nullptr;
}

}  // namespace sv
