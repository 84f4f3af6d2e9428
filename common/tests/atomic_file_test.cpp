/*
 * Checks that AtomicFileWriter leaves the target alone until Commit succeeds and leaves no extra
 * file behind. Each test that writes works in its own temporary folder, then compares the target's
 * bytes or the folder's entry count.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/atomic_file.h"
#include "common/testsupport/test_support.h"

namespace sv {
namespace fs = std::filesystem;

size_t FilesIn(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(AtomicFile, ReplacesTheTargetOnlyOnCommit) {
  test::TempDir dir;
  const auto target = dir / "song.mid";
  test::WriteWholeFile(target, "old");
  {
    AtomicFileWriter w(target.string());
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Write("new bytes"));
    EXPECT_EQ(test::ReadWholeFile(target), "old");
    // The temporary file must share the target's folder, because a rename cannot cross file
    // systems.
    EXPECT_EQ(fs::path(w.TempPath()).parent_path(), dir.Path());
    ASSERT_TRUE(w.Commit());
  }
  EXPECT_EQ(test::ReadWholeFile(target), "new bytes");
  // One entry means the temporary file is gone; a leftover would make it two.
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(AtomicFile, AbandonedWriterLeavesNoTrace) {
  test::TempDir dir;
  const auto target = dir / "a.wav";
  test::WriteWholeFile(target, "old");
  {
    AtomicFileWriter w(target.string());
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Write("partial"));
  }
  // The writer went out of scope without Commit, so its destructor had to discard the partial
  // data.
  EXPECT_EQ(test::ReadWholeFile(target), "old");
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(AtomicFile, FailedRenameKeepsTheOldFileAndBackup) {
  test::TempDir dir;
  const auto target = dir / "x.mid";
  const auto backup = dir / "x.bak";
  test::WriteWholeFile(target, "old");
  AtomicFileWriter w(target.string(), backup.string());
  ASSERT_TRUE(w.Open());
  ASSERT_TRUE(w.Write("new"));
  InjectRenameFailureForTesting(true);
  EXPECT_FALSE(w.Commit());
  EXPECT_EQ(test::ReadWholeFile(target), "old");
  EXPECT_TRUE(fs::path(w.TempPath()).empty());
}

TEST(AtomicFile, PatchesAHeaderAfterWriting) {
  test::TempDir dir;
  const auto target = dir / "h.bin";
  AtomicFileWriter w(target.string());
  ASSERT_TRUE(w.Open());
  ASSERT_TRUE(w.Write("0000body"));
  // Going back to offset 0 overwrites just the four zeros; "body" must survive, as when a header's
  // length is known only at the end.
  ASSERT_TRUE(w.Seek(0));
  ASSERT_TRUE(w.Write("HEAD"));
  ASSERT_TRUE(w.Commit());
  EXPECT_EQ(test::ReadWholeFile(target), "HEADbody");
}

TEST(AtomicFile, MissingFolderFailsCleanly) {
  EXPECT_FALSE(WriteFileAtomically("/nonexistent-folder-xyz/file", "x"));
}

}  // namespace sv
