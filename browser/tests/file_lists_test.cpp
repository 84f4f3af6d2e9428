// The file tab's rules without widgets: sorts, header clicks, next and previous rows, path
// buttons, length texts, file-name comparison and the in-list search.
#include <gtest/gtest.h>

#include "browser/file_lists.h"

namespace sv {
namespace {

TFileInfo Info(const std::string& name, int modified = 0, uint32_t size = 0) {
  TFileInfo f;
  f.Folder = "/songs/";
  f.FileName = name;
  f.Modified = DateTime(std::chrono::seconds(modified));
  f.FileSize = size;
  return f;
}

std::vector<std::string> Names(const std::vector<TFileInfo>& files) {
  std::vector<std::string> names;
  for (const TFileInfo& f : files) names.push_back(f.FileName);
  return names;
}

TEST(FileLists, SortsByNameDateAndLength) {
  const std::vector<TFileInfo> files = {Info("b.mid", 30, 5), Info("A.mid", 10, 9), Info("c.mid", 20, 1)};
  struct Case {
    TFileSort mode;
    bool byLength;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {sAtoZ, false, {"A.mid", "b.mid", "c.mid"}},
      {sZtoA, false, {"c.mid", "b.mid", "A.mid"}},
      {sOld, false, {"A.mid", "c.mid", "b.mid"}},
      {sNew, false, {"b.mid", "c.mid", "A.mid"}},
      // The explorer keeps its listing order for the length modes; the playlist sorts by length.
      {sShortest, false, {"b.mid", "A.mid", "c.mid"}},
      {sLongest, false, {"b.mid", "A.mid", "c.mid"}},
      {sShortest, true, {"c.mid", "b.mid", "A.mid"}},
      {sLongest, true, {"A.mid", "b.mid", "c.mid"}},
  };
  for (const Case& c : cases) {
    std::vector<TFileInfo> sorted = files;
    SortFileInfos(sorted, c.mode, c.byLength);
    EXPECT_EQ(Names(sorted), c.order) << int(c.mode) << " " << c.byLength;
  }
}

TEST(FileLists, NamesCompareLowerCasedThenByCodeUnits) {
  // Lower-casing comes first: "Zeta" compares as "zeta", after "_x" ('_' is below 'z', above 'Z').
  EXPECT_TRUE(NameLess("_x.mid", "Zeta.mid"));
  EXPECT_FALSE(NameLess("Zeta.mid", "_x.mid"));
  // Only A to Z are lowered: "É" (U+00C9) stays above every ASCII letter.
  EXPECT_TRUE(NameLess("z.mid", "\xC3\x89t\xC3\xA9.mid"));
  // UTF-16 code units: U+FF21 (one unit 0xFF21) sorts after U+1F600 (surrogates 0xD83D...).
  EXPECT_TRUE(NameLess("\xF0\x9F\x98\x80", "\xEF\xBC\xA1"));
  EXPECT_FALSE(NameLess("a.mid", "A.MID"));
}

TEST(FileLists, HeaderClicksCycleTheModes) {
  struct Case {
    TFileSort from;
    TSortColumn column;
    TFileSort to;
  };
  const Case cases[] = {
      {sAtoZ, TSortColumn::Name, sZtoA},    {sZtoA, TSortColumn::Name, sAtoZ},    {sOld, TSortColumn::Name, sAtoZ},
      {sNew, TSortColumn::Name, sAtoZ},     {sShortest, TSortColumn::Name, sAtoZ}, {sLongest, TSortColumn::Name, sAtoZ},
      {sAtoZ, TSortColumn::Date, sNew},     {sNew, TSortColumn::Date, sOld},      {sOld, TSortColumn::Date, sNew},
      {sAtoZ, TSortColumn::Length, sShortest}, {sShortest, TSortColumn::Length, sLongest},
      {sLongest, TSortColumn::Length, sShortest},
  };
  for (const Case& c : cases) EXPECT_EQ(SortModeAfterHeaderClick(c.from, c.column), c.to) << int(c.from) << " " << int(c.column);
  EXPECT_EQ(FileSortOf(5), sLongest);
  EXPECT_EQ(FileSortOf(9), sAtoZ);
  EXPECT_EQ(FileSortOf(-1), sAtoZ);
}

TEST(FileLists, NextAndPreviousExplorerRows) {
  const std::vector<bool> checked = {false, true, false, true, false};  // rows 1 and 3 checked
  struct Case {
    int s;
    bool checkedOnly, repeat;
    int next, prev;
  };
  const Case cases[] = {
      {1, true, false, 3, 1},  // from row 1 (the first checked): no checked row before it
      {3, true, false, 3, 1},  // the last checked: no next without repeat-all
      {3, true, true, 1, 1},   // with it the first checked again; previous is row 1
      {1, true, true, 3, 3},   // previous wraps to the last checked row
      {0, false, false, 1, 0},
      {4, false, false, 4, 3},
      {4, false, true, 0, 3},
      {0, false, true, 1, 4},
      {0, true, false, 1, 0},  // from an unchecked row the checked ones are the steps
      {-1, false, true, -1, -1},
      {5, false, true, 5, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextExplorerIndex(c.s, checked, c.checkedOnly, c.repeat), c.next) << c.s << c.checkedOnly << c.repeat;
    EXPECT_EQ(PrevExplorerIndex(c.s, checked, c.checkedOnly, c.repeat), c.prev) << c.s << c.checkedOnly << c.repeat;
  }
  // One row: never a next or a previous one, repeat-all or not.
  for (bool repeat : {false, true}) {
    EXPECT_EQ(NextExplorerIndex(0, {false}, false, repeat), 0);
    EXPECT_EQ(PrevExplorerIndex(0, {false}, false, repeat), 0);
  }
  // Checked-only with nothing checked: the walk comes back to the start.
  const std::vector<bool> none(5, false);
  EXPECT_EQ(NextExplorerIndex(2, none, true, true), 2);
  EXPECT_EQ(PrevExplorerIndex(2, none, true, true), 2);
  EXPECT_EQ(NextExplorerIndex(2, none, true, false), 2);
}

TEST(FileLists, PathButtonsShowTheLastEightComponents) {
  // The root and ten folders: eleven components, the fourth to the eleventh shown.
  const auto shown = PathButtonSegments("/c2/c3/c4/c5/c6/c7/c8/c9/c10/c11");
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[0].Caption, "c4");
  EXPECT_EQ(shown[0].Path, "/c2/c3/c4/");
  EXPECT_EQ(FolderOfButtonPath(shown[0].Path), "/c2/c3/c4");
  EXPECT_EQ(shown[7].Caption, "c11");
  EXPECT_EQ(shown[7].Path, "/c2/c3/c4/c5/c6/c7/c8/c9/c10/c11/");

