// The karaoke windows' plain logic: building syllables from MIDI lyrics and MP3 entries, the
// layout of lines with a fixed-width measure, chord names, and the two settings sections.
#include <gtest/gtest.h>

#include "browser/karaoke_layout.h"
#include "browser/karaoke_settings.h"
#include "common/ini_file.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"

namespace sv {
namespace {

// Every character is half the font size wide; "H" is as high as the size.
class TFixedMeasure : public ILyricsMeasure {
 public:
  // Family, bold and italic have no effect on this measure. Until a font is set the size is 0 and
  // every width is 0, so a layout has to set the font before it measures.
  void SetFont(const TKaraokeFont& font) override { size_ = font.Size; }
  // The length is in bytes, which equals characters for the ASCII texts used here: "aaaa" at size
  // 20 is 0.5 x 20 x 4 = 40 wide.
  double TextWidth(const std::string& text) override { return 0.5 * size_ * static_cast<double>(text.size()); }
  double TextHeight() override { return size_; }

 private:
  double size_ = 0;
};

// A song whose lyric meta events carry the texts, one every 10 ticks, the first note at firstNote.
void ReadLyricSong(TMidiIO& song, const std::vector<std::string>& lyrics, int firstNote = 0) {
  test::SmfBuilder smf(1, 96);
  auto& t = smf.Track();
  // The 10 is the distance from the event before, so the texts fall at ticks 10, 20, 30 and so on.
  for (const std::string& text : lyrics) t.Text(10, 5, text);
  auto& notes = smf.Track();
  notes.NoteOn(static_cast<uint32_t>(firstNote), 0, 60, 100).NoteOff(1000, 0, 60);
  // ASSERT_TRUE needs a function that returns void, and a failure ends this helper, not the test
  // that called it.
  ASSERT_TRUE(test::ReadSmfBytes(song, smf.Bytes()));
}

std::vector<std::string> Texts(const TLyricsArray& list) {
  std::vector<std::string> v;
  for (const TLyrics& s : list) v.push_back(s.text);
  return v;
}

std::vector<bool> LineStarts(const TLyricsArray& list) {
  std::vector<bool> v;
  for (const TLyrics& s : list) v.push_back(s.nl);
  return v;
}

// A mark at the end of a text moves the line start to the next syllable ("lo/" makes "world" start
// one), and a mark in front applies to its own ("\Second", " /Third", which also loses its space).
// A lone "/" stays as an empty syllable that carries the line start, so "after" has none. The
// comma of "end," goes and "last" starts a line, while "(yeah)" keeps its brackets.
TEST(KaraokeSyllables, MarksStartLinesAndAreDropped) {
  TMidiIO song;
  ReadLyricSong(song, {"Hel", "lo/", "world", "\\Second", "(yeah)", " /Third", "/", "after", "end,", "last"});
  const TLyricsArray list = BuildMidiSyllables(song);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Hel", "lo", "world", "Second", "(yeah)", "Third", "", "after", "end", "last"}));
  EXPECT_EQ(LineStarts(list), (std::vector<bool>{false, false, true, true, true, true, true, false, false, true}));
  // Positions count from 1, which leaves 0 free to mean that a lyric has no syllable.
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].TD->LyricPos, static_cast<int>(i) + 1);
}

TEST(KaraokeSyllables, LyricsBeforeTheFirstNoteGetNoPosition) {
  TMidiIO song;
  // Lyrics at ticks 10 .. 60; the first note at tick 35.
  ReadLyricSong(song, {"one", "two", "three", "four", "five", "six"}, 35);
  ASSERT_EQ(song.FirstNoteAt, 35);
  EXPECT_EQ(Texts(BuildMidiSyllables(song)), (std::vector<std::string>{"four", "five", "six"}));
  // A later first note (the list itself may hold earlier lyrics): positions left from an earlier
  // build go.
  song.FirstNoteAt = 45;
  // 99 stands for a leftover position; a build that skipped the early lyrics without clearing them
  // would leave it there.
  for (TMidiLyrics& l : song.LyricsText) l.TD->LyricPos = 99;
  const TLyricsArray list = BuildMidiSyllables(song);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"five", "six"}));
  EXPECT_FALSE(list.front().nl);
  // With the first note at 45, the lyric at tick 50 gets 50 / 10 - 4 = 1 and the one at 60 gets 2;
  // those before 45 get 0.
  for (const TMidiLyrics& l : song.LyricsText) EXPECT_EQ(l.TD->LyricPos, l.TD->When < 45 ? 0 : l.TD->When / 10 - 4) << l.Text;
}

