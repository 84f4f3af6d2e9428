// Opening SoundFonts of both forms: the chunk walk, INFO strings, form checks and GetGUID.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "soundfont/sf2_riff.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv {
namespace {

using test::Sf2Builder;

// Writes SoundFonts built in code to a temporary folder, opens them with TSf2Riff and checks what
// the object reports. In most tests the bytes go from Sf2Builder through Write to the constructor,
// after which the tests look at IsLoaded, ErrorText and the public fields. Some tests first edit
// the built bytes and then correct the enclosing RIFF and LIST sizes, since a chunk walk depends
// on them. The last tests call the static GetGUID and the GUID checks that turn an identity into a
// cache file name.
struct Fixture {
  test::TempDir dir;
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    test::WriteWholeFile(path, bytes);
    return path;
  }
};

TEST(Sf2Reader, ReadsInfoAndCounts) {
  Fixture f;
  Sf2Builder b = Sf2Builder::Simple();
  // The unknown id XXXX stands before IENG, so IENG can be read only if the walk steps over the
  // unknown chunk by its size.
  b.info = {{"ICOP", "Rights"}, {"ISFT", "Maker"}, {"CRC3", "1234"}, {"XXXX", "skipped"}, {"IENG", "Eng"}};
  TSf2Riff sf(f.Write("My.Font.sf2", b.Build()));
  ASSERT_TRUE(sf.IsLoaded()) << sf.ErrorText;
  EXPECT_FALSE(sf.IsVXFile);
  EXPECT_EQ(sf.INAM, "Test");
  EXPECT_EQ(sf.ICOP, "Rights");
  EXPECT_EQ(sf.ISFT, "Maker");
  EXPECT_EQ(sf.IENG, "Eng");
  EXPECT_EQ(sf.CRC3, "1234");
  EXPECT_EQ(sf.GUID, "My.Font");  // the name without folder and last extension
  EXPECT_EQ(sf.ifil.wMajor, 2);
  EXPECT_EQ(sf.ifil.wMinor, 1);
  EXPECT_EQ(sf.numPresets, 1);
  EXPECT_EQ(sf.numInsts, 1);
  EXPECT_EQ(sf.numSmpls, 1);
  EXPECT_EQ(sf.AllPresets[0].PresetName, "Piano");
  EXPECT_EQ(sf.AllSamples[0].SName, "Sine");
  EXPECT_GT(sf.SampleFPos, 0u);
}

TEST(Sf2Reader, InfoStringStopsAtFirstZero) {
  Fixture f;
  Sf2Builder b = Sf2Builder::Simple();
  // The explicit length 9 keeps the zeros in the string; without it the constructor would stop
  // after "Piano" and nothing would be tested.
  b.info = {{"IPRD", std::string("Piano\0\0\0\0", 9)}};  // stored with its terminator: length 10
  TSf2Riff sf(f.Write("a.sf2", b.Build()));
  EXPECT_EQ(sf.IPRD, "Piano");
}

TEST(Sf2Reader, FormFollowsTheExtension) {
  Fixture f;
  const Sf2Builder b = Sf2Builder::Simple();
  const struct {
    const char* name;
    bool packedBytes;
    bool loads;
  } cases[] = {
      {"x.SFVX", true, true}, {"x.sfvx", true, true}, {"x.sf2", true, false}, {"y.sfvx", false, false}, {"y.sf2", false, true}};
  // The extension, in either case of letters, names the form the content must have. A file with
  // sound content but the other form's extension is refused, and the error mentions the form.
  for (const auto& c : cases) {
    TSf2Riff sf(f.Write(c.name, c.packedBytes ? b.BuildPacked() : b.Build()));
    EXPECT_EQ(sf.IsLoaded(), c.loads) << c.name;
    if (!c.loads) {
      EXPECT_NE(sf.ErrorText.find("form"), std::string::npos) << sf.ErrorText;
    }
  }
}

