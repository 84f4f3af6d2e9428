/*
 * Feeds the ID3v2 reader small tags assembled in memory and compares the decoded fields with what
 * went in. TagBuilder strings frames together, Latin1, Utf16Le and Sylt encode their contents, and
 * Read runs a fresh TID3v2 over the bytes through a stream. Some tests then patch the finished
 * bytes by offset to fake sizes, versions and a footer, so they depend on the ten-byte header that
 * Bytes writes. Reading from disk and decoding single strings have tests of their own.
 */
#include "song/id3v2.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <sstream>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"

namespace sv {
namespace {

// Writes the n lowest bytes of v, highest first; bits above them are dropped without notice. With
// v = 200 and n = 3 the result is 00 00 C8.
std::string BigEndianBytes(uint32_t v, int n) {
  std::string s;
  for (int i = n - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// Spreads the value over four bytes of seven bits, so bit 7 stays clear and bits above the 28th
// are lost. 200 = 1 × 128 + 72 becomes 00 00 01 48.
std::string SynchsafeBytes(uint32_t v) {
  std::string s;
  for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (7 * i)) & 0x7F);
  return s;
}

// Builds ID3v2 tags the way a tag tool writes them: header, frames, optional padding.
class TagBuilder {
 public:
  explicit TagBuilder(uint8_t version) : version_(version) {}

  // The id must already have the length the version uses, three characters for version 2 and four
  // otherwise, since nothing here checks it. The flags are dropped for version 2, whose frame
  // header ends after the size.
  TagBuilder& Frame(const std::string& id, const std::string& data, uint16_t flags = 0) {
    frames_ += id;
    if (version_ == 2) {
      frames_ += BigEndianBytes(static_cast<uint32_t>(data.size()), 3);
    } else {
      const auto size = static_cast<uint32_t>(data.size());
      // Version 2.4 alone stores frame sizes synchsafe; the size counts the data without the frame
      // header.
      frames_ += version_ == 4 ? SynchsafeBytes(size) : BigEndianBytes(size, 4);
      frames_ += BigEndianBytes(flags, 2);
    }
    frames_ += data;
    return *this;
  }

  // The stated tag size covers frames and padding but not the ten header bytes. That header puts
  // the version at offset 3, the flags at 5 and the size at 6 to 9, which the tests below patch
  // directly.
  std::string Bytes(size_t padding = 0) const {
    std::string body = frames_ + std::string(padding, '\0');
    return std::string("ID3") + static_cast<char>(version_) + '\0' + '\0' +
           SynchsafeBytes(static_cast<uint32_t>(body.size())) + body;
  }

