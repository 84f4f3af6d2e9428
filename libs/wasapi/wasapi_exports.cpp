// The seven exports. All state lives in the handle; no C++ exception leaves an export.
#include <algorithm>
#include <cstring>
#include <memory>

#include "libs/wasapi/audio_endpoint.h"
#include "libs/wasapi/wasapi_api.h"

using sv::wasapi::AudioClient;
using sv::wasapi::EndpointList;
using sv::wasapi::Failed;
using sv::wasapi::HResult;

struct wasapi_handle {
  uint32_t deviceIndex = 0;
  std::unique_ptr<EndpointList> endpoints;
  std::unique_ptr<AudioClient> client;
  uint32_t bufferFrames = 0;
};

namespace {

constexpr size_t kNameUnits = 255;  // destination size: 254 characters and the terminator
constexpr uint32_t kMinIdleFrames = 64;

// Copies at most kNameUnits - 1 units, never ending on the first half of a surrogate pair.
void CopyName(const std::u16string& text, char16_t* name) {
  size_t n = std::min(text.size(), kNameUnits - 1);
  if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  std::memcpy(name, text.data(), n * sizeof(char16_t));
  name[n] = u'\0';
}

// Initialises the client as asked; a device that wants an aligned exclusive buffer gets a new client
// with the aligned duration as both buffer and period.
HResult InitializeClient(wasapi_handle& h, bool exclusive, int64_t duration, const sv::wasapi::PcmFormat& format) {
  using sv::wasapi::ShareMode;
  HResult hr = h.client->Initialize(exclusive ? ShareMode::kExclusive : ShareMode::kShared, duration, 0, format);
  if (hr != sv::wasapi::kBufferSizeNotAligned) return hr;
  uint32_t frames = 0;
  if (Failed(h.client->GetBufferSize(&frames))) return hr;
  const auto aligned = static_cast<int64_t>(
      static_cast<double>(sv::wasapi::kUnitsPerSecond) / format.samplesPerSec * frames + 0.5);
  h.client.reset();
  h.client = h.endpoints->Activate(h.deviceIndex);
  if (!h.client) return sv::wasapi::kFail;
  return h.client->Initialize(ShareMode::kExclusive, aligned, aligned, format);
}

// Runs an export's work so that no exception crosses the C interface: it becomes the failure result.
template <typename Result, typename Work>
Result Guarded(Result failure, Work work) {
  try {
    return work();
  } catch (...) {
    return failure;
  }
}

wasapi_handle* Open(unsigned deviceIndex, int channels, int bits, int rate, int buffersPerSecond, int exclusive) {
  if (channels <= 0 || channels > 0xFFFF || bits <= 0 || bits > 0xFFFF || rate <= 0 || buffersPerSecond <= 0)
    return nullptr;
  auto h = std::make_unique<wasapi_handle>();
  h->endpoints = sv::wasapi::OpenEndpointList();
  if (!h->endpoints || deviceIndex >= h->endpoints->Count()) return nullptr;
  h->deviceIndex = deviceIndex;
  h->client = h->endpoints->Activate(deviceIndex);
  if (!h->client) return nullptr;

  sv::wasapi::PcmFormat format;
  format.channels = static_cast<uint16_t>(channels);
  format.samplesPerSec = static_cast<uint32_t>(rate);
  format.bitsPerSample = static_cast<uint16_t>(bits);
  format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  format.avgBytesPerSec = static_cast<uint32_t>(static_cast<uint64_t>(channels) * bits * rate / 8);
  const int64_t duration = sv::wasapi::kUnitsPerSecond / buffersPerSecond;
  if (Failed(InitializeClient(*h, exclusive != 0, duration, format))) return nullptr;

  // Queue one buffer of silence so that the stream starts without a gap.
  uint8_t* data = nullptr;
  if (Failed(h->client->GetBufferSize(&h->bufferFrames)) || Failed(h->client->GetBuffer(h->bufferFrames, &data)))
    return nullptr;
  std::memset(data, 0, static_cast<size_t>(format.blockAlign) * h->bufferFrames);
  if (Failed(h->client->ReleaseBuffer(h->bufferFrames))) return nullptr;
  return h.release();
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int wasapi_GetEndpointName(unsigned index, char16_t* name) {
  return Guarded(0, [&] {
    const auto endpoints = sv::wasapi::OpenEndpointList();
    if (!endpoints) return 0;
    const uint32_t count = endpoints->Count();
    if (count == 0) return 0;
    if (name != nullptr) CopyName(index < count ? endpoints->FriendlyName(index) : std::u16string(), name);
    return static_cast<int>(count);
  });
}

__attribute__((visibility("default"))) wasapi_handle* wasapi_open(unsigned deviceIndex, int channels,
                                                                  int bitsPerSample, int sampleRate,
                                                                  int buffersPerSecond, int exclusive) {
  return Guarded<wasapi_handle*>(nullptr, [&] {
    return Open(deviceIndex, channels, bitsPerSample, sampleRate, buffersPerSecond, exclusive);
  });
}

__attribute__((visibility("default"))) void wasapi_close(wasapi_handle* h) {
  if (h == nullptr) return;
  // A stream released while it plays would keep the device busy; stop it first.
  Guarded(sv::wasapi::kFail, [&] { return h->client->Stop(); });
  delete h;
}

__attribute__((visibility("default"))) int wasapi_idle(wasapi_handle* h, wasapi_fill_callback fill) {
  if (h == nullptr || fill == nullptr) return 0;
  return Guarded(0, [&] {
    uint32_t padding = 0;
    if (Failed(h->client->GetCurrentPadding(&padding)) || padding > h->bufferFrames) return 0;
    const uint32_t free = h->bufferFrames - padding;
    if (free <= kMinIdleFrames) return 0;
    uint8_t* data = nullptr;
    if (Failed(h->client->GetBuffer(free, &data))) return 0;
    fill(static_cast<int32_t>(h->deviceIndex), data, free);
    h->client->ReleaseBuffer(free);
    return 1;
  });
}

__attribute__((visibility("default"))) wasapi_hresult wasapi_start(wasapi_handle* h) {
  return h == nullptr ? sv::wasapi::kPointer : Guarded(sv::wasapi::kFail, [&] { return h->client->Start(); });
}

__attribute__((visibility("default"))) wasapi_hresult wasapi_stop(wasapi_handle* h) {
  return h == nullptr ? sv::wasapi::kPointer : Guarded(sv::wasapi::kFail, [&] { return h->client->Stop(); });
}

__attribute__((visibility("default"))) wasapi_hresult wasapi_reset(wasapi_handle* h) {
  return h == nullptr ? sv::wasapi::kPointer : Guarded(sv::wasapi::kFail, [&] { return h->client->Reset(); });
}

}  // extern "C"