  const auto music = PathButtonSegments("/home/R&B");
  ASSERT_EQ(music.size(), 3u);
  EXPECT_EQ(music[0].Caption, "/");
  EXPECT_EQ(music[0].Path, "/");
  EXPECT_EQ(music[2].Caption, "R&B");
  EXPECT_EQ(music[2].Path, "/home/R&B/");

  const auto root = PathButtonSegments("/");
  ASSERT_EQ(root.size(), 1u);
  EXPECT_EQ(root[0].Caption, "/");
  EXPECT_EQ(FolderOfButtonPath(root[0].Path), "/");
}

TEST(FileLists, LengthTexts) {
  EXPECT_EQ(LengthText(7), "0:07");
  EXPECT_EQ(LengthText(185), "3:05");
  EXPECT_EQ(LengthText(760), "12:40");
  EXPECT_EQ(LengthText(4503), "75:03");
  struct Case {
    const char* text;
    bool ok;
    uint32_t seconds;
  };
  const Case cases[] = {{"0:07", true, 7},  {"3:05", true, 185}, {"75:03", true, 4503}, {"x:yy", false, 0},
                        {"3:", false, 0},   {":05", false, 0},   {"305", false, 0},     {"?", false, 0},
                        {"-1:05", false, 0}, {"3:05:01", false, 0}, {"", false, 0}};
  for (const Case& c : cases) {
    uint32_t s = 99;
    EXPECT_EQ(ParseLengthText(c.text, s), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(s, c.seconds) << c.text;
    }
  }
}

TEST(FileLists, FileNamesCompareExactlyOnCleanedPaths) {
  EXPECT_TRUE(SameFileName("/a/b/../c.mid", "/a/c.mid"));
  EXPECT_TRUE(SameFileName("/a//c.mid", "/a/./c.mid"));
  EXPECT_FALSE(SameFileName("/a/C.mid", "/a/c.mid"));
  // One side clean, the other not: the quick test of two clean paths must not decide these.
  EXPECT_TRUE(SameFileName("/a/music/", "/a/music"));
  EXPECT_TRUE(SameFileName("./x.mid", "x.mid"));
  EXPECT_TRUE(SameFileName("/a/b/..", "/a"));
  EXPECT_FALSE(SameFileName("/a/..b", "/a/b"));
  EXPECT_EQ(CleanPath("/music/"), "/music");
  EXPECT_EQ(CleanPath("/"), "/");
  EXPECT_EQ(FolderOf("/music/a.mid"), "/music/");
  // A folder holds what lies below its own name, not what begins like it.
  EXPECT_TRUE(IsInFolder("/a/rock/s.mid", "/a/rock"));
  EXPECT_TRUE(IsInFolder("/a/rock/live/s.mid", "/a/rock/"));
  EXPECT_TRUE(IsInFolder("/s.mid", "/"));
  EXPECT_FALSE(IsInFolder("/a/rock2/s.mid", "/a/rock"));
  EXPECT_FALSE(IsInFolder("/a/rock", "/a/rock"));
  EXPECT_FALSE(IsInFolder("/a/s.mid", ""));
  EXPECT_TRUE(IsSongFile("x.KAR"));
  EXPECT_TRUE(IsSongFile("x.svl"));
  EXPECT_FALSE(IsSongFile("x.txt"));
}

TEST(FileLists, InListSearchNeedsThreeCharacters) {
  EXPECT_FALSE(PathHasSearchText("/songs/Beatles.mid", "be"));
  EXPECT_TRUE(PathHasSearchText("/songs/Beatles.mid", "BEA"));
  EXPECT_TRUE(PathHasSearchText("/Songs/x.mid", "songs/"));
  EXPECT_FALSE(PathHasSearchText("/songs/x.mid", "abc"));
}

}  // namespace
}  // namespace sv
