#include "platform/runtime_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"

namespace sv {
namespace {

using CosFn = double(double);

// The math library this test runs with: its own exports and, through its dependencies, the C
// library's.
std::filesystem::path MathLibrary() {
  Dl_info info{};
  double (*cosine)(double) = &::cos;
  if (dladdr(reinterpret_cast<void*>(cosine), &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

TEST(RuntimeLibrary, BindsOnlyTheLibrarysOwnExports) {
  const std::filesystem::path math = MathLibrary();
  if (math.empty() || !std::filesystem::is_regular_file(math)) GTEST_SKIP() << "no math library file";
  TRuntimeLibrary lib;
  ASSERT_TRUE(lib.Open(math.parent_path().string(), math.filename().string()));
  CosFn* cosine = nullptr;
  ASSERT_TRUE(lib.Bind("cos", cosine));
  EXPECT_EQ(cosine(0.0), 1.0);

  DebugCapture capture;
  void* (*alloc)(size_t) = nullptr;
  EXPECT_FALSE(lib.Bind("malloc", alloc));  // found by dlsym in the C library only
  EXPECT_EQ(alloc, nullptr);
  EXPECT_TRUE(capture.Contains("Missing export malloc"));
  lib.Close();
  EXPECT_FALSE(lib.IsOpen());
  EXPECT_FALSE(lib.Bind("cos", cosine));
}

TEST(RuntimeLibrary, LoadsOnlyFromTheGivenFolder) {
  DebugCapture capture;
  test::TempDir dir;
  TRuntimeLibrary lib;
  EXPECT_FALSE(lib.Open(dir.Path().string(), "libm.so.6"));  // not searched for elsewhere
  EXPECT_TRUE(capture.Contains("Library not found: " + (dir.Path() / "libm.so.6").string()));
  EXPECT_FALSE(lib.Open("", "libm.so.6"));  // no folder: not the working folder either
  test::WriteWholeFile(dir / "junk.so", "not a library");
  EXPECT_FALSE(lib.Open(dir.Path().string(), "junk.so"));
  EXPECT_TRUE(capture.Contains("Cannot load"));
  EXPECT_FALSE(lib.IsOpen());
}

}  // namespace
}  // namespace sv
