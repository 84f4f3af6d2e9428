// ALSA playback devices as render endpoints. Exclusive mode opens the hardware device ("hw:C,D") and
// takes the exact format or fails, as an exclusive stream owns the device; shared mode opens the
// plug device ("plughw:C,D"), which converts rate and sample format for us. SONAVELL_WASAPI_ALSA_PCM
// names one ALSA PCM (a sound server's, or "null") to list alone and open in both modes.
#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/debug_out.h"
#include "libs/wasapi/audio_endpoint.h"

namespace sv::wasapi {
namespace {

// The two names differ for a listed card and are equal when the environment variable names the
// PCM.
struct AlsaDevice {
  std::string exclusivePcm;
  std::string sharedPcm;
  std::u16string name;
};

// Walks the cards and then each card's devices; card 0, device 3 becomes "hw:0,3" and
// "plughw:0,3". Cards that cannot be opened are skipped, and without cards the list is empty.
std::vector<AlsaDevice> ListPlaybackDevices() {
  std::vector<AlsaDevice> devices;
  int card = -1;
  // Both searches start at -1, which asks for the first entry, and get -1 back after the last one.
  while (snd_card_next(&card) == 0 && card >= 0) {
    snd_ctl_t* ctl = nullptr;
    const std::string ctlName = "hw:" + std::to_string(card);
    if (snd_ctl_open(&ctl, ctlName.c_str(), 0) < 0) continue;
    snd_ctl_card_info_t* cardInfo = nullptr;
    snd_pcm_info_t* pcmInfo = nullptr;
    snd_ctl_card_info_alloca(&cardInfo);
    snd_pcm_info_alloca(&pcmInfo);
    const std::string cardName = snd_ctl_card_info(ctl, cardInfo) == 0 ? snd_ctl_card_info_get_name(cardInfo) : ctlName;
    int device = -1;
    while (snd_ctl_pcm_next_device(ctl, &device) == 0 && device >= 0) {
      // Device, subdevice and stream direction select what snd_ctl_pcm_info looks up, so they are
      // set before the call that fills in the name.
      snd_pcm_info_set_device(pcmInfo, static_cast<unsigned>(device));
      snd_pcm_info_set_subdevice(pcmInfo, 0);
      snd_pcm_info_set_stream(pcmInfo, SND_PCM_STREAM_PLAYBACK);
      if (snd_ctl_pcm_info(ctl, pcmInfo) < 0) continue;  // a capture-only device
      const std::string pcmName = snd_pcm_info_get_name(pcmInfo);
      const std::string address = std::to_string(card) + "," + std::to_string(device);
      devices.push_back({"hw:" + address, "plughw:" + address, Utf8ToUtf16(pcmName + " (" + cardName + ")")});
    }
    snd_ctl_close(ctl);
  }
  return devices;
}

// 24 bits means three packed bytes per sample, not 24 bits in a four-byte word. An unknown width
// makes the format step in Configure fail, which is reported as an unsupported format.
snd_pcm_format_t SampleFormat(uint16_t bits) {
  switch (bits) {
    case 8: return SND_PCM_FORMAT_U8;
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    case 32: return SND_PCM_FORMAT_S32_LE;
    default: return SND_PCM_FORMAT_UNKNOWN;
  }
}

// One playback stream on one device. After Initialize the caller repeats GetCurrentPadding,
// GetBuffer and ReleaseBuffer, with Start once the first block is queued. No method takes a lock,
// so calls on one client must not overlap.
class AlsaClient final : public AudioClient {
 public:
  explicit AlsaClient(const AlsaDevice& device) : device_(device) {}
  ~AlsaClient() override {
    if (pcm_ != nullptr) {
      snd_pcm_drop(pcm_);
      snd_pcm_close(pcm_);
    }
  }

  HResult Initialize(ShareMode mode, int64_t duration, int64_t periodicity, const PcmFormat& f) override {
    // A client gets a single attempt, even when that fails on its arguments; another try needs a
    // new client from Activate.
    if (pcm_ != nullptr || attempted_) return kAlreadyInitialized;
    attempted_ = true;
    if (!IsPlayablePcm(f) || duration <= 0 || periodicity < 0) return kUnsupportedFormat;
    const std::string& name = mode == ShareMode::kExclusive ? device_.exclusivePcm : device_.sharedPcm;
    // Non-blocking mode makes a busy device return -EBUSY instead of waiting for it, and a full
    // buffer return -EAGAIN on writing.
    int err = snd_pcm_open(&pcm_, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err < 0) {
      pcm_ = nullptr;
      DebugOutFmt("wasapi: cannot open %s: %s", name.c_str(), snd_strerror(err));
      return err == -EBUSY ? kDeviceInUse : kFail;
    }
    const HResult hr = Configure(mode, duration, periodicity, f, name);
    if (Failed(hr)) {
      snd_pcm_close(pcm_);
      pcm_ = nullptr;
    }
    return hr;
  }

