// The codec-format search over small hand-made catalogs, and over the table synthesised from wmav2.
#include <gtest/gtest.h>

#include <set>

#include "libs/wmaforge/codec_format_search.h"
#include "libs/wmaforge/wmav2_formats.h"

namespace sv::wma {
namespace {

// The block size of 28 passes the minimum of 18 that the search demands. The block alignment stays
// 0 because the search does not read it.
CodecFormat Wma(uint32_t rate, uint16_t channels, uint32_t avgBytesPerSec, uint16_t bits = 16) {
  CodecFormat f;
  f.wave = {kWmaV2FormatTag, channels, rate, avgBytesPerSec, 0, bits};
  f.formatBlockSize = 28;
  return f;
}

// Differs from a perfect 128 kbit/s match in the tag alone, so nothing but the tag can rule it
// out.
CodecFormat Other(uint16_t tag) {
  CodecFormat f = Wma(44100, 2, 16000);
  f.wave.formatTag = tag;
  return f;
}

// A table catalog whose calls can be made to fail.
class FailingCatalog final : public CodecCatalog {
 public:
  // The inner table refers to the given vector, so the test must keep that vector alive as long as
  // the catalog.
  explicit FailingCatalog(const std::vector<CodecTable>& codecs) : table_(codecs) {}
  bool GetCodecInfoCount(uint32_t* count) override { return table_.GetCodecInfoCount(count); }
  bool SetCodecEnumerationSetting(uint32_t codec, std::string_view name, uint32_t value) override {
    // The refusal comes before the table is asked, so a refused codec keeps its earlier VBR flag.
    return codec != refuseSettingsOf && table_.SetCodecEnumerationSetting(codec, name, value);
  }
  bool GetCodecFormatCount(uint32_t codec, uint32_t* count) override { return table_.GetCodecFormatCount(codec, count); }
  bool GetCodecFormat(uint32_t codec, uint32_t format, CodecFormat* out) override {
    // Compares the format index alone, so the failure hits that index in every codec.
    return format != failFormat && table_.GetCodecFormat(codec, format, out);
  }
  // UINT32_MAX is an index no test list reaches, so nothing fails until a test sets one of these.
  uint32_t refuseSettingsOf = UINT32_MAX;
  uint32_t failFormat = UINT32_MAX;

 private:
  TableCatalog table_;
};

// Runs a constant-bit-rate search over one codec. The table and catalog are local, which works
// because FoundFormat holds plain values and no reference into them.
std::optional<FoundFormat> Find(const std::vector<CodecFormat>& cbr, int value, WantedFormat wanted = {}) {
  const std::vector<CodecTable> codecs = {{cbr, {}}};
  TableCatalog catalog(codecs);
  return FindCodecFormat(catalog, false, value, wanted);
}

TEST(RateFigure, KilobitsOrQualityLevel) {
  EXPECT_EQ(RateFigure(16000), 128);
  EXPECT_EQ(RateFigure(15999), 128);  // (127992 + 100) / 1000
  // 15987 * 8 + 100 = 127996, just short of 128000.
  EXPECT_EQ(RateFigure(15987), 127);
  EXPECT_EQ(RateFigure(0x7FFFFF5A), 90);
  EXPECT_EQ(RateFigure(0x7FFFFF0A), 10);
  // Bit 8 is clear, so the value is read as 2147483226 bytes/s. Its product with 8 needs more than
  // 32 bits, so this line also covers the 64-bit arithmetic.
  EXPECT_EQ(RateFigure(0x7FFFFE5A), 17179865);  // a bit of the quality marker missing: a byte rate
}

TEST(FindCodecFormat, ExactFormatWinsAtOnce) {
  // The first two formats carry the right figure and become the running best in turn; the third
  // equals the request in rate, channels and bits and is returned without reading the fourth.
  const auto found = Find({Wma(48000, 2, 16000), Wma(44100, 1, 16000), Wma(44100, 2, 16000), Wma(44100, 2, 24000)}, 128,
                          {2, 44100, 16});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->format, 2u);
  EXPECT_EQ(found->rate, 44100u);
  EXPECT_EQ(found->channels, 2);
  // 24000 bytes/s is 192 kbit/s, so no format has the figure 128.
  EXPECT_FALSE(Find({Wma(44100, 2, 24000)}, 128));
}

TEST(FindCodecFormat, ClosestFormatByRateThenChannels) {
  struct Case {
    const char* what;
    std::vector<CodecFormat> formats;
    WantedFormat wanted;
    uint32_t format;
  };
  // Every format here has the figure 128, so only rate, channels and bits decide. In the second
  // row the best goes from 16000 to 48000 and then down to 32000, the lowest rate above 22050. The
  // first four rows are settled by Weigh; the last two contain the exact format at index 1, which
  // ends the search there.
  const std::vector<Case> cases = {
      {"above every rate: the highest", {Wma(32000, 2, 16000), Wma(48000, 2, 16000), Wma(44100, 2, 16000)},
       {2, 96000, 16}, 1},
      {"between rates: the lowest above", {Wma(16000, 2, 16000), Wma(48000, 2, 16000), Wma(32000, 2, 16000)},
       {2, 22050, 16}, 2},
      {"the wanted rate holds against channels", {Wma(48000, 2, 16000), Wma(44100, 1, 16000)}, {2, 44100, 16}, 1},
      {"mono when no stereo", {Wma(44100, 1, 16000)}, {2, 44100, 16}, 0},
      {"stereo over mono for a mono request", {Wma(44100, 2, 16000), Wma(44100, 1, 16000), Wma(22050, 1, 16000)},
       {1, 44100, 16}, 1},
      {"the wanted bits over more bits", {Wma(44100, 2, 16000, 24), Wma(44100, 2, 16000, 16), Wma(44100, 1, 16000)},
       {2, 44100, 16}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto found = Find(c.formats, 128, c.wanted);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->format, c.format);
  }
}

TEST(FindCodecFormat, FirstCodecOfferingWmaDecides) {
  // Codec 0 lists another tag first, codec 1 offers WMA without the figure, codec 2 would match.
  const std::vector<CodecTable> codecs = {
      {{Other(0x0162), Wma(44100, 2, 16000)}, {}},
      {{Wma(44100, 2, 24000)}, {}},
      {{Wma(44100, 2, 16000)}, {}},
  };
  TableCatalog catalog(codecs);
  // Codec 0 stops at its foreign tag without counting as a WMA codec. Codec 1 does count, so its
  // lack of 128 kbit/s ends the search before codec 2 is read.
  EXPECT_FALSE(FindCodecFormat(catalog, false, 128, {}));
  EXPECT_TRUE(FindCodecFormat(catalog, false, 192, {}));

  // A short format block ends the codec's list like a foreign tag.
  CodecFormat shortBlock = Wma(44100, 2, 16000);
  // 16 is below the 18 bytes that a format block needs.
  shortBlock.formatBlockSize = 16;
  const std::vector<CodecTable> shortFirst = {{{shortBlock}, {}}, {{Wma(22050, 2, 16000)}, {}}};
  TableCatalog second(shortFirst);
  const auto found = FindCodecFormat(second, false, 128, {});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->codec, 1u);
  // Not an exact match for the default 44100 Hz request, but the only candidate, so it wins as the
  // best.
  EXPECT_EQ(found->rate, 22050u);
}

