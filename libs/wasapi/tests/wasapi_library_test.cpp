// Loads libwasapi.so by path and drives it as the program does, over the fake and null endpoints.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/testsupport/test_support.h"
#include "libs/wasapi/wasapi_api.h"

namespace {

struct WasapiLibrary {
  void* handle = nullptr;
  wasapi_GetEndpointName_fn getEndpointName = nullptr;
  wasapi_open_fn open = nullptr;
  wasapi_close_fn close = nullptr;
  wasapi_idle_fn idle = nullptr;
  wasapi_start_fn start = nullptr;
  wasapi_stop_fn stop = nullptr;
  wasapi_reset_fn reset = nullptr;

  WasapiLibrary() {
    handle = dlopen(SV_WASAPI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return;
    Bind(getEndpointName, "wasapi_GetEndpointName");
    Bind(open, "wasapi_open");
    Bind(close, "wasapi_close");
    Bind(idle, "wasapi_idle");
    Bind(start, "wasapi_start");
    Bind(stop, "wasapi_stop");
    Bind(reset, "wasapi_reset");
  }
  ~WasapiLibrary() {
    if (handle != nullptr) dlclose(handle);
  }
  template <typename F>
  void Bind(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(handle, name));
  }
};

// What the fill callback saw; the callback has no user pointer, so it reports here.
struct FillRecord {
  int calls = 0;
  int32_t deviceIndex = -1;
  uint32_t frames = 0;
};
FillRecord g_fill;

void RecordFill(int32_t deviceIndex, void* buffer, uint32_t frames) {
  ++g_fill.calls;
  g_fill.deviceIndex = deviceIndex;
  g_fill.frames = frames;
  auto* samples = static_cast<int16_t*>(buffer);
  for (uint32_t i = 0; i < frames * 2; ++i) samples[i] = 1000;
}

constexpr int32_t kNotStopped = static_cast<int32_t>(0x88890005);

class WasapiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(lib_.handle, nullptr) << dlerror();
    for (const char* name : {"SONAVELL_WASAPI_FAKE_ENDPOINTS", "SONAVELL_WASAPI_FAKE_ALIGN",
                             "SONAVELL_WASAPI_FAKE_CONSUME"})
      unsetenv(name);
    setenv("SONAVELL_WASAPI_BACKEND", "fake", 1);
    setenv("SONAVELL_WASAPI_FAKE_LOG", (dir_ / "calls.log").c_str(), 1);
    g_fill = {};
  }
  void TearDown() override {
    unsetenv("SONAVELL_WASAPI_BACKEND");
    unsetenv("SONAVELL_WASAPI_FAKE_LOG");
  }

  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(dir_ / "calls.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The program's live-mode stream: stereo, 16 bits, 44100 Hz, 50 buffers per second, exclusive.
  wasapi_handle* OpenLive(unsigned device = 0) { return lib_.open(device, 2, 16, 44100, 50, 1); }

  WasapiLibrary lib_;
  sv::test::TempDir dir_;
};

TEST_F(WasapiTest, ExportsOnlyTheSevenEntryPoints) {
  EXPECT_NE(lib_.getEndpointName, nullptr);
  EXPECT_NE(lib_.open, nullptr);
  EXPECT_NE(lib_.close, nullptr);
  EXPECT_NE(lib_.idle, nullptr);
  EXPECT_NE(lib_.start, nullptr);
  EXPECT_NE(lib_.stop, nullptr);
  EXPECT_NE(lib_.reset, nullptr);
  // The engine's helpers linked into the library stay private to it.
  EXPECT_EQ(dlsym(lib_.handle, "_ZN2sv8DebugOutESt17basic_string_viewIcSt11char_traitsIcEE"), nullptr);
}

