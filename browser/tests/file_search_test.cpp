// The file search without widgets: the pattern, the name matcher and the walk below the top folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "browser/file_search.h"
#include "common/testsupport/test_support.h"

namespace sv {
namespace {

TEST(FileSearch, PhrasesBecomePatterns) {
  EXPECT_EQ(SearchPattern("beatles"), "beatles*.???");
  EXPECT_EQ(SearchPattern("*beatles*"), "*beatles*");
  EXPECT_EQ(SearchPattern("song.mid"), "song.mid");
  EXPECT_EQ(SearchPattern("a[1]*"), "a[1]*");
  EXPECT_EQ(SearchPattern("../*"), "../*");
}

TEST(FileSearch, NamesMatchWithoutRegardToCase) {
  struct Case {
    const char* phrase;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"beatles", "beatles.mid", true},
      {"beatles", "Beatles Medley.kar", true},
      {"beatles", "The beatles.mid", false},
      {"*beatles*", "The beatles.mid", true},
      {"*beatles*", "Beatles Medley.kar", true},
      {"*beatles*", "beatles.mid", true},
      {"song.mid", "song.mid", true},
      {"song.mid", "SONG.MID", true},
      {"song.mid", "song2.mid", false},
      {"song.mid", "my song.mid", false},
      // "[" is a character like any other, "?" exactly one.
      {"a[1]*", "a[1] live.mid", true},
      {"a[1]*", "a1.mid", false},
      {"a?c*", "abc.mid", true},
      {"a?c*", "ac.mid", false},
      // Names never hold "/": a pattern with one finds nothing, inside or outside the top folder.
      {"../*", "x.mid", false},
      {"*/*", "x.mid", false},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89.mid", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesNamePattern(c.name, SearchPattern(c.phrase)), c.match) << c.phrase << " / " << c.name;
}

TEST(FileSearch, WalksTheTreeInOrderWithoutLinks) {
  test::TempDir dir;
  namespace fs = std::filesystem;
  const fs::path top = dir / "top";
  fs::create_directories(top / "b" / "c" / "d" / "e");
  fs::create_directories(top / "R&B");
  fs::create_directories(top / "a");
  for (const char* file : {"beatles.mid", "b/Beatles Medley.kar", "b/c/The beatles.mid", "b/c/d/e/beatles.svl",
                           "R&B/beatles & co.mp3", "a/beatles.txt", "a/zzz.mid"})
    test::WriteWholeFile(top / file, "x");
  // A linked folder is neither listed nor entered (it would list the tree twice, or loop).
  fs::create_directory_symlink(top / "b", top / "link");
  fs::create_directory_symlink(top, top / "b" / "loop");

  std::atomic<bool> cancel{false};
  const std::vector<std::string> folders = FoldersBelow(top.string(), cancel);
  const std::string t = top.string();
  EXPECT_EQ(folders, (std::vector<std::string>{t + "/R&B", t + "/a", t + "/b", t + "/b/c", t + "/b/c/d", t + "/b/c/d/e"}));
  EXPECT_EQ(FindSongFiles(t, SearchPattern("beatles"), cancel),
            (std::vector<std::string>{t + "/beatles.mid", t + "/R&B/beatles & co.mp3", t + "/b/Beatles Medley.kar",
                                      t + "/b/c/d/e/beatles.svl"}));
  EXPECT_TRUE(FindSongFiles(t, SearchPattern("nothing like it"), cancel).empty());
  EXPECT_TRUE(FindSongFiles(t, SearchPattern("../*"), cancel).empty());
  cancel = true;
  EXPECT_TRUE(FindSongFiles(t, SearchPattern("beatles"), cancel).empty());
}

}  // namespace
}  // namespace sv
