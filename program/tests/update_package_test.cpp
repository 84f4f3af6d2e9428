// The digest that an update package (and a downloaded SoundFont) must match: read as the readers
// read, so that a FIFO or a folder in its place gives no digest instead of blocking.
#include "program/update_package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "common/testsupport/test_support.h"
#include "program/tests/net_fixtures.h"

namespace sv {
namespace {

TEST(UpdatePackage, TheDigestOfARegularFileOnly) {
  test::TempDir dir;
  test::WriteWholeFile(dir / "abc", "abc");
  test::WriteWholeFile(dir / "empty", "");
  test::WriteWholeFile(dir / "large", std::string(200000, 'a'));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"empty", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"large", test::Sha256Hex(std::string(200000, 'a'))},
      {"fifo", std::nullopt},
      {"folder", std::nullopt},
      {"missing", std::nullopt},
  };
  for (const auto& [name, digest] : cases) EXPECT_EQ(FileSha256Hex((dir / name).string()), digest) << name;
}

}  // namespace
}  // namespace sv
