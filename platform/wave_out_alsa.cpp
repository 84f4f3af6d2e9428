// The ALSA PCM backend of the sound output and the list of ALSA output devices.
#include <alsa/asoundlib.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "common/debug_out.h"
#include "platform/alsa_log.h"
#include "platform/wave_out.h"

namespace sv {
namespace {

constexpr unsigned kLatencyUs = 100000;  // the ALSA ring: short, so that pause and reset cut quickly
constexpr size_t kChunkFrames = 1024;    // frames handed to ALSA per write
constexpr int kPollMs = 10;              // the feeder looks at its commands at least this often

struct AlsaDevice {
  std::string name;  // shown to the user
  std::string pcm;   // what snd_pcm_open takes
};

// "default" and the sound servers first, then each card's default and plug devices.
std::vector<AlsaDevice> AlsaOutputDevices() {
  std::vector<AlsaDevice> devices;
  RouteAlsaErrorsToDebugOutput();
  void** hints = nullptr;
  if (snd_device_name_hint(-1, "pcm", &hints) < 0) return devices;
  std::vector<AlsaDevice> cards;
  for (void** h = hints; *h != nullptr; ++h) {
    char* name = snd_device_name_get_hint(*h, "NAME");
    char* desc = snd_device_name_get_hint(*h, "DESC");
    char* ioid = snd_device_name_get_hint(*h, "IOID");
    if (name != nullptr && (ioid == nullptr || std::strcmp(ioid, "Output") == 0)) {
      const std::string pcm = name;
      std::string shown = desc != nullptr ? desc : pcm;
      for (char& c : shown)
        if (c == '\n') c = ',';
      if (pcm == "default" || pcm == "pulse" || pcm == "pipewire") {
        devices.push_back({shown, pcm});
      } else if (pcm.rfind("sysdefault:", 0) == 0 || pcm.rfind("plughw:", 0) == 0) {
        cards.push_back({shown, pcm});
      }
    }
    free(name);
    free(desc);
    free(ioid);
  }
  snd_device_name_free_hint(hints);
  devices.insert(devices.end(), cards.begin(), cards.end());
  return devices;
}

class AlsaWaveOut : public QueuedWaveOut {
 public:
  explicit AlsaWaveOut(std::string defaultPcm) : defaultPcm_(std::move(defaultPcm)) {}
  ~AlsaWaveOut() override { CloseForDestruction(); }

 protected:
  WaveResult StartDevice(int device, const Format& format) override {
    std::string pcm = defaultPcm_;
    if (device != kWaveMapper) {
      const std::vector<AlsaDevice> devices = AlsaOutputDevices();
      if (device < 0 || static_cast<size_t>(device) >= devices.size()) return kWaveBadDeviceId;
      pcm = devices[device].pcm;
    }
    RouteAlsaErrorsToDebugOutput();
    int err = snd_pcm_open(&pcm_, pcm.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err < 0) {
      DebugOutFmt("ALSA: cannot open %s: %s", pcm.c_str(), snd_strerror(err));
      pcm_ = nullptr;
      return err == -EBUSY ? kWaveAllocated : kWaveNoDriver;
    }
    err = snd_pcm_set_params(pcm_, format.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE,
                             SND_PCM_ACCESS_RW_INTERLEAVED, format.channels, format.rate, 1, kLatencyUs);
    if (err < 0) {
      DebugOutFmt("ALSA: %s does not take %u Hz, %u channels, %u bits: %s", pcm.c_str(), format.rate,
                  format.channels, format.bits, snd_strerror(err));
      snd_pcm_close(pcm_);
      pcm_ = nullptr;
      return kWaveBadFormat;
    }
    // Playback starts with the first frames written, so that a short sound or a last partial ring
    // is heard without waiting for the ring to fill.
    snd_pcm_sw_params_t* sw = nullptr;
    if (snd_pcm_sw_params_malloc(&sw) == 0) {
      if (snd_pcm_sw_params_current(pcm_, sw) == 0 && snd_pcm_sw_params_set_start_threshold(pcm_, sw, 1) == 0)
        snd_pcm_sw_params(pcm_, sw);
      snd_pcm_sw_params_free(sw);
    }
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_malloc(&hw);
    canPause_ = hw != nullptr && snd_pcm_hw_params_current(pcm_, hw) == 0 && snd_pcm_hw_params_can_pause(hw);
    snd_pcm_hw_params_free(hw);
    quit_ = dropRequest_ = drainOnClose_ = false;
    feeder_ = std::thread([this] { Feed(); });
    return kWaveOk;
  }

  void StopDevice() override {
    StopDeviceThread(feeder_, quit_);
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
  }