// The map has one element for each entry, not for each syllable. The empty entry 2 yields no
// syllable and maps to -1, so entries 3 and 4 move down to syllables 2 and 3. The break before
// "First" sets no line start, because nothing comes before it.
TEST(KaraokeSyllables, MP3EntriesMapToSyllablesPastAnEmptyOne) {
  const TMP3LyricsList entries = {{"\nFirst", 0}, {"line", 100}, {"", 200}, {"\nnext", 300}, {"one", 400}};
  std::vector<int> map;
  const TLyricsArray list = BuildMP3Syllables(entries, map);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"First", "line", "next", "one"}));
  EXPECT_EQ(LineStarts(list), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(map, (std::vector<int>{0, 1, -1, 2, 3}));
}

// Line breaks as taggers write them, at a syllable's start or end, "\n" or "\r\n"; a break
// alone is an empty syllable that ends its line.
TEST(KaraokeSyllables, MP3LineBreaksAtEitherEndStartALine) {
  const TMP3LyricsList entries = {{"\r\nRoll ", 0}, {"on\r\n", 1}, {"Hear ", 2}, {"it\n", 3}, {"", 4},
                                  {"Sing", 5},      {"\r\n", 6},   {"loud", 7}};
  std::vector<int> map;
  const TLyricsArray list = BuildMP3Syllables(entries, map);
  // The break after "it" has to survive the dropped empty entry and make "Sing" start a line. The
  // lone "\r\n" stays as an empty syllable that holds the line start itself, so "loud" has none.
  // Spaces at the end, as in "Roll ", are kept.
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Roll ", "on", "Hear ", "it", "Sing", "", "loud"}));
  EXPECT_EQ(LineStarts(list), (std::vector<bool>{false, false, true, false, true, true, false}));
}

// Builds syllables by hand from text and line start, so the layout tests need no song; the
// remaining fields keep their defaults.
TLyricsArray Syllables(const std::vector<std::pair<std::string, bool>>& items) {
  TLyricsArray list;
  for (const auto& [text, nl] : items) {
    TLyrics s;
    s.text = text;
    s.nl = nl;
    list.push_back(s);
  }
  return list;
}

TEST(KaraokeLayout, AutomaticSizeShrinksUntilTheWidestLineFits) {
  TFixedMeasure m;
  // 16 characters fit in 1000 pixels when 0.5 x size x (16 + 4) <= 1000: size 100.
  TLyricsArray list = Syllables({{"abcd", false}, {"efgh", false}, {"ijkl", false}, {"mnop", false}, {"qr", true}});
  // The 20 of the font passed in plays no part here: with automatic sizing the result depends on
  // the box width and the longest line.
  const TLyricsLayout r = LayoutSyllables(list, 1000, {"Sans", 20}, true, m);
  EXPECT_EQ(r.FontSize, 100);
  // A line is 1.25 times the font size high, and the box adds 10 at the top and room for four more
  // lines: 2 + 4 = 6 here.
  EXPECT_EQ(r.LTextHeight, 125);
  EXPECT_EQ(r.Lines, 2);
  EXPECT_EQ(r.BoxHeight, 10 + 6 * 125);
  // Centred: the first line is 800 wide, the second 100.
  const std::vector<float> xs = {100, 300, 500, 700, 450};
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].post.x, xs[i]) << i;
  EXPECT_EQ(list[0].post.y, 10);
  EXPECT_EQ(list[4].post.y, 135);

  // 2000 characters are 10000 wide even at size 10, so this line can't fit; the search has to stop
  // at 10 instead of shrinking further.
  TLyricsArray wide = Syllables({{std::string(2000, 'w'), false}});
  EXPECT_EQ(LayoutSyllables(wide, 1000, {"Sans", 20}, true, m).FontSize, 10);
}