TEST(Sf2Reader, MissingFileAndNonRiffFail) {
  Fixture f;
  // The capture has to exist before the files are opened, as the message it is asked for is given
  // while the second one is read.
  DebugCapture cap;
  TSf2Riff missing((f.dir / "none.sf2").string());
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_NE(missing.ErrorText.find("Cannot open"), std::string::npos);
  TSf2Riff text(f.Write("t.sf2", "this is not a SoundFont at all"));
  EXPECT_FALSE(text.IsLoaded());
  EXPECT_EQ(text.ErrorText, "not a RIFF file");
  EXPECT_TRUE(cap.Contains("not a RIFF file"));
}

// The 24-bit extension chunk is skipped only for version 2.04; it holds one byte per frame, so an
// odd frame count gives it an odd size and a pad byte.
TEST(Sf2Reader, Sm24OnlyFor204) {
  Fixture f;
  for (uint16_t minor : {4, 1}) {
    Sf2Builder b = Sf2Builder::Simple(5);
    b.ifilMinor = minor;
    std::string bytes = b.Build();
    const size_t smpl = test::FindChunk(bytes, "smpl");
    // FindChunk gives the offset of the data, so the size field starts 4 bytes before it. Two
    // bytes of it are enough for five frames, and the masks keep a signed char from extending its
    // sign.
    const uint32_t smplSize = static_cast<uint32_t>(bytes[smpl - 4] & 0xFF) | (bytes[smpl - 3] & 0xFF) << 8;
    const std::string sm24 = std::string("sm24") + std::string("\x05\0\0\0", 4) + std::string(5 + 1, '\0');
    // The new chunk of 4 + 4 + 6 = 14 bytes goes directly behind the smpl data, which needs no pad
    // byte because 16-bit frames give an even size. The list size field lies 16 bytes before that
    // data, ahead of "sdta" and the smpl tag and size; the 12 added to it below counts those last
    // three.
    bytes.insert(smpl + smplSize, sm24);
    test::Patch32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    // The sdta list size grows by the inserted chunk.
    test::Patch32(bytes, smpl - 16, smplSize + 12 + static_cast<uint32_t>(sm24.size()));
    TSf2Riff sf(f.Write("s.sf2", bytes));
    EXPECT_EQ(sf.IsLoaded(), minor == 4) << minor;
  }
}

// An INFO sub-chunk of odd size is followed by its pad byte, as RIFF has it.
TEST(Sf2Reader, OddInfoSubChunksAreFollowedByTheirPadByte) {
  Fixture f;
  for (const bool packed : {false, true}) {
    Sf2Builder b = Sf2Builder::Simple();
    b.guid = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
    std::string bytes = packed ? b.BuildPacked() : b.Build();
    // Offset 24 is the first INFO sub-chunk only if the list directly follows the 12-byte RIFF
    // header: list tag at 12, size at 16, type at 20.
    ASSERT_EQ(bytes.substr(20, 4), "INFO");
    const std::string odd = std::string("ICMT\x03\0\0\0", 8) + "abc" + std::string(1, '\0');
    bytes.insert(24, odd);
    // The list grows by 12: tag, size, three characters and the pad byte, though the sub-chunk's
    // own size says 3.
    test::Patch32(bytes, 16, static_cast<uint32_t>((bytes[16] & 0xFF) | (bytes[17] & 0xFF) << 8) + 12);
    test::Patch32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    const std::string path = f.Write(packed ? "odd.sfvx" : "odd.sf2", bytes);
    TSf2Riff sf(path);
    ASSERT_TRUE(sf.IsLoaded()) << sf.ErrorText;
    EXPECT_EQ(sf.ICMT, "abc");
    // INAM now comes after the odd chunk. A walk that missed the pad byte would be one byte off
    // here and lose it.
    EXPECT_EQ(sf.INAM, "Test");
    EXPECT_EQ(sf.numPresets, 1);
    if (packed) {
      EXPECT_EQ(TSf2Riff::GetGUID(path), *b.guid);
    }
  }
}

TEST(Sf2Reader, FifoIsRefusedWithoutWaiting) {
  Fixture f;
  const auto fifo = f.dir / "fifo.sf2";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer appears. None does here, so a plain
  // blocking open would hang the test instead of failing it.
  TSf2Riff sf(fifo.string());
  EXPECT_FALSE(sf.IsLoaded());
  EXPECT_NE(sf.ErrorText.find("Not a regular file"), std::string::npos) << sf.ErrorText;
}

