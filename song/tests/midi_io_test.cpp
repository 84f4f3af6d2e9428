/*
 * Checks the defaults of a new song, and how its message store, the chord type table and the track
 * record list answer indexes outside their range.
 */
#include <gtest/gtest.h>

#include "song/midi_io.h"

namespace sv {

TEST(MidiIO, NewSongIsEmptyAt96TicksIn44) {
  TMidiIO song;
  EXPECT_EQ(song.numMiditracks, 0);
  EXPECT_EQ(song.MEvents.Count(), 0);
  EXPECT_EQ(song.PPQN, 96);
  EXPECT_EQ(song.BarSize, 4);
  EXPECT_EQ(song.BeatSize, 4);
  EXPECT_EQ(song.midiType, 1);
  EXPECT_TRUE(song.Filename.empty());
  EXPECT_TRUE(song.Chords.empty());
}

TEST(MidiIO, MessagesOutsideTheStoreAreQuestionMarks) {
  TMidiIO song;
  song.TextMessages.Add("hello");
  EXPECT_EQ(song.GetMessage(0), "hello");
  EXPECT_EQ(song.GetMessage(-1), "??");
  EXPECT_EQ(song.GetMessage(1), "??");
  // Index 1 equals the count, and setting it must not append: the store still holds one message at
  // the end.
  song.SetMessage(1, "ignored");
  song.SetMessage(0, "changed");
  EXPECT_EQ(song.GetMessage(0), "changed");
  EXPECT_EQ(song.TextMessages.Count(), 1);
}

TEST(MidiIO, ChordTypeNamesOutsideTheTableAreEmpty) {
  EXPECT_EQ(ChordTypeName(8), "min");
  // 34 is the last index of the table.
  EXPECT_EQ(ChordTypeName(34), "cc");
  EXPECT_EQ(ChordTypeName(35), "");
  EXPECT_EQ(ChordTypeName(-1), "");
}

// The list is given addresses of local records, so it must not delete them. Pack removes the null
// entry and closes the gap, which moves b from index 2 to 1.
TEST(TrackDataRecord, RangeErrorsAndPack) {
  TTrackDataRecord list;
  TrackDataRec a, b;
  list.Add(&a);
  list.Add(nullptr);
  list.Add(&b);
  EXPECT_THROW(list.Get(3), std::out_of_range);
  EXPECT_THROW(list.Put(-1, &a), std::out_of_range);
  list.Pack();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(1), &b);
}

}  // namespace sv