 private:
  uint8_t version_;
  std::string frames_;
};

// Puts the encoding byte 0 in front of the text. It is built with a count because a plain "\0"
// literal would convert to an empty string.
std::string Latin1(const std::string& text) { return std::string(1, '\0') + text; }

// UTF-16 with the little-endian byte-order mark, as encoding 1 is usually written; no terminator.
std::string Utf16Le(std::u16string_view text) {
  std::string s = "\xFF\xFE";
  for (char16_t u : text) {
    // Low byte first, to match the mark; a surrogate pair simply passes through as two units.
    s += static_cast<char>(u & 0xFF);
    s += static_cast<char>(u >> 8);
  }
  return s;
}

struct Entry {
  std::string text;  // already encoded, without terminator
  // In milliseconds, because Sylt writes time stamp format 2.
  uint32_t time;
};

// Builds the body of a SYLT frame: encoding, language, time stamp format, content type,
// descriptor, then the entries. The descriptor and entry texts must already be in the given
// encoding, as nothing is converted here.
std::string Sylt(uint8_t encoding, uint8_t contentType, const std::string& descriptor,
                 const std::vector<Entry>& entries) {
  // The UTF-16 encodings 1 and 2 end a string with a two-byte zero unit, the others with a single
  // zero byte.
  const std::string zero = encoding == 1 || encoding == 2 ? std::string(2, '\0') : std::string(1, '\0');
  std::string s = std::string(1, static_cast<char>(encoding)) + "eng" + '\x02' +
                  static_cast<char>(contentType) + descriptor + zero;
  for (const Entry& e : entries) s += e.text + zero + BigEndianBytes(e.time, 4);
  return s;
}

// The reader's return value is lost when no result pointer is given, so tests that care about
// failure must pass one.
TID3v2 Read(const std::string& bytes, bool* result = nullptr) {
  std::istringstream in(bytes);
  TID3v2 tag;
  const bool ok = tag.ReadFromStream(in);
  if (result) *result = ok;
  return tag;
}

// An absent list and an empty one both give an empty vector, so presence has to be checked
// separately with has_value.
std::vector<std::pair<std::string, uint32_t>> Entries(const std::optional<TMP3LyricsList>& list) {
  std::vector<std::pair<std::string, uint32_t>> out;
  if (list)
    for (const TMP3Lyrics& l : *list) out.emplace_back(l.Text, l.Time);
  return out;
}

using Pairs = std::vector<std::pair<std::string, uint32_t>>;

TEST(Id3v2, TextFramesOfVersion23) {
  struct Case {
    const char* name;
    std::function<void(TagBuilder&)> frames;
    std::function<std::string(const TID3v2&)> field;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"title", [](TagBuilder& b) { b.Frame("TIT2", Latin1("Song")); },
       [](const TID3v2& t) { return t.FTitle; }, "Song"},
      {"artist falls back to TOPE", [](TagBuilder& b) { b.Frame("TOPE", Latin1("Band")); },
       [](const TID3v2& t) { return t.FArtist; }, "Band"},
      {"TPE1 wins over TOPE",
       [](TagBuilder& b) { b.Frame("TOPE", Latin1("Band")).Frame("TPE1", Latin1("Lead")); },
       [](const TID3v2& t) { return t.FArtist; }, "Lead"},
      {"title falls back to TIT1", [](TagBuilder& b) { b.Frame("TIT1", Latin1("Group")); },
       [](const TID3v2& t) { return t.FTitle; }, "Group"},
      {"album falls back to TOAL", [](TagBuilder& b) { b.Frame("TOAL", Latin1("Orig")); },
       [](const TID3v2& t) { return t.FAlbum; }, "Orig"},
      {"UTF-16 title without its mark",
       [](TagBuilder& b) { b.Frame("TIT2", "\x01" + Utf16Le(u"Gr\u00fc\u00dfe \u00ff")); },
       [](const TID3v2& t) { return t.FTitle; }, "Gr\u00fc\u00dfe \u00ff"},
      {"Latin-1 bytes become UTF-8", [](TagBuilder& b) { b.Frame("TALB", Latin1("Caf\xe9")); },
       [](const TID3v2& t) { return t.FAlbum; }, "Caf\u00e9"},
      {"padded text is trimmed", [](TagBuilder& b) { b.Frame("TCOM", Latin1("  Bach \t")); },
       [](const TID3v2& t) { return t.FComposer; }, "Bach"},
      {"track string", [](TagBuilder& b) { b.Frame("TRCK", Latin1("7/12")); },
       [](const TID3v2& t) { return t.FTrackString; }, "7/12"},
      {"track number", [](TagBuilder& b) { b.Frame("TRCK", Latin1("7/12")); },
       [](const TID3v2& t) { return std::to_string(t.FTrack); }, "7"},
      {"track that is no number", [](TagBuilder& b) { b.Frame("TRCK", Latin1("A")); },
       [](const TID3v2& t) { return std::to_string(t.FTrack); }, "0"},
      {"year from TDRC when TYER is empty",
       [](TagBuilder& b) { b.Frame("TYER", Latin1("")).Frame("TDRC", Latin1("2019-05-01")); },
       [](const TID3v2& t) { return t.FYear; }, "2019"},
      {"TYER wins",
       [](TagBuilder& b) { b.Frame("TYER", Latin1("1999")).Frame("TDRC", Latin1("2019")); },
       [](const TID3v2& t) { return t.FYear; }, "1999"},
      {"genre number removed", [](TagBuilder& b) { b.Frame("TCON", Latin1("(17)Rock")); },
       [](const TID3v2& t) { return t.FGenre; }, "Rock"},
      {"comment after language and empty description",
       [](TagBuilder& b) { b.Frame("COMM", std::string("\0eng\0Nice", 9)); },
       [](const TID3v2& t) { return t.FComment; }, "Nice"},
      {"UTF-16 comment",
       [](TagBuilder& b) {
         // The literal is split after \x01 because a hex escape would otherwise take the e of
         // "eng" as another digit.
         b.Frame("COMM", "\x01" "eng" + Utf16Le(u"d") + std::string(2, '\0') + Utf16Le(u"Nice"));
       },
       [](const TID3v2& t) { return t.FComment; }, "Nice"},
      {"link after its description",
       [](TagBuilder& b) { b.Frame("WXXX", std::string("\0home\0https://x.example", 23)); },
       [](const TID3v2& t) { return t.FLink; }, "https://x.example"},
      {"link is Latin-1 behind a UTF-16 description",
       [](TagBuilder& b) {
         // The description ends in 68 00 followed by 00 00. A search that ignored the two-byte
         // grid would find a zero pair one byte early and leave a zero in front of the link.
         b.Frame("WXXX", "\x01" + Utf16Le(u"h") + std::string(2, '\0') + "https://y.example");
       },
       [](const TID3v2& t) { return t.FLink; }, "https://y.example"},
      {"encoder, copyright, language, size",
       [](TagBuilder& b) {
         // Four fields are checked at once by joining them: "enc", "c", "deu" and "123" give the
         // expected "enccdeu123".
         b.Frame("TENC", Latin1("enc")).Frame("TCOP", Latin1("c")).Frame("TLAN", Latin1("deu"))
             .Frame("TSIZ", Latin1("123"));
       },
       [](const TID3v2& t) { return t.FEncoder + t.FCopyright + t.FLanguage + t.FTSIZ; }, "enccdeu123"},
      {"compressed frame skipped",
       [](TagBuilder& b) { b.Frame("TIT2", Latin1("zip"), 0x0080); },
       [](const TID3v2& t) { return t.FTitle; }, ""},
      {"first of two frames kept",
       [](TagBuilder& b) { b.Frame("TIT2", Latin1("One")).Frame("TIT2", Latin1("Two")); },
       [](const TID3v2& t) { return t.FTitle; }, "One"},
      {"unknown frames are passed over",
       [](TagBuilder& b) { b.Frame("PRIV", std::string("x\0\1\2", 4)).Frame("TIT2", Latin1("After")); },
       [](const TID3v2& t) { return t.FTitle; }, "After"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TagBuilder b(3);
    c.frames(b);
    // The padding makes the reader stop at zeros where a frame id would stand, and "audio" lies
    // behind the tag's stated end, so neither may reach a field.
    const TID3v2 tag = Read(b.Bytes(64) + "audio");
    EXPECT_TRUE(tag.FExists);
    EXPECT_EQ(tag.FVersionID, 3);
    EXPECT_EQ(c.field(tag), c.expected);
  }
}

TEST(Id3v2, Version24UsesSynchsafeFrameSizesAndUtf8) {
  // A 200-byte title needs two size bytes: read as plain big-endian its size would be wrong.
  const std::string longTitle(200, 't');
  // With its encoding byte the title frame holds 201 bytes, written 00 00 01 49. Taken as plain
  // big-endian that is 329, more than the whole 255-byte body.
  const std::string bytes = TagBuilder(4)
                                .Frame("TIT2", "\x03" + longTitle)
                                .Frame("TPE1", "\x03" "Bj\xc3\xb6rk")
                                .Frame("TALB", "\x03" "bad \xff\xc3")
                                .Bytes(10);
  const TID3v2 tag = Read(bytes);
  EXPECT_EQ(tag.FVersionID, 4);
  EXPECT_EQ(tag.FTitle, longTitle);
  EXPECT_EQ(tag.FArtist, "Bj\u00f6rk");
  // The byte FF and the lead byte C3 with nothing after it give one replacement character each.
  EXPECT_EQ(tag.FAlbum, "bad \ufffd\ufffd");  // malformed UTF-8 does not pass through
}

TEST(Id3v2, Version22UsesThreeCharacterIds) {
  const std::string bytes = TagBuilder(2)
                                .Frame("TT2", Latin1("Old"))
                                .Frame("TOA", Latin1("Orig"))
                                .Frame("TRK", Latin1("3"))
                                .Frame("COM", std::string("\0eng\0Note", 9))
                                .Frame("SLT", Sylt(0, 1, "", {{"la", 10}}))
                                .Bytes(20);
  const TID3v2 tag = Read(bytes);
  EXPECT_EQ(tag.FVersionID, 2);
  EXPECT_EQ(tag.FTitle, "Old");
  EXPECT_EQ(tag.FArtist, "Orig");
  EXPECT_EQ(tag.FTrack, 3);
  EXPECT_EQ(tag.FComment, "Note");
  // The SLT frame holds well-formed lyrics of content type 1, yet no list may come from it.
  EXPECT_FALSE(tag.SYLT.TextContent);
  EXPECT_FALSE(tag.SYLT.ChordsContent);
}

// Content type 1 must fill TextContent and 5 ChordsContent, while 2 fills neither. The descriptor
// has to be skipped in its own encoding, or "Lyrics" would turn up as the first entry.
TEST(Id3v2, SyncedLyricsAndChords) {
  struct Case {
    const char* name;
    uint8_t version;
    std::string frame;
    Pairs lyrics, chords;
    // Kept apart from the pairs because a frame without entries still creates its list, which then
    // is present but empty.
    bool hasLyrics, hasChords;
  };
  const std::vector<Case> cases = {
      {"Latin-1 lyrics", 3, Sylt(0, 1, "", {{"Hel", 0}, {"lo", 1500}}), Pairs{{"Hel", 0}, {"lo", 1500}},
       Pairs{}, true, false},
      {"chords", 3, Sylt(0, 5, "", {{"Am", 200}, {"F#m7/C#", 900}}), Pairs{},
       Pairs{{"Am", 200}, {"F#m7/C#", 900}}, false, true},
      {"other content type ignored", 3, Sylt(0, 2, "", {{"x", 5}}), Pairs{}, Pairs{}, false, false},
      {"UTF-16 lyrics, one mark per entry", 4,
       Sylt(1, 1, Utf16Le(u""), {{Utf16Le(u"Gr\u00fc"), 0}, {Utf16Le(u"\u00dfe"), 70000}}),
       Pairs{{"Gr\u00fc", 0}, {"\u00dfe", 70000}}, Pairs{}, true, false},
      {"Latin-1 text becomes UTF-8", 3, Sylt(0, 1, "", {{"Caf\xe9", 1}}), Pairs{{"Caf\u00e9", 1}},
       Pairs{}, true, false},
      {"a named descriptor is no entry", 3, Sylt(0, 1, "Lyrics", {{"\nHel", 10}, {"lo", 20}}),
       Pairs{{"\nHel", 10}, {"lo", 20}}, Pairs{}, true, false},
      {"nor in UTF-16", 3, Sylt(1, 1, Utf16Le(u"Lyrics"), {{Utf16Le(u"\nHel"), 10}}), Pairs{{"\nHel", 10}}, Pairs{},
       true, false},
      {"no entries", 3, Sylt(0, 1, "", {}), Pairs{}, Pairs{}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TID3v2 tag = Read(TagBuilder(c.version).Frame("SYLT", c.frame).Bytes(16));
    EXPECT_EQ(tag.SYLT.TextContent.has_value(), c.hasLyrics);
    EXPECT_EQ(tag.SYLT.ChordsContent.has_value(), c.hasChords);
    EXPECT_EQ(Entries(tag.SYLT.TextContent), c.lyrics);
    EXPECT_EQ(Entries(tag.SYLT.ChordsContent), c.chords);
  }
}

TEST(Id3v2, SyncedLyricsKeepTheirFrameHeader) {
  const std::string frame = Sylt(0, 1, "", {{"a", 1}});
  // The flags go into the tag as the bytes 00 40, and the Flags field is expected to hold them
  // swapped, as 0x4000.
  const TID3v2 tag = Read(TagBuilder(3).Frame("SYLT", frame, 0x0040).Bytes());
  EXPECT_EQ(tag.SYLT.TextEncoding, 0);
  EXPECT_EQ(tag.SYLT.Language, "eng");
  EXPECT_EQ(tag.SYLT.TimeFormat, 2);
  EXPECT_EQ(tag.SYLT.ContentType, 1);
  EXPECT_EQ(tag.SYLT.Head.ID, "SYLT");
  EXPECT_EQ(tag.SYLT.Head.Size, frame.size());
  EXPECT_EQ(tag.SYLT.Head.Flags, 0x4000);  // second flag byte in the high half
}

TEST(Id3v2, CutOffSyncedEntriesEndTheList) {
  const std::string good = Sylt(0, 1, "", {{"one", 100}});
  struct Case {
    const char* name;
    std::string tail;
  };
  const std::vector<Case> cases = {
      {"text without terminator", "two"},
      {"terminator at the end", std::string("two\0", 4)},
      {"time stamp cut off", std::string("two\0\0\0\1", 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tail is counted in the frame size, so the entry is cut off inside an intact frame and
    // the file itself is complete. In the last case three of the four time bytes are there.
    const TID3v2 tag = Read(TagBuilder(3).Frame("SYLT", good + c.tail).Bytes());
    EXPECT_EQ(Entries(tag.SYLT.TextContent), (Pairs{{"one", 100}}));
  }
  // A UTF-16 text with an odd last byte has no terminator either.
  const std::string wide = Sylt(1, 1, "", {{Utf16Le(u"a"), 5}}) + Utf16Le(u"b") + '\0';
  // The tail is FF FE 62 00 00. Its last two bytes are zero but straddle two units, so they must
  // not pass for a terminator.
  EXPECT_EQ(Entries(Read(TagBuilder(3).Frame("SYLT", wide).Bytes()).SYLT.TextContent),
            (Pairs{{"a", 5}}));
}

TEST(Id3v2, FilesWithoutAUsableTag) {
  DebugCapture capture;
  bool ok = true;
  // The literal converts to a string up to its first zero byte, so four bytes reach the reader,
  // fewer than the ten of a header.
  TID3v2 tag = Read("ID3\3\0\0\0", &ok);
  EXPECT_FALSE(ok) << "shorter than a header";
  EXPECT_TRUE(capture.Contains("shorter"));

  tag = Read("\xff\xfb\x90\x64" + std::string(100, '\0'), &ok);
  // A file without a tag is a successful read; FExists tells the two apart.
  EXPECT_TRUE(ok);
  EXPECT_FALSE(tag.FExists);
  const TMP3TagView view = MakeTagView(tag);
  EXPECT_EQ(view.edVersion, "2.0");
  EXPECT_EQ(view.edLyrics, "No");

  std::string other = TagBuilder(3).Frame("TIT2", Latin1("x")).Bytes();
  // Offset 3 is the major version. For 5 the tag counts as found and its version is kept, but its
  // frames are not read.
  other[3] = 5;
  tag = Read(other, &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(tag.FExists);
  EXPECT_EQ(tag.FVersionID, 5);
  EXPECT_EQ(tag.FTitle, "");
  EXPECT_EQ(MakeTagView(tag).edVersion, "2.5");
}

TEST(Id3v2, TruncatedTagsAreRejectedCleanly) {
  const std::string full = TagBuilder(3)
                               .Frame("TIT2", Latin1("Song"))
                               .Frame("SYLT", Sylt(0, 1, "", {{"Hel", 0}, {"lo", 1500}}))
                               .Frame("TPE1", Latin1("Band"))
                               .Bytes();
  // Tag size beyond the file: a tag is found but nothing is read from it.
  DebugCapture capture;
  std::string oversized = full;
  // The stated size is larger than the whole file, header included, and so the tag is refused
  // outright.
  oversized.replace(6, 4, SynchsafeBytes(static_cast<uint32_t>(full.size() + 1)));
  TID3v2 tag = Read(oversized);
  EXPECT_TRUE(tag.FExists);
  EXPECT_EQ(tag.FSize, 0u);
  EXPECT_EQ(tag.FTitle, "");
  EXPECT_TRUE(capture.Contains("exceeds"));

  // A file cut inside its last frame keeps the frames before it.
  tag = Read(full.substr(0, full.size() - 1));
  // The header still states full.size() - 10 bytes, less than the file's full.size() - 1, so this
  // tag is not refused as oversized and just its last frame is lost.
  EXPECT_EQ(tag.FTitle, "Song");
  EXPECT_EQ(Entries(tag.SYLT.TextContent), (Pairs{{"Hel", 0}, {"lo", 1500}}));
  EXPECT_EQ(tag.FArtist, "");

  // A frame that runs past the file ends the reading; the frames before it stay.
  std::string lying = TagBuilder(3).Frame("TIT2", Latin1("Song")).Frame("TPE1", Latin1("Band")).Bytes(200);
  // The offset adds up the tag header (10), the first frame (10 + 5), the second id (4) and three
  // higher size bytes. The size changes from 5 to 127.
  lying[10 + 15 + 4 + 3] = '\x7f';  // the second frame's lowest size byte now claims past the end
  // The file shrinks from 240 to 90 bytes. The second frame's data start at 35, and 35 + 127 = 162
  // now lies outside; with the full padding it would still have fitted.
  lying.resize(lying.size() - 150);
  // The tag size must agree with the shortened file, or the check of the tag size could answer
  // before the frame is looked at.
  lying.replace(6, 4, SynchsafeBytes(static_cast<uint32_t>(lying.size() - 10)));
  tag = Read(lying);
  EXPECT_EQ(tag.FTitle, "Song");
  EXPECT_EQ(tag.FArtist, "");
  EXPECT_TRUE(capture.Contains("past the end"));

  // Every cut of the file with a fixed-up tag size: no crash, and never more than was there.
  for (size_t n = 10; n <= full.size(); ++n) {
    std::string cut = full.substr(0, n);
    // At n = 10 the size becomes 0 and the tag is a bare header.
    cut.replace(6, 4, SynchsafeBytes(static_cast<uint32_t>(n - 10)));
    bool ok = false;
    tag = Read(cut, &ok);
    EXPECT_TRUE(ok);
    EXPECT_LE(Entries(tag.SYLT.TextContent).size(), 2u);
  }
}

TEST(Id3v2, AFooterCountsIntoTheTagSize) {
  std::string bytes = TagBuilder(4).Frame("TIT2", Latin1("Song")).Bytes(5);
  const auto body = static_cast<uint32_t>(bytes.size() - 10);
  // Flag 0x10 announces a footer. It has to be set before the next line, which copies the header's
  // bytes 3 to 9 into that footer.
  bytes[5] = 0x10;
  bytes += "3DI" + bytes.substr(3, 7);
  const TID3v2 tag = Read(bytes);
  // The frame takes 15 bytes and the padding 5, so body is 20 and FSize must be 30; the header at
  // the front is not counted.
  EXPECT_EQ(tag.FSize, body + 10);
  EXPECT_EQ(tag.FTitle, "Song");
}

TEST(Id3v2, ReadingAgainForgetsThePreviousFile) {
  test::TempDir dir;
  test::WriteWholeFile(dir / "a.mp3",
                       TagBuilder(3).Frame("TIT2", Latin1("A")).Frame("SYLT", Sylt(0, 5, "", {{"C", 1}})).Bytes());
  test::WriteWholeFile(dir / "b.mp3", std::string(64, '\0'));
  // One object serves all the reads here, unlike in Read, so that values left over from a.mp3
  // would show.
  TID3v2 tag;
  ASSERT_TRUE(tag.ReadFromFile((dir / "a.mp3").string()));
  EXPECT_EQ(tag.FTitle, "A");
  EXPECT_TRUE(tag.SYLT.ChordsContent);
  ASSERT_TRUE(tag.ReadFromFile((dir / "b.mp3").string()));
  EXPECT_FALSE(tag.FExists);
  EXPECT_EQ(tag.FTitle, "");
  EXPECT_FALSE(tag.SYLT.ChordsContent);

  DebugCapture capture;
  EXPECT_FALSE(tag.ReadFromFile((dir / "missing.mp3").string()));
  EXPECT_TRUE(capture.Contains("No such file or directory"));
  // A FIFO is refused at once, not waited on.
  ASSERT_EQ(::mkfifo((dir / "fifo.mp3").c_str(), 0600), 0);
  // Nothing ever opens the FIFO for writing, so an ordinary blocking open would hang the test.
  EXPECT_FALSE(tag.ReadFromFile((dir / "fifo.mp3").string()));
  EXPECT_TRUE(capture.Contains("Not a regular file"));
}

TEST(Id3v2, DecodesEveryTextEncoding) {
  struct Case {
    const char* name;
    uint8_t encoding;
    std::string bytes;
    std::string text;
    bool terminated;
    // Position after the call: just behind the terminator, or the end of the data when there is
    // none. For E9 74 E9 00 78 it is 4, leaving the last byte unread.
    size_t end;
  };
  const std::vector<Case> cases = {
      {"Latin-1", 0, std::string("\xe9t\xe9\0x", 5), "\u00e9t\u00e9", true, 4},
      {"UTF-16 big-endian mark", 1, std::string("\xFE\xFF\0A\0\0", 6), "A", true, 6},
      {"UTF-16 without mark is little-endian", 1, std::string("A\0\0\0", 4), "A", true, 4},
      {"surrogate pair", 1, std::string("\xFF\xFE\x3D\xD8\x00\xDE\0\0", 8), "\U0001F600", true, 8},
      {"lone surrogate", 1, std::string("\x00\xD8" "A\0\0\0", 6), "\ufffdA", true, 6},
      {"encoding 2 is big-endian", 2, std::string("\0B\0\0", 4), "B", true, 4},
      {"zero unit must be aligned", 1, std::string("A\0\0\x01\0\0", 6), "A\u0100", true, 6},
      {"UTF-8", 3, std::string("\xe2\x82\xac\0", 4), "\u20ac", true, 4},
      {"overlong UTF-8", 3, std::string("\xc0\xaf", 2), "\ufffd\ufffd", false, 2},
      {"no terminator", 1, std::string("A\0B", 3), "A", false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t pos = 0;
    std::string text;
    // Both pos and text are outputs of this call, so it must come before their checks.
    EXPECT_EQ(DecodeId3String(c.bytes, pos, c.encoding, text), c.terminated);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(pos, c.end);
  }
}

}  // namespace
}  // namespace sv
