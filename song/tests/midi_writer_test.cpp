/*
 * Checks the bytes that saving a song puts on disk, and that a saved song loads back with the same
 * events. The tests build a small MIDI file in memory, load it into the fixture's song, save it to
 * a temporary directory and then inspect the written bytes or the song's tracks. The fake host
 * supplies the master and strip settings and answers the file dialog, while flags passed to the
 * save choose whether pitch, volume and pan are baked in. The per-channel mix tables live outside
 * the fixture, so they are reset before use.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/atomic_file.h"
#include "common/debug_out.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "song/tests/fake_save_host.h"
#include "song/tests/smf_builder.h"

namespace sv {
namespace {

using test::FakeSaveHost;

// Stops at the end of the string, so output that is too short shows up as a text mismatch instead
// of an out-of-range read.
std::string Hex(const std::string& s, size_t from, size_t n) {
  std::string out;
  char buf[4];
  for (size_t i = from; i < from + n && i < s.size(); ++i) {
    // Without the unsigned cast a byte such as F0 could be sign-extended and print as FFFFFFF0,
    // cut to fit buf, which holds two digits, a space and the terminator.
    std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(s[i]));
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// GoogleTest builds a new fixture for each test, so song, host and directory start fresh; loops
// inside one test share them and must undo their own host changes.
class MidiWriter : public ::testing::Test {
 protected:
  void SetUp() override { ClearNoteRowMix(true, true); }
  // Reads a built file, saves it to out.mid and returns the saved bytes.
  std::string SaveOf(const std::string& smf, bool pitch = false, bool vol = false, bool pan = false) {
    // EXPECT rather than ASSERT, because ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_TRUE(test::ReadSmfBytes(song, smf));
    song.Filename = (dir / "out.mid").string();
    EXPECT_TRUE(song.SaveFile(host, false, pitch, vol, pan, false, false));
    return test::ReadWholeFile(dir / "out.mid");
  }

  test::TempDir dir;
  TMidiIO song;
  FakeSaveHost host;
};

TEST_F(MidiWriter, HeaderDeltasAndTheEndOfTrack) {
  test::SmfBuilder b(1, 96);
  b.Track().TrackName(0, "T");
  b.Track().NoteOn(0, 0, 60, 100).NoteOn(0, 0, 64, 100).NoteOff(480, 0, 60).NoteOff(0, 0, 64);
  const std::string out = SaveOf(b.Bytes());
  // Format 1, two tracks, and 0x60 = 96 ticks per quarter note.
  EXPECT_EQ(Hex(out, 0, 14), "4D 54 68 64 00 00 00 06 00 01 00 02 00 60");
  // The search starts past the 14-byte header and the first track's 8-byte tag and length, so it
  // finds the second track.
  const size_t second = out.find("MTrk", 14 + 8);
  ASSERT_NE(second, std::string::npos);
  // A program change and the defaults come first, then the notes: deltas 0, 0 and 83 60.
  const std::string body = out.substr(second + 8);
  // The explicit length 13 is needed because the bytes contain zeros. The delta 480 is 3 * 128 +
  // 96, hence 83 60.
  EXPECT_NE(body.find(std::string("\x00\x90\x3C\x64\x00\x90\x40\x64\x83\x60\x80\x3C\x00", 13)), std::string::npos);
  EXPECT_EQ(body.substr(body.size() - 4), std::string("\x00\xFF\x2F\x00", 4));  // repeats the last delta
}

TEST_F(MidiWriter, SysExKeepsItsBytesAndLengthPrefix) {
  // 200 stored bytes: the leading F0, 0x47 and 197 data bytes, the closing F7.
  std::string sysex = test::Bytes({0x47});
  for (int i = 0; i < 197; ++i) sysex.push_back(static_cast<char>(i & 0x7F));
  sysex.push_back('\xF7');
  test::SmfBuilder b;
  b.Track().SysEx(0, sysex).NoteOn(0, 0, 60, 1).NoteOff(10, 0, 60);
  const std::string out = SaveOf(b.Bytes());
  const size_t at = out.find('\xF0');
  ASSERT_NE(at, std::string::npos);
  // The length counts what follows it, not the F0: 199 = 1 * 128 + 71, hence 81 47.
  EXPECT_EQ(Hex(out, at, 3), "F0 81 47");
  EXPECT_EQ(out.substr(at + 3, 199), sysex);
}

TEST_F(MidiWriter, BakedTranspositionVolumeAndPanClamp) {
  struct Case {
    int key, master, strip, written;
  };
  // The sums are 5 - 12 = -7, raised to 1 and not 0; 120 + 12 = 132, cut to 127; and 60 + 2 - 3 =
  // 59.
  for (const Case c : {Case{5, -12, 0, 1}, Case{120, 12, 0, 127}, Case{60, 2, -3, 59}}) {
    test::SmfBuilder b;
    b.Track().NoteOn(0, 0, c.key, 90).NoteOff(10, 0, c.key);
    host.masterPitch = c.master;
    host.stripPitch = c.strip;
    const std::string out = SaveOf(b.Bytes(), true);
    EXPECT_NE(out.find(std::string("\x90") + static_cast<char>(c.written) + "\x5A"), std::string::npos) << c.key;
    // The zero velocity is appended as a char, since a "\0" literal would add nothing.
    EXPECT_NE(out.find(std::string("\x80") + static_cast<char>(c.written) + '\0'), std::string::npos) << c.key;
    // Note on and note off still pair in memory after the save.
    int on = -1, off = -2;
    for (const auto& e : song.TrackInfo[1].Data) {
      if (e->Ctrl == kNoteOn) on = e->Note;
      if (e->Ctrl == kNoteOff) off = e->Note;
    }
    EXPECT_EQ(on, off);
  }
  host.masterPitch = host.stripPitch = 0;

  // The strip's pan moves the channel as far in the file as in the mixer: 1/100 of the gains a
  // pan step, 1/128 a controller step.
  struct CcCase {
    int controller, value;
    float factor;
    int offset, stripPan, written;
  };
  // Volume is multiplied: 100 * 1.5 = 150, cut to 127. Pan is added: a strip pan of 20 gives 64 +
  // 25.6, rounded to 90, and 64 + 10 - 64 = 10; 64 + 64 = 128 is cut to 127.
  for (const CcCase c : {CcCase{7, 100, 1.5f, 0, 0, 127}, CcCase{7, 100, 0.5f, 0, 0, 50},
                         CcCase{10, 120, 1, 20, 0, 127}, CcCase{10, 10, 1, -20, 0, 0}, CcCase{10, 64, 1, 0, 20, 90},
                         CcCase{10, 64, 1, 10, -50, 10}, CcCase{10, 64, 1, 0, 50, 127}}) {
    // Clears the mix left by the previous case, since GoogleTest runs SetUp only once per test.
    SetUp();
    host.stripPan = c.stripPan;
    test::SmfBuilder b;
    b.Track().Control(0, 0, c.controller, c.value).NoteOn(0, 0, 60, 1).NoteOff(10, 0, 60);
    ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
    ChnlVolFactor[0] = c.factor;
    ChnlPanOffset[0] = static_cast<int16_t>(c.offset);
    song.Filename = (dir / "cc.mid").string();
    ASSERT_TRUE(song.SaveFile(host, false, false, true, true, false, false));
    const std::string out = test::ReadWholeFile(dir / "cc.mid");
    EXPECT_NE(out.find(std::string("\xB0") + static_cast<char>(c.controller) + static_cast<char>(c.written)),
              std::string::npos)
        << c.controller << " " << c.value << " " << c.stripPan;
  }
  host.stripPan = 0;
}

TEST_F(MidiWriter, StripVolumesBecomeFactorsScaledToAtMostOne) {
  test::SmfBuilder b;
  b.Track().Control(0, 0, 7, 100).NoteOn(0, 0, 60, 1).NoteOff(10, 0, 60);
  host.volume = 1.5f;  // the strip of channel 0 is the loudest: its factor becomes 1
  const std::string out = SaveOf(b.Bytes(), false, true);
  EXPECT_FLOAT_EQ(ChnlVolFactor[0], 1.0f);
  // With the factor at 1 the controller keeps its 100 (0x64); a factor of 1.5 would have written
  // 127.
  EXPECT_NE(out.find("\xB0\x07\x64"), std::string::npos);
}

TEST_F(MidiWriter, RoundTripKeepsEveryEvent) {
  test::SmfBuilder b(1, 480);
  // The text holds the single byte E9, which is not valid UTF-8, so the comparison below also
  // covers text that must survive byte for byte.
  b.Track().TrackName(0, "Conductor").Tempo(0, 400000).TimeSignature(0, 3, 2).KeySignature(0, -2, 0)
      .Text(0, 1, "caf\xE9").XfChord(10, smf::XfChordRoot(2, 3), 8);
  b.Track().TrackName(0, "Lead").Program(0, 3, 40).Control(0, 3, 11, 90).NoteOn(0, 3, 72, 80)
      .Channel(30, 0xE3, 0x00, 0x50).NoteOff(200, 3, 72).Channel(5, 0xD3, 30);
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  const std::string path = (dir / "rt.mid").string();
  song.Filename = path;
  ASSERT_TRUE(song.SaveFile(host, false, false, false, false, false, false));
  TMidiIO again;
  ASSERT_TRUE(again.ReadFile(path));
  ASSERT_EQ(again.numMiditracks, song.numMiditracks);
  for (int t = 1; t <= song.numMiditracks; ++t) {
    const auto& a = song.TrackInfo[static_cast<size_t>(t)];
    const auto& c = again.TrackInfo[static_cast<size_t>(t)];
    EXPECT_EQ(a.TrName, c.TrName);
    // Must be an ASSERT: the loop below indexes both tracks by the size of the first.
    ASSERT_EQ(a.Data.size(), c.Data.size()) << "track " << t;
    for (size_t i = 0; i < a.Data.size(); ++i) {
      const TrackDataRec &x = *a.Data[i], &y = *c.Data[i];
      EXPECT_EQ(x.When, y.When) << t << ":" << i;
      EXPECT_EQ(x.Ctrl, y.Ctrl) << t << ":" << i;
      EXPECT_EQ(x.Note, y.Note) << t << ":" << i;
      EXPECT_EQ(x.Vel, y.Vel) << t << ":" << i;
      EXPECT_EQ(x.NLength, y.NLength) << t << ":" << i;
      EXPECT_EQ(x.Tempo, y.Tempo) << t << ":" << i;
      // For meta events Note holds the meta type. Type 3, the track name, is compared through
      // TrName above, and types from 0x20 up are not text. Pointr itself is not compared, only the
      // message each song finds through it.
      if (x.Ctrl == kMeta && x.Note != 3 && x.Note < 0x20) {
        EXPECT_EQ(song.GetMessage(x.Pointr), again.GetMessage(y.Pointr));
      }
    }
  }
}

TEST_F(MidiWriter, FailuresLeaveTheOldFile) {
  test::SmfBuilder b;
  b.Track().NoteOn(0, 0, 60, 1).NoteOff(10, 0, 60);
  ASSERT_TRUE(test::ReadSmfBytes(song, b.Bytes()));
  const auto target = dir / "keep.mid";
  test::WriteWholeFile(target, "old");
  song.Filename = target.string();
  DebugCapture capture;
  // Nothing here switches this off, yet the last save must succeed, so the test counts on the
  // failure being used up by the first save.
  InjectRenameFailureForTesting(true);
  EXPECT_FALSE(song.SaveFile(host, false, false, false, false, false, false));
  EXPECT_EQ(test::ReadWholeFile(target), "old");
  EXPECT_TRUE(capture.Contains("Could not write file - Could not rename temp file: "));
  // Only keep.mid may remain, so the failed save must also have removed its temp file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

  // A read-only song always asks; a cancelled dialog saves nothing.
  song.isReadOnly = true;
  song.Filename = (dir / "song.KAR").string();
  EXPECT_FALSE(song.SaveFile(host, false, false, false, false, false, false));
  // A count of 1 also shows that the earlier failed save did not open the dialog.
  EXPECT_EQ(host.asked, 1);
  // The upper-case extension must still be recognised as karaoke.
  EXPECT_TRUE(host.askedKar);
  host.answer = (dir / "new.kar").string();
  EXPECT_TRUE(song.SaveFile(host, false, false, false, false, false, false));
  // The song takes over the path chosen in the dialog once the save succeeds.
  EXPECT_EQ(song.Filename, host.answer);
}

}  // namespace
}  // namespace sv
