// Writing SoundFonts: the model read back equals the one written, the layout rules of the
// format, packed fonts written as standard ones, and failures that leave the target alone.
#include <gtest/gtest.h>

#include <cerrno>

#include "common/atomic_file.h"
#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "soundfont/sf2_riff.h"
#include "soundfont/tests/independent_reader.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv {
namespace {

using test::BZone;
using test::Range;
using test::Sf2Builder;

TEST(Sf2Writer, ModelSurvivesTheRoundTrip) {
  test::TempDir dir;
  const Sf2Builder b = Sf2Builder::Rich();
  for (bool packed : {false, true}) {
    const std::string src = (dir / (packed ? "in.sfvx" : "in.sf2")).string();
    test::WriteWholeFile(src, packed ? b.BuildPacked() : b.Build());
    TSf2Riff in(src, (dir / "cache").string());
    const std::string out = (dir / "out.sf2").string();
    ASSERT_EQ(in.WriteFile(out), 0);
    TSf2Riff back(out);
    ASSERT_TRUE(back.IsLoaded()) << back.ErrorText;
    EXPECT_EQ(test::DescribeModel(back), test::DescribeModel(in)) << packed;
    const test::IndependentSf2 ind = test::ReadIndependently(test::ReadWholeFile(out));
    ASSERT_TRUE(ind.ok);
    EXPECT_EQ(ind.presets, (std::vector<std::string>{"0:0 Piano", "128:0 Drums"}));
    EXPECT_EQ(ind.instruments, 2u);
    EXPECT_EQ(ind.samples, 2u);
    // Every sample's frames are followed by 32 zero frames.
    const std::string& smpl = ind.chunks.at("smpl");
    ASSERT_EQ(smpl.size(), 2u * 2 * (300 + 32));
    EXPECT_EQ(smpl.substr(600, 64), std::string(64, '\0'));
    std::string frames;
    for (int16_t f : b.samples[0].frames) frames.append(reinterpret_cast<const char*>(&f), 2);
    EXPECT_EQ(smpl.substr(0, 600), frames);
  }
}

TEST(Sf2Writer, LayoutRules) {
  test::TempDir dir;
  Sf2Builder b = Sf2Builder::Simple();
  b.presets[0].zones[0].gens = {{41, 0}, {17, 100}, Range(43, 1, 50)};
  b.info = {{"irom", "NONE"}, {"ICOP", "Abcde"}, {"IENG", "Abcdef"}};
  const std::string src = (dir / "in.sf2").string();
  test::WriteWholeFile(src, b.Build());
  TSf2Riff in(src);
  ASSERT_EQ(in.WriteFile((dir / "out").string()), 0);  // ".sf2" is added
  const std::string out = test::ReadWholeFile(dir / "out.sf2");
  const test::IndependentSf2 ind = test::ReadIndependently(out);
  ASSERT_TRUE(ind.ok);
  EXPECT_EQ(ind.chunks.at("IPRD"), std::string("Phonaris Mirto\0\0", 16));
  EXPECT_EQ(ind.chunks.at("ISFT"), std::string("Phonaris Mirto\0\0", 16));
  EXPECT_EQ(ind.chunks.count("irom"), 0u);
  EXPECT_EQ(ind.chunks.at("ICOP"), std::string("Abcde\0", 6));
  EXPECT_EQ(ind.chunks.at("IENG"), std::string("Abcdef\0\0", 8));
  EXPECT_EQ(ind.chunks.at("INAM"), std::string("out.sf2\0", 8));
  EXPECT_FALSE(ind.chunks.at("ICRD").empty());
  const std::string& pgen = ind.chunks.at("pgen");
  ASSERT_EQ(pgen.size(), 4u * 4);
  EXPECT_EQ(pgen[0], 43);
  EXPECT_EQ(pgen[4], 17);
  EXPECT_EQ(pgen[8], 41);
  EXPECT_EQ(pgen.substr(12), std::string(4, '\0'));
  EXPECT_EQ(ind.chunks.at("phdr").substr(38, 3), "EOD");
  EXPECT_EQ(ind.chunks.at("inst").substr(22, 3), "EOI");
  EXPECT_EQ(ind.chunks.at("shdr").substr(46, 3), "EOS");
}

TEST(Sf2Writer, FailuresLeaveTheTargetUntouched) {
  test::TempDir dir;
  const std::string src = (dir / "in.sf2").string();
  test::WriteWholeFile(src, Sf2Builder::Simple().Build());
  const std::string original = test::ReadWholeFile(src);
  {
    TSf2Riff in(src);
    InjectRenameFailureForTesting(true);
    const int r = in.WriteFile();
    InjectRenameFailureForTesting(false);
    EXPECT_EQ(r, 17);
    EXPECT_EQ(in.WriteError, src + ": Input/output error");
    EXPECT_EQ(test::ReadWholeFile(src), original);
    // A disk that fills up on the way: result 1 with the reason, the old file as it was.
    InjectWriteFailureForTesting(ENOSPC, 100);
    EXPECT_EQ(in.WriteFile(), 1);
    InjectWriteFailureForTesting(0);
    EXPECT_EQ(in.WriteError, src + ": No space left on device");
    EXPECT_EQ(test::ReadWholeFile(src), original);
  }
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"in.sf2"});  // no temporary file stays behind
  // No sample data at all: result 2, nothing written.
  Sf2Builder empty = Sf2Builder::Simple(0);
  test::WriteWholeFile(dir / "e.sf2", empty.Build());
  TSf2Riff e((dir / "e.sf2").string());
  EXPECT_EQ(e.WriteFile((dir / "x.sf2").string()), 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "x.sf2"));
  // A packed SoundFont is written beside itself, never over itself.
  test::WriteWholeFile(dir / "p.sfvx", Sf2Builder::Simple().BuildPacked());
  const std::string packedBytes = test::ReadWholeFile(dir / "p.sfvx");
  TSf2Riff packed((dir / "p.sfvx").string(), (dir / "cache").string());
  EXPECT_EQ(packed.WriteFile(), 0);
  EXPECT_EQ(test::ReadWholeFile(dir / "p.sfvx"), packedBytes);
  EXPECT_TRUE(TSf2Riff((dir / "p.sf2").string()).IsLoaded());
  // Writing over the loaded file itself replaces it with the new one.
  TSf2Riff self(src);
  EXPECT_EQ(self.WriteFile(), 0);
  TSf2Riff again(src);
  EXPECT_EQ(test::DescribeModel(again), test::DescribeModel(self));
}

}  // namespace
}  // namespace sv
