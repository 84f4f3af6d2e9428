/*
 * Checks TIniFile from both ends: text is loaded and read back by section and name, and values are
 * written, turned into text and loaded again. Most checks stay in memory through LoadFromText and
 * ToText; saving, the refusal of folders and FIFOs and the file size limit use real files in a
 * temporary folder. A DebugCapture has to exist before the call whose message it should hold. The
 * decimal separator is program-wide state, so the test that sets it also puts it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/atomic_file.h"
#include "common/debug_out.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/testsupport/test_support.h"

namespace sv {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;

// CRLF and LF lines, a BOM, comments, blanks around names, a value with double blanks and
// "=", a duplicate section and a duplicate value name.
const char* const kFixture =
    "\xEF\xBB\xBF; settings\r\n"
    "orphan=before any section\r\n"
    "[Main Effects]\r\n"
    "Main  Loudness=-0,5\r\n"
    "Compressor=1;2;3;  x=y ;\r\n"
    "  Trailing  =  kept as is  \n"
    "# comment\n"
    "\n"
    "no equals sign\n"
    "[Options]\n"
    "Language=3\n"
    "[main effects]\n"
    "MAIN  LOUDNESS=ignored, the first one counts\n"
    "Added=later\n";

}  // namespace

TEST(IniFile, ReadsNamesWithoutCaseAndValuesByteExact) {
  TIniFile ini;
  ASSERT_TRUE(ini.LoadFromText(kFixture));
  EXPECT_EQ(ini.ReadSections(), (Names{"Main Effects", "Options"}));
  // The section [main effects] joins [Main Effects], as names compare without case: Added becomes
  // its fourth value, while the second MAIN  LOUDNESS loses to the first. Blanks around the name
  // Trailing go, but those of its value stay, and the CR of a CRLF line is not part of the value.
  // The line without an equals sign leaves no entry.
  EXPECT_EQ(ini.ReadSectionValues("MAIN EFFECTS"), (Pairs{{"Main  Loudness", "-0,5"},
                                                          {"Compressor", "1;2;3;  x=y ;"},
                                                          {"Trailing", "  kept as is  "},
                                                          {"Added", "later"}}));
  EXPECT_EQ(ini.ReadSection("options"), Names{"Language"});
  EXPECT_TRUE(ini.ValueExists("main effects", "main  loudness"));
  EXPECT_FALSE(ini.ValueExists("Main Effects", "Main Loudness"));  // one blank is another name
  EXPECT_FALSE(ini.SectionExists("orphan"));
  EXPECT_EQ(ini.ReadString("Files", "Midifile", "none"), "none");
}

TEST(IniFile, TypedReadsFallBackToTheirDefaults) {
  TIniFile ini;
  ASSERT_TRUE(ini.LoadFromText("[S]\nInt=-12\nHex=0x1F\nBad=12abc\nBool=2\nZero=0\nComma=0,25\nDot=1.5\n"
                               "Empty=\nSpaced= 7 \n"));
  EXPECT_EQ(ini.ReadInteger("S", "Int", 0), -12);
  EXPECT_EQ(ini.ReadInteger("S", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("S", "Bad", 5), 5);
  // The stored value keeps its blanks, and only the number reading skips them.
  EXPECT_EQ(ini.ReadInteger("S", "Spaced", 0), 7);
  EXPECT_EQ(ini.ReadInteger("S", "Missing", 9), 9);
  // A bool is read as an integer, and a value other than zero, such as 2, is true. Text that is no
  // integer, such as 12abc, gives the default instead.
  EXPECT_TRUE(ini.ReadBool("S", "Bool", false));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "Bad", true));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Comma", 0), 0.25);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Dot", 0), 1.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Bad", -1), -1);
  EXPECT_EQ(ini.ReadString("S", "Empty", "def"), "");  // present but empty is not missing
}

TEST(IniFile, WritesKeepOrderAndSpellingAndRoundTrip) {
  // Has to come before WriteFloat, which turns 0.35 into the text 0,35 at once. It is taken back
  // before the text is loaded, so the last reads show that a comma is understood without the
  // override.
  SetUserDecimalSeparatorForTesting(',');
  TIniFile ini;
  EXPECT_TRUE(ini.WriteString("Files", "Midifile", "/m/a  b=c.mid"));
  EXPECT_TRUE(ini.WriteInteger("Options", "Current tab", -1));
  EXPECT_TRUE(ini.WriteBool("Options", "Use WASAPI", true));
  EXPECT_TRUE(ini.WriteFloat("Main Effects", "Main Reverb mix", 0.35));
  EXPECT_TRUE(ini.WriteString("FILES", "MIDIFILE", "/m/b.mid"));  // replaces, keeps the first spelling
  SetUserDecimalSeparatorForTesting(0);

  const std::string text = ini.ToText();
  // Sections and values stand in the order of their first write, with a blank line between
  // sections and none after the last. FILES and MIDIFILE name the value already there, so five
  // writes give four lines.
  EXPECT_EQ(text,
            "[Files]\nMidifile=/m/b.mid\n\n"
            "[Options]\nCurrent tab=-1\nUse WASAPI=1\n\n"
            "[Main Effects]\nMain Reverb mix=0,35\n");
  TIniFile back;
  ASSERT_TRUE(back.LoadFromText(text));
  EXPECT_EQ(back.ToText(), text);
  EXPECT_DOUBLE_EQ(back.ReadFloat("Main Effects", "Main Reverb mix", 0), 0.35);
  EXPECT_TRUE(back.ReadBool("options", "use wasapi", false));
}

TEST(IniFile, RefusesNamesAndValuesThatWouldNotReadBack) {
  DebugCapture capture;
  TIniFile ini;
  // Written as lines, most of these would come back as something else: a=b would split at its
  // first equals sign, [x with the value y] would read as the section header [x=y], ;c would be a
  // comment and the blank before pad would be lost. A line break in a section or a value would
  // start lines of its own, such as [Injected]. The length 3 keeps the NUL inside the last value.
  const std::tuple<std::string, std::string, std::string> refused[] = {
      {"S", "a=b", "v"}, {"S", "[x", "y]"}, {"S", ";c", "v"}, {"S", " pad", "v"}, {"S", "", "v"},
      {"", "k", "v"}, {"S\n[T]", "k", "v"}, {"S", "k", "line\n[Injected]\nx=1"}, {"S", "k", std::string("a\0b", 3)},
  };
  for (const auto& [section, name, value] : refused) EXPECT_FALSE(ini.WriteString(section, name, value)) << name;
  // A refused write must not leave its section behind either, so not even an empty S may exist.
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_TRUE(capture.Contains("cannot be stored"));
}

TEST(IniFile, EraseSectionAndDeleteKeyKeepTheRestReachable) {
  TIniFile ini;
  ASSERT_TRUE(ini.LoadFromText("[A]\na=1\n[B]\nb1=1\nb2=2\nb3=3\n[C]\nc=3\n"));
  ini.EraseSection("a");
  ini.DeleteKey("B", "B1");
  // Deleting a name or a section that does not exist changes nothing; the b2 asked for in Missing
  // must not touch the b2 of B.
  ini.DeleteKey("B", "missing");
  ini.DeleteKey("Missing", "b2");
  EXPECT_FALSE(ini.SectionExists("A"));
  EXPECT_EQ(ini.ReadSections(), (Names{"B", "C"}));
  // Positions behind the removed entries still find their own values.
  EXPECT_EQ(ini.ReadString("C", "c", ""), "3");
  EXPECT_EQ(ini.ReadString("B", "b3", ""), "3");
  EXPECT_TRUE(ini.WriteString("B", "b4", "4"));
  EXPECT_EQ(ini.ReadSection("B"), (Names{"b2", "b3", "b4"}));
  // The erased section is made anew, so it goes to the end and not back to its old first place.
  EXPECT_TRUE(ini.WriteString("A", "a", "new"));
  EXPECT_EQ(ini.ReadSections(), (Names{"B", "C", "A"}));
}

TEST(IniFile, SavesAtomicallyAndLoadsBack) {
  test::TempDir dir;
  const std::string path = (dir / "Sonavell.ini").string();
  TIniFile ini;
  DebugCapture capture;
  EXPECT_FALSE(ini.LoadFromFile(path));
  EXPECT_TRUE(capture.Contains("Cannot open"));
  EXPECT_FALSE(ini.LoadFromFile(dir.Path().string()));  // a folder
  EXPECT_NE(ini.LoadError().find("Is a directory"), std::string::npos) << ini.LoadError();
  const auto fifo = dir / "fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ini.LoadFromFile(fifo.string()));  // refused at once, not waited on
  EXPECT_NE(ini.LoadError().find("Not a regular file"), std::string::npos) << ini.LoadError();
  // The failed loads left ini empty, so the saved file holds this one value and nothing else.
  ASSERT_TRUE(ini.WriteString("Files", "Top folder", "/music"));
  ASSERT_TRUE(ini.SaveToFile(path));

  TIniFile back;
  ASSERT_TRUE(back.LoadFromFile(path));
  EXPECT_EQ(back.ReadString("files", "top folder", ""), "/music");
  // A save that cannot complete leaves the old file.
  InjectRenameFailureForTesting(true);
  // Changes only the copy in memory; the file is touched by SaveToFile alone, so /music must still
  // be there after the failed save.
  ASSERT_TRUE(back.WriteString("Files", "Top folder", "/other"));
  EXPECT_FALSE(back.SaveToFile(path));
  EXPECT_EQ(test::ReadWholeFile(path), "[Files]\nTop folder=/music\n");
}

TEST(IniFile, HostileInputStaysBounded) {
  TIniFile ini;
  // Binary bytes and a long line load as plain values.
  std::string binary = "[Bin]\nv=";
  // The 255 byte values from 1 to 255 without CR and LF, which would end the line, make the 253
  // checked below.
  for (int i = 1; i < 256; ++i)
    if (i != '\r' && i != '\n') binary += static_cast<char>(i);
  // The length 15 is given because the literal holds a NUL, at which a plain C string would end:
  // five bytes up to the second line break, nine for under=nul and one for the last break.
  binary += "\nlong=" + std::string(8 << 20, 'x') + std::string("\n[\0]\nunder=nul\n", 15);
  ASSERT_TRUE(ini.LoadFromText(binary));
  EXPECT_EQ(ini.ReadString("Bin", "v", "").size(), 253u);
  EXPECT_EQ(ini.ReadString("Bin", "long", "").size(), size_t{8} << 20);
  EXPECT_EQ(ini.ReadString(std::string("\0", 1), "under", ""), "nul");

  // Too many sections: nothing is kept.
  DebugCapture capture;
  std::string many;
  // The loop includes kMaxSections itself and so writes one section more than the limit.
  for (size_t i = 0; i <= TIniFile::kMaxSections; ++i) many += "[s" + std::to_string(i) + "]\n";
  EXPECT_FALSE(ini.LoadFromText(many));
  // The object still held Bin from the load above, so the empty list shows that a refused load
  // drops the earlier contents too.
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_TRUE(capture.Contains("sections"));
  EXPECT_NE(ini.LoadError().find("sections"), std::string::npos);

  // A file larger than the limit is not read at all (sparse, so it costs no disk).
  test::TempDir dir;
  const auto big = dir / "big.ini";
  test::WriteWholeFile(big, "[A]\na=1\n");
  std::filesystem::resize_file(big, TIniFile::kMaxFileBytes + 1);
  EXPECT_FALSE(ini.LoadFromFile(big.string()));
}

}  // namespace sv
