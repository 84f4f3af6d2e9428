// Zips of the crash report and the checked unpacking of update packages.
#include "app/zip_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "program/tests/net_fixtures.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
using test::MakeZip;
using test::ReadWholeFile;
using test::TZipEntrySpec;
using test::WriteWholeFile;

// Folders are listed as well as files, and a link to a folder is named but not entered. The names
// are sorted because the iteration order is unspecified.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder)) names.push_back(e.path().lexically_relative(folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ZipArchive, OneDeflatedFile) {
  // Five thousand equal characters deflate to far less than the archive's headers add, so the size
  // check below holds.
  const std::string text(5000, 'r');
  const auto zip = ZipOfOneFile("host_2024-03-05_07;08;09.txt", text);
  ASSERT_TRUE(zip.has_value());
  std::map<std::string, int> methods;
  const auto entries = test::ReadZip(*zip, &methods);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.at("host_2024-03-05_07;08;09.txt"), text);
  EXPECT_EQ(methods.at("host_2024-03-05_07;08;09.txt"), ZIP_CM_DEFLATE);
  EXPECT_LT(zip->size(), text.size());
}

// Dots count only when they make up a whole path component: "x..y" and "..." pass while "a/.."
// does not. A single slash at the end names a folder, but an empty component, as in "a//b", is
// refused.
TEST(ZipArchive, EntryNames) {
  for (const char* good : {"a", "a/b.txt", "dir/", "a/b/c", "x..y", "...", ".hidden"})
    EXPECT_TRUE(ZipEntryNameAllowed(good)) << good;
  for (const char* bad : {"", "/abs", "../x", "a/../../x", "a/..", "a\\..\\b", "C:x", "c:/x", "a//b", "./a", "a/./b", "/"})
    EXPECT_FALSE(ZipEntryNameAllowed(bad)) << bad;
}

TEST(ZipArchive, UnpacksOverTheOldFiles) {
  test::TempDir dir;
  const fs::path folder = dir / "data";
  fs::create_directories(folder / "sub");
  WriteWholeFile(folder / "UpdateSonavell64.sh", "old script");
  WriteWholeFile(folder / "keep.txt", "untouched");
  // "sub" is already on disk and "new/" has an entry of its own, but "new/deeper" has neither, so
  // unpacking must create it from the file's path.
  WriteWholeFile(dir / "p.zip", MakeZip({{"UpdateSonavell64.sh", "echo new"}, {"sub/a.txt", "A"}, {"new/", ""},
                                         {"new/deeper/b.txt", "B"}}));
  ASSERT_TRUE(UnpackZipChecked(dir / "p.zip", folder.string() + "/"));
  EXPECT_EQ(ReadWholeFile(folder / "UpdateSonavell64.sh"), "echo new");
  EXPECT_EQ(ReadWholeFile(folder / "sub/a.txt"), "A");
  EXPECT_EQ(ReadWholeFile(folder / "new/deeper/b.txt"), "B");
  EXPECT_EQ(ReadWholeFile(folder / "keep.txt"), "untouched");
  // The complete list also shows that no temporary file stayed behind.
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"UpdateSonavell64.sh", "keep.txt", "new", "new/deeper",
                                                        "new/deeper/b.txt", "sub", "sub/a.txt"}));
  EXPECT_TRUE(ZipHoldsFile(dir / "p.zip", "UpdateSonavell64.sh"));
  // The whole entry name has to match: the archive holds "sub/a.txt", which does not count as
  // "a.txt".
  EXPECT_FALSE(ZipHoldsFile(dir / "p.zip", "a.txt"));
}

