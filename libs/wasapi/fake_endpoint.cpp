// The scripted endpoint of the tests (SONAVELL_WASAPI_BACKEND=fake). It plays a fixed number of frames
// per padding query, can insist on aligned exclusive buffers, and logs every client call so that a
// test can see the durations and modes the library asked for.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "libs/wasapi/audio_endpoint.h"

namespace sv::wasapi {
namespace {

std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v == nullptr ? std::string() : std::string(v);
}

uint32_t EnvFrames(const char* name, uint32_t fallback) {
  const std::string text = EnvText(name);
  if (text.empty()) return fallback;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str(), &end, 10);
  // Trailing characters, as in "12x", or a value above 32 bits give the fallback instead of a
  // partial number.
  return (*end == '\0' && v <= UINT32_MAX) ? static_cast<uint32_t>(v) : fallback;
}

// Appends lines to the file named in the environment when the object was made, or does nothing
// without a path. The file is opened and closed for each line, so a test can read it while a
// client is alive and several log objects can share it.
class FakeLog {
 public:
  FakeLog() : path_(EnvText("SONAVELL_WASAPI_FAKE_LOG")) {}
  void Line(const std::string& text) const {
    if (path_.empty()) return;
    if (FILE* f = std::fopen(path_.c_str(), "a")) {
      std::fprintf(f, "%s\n", text.c_str());
      std::fclose(f);
    }
  }

 private:
  std::string path_;
};

// The cast to unsigned prints the code's bit pattern, so kBufferSizeNotAligned appears as
// 88890019.
std::string Hex(HResult hr) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<uint32_t>(hr));
  return text;
}

// Runs each logged call in ModelledClient first and then writes its result, so refused calls show
// up in the log too. Padding queries and GetBuffer are not logged.
class FakeClient final : public ModelledClient {
 public:
  FakeClient(uint32_t align, uint32_t consume) : align_(align), consume_(consume) {}

  HResult Initialize(ShareMode mode, int64_t duration, int64_t periodicity, const PcmFormat& f) override {
    const HResult hr = ModelledClient::Initialize(mode, duration, periodicity, f);
    log_.Line("Initialize " + std::string(mode == ShareMode::kExclusive ? "exclusive" : "shared") + " duration=" +
              std::to_string(duration) + " period=" + std::to_string(periodicity) + " channels=" +
              std::to_string(f.channels) + " bits=" + std::to_string(f.bitsPerSample) + " rate=" +
              std::to_string(f.samplesPerSec) + " -> " + Hex(hr));
    return hr;
  }
  HResult ReleaseBuffer(uint32_t frames) override {
    const HResult hr = ModelledClient::ReleaseBuffer(frames);
    log_.Line("ReleaseBuffer " + std::to_string(frames) + " -> " + Hex(hr));
    return hr;
  }
  HResult Start() override { return Logged("Start", ModelledClient::Start()); }
  HResult Stop() override { return Logged("Stop", ModelledClient::Stop()); }
  HResult Reset() override { return Logged("Reset", ModelledClient::Reset()); }
  ~FakeClient() override { log_.Line("Release"); }

 protected:
  // The count is per query, not per elapsed time. The base class clamps it, so UINT32_MAX empties
  // the buffer at the first query after Start.
  uint64_t FramesPlayed() override { return consume_; }
  HResult CheckBufferSize(ShareMode mode, uint32_t frames, uint32_t* alignedFrames) override {
    // Testing align_ <= 1 first keeps 0 out of the modulo. With 128, 882 frames are 6 whole blocks
    // and a rest, so 896 is suggested.
    if (mode != ShareMode::kExclusive || align_ <= 1 || frames % align_ == 0) return kOk;
    *alignedFrames = (frames / align_ + 1) * align_;
    return kBufferSizeNotAligned;
  }

 private:
  HResult Logged(const char* call, HResult hr) const {
    log_.Line(std::string(call) + " -> " + Hex(hr));
    return hr;
  }

  uint32_t align_;
  uint32_t consume_;
  FakeLog log_;
};

class FakeEndpoints final : public EndpointList {
 public:
  FakeEndpoints() {
    const std::string listText = EnvText("SONAVELL_WASAPI_FAKE_ENDPOINTS");
    size_t start = 0;
    // The <= keeps an empty name after a trailing bar: "A|" gives two endpoints, while an empty
    // variable gives none.
    while (!listText.empty() && start <= listText.size()) {
      const size_t bar = listText.find('|', start);
      const size_t end = bar == std::string::npos ? listText.size() : bar;
      names_.push_back(Utf8ToUtf16(listText.substr(start, end - start)));
      start = end + 1;
    }
  }
  uint32_t Count() const override { return static_cast<uint32_t>(names_.size()); }
  std::u16string FriendlyName(uint32_t index) const override { return index < names_.size() ? names_[index] : u""; }
  std::unique_ptr<AudioClient> Activate(uint32_t index) override {
    if (index >= names_.size()) return nullptr;
    FakeLog().Line("Activate " + std::to_string(index));
    // Both settings are read at each activation, so a later change affects only new clients. By
    // default there is no alignment rule and one query plays everything queued.
    return std::make_unique<FakeClient>(EnvFrames("SONAVELL_WASAPI_FAKE_ALIGN", 0),
                                        EnvFrames("SONAVELL_WASAPI_FAKE_CONSUME", UINT32_MAX));
  }

 private:
  std::vector<std::u16string> names_;
};

}  // namespace

std::unique_ptr<EndpointList> OpenFakeEndpoints() { return std::make_unique<FakeEndpoints>(); }

}  // namespace sv::wasapi
