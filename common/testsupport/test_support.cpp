/*
 * Gives the test programs their files, folders, locale and waiting. TempDir and GermanLocale make
 * a change in the constructor and undo it in the destructor, so a test that ends early cleans up
 * too. The two waiting functions poll a condition on the calling thread, one until it becomes true
 * and one for as long as it has to stay true.
 */
#include "common/testsupport/test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace sv::test {

std::filesystem::path SourceDir() {
  // A variable that is set but empty counts as not set.
  if (const char* dir = std::getenv("SONAVELL_SOURCE_DIR"); dir != nullptr && *dir != '\0') return dir;
  return SONAVELL_SOURCE_DIR_DEFAULT;
}

std::filesystem::path SharedTestData() { return SourceDir() / ".." / "shared" / "testdata"; }

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

TempDir::TempDir() {
  // mkdtemp writes the final name over the six X, so it needs a string of its own that it may
  // change.
  std::string pattern = (std::filesystem::temp_directory_path() / "sonavell-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With the error code a failed removal is ignored and not thrown out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

GermanLocale::GermanLocale() {
  const char* current = std::setlocale(LC_ALL, nullptr);
  // Copied at once, as the next setlocale call may overwrite the text behind current.
  previous_ = current != nullptr ? current : "C";
  constexpr const char* kGerman = "de_DE.UTF-8";
  works_ = std::setlocale(LC_ALL, kGerman) != nullptr;
  // Only when the system has no such locale is the search path pointed at the build's own and the
  // call tried again.
  if (!works_) {
    ::setenv("LOCPATH", SONAVELL_TEST_LOCALES, 1);  // the build's own
    works_ = std::setlocale(LC_ALL, kGerman) != nullptr;
  }
}

GermanLocale::~GermanLocale() { std::setlocale(LC_ALL, previous_.c_str()); }

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& tick) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The condition is asked before the clock, so one that already holds gives true even with a
  // timeout of zero.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    if (tick) tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool HoldsFor(const std::function<bool()>& holds, std::chrono::milliseconds window) {
  const auto end = std::chrono::steady_clock::now() + window;
  while (std::chrono::steady_clock::now() < end) {
    if (!holds()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more after the window, so that even a window of zero checks the condition.
  return holds();
}

namespace {
class TResetListener : public ::testing::EmptyTestEventListener {
 public:
  explicit TResetListener(std::function<void()> reset) : reset_(std::move(reset)) {}
  // Before the test's fixture is made, so its constructor and SetUp see the clean state too.
  void OnTestStart(const ::testing::TestInfo&) override { reset_(); }

 private:
  std::function<void()> reset_;
};
}  // namespace

bool ResetBeforeEachTest(std::function<void()> reset) {
  // The framework owns its listeners.
  ::testing::UnitTest::GetInstance()->listeners().Append(new TResetListener(std::move(reset)));
  return true;
}

}  // namespace sv::test
