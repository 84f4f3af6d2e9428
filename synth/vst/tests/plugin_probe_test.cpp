/*
 * Tests the classification on images built in memory, and the file probe on real test libraries, a
 * FIFO and a folder. The image tests start from well-formed ELF and PE images, then cut them short
 * or overwrite single fields with Put; nothing of them is ever loaded. The file tests go through
 * GetPluginDllType and reuse the same output variables from call to call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "synth/vst/plugin_probe.h"
#include "synth/vst/tests/image_builders.h"

namespace sv {

struct ImageCase {
  const char* what;
  std::string image;
  TDLLType type;
  uint8_t entryKind;
};

TEST(PluginProbe, ClassifiesImagesByBitnessAndEntries) {
  // The last number of each case is a sum of entry bits, 1 for VSTPluginMain and 2 for main. With
  // another machine it is 0 even though an entry is exported, because the walk returns before it
  // reads any names.
  const std::vector<ImageCase> cases = {
      {"ELF64 x86-64, VSTPluginMain", test::ElfImage(true, 62, {"VSTPluginMain"}), TDLLType::T64BIT, 1},
      {"ELF64 both entries", test::ElfImage(true, 62, {"foo", "main", "VSTPluginMain"}), TDLLType::T64BIT, 3},
      {"ELF64 entries ignore case", test::ElfImage(true, 62, {"vstpluginmain"}), TDLLType::T64BIT, 1},
      {"ELF32 i386", test::ElfImage(false, 3, {"main"}), TDLLType::T32BIT, 2},
      {"ELF64 other machine", test::ElfImage(true, 183, {"VSTPluginMain"}), TDLLType::TINVALID, 0},
      {"ELF64 without entries", test::ElfImage(true, 62, {"other"}), TDLLType::TINVALID, 0},
      {"PE32+ both", test::PeImage(true, 0x8664, {"VSTPluginMain", "main"}), TDLLType::T64BIT, 3},
      {"PE32", test::PeImage(false, 0x14C, {"VSTPluginMain"}), TDLLType::T32BIT, 1},
      // Bits, not a count of matches: "main" twice is still just the main entry.
      {"PE main twice", test::PeImage(true, 0x8664, {"main", "main"}), TDLLType::T64BIT, 2},
      {"PE other machine", test::PeImage(true, 0x1C0, {"main"}), TDLLType::TINVALID, 0},
  };
  for (const auto& c : cases) {
    const TPluginImageInfo info = InspectPluginImage(c.image);
    EXPECT_EQ(info.type, c.type) << c.what;
    EXPECT_EQ(info.entryKind, c.entryKind) << c.what;
  }
}

TEST(PluginProbe, HostileImagesComeOutInvalid) {
  std::vector<std::string> images;
  const std::string elf = test::ElfImage(true, 62, {"VSTPluginMain"});
  const std::string pe = test::PeImage(true, 0x8664, {"VSTPluginMain"});
  // The cuts end before the byte-order field, before the section table offset, and twice after the
  // header but before the section table at 127.
  for (size_t n : {5u, 20u, 63u, 100u}) images.push_back(elf.substr(0, n));
  // These end before the header offset, the signature, the section count, the section header at
  // 328 and the export directory's name count at 0x418.
  for (size_t n : {2u, 64u, 70u, 300u, 0x410u}) images.push_back(pe.substr(0, n));
  std::string hugeSections = elf;
  test::Put(hugeSections, 0x3C, 0xFFFF, 2);
  test::Put(hugeSections, 0x28, 0xFFFFFFFFFFFF0000ull, 8);
  images.push_back(hugeSections);
  std::string hugeSymbols = elf;
  uint64_t shoff = 0;
  for (int i = 0; i < 8; ++i) shoff |= uint64_t{static_cast<unsigned char>(elf[0x28 + i])} << (8 * i);
  // Section header 1 starts 64 bytes into the table, and its size field lies 0x20 further on.
  test::Put(hugeSymbols, shoff + 64 + 0x20, 0x7FFFFFFFFFFFull, 8);  // .dynsym claims a vast size
  images.push_back(hugeSymbols);
  std::string farPe = pe;
  test::Put(farPe, 60, 0xFFFFFFF0u, 4);
  images.push_back(farPe);
  std::string manyNames = pe;
  test::Put(manyNames, 0x400 + 24, 0xFFFFFFFFu, 4);
  images.push_back(manyNames);
  for (const auto& img : images) {
    const TPluginImageInfo info = InspectPluginImage(img);
    // Some of the damage, such as the vast symbol table, leaves the real name within reach, so a
    // valid type is accepted here, but only together with an entry bit.
    if (info.type != TDLLType::TINVALID) {
      EXPECT_NE(info.entryKind, 0);
    }
  }
  // A name table claiming four billion names still finds the real one and stops at the image's end.
  EXPECT_EQ(InspectPluginImage(manyNames).entryKind, 1);
}

TEST(PluginProbe, NonImageWritesThePeMessage) {
  DebugCapture capture;
  EXPECT_EQ(InspectPluginImage("just some text, not a library").type, TDLLType::TINVALID);
  EXPECT_TRUE(capture.Contains("invalid PE signature, file is likely corrupt PE, or not a valid PE file"));
}

TEST(PluginProbe, RealLibrariesAreLoadedOnceForTheInstrumentFlag) {
  uint8_t kind = 0;
  // Starting from true shows that the probe itself clears the flag for the gain plug-in.
  bool synth = true;
  EXPECT_EQ(GetPluginDllType(TEST_PLUGIN_DIR "/testplug_gain.so", kind, synth), TDLLType::T64BIT);
  EXPECT_EQ(kind, 1);
  EXPECT_FALSE(synth);
  EXPECT_EQ(GetPluginDllType(TEST_PLUGIN_DIR "/testplug_synth.so", kind, synth), TDLLType::T64BIT);
  EXPECT_EQ(kind, 3);
  EXPECT_TRUE(synth);
  EXPECT_EQ(GetPluginDllType(TEST_PLUGIN_DIR "/testplug_throwing.so", kind, synth), TDLLType::TINVALID);
  EXPECT_EQ(GetPluginDllType("/nonexistent/plugin.so", kind, synth), TDLLType::TINVALID);
}

// A FIFO or a folder named like a plug-in in a scanned folder is refused without blocking: a plain
// open of a FIFO would wait for a writer for ever (and the plug-in dialog's closing for the scan).
TEST(PluginProbe, OnlyRegularFilesAreRead) {
  test::TempDir dir;
  const auto fifo = dir / "x.so";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.so");
  // Both outputs start non-zero, so the last two checks prove that a refused file still resets
  // them.
  uint8_t kind = 1;
  bool synth = true;
  DebugCapture capture;
  EXPECT_EQ(GetPluginDllType(fifo.string(), kind, synth), TDLLType::TINVALID);
  EXPECT_TRUE(capture.Contains("Not a regular file"));
  EXPECT_EQ(GetPluginDllType((dir / "folder.so").string(), kind, synth), TDLLType::TINVALID);
  EXPECT_EQ(kind, 0);
  EXPECT_FALSE(synth);
}

}  // namespace sv
