#include <gtest/gtest.h>

#include "common/codepage.h"

namespace sv {

TEST(CodePage, RoundTripsEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(CodePage, MapsTheSpecialRange) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");     // euro sign
  EXPECT_EQ(Cp1252ToUtf8("caf\xE9"), "caf\xC3\xA9");  // é
  EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x9C" "x" "\xE2\x80\x9D"), "\x93x\x94");
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");         // not in the code page
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8"), "\xE4\xB8");      // truncated sequence: bytes taken as they are
}

}  // namespace sv
