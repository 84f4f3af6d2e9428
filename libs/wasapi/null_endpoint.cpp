// The null endpoint: accepts any playable PCM format and plays nothing, consuming the queued frames
// at the format's rate in real time, so that a live renderer paces itself as it would on a device.
#include <chrono>

#include "libs/wasapi/audio_endpoint.h"
#include "libs/wasapi/wasapi_api.h"

namespace sv::wasapi {
namespace {

using Clock = std::chrono::steady_clock;

class NullClient final : public ModelledClient {
 protected:
  void OnStart() override {
    mark_ = Clock::now();
    playedFrames_ = 0;
  }
  uint64_t FramesPlayed() override {
    // Frames are counted from the start mark, so rounding never accumulates into drift.
    const auto ns = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - mark_).count());
    const uint64_t total = ns * rate() / 1'000'000'000u;
    const uint64_t frames = total - playedFrames_;
    playedFrames_ = total;
    return frames;
  }

 private:
  Clock::time_point mark_{};
  uint64_t playedFrames_ = 0;  // frames counted so far since the mark
};

class NullEndpoints final : public EndpointList {
 public:
  uint32_t Count() const override { return 1; }
  std::u16string FriendlyName(uint32_t) const override { return u"" WASAPI_NULL_ENDPOINT_NAME; }
  std::unique_ptr<AudioClient> Activate(uint32_t index) override {
    if (index != 0) return nullptr;
    return std::make_unique<NullClient>();
  }
};

}  // namespace

std::unique_ptr<EndpointList> OpenNullEndpoints() { return std::make_unique<NullEndpoints>(); }

}  // namespace sv::wasapi
