// The file writer on its own: a mono file mixes the stereo input down.
#include "libs/wmaforge/wma_file_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/testsupport/test_support.h"
#include "libs/wmaforge/tests/wma_readback.h"

namespace sv::wma {
namespace {

TEST(WmaFileWriter, MonoFileCarriesTheMixOfBothChannels) {
  test::TempDir dir;
  const auto path = (dir / "mono.wma").string();
  // Left and right in opposite phase cancel in the mix; the same signal on both keeps its level.
  for (const int16_t rightSign : {-1, 1}) {
    SCOPED_TRACE(rightSign);
    WmaFileWriter writer;
    ASSERT_TRUE(writer.Open(44100, 1, 64000));
    ASSERT_TRUE(writer.Begin(path));
    std::vector<int16_t> pcm(2 * 2048 * 8);
    for (size_t i = 0; i < pcm.size() / 2; ++i) {
      pcm[2 * i] = static_cast<int16_t>((i / 50) % 2 == 0 ? 12000 : -12000);
      pcm[2 * i + 1] = static_cast<int16_t>(rightSign * pcm[2 * i]);
    }
    ASSERT_TRUE(writer.Write(pcm.data(), static_cast<uint32_t>(pcm.size() / 2)));
    ASSERT_TRUE(writer.End());
    const auto facts = test::ReadWmaFile(path);
    ASSERT_TRUE(facts.opened);
    EXPECT_EQ(facts.channels, 1);
    if (rightSign < 0) {
      EXPECT_LT(facts.peak, 0.01);
    } else {
      EXPECT_GT(facts.peak, 0.25);
    }
  }
}

TEST(WmaFileWriter, RefusesWhatTheEncoderCannotTake) {
  WmaFileWriter writer;
  EXPECT_FALSE(writer.Open(96000, 2, 128000));
  EXPECT_FALSE(writer.Open(44100, 3, 128000));
  EXPECT_FALSE(writer.Open(44100, 2, 16000));
  EXPECT_FALSE(writer.Begin("/tmp/never-written.wma"));  // no encoder open
  EXPECT_FALSE(writer.AddTag("Title", "x"));
}

}  // namespace
}  // namespace sv::wma