  // Only the feeder touches the PCM; a reset asks it to drop what ALSA holds and waits for that.
  void ResetLocked(std::unique_lock<std::mutex>& lock) override {
    position_ = 0;
    dropRequest_ = true;
    drainOnClose_ = false;
    wake_.notify_all();
    wake_.wait_for(lock, std::chrono::seconds(1), [this] { return !dropRequest_; });
  }

 private:
  void Feed() {
    try {
      FeedLoop();
    } catch (const std::exception& e) {
      DebugOutFmt("ALSA feeder: %s", e.what());
    }
  }

  void FeedLoop() {
    const size_t align = format_.BlockAlign();
    std::vector<uint8_t> staging(kChunkFrames * align);
    size_t staged = 0, offset = 0;  // frames in staging not yet written, and where they start
    uint64_t written = 0;           // frames handed to ALSA since the open or the last reset
    bool devicePaused = false;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        if (dropRequest_) {
          snd_pcm_drop(pcm_);
          snd_pcm_prepare(pcm_);
          staged = 0;
          written = 0;
          position_ = 0;
          dropRequest_ = false;
          wake_.notify_all();
        }
        if (quit_) break;
        if (paused_ != devicePaused) {
          devicePaused = paused_;
          SetDevicePaused(devicePaused, written);
        }
        if (!devicePaused && staged == 0) {
          staged = TakeFramesLocked(staging.data(), kChunkFrames);
          offset = 0;
          if (staged > 0) drainOnClose_ = true;
        }
        UpdatePositionLocked(written);
        if (devicePaused || staged == 0) {
          // While the ring still plays out the position moves and is followed; paused, or with
          // everything played, there is nothing to do until a command comes.
          if (!devicePaused && position_ < written)
            wake_.wait_for(lock, std::chrono::milliseconds(kPollMs));
          else
            wake_.wait(lock, [&] {
              return quit_ || dropRequest_ || paused_ != devicePaused || (!devicePaused && HasQueuedLocked());
            });
          continue;
        }
      }
      snd_pcm_wait(pcm_, kPollMs);
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_, staging.data() + offset * align, staged);
      if (n == -EAGAIN) continue;
      if (n < 0) {
        n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);  // an underrun between buffers
        if (n < 0) {
          DebugOutFmt("ALSA: write failed: %s", snd_strerror(static_cast<int>(n)));
          staged = 0;
          std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        continue;
      }
      staged -= static_cast<size_t>(n);
      offset += static_cast<size_t>(n);
      written += static_cast<uint64_t>(n);
    }
    if (drainOnClose_) PlayOut(staging.data() + offset * align, staged);
  }

  // Called with the lock held. Without hardware pause the ring is dropped: what it held is counted
  // as played, so that the position carries on from where the sound stopped.
  void SetDevicePaused(bool pause, uint64_t& written) {
    const snd_pcm_state_t state = snd_pcm_state(pcm_);
    if (canPause_) {
      if (pause ? state == SND_PCM_STATE_RUNNING : state == SND_PCM_STATE_PAUSED) snd_pcm_pause(pcm_, pause);
    } else if (pause) {
      UpdatePositionLocked(written);
      snd_pcm_drop(pcm_);
      snd_pcm_prepare(pcm_);
      written = position_;
    }
  }

  void UpdatePositionLocked(uint64_t written) {
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) delay = 0;
    position_ = written - std::min<uint64_t>(written, static_cast<uint64_t>(delay));
  }

  // At a close after normal playback: the last frames still go out, then the ring plays empty
  // (bounded, in case the device has stopped).
  void PlayOut(const uint8_t* data, size_t frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(kLatencyUs) +
                          std::chrono::milliseconds(300);
    while (frames > 0 && std::chrono::steady_clock::now() < deadline) {
      snd_pcm_wait(pcm_, kPollMs);
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_, data, frames);
      if (n == -EAGAIN) continue;
      if (n < 0) break;
      data += static_cast<size_t>(n) * format_.BlockAlign();
      frames -= static_cast<size_t>(n);
    }
    snd_pcm_sframes_t delay = 0;
    while (std::chrono::steady_clock::now() < deadline && snd_pcm_delay(pcm_, &delay) == 0 && delay > 0 &&
           snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    snd_pcm_drop(pcm_);
  }

  std::string defaultPcm_;
  snd_pcm_t* pcm_ = nullptr;
  bool canPause_ = false;
  std::thread feeder_;
  bool quit_ = false;
  bool dropRequest_ = false;
  bool drainOnClose_ = false;  // set by playback, cleared by a reset
};

}  // namespace

std::vector<std::string> WaveOutDeviceNames() {
  std::vector<std::string> names;
  for (const AlsaDevice& d : AlsaOutputDevices()) names.push_back(d.name);
  return names;
}

std::unique_ptr<IWaveOut> CreateAlsaWaveOut(const std::string& defaultPcm) {
  return std::make_unique<AlsaWaveOut>(defaultPcm);
}

}  // namespace sv
