// The WMA writer against the real libWmaforge64.so of this build (beside the test program, as in the
// program folder), and the loader against a folder without it or with a library lacking its exports.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "synth/output/wma_writer.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

fs::path ProgramFolderOfTest() { return fs::read_symlink("/proc/self/exe").parent_path(); }

TEST(WmaSetting, PresetsAskForQualityLevels) {
  struct Case {
    int quality, VBR, value;
    bool vbr;
  } cases[] = {{128, 0, 10, true}, {128, 1, 25, true}, {128, 2, 50, true}, {128, 3, 75, true},
               {128, 4, 90, true}, {192, -1, 192, false}, {64, -1, 64, false}};
  for (const Case& c : cases) {
    const TWmaSetting s = WmaSettingFor(c.quality, c.VBR);
    EXPECT_EQ(s.value, c.value) << c.VBR;
    EXPECT_EQ(s.vbr, c.vbr) << c.VBR;
  }
}

TEST(WmaLibrary, LoaderNeedsAllFiveEntryPoints) {
  UnloadWmaLibrary();
  test::TempDir dir;
  DebugCapture capture;
  EXPECT_FALSE(LoadWmaLibrary(dir.Path().string()));
  fs::copy_file("/lib/x86_64-linux-gnu/libm.so.6", dir / kWmaLibraryName);
  EXPECT_FALSE(LoadWmaLibrary(dir.Path().string()));
  EXPECT_TRUE(capture.Contains("Missing export InitWMA"));
  EXPECT_EQ(MakeOutputWriter(4), nullptr);
  // Without the library a record cannot start and names no file.
  TWMARecord record;
  EXPECT_FALSE(record.Create(0, 128, 44100, -1, nullptr));
  record.Start("x.wma");
  EXPECT_EQ(record.track, -1);
  EXPECT_EQ(record.FileName, "?");
}

class WmaWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(ProgramFolderOfTest() / kWmaLibraryName)) GTEST_SKIP() << "libWmaforge64.so not built";
    ASSERT_TRUE(LoadWmaLibrary(ProgramFolderOfTest().string()));
  }
  void TearDown() override { UnloadWmaLibrary(); }
  TWriterParams Params(const fs::path& path, int rate) {
    TWriterParams p;
    p.FileName = p.WritePath = path.string();
    p.SampleRate = rate;
    p.VBRPreset = -1;
    p.BitrateKbs = 128;
    p.Slot = 0;
    p.Pcm = pcm_.data();
    return p;
  }
  test::TempDir dir_;
  std::array<TShortStereoSample, 2048> pcm_{};
};

TEST_F(WmaWriterTest, WritesAnAsfFileThroughTheLibrary) {
  auto writer = MakeOutputWriter(4);
  ASSERT_NE(writer, nullptr);
  EXPECT_FALSE(writer->WritesThroughStream());
  const fs::path path = dir_ / "song.wma";
  ASSERT_TRUE(writer->Prepare(Params(path, 44100)));
  for (int b = 0; b < 20; ++b) {
    for (int i = 0; i < 2048; ++i) {
      const auto v = static_cast<int16_t>(12000 * std::sin(0.06 * (b * 2048 + i)));
      pcm_[static_cast<size_t>(i)] = {v, static_cast<int16_t>(-v)};
    }
    ASSERT_TRUE(writer->DoOutput(2048));
  }
  ASSERT_TRUE(writer->Done(20 * 2048 * 4));
  const std::string bytes = test::ReadWholeFile(path);
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8));  // ASF header object
}

// A rate the encoder cannot take makes Prepare fail instead of leaving a broken file.
TEST_F(WmaWriterTest, RefusedRateFailsPrepare) {
  auto writer = MakeOutputWriter(4);
  ASSERT_NE(writer, nullptr);
  EXPECT_FALSE(writer->Prepare(Params(dir_ / "hi.wma", 96000)));
  EXPECT_FALSE(fs::exists(dir_ / "hi.wma"));
}

}  // namespace
}  // namespace sv
