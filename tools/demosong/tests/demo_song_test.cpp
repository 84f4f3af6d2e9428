/*
 * Compares the song file in the data folder with the generator's output, then reads that file
 * through TMidiIO and checks that tracks, lyrics, tempo and meter changes, chords and length
 * survive. A deliberate change to the song needs the file regenerated and the expected counts
 * adjusted.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "song/midi_io.h"
#include "tools/demosong/demo_song.h"

namespace sv {
namespace {

std::filesystem::path CheckedInSong() { return test::SourceDir() / "data" / demo::kDemoSongName; }

TEST(DemoSong, TheCheckedInFileIsTheGeneratedOne) {
  ASSERT_TRUE(std::filesystem::exists(CheckedInSong()));
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files.
  EXPECT_TRUE(test::ReadWholeFile(CheckedInSong()) == demo::BuildDemoSong())
      << "regenerate data/33H_R&P.mid with sonavell-demosong";
}

TEST(DemoSong, ReadsCleanlyWithEverythingItShows) {
  TMidiIO song;
  DebugCapture debug;
  ASSERT_TRUE(song.ReadFile(CheckedInSong().string()));
  EXPECT_EQ(debug.Lines().size(), 1u) << debug.Last();  // only the opening line
  ASSERT_EQ(song.numMiditracks, 6);
  EXPECT_EQ(song.TrackInfo[6].MidiChnl, 9);
  EXPECT_EQ(song.TrackInfo[5].TrName, "Lead vocal");

  std::map<std::pair<int, int>, int> kinds;  // (Ctrl, meta type) → count
  std::set<int> channels;
  int lastTick = 0;
  for (int t = 1; t <= song.numMiditracks; ++t) {
    for (const auto& e : song.TrackInfo[static_cast<size_t>(t)].Data) {
      // Metas are counted by type, which the reader keeps in Note; other events share key 0.
      ++kinds[{e->Ctrl, e->Ctrl == kMeta ? e->Note : 0}];
      if (e->Ctrl == kNoteOn) {
        channels.insert(e->Chnl);
        lastTick = std::max(lastTick, e->When + e->NLength);
      }
    }
  }
  EXPECT_EQ(channels, (std::set<int>{0, 1, 2, 3, 9}));
  EXPECT_GT((kinds[{kMeta, 5}]), 3);  // enough lyric events to be taken as lyrics
  EXPECT_EQ((kinds[{kMeta, 1}]), 0);
  EXPECT_EQ((kinds[{kMeta, 0x51}]), 2);
  EXPECT_EQ((kinds[{kMeta, 0x58}]), 2);
  // Five track set-ups plus the strings' change at part B.
  EXPECT_GE((kinds[{kProgram, 0}]), 6);
  EXPECT_EQ(song.Chords.size(), 8u);
  EXPECT_EQ(song.Chords[1]->x1, "min");
  EXPECT_EQ(song.Chords[1]->nn1, 9);
  // About a minute: 16 bars of 4/4 at 120, then 21 bars of 3/4 at 132.
  const double seconds = 16 * 2.0 + (lastTick - 16 * 384) / 96.0 * 60 / 132;
  EXPECT_NEAR(seconds, 60, 5);
}

}  // namespace
}  // namespace sv
