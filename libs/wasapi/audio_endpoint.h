#pragma once
// The small device layer behind the exports: a list of render endpoints and, per opened endpoint, an
// audio client shaped like the one the exports were designed around (initialise with a buffer
// duration in 100-ns units, query the padding, lend and take back buffer space, start, stop, reset).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sv::wasapi {

using HResult = int32_t;

constexpr HResult kOk = 0;
constexpr HResult kFalse = 1;
constexpr HResult kPointer = static_cast<HResult>(0x80004003);
constexpr HResult kFail = static_cast<HResult>(0x80004005);
constexpr HResult kNotInitialized = static_cast<HResult>(0x88890001);
constexpr HResult kAlreadyInitialized = static_cast<HResult>(0x88890002);
constexpr HResult kDeviceInvalidated = static_cast<HResult>(0x88890004);
constexpr HResult kNotStopped = static_cast<HResult>(0x88890005);
constexpr HResult kBufferTooLarge = static_cast<HResult>(0x88890006);
constexpr HResult kOutOfOrder = static_cast<HResult>(0x88890007);
constexpr HResult kUnsupportedFormat = static_cast<HResult>(0x88890008);
constexpr HResult kDeviceInUse = static_cast<HResult>(0x8889000A);
constexpr HResult kBufferSizeNotAligned = static_cast<HResult>(0x88890019);

constexpr bool Failed(HResult hr) { return hr < 0; }

// 100-ns units per second.
constexpr int64_t kUnitsPerSecond = 10'000'000;

struct PcmFormat {
  uint16_t formatTag = 1;  // PCM
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// True for the integer PCM formats every backend can carry (1..8 channels, 8/16/24/32 bits,
// 8 kHz..384 kHz, consistent block alignment).
bool IsPlayablePcm(const PcmFormat& f);

// Frames a buffer of `duration` 100-ns units holds at `rate` (rounded).
uint32_t FramesForDuration(int64_t duration, uint32_t rate);

enum class ShareMode { kShared, kExclusive };

class AudioClient {
 public:
  virtual ~AudioClient() = default;
  // duration and periodicity in 100-ns units; periodicity 0 lets the device choose.
  virtual HResult Initialize(ShareMode mode, int64_t duration, int64_t periodicity, const PcmFormat& format) = 0;
  // After a failed Initialize with kBufferSizeNotAligned this gives the next aligned size.
  virtual HResult GetBufferSize(uint32_t* frames) = 0;
  virtual HResult GetCurrentPadding(uint32_t* frames) = 0;
  virtual HResult GetBuffer(uint32_t frames, uint8_t** data) = 0;
  virtual HResult ReleaseBuffer(uint32_t frames) = 0;
  virtual HResult Start() = 0;
  virtual HResult Stop() = 0;
  virtual HResult Reset() = 0;
};

class EndpointList {
 public:
  virtual ~EndpointList() = default;
  virtual uint32_t Count() const = 0;
  virtual std::u16string FriendlyName(uint32_t index) const = 0;
  // A new, uninitialised client on the endpoint; null on failure.
  virtual std::unique_ptr<AudioClient> Activate(uint32_t index) = 0;
};

// The endpoints of the backend that SONAVELL_WASAPI_BACKEND selects; null when it cannot be listed.
std::unique_ptr<EndpointList> OpenEndpointList();

std::unique_ptr<EndpointList> OpenAlsaEndpoints();
std::unique_ptr<EndpointList> OpenNullEndpoints();
std::unique_ptr<EndpointList> OpenFakeEndpoints();

std::u16string Utf8ToUtf16(const std::string& utf8);

// A client whose device buffer is modelled in memory: the queued frames are the padding and the
// subclass says how many of them the device has played since the last query.
class ModelledClient : public AudioClient {
 public:
  HResult Initialize(ShareMode mode, int64_t duration, int64_t periodicity, const PcmFormat& format) override;
  HResult GetBufferSize(uint32_t* frames) override;
  HResult GetCurrentPadding(uint32_t* frames) override;
  HResult GetBuffer(uint32_t frames, uint8_t** data) override;
  HResult ReleaseBuffer(uint32_t frames) override;
  HResult Start() override;
  HResult Stop() override;
  HResult Reset() override;

 protected:
  // Frames played since the last call while started (at most `queued` are taken).
  virtual uint64_t FramesPlayed() = 0;
  virtual void OnStart() {}
  // A chance to refuse the buffer size before it is taken (the fake's alignment rule).
  virtual HResult CheckBufferSize(ShareMode mode, uint32_t frames, uint32_t* alignedFrames);

  bool started() const { return started_; }
  uint32_t rate() const { return format_.samplesPerSec; }

 private:
  bool initialized_ = false;
  bool initializeCalled_ = false;
  bool started_ = false;
  PcmFormat format_;
  uint32_t bufferFrames_ = 0;
  uint32_t queued_ = 0;
  uint32_t lent_ = 0;  // frames handed out by GetBuffer and not yet released
  std::vector<uint8_t> staging_;
};

}  // namespace sv::wasapi
