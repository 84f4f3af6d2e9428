#pragma once
// Helpers shared by the test suites: where the sources and the shared test data are, and a
// private temporary folder removed with its contents.
#include <filesystem>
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

}  // namespace sv::test

// Skips the current test with a message when the shared test data are absent.
#define SV_REQUIRE_SHARED_TESTDATA()                                                   \
  do {                                                                                 \
    if (!std::filesystem::exists(::sv::test::SharedTestData()))                        \
      GTEST_SKIP() << "shared test data not found at " << ::sv::test::SharedTestData(); \
  } while (0)
