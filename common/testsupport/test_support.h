#pragma once
// Helpers shared by the test suites: where the sources and the shared test data are, a private
// temporary folder removed with its contents, and waiting for what another thread does.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace sv::test {

std::filesystem::path SourceDir();       // the project's root
std::filesystem::path SharedTestData();  // ../shared/testdata beside the project; may not exist

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The process's locale (LC_ALL) German while it lives, as the program runs for a German user
// (decimal comma); the locale before comes back after. Works() is false when no German locale
// could be set (neither installed nor compiled with the build).
class GermanLocale {
 public:
  GermanLocale();
  ~GermanLocale();
  GermanLocale(const GermanLocale&) = delete;
  GermanLocale& operator=(const GermanLocale&) = delete;
  bool Works() const { return works_; }

 private:
  std::string previous_;
  bool works_ = false;
};

// Long enough for a sanitizer build on a loaded machine; only a broken test waits this long.
inline constexpr std::chrono::milliseconds kWaitTimeout{std::chrono::seconds(20)};

// Checks `done` every millisecond until it holds or `timeout` has passed; answers whether it held.
// A test waits for another thread this way, never for a fixed time. `tick`, when given, runs
// before each pause: a test driving a fake device's clock advances it there.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kWaitTimeout,
               const std::function<void()>& tick = {});

// Checks that `holds` stays true for all of `window`: how a test sees that another thread does not
// act (a paused run, a shut gate). A slow machine can make this check weaker, never fail it.
bool HoldsFor(const std::function<bool()>& holds, std::chrono::milliseconds window);

// Runs `reset` before every test of the test program, so that its program-wide objects hold
// nothing an earlier test left, in whatever order the tests run. A file of the test program
// registers it while the program starts (a namespace-scope constant); answers true.
bool ResetBeforeEachTest(std::function<void()> reset);

}  // namespace sv::test

// Skips the current test with a message when the shared test data are absent.
#define SV_REQUIRE_SHARED_TESTDATA()                                                   \
  do {                                                                                 \
    if (!std::filesystem::exists(::sv::test::SharedTestData()))                        \
      GTEST_SKIP() << "shared test data not found at " << ::sv::test::SharedTestData(); \
  } while (0)
