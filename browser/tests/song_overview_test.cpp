// The bar grid: bar lines of songs read from files written here and of a real song, the new
// division after a time-signature change, the zoom, and songs whose beats would never end a pass.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "browser/song_overview.h"
#include "common/testsupport/test_support.h"
#include "song/midi_io.h"
#include "song/tests/smf_builder.h"

namespace sv {
namespace {

constexpr int kBar = 384;  // 4/4 at PPQN 96

// A song of `bars` bars with one note a bar on channel 1; a 3/4 signature from `threeFourAt` ticks
// on when that is not 0.
std::unique_ptr<TMidiIO> ReadBarsSong(int bars, int threeFourAt = 0) {
  test::SmfBuilder b(1, 96);
  auto& conductor = b.Track();
  conductor.Tempo(0, 500000).TimeSignature(0, 4, 2);
  if (threeFourAt > 0) conductor.TimeSignature(static_cast<uint32_t>(threeFourAt), 3, 2);
  auto& notes = b.Track();
  notes.NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
  for (int i = 1; i < bars; ++i) notes.NoteOn(kBar - 96, 0, 60, 100).NoteOff(96, 0, 60);
  auto song = std::make_unique<TMidiIO>();
  EXPECT_TRUE(test::ReadSmfBytes(*song, b.Bytes()));
  return song;
}

class BarGridTest : public ::testing::Test {
 protected:
  TBarGrid grid;
};

TEST_F(BarGridTest, FourFourBarsEvery384TicksUpToOneBarPastTheLastNote) {
  auto song = ReadBarsSong(10);
  ASSERT_EQ(song->lastNoteEnd, 9 * kBar + 96);
  grid.BuildBarGrid(*song);
  EXPECT_FLOAT_EQ(grid.BarXScale, 12.0f / 96);
  // The end is lastNoteEnd + one bar: bars up to 3936, so the last is at 3840.
  ASSERT_EQ(grid.NumBars, 11);
  ASSERT_EQ(grid.BarGrid.size(), 11u);
  EXPECT_EQ(grid.BarGrid[0].When, 0);
  EXPECT_EQ(grid.BarGrid[0].XPos, 0);
  EXPECT_EQ(grid.BarGrid[0].NumBeats, 4);
  EXPECT_TRUE(grid.BarGrid[0].NewDiv);
  for (int i = 1; i < grid.NumBars; ++i) {
    EXPECT_EQ(grid.BarGrid[i].When, i * kBar) << i;
    EXPECT_EQ(grid.BarGrid[i].XPos, i * 48) << i;
    EXPECT_EQ(grid.BarGrid[i].NumBeats, 4) << i;
    EXPECT_FALSE(grid.BarGrid[i].NewDiv) << i;
  }

  // A built grid only takes the new zoom.
  grid.PixelsPerQuarter = 24;
  grid.BuildBarGrid(*song);
  EXPECT_EQ(grid.NumBars, 11);
  EXPECT_EQ(grid.BarGrid[5].XPos, 5 * 96);
  EXPECT_EQ(grid.BarGrid[0].XPos, 0);
}

TEST_F(BarGridTest, ThreeFourFromBarThreeSetsABarAtTheChangeAndNewDivFromThere) {
  auto song = ReadBarsSong(8, 2 * kBar);
  ASSERT_TRUE(song->MultipleTimeSignatures);
  grid.BuildBarGrid(*song);
  ASSERT_GE(grid.NumBars, 6);
  EXPECT_EQ(grid.BarGrid[1].When, kBar);
  EXPECT_FALSE(grid.BarGrid[1].NewDiv);
  EXPECT_EQ(grid.BarGrid[1].NumBeats, 4);
  for (int i = 2; i < grid.NumBars; ++i) {
    EXPECT_EQ(grid.BarGrid[i].When, 2 * kBar + (i - 2) * 288) << i;
    EXPECT_EQ(grid.BarGrid[i].NumBeats, 3) << i;
    EXPECT_TRUE(grid.BarGrid[i].NewDiv) << i;
  }
  EXPECT_GT(grid.BarGrid[grid.NumBars - 1].When + 288, song->lastNoteEnd);
}

TEST_F(BarGridTest, ARealSongGetsARisingGridThatCoversItsNotes) {
  SV_REQUIRE_SHARED_TESTDATA();
  TMidiIO song;
  ASSERT_TRUE(song.ReadFile((test::SharedTestData() / "bench" / "pirates.mid").string()));
  grid.BuildBarGrid(song);
  ASSERT_GT(grid.NumBars, 10);
  ASSERT_EQ(grid.BarGrid.size(), static_cast<size_t>(grid.NumBars));
  const float beat = song.PPQN * 4.0f / song.BeatSize;
  for (int i = 1; i < grid.NumBars; ++i) {
    const TBarData& bar = grid.BarGrid[i];
    EXPECT_GT(bar.When, grid.BarGrid[i - 1].When) << i;
    EXPECT_GT(bar.NumBeats, 0) << i;
    EXPECT_EQ(bar.XPos, std::lrint(grid.BarXScale * bar.When)) << i;
    if (!song.MultipleTimeSignatures) {
      EXPECT_NEAR(bar.When - grid.BarGrid[i - 1].When, song.BarSize * beat, 1) << i;
    }
  }
  EXPECT_LE(grid.BarGrid[grid.NumBars - 1].When, song.lastNoteEnd + song.BarSize * beat + 1);
  EXPECT_GT(grid.BarGrid[grid.NumBars - 1].When + song.BarSize * beat, song.lastNoteEnd);
}

TEST_F(BarGridTest, BeatsTooShortOrOfNoLengthEndThePass) {
  struct Case {
    const char* what;
    int32_t ppqn;
    uint16_t beatSize, barSize;
    int32_t lastNoteEnd;
    int expectedBars;  // 0: only that it ends
  };
  const Case cases[] = {
      {"no PPQN", 0, 4, 4, 10000, 1},
      {"no note value", 96, 0, 4, 10000, 1},
      // 1/256 of a tick a beat: the single-float position stops growing near tick 65536, long
      // before the end.
      {"tiny beat in a long song", 1, 1024, 64, 1 << 30, 0},
  };
  for (const Case& c : cases) {
    grid.NumBars = 0;
    TMidiIO song;
    song.PPQN = c.ppqn;
    song.BeatSize = c.beatSize;
    song.BarSize = c.barSize;
    song.lastNoteEnd = c.lastNoteEnd;
    grid.BuildBarGrid(song);
    ASSERT_GE(grid.NumBars, 1) << c.what;
    EXPECT_EQ(grid.BarGrid[0].When, 0) << c.what;
    if (c.expectedBars > 0) {
      EXPECT_EQ(grid.NumBars, c.expectedBars) << c.what;
    } else {
      EXPECT_LT(grid.BarGrid[grid.NumBars - 1].When, 1 << 17) << c.what;
    }
  }
}

TEST_F(BarGridTest, AChangeToANoteValueOfZeroEndsThePassThere) {
  TMidiIO song;
  song.PPQN = 96;
  song.lastNoteEnd = 20 * kBar;
  song.MultipleTimeSignatures = true;
  TBarsBeats first, broken;
  broken.When = 4 * kBar;
  broken.BeatLen = 0;
  song.TimeSignature = {first, broken};
  grid.BuildBarGrid(song);
  // The bar at the change is the last.
  ASSERT_EQ(grid.NumBars, 5);
  EXPECT_EQ(grid.BarGrid[4].When, 4 * kBar);
  EXPECT_TRUE(grid.BarGrid[4].NewDiv);
}

}  // namespace
}  // namespace sv
