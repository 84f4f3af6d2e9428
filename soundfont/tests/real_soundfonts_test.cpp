// The Debian GM SoundFonts: the preset list of sonavell-sfinfo equals an independent reading,
// and a packed TimGM6mb gives the same frames and checksum as the original.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "common/testsupport/test_support.h"
#include "platform/folders.h"
#include "soundfont/sfvx_writer.h"
#include "soundfont/tests/independent_reader.h"

namespace sv {
namespace {

const char* const kFluid = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
const char* const kTim = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// status receives the raw value of pclose, not the exit code: 0 means success, other values need
// WEXITSTATUS, and it is -1 if popen failed.
std::string RunSfinfo(const std::string& args, int* status) {
  // The tool is taken from the program's own folder. Its stderr is merged into the pipe so that
  // error messages can be searched too; args must already be quoted for the shell.
  const std::string cmd = "'" + ProgramFolder() + "/sonavell-sfinfo' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n = 0;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  *status = p ? pclose(p) : -1;
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // getline yields no empty line after a final newline, so back() is the last line printed.
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(RealSoundFonts, SfinfoListsWhatAnIndependentReaderLists) {
  int tried = 0;
  for (const char* path : {kFluid, kTim}) {
    if (!std::filesystem::exists(path)) continue;
    ++tried;
    int status = 0;
    std::vector<std::string> lines = Lines(RunSfinfo(std::string("'") + path + "'", &status));
    ASSERT_EQ(status, 0) << path;
    const test::IndependentSf2 ind = test::ReadIndependently(test::ReadWholeFile(path));
    ASSERT_TRUE(ind.ok) << path;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "presets=" + std::to_string(ind.presets.size()) + " instruments=" +
                                std::to_string(ind.instruments) + " samples=" + std::to_string(ind.samples));
    // With the summary gone, the remaining lines must match in order and number.
    lines.pop_back();
    EXPECT_EQ(lines, ind.presets) << path;
  }
  // One installed font is enough for the test to count; it is skipped only when both are missing.
  if (tried == 0) GTEST_SKIP() << "no Debian SoundFonts installed";
}

TEST(RealSoundFonts, PackedTimGM6mbHasTheSameAudio) {
  if (!std::filesystem::exists(kTim)) GTEST_SKIP() << kTim << " not installed";
  test::TempDir dir;
  TSf2Riff sf(kTim);
  ASSERT_TRUE(sf.IsLoaded());
  const std::string packed = (dir / "tim.sfvx").string();
  ASSERT_EQ(WritePackedSoundFont(sf, packed, GuidFromContent(sf)), 0);
  int s1 = 0, s2 = 0;
  const std::vector<std::string> a = Lines(RunSfinfo(std::string("'") + kTim + "' --load-all", &s1));
  const std::vector<std::string> b = Lines(RunSfinfo("'" + packed + "' --load-all", &s2));
  ASSERT_EQ(s1, 0);
  ASSERT_EQ(s2, 0);
  ASSERT_FALSE(a.empty());
  // Without this check, two outputs that both lack the totals could still compare equal.
  EXPECT_EQ(a.back().rfind("frames=", 0), 0u) << a.back();
  EXPECT_EQ(a, b);
}

TEST(RealSoundFonts, SfinfoFailsCleanly) {
  test::TempDir dir;
  // The length 16 is needed because the literal holds zero bytes; without it the string would end
  // after \x10. The size field promises 16 bytes after itself, but only 8 follow.
  test::WriteWholeFile(dir / "bad.sf2", std::string("RIFF\x10\0\0\0sfbkLIST", 16));
  int status = 0;
  const std::string out = RunSfinfo("'" + (dir / "bad.sf2").string() + "'", &status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(out.find("not a usable SoundFont"), std::string::npos) << out;
  EXPECT_NE(RunSfinfo("'" + (dir / "missing.sf2").string() + "'", &status).find("Cannot open"), std::string::npos);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace sv