  HResult GetBufferSize(uint32_t* frames) override {
    if (frames == nullptr) return kPointer;
    if (pcm_ == nullptr) return kNotInitialized;
    *frames = bufferFrames_;
    return kOk;
  }

  // Returns the frames still queued, as buffer size minus free space: 4800 frames with 1200 free
  // give 3600.
  HResult GetCurrentPadding(uint32_t* frames) override {
    if (frames == nullptr) return kPointer;
    if (pcm_ == nullptr) return kNotInitialized;
    snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm_);
    if (avail == -EPIPE) {
      // An underrun: the device played silence; queue afresh and start again with the next block.
      if (snd_pcm_prepare(pcm_) < 0) return kDeviceInvalidated;
      // Only a running stream is restarted; one that was not started stays silent until Start.
      restartPending_ = started_;
      avail = static_cast<snd_pcm_sframes_t>(bufferFrames_);
    } else if (avail < 0) {
      DebugOutFmt("wasapi: device lost: %s", snd_strerror(static_cast<int>(avail)));
      return kDeviceInvalidated;
    }
    // Capping the free space at the buffer size keeps the unsigned subtraction below from
    // wrapping.
    const auto free = static_cast<uint32_t>(std::min<snd_pcm_sframes_t>(avail, bufferFrames_));
    *frames = bufferFrames_ - free;
    return kOk;
  }

  // Lends memory of this object, not of the device: 480 frames of 4 bytes give 1920 bytes. The
  // pointer holds until the next GetBuffer, whose resize may move the block.
  HResult GetBuffer(uint32_t frames, uint8_t** data) override {
    if (data == nullptr) return kPointer;
    if (pcm_ == nullptr) return kNotInitialized;
    if (frames > bufferFrames_) return kBufferTooLarge;
    staging_.resize(static_cast<size_t>(frames) * blockAlign_);
    lent_ = frames;
    *data = staging_.data();
    return kOk;
  }

  HResult ReleaseBuffer(uint32_t frames) override {
    if (pcm_ == nullptr) return kNotInitialized;
    // Fewer frames than lent may be released, and the others are never written. As the loan is
    // then cleared, a second release of more than 0 frames fails.
    if (frames > lent_) return kFail;
    lent_ = 0;
    const uint8_t* p = staging_.data();
    uint32_t left = frames;
    while (left > 0) {
      // The device may take only part of the block, so the loop advances by the n frames accepted.
      const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, p, left);
      if (n == -EPIPE) {
        if (snd_pcm_prepare(pcm_) < 0) return kDeviceInvalidated;
        restartPending_ = started_;
        continue;
      }
      if (n == -EAGAIN) break;  // the device is fuller than the padding said; the rest is dropped
      if (n < 0) {
        DebugOutFmt("wasapi: write failed: %s", snd_strerror(static_cast<int>(n)));
        return kDeviceInvalidated;
      }
      p += static_cast<size_t>(n) * blockAlign_;
      left -= static_cast<uint32_t>(n);
    }
    // The restart comes after the loop because playback started on an empty buffer would run dry
    // at once.
    if (restartPending_) {
      restartPending_ = false;
      snd_pcm_start(pcm_);
    }
    return kOk;
  }

  HResult Start() override {
    if (pcm_ == nullptr) return kNotInitialized;
    if (started_) return kNotStopped;
    // A paused stream still holds its queued frames and is resumed; any other is started from its
    // prepared state.
    const int err = paused_ ? snd_pcm_pause(pcm_, 0) : snd_pcm_start(pcm_);
    if (err < 0) {
      DebugOutFmt("wasapi: start failed: %s", snd_strerror(err));
      return kDeviceInvalidated;
    }
    paused_ = false;
    started_ = true;
    return kOk;
  }

  HResult Stop() override {
    if (pcm_ == nullptr) return kNotInitialized;
    if (!started_) return kFalse;
    started_ = false;
    restartPending_ = false;
    // A device that cannot pause keeps nothing of its buffer over a stop.
    if (canPause_ && snd_pcm_state(pcm_) == SND_PCM_STATE_RUNNING && snd_pcm_pause(pcm_, 1) == 0) {
      paused_ = true;
      return kOk;
    }
    // Dropping discards the queue and leaves the stream unprepared, so it is prepared again for
    // the next writes.
    snd_pcm_drop(pcm_);
    return snd_pcm_prepare(pcm_) < 0 ? kDeviceInvalidated : kOk;
  }

  // Empties the queue of a stopped stream. Clearing paused_ makes the next Start begin anew
  // instead of resuming.
  HResult Reset() override {
    if (pcm_ == nullptr) return kNotInitialized;
    if (started_) return kNotStopped;
    paused_ = false;
    snd_pcm_drop(pcm_);
    return snd_pcm_prepare(pcm_) < 0 ? kDeviceInvalidated : kOk;
  }

