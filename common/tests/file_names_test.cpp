/*
 * Checks how file names are split and classified by extension, and how a file's age is read. The
 * name tests are tables of plain strings and touch no disk; the age test builds a real file and a
 * link in a temporary folder.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "common/file_names.h"
#include "common/testsupport/test_support.h"

namespace sv {

TEST(FileNames, ExtensionTests) {
  struct Case {
    const char* name;
    const char* ext;
    bool midi, arrangement, mp3, packed;
  };
  // Only the last extension counts, so "song.mid.bak" is no MIDI file, and a dot in a folder's
  // name does not count after either separator.
  const Case cases[] = {
      {"SONG.MID", ".mid", true, false, false, false},
      {"a/b.Kar", ".kar", true, false, false, false},
      {"x.midi", ".midi", true, false, false, false},
      {"song.mid.bak", ".bak", false, false, false, false},
      {"Mix.SVL", ".svl", false, true, false, false},
      {"track.Mp3", ".mp3", false, false, true, false},
      {"GM.sfvx", ".sfvx", false, false, false, true},
      {"folder.mid/readme", "", false, false, false, false},
      {"C:\\x.mid\\readme", "", false, false, false, false},
      {"readme", "", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LowerFileExt(c.name), c.ext);
    EXPECT_EQ(IsMidiFileName(c.name), c.midi);
    EXPECT_EQ(IsArrangementFileName(c.name), c.arrangement);
    EXPECT_EQ(IsMp3FileName(c.name), c.mp3);
    EXPECT_EQ(IsPackedSoundFontName(c.name), c.packed);
  }
}

TEST(FileNames, NameOnlyAndStrippedNameTakeEitherSeparator) {
  // Stripping removes one extension only: "my.song.kar" keeps "my.song". A path ending in a
  // separator has an empty name.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"C:\\x\\my.song.kar", "my.song.kar", "my.song"},
      {"/home/u/a.b.mid", "a.b.mid", "a.b"},
      {"readme", "readme", "readme"},
      {"/music/folder.d/readme", "readme", "readme"},
      {"mixed/dir\\file.mp3", "file.mp3", "file"},
      {"/trailing/", "", ""},
  };
  for (const auto& [path, name, stripped] : cases) {
    EXPECT_EQ(FileNameOnly(path), name) << path;
    EXPECT_EQ(StripFileExtension(path), stripped) << path;
  }
}

TEST(FileNames, FileAgeFollowsLinksAndIsTheEpochForMissingFiles) {
  test::TempDir dir;
  const auto file = dir / "a.mid";
  test::WriteWholeFile(file, "x");
  // The first entry is the access time, the second the modification time. They differ so that
  // reading the wrong one fails; 250000000 ns are the 250 ms at the end of the expected value.
  const timespec times[2] = {{1000000000, 0}, {1600000000, 250000000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  // The link is made now, so its own time is far from the expected one and only following it gives
  // a match.
  std::filesystem::create_symlink(file, dir / "link.mid");

  const DateTime expected{std::chrono::duration_cast<DateTime::duration>(std::chrono::milliseconds(1600000000250))};
  EXPECT_EQ(FileAgeOf(file.string()), expected);
  EXPECT_EQ(FileAgeOf((dir / "link.mid").string()), expected);
  EXPECT_EQ(FileAgeOf((dir / "missing.mid").string()), DateTime{});
}

}  // namespace sv
