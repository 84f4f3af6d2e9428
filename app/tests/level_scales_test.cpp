/*
 * Checks the number conversions behind the faders, level meters, pan and loudness texts, with no
 * window open. Volumes turn into pixel rows and back on a linear and a dB scale, peaks into counts
 * of lit LEDs, and loudness amounts into list items and back.
 */
#include "app/level_scales.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/testsupport/test_support.h"

namespace sv {
namespace {

TEST(LevelScalesTest, FaderPositionsAndTexts) {
  struct Case {
    float volume;
    bool db;
    int y;
    float stored;
    const char* text;
  };
  const Case cases[] = {
      {1, false, 98, 1, "1.00 (0.0 dB)"},
      {2, false, 8, 2, "2.00 (6.0 dB)"},
      {3, false, 8, 2, "2.00 (6.0 dB)"},  // clamped
      {0, false, 188, 0.0005f, "0.00 (-48.0 dB)"},
      {0.5f, false, 143, 0.5f, "0.50 (-6.0 dB)"},
      {1, true, 28, 1, "0.0 dB (1.00)"},
      {2, true, 8, 2, "6.0 dB (2.00)"},
      {0, true, 188, 0.0005f, "-48.0 dB (0.00)"},
      {0.001f, true, 188, 0.0005f, "-48.0 dB (0.00)"},  // -60 dB lies below the bottom mark
  };
  for (const Case& c : cases) {
    const TFaderPosition p = FaderPositionOf(c.volume, c.db);
    EXPECT_EQ(p.Y, c.y) << c.volume << " " << c.db;
    EXPECT_FLOAT_EQ(p.Volume, c.stored) << c.volume << " " << c.db;
    EXPECT_EQ(FaderText(p, c.db), c.text) << c.volume << " " << c.db;
  }
}

TEST(LevelScalesTest, FaderVolumeOfMousePositions) {
  EXPECT_FLOAT_EQ(FaderVolumeAt(8, false), 2);
  EXPECT_FLOAT_EQ(FaderVolumeAt(98, false), 1);
  EXPECT_FLOAT_EQ(FaderVolumeAt(300, false), 0);  // below the bottom: clamped to it
  EXPECT_NEAR(FaderVolumeAt(28, true), 1, 1e-6);
  EXPECT_NEAR(FaderVolumeAt(8, true), 1.995262, 1e-5);
  // The mouse row gives the true -48 dB, about 0.004, while FaderPositionOf stores 0.0005 for that
  // same row.
  EXPECT_NEAR(FaderVolumeAt(188, true), std::pow(10.0, -48.0 / 20), 1e-7);
  // The bottom position stores 0.0005, never 0.
  EXPECT_FLOAT_EQ(FaderPositionOf(FaderVolumeAt(188, false), false).Volume, 0.0005f);
}

TEST(LevelScalesTest, FullScaleLightsTwentySixLeds) {
  for (bool db : {false, true}) {
    const double step = LedStepFor(db);
    auto lit = [&](float peak) {
      int n = 0;
      for (int i = 0; i < kLedCount; ++i) n += LedLit(i, MeterLevelOf(peak, db), step);
      return n;
    };
    EXPECT_EQ(lit(32767), 26) << db;
    EXPECT_EQ(lit(0), 0) << db;
    // Doubling the full-scale peak adds about 6 dB: one more LED on the dB scale, eight on the
    // linear one.
    EXPECT_EQ(lit(65534), db ? 27 : 34) << db;
  }
  EXPECT_EQ([] {
    int n = 0;
    for (int i = 0; i < kLedCount; ++i) n += LedLit(i, MeterLevelOf(30000, false), LedStepFor(false));
    return n;
  }(), 24);
}

TEST(LevelScalesTest, PanAndLoudnessTexts) {
  EXPECT_EQ(PanText(0), "Pan: 0");
  EXPECT_EQ(PanText(25), "Pan: 0.50");
  EXPECT_EQ(PanText(-50), "Pan: -1.00");
  EXPECT_EQ(LoudnessItemIndex(0.3f), 2);
  // The sign is ignored when picking the item, so -0.5 selects the item of 0.5; an amount without
  // an item, such as 0.9, falls back to the first.
  EXPECT_EQ(LoudnessItemIndex(-0.5f), 4);
  EXPECT_EQ(LoudnessItemIndex(0.9f), 0);
}

// A German user's decimal comma changes neither the items nor the item a stored amount selects:
// each amount, switched on or off, selects its own item.
TEST(LevelScalesTest, LoudnessItemsUnderAGermanLocale) {
  const test::GermanLocale german;
  // Without a working German locale the loop would prove nothing, so the test fails here.
  ASSERT_TRUE(german.Works());
  for (int i = 0; i < static_cast<int>(kLoudnessItems.size()); ++i) {
    const float amount = LoudnessItemAmount(i);
    EXPECT_FLOAT_EQ(amount, 0.1f * static_cast<float>(i + 1)) << i;
    EXPECT_EQ(LoudnessItemIndex(amount), i);
    EXPECT_EQ(LoudnessItemIndex(-amount), i);
  }
  EXPECT_EQ(LoudnessItemIndex(0.7f), 0);
  EXPECT_FLOAT_EQ(LoudnessItemAmount(-1), 0.1f);
}

}  // namespace
}  // namespace sv