TEST(ZipArchive, RefusedBeforeAnyFileIsWritten) {
  struct Case {
    const char* name;
    std::vector<TZipEntrySpec> entries;
    TUnpackLimits limits;
    // Both names must have the same length, as "ok.tx2" and "ok.txt" do, or the offsets and name
    // lengths recorded in the archive would no longer fit.
    std::string renamedFrom = {}, renamedTo = {};  // patched in the archive's bytes (libzip adds no twins)
  };
  std::vector<TZipEntrySpec> many;
  for (int i = 0; i < 1001; ++i) many.push_back({"f" + std::to_string(i), "x"});
  // Apart from the long list, each case starts with a harmless entry, which an unpacker that
  // checks and writes entry by entry would already have written. In the size case each file's 600
  // bytes fit the limit of 1000, but their sum of 1200 does not.
  const std::vector<Case> cases = {
      {"parent", {{"ok.txt", "1"}, {"../x", "2"}}, {}},
      {"absolute", {{"ok.txt", "1"}, {"/abs", "2"}}, {}},
      {"backslashes", {{"ok.txt", "1"}, {"a\\..\\b", "2"}}, {}},
      {"drive letter", {{"ok.txt", "1"}, {"C:evil", "2"}}, {}},
      {"link", {{"ok.txt", "1"}, {"lnk", "/etc/passwd", true}}, {}},
      {"duplicate", {{"ok.txt", "1"}, {"ok.tx2", "2"}}, {}, "ok.tx2", "ok.txt"},
      {"file and folder", {{"ok.txt", "1"}, {"ok.txt/x", "2"}}, {}},
      {"too many", many, {}},
      {"too large", {{"ok.txt", std::string(600, 'a')}, {"b.txt", std::string(600, 'b')}}, {1000, 1000}},
      {"a link on disk", {{"ok.txt", "1"}, {"linked/x", "2"}}, {}},
      {"a folder on disk", {{"ok.txt", "1"}, {"sub", "2"}}, {}},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const fs::path folder = dir / "data";
    fs::create_directories(folder / "sub");
    fs::create_directory(dir / "outside");
    // The link leads out of the target folder, so writing "linked/x" through it would put a file
    // into "outside".
    fs::create_directory_symlink(dir / "outside", folder / "linked");
    std::string bytes;
    try {
      bytes = MakeZip(c.entries);
      // A zip stores each name twice, in the entry's local header and in the central directory, so
      // the loop replaces until none is left. It ends because the new name does not contain the
      // old one.
      for (size_t at; !c.renamedFrom.empty() && (at = bytes.find(c.renamedFrom)) != std::string::npos;)
        bytes.replace(at, c.renamedFrom.size(), c.renamedTo);
    } catch (const std::exception& e) {
      // An archive that cannot be built fails the test but lets the remaining cases run.
      ADD_FAILURE() << c.name << ": " << e.what();
      continue;
    }
    WriteWholeFile(dir / "p.zip", bytes);
    // A fresh capture for each case makes every refusal write its own debug line.
    DebugCapture debug;
    EXPECT_FALSE(UnpackZipChecked(dir / "p.zip", folder, c.limits)) << c.name;
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"linked", "sub"})) << c.name;
    EXPECT_TRUE(fs::is_empty(dir / "outside")) << c.name;
    EXPECT_FALSE(debug.Lines().empty()) << c.name;
  }
}

TEST(ZipArchive, AFailureMidwayLeavesTheOldFilesAndNoTemporaries) {
  test::TempDir dir;
  const fs::path folder = dir / "data";
  fs::create_directories(folder);
  WriteWholeFile(folder / "a.txt", "old a");
  WriteWholeFile(folder / "b.txt", "old b");
  // The second entry's stored bytes are damaged: its checksum fails while it is read.
  std::string bytes = MakeZip({{"a.txt", "new a"}, {"new/c.txt", "new c"}, {"b.txt", "BBBBBBBBBBBBBBBBBBBB", false, true}});
  // The text can be found in the archive only because this entry is stored without compression.
  const size_t at = bytes.find("BBBBBBBBBBBBBBBBBBBB");
  ASSERT_NE(at, std::string::npos);
  // Changing one byte keeps the length at 20, so the sizes still agree and only the checksum can
  // tell.
  bytes[at + 3] = 'X';
  WriteWholeFile(dir / "p.zip", bytes);
  EXPECT_FALSE(UnpackZipChecked(dir / "p.zip", folder));
  // The folder "new", needed by an entry before the damaged one, must be gone too.
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(ReadWholeFile(folder / "a.txt"), "old a");
  EXPECT_EQ(ReadWholeFile(folder / "b.txt"), "old b");
}

}  // namespace
}  // namespace sv
