/*
 * Checks TReadFile and ReadRegularFile on real entries of a temporary folder. A failed Open must
 * leave the object closed, with the bare cause in Reason and the path added in Error, and
 * ReadRegularFile must report that same message. The reading tests cover offsets near the end and
 * a size limit.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/read_file.h"
#include "common/testsupport/test_support.h"

namespace sv {
namespace {

TEST(ReadFile, TakesRegularFilesOnlyAndSaysWhy) {
  test::TempDir dir;
  const auto fifo = dir / "song.mid";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;
  };
  // A FIFO without a writer would block a plain open for ever.
  const Case cases[] = {{fifo.string(), "Not a regular file"},
                        {dir.Path().string(), "Is a directory"},
                        {(dir / "missing.sf2").string(), "No such file or directory"}};
  for (const Case& c : cases) {
    TReadFile f;
    EXPECT_FALSE(f.Open(c.path)) << c.path;
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.Reason(), c.reason) << c.path;
    EXPECT_EQ(f.Error(), "Cannot open file \"" + c.path + "\". " + c.reason);
    std::string text, error;
    EXPECT_FALSE(ReadRegularFile(c.path, 100, text, error));
    EXPECT_EQ(error, f.Error());
  }
}

TEST(ReadFile, ReadsAtOffsetsAndRefusesFilesOverTheLimit) {
  test::TempDir dir;
  const auto path = dir / "a.bin";
  test::WriteWholeFile(path, "0123456789");
  TReadFile f;
  ASSERT_TRUE(f.Open(path.string()));
  EXPECT_EQ(f.Size(), 10u);
  char buf[8] = {};
  // Eight bytes are asked for at offset 6 of ten, so only four are left to read.
  EXPECT_EQ(f.ReadAt(6, buf, sizeof buf), 4u);  // short at the end
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_EQ(f.ReadAt(10, buf, 1), 0u);

  std::string text, error;
  EXPECT_TRUE(ReadRegularFile(path.string(), 10, text, error));
  EXPECT_EQ(text, "0123456789");
  // A limit equal to the size still reads the file, one byte less refuses it. The text held the
  // ten digits from the call before, so the refusal must also clear it.
  EXPECT_FALSE(ReadRegularFile(path.string(), 9, text, error));
  EXPECT_NE(error.find("larger than 9 bytes"), std::string::npos) << error;
  EXPECT_TRUE(text.empty());
}

TEST(ReadFile, AFileWithoutReadPermissionIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  test::TempDir dir;
  const auto path = dir / "locked.ini";
  test::WriteWholeFile(path, "[A]\n");
  // TempDir can still remove the file, as deleting it needs rights on the folder, not on the file.
  std::filesystem::permissions(path, std::filesystem::perms::none);
  TReadFile f;
  EXPECT_FALSE(f.Open(path.string()));
  EXPECT_EQ(f.Reason(), "Permission denied");
}

}  // namespace
}  // namespace sv
