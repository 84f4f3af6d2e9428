/*
 * Pins down how texts become numbers and numbers become texts: floats with either decimal
 * separator, integers in decimal and hex, and versions of four parts. Most tests walk a table, and
 * the text streamed behind a check names the row that failed. The user's separator is
 * program-wide, so a test that sets it holds a SeparatorOverride, while the German test changes
 * the locale of the process for as long as its GermanLocale lives.
 */
#include <gtest/gtest.h>


#include "common/number_text.h"
#include "common/testsupport/test_support.h"

namespace sv {

// Restores the locale's separator after a test that set one.
struct SeparatorOverride {
  explicit SeparatorOverride(char sep) { SetUserDecimalSeparatorForTesting(sep); }
  // Also runs when a failed ASSERT leaves the test early, so the next test does not inherit the
  // separator.
  ~SeparatorOverride() { SetUserDecimalSeparatorForTesting(0); }
};

TEST(StrToFloatAnySep, ReadsEitherSeparatorOnEverySystemSeparator) {
  const std::pair<const char*, float> cases[] = {
      {"1,5", 1.5f}, {"1.5", 1.5f}, {"-0,25", -0.25f}, {" 2.5 ", 2.5f}, {"+3", 3.0f},
      {".5", 0.5f}, {"5.", 5.0f}, {"5,", 5.0f}, {"1e3", 1000.0f}, {"2,5E-1", 0.25f}, {"7", 7.0f},
  };
  // The apostrophe stands for a system whose separator is neither point nor comma; both must still
  // be read there.
  for (const char sep : {'.', ',', '\''}) {
    for (const auto& [text, value] : cases) EXPECT_FLOAT_EQ(StrToFloatAnySep(text, sep), value) << text << " " << sep;
  }
}

TEST(StrToFloatAnySep, UnparseableTextGivesZero) {
  // StrToFloatAnySep answers 0 for what it cannot read, so its result alone does not tell a
  // failure from a real zero; the empty optional of TryStrToDoubleAnySep does.
  for (const char* text : {"", "abc", "-", "1.2.3", "1,5,6", "1x,5", "nan", "inf"}) {
    EXPECT_EQ(StrToFloatAnySep(text, ','), 0.0f) << text;
    EXPECT_FALSE(TryStrToDoubleAnySep(text, ',').has_value()) << text;
  }
  // Beyond the float range, in range for a double.
  EXPECT_EQ(StrToFloatAnySep("1e99", '.'), 0.0f);
  EXPECT_DOUBLE_EQ(TryStrToDoubleAnySep("1e99", '.').value(), 1e99);
}

TEST(StrToFloatAnySep, DefaultsToTheUserSeparator) {
  SeparatorOverride comma(',');
  EXPECT_EQ(UserDecimalSeparator(), ',');
  EXPECT_FLOAT_EQ(StrToFloatAnySep("0,75"), 0.75f);
  EXPECT_FLOAT_EQ(StrToFloatAnySep("0.75"), 0.75f);
}

TEST(FloatToStrUser, WritesWithTheUserSeparatorAndReadsBack) {
  SeparatorOverride comma(',');
  EXPECT_EQ(FloatToStrUser(1.0, 2), "1,00");
  EXPECT_EQ(FloatToStrUser(-0.125, 2), "-0,12");  // half to even
  EXPECT_EQ(FloatToStrUser(3.5, 0), "4");
  // The number has 301 digits before the separator; the sign, the separator and two decimals make
  // 305.
  EXPECT_EQ(FloatToStrUser(-1e300, 2).size(), 305u);
  for (const double v : {0.1, -123.456, 1e-7, 6.02e23}) {
    // Without a count of decimals the text must carry enough digits to give back exactly the same
    // double, hence the comparison without tolerance.
    const std::string text = FloatToStrUser(v);
    EXPECT_EQ(text.find('.'), std::string::npos) << text;
    EXPECT_EQ(TryStrToDoubleAnySep(text).value(), v) << text;
  }
}

// The user's separator is the locale's: a German user's settings hold decimal commas, and the
// reader takes them and the points of the program's own texts alike.
TEST(FloatToStrUser, AGermanLocaleWritesACommaAndEitherReadsBack) {
  const test::GermanLocale german;
  ASSERT_TRUE(german.Works());
  // No override is active here, so the comma can only come from the locale.
  EXPECT_EQ(UserDecimalSeparator(), ',');
  EXPECT_EQ(FloatToStrUser(-0.5, 1), "-0,5");
  for (const char* text : {"-0,5", "-0.5"}) EXPECT_FLOAT_EQ(StrToFloatAnySep(text), -0.5f) << text;
}

TEST(TryStrToInt, DecimalAndHexForms) {
  // Hex is taken as a 32-bit pattern, so 0xFFFFFFFF is -1, while the decimal 2147483648 is one
  // above the largest int32_t and gives no value. Nine hex digits do not fit either.
  const std::pair<const char*, std::optional<int32_t>> cases[] = {
      {"42", 42}, {" -7 ", -7}, {"+3", 3}, {"$1A", 26}, {"0x10", 16}, {"0xFFFFFFFF", -1},
      {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"", std::nullopt}, {"1.5", std::nullopt},
      {"--1", std::nullopt}, {"+-1", std::nullopt}, {"12a", std::nullopt}, {"0x", std::nullopt},
      {"0x123456789", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(TryStrToInt(text), value) << text;
}

TEST(VersionToNumber, JoinsTheFirstFourParts) {
  // The digits of the parts are put side by side: 1, 10, 0 and 2 give 11002. A fifth part is
  // ignored, while a missing part or a letter gives 0. The last row would join to 9999999999,
  // which does not fit.
  const std::pair<const char*, int32_t> cases[] = {
      {"1.2.3.4", 1234}, {"1.10.0.2", 11002}, {"2.1", 0}, {"1.2.3", 0}, {"1.2.3.4.5", 1234},
      {"1.a.3.4", 0}, {"", 0}, {"9.99.999.9999", 0 /* beyond 32 bits */},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(VersionToNumber(text), value) << text;
}

TEST(VersionText, FourPartsOfOneToFiveDigits) {
  for (const char* good : {"1.2.3.4", "0.0.0.0", "99999.1.22.333"}) EXPECT_TRUE(IsVersionText(good)) << good;
  // The whole text has to match, so a line break at the end or a blank in front is enough to
  // refuse it.
  for (const char* bad : {"2.1", "1.2.3", "1.2.3.4.5", "1.2.3.4\n", " 1.2.3.4", "1..3.4", "1.2.3.", "123456.1.1.1",
                          "../../x", "1.2.3.-4", "1.2.3.+4", ""})
    EXPECT_FALSE(IsVersionText(bad)) << bad;
}

TEST(VersionText, PartsCompareAsNumbersInOrder) {
  struct Case {
    const char* running;
    const char* published;
    bool newer;
  };
  // Part by part 10 is more than 9, although as text it would sort before it. If either side is
  // not a version of four parts, as 2.1 or 1.000, the answer is false.
  const Case cases[] = {
      {"1.2.3.4", "1.2.3.5", true},   {"1.2.3.4", "1.2.3.4", false}, {"1.2.3.5", "1.2.3.4", false},
      {"1.3.0.0", "1.2.10.0", false},  // joined digits would say 1210 > 130
      {"1.2.10.0", "1.3.0.0", true},  {"1.2.9.0", "1.2.10.0", true}, {"1.2.3.4", "2.1", false},
      {"1.2.3.4", "../../x", false},   {"1.000", "9.9.9.9", false},  {"1.0.0.0", "1.0.0.10", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNewerVersion(c.running, c.published), c.newer) << c.running << " " << c.published;
}

}  // namespace sv