TEST(KaraokeLayout, EmptyLineStartsEndTheLineBeforeThem) {
  TFixedMeasure m;
  // "" ends the line of ab; ef begins the next one without starting a line itself; two empty
  // marks in a row leave an empty line; a last syllable that starts a line stands alone.
  TLyricsArray list = Syllables({{"ab", false}, {"", true}, {"ef", false}, {"gh", true}, {"", true}, {"", true}, {"ij", false}, {"kl", true}});
  const TLyricsLayout r = LayoutSyllables(list, 100, {"Sans", 10}, false, m);
  ASSERT_EQ(r.Lines, 6);
  const std::vector<float> ys = {10, 10, 22.5, 35, 35, 47.5, 60, 72.5};
  const std::vector<float> xs = {45, 55, 45, 45, 55, 50, 45, 45};
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].post.y, ys[i]) << i;
    EXPECT_EQ(list[i].post.x, xs[i]) << i;
  }
  // Six lines and the four spare ones.
  EXPECT_EQ(r.BoxHeight, 10 + 10 * 12.5);
}

TEST(KaraokeLayout, AFixedSizeLineOverflowsCentredWithHyphens) {
  TFixedMeasure m;
  // Size 20: each syllable is 40 wide; in a box of 140 the third one wraps, so the second one
  // gets a hyphen, but the line stays one line, centred on its full width.
  TLyricsArray list = Syllables({{"aaaa", false}, {"bbbb", false}, {"cccc", false}, {"dddd", false}});
  const TLyricsLayout r = LayoutSyllables(list, 140, {"Sans", 20}, false, m);
  EXPECT_EQ(r.FontSize, 20);
  EXPECT_EQ(r.Lines, 1);
  // brk is set on the syllable before the wrap and bl on the one that wraps. Three syllables
  // measure 120, still under 140, so the wrap test asks for more room than the bare text.
  EXPECT_TRUE(list[1].brk);
  EXPECT_TRUE(list[2].bl);
  EXPECT_FALSE(list[0].brk || list[2].brk || list[3].brk);
  EXPECT_EQ(PaintedText(list[1]), "bbbb-");
  EXPECT_EQ(PaintedText(list[0]), "aaaa");
  // The whole line is 160 wide, so it starts at (140 - 160) / 2 = -10 and the fourth syllable at
  // -10 + 3 x 40 = 110. The painted hyphen adds nothing to these positions.
  EXPECT_EQ(list[0].post.x, -10);
  EXPECT_EQ(list[3].post.x, 110);
  for (const TLyrics& s : list) EXPECT_EQ(s.post.y, 10);
}