TEST(FindCodecFormat, QualityFormatsOnlyWithVbrAndFailingCalls) {
  const std::vector<CodecTable> codecs = {
      {{Wma(44100, 2, 16000)}, {Wma(44100, 2, 0x7FFFFF5A)}},
      {{Wma(44100, 2, 16000)}, {Wma(44100, 2, 0x7FFFFF5A)}},
  };
  FailingCatalog catalog(codecs);
  // Without VBR the lists hold only the figure 128, so the value 90 finds nothing.
  EXPECT_FALSE(FindCodecFormat(catalog, false, 90, {}));
  // 0x7FFFFF5A carries 0x5A, which is quality level 90.
  auto found = FindCodecFormat(catalog, true, 90, {});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->codec, 0u);

  catalog.refuseSettingsOf = 0;  // a codec that refuses the settings is passed over
  found = FindCodecFormat(catalog, true, 90, {});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->codec, 1u);

  // Codec 0 still refuses its settings, so the failing read happens in codec 1.
  catalog.failFormat = 0;  // any other failing call ends the search
  EXPECT_FALSE(FindCodecFormat(catalog, true, 90, {}));
}

TEST(Wmav2Formats, OfferWhatTheProgramAsksFor) {
  const auto& codecs = Wmav2Formats();
  ASSERT_EQ(codecs.size(), 1u);
  std::set<int> figures;
  for (const auto* list : {&codecs[0].constantBitRate, &codecs[0].qualityBased})
    for (const CodecFormat& f : *list) {
      EXPECT_EQ(f.wave.formatTag, kWmaV2FormatTag);
      EXPECT_LE(f.wave.samplesPerSec, 48000u);
      EXPECT_GE(f.formatBlockSize, kWaveFormatExSize);
      // The encoder must run below the rate of the raw 16-bit PCM, which is 1536000 bit/s for
      // 48000 Hz stereo.
      EXPECT_LT(f.encoderBitRate, int64_t{f.wave.samplesPerSec} * f.wave.channels * 16);
    }
  for (const CodecFormat& f : codecs[0].constantBitRate) figures.insert(RateFigure(f.wave.avgBytesPerSec));
  // Comparing whole sets catches an extra figure as well as a missing one, while several formats
  // sharing a figure count once.
  EXPECT_EQ(figures, (std::set<int>{24, 32, 40, 48, 64, 80, 96, 128, 160, 192, 256, 320, 384}));

  TableCatalog catalog(codecs);
  struct Case {
    bool vbr;
    int value;
    uint32_t rate;
  };
  // The returned rate must equal the requested one, so each pair needs a stereo format at exactly
  // that rate and not merely a close one.
  for (const Case c : {Case{false, 64, 44100}, Case{false, 384, 44100}, Case{false, 128, 48000},
                       Case{true, 10, 44100}, Case{true, 90, 48000}, Case{false, 32, 22050}}) {
    SCOPED_TRACE(testing::Message() << c.value << " at " << c.rate);
    const auto found = FindCodecFormat(catalog, c.vbr, c.value, {2, c.rate, 16});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rate, c.rate);
    EXPECT_EQ(found->channels, 2);
  }
  EXPECT_FALSE(FindCodecFormat(catalog, true, 98, {}));
}

}  // namespace
}  // namespace sv::wma
