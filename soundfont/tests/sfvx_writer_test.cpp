// Packing SoundFonts: the packed file reads back as the same model with the same audio, and a
// packed file's identity is stable.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "soundfont/sfvx_writer.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv {
namespace {

TEST(SfvxWriter, PackedFileReadsBackAsTheSameModel) {
  test::TempDir dir;
  test::Sf2Builder b = test::Sf2Builder::Simple(5000);
  b.samples.push_back(b.samples[0]);
  b.samples[1].frames.clear();  // a sample without frames
  b.samples[1].loopStart = b.samples[1].loopEnd = 0;
  b.presets.push_back({"Kit", 3, 128, {{{{41, 0}, {17, 30}}, {{0x81, 6, 50}}}}});
  const std::string src = (dir / "in.sf2").string();
  test::WriteWholeFile(src, b.Build());
  TSf2Riff in(src);
  const std::string guid = GuidFromContent(in);
  EXPECT_TRUE(IsStrictGuid(guid)) << guid;
  EXPECT_EQ(GuidFromContent(in), guid);
  const std::string out = (dir / "out.sfvx").string();
  ASSERT_EQ(WritePackedSoundFont(in, out, guid), 0);
  EXPECT_EQ(TSf2Riff::GetGUID(out), guid);
  TSf2Riff packed(out, (dir / "cache").string());
  ASSERT_TRUE(packed.IsLoaded()) << packed.ErrorText;
  EXPECT_TRUE(packed.IsVXFile);
  EXPECT_EQ(packed.AllSamples[0].NData, 1u);
  EXPECT_EQ(packed.AllSamples[1].NData, 0u);
  EXPECT_EQ(test::DescribeModel(packed), test::DescribeModel(in));
  // Another SoundFont gets another identity.
  b.samples[0].frames[7] ^= 1;
  test::WriteWholeFile(src, b.Build());
  TSf2Riff other(src);
  EXPECT_NE(GuidFromContent(other), guid);
}

// A sample whose audio cannot be loaded (here: beyond the SoundFont's memory bound) is not packed
// as silence: the packing fails and writes nothing. A target that cannot be written says why.
TEST(SfvxWriter, FailuresWriteNothingAndSayWhy) {
  test::TempDir dir;
  const std::string guid = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
  const std::string src = (dir / "shared.sf2").string();
  test::WriteWholeFile(src, test::SharedFramesSoundFont(1u << 17, 200));
  TSf2Riff in(src);
  ASSERT_TRUE(in.IsLoaded());
  const std::string out = (dir / "out.sfvx").string();
  DebugCapture capture;
  std::string reason;
  EXPECT_EQ(WritePackedSoundFont(in, out, guid, &reason), 31);
  EXPECT_EQ(reason.find("the audio of sample "), 0u) << reason;
  EXPECT_NE(reason.find(" cannot be loaded"), std::string::npos) << reason;
  EXPECT_FALSE(std::filesystem::exists(out));

  const std::string rich = (dir / "rich.sf2").string();
  test::WriteWholeFile(rich, test::Sf2Builder::Rich().Build());
  TSf2Riff good(rich);
  ASSERT_TRUE(good.IsLoaded());
  std::filesystem::create_directory(dir / "folder.sfvx");
  EXPECT_EQ(WritePackedSoundFont(good, (dir / "folder.sfvx").string(), guid, &reason), 1);
  EXPECT_EQ(reason, "Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.sfvx"));
}

}  // namespace
}  // namespace sv
