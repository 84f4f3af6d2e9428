// Loads libWmaforge64.so by path, writes real WMA files through its exports as the program does and
// reads them back with FFmpeg's demuxer and decoder.
#include <dlfcn.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <cmath>
#include <filesystem>
#include <vector>

#include "common/testsupport/test_support.h"
#include "libs/wmaforge/tests/wma_readback.h"
#include "libs/wmaforge/wmaforge_api.h"

namespace {

constexpr int kBlockFrames = 2048;

// The library writes its reasons to stderr when this is set as it starts writing debug lines.
const bool kDebugOutputOn = setenv("SONAVELL_DEBUG", "1", 1) == 0;

// Owns the dlopen handle. The function pointers are usable only while it is open, so an instance
// must outlive every call through them.
struct WmaLibrary {
  void* handle = nullptr;
  InitWMA_fn init = nullptr;
  StartWMA_fn start = nullptr;
  WriteWMA_fn write = nullptr;
  SetTagWMA_fn setTag = nullptr;
  CloseWMA_fn close = nullptr;

  WmaLibrary() {
    // RTLD_NOW makes an unresolved symbol fail here rather than at the first call. On failure the
    // pointers stay null, and SetUp reports it.
    handle = dlopen(SV_WMAFORGE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return;
    init = reinterpret_cast<InitWMA_fn>(dlsym(handle, "InitWMA"));
    start = reinterpret_cast<StartWMA_fn>(dlsym(handle, "StartWMA"));
    write = reinterpret_cast<WriteWMA_fn>(dlsym(handle, "WriteWMA"));
    setTag = reinterpret_cast<SetTagWMA_fn>(dlsym(handle, "SetTagWMA"));
    close = reinterpret_cast<CloseWMA_fn>(dlsym(handle, "CloseWMA"));
  }
  ~WmaLibrary() {
    if (handle != nullptr) dlclose(handle);
  }
};

// Returns a temporary. Its c_str() in a call's argument list stays valid until that call returns,
// and no longer.
std::u16string U16(const std::filesystem::path& path) { return path.u16string(); }

// The UTF-16LE bytes of an ASCII name, as ASF headers store attribute names.
std::string Utf16Bytes(const std::string& ascii) {
  std::string out;
  // The braces build a two-character string, low byte first, so "Ti" becomes 54 00 69 00.
  for (const char c : ascii) out += std::string{c, '\0'};
  return out;
}

// Each test gets a fresh fixture with its own library handle, folder and PCM buffer. Members are
// destroyed in reverse order, so the library is closed last.
class WmaforgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kDebugOutputOn);
    // Checked before the function pointers, so that a failed load shows the loader's own message.
    ASSERT_NE(lib_.handle, nullptr) << dlerror();
    ASSERT_TRUE(lib_.init && lib_.start && lib_.write && lib_.setTag && lib_.close);
  }

  // Writes `blocks` blocks of a 440 Hz tone at half scale, left and right in opposite phase.
  void WriteTone(int slot, int rate, int blocks) {
    // Time runs on across the blocks of one call, so the tone has no jumps: at 44100 Hz, block 1
    // starts at 2048 / 44100 = 0.046 s. A new call starts again at phase zero.
    for (int b = 0; b < blocks; ++b) {
      for (int i = 0; i < kBlockFrames; ++i) {
        const double t = static_cast<double>(b * kBlockFrames + i) / rate;
        const auto v = static_cast<int16_t>(16384 * std::sin(2 * M_PI * 440 * t));
        pcm_[2 * i] = v;
        pcm_[2 * i + 1] = static_cast<int16_t>(-v);
      }
      // Passes no samples, only a slot and a frame count. The library takes them from the buffer
      // given to init, so that buffer must be filled first.
      lib_.write(slot, kBlockFrames);
    }
  }

  WmaLibrary lib_;
  sv::test::TempDir dir_;
  // Init receives this vector's address, so it must not be resized while a slot is open. WriteTone
  // fills only the first of its ten blocks.
  std::vector<int16_t> pcm_ = std::vector<int16_t>(10 * kBlockFrames * 2);  // the program's OutPcmBuffer
};

