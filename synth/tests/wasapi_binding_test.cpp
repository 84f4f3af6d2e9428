// The WASAPI binding against the real libwasapi.so of this build (beside the test program, as in the
// program folder) over its scripted fake endpoint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "synth/wasapi_binding.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

// The link /proc/self/exe names the running binary, so the folder found does not depend on the
// working directory.
fs::path ProgramFolderOfTest() { return fs::read_symlink("/proc/self/exe").parent_path(); }

TEST(WasapiBinding, LoaderNeedsTheSixAudioEntryPoints) {
  UnloadWasapiLibrary();
  test::TempDir dir;
  DebugCapture capture;
  EXPECT_FALSE(LoadWasapiLibrary(dir.Path().string()));
  // The first load fails on an empty folder. This one finds a genuine shared library under the
  // expected name, but libm exports none of the audio functions, so the load gets as far as
  // looking up the entry points.
  fs::copy_file("/lib/x86_64-linux-gnu/libm.so.6", dir / kWasapiLibraryName);
  EXPECT_FALSE(LoadWasapiLibrary(dir.Path().string()));
  EXPECT_TRUE(capture.Contains("WASAPI library lacks an entry point"));
  EXPECT_EQ(WasapiApi().open, nullptr);
  EXPECT_TRUE(WasapiEndpointNames().empty());
  TWasapiStream stream;
  EXPECT_FALSE(stream.Open(0, 44100));
}

void FillTone(int32_t, void* buffer, uint32_t frames) {
  auto* s = static_cast<int16_t*>(buffer);
  // Two interleaved 16-bit channels: 2 * frames samples, so 480 frames write 960 values.
  for (uint32_t i = 0; i < 2 * frames; ++i) s[i] = 100;
}

class WasapiStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp here, yet TearDown still runs, so it also unloads when nothing was
    // loaded.
    if (!fs::exists(ProgramFolderOfTest() / kWasapiLibraryName)) GTEST_SKIP() << "libwasapi.so not built";
    setenv("SONAVELL_WASAPI_BACKEND", "fake", 1);
    setenv("SONAVELL_WASAPI_FAKE_ENDPOINTS", "Speakers|Kopfh\xC3\xB6rer", 1);
    setenv("SONAVELL_WASAPI_FAKE_LOG", (dir_ / "calls.log").c_str(), 1);
    ASSERT_TRUE(LoadWasapiLibrary(ProgramFolderOfTest().string()));
  }
  void TearDown() override {
    UnloadWasapiLibrary();
    // The environment belongs to the whole process and would otherwise carry over into later
    // tests.
    for (const char* name : {"SONAVELL_WASAPI_BACKEND", "SONAVELL_WASAPI_FAKE_ENDPOINTS", "SONAVELL_WASAPI_FAKE_LOG"})
      unsetenv(name);
  }
  test::TempDir dir_;
};

TEST_F(WasapiStreamTest, NamesComeBackAsUtf8) {
  EXPECT_EQ(WasapiEndpointNames(), (std::vector<std::string>{"Speakers", "Kopfh\xC3\xB6rer"}));
}

TEST_F(WasapiStreamTest, StreamIsStoppedBeforeItIsClosed) {
  {
    // The inner scope destroys the stream before the log is read, so the log already holds the
    // closing calls.
    TWasapiStream stream;
    ASSERT_TRUE(stream.Open(1, 44100));
    ASSERT_TRUE(stream.Start());
    EXPECT_EQ(stream.Idle(&FillTone), 1);
  }
  const std::string log = test::ReadWholeFile(dir_ / "calls.log");
  // The binding's own stop stops the playing stream; the library's close then finds it stopped.
  const size_t stop = log.find("Stop -> 00000000\nStop -> 00000001\nRelease\n");
  EXPECT_NE(stop, std::string::npos) << log;
  // A missing Start gives npos, the largest size_t, so this fails then too.
  EXPECT_LT(log.find("Start -> 00000000"), stop);
}

}  // namespace
}  // namespace sv