TEST(Sf2Reader, PhdrCountAndRemainderBytes) {
  Fixture f;
  Sf2Builder b = Sf2Builder::Simple();
  for (int i = 1; i < 4; ++i) b.presets.push_back({"P" + std::to_string(i), static_cast<uint16_t>(i), 0, {}});
  // Four presets and the closing record make five records, 190 bytes in all, and the closing
  // record must not be counted as a preset.
  TSf2Riff sf(f.Write("p.sf2", b.Build()));  // 38 x 5 bytes of phdr
  EXPECT_EQ(sf.numPresets, 4);
  ASSERT_EQ(sf.AllPresets.size(), 4u);
  EXPECT_EQ(sf.AllPresets[3].PresetName, "P3");
}

TEST(Sf2Reader, PackedWithoutSampleListReadsPdtaAfterInfo) {
  Fixture f;
  Sf2Builder b = Sf2Builder::Simple();
  b.samples[0].compressed = false;
  std::string bytes = b.BuildPacked();
  const size_t sdta = bytes.find(std::string("\x13\x32\xE7\xD5", 4));
  ASSERT_NE(sdta, std::string::npos);
  // The match is the list's type, which follows the 4-byte tag and 4-byte size, so the list starts
  // 8 bytes earlier. Header and content are cut out together, leaving pdta right behind INFO.
  const size_t listStart = sdta - 8;
  const uint32_t listSize = static_cast<uint8_t>(bytes[listStart + 4]) | static_cast<uint8_t>(bytes[listStart + 5]) << 8;
  bytes.erase(listStart, 8 + listSize);
  test::Patch32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
  TSf2Riff sf(f.Write("n.sfvx", bytes));
  ASSERT_TRUE(sf.IsLoaded()) << sf.ErrorText;
  EXPECT_EQ(sf.SampleFPos, 0u);
  EXPECT_EQ(sf.numPresets, 1);
}

TEST(Sf2Reader, GetGuidReadsOnlyPackedFiles) {
  Fixture f;
  Sf2Builder b = Sf2Builder::Simple();
  b.guid = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";
  EXPECT_EQ(TSf2Riff::GetGUID(f.Write("g.sfvx", b.BuildPacked())), *b.guid);
  // The builder still has the GUID set here, yet the standard form gives an empty string, as do a
  // packed file without a GUID and a missing file.
  EXPECT_EQ(TSf2Riff::GetGUID(f.Write("g.sf2", b.Build())), "");
  b.guid.reset();
  EXPECT_EQ(TSf2Riff::GetGUID(f.Write("h.sfvx", b.BuildPacked())), "");
  EXPECT_EQ(TSf2Riff::GetGUID((f.dir / "missing.sfvx").string()), "");
}

TEST(CacheFileName, OnlyStrictGuidsBecomePaths) {
  // Braces must come as a pair or not at all, and a single wrong character, such as the slash in
  // the last place, is enough for refusal. A refused GUID gives an empty path; an accepted one
  // keeps its braces and letter case in the file name.
  const struct {
    const char* guid;
    bool ok;
  } cases[] = {{"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", true},
               {"{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", true},
               {"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9", false},
               {"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}", false},
               {"../../../../etc/passwd", false},
               {"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F/", false},
               {"0A1B2C3D_4E5F-6071-8293-A4B5C6D7E8F9", false},
               {"SVLFreeSFVX GM", false},
               {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsStrictGuid(c.guid), c.ok) << c.guid;
    const std::string path = CacheFileForGuid("/cache/", c.guid);
    EXPECT_EQ(path, c.ok ? std::string("/cache/") + c.guid + ".xv" : "") << c.guid;
  }
  // Without a trailing slash on the folder one is put in; the loop above shows that an existing
  // one is not doubled.
  EXPECT_EQ(CacheFileForGuid("/cache", "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"),
            "/cache/0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.xv");
}

}  // namespace
}  // namespace sv
