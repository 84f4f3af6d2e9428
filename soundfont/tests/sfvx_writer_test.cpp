// Packing SoundFonts: the packed file reads back as the same model with the same audio, and a
// packed file's identity is stable and follows everything that makes the sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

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

// Two SoundFonts that differ in nothing but one value that changes the sound (a generator of an
// instrument or a preset, a modulator, a preset's number, a sample's header) never share an
// identity: a second pack would be refused as installed and read the first one's cache.
TEST(SfvxWriter, EachDifferenceInSoundGivesAnotherIdentity) {
  test::TempDir dir;
  auto guidOf = [&](const test::Sf2Builder& b) {
    const std::string path = (dir / "in.sf2").string();
    test::WriteWholeFile(path, b.Build());
    TSf2Riff sf(path);
    EXPECT_TRUE(sf.IsLoaded()) << sf.ErrorText;
    return GuidFromContent(sf);
  };
  const test::Sf2Builder base = test::Sf2Builder::Rich();
  const std::string baseGuid = guidOf(base);
  // Generators before the zone's sample or instrument, which comes last.
  auto before_last = [](test::BZone& z, test::BGen g) { z.gens.insert(z.gens.end() - 1, g); };
  struct Case {
    const char* what;
    std::function<void(test::Sf2Builder&)> change;
  } const cases[] = {
      {"an instrument's scale tuning", [&](auto& b) { before_last(b.insts[0].zones[1], {56, 50}); }},
      {"an instrument's release", [&](auto& b) { before_last(b.insts[0].zones[1], {38, static_cast<uint16_t>(-6000)}); }},
      {"an instrument's global pan", [&](auto& b) { b.insts[0].zones[0].gens[0].amount = 11; }},
      {"a preset's fine tuning", [&](auto& b) { before_last(b.presets[0].zones[0], {52, 10}); }},
      {"a preset's key range", [&](auto& b) { b.presets[0].zones[1].gens[2] = test::Range(43, 10, 21); }},
      {"a modulator's amount", [&](auto& b) { b.insts[0].zones[0].mods[0].amount = 961; }},
      {"a preset's program", [&](auto& b) { b.presets[1].program = 1; }},
      {"a sample's loop", [&](auto& b) { b.samples[0].loopEnd -= 1; }},
      {"a sample's root key", [&](auto& b) { b.samples[1].key = 61; }},
      {"a sample's rate", [&](auto& b) { b.samples[0].rate = 44100; }},
  };
  std::set<std::string> seen = {baseGuid};
  for (const Case& c : cases) {
    test::Sf2Builder b = base;
    c.change(b);
    const std::string guid = guidOf(b);
    EXPECT_TRUE(seen.insert(guid).second) << c.what << ": " << guid;
  }
  EXPECT_EQ(guidOf(base), baseGuid);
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