TEST_F(WasapiTest, EndpointNamesCountEmptyPastTheEndAndTruncation) {
  const std::string longName(300, 'x');
  setenv("SONAVELL_WASAPI_FAKE_ENDPOINTS", ("Speakers|Kopfh\xC3\xB6rer|" + longName).c_str(), 1);
  char16_t name[256];

  EXPECT_EQ(lib_.getEndpointName(1, name), 3);
  EXPECT_EQ(std::u16string(name), u"Kopfh\u00F6rer");

  std::fill(std::begin(name), std::end(name), u'#');
  EXPECT_EQ(lib_.getEndpointName(2, name), 3);
  EXPECT_EQ(std::u16string(name), std::u16string(254, u'x'));
  EXPECT_EQ(name[255], u'#');  // nothing is written past the 255-unit destination

  // A character outside the basic plane that would straddle the cut is left out whole.
  setenv("SONAVELL_WASAPI_FAKE_ENDPOINTS", (std::string(253, 'x') + "\xF0\x9F\x8E\xB9").c_str(), 1);
  EXPECT_EQ(lib_.getEndpointName(0, name), 1);
  EXPECT_EQ(std::u16string(name), std::u16string(253, u'x'));

  setenv("SONAVELL_WASAPI_FAKE_ENDPOINTS", ("Speakers|Kopfh\xC3\xB6rer|" + longName).c_str(), 1);
  name[0] = u'#';
  EXPECT_EQ(lib_.getEndpointName(3, name), 3);
  EXPECT_EQ(name[0], u'\0');
}

TEST_F(WasapiTest, NoEndpointsGivesZeroAndNoStream) {
  char16_t name[256] = u"unchanged";
  EXPECT_EQ(lib_.getEndpointName(0, name), 0);
  EXPECT_EQ(OpenLive(), nullptr);

  setenv("SONAVELL_WASAPI_FAKE_ENDPOINTS", "Speakers", 1);
  EXPECT_EQ(OpenLive(1), nullptr);  // index at the count
}

TEST_F(WasapiTest, FiftyBuffersPerSecondAskForTwentyMilliseconds) {
  setenv("SONAVELL_WASAPI_FAKE_ENDPOINTS", "Speakers", 1);
  wasapi_handle* h = OpenLive();
  ASSERT_NE(h, nullptr);
  const auto log = Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1], "Initialize exclusive duration=200000 period=0 channels=2 bits=16 rate=44100 -> 00000000");
  EXPECT_EQ(log[2], "ReleaseBuffer 882 -> 00000000");  // the whole buffer of silence
  lib_.close(h);
}

TEST_F(WasapiTest, IdleHandsOverOnlyMoreThan64FreeFrames) {
  setenv("SONAVELL_WASAPI_FAKE_ENDPOINTS", "Speakers|Headphones", 1);
  setenv("SONAVELL_WASAPI_FAKE_CONSUME", "50", 1);
  wasapi_handle* h = OpenLive(1);
  ASSERT_NE(h, nullptr);

  EXPECT_EQ(lib_.idle(h, RecordFill), 0);  // full of silence, not started: nothing played
  EXPECT_EQ(lib_.start(h), 0);
  EXPECT_EQ(lib_.idle(h, RecordFill), 0);  // 50 frames free
  EXPECT_EQ(g_fill.calls, 0);
  EXPECT_EQ(lib_.idle(h, RecordFill), 1);  // 100 frames free
  EXPECT_EQ(g_fill.calls, 1);
  EXPECT_EQ(g_fill.deviceIndex, 1);
  EXPECT_EQ(g_fill.frames, 100u);
  EXPECT_EQ(lib_.idle(h, nullptr), 0);
  lib_.close(h);
}

TEST_F(WasapiTest, UnalignedExclusiveBufferIsRetriedWithTheAlignedDuration) {
  setenv("SONAVELL_WASAPI_FAKE_ENDPOINTS", "Speakers", 1);
  setenv("SONAVELL_WASAPI_FAKE_ALIGN", "128", 1);
  wasapi_handle* h = OpenLive();
  ASSERT_NE(h, nullptr);
  // 882 frames rounded up to 896; 10,000,000 / 44100 x 896 + 0.5 = 203175.1.
  const std::vector<std::string> expected = {
      "Activate 0",
      "Initialize exclusive duration=200000 period=0 channels=2 bits=16 rate=44100 -> " +
          std::string("88890019"),
      "Release",
      "Activate 0",
      "Initialize exclusive duration=203175 period=203175 channels=2 bits=16 rate=44100 -> 00000000",
      "ReleaseBuffer 896 -> 00000000",
  };
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(lib_.start(h), 0);
  EXPECT_EQ(lib_.idle(h, RecordFill), 1);
  EXPECT_EQ(g_fill.frames, 896u);
  lib_.close(h);
}