TEST_F(WmaforgeTest, ConstantBitRateFileReadsBackAsWmaWithItsTags) {
  const auto path = dir_ / "mix.wma";
  // The arguments are slot, bit rate or quality level, sample rate, VBR flag and PCM buffer. Tags
  // go between init and start, because start writes the header.
  ASSERT_TRUE(lib_.init(0, 128, 44100, 0, pcm_.data()));
  EXPECT_TRUE(lib_.setTag(0, u"WM/AlbumTitle", u"Gr\u00FC\u00DFe"));
  EXPECT_TRUE(lib_.setTag(0, u"WM/Genre", u""));
  EXPECT_TRUE(lib_.setTag(0, u"Title", u"Song"));
  EXPECT_TRUE(lib_.setTag(0, u"Author", u"Band"));
  lib_.start(0, U16(path).c_str());
  WriteTone(0, 44100, 21);
  EXPECT_FALSE(std::filesystem::exists(path));  // the file appears complete or not at all
  lib_.close(0);

  const auto facts = sv::test::ReadWmaFile(path.string());
  ASSERT_TRUE(facts.opened);
  EXPECT_EQ(facts.container, "asf");
  EXPECT_EQ(facts.codecId, AV_CODEC_ID_WMAV2);
  EXPECT_EQ(facts.codecTag, 0x0161u);
  EXPECT_EQ(facts.channels, 2);
  EXPECT_EQ(facts.sampleRate, 44100);
  EXPECT_NEAR(facts.bitRate, 128000, 1000);
  const auto tag = [&](const std::string& key) {
    const auto it = facts.metadata.find(key);
    return it == facts.metadata.end() ? std::string("(none)") : it->second;
  };
  EXPECT_EQ(tag("encoded_by"), "Phonaris");  // the demuxer's name for WM/EncodedBy
  // The expected text is UTF-8. The literal is split because the letter e is a hex digit and would
  // otherwise be read as part of the \x9F escape.
  EXPECT_EQ(tag("album"), "Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_EQ(tag("Title"), "Song");
  EXPECT_EQ(tag("artist"), "Band");
  EXPECT_EQ(facts.metadata.count("encoder"), 0u);  // no version stamp of our own
  // The demuxer renames some attributes, so the names as stored are looked up in the raw bytes.
  const std::string bytes = sv::test::ReadWholeFile(path);
  EXPECT_NE(bytes.find(Utf16Bytes("WM/EncodedBy")), std::string::npos);
  EXPECT_NE(bytes.find(Utf16Bytes("WM/Genre")), std::string::npos);
  // 21 blocks are 43008 frames. None may be lost, and up to two extra blocks, 47104 frames in all,
  // are accepted as codec padding.
  EXPECT_GE(facts.decodedFrames, 21 * kBlockFrames);
  EXPECT_LE(facts.decodedFrames, 23 * kBlockFrames);
  // The tone peaks at 0.5, which leaves room for coding loss. Its channels are in opposite phase,
  // so mixing them together would give near silence and fail here.
  EXPECT_GT(facts.peak, 0.3);
}

TEST_F(WmaforgeTest, QualityLevelsAndEveryRateUpTo48kHzEncode) {
  struct Case {
    int value;
    int rate;
    uint8_t vbr;
  };
  // All cases use slot 3, so each round also depends on the close before it having freed the slot.
  for (const Case c : {Case{90, 44100, 1}, Case{10, 48000, 1}, Case{384, 48000, 0}, Case{64, 22050, 0}}) {
    SCOPED_TRACE(testing::Message() << c.value << (c.vbr ? " quality" : " kbit/s") << " at " << c.rate);
    const auto path = dir_ / ("q" + std::to_string(c.value) + "_" + std::to_string(c.rate) + ".wma");
    ASSERT_TRUE(lib_.init(3, c.value, c.rate, c.vbr, pcm_.data()));
    lib_.start(3, U16(path).c_str());
    WriteTone(3, c.rate, 5);
    lib_.close(3);
    const auto facts = sv::test::ReadWmaFile(path.string());
    ASSERT_TRUE(facts.opened);
    EXPECT_EQ(facts.codecTag, 0x0161u);
    EXPECT_EQ(facts.sampleRate, c.rate);  // coded at the caller's PCM rate
    EXPECT_EQ(facts.channels, 2);
    EXPECT_GE(facts.decodedFrames, 5 * kBlockFrames);
  }
}

TEST_F(WmaforgeTest, RatesAbove48kHzAndUnknownBitRatesAreRefused) {
  // Capturing must begin before init, which prints its reason for refusing while it runs.
  testing::internal::CaptureStderr();
  const auto path = dir_ / "refused.wma";
  EXPECT_FALSE(lib_.init(0, 128, 96000, 0, pcm_.data()));
  // Ends the capture, so later messages go to the real stderr again.
  const std::string reason = testing::internal::GetCapturedStderr();
  lib_.start(0, U16(path).c_str());  // the slot stays closed: nothing is written
  lib_.write(0, kBlockFrames);
  lib_.close(0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_NE(reason.find("96000 Hz is not supported"), std::string::npos) << reason;

  EXPECT_FALSE(lib_.init(0, 100, 44100, 0, pcm_.data()));  // no 100 kbit/s format
  EXPECT_FALSE(lib_.init(0, 33, 44100, 1, pcm_.data()));   // no quality level 33
  EXPECT_FALSE(lib_.init(0, 128, 0, 0, pcm_.data()));
}

TEST_F(WmaforgeTest, SlotsOutsideTheRangeAndMissingTextsAreRefused) {
  EXPECT_FALSE(lib_.init(17, 128, 44100, 0, pcm_.data()));
  EXPECT_FALSE(lib_.init(-1, 128, 44100, 0, pcm_.data()));
  EXPECT_FALSE(lib_.setTag(17, u"Title", u"x"));
  EXPECT_FALSE(lib_.setTag(0, u"Title", u"x"));  // slot 0 was never initialised
  // These calls return nothing to check; the test is that a slot outside the range does no harm.
  lib_.start(-1, u"x.wma");
  lib_.write(17, kBlockFrames);
  lib_.close(17);

  // 16 is the highest valid slot, next to the refused 17 above. It is initialised here so that the
  // null arguments, not the slot, are what setTag refuses.
  ASSERT_TRUE(lib_.init(16, 128, 44100, 0, pcm_.data()));
  EXPECT_FALSE(lib_.setTag(16, nullptr, u"x"));
  EXPECT_FALSE(lib_.setTag(16, u"Title", nullptr));
  lib_.start(16, nullptr);
  lib_.close(16);
}

TEST_F(WmaforgeTest, SlotsWriteAtTheSameTimeAndASlotWritesAgainAfterClosing) {
  const auto mix = dir_ / "mix.wma";
  const auto channel = dir_ / "channel 1.wma";
  ASSERT_TRUE(lib_.init(0, 192, 44100, 0, pcm_.data()));
  ASSERT_TRUE(lib_.init(1, 64, 44100, 0, pcm_.data()));
  lib_.start(0, U16(mix).c_str());
  lib_.start(1, U16(channel).c_str());
  EXPECT_FALSE(lib_.setTag(0, u"Title", u"late"));  // the header is already written
  // Both slots were given the same buffer. WriteTone fills it and writes slot 0, then slot 1
  // encodes the same block before the next one replaces it.
  for (int b = 0; b < 4; ++b) {
    WriteTone(0, 44100, 1);
    lib_.write(1, kBlockFrames);
  }
  // Slot 1 closes first, so slot 0 must still finish its file properly after another slot has
  // gone.
  lib_.close(1);
  lib_.close(0);
  EXPECT_NEAR(sv::test::ReadWmaFile(mix.string()).bitRate, 192000, 1000);
  EXPECT_NEAR(sv::test::ReadWmaFile(channel.string()).bitRate, 64000, 1000);

  const auto again = dir_ / "again.wma";
  // Slot 0 is opened again at a different bit rate; the bit rate checked below shows that the
  // earlier 192 kbit/s setting does not linger.
  ASSERT_TRUE(lib_.init(0, 96, 44100, 0, pcm_.data()));
  lib_.start(0, U16(again).c_str());
  WriteTone(0, 44100, 2);
  lib_.close(0);
  const auto facts = sv::test::ReadWmaFile(again.string());
  EXPECT_TRUE(facts.opened);
  EXPECT_NEAR(facts.bitRate, 96000, 1000);
}

TEST_F(WmaforgeTest, AnUnwritableDestinationLeavesNothingBehind) {
  const auto path = dir_ / "missing folder" / "song.wma";
  // Succeeds because init is not told the destination; the path first reaches the library in
  // start.
  ASSERT_TRUE(lib_.init(2, 128, 44100, 0, pcm_.data()));
  lib_.start(2, U16(path).c_str());
  WriteTone(2, 44100, 2);
  lib_.close(2);
  EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
  // Looks at the whole folder, so a partial file left under another name would be noticed too.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
}

}  // namespace
