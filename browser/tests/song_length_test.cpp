// Song lengths for the lists: arrangements, MIDI files, MP3 files and files that cannot be read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "browser/song_length.h"
#include "common/ini_file.h"
#include "common/rounding.h"
#include "common/testsupport/test_support.h"
#include "libs/dekamp3/tests/fixtures/mp3_fixture.h"
#include "song/midi_io.h"
#include "song/tests/arrangement_fake_settings.h"
#include "song/tests/smf_builder.h"

namespace sv {
namespace {

// A MIDI file whose length for the lists is exactly `seconds` (half a second a beat): the last
// note is moved beat by beat until the reader reports the length.
std::string SongOfLength(double seconds) {
  for (int beats = 100; beats < 140; ++beats) {
    test::SmfBuilder b(1, 96);
    b.Track().Tempo(0, 500000).NoteOn(0, 0, 60, 100).NoteOff(48, 0, 60).NoteOn(96 * beats - 48, 0, 62, 100).NoteOff(48, 0, 62);
    TMidiIO song;
    if (test::ReadSmfBytes(song, b.Bytes(), true) && song.SongLengthSec == static_cast<float>(seconds)) return b.Bytes();
  }
  ADD_FAILURE() << "no song of " << seconds << " s";
  return {};
}

TEST(SongLength, MidiFilesRoundHalfToEven) {
  test::TempDir dir;
  test::WriteWholeFile(dir / "a.mid", SongOfLength(61.5));
  test::WriteWholeFile(dir / "b.kar", SongOfLength(62.5));
  EXPECT_EQ(GetDuration((dir / "a.mid").string()), 62u);
  EXPECT_EQ(GetDuration((dir / "b.kar").string()), 62u);
}

// The lists, the window and the sequencer time a song alike: to the first beat after its last
// note's end, with every tempo change of every track in force from its own tick.
TEST(SongLength, MidiFilesAreTimedAsTheyPlay) {
  test::SmfBuilder changes(1, 96), longNote(1, 96), sequences(2, 96), twoTracks(1, 96);
  {
    // 8 beats at 120 a minute, then a slower tempo every eighth note: 4 s + 8.25 s, then the
    // beat after the end at the last tempo (1.5 s).
    auto& t = changes.Track().Tempo(0, 500000);
    for (int beat = 0; beat < 16; ++beat) t.NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
    auto& tempi = changes.Track();
    for (int k = 1; k <= 16; ++k) tempi.Tempo(k == 1 ? 8 * 96 : 48, 500000 + 62500 * k);
  }
  // A last note of 20 beats: 24 beats, 12.5 s.
  longNote.Track().Tempo(0, 500000).NoteOn(0, 0, 60, 100).NoteOff(48, 0, 60)
      .NoteOn(336, 0, 62, 100).NoteOff(1920, 0, 62);
  // Two sequences of 4 beats, the second one a bar after the first: 13 beats, 6.5 s.
  sequences.Track().Tempo(0, 500000).NoteOn(0, 0, 60, 100).NoteOff(384, 0, 60);
  sequences.Track().NoteOn(0, 0, 62, 100).NoteOff(384, 0, 62);
  // The second track's tempo doubles the pace after 4 beats: 2 s + 5 beats of 0.25 s.
  twoTracks.Track().Tempo(0, 500000).NoteOn(0, 0, 60, 100).NoteOff(768, 0, 60);
  twoTracks.Track().Tempo(384, 250000);
  struct Case {
    const char* name;
    const test::SmfBuilder& smf;
    float seconds;
  } const cases[] = {
      {"a tempo every eighth", changes, 13.75f},
      {"a long last note", longNote, 12.5f},
      {"format 2 sequences", sequences, 6.5f},
      {"a tempo in the second track", twoTracks, 3.25f},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    const auto path = dir / "song.mid";
    test::WriteWholeFile(path, c.smf.Bytes());
    TMidiIO song;
    ASSERT_TRUE(song.ReadFile(path.string())) << c.name;
    EXPECT_FLOAT_EQ(song.SongLengthSec, c.seconds) << c.name;
    EXPECT_EQ(GetDuration(path.string()), static_cast<uint32_t>(RoundHalfEven(c.seconds))) << c.name;
  }
}

TEST(SongLength, ArrangementsByTheirStoredLengthElseTheirEvents) {
  test::TempDir dir;
  // A stored length is taken without reading the tracks, garbage or not.
  test::WriteWholeFile(dir / "stored.svl", "[MainSet]\nLength=185\nNumTracks=2\nPPQN=96\n[Track1]\nNumBlocks=zz\nBlock000=##\n");
  EXPECT_EQ(GetDuration((dir / "stored.svl").string()), 185u);

  TMidiIO song;
  ASSERT_TRUE(test::ReadSmfBytes(song, SongOfLength(61.5)));
  test::FakeArrangementSettings settings;
  const std::string arr = (dir / "events.svl").string();
  ASSERT_TRUE(song.SaveArr(settings, false, arr));
  TIniFile ini;
  ASSERT_TRUE(ini.LoadFromFile(arr));
  ini.DeleteKey("MainSet", "Length");
  ASSERT_TRUE(ini.SaveToFile(arr));
  EXPECT_EQ(GetDuration(arr), 62u);

  // An arrangement name on a plain MIDI file is read as the MIDI file it is.
  test::WriteWholeFile(dir / "midi.svl", SongOfLength(62.5));
  EXPECT_EQ(GetDuration((dir / "midi.svl").string()), 62u);
}

TEST(SongLength, Mp3FilesAreDecoded) {
  test::TempDir dir;
  const std::string mp3 = (dir / "tone.mp3").string();
  ASSERT_TRUE(test::WriteMp3File(mp3, test::SinePcm(2, 44100, 44100 * 3, 440, 8000), 2, 44100));
  EXPECT_EQ(GetDuration(mp3), 3u);
}

// Also FIFOs and folders named like songs: they are refused without blocking.
TEST(SongLength, FilesThatCannotBeReadAreZero) {
  test::TempDir dir;
  test::WriteWholeFile(dir / "junk.mid", "not a MIDI file");
  test::WriteWholeFile(dir / "junk.svl", "not an arrangement");
  test::WriteWholeFile(dir / "junk.mp3", "not an MP3 file");
  test::WriteWholeFile(dir / "song.txt", SongOfLength(61.5));
  for (const char* name : {"fifo.mid", "fifo.svl", "fifo.mp3"}) ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.svl");
  for (const char* name : {"junk.mid", "junk.svl", "junk.mp3", "song.txt", "missing.mid", "fifo.mid", "fifo.svl", "fifo.mp3", "folder.svl"})
    EXPECT_EQ(GetDuration((dir / name).string()), 0u) << name;
}

}  // namespace
}  // namespace sv
