/*
 * Checks that ElideMiddle cuts a text down to a number of bytes by putting dots in its middle, and
 * that IsPathLength accepts lengths only below kMaxPathBytes.
 */
#include "common/path_limits.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

TEST(PathLimits, ElideMiddleKeepsBothEndsAndWholeCharacters) {
  struct Case {
    std::string text;
    size_t max;
    std::string expected;
  };
  // A limit of 7 leaves four bytes beside the three dots, two for each end.
  const Case cases[] = {
      {"/short/name.mid", 160, "/short/name.mid"},
      {"abcdefghij", 7, "ab...ij"},
      {"abcdefghij", 8, "abc...ij"},
      {"abcdefghij", 2, ".."},
      // "é" is two bytes: a cut never splits it.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 7, "\xC3\xA9...\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(ElideMiddle(c.text, c.max), c.expected) << c.text << " " << c.max;
  const std::string long_path(20 << 20, 'x');
  EXPECT_EQ(ElideMiddle(long_path).size(), 160u);
  EXPECT_FALSE(IsPathLength(std::string(kMaxPathBytes, 'a')));
  EXPECT_TRUE(IsPathLength(std::string(kMaxPathBytes - 1, 'a')));
}

}  // namespace
}  // namespace sv
