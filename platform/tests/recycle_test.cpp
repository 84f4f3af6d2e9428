/*
 * Checks that recycling moves a file into a trash folder, with the content under files and a
 * .trashinfo record under info, and that a failure leaves the file where it was. Most tests pass a
 * home trash inside a temporary folder. The last one needs a second device at /dev/shm and uses
 * the real trash there, so it cleans up after itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cctype>

#include "common/testsupport/test_support.h"
#include "platform/recycle.h"

namespace sv {
namespace fs = std::filesystem;
namespace {

// Compares the header and the path exactly but the date only by its shape, as its value depends on
// when the test runs. A failed ASSERT leaves this helper only; the calling test goes on.
void ExpectTrashInfo(const fs::path& info, const std::string& encodedPath) {
  const std::string text = test::ReadWholeFile(info);
  const std::string head = "[Trash Info]\nPath=" + encodedPath + "\nDeletionDate=";
  ASSERT_EQ(text.substr(0, head.size()), head);
  // Local time as YYYY-MM-DDThh:mm:ss.
  std::string shape = text.substr(head.size());
  // Turns 2001-02-03T04:05:06 into dddd-dd-ddTdd:dd:dd. The cast is needed because isdigit is
  // undefined for negative char values.
  for (char& c : shape)
    if (std::isdigit(static_cast<unsigned char>(c))) c = 'd';
  EXPECT_EQ(shape, "dddd-dd-ddTdd:dd:dd\n") << text;
}

}  // namespace

TEST(Recycle, PathsArePercentEncoded) {
  // Encoding works byte by byte, so the two UTF-8 bytes of one letter become %C3%BC; the slashes
  // stay as separators.
  EXPECT_EQ(TrashPathEncode("/a b/\xC3\xBC%.mid"), "/a%20b/%C3%BC%25.mid");
  EXPECT_EQ(TrashPathEncode("/x/A-z_0.~"), "/x/A-z_0.~");
}

TEST(Recycle, MovesToTheHomeTrashWithUniqueNamesAndInfo) {
  test::TempDir dir;
  const fs::path trash = dir / "data" / "Trash";  // created with its parents on first use
  fs::create_directory(dir / "music");
  const fs::path song = dir / "music" / "my song.mid";
  test::WriteWholeFile(song, "first");
  ASSERT_TRUE(RecycleFileTo(song.string(), trash.string()));
  EXPECT_FALSE(fs::exists(song));
  EXPECT_EQ(test::ReadWholeFile(trash / "files" / "my song.mid"), "first");
  ExpectTrashInfo(trash / "info" / "my song.mid.trashinfo", TrashPathEncode(song.string()));

  // The second name is taken by a file without info: it stays, the third name is used.
  test::WriteWholeFile(trash / "files" / "my song (2).mid", "stray");
  test::WriteWholeFile(song, "second");
  // The detour through ".." must not reach the record: the Path expected below is that of the
  // plain song path.
  ASSERT_TRUE(RecycleFileTo((dir / "music" / ".." / "music" / "my song.mid").string(), trash.string()));
  EXPECT_EQ(test::ReadWholeFile(trash / "files" / "my song (2).mid"), "stray");
  EXPECT_FALSE(fs::exists(trash / "info" / "my song (2).mid.trashinfo"));
  EXPECT_EQ(test::ReadWholeFile(trash / "files" / "my song (3).mid"), "second");
  ExpectTrashInfo(trash / "info" / "my song (3).mid.trashinfo", TrashPathEncode(song.string()));
  EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(Recycle, ALinkGoesToTheTrashAsALink) {
  test::TempDir dir;
  test::WriteWholeFile(dir / "target.sf2", "data");
  fs::create_symlink(dir / "target.sf2", dir / "link.sf2");
  ASSERT_TRUE(RecycleFileTo((dir / "link.sf2").string(), (dir / "Trash").string()));
  EXPECT_TRUE(fs::is_symlink(dir / "Trash" / "files" / "link.sf2"));
  EXPECT_TRUE(fs::exists(dir / "target.sf2"));
}

TEST(Recycle, FailsWithoutDeleting) {
  test::TempDir dir;
  EXPECT_FALSE(RecycleFileTo((dir / "missing.mid").string(), (dir / "Trash").string()));
  // A record without its file would list something in the trash that is not there.
  EXPECT_FALSE(fs::exists(dir / "Trash" / "info" / "missing.mid.trashinfo"));

  // A home trash that cannot be made (its parent is a file) keeps files of its device.
  test::WriteWholeFile(dir / "notafolder", "");
  test::WriteWholeFile(dir / "keep.mid", "k");
  EXPECT_FALSE(RecycleFileTo((dir / "keep.mid").string(), (dir / "notafolder" / "Trash").string()));
  EXPECT_EQ(test::ReadWholeFile(dir / "keep.mid"), "k");
}

// A file on another device goes to that device's own trash, with a Path relative to its top.
TEST(Recycle, AFileOnAnotherDeviceGoesToItsDevicesTrash) {
  test::TempDir home;
  struct stat a {}, b {};
  // Two folders are on different devices when their st_dev differs; otherwise the home trash would
  // be used and the test would prove nothing.
  if (::stat(home.Path().c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev ||
      ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no writable second device at /dev/shm";
  const fs::path trash = fs::path("/dev/shm") / (".Trash-" + std::to_string(::geteuid()));
  // Noted before the call, so that the clean-up removes the trash folder only when this test
  // brought it about.
  const bool trashExisted = fs::exists(trash);
  char pattern[] = "/dev/shm/sv-recycle-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  const std::string name = folder.filename().string() + ".mid";  // unique in a shared trash
  const fs::path file = folder / name;
  test::WriteWholeFile(file, "x");

  ASSERT_TRUE(RecycleFileTo(file.string(), (home / "Trash").string()));
  const fs::path moved = trash / "files" / name;
  const fs::path info = trash / "info" / (name + ".trashinfo");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(test::ReadWholeFile(moved), "x");
  // A missing record is reported by the next line without ending the test, so the clean-up below
  // still runs.
  if (fs::exists(info)) ExpectTrashInfo(info, TrashPathEncode((folder.filename() / name).string()));
  EXPECT_TRUE(fs::exists(info));
  EXPECT_FALSE(fs::exists(home / "Trash" / "files" / name));

  std::error_code ec;
  fs::remove(moved, ec);
  fs::remove(info, ec);
  fs::remove(folder, ec);
  if (!trashExisted) {
    // Inner folders go first, since remove takes only empty ones; a trash that something else has
    // used meanwhile therefore stays.
    fs::remove(trash / "files", ec);
    fs::remove(trash / "info", ec);
    fs::remove(trash, ec);
  }
}

}  // namespace sv
