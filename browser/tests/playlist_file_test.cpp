// Playlist files without widgets: decoding, the two formats, writing, the paths that are taken
// and the rules for names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "browser/playlist_file.h"
#include "common/path_limits.h"
#include "common/testsupport/test_support.h"

namespace sv {
namespace {

// Each case gives raw file bytes and the UTF-8 text expected from them. The UTF-16 literals hold
// zero bytes, so they are built with an explicit length of 6; without it the string would end at
// the first zero. In the Windows-1252 case E9 would open a three-byte UTF-8 sequence, but only 80
// follows before the dot, so the text is not valid UTF-8 and the bytes are read one by one: E9
// becomes C3 A9, and 80, the euro sign, becomes E2 82 AC.
TEST(PlaylistFile, DecodesByMarkElseUtf8ElseWindows1252) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF/m/\xC3\xA9.mid", "/m/\xC3\xA9.mid"},
      {"UTF-16 LE mark", std::string("\xFF\xFE/\0\xE9\0", 6), "/\xC3\xA9"},
      {"UTF-16 BE mark", std::string("\xFE\xFF\0/\0\xE9", 6), "/\xC3\xA9"},
      {"UTF-8 without mark", "/m/\xC3\xA9.mid", "/m/\xC3\xA9.mid"},
      {"Windows-1252", "/m/\xE9\x80.mid", "/m/\xC3\xA9\xE2\x82\xAC.mid"},
      {"ASCII", "/m/a.mid", "/m/a.mid"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodePlaylistBytes(c.bytes), c.text) << c.what;
}

TEST(PlaylistFile, LinesEndWithCrLfLfOrCr) {
  // The ending after "b" closes that line and does not start an empty third one.
  EXPECT_EQ(SplitPlaylistLines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitPlaylistLines("a\nb"), (std::vector<std::string>{"a", "b"}));
  // The lone CR ends "a" and each CR LF pair counts once, so the second pair yields the empty
  // line. "c" has no ending and is still a line.
  EXPECT_EQ(SplitPlaylistLines("a\rb\r\n\r\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_TRUE(SplitPlaylistLines("").empty());
}

TEST(PlaylistFile, TheFirstLineDecidesTheFormat) {
  // Two "<" in the first line select the format with fields for the whole text; the later lines
  // may then lack one field or both.
  const auto current = ParsePlaylistText("/m/a.mid<3:05<1/2/24\r\n/m/b.mid<0:07\r\n/m/c.mid\r\n/m/x<y.mid<1:00<2/2/24\r\n");
  ASSERT_EQ(current.size(), 4u);
  EXPECT_EQ(current[0].Path, "/m/a.mid");
  EXPECT_EQ(current[0].LengthText, "3:05");
  EXPECT_EQ(current[0].DateText, "1/2/24");
  EXPECT_TRUE(current[0].HasFields);
  // A line lacking a field keeps its path; its length is read again.
  EXPECT_EQ(current[1].Path, "/m/b.mid");
  // One "<" is too few for fields, yet the path is still cut before it, so "<0:07" does not end up
  // in the path.
  EXPECT_FALSE(current[1].HasFields);
  EXPECT_EQ(current[2].Path, "/m/c.mid");
  EXPECT_FALSE(current[2].HasFields);
  // The path is what precedes the last two "<".
  EXPECT_EQ(current[3].Path, "/m/x<y.mid");
  EXPECT_EQ(current[3].LengthText, "1:00");

  // A bare first line makes every line a bare path, also one with fields.
  const auto old = ParsePlaylistText("/m/a.mid\n/m/b.mid<3:05<1/2/24\n");
  ASSERT_EQ(old.size(), 2u);
  EXPECT_EQ(old[1].Path, "/m/b.mid<3:05<1/2/24");
  EXPECT_FALSE(old[1].HasFields);
  EXPECT_TRUE(ParsePlaylistText("").empty());
}

TEST(PlaylistFile, WritesUtf8LinesEndedByCrLf) {
  // The second entry has an unknown length and no date. Both separators are written all the same,
  // giving "<?<", so the line still parses as one with fields.
  const std::vector<TPlaylistLine> lines = {{"/m/\xC3\xA9t\xC3\xA9.mid", "3:05", "1/2/24", true}, {"/m/b.mid", "?", "", true}};
  const std::string bytes = FormatPlaylistText(lines);
  EXPECT_EQ(bytes, "/m/\xC3\xA9t\xC3\xA9.mid<3:05<1/2/24\r\n/m/b.mid<?<\r\n");
  // The written bytes carry no mark, so this round trip relies on the decoder recognising plain
  // UTF-8.
  const auto back = ParsePlaylistText(DecodePlaylistBytes(bytes));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Path, lines[0].Path);
  EXPECT_EQ(back[1].LengthText, "?");
}

TEST(PlaylistFile, OnlyReadableSongFilesAreTaken) {
  test::TempDir dir;
  const std::string song = (dir / "a.mid").string();
  test::WriteWholeFile(song, "MThd");
  test::WriteWholeFile(dir / "notes.txt", "x");
  // The folder and the FIFO bear a song's extension, so only their file type can get them refused.
  std::filesystem::create_directory(dir / "folder.mid");
  const std::string fifo = (dir / "pipe.mid").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    TEntryCheck check;
  };
  // The control-character and overlong paths name no existing file, so these cases also fix the
  // order of the checks: both reasons are reported ahead of Missing.
  const Case cases[] = {
      {song, TEntryCheck::Ok},
      {"a.mid", TEntryCheck::NotAbsolute},
      {"C:\\music\\a.mid", TEntryCheck::NotAbsolute},
      {(dir / "notes.txt").string(), TEntryCheck::NotASong},
      {(dir / "missing.mid").string(), TEntryCheck::Missing},
      {(dir / "folder.mid").string(), TEntryCheck::NotARegularFile},
      {fifo, TEntryCheck::NotARegularFile},
      {(dir / "a\nb.mid").string(), TEntryCheck::ControlCharacter},
      {"/" + std::string(5000, 'x') + ".mid", TEntryCheck::TooLong},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckPlaylistEntry(c.path), c.check) << c.path;
}

// The file is read as the other readers read: a FIFO named like a list neither blocks nor counts,
// and a file beyond the bound is refused before it is read (a sparse file: no disk is used).
TEST(PlaylistFile, OnlyARegularFileWithinTheBoundIsRead) {
  test::TempDir dir;
  const auto fifo = dir / "pipe.plst", big = dir / "big.plst", good = dir / "good.plst";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  test::WriteWholeFile(big, "/a.mid\r\n");
  // One byte past the bound is the smallest size that must be refused.
  std::filesystem::resize_file(big, kMaxPlaylistBytes + 1);
  test::WriteWholeFile(good, "/a.mid\r\n");
  std::string bytes, error;
  EXPECT_FALSE(ReadPlaylistFile(fifo.string(), bytes, error));
  EXPECT_NE(error.find("Not a regular file"), std::string::npos) << error;
  EXPECT_FALSE(ReadPlaylistFile(big.string(), bytes, error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
  EXPECT_TRUE(bytes.empty());
  ASSERT_TRUE(ReadPlaylistFile(good.string(), bytes, error)) << error;
  EXPECT_EQ(bytes, "/a.mid\r\n");
}

// A line longer than any path and its fields is no entry: only a path's length of it is kept,
// which the entry check refuses, and the lines after it are read as usual.
TEST(PlaylistFile, AnOverlongLineIsNoPath) {
  const std::string huge = "/" + std::string(8 << 20, 'x') + ".mid";
  const auto lines = ParsePlaylistText("/a.mid<1:00<1/1/24\r\n" + huge + "<1:00<1/1/24\r\n/b.mid<0:07<1/1/24\r\n");
  ASSERT_EQ(lines.size(), 3u);
  // The kept part is exactly kMaxPathBytes long and is still refused below, so a path of that
  // length already counts as too long.
  EXPECT_EQ(lines[1].Path.size(), kMaxPathBytes);
  // The line does have two "<", but they lie beyond the part that is kept.
  EXPECT_FALSE(lines[1].HasFields);
  EXPECT_EQ(CheckPlaylistEntry(lines[1].Path), TEntryCheck::TooLong);
  EXPECT_EQ(lines[2].Path, "/b.mid");
  EXPECT_EQ(lines[2].LengthText, "0:07");
}

TEST(PlaylistFile, NamesThatCannotBecomeFileNamesAreRefused) {
  struct Case {
    const char* name;
    bool valid;
  };
  // The literal for the second name is split because a hex escape takes in every hex digit that
  // follows, and "b" and "e" are hex digits. A single dot inside a name is allowed; two in a row
  // or a leading one are not.
  const Case cases[] = {{"Rock & Roll", true}, {"\xC3\x9C" "ben", true}, {"a.b", true},     {"", false},
                        {"a/b", false},        {"a\\b", false},          {"a:b", false},     {"..", false},
                        {"x..y", false},       {".hidden", false},       {"tab\there", false}, {"del\x7F", false}};
  for (const Case& c : cases) EXPECT_EQ(IsValidPlaylistName(c.name), c.valid) << c.name;

  EXPECT_EQ(PlaylistFilePath("/data/Sonavell64/", "Mine"), "/data/Sonavell64/Mine.plst");
  // The extension is matched without regard to case and kept as typed, so no second one is
  // appended.
  EXPECT_EQ(PlaylistFilePath("/data/Sonavell64/", "Mine.PLST"), "/data/Sonavell64/Mine.PLST");
  // A refused name gives an empty path, which a caller has to test for before using it.
  EXPECT_EQ(PlaylistFilePath("/data/Sonavell64/", "../Mine"), "");
  EXPECT_EQ(PlaylistFilePath("/data/Sonavell64/", "a/b"), "");
  EXPECT_TRUE(HasPlaylistExt("x.Plst"));
  EXPECT_FALSE(HasPlaylistExt("plst"));
}

TEST(PlaylistFile, TheAcceptKeyRule) {
  struct Case {
    char32_t typed;
    bool enabled;
  };
  // The accepted keys here lie between '!' and '}'. The neighbours on both sides, space and '~',
  // are refused, as are control codes and the non-ASCII letter.
  const Case cases[] = {{U'!', true}, {U'}', true}, {U'a', true},  {U'0', true},  {U' ', false},
                        {U'~', false}, {U'\r', false}, {0, false}, {U'\u00E9', false}, {8, false}};
  for (const Case& c : cases) EXPECT_EQ(AcceptEnabledByKey(c.typed), c.enabled) << uint32_t(c.typed);
}

TEST(PlaylistFile, ListsThePlaylistsOfAFolderByName) {
  test::TempDir dir;
  for (const char* name : {"b.plst", "A.PLST", "c.txt", ".hidden.plst"}) test::WriteWholeFile(dir / name, "");
  std::filesystem::create_directory(dir / "folder.plst");
  // The files are created with "b" first, so the expected order comes from sorting. The hidden
  // file, the other extension and the folder named like a playlist are left out.
  EXPECT_EQ(ListPlaylistFiles(dir.Path().string()), (std::vector<std::string>{"A.PLST", "b.plst"}));
  // A folder that does not exist gives an empty list instead of an exception.
  EXPECT_TRUE(ListPlaylistFiles((dir / "missing").string()).empty());
}

}  // namespace
}  // namespace sv