 private:
  HResult Configure(ShareMode mode, int64_t duration, int64_t periodicity, const PcmFormat& f,
                    const std::string& name) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    const bool exclusive = mode == ShareMode::kExclusive;
    // Each call narrows what the device may still choose, and a refusal ends the chain. The rate
    // must match exactly, and in exclusive mode resampling is turned off as well.
    unsigned rate = f.samplesPerSec;
    if (snd_pcm_hw_params_any(pcm_, hw) < 0 ||
        snd_pcm_hw_params_set_access(pcm_, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
        snd_pcm_hw_params_set_format(pcm_, hw, SampleFormat(f.bitsPerSample)) < 0 ||
        snd_pcm_hw_params_set_channels(pcm_, hw, f.channels) < 0 ||
        snd_pcm_hw_params_set_rate_resample(pcm_, hw, exclusive ? 0 : 1) < 0 ||
        snd_pcm_hw_params_set_rate(pcm_, hw, rate, 0) < 0) {
      DebugOutFmt("wasapi: %s does not take %u channels, %u bits, %u Hz", name.c_str(), f.channels,
                  f.bitsPerSample, f.samplesPerSec);
      return kUnsupportedFormat;
    }
    // The durations are in units of 100 ns: 100000 units are 10000 µs, and with a periodicity of 0
    // the period is a quarter of that, 2500 µs.
    unsigned bufferUs = static_cast<unsigned>(duration / 10);
    unsigned periodUs = periodicity > 0 ? static_cast<unsigned>(periodicity / 10) : bufferUs / 4;
    int dir = 0;
    if (snd_pcm_hw_params_set_buffer_time_near(pcm_, hw, &bufferUs, &dir) < 0 ||
        snd_pcm_hw_params_set_period_time_near(pcm_, hw, &periodUs, &dir) < 0 || snd_pcm_hw_params(pcm_, hw) < 0) {
      DebugOutFmt("wasapi: %s refuses a buffer of %lld units", name.c_str(), static_cast<long long>(duration));
      return kFail;
    }
    // The device may have rounded the requested time, so the real size is read back; padding and
    // GetBuffer limits rely on it.
    snd_pcm_uframes_t bufferSize = 0;
    snd_pcm_hw_params_get_buffer_size(hw, &bufferSize);
    canPause_ = snd_pcm_hw_params_can_pause(hw) != 0;

    // The stream starts only on Start, however full the buffer is.
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_uframes_t boundary = 0;
    // The boundary lies far above the buffer size, so the number of queued frames cannot reach it
    // and writing never triggers playback.
    if (snd_pcm_sw_params_current(pcm_, sw) < 0 || snd_pcm_sw_params_get_boundary(sw, &boundary) < 0 ||
        snd_pcm_sw_params_set_start_threshold(pcm_, sw, boundary) < 0 || snd_pcm_sw_params(pcm_, sw) < 0 ||
        snd_pcm_prepare(pcm_) < 0) {
      DebugOutFmt("wasapi: %s cannot be prepared", name.c_str());
      return kFail;
    }
    bufferFrames_ = static_cast<uint32_t>(bufferSize);
    blockAlign_ = f.blockAlign;
    return kOk;
  }

  // A copy, so the client can outlive the list that made it.
  AlsaDevice device_;
  snd_pcm_t* pcm_ = nullptr;
  bool attempted_ = false;
  bool started_ = false;
  bool paused_ = false;
  bool canPause_ = false;
  bool restartPending_ = false;
  uint32_t bufferFrames_ = 0;
  uint16_t blockAlign_ = 0;
  uint32_t lent_ = 0;
  std::vector<uint8_t> staging_;
};

// The devices are read once, on construction, so an index keeps its meaning for the life of the
// list. An empty environment variable counts as unset.
class AlsaEndpoints final : public EndpointList {
 public:
  AlsaEndpoints() {
    const char* pcm = std::getenv("SONAVELL_WASAPI_ALSA_PCM");
    if (pcm != nullptr && *pcm != '\0')
      devices_.push_back({pcm, pcm, Utf8ToUtf16(pcm)});
    else
      devices_ = ListPlaybackDevices();
  }
  uint32_t Count() const override { return static_cast<uint32_t>(devices_.size()); }
  std::u16string FriendlyName(uint32_t index) const override {
    return index < devices_.size() ? devices_[index].name : u"";
  }
  // Opens no device yet; that happens in Initialize, where a busy device is reported.
  std::unique_ptr<AudioClient> Activate(uint32_t index) override {
    if (index >= devices_.size()) return nullptr;
    return std::make_unique<AlsaClient>(devices_[index]);
  }

 private:
  std::vector<AlsaDevice> devices_;
};

}  // namespace

// Never returns null: without devices the result is a list whose Count is 0.
std::unique_ptr<EndpointList> OpenAlsaEndpoints() { return std::make_unique<AlsaEndpoints>(); }

}  // namespace sv::wasapi