TEST(KaraokeChords, Names) {
  struct Case {
    TChord chord;
    int pitch, language;
    const char* name;
  };
  // The default -1 for the second note means the chord has none, so the name ends after x1.
  const auto chord = [](int nn1, std::string x1, int nn2 = -1, std::string x2 = "", bool small2 = false) {
    TChord c;
    c.nn1 = static_cast<int8_t>(nn1);
    c.x1 = std::move(x1);
    c.nn2 = static_cast<int8_t>(nn2);
    c.x2 = std::move(x2);
    c.small2 = small2;
    return c;
  };
  // The pitch moves both notes and wraps within twelve: 11 + 2 gives 1, "C#", and 0 - 25 gives 11,
  // "B", where a plain C++ remainder would be negative. A second note follows a slash, or stands
  // in brackets when x2 is ")"; small2 writes it in lower case. With 127 as second note just its
  // text remains, and a first note outside 0 to 11 gives an empty name.
  const Case cases[] = {
      {chord(11, ""), 2, 0, "C#"},
      {chord(1, "m"), -3, 0, "A#m"},
      {chord(0, "7"), -25, 0, "B7"},
      {chord(0, ""), 0, 1, "Do"},
      {chord(7, "maj7"), 0, 2, "Solmaj7"},
      {chord(0, "m", 7, ")"), 0, 0, "Cm(G)"},
      {chord(9, "", 4, "", true), 0, 0, "A/e"},
      {chord(9, "", 4, "", true), 0, 1, "La/mi"},
      {chord(2, "", 127, "bass"), 5, 0, "G/bass"},
      {chord(2, "", 11, ""), 1, 0, "D#/C"},
      {chord(12, "x"), 0, 0, ""},
      {chord(-1, "x"), 0, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatChordName(c.chord, c.pitch, c.language), c.name) << c.name;
}

TEST(KaraokeChords, ComingChordsShowAtMostEleven) {
  const auto name = [](int i) { return std::to_string(i); };
  // The list begins after the current chord, so -1 starts it at 0 and eleven names end at 10; near
  // the end of the song it simply gets shorter.
  EXPECT_EQ(ComingChords(-1, 20, name), "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
  EXPECT_EQ(ComingChords(15, 20, name), "16, 17, 18, 19");
  EXPECT_EQ(ComingChords(18, 20, name), "19");
}

TIniFile Ini(std::string_view text) {
  TIniFile ini;
  EXPECT_TRUE(ini.LoadFromText(text));
  return ini;
}

TEST(KaraokeSettings, PrimaryColoursSizesAndStyles) {
  const TKaraokeColors defaults;
  EXPECT_EQ(ReadKaraokeSettings(Ini(""), "Sans").Colors, defaults);
  // The file holds colours as signed 32-bit numbers: -16776961 is 0xFF0000FF, -256 is 0xFFFFFF00
  // and -1 is 0xFFFFFFFF. Equal foreground and background, or a foreground of 0, discard all three
  // stored colours, not just the one at fault.
  EXPECT_EQ(ReadKaraokeSettings(Ini("[Karaoke]\nFG color=-16776961\nBG color=-16776961\nPaint color=-1\n"), "Sans").Colors,
            defaults);
  EXPECT_EQ(ReadKaraokeSettings(Ini("[Karaoke]\nFG color=0\nBG color=-256\nPaint color=-1\n"), "Sans").Colors, defaults);
  const TKaraokeColors stored = ReadKaraokeSettings(Ini("[Karaoke]\nFG color=-16776961\nBG color=-256\nPaint color=-1\n"), "Sans").Colors;
  EXPECT_EQ(stored, (TKaraokeColors{0xFF0000FF, 0xFFFFFF00, 0xFFFFFFFF}));

  const TKaraokeSettings none = ReadKaraokeSettings(Ini(""), "Panel Font");
  EXPECT_EQ(none.Font.Name, "Panel Font");
  EXPECT_EQ(none.Font.Size, 20);
  EXPECT_TRUE(none.AutoFontSize);
  EXPECT_TRUE(none.ShowShort);
  EXPECT_FALSE(none.ShowChords || none.Floating || none.Font.Bold || none.Font.Italic);
  EXPECT_EQ(ReadKaraokeSettings(Ini("[Karaoke]\nFont size=8\n"), "Sans").Font.Size, 12);
  // Bit 1 is bold and bit 2 italic, so 3 sets both. Writing the settings back must give the same
  // number; the default of -1 would show a key that was not written.
  for (int bits : {0, 1, 2, 3}) {
    TIniFile ini = Ini("[Karaoke]\nFont style=" + std::to_string(bits) + "\n");
    const TKaraokeSettings s = ReadKaraokeSettings(ini, "Sans");
    EXPECT_EQ(s.Font.Bold, bits == 1 || bits == 3) << bits;
    EXPECT_EQ(s.Font.Italic, bits >= 2) << bits;
    TIniFile out;
    WriteKaraokeSettings(out, s);
    EXPECT_EQ(out.ReadInteger("Karaoke", "Font style", -1), bits);
  }
}

TEST(KaraokeSettings, PicturesAreStoredInOrderAndRemovedOnesDisappear) {
  // Number 3 is absent, so the picture under 4 is not read: the numbering has to run without a
  // gap.
  TIniFile ini = Ini("[Karaoke]\nBkg image 0=/a.png\nBkg image 1=/b.jpg\nBkg image 2=/c.jpg\nBkg image 4=/lost.jpg\n");
  TKaraokeSettings s = ReadKaraokeSettings(ini, "Sans");
  EXPECT_EQ(s.UserImages, (std::vector<std::string>{"/a.png", "/b.jpg", "/c.jpg"}));
  s.UserImages = {"/b.jpg"};
  WriteKaraokeSettings(ini, s);
  EXPECT_EQ(ReadKaraokeSettings(ini, "Sans").UserImages, (std::vector<std::string>{"/b.jpg"}));
  // If the old keys stayed, the next read would go on past number 0 and bring removed pictures
  // back.
  EXPECT_FALSE(ini.ValueExists("Karaoke", "Bkg image 1"));
  EXPECT_FALSE(ini.ValueExists("Karaoke", "Bkg image 2"));
}

TEST(KaraokeSettings, SecondWindowTakesThePrimaryWhatIsNotStored) {
  const TKaraokeColors primary{0xFF00FF00, 0xFF101010, 0xFF202020};
  const TKaraokeFont font{"Serif", 33, true, false};
  const TKaraoke2Settings none = ReadKaraoke2Settings(Ini(""), primary, font);
  EXPECT_EQ(none.Colors, primary);
  EXPECT_EQ(none.Font.Name, "Serif");
  EXPECT_EQ(none.Font.Size, 33);
  EXPECT_TRUE(none.Font.Bold);
  EXPECT_FALSE(none.Font.Italic);

  // A stored style replaces both flags, so the primary's bold goes even though the value 2 says
  // nothing but italic. With the name key absent, the stored size still counts and is raised from
  // 9 to 12.
  const TKaraoke2Settings styled = ReadKaraoke2Settings(Ini("[Karaoke2]\nFont style=2\nFont size=9\n"), primary, font);
  EXPECT_FALSE(styled.Font.Bold);
  EXPECT_TRUE(styled.Font.Italic);
  EXPECT_EQ(styled.Font.Size, 12);
  // An empty name differs from an absent one: the whole font then comes from the primary window
  // and the stored size 40 is ignored.
  const TKaraoke2Settings unnamed = ReadKaraoke2Settings(Ini("[Karaoke2]\nFont name=\nFont size=40\n"), primary, font);
  EXPECT_EQ(unnamed.Font.Name, "Serif");
  EXPECT_EQ(unnamed.Font.Size, 33);
}

TEST(KaraokeSettings, SecondWindowColourFixUps) {
  const TKaraokeColors primary{0xFF00FF00, 0xFF101010, 0xFF202020};
  struct Case {
    uint32_t fg, bg, paint;
    TKaraokeColors expected;
  };
  // A replaced colour comes from the primary window, but a zero foreground leads to the built-in
  // defaults instead, even for the two colours that were usable.
  const Case cases[] = {
      {0xFF0000FF, 0xFF0000FF, 0xFFFFFFFF, {0xFF00FF00, 0xFF101010, 0xFFFFFFFF}},  // fg = bg: both
      {0xFF0000FF, 0xFF111111, 0xFF0000FF, {0xFF00FF00, 0xFF111111, 0xFF0000FF}},  // fg = window
      {0xFF0000FF, 0xFF111111, 0xFF111111, {0xFF0000FF, 0xFF101010, 0xFF111111}},  // bg = window
      {0, 0xFF111111, 0xFF222222, TKaraokeColors{}},                               // a zero: defaults
      {0xFF0000FF, 0xFF111111, 0xFF222222, {0xFF0000FF, 0xFF111111, 0xFF222222}},
  };
  for (const Case& c : cases) EXPECT_EQ(SecondaryColors({c.fg, c.bg, c.paint}, primary), c.expected);
}

TEST(KaraokeSettings, PositionSize) {
  struct Case {
    const char* text;
    std::optional<int> left, top, width, height;
  };
  // A text without exactly four parts gives nothing at all. With four, each part stands alone:
  // "20.5" and "abc" are dropped while 30 and 600 stay. The last row sets the upper limit, with
  // 32767 accepted and 32768 not.
  const Case cases[] = {
      {"20, 30, 800, 600", 20, 30, 800, 600},
      {"0, 0, 50, 50", {}, {}, {}, {}},
      {"20, 30, 800", {}, {}, {}, {}},
      {"20, 30, 800, 600, 1", {}, {}, {}, {}},
      {"20.5, 30, abc, 600", {}, 30, {}, 600},
      {"", {}, {}, {}, {}},
      {"2147483647, 32767, 2147483647, 32768", {}, 32767, {}, {}},
  };
  for (const Case& c : cases) {
    const TPositionSize p = ParsePositionSize(c.text);
    EXPECT_EQ(p.Left, c.left) << c.text;
    EXPECT_EQ(p.Top, c.top) << c.text;
    EXPECT_EQ(p.Width, c.width) << c.text;
    EXPECT_EQ(p.Height, c.height) << c.text;
  }
}

}  // namespace
}  // namespace sv
