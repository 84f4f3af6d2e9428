#include <gtest/gtest.h>

#include <cmath>

#include "song/midi_io.h"

namespace sv {
namespace {

using Tempos = std::vector<std::pair<int32_t, int32_t>>;  // (tick, tempo)

void AddTempos(TMidiIO& song, int track, const Tempos& tempos) {
  for (auto [when, tempo] : tempos) {
    TrackDataRec e;
    e.Ctrl = kMeta;
    e.Note = 0x51;
    e.When = when;
    e.Tempo = tempo;
    song.AppendEvent(track, e);
  }
}

// A song of one track whose notes end at lastNoteEnd, with tempo changes in track 1.
void MakeSong(TMidiIO& song, int32_t lastNoteEnd, const Tempos& tempos = {}, int ppqn = 96) {
  song.PPQN = ppqn;
  song.numMiditracks = 1;
  song.lastNoteEnd = lastNoteEnd;
  TrackDataRec note;
  note.Ctrl = kNoteOn;
  note.When = 0;
  note.NLength = lastNoteEnd;
  song.AppendEvent(1, note);
  AddTempos(song, 1, tempos);
}

TBarsBeats Signature(int32_t when, int barNr, int beatsPerBar, int beatLen) {
  TBarsBeats s;
  s.When = when;
  s.BarNr = barNr;
  s.BeatsPerBar = static_cast<uint8_t>(beatsPerBar);
  s.BeatLen = static_cast<uint16_t>(beatLen);
  return s;
}

TEST(TempoMap, OneEntryPerBeatUpToTheFirstBeatPastTheEnd) {
  TMidiIO song;
  MakeSong(song, 400);
  EXPECT_EQ(song.GetTimeArray(), 5);
  ASSERT_EQ(song.LocalTimeEvents.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const auto& e = song.LocalTimeEvents[static_cast<size_t>(i)];
    EXPECT_EQ(e.Start, 96 * i);
    EXPECT_FLOAT_EQ(e.AbsTime, 0.5f * static_cast<float>(i));
    EXPECT_EQ(e.Bar, i < 4 ? 1 : 2);
    EXPECT_EQ(e.Beat, i % 4 + 1);
    EXPECT_EQ(e.Tick, 0);
  }
  EXPECT_EQ(song.FullStopWhen, 480);
  EXPECT_FLOAT_EQ(song.GetSongLengthSec(), 2.5f);
  // Later calls keep the map.
  song.lastNoteEnd = 5000;
  EXPECT_EQ(song.GetTimeArray(), 5);
}

TEST(TempoMap, TempoChangesInsideABeat) {
  TMidiIO song;
  MakeSong(song, 300, {{48, 250000}});
  song.MidiTempo = 500000;
  song.GetTimeArray();
  EXPECT_FLOAT_EQ(song.LocalTimeEvents[1].AbsTime, 0.375f);
  EXPECT_FLOAT_EQ(song.LocalTimeEvents[2].AbsTime, 0.625f);

  // Every change counts from its own tick, however many fall within one beat: here one every
  // eighth of a beat, each slower than the one before.
  Tempos tempos;
  for (int k = 1; k < 64; ++k) tempos.push_back({12 * k, 500000 + 10000 * k});
  TMidiIO many;
  MakeSong(many, 700, tempos);
  many.MidiTempo = 500000;
  many.GetTimeArray();
  double exact = 0;
  for (int tick = 0; tick < 768; ++tick) {
    if (tick % 96 == 0) {
      ASSERT_FLOAT_EQ(many.LocalTimeEvents[static_cast<size_t>(tick / 96)].AbsTime, static_cast<float>(exact)) << tick;
    }
    if (tick % 6 == 0) {
      EXPECT_NEAR(many.SecondsAt(tick), exact, 1e-9) << tick;  // on the changes and between them
    }
    exact += (500000 + 10000 * (tick / 12)) * 1e-6 / 96;
  }
  EXPECT_FLOAT_EQ(many.GetSongLengthSec(), static_cast<float>(exact));
}

TEST(TempoMap, TempoChangesOfEveryTrackCountAsTheyArePlayed) {
  // The sequencer plays the tempo events of every track; at one tick the later track's holds.
  TMidiIO song;
  MakeSong(song, 200, {{48, 1000000}});
  song.numMiditracks = 2;
  AddTempos(song, 2, {{0, 250000}, {48, 500000}});
  song.GetTimeArray();
  EXPECT_FLOAT_EQ(song.LocalTimeEvents[1].AbsTime, 48 * 0.25f / 96 + 48 * 0.5f / 96);
}

TEST(TempoMap, SignatureChangesStartANewBar) {
  TMidiIO song;
  MakeSong(song, 700);
  song.TimeSignature = {Signature(0, 1, 4, 4), Signature(480, 3, 3, 4)};
  song.GetTimeArray();
  const auto& map = song.LocalTimeEvents;
  // 480 falls on beat 2 of bar 2 and starts bar 3.
  ASSERT_GE(map.size(), 8u);
  EXPECT_EQ(map[5].Start, 480);
  EXPECT_EQ(map[5].Bar, 3);
  EXPECT_EQ(map[5].Beat, 1);
  EXPECT_EQ(map[6].Beat, 2);
  EXPECT_EQ(map[8].Bar, 4);
  EXPECT_EQ(map[8].Beat, 1);
  EXPECT_EQ(map[8].Start, 768);
}

TEST(TempoMap, EmptyAndDegenerateSongs) {
  TMidiIO empty;
  EXPECT_EQ(empty.GetTimeArray(), 0);
  EXPECT_EQ(empty.LocalLastEvent, -1);
  EXPECT_EQ(empty.GetSongLengthSec(), 0);

  struct Case {
    int ppqn, barSize, beatSize, tempo;
  } const cases[] = {
      {1, 4, 64, 500000},  // a beat shorter than a tick walks one tick per beat
      {96, 0, 4, 500000},  // a bar of no beats counts one beat
      {96, 4, 0, 500000},  // no note value: quarter notes
      {96, 4, 4, 0},       // no tempo: the default
  };
  for (const auto& c : cases) {
    TMidiIO song;
    MakeSong(song, 2000, {{100, 0}}, c.ppqn);
    song.BarSize = static_cast<uint16_t>(c.barSize);
    song.BeatSize = static_cast<uint16_t>(c.beatSize);
    song.MidiTempo = c.tempo;
    const int last = song.GetTimeArray();
    ASSERT_GT(last, 0);
    EXPECT_GT(song.LocalTimeEvents.back().Start, 2000);
    EXPECT_TRUE(std::isfinite(song.LocalTimeEvents.back().AbsTime));
    for (const auto& e : song.LocalTimeEvents) EXPECT_GE(e.Bar, 1);
  }
}

// A note held for days (a file of a few bytes) is cut where the map ends: 2^18 beats, 36 hours at
// 120 beats a minute. The song's length, its end and so what a render writes stop there.
TEST(TempoMap, AHugeSongEndIsCutAtABoundedMap) {
  TMidiIO song;
  MakeSong(song, 1 << 30, {}, 1);
  song.BeatSize = 16;  // a beat of one tick
  const int last = song.GetTimeArray();
  EXPECT_GT(last, 0);
  EXPECT_LE(song.LocalTimeEvents.size(), (size_t{1} << 18) + 1);

  TMidiIO held;
  MakeSong(held, 1 << 30);  // PPQN 96: sixty-five days at 120 beats a minute
  const float seconds = held.GetSongLengthSec();
  EXPECT_NEAR(seconds, (1 << 18) * 0.5f, 1.0f);
  held.BuildEventList();
  EXPECT_LE(held.MEvents.L.back()->When, (1 << 18) * 96 + 2 * 192);
  EXPECT_LE(held.MEvents.Count(), (1 << 18) + 3);
}

struct BarBeatTickCase {
  int when, bar, beat, tick;
};

template <size_t N>
void ExpectBarBeatTick(TMidiIO& song, const BarBeatTickCase (&cases)[N]) {
  for (const auto& c : cases) {
    int bar, beat, tick;
    song.GetBarBeatTick(c.when, bar, beat, tick);
    EXPECT_EQ(bar, c.bar) << c.when;
    EXPECT_EQ(beat, c.beat) << c.when;
    EXPECT_EQ(tick, c.tick) << c.when;
  }
}

TEST(BarBeat, OneSignature) {
  TMidiIO song;
  const BarBeatTickCase cases[] = {{0, 1, 1, 0}, {500, 2, 2, 20}, {384, 2, 1, 0}, {95, 1, 1, 95}, {1151, 3, 4, 95}};
  ExpectBarBeatTick(song, cases);
  struct Next {
    int when, bar, beat;
  } const next[] = {{0, 1, 1}, {500, 2, 3}, {384, 2, 1}, {380, 2, 1}, {1, 1, 2}};
  for (const auto& c : next) {
    int bar, beat;
    song.GetBarBeat(c.when, bar, beat);
    EXPECT_EQ(bar, c.bar) << c.when;
    EXPECT_EQ(beat, c.beat) << c.when;
  }
  EXPECT_EQ(song.GetWhenFromBarBeat(uint16_t{3}, uint16_t{1}), 768);
  EXPECT_EQ(song.GetWhenFromBarBeat(uint16_t{1}, uint16_t{1}), 0);
  EXPECT_EQ(song.GetWhenFromBarBeat(uint16_t{0}, uint16_t{3}), 192);
  EXPECT_EQ(song.GetWhenFromBarBeat(uint16_t{2}, uint16_t{0}), 384);
  EXPECT_EQ(song.GetWhenFromBarBeat(2.5, 1.4), 384);  // rounded half to even
  EXPECT_EQ(song.GetWhenFromBarBeat(3.5, 2.0), 1248);
  EXPECT_EQ(song.GetBeatsPerBar(7), 4);
  EXPECT_EQ(song.GetBeatSize(1000), 4);
}

TEST(BarBeat, SeveralSignatures) {
  TMidiIO song;
  song.TimeSignature = {Signature(0, 1, 4, 4), Signature(480, 3, 3, 4), Signature(1344, 6, 6, 8)};
  const BarBeatTickCase cases[] = {{480, 3, 1, 0}, {600, 3, 2, 24}, {100, 1, 2, 4}, {1343, 5, 3, 95}, {1344, 6, 1, 0}, {1500, 6, 4, 12}};
  ExpectBarBeatTick(song, cases);
  int bar, beat;
  song.GetBarBeat(600, bar, beat);
  EXPECT_EQ(bar, 3);
  EXPECT_EQ(beat, 3);
  song.GetBarBeat(1343, bar, beat);  // the bar's last beat moves on to the next bar
  EXPECT_EQ(bar, 6);
  EXPECT_EQ(beat, 1);

  EXPECT_EQ(song.GetWhenFromBarBeat(uint16_t{3}, uint16_t{1}), 480);
  EXPECT_EQ(song.GetWhenFromBarBeat(uint16_t{4}, uint16_t{2}), 480 + 288 + 96);
  EXPECT_EQ(song.GetWhenFromBarBeat(uint16_t{7}, uint16_t{2}), 1344 + 288 + 48);
  EXPECT_EQ(song.GetWhenFromBarBeat(uint16_t{2}, uint16_t{1}), 384);

  struct Beats {
    int bar, beatsPerBar;
  } const beats[] = {{0, 4}, {1, 4}, {2, 4}, {3, 3}, {5, 3}, {6, 6}, {100, 6}};
  for (const auto& b : beats) EXPECT_EQ(song.GetBeatsPerBar(b.bar), b.beatsPerBar) << b.bar;
  struct Sizes {
    uint32_t when;
    int size;
  } const sizes[] = {{0, 4}, {480, 4}, {481, 4}, {1344, 4}, {1345, 8}};
  for (const auto& s : sizes) EXPECT_EQ(song.GetBeatSize(s.when), s.size) << s.when;
}

TEST(BarBeat, DegenerateSignaturesNeverDivideByZero) {
  TMidiIO song;
  song.BeatSize = 0;
  int bar, beat, tick;
  song.GetBarBeatTick(500, bar, beat, tick);
  EXPECT_EQ(bar, 1);
  song.BeatSize = 64;
  song.PPQN = 1;  // a beat shorter than a tick
  song.GetBarBeatTick(500, bar, beat, tick);
  EXPECT_EQ(tick, 0);
  EXPECT_EQ(bar, 126);
  song.GetBarBeat(500, bar, beat);
  EXPECT_EQ(bar, 126);
  song.PPQN = 96;
  song.BeatSize = 4;
  song.BarSize = 0;
  song.GetBarBeat(500, bar, beat);
  EXPECT_GE(bar, 1);
  song.BarSize = 4;
  song.TimeSignature = {Signature(0, 1, 0, 0), Signature(480, 2, 0, 4)};
  song.GetBarBeatTick(1000, bar, beat, tick);
  EXPECT_EQ(bar, 7);
  EXPECT_EQ(song.GetWhenFromBarBeat(uint16_t{65535}, uint16_t{65535}), 480 + 0 + 65534 * 96);
}

}  // namespace
}  // namespace sv