TEST_F(WasapiTest, StopResetAndCloseFollowTheClientRules) {
  setenv("SONAVELL_WASAPI_FAKE_ENDPOINTS", "Speakers", 1);
  setenv("SONAVELL_WASAPI_FAKE_CONSUME", "0", 1);
  wasapi_handle* h = OpenLive();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(lib_.stop(h), 1);  // not started: success, nothing done
  EXPECT_EQ(lib_.start(h), 0);
  EXPECT_EQ(lib_.start(h), kNotStopped);
  EXPECT_EQ(lib_.reset(h), kNotStopped);
  EXPECT_EQ(lib_.stop(h), 0);
  EXPECT_EQ(lib_.reset(h), 0);
  EXPECT_EQ(lib_.idle(h, RecordFill), 1);  // the reset emptied the buffer
  EXPECT_EQ(g_fill.frames, 882u);
  EXPECT_EQ(lib_.start(h), 0);
  lib_.close(h);  // closed while playing: the stream is stopped before it is released
  const auto log = Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "Stop -> 00000000");
  EXPECT_EQ(log.back(), "Release");

  EXPECT_EQ(lib_.start(nullptr), static_cast<int32_t>(0x80004003));
  EXPECT_EQ(lib_.idle(nullptr, RecordFill), 0);
  lib_.close(nullptr);
}

TEST_F(WasapiTest, RefusedFormatsAndBadArgumentsGiveNoStream) {
  setenv("SONAVELL_WASAPI_FAKE_ENDPOINTS", "Speakers", 1);
  EXPECT_EQ(lib_.open(0, 2, 12, 44100, 50, 1), nullptr);  // the client refuses the format
  EXPECT_EQ(lib_.open(0, 2, 16, 44100, 0, 1), nullptr);   // no buffer duration can be derived
  EXPECT_EQ(lib_.open(0, -2, 16, 44100, 50, 1), nullptr);
  EXPECT_EQ(lib_.open(0, 2, 16, 0, 50, 0), nullptr);
  const auto log = Log();
  EXPECT_EQ(log.back(), "Release");  // what the refused open obtained was released
}

TEST_F(WasapiTest, NullEndpointPlaysInRealTime) {
  setenv("SONAVELL_WASAPI_BACKEND", "null", 1);
  char16_t name[256];
  ASSERT_EQ(lib_.getEndpointName(0, name), 1);
  EXPECT_FALSE(std::u16string(name).empty());
  wasapi_handle* h = OpenLive();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(lib_.idle(h, RecordFill), 0);
  EXPECT_EQ(lib_.start(h), 0);
  // The 20 ms buffer drains while the device plays; how long that takes is for the benchmarks.
  EXPECT_TRUE(sv::test::WaitUntil([&] { return lib_.idle(h, RecordFill) != 0; }));
  EXPECT_EQ(g_fill.calls, 1);
  EXPECT_GT(g_fill.frames, 64u);
  EXPECT_LE(g_fill.frames, 882u);
  EXPECT_EQ(lib_.stop(h), 0);
  lib_.close(h);
}

TEST_F(WasapiTest, AlsaStreamRunsOnANamedPcm) {
  // ALSA's own "null" PCM takes every format and discards what it is given, so the ALSA client's
  // configuration, start, pause, reset and writes run here without a sound card.
  setenv("SONAVELL_WASAPI_BACKEND", "alsa", 1);
  setenv("SONAVELL_WASAPI_ALSA_PCM", "null", 1);
  char16_t name[256];
  EXPECT_EQ(lib_.getEndpointName(0, name), 1);
  EXPECT_EQ(std::u16string(name), u"null");
  wasapi_handle* h = OpenLive();
  unsetenv("SONAVELL_WASAPI_ALSA_PCM");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(lib_.start(h), 0);
  EXPECT_TRUE(sv::test::WaitUntil([&] {
    lib_.idle(h, RecordFill);
    return g_fill.calls >= 3;
  }));
  EXPECT_EQ(g_fill.calls, 3);
  EXPECT_GT(g_fill.frames, 64u);
  EXPECT_EQ(lib_.stop(h), 0);
  EXPECT_EQ(lib_.reset(h), 0);
  EXPECT_EQ(lib_.start(h), 0);
  lib_.close(h);
}

TEST_F(WasapiTest, AlsaWithoutSoundCardsListsNothing) {
  setenv("SONAVELL_WASAPI_BACKEND", "alsa", 1);
  if (std::filesystem::exists("/proc/asound/cards")) GTEST_SKIP() << "this machine has sound cards";
  char16_t name[256];
  EXPECT_EQ(lib_.getEndpointName(0, name), 0);
  EXPECT_EQ(OpenLive(), nullptr);
}

}  // namespace
