/*
 * Builds small songs event by event and checks what AnalyzeTracks leaves in them: disabled
 * repeats, sorted tracks, program lists, note ranges, numbered time signatures and converted
 * lyrics. UseTrack gives a track its channel, helpers such as Note and Cc fill one event, and
 * AppendEvent hands back a pointer by which a test finds that event again after the analysis has
 * sorted the track and put defaults in front. The controller results land in channel tables
 * outside the song, so they are read from globals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/debug_out.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"

namespace sv {
namespace {

// Songs are built the way the reader leaves them: tracks with their channel and events in order.
void UseTrack(TMidiIO& song, int track, int8_t channel) {
  // Tracks count from 1, so the highest number used is also the number of tracks.
  song.numMiditracks = std::max(song.numMiditracks, track);
  song.TrackInfo[static_cast<size_t>(track)].MidiChnl = channel;
}

TrackDataRec Event(int32_t when, uint8_t ctrl, uint8_t note, uint8_t vel, int8_t channel) {
  TrackDataRec e;
  e.When = when;
  e.Ctrl = ctrl;
  e.Note = note;
  e.Vel = vel;
  e.Chnl = channel;
  return e;
}
TrackDataRec Note(int32_t when, uint8_t key, int32_t length, int8_t channel = 0) {
  TrackDataRec e = Event(when, kNoteOn, key, 100, channel);
  e.NLength = length;
  return e;
}
TrackDataRec Cc(int32_t when, uint8_t controller, uint8_t value, int8_t channel = 0) {
  return Event(when, kController, controller, value, channel);
}
// The program goes in Note. Vel is the place of the bank, 0 here until the analysis fills it in.
TrackDataRec Program(int32_t when, uint8_t program, int8_t channel = 0) {
  return Event(when, kProgram, program, 0, channel);
}
// The Tempo field carries the value for other meta types too: microseconds for a tempo, the packed
// bytes for a time signature.
TrackDataRec Meta(int32_t when, uint8_t type, int32_t tempo) {
  TrackDataRec e = Event(when, kMeta, type, 0, kNoChannel);
  e.Tempo = tempo;
  return e;
}
TrackDataRec Tempo(int32_t when, int32_t microseconds) { return Meta(when, 0x51, microseconds); }
TrackDataRec TimeSig(int32_t when, int numerator, int exponent) {
  // The four data bytes go into one number, the first on top: numerator 4 with exponent 2 gives
  // 0x04021808. The shift is unsigned because a numerator of 255 reaches the sign bit.
  const uint32_t packed = (uint32_t(numerator) << 24) | (uint32_t(exponent) << 16) | (24u << 8) | 8u;
  return Meta(when, 0x58, static_cast<int32_t>(packed));
}
// The bend is signed and goes in Tempo, since Note and Vel hold unsigned bytes.
TrackDataRec Bend(int32_t when, int32_t value) {
  TrackDataRec e = Event(when, kPitchBend, 0, 0, 0);
  e.Tempo = value;
  return e;
}

// The first argument false asks for the full analysis; true is the fast one.
void Analyze(TMidiIO& song) { song.AnalyzeTracks(false, 0, false); }

// An event is disabled when it repeats the value before it of the same kind, and stays in the
// track with kDisabled as its channel. Data entry is exempt, because sending the same value twice
// there can set two different parameters.
TEST(TrackAnalysis, RepeatedValuesAreDisabled) {
  TMidiIO song;
  UseTrack(song, 1, 0);
  std::vector<PTrackDataRec> cc11, cc6, bends, tempi;
  for (uint8_t v : {64, 64, 70, 70}) cc11.push_back(song.AppendEvent(1, Cc(0, 11, v)));
  for (int i = 0; i < 2; ++i) cc6.push_back(song.AppendEvent(1, Cc(0, 6, 12)));  // data entry repeats
  for (int32_t v : {100, 100, -3}) bends.push_back(song.AppendEvent(1, Bend(0, v)));
  // 120.00 and 119.9998 beats per minute are both 12000 hundredths; 0 has no rate and does not crash.
  for (int32_t t : {500000, 500001, 400000, 0, 0}) tempi.push_back(song.AppendEvent(1, Tempo(0, t)));
  song.AppendEvent(1, Note(0, 60, 1000));
  Analyze(song);

  auto disabled = [](const std::vector<PTrackDataRec>& events) {
    std::vector<bool> out;
    for (auto* e : events) out.push_back(e->Chnl == kDisabled);
    return out;
  };
  // 64, 64, 70, 70: the second and fourth repeat their forerunner.
  EXPECT_EQ(disabled(cc11), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(disabled(cc6), (std::vector<bool>{false, false}));
  EXPECT_EQ(disabled(bends), (std::vector<bool>{false, true, false}));
  // 500001 is disabled although the number differs, as the comparison is made on the rounded rate.
  // The first 0 differs from 400000 and stays; the second repeats it.
  EXPECT_EQ(disabled(tempi), (std::vector<bool>{false, true, false, false, true}));
}

TEST(TrackAnalysis, WrongOrderIsReportedAndSortedStably) {
  TMidiIO song;
  UseTrack(song, 1, 0);
  auto* a = song.AppendEvent(1, Cc(50, 1, 1));
  auto* b = song.AppendEvent(1, Cc(10, 2, 1));
  auto* c = song.AppendEvent(1, Cc(50, 3, 1));
  auto* d = song.AppendEvent(1, Cc(0, 4, 1));
  DebugCapture capture;
  Analyze(song);
  // The ticks arrive as 50, 10, 50, 0. The 10 and the 0 are each lower than the tick before them,
  // which makes two.
  EXPECT_TRUE(capture.Contains("There are 2 events in wrong positions in track 1!"));
  // The filter on controllers below 5 leaves out the volume (7) and pan (10) that the analysis
  // adds. The events at tick 50, a and c, must keep the order in which they were appended.
  std::vector<PTrackDataRec> order;
  for (auto& e : song.TrackInfo[1].Data)
    if (e->Ctrl == kController && e->Note < 5) order.push_back(e.get());
  EXPECT_EQ(order, (std::vector<PTrackDataRec>{d, b, a, c}));
  for (auto& e : song.TrackInfo[1].Data) EXPECT_EQ(e->Trck, 1);
}

// One program change after some bank selects, with the bank and GMmode the analysis should settle
// on.
struct BankCase {
  const char* name;
  int8_t channel;
  std::vector<std::pair<uint8_t, uint8_t>> banks;  // controller, value before the program change
  uint8_t midiType;
  uint8_t storedBank;  // the program change's Vel as read
  uint8_t wantBank;
  uint8_t wantGMmode;
};

TEST(TrackAnalysis, BankOfProgramChanges) {
  // The bank is 128 on the drum channel whatever was selected. Elsewhere controller 32 supplies it
  // only while controller 0 is missing or zero, and those two cases are the ones that give GMmode
  // 2. With 0 then 6 on controller 0, the 6 holds against a later 2 on controller 32. Type 3 songs
  // keep the bank stored in the event, here 17 rather than the selected 3.
  const BankCase cases[] = {
      {"drum channel", 9, {{0, 1}}, 1, 0, 128, 1},
      {"LSB after a zero MSB", 0, {{0, 0}, {32, 8}}, 1, 0, 8, 2},
      {"LSB alone", 0, {{32, 5}}, 1, 0, 5, 2},
      {"LSB after a nonzero MSB", 0, {{0, 3}, {32, 8}}, 1, 0, 3, 1},
      {"lower LSB", 0, {{0, 0}, {0, 6}, {32, 2}}, 1, 0, 6, 1},
      {"arrangement keeps its bank", 0, {{0, 3}}, 3, 17, 17, 1},
  };
  for (const BankCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMidiIO song;
    song.midiType = c.midiType;
    UseTrack(song, 1, c.channel);
    std::vector<PTrackDataRec> selects;
    for (auto [cc, v] : c.banks) selects.push_back(song.AppendEvent(1, Cc(0, cc, v, c.channel)));
    TrackDataRec p = Program(0, 5, c.channel);
    p.Vel = c.storedBank;
    auto* program = song.AppendEvent(1, p);
    song.AppendEvent(1, Note(0, 60, 10, c.channel));
    Analyze(song);
    EXPECT_EQ(program->Vel, c.wantBank);
    EXPECT_EQ(song.GMmode, c.wantGMmode);
    const auto& progs = song.ChnlProgs[static_cast<size_t>(c.channel)];
    ASSERT_EQ(progs.size(), 1u);
    EXPECT_EQ(progs[0].Bank, c.wantBank);
    EXPECT_EQ(progs[0].Prst, 5);
    // On the drum channel the select event itself is rewritten too, from 1 to 128, so it agrees
    // with the program change.
    if (c.channel == 9) {
      EXPECT_EQ(selects[0]->Vel, 128);
    }
  }
}

// Channels count from 0, so this is the one after the usual drum channel 9. No bank select is
// present: the flag alone gives bank 128.
TEST(TrackAnalysis, ChannelTenPlaysDrumsWhenTheFlagSaysSo) {
  TMidiIO song;
  song.Ch10PlaysDrums = true;
  UseTrack(song, 1, 10);
  auto* program = song.AppendEvent(1, Program(0, 1, 10));
  song.AppendEvent(1, Note(0, 36, 10, 10));
  Analyze(song);
  EXPECT_EQ(program->Vel, 128);
}

TEST(TrackAnalysis, ProgramListPerChannel) {
  TMidiIO song;
  std::vector<int> resets;
  // The callback holds a reference to the local list, so it must not outlive this test.
  auto previous = SetChannelSoundFontReset([&](int c) { resets.push_back(c); });
  // Two changes at one tick leave one entry with the later values; a second track on the same
  // channel adds an earlier change, and every event still names its own entry after the sort.
  UseTrack(song, 1, 3);
  auto* p1 = song.AppendEvent(1, Program(100, 10, 3));
  auto* p2 = song.AppendEvent(1, Program(100, 11, 3));
  auto* p3 = song.AppendEvent(1, Program(200, 12, 3));
  song.AppendEvent(1, Note(300, 60, 10, 3));
  UseTrack(song, 2, 3);
  auto* p4 = song.AppendEvent(2, Program(50, 13, 3));
  song.ChnlProgs[5].push_back(TArrProg{0, 7, 0, nullptr});  // a channel without programs keeps its list
  Analyze(song);
  // Put back before the first ASSERT, which could otherwise leave the test with the callback still
  // installed.
  SetChannelSoundFontReset(previous);

  const auto& progs = song.ChnlProgs[3];
  ASSERT_EQ(progs.size(), 3u);
  EXPECT_EQ(progs[0].Prst, 13);
  EXPECT_EQ(progs[0].When, 50u);
  EXPECT_EQ(progs[1].Prst, 11);
  EXPECT_EQ(progs[2].Prst, 12);
  // After the analysis a program change's NLength is its index in the channel's list: p4 gets 0,
  // p1 and p2 share 1, and p3 gets 2. Indexes given out before the list was sorted by tick would
  // point at the wrong entries.
  for (auto* p : {p1, p2, p3, p4}) {
    ASSERT_LT(p->NLength, 3);
    EXPECT_EQ(progs[static_cast<size_t>(p->NLength)].When, static_cast<uint32_t>(p->When));
  }
  EXPECT_EQ(song.ChnlProgs[5].size(), 1u);
  // One reset per program change, the merged one included, and none for channel 5, which has a
  // list but no program events.
  EXPECT_EQ(resets, (std::vector<int>{3, 3, 3, 3}));
}

TEST(TrackAnalysis, NotesCountsRangeAndLastTimes) {
  TMidiIO song;
  UseTrack(song, 1, 0);
  song.AppendEvent(1, Note(0, 40, 500));
  song.AppendEvent(1, Note(100, 70, 50));
  UseTrack(song, 2, 2);
  song.AppendEvent(2, Note(10, 30, 20, 2));
  song.AppendEvent(2, Note(300, 50, 10, 2));
  Analyze(song);
  EXPECT_EQ(song.TrackInfo[1].NumNotes, 2);
  EXPECT_EQ(song.ChNumNotes[0], 2);
  EXPECT_EQ(song.ChNumNotes[2], 2);
  EXPECT_EQ(song.LowNote, 30);
  EXPECT_EQ(song.HighNote, 70);
  // The last start and the last end come from different notes: the one at 300 ends at 310, while
  // the one at 0 sounds until 500.
  EXPECT_EQ(song.lastNoteWhen, 300);
  EXPECT_EQ(song.lastNoteEnd, 500);
}

// The channel is a signed byte, so a bad one can be negative as well as above 15. Neither the
// track's nor the event's channel may be used as an index unchecked. The note on channel 20 still
// counts for its track, but for no channel.
TEST(TrackAnalysis, ChannelsOutsideTheTablesIndexNothing) {
  TMidiIO song;
  UseTrack(song, 1, 16);  // from a damaged file
  song.AppendEvent(1, Note(0, 60, 10, 20));
  song.AppendEvent(1, Program(0, 1, 16));
  song.AppendEvent(1, Cc(0, 7, 90, -7));
  UseTrack(song, 2, -2);
  song.AppendEvent(2, Program(0, 1, kDisabled));
  Analyze(song);
  for (int32_t n : song.ChNumNotes) EXPECT_EQ(n, 0);
  for (const auto& progs : song.ChnlProgs) EXPECT_TRUE(progs.empty());
  EXPECT_EQ(song.TrackInfo[1].NumNotes, 1);
  EXPECT_EQ(song.TrackInfo[1].Data.size(), 3u);  // no defaults for a track without a channel
}

// Returns the first n controllers as (number, value) and skips other events between them. The list
// is shorter when the track has fewer.
std::vector<std::pair<uint8_t, uint8_t>> LeadingControllers(const TMidiIO& song, int track, size_t n) {
  std::vector<std::pair<uint8_t, uint8_t>> out;
  for (const auto& e : song.TrackInfo[static_cast<size_t>(track)].Data) {
    if (out.size() == n) break;
    if (e->Ctrl == kController) out.push_back({e->Note, e->Vel});
  }
  return out;
}

// The track has one note and no controllers, so both defaults go in at tick 0, volume before pan
// and both ahead of the note, which would otherwise start without them.
TEST(TrackAnalysis, DefaultVolumeAndPanGoInFront) {
  TMidiIO song;
  UseTrack(song, 1, 0);
  song.AppendEvent(1, Note(0, 60, 10));
  Analyze(song);
  const auto& data = song.TrackInfo[1].Data;
  ASSERT_GE(data.size(), 3u);
  EXPECT_EQ(data[0]->Ctrl, kController);
  EXPECT_EQ(data[0]->Note, 7);
  EXPECT_EQ(data[0]->Vel, 100);
  EXPECT_EQ(data[0]->When, 0);
  EXPECT_EQ(data[0]->Chnl, 0);
  EXPECT_EQ(data[1]->Note, 10);
  EXPECT_EQ(data[1]->Vel, 64);
  EXPECT_EQ(data[2]->Ctrl, kNoteOn);
  EXPECT_EQ(song.TrackInfo[1].DefVol, 100);
  // DefPan reads 0 where the pan controller holds 64, the MIDI centre, so the two numbers must not
  // be compared directly.
  EXPECT_EQ(song.TrackInfo[1].DefPan, 0);
}

TEST(TrackAnalysis, DefaultsDoNotOverrideAnotherTrackOfTheChannel) {
  // Track 1 sets the volume and pan of channel 4 by its first note; track 2 plays on channel 4
  // without its own: a default in track 2 would replace track 1's values at tick 0.
  TMidiIO song;
  UseTrack(song, 1, 4);
  song.AppendEvent(1, Cc(0, 7, 80, 4));
  // Tick 20 is also where track 2's first note starts, so a setting at the very tick of the note
  // still counts as in time.
  song.AppendEvent(1, Cc(20, 10, 30, 4));
  UseTrack(song, 2, 4);
  song.AppendEvent(2, Note(20, 60, 10, 4));
  // On channel 5 the other track's volume comes only after the first note: the default goes in.
  UseTrack(song, 3, 5);
  song.AppendEvent(3, Note(0, 60, 10, 5));
  UseTrack(song, 4, 5);
  song.AppendEvent(4, Cc(50, 7, 80, 5));
  song.AppendEvent(4, Note(60, 60, 10, 5));
  Analyze(song);
  EXPECT_TRUE(LeadingControllers(song, 2, 2).empty());
  // -1 means that no default was added, which keeps it apart from a pan of 0.
  EXPECT_EQ(song.TrackInfo[2].DefVol, -1);
  EXPECT_EQ(song.TrackInfo[2].DefPan, -1);
  EXPECT_EQ(LeadingControllers(song, 1, 2), (std::vector<std::pair<uint8_t, uint8_t>>{{7, 80}, {10, 30}}));
  EXPECT_EQ(LeadingControllers(song, 3, 2), (std::vector<std::pair<uint8_t, uint8_t>>{{7, 100}, {10, 64}}));
  // Track 4 has its own volume, so only the pan is added.
  EXPECT_EQ(LeadingControllers(song, 4, 2), (std::vector<std::pair<uint8_t, uint8_t>>{{10, 64}, {7, 80}}));
}

// The two kinds have different limits. A program change matters only to notes that start later, so
// 110 is too late after the last start at 100. A tempo still counts while that note sounds, until
// 100 + 50 = 150: 140 stays and 151 goes.
TEST(TrackAnalysis, LateTempoAndProgramEventsAreDisabled) {
  TMidiIO song;
  UseTrack(song, 1, 0);
  auto* early = song.AppendEvent(1, Program(90, 1));
  song.AppendEvent(1, Note(100, 60, 50));
  auto* tempoInside = song.AppendEvent(1, Tempo(140, 400000));
  auto* late = song.AppendEvent(1, Program(110, 2));
  auto* tempoLate = song.AppendEvent(1, Tempo(151, 300000));
  Analyze(song);
  EXPECT_NE(early->Chnl, kDisabled);
  EXPECT_EQ(late->Chnl, kDisabled);
  EXPECT_NE(tempoInside->Chnl, kDisabled);
  EXPECT_EQ(tempoLate->Chnl, kDisabled);
}

struct SignatureCase {
  const char* name;
  int32_t ppqn;
  std::vector<std::tuple<int32_t, int, int>> track1;  // tick, numerator, exponent
  std::vector<std::tuple<int32_t, int32_t, int32_t>> want;  // tick, BarNr, BeatNr
};

TEST(TrackAnalysis, TimeSignaturesAreNumbered) {
  // A signature gets the number of the next beat and always opens a bar. In the first case 480 /
  // 96 = 5 beats have passed, so it is beat 6; they fill bar 1 and start bar 2, so it opens bar 3.
  // In the second, 6/8 has beats of 48 ticks: (672 - 384) / 48 = 6 more beats lead from 5 to 11.
  // In the last, 200 ticks hold two full beats and a begun third, which counts whole: beat 4, and
  // bar 4 with one beat per bar.
  const SignatureCase cases[] = {
      {"change inside a bar starts a new bar", 96, {{0, 4, 2}, {480, 3, 2}}, {{0, 1, 1}, {480, 3, 6}}},
      {"change on a bar line", 96, {{0, 4, 2}, {384, 6, 3}, {672, 4, 2}}, {{0, 1, 1}, {384, 2, 5}, {672, 3, 11}}},
      {"first signature late gets a copy at 0", 96, {{192, 3, 2}, {480, 2, 2}}, {{0, 1, 1}, {192, 2, 3}, {480, 3, 6}}},
      {"a repeated signature is ignored", 96, {{0, 4, 2}, {96, 4, 2}, {384, 2, 2}}, {{0, 1, 1}, {384, 2, 5}}},
      {"zero beats per bar count as one", 96, {{0, 0, 2}, {200, 4, 2}}, {{0, 1, 1}, {200, 4, 4}}},
  };
  for (const SignatureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMidiIO song;
    song.PPQN = c.ppqn;
    // With no channel the track gets no default volume or pan, so only the signatures are at work.
    UseTrack(song, 1, -1);
    for (auto [tick, n, exp] : c.track1) song.AppendEvent(1, TimeSig(tick, n, exp));
    Analyze(song);
    EXPECT_TRUE(song.MultipleTimeSignatures);
    ASSERT_EQ(song.TimeSignature.size(), c.want.size());
    for (size_t i = 0; i < c.want.size(); ++i) {
      auto [tick, bar, beat] = c.want[i];
      EXPECT_EQ(song.TimeSignature[i].When, tick) << i;
      EXPECT_EQ(song.TimeSignature[i].BarNr, bar) << i;
      EXPECT_EQ(song.TimeSignature[i].BeatNr, beat) << i;
    }
  }
}

TEST(TrackAnalysis, SignaturesOfLaterTracksOnlyWhenNoneYet) {
  TMidiIO song;
  UseTrack(song, 1, -1);
  song.AppendEvent(1, TimeSig(0, 2, 11));  // a note value beyond 1024 is not a beat
  UseTrack(song, 2, 0);
  song.AppendEvent(2, TimeSig(0, 3, 3));
  // Ignored, because track 2's own signature at tick 0 has already filled the list; track 1's was
  // refused and left it empty.
  song.AppendEvent(2, TimeSig(96, 5, 2));
  song.AppendEvent(2, Note(0, 60, 10));
  song.AnalyzeTracks(true, 0, false);  // the fast analysis takes signatures too
  ASSERT_EQ(song.TimeSignature.size(), 1u);
  EXPECT_FALSE(song.MultipleTimeSignatures);
  EXPECT_EQ(song.BarSize, 3);
  EXPECT_EQ(song.BeatSize, 8);
  // BeatLen holds the note value, 2 to the power 3, not the exponent from the event.
  EXPECT_EQ(song.TimeSignature[0].BeatLen, 8);
}

TEST(TrackAnalysis, DegenerateSignaturesFinishQuickly) {
  // Beats shorter than one tick (1/1024 at PPQN 1) and a signature at the far end of the tick
  // range: the count must neither stall nor walk billions of beats.
  TMidiIO song;
  song.PPQN = 1;
  UseTrack(song, 1, -1);
  song.AppendEvent(1, TimeSig(0, 255, 10));
  song.AppendEvent(1, TimeSig(1000, 0, 10));
  song.AppendEvent(1, TimeSig(INT32_MAX, 4, 0));
  Analyze(song);
  ASSERT_EQ(song.TimeSignature.size(), 3u);
  // Beats shorter than a tick are counted as one tick each, so 1000 ticks make 1000 beats and the
  // next is 1001.
  EXPECT_EQ(song.TimeSignature[1].BeatNr, 1001);
  EXPECT_EQ(song.TimeSignature[1].BarNr, 5);  // 1000 beats of 255 per bar, then a new bar
  // From beat 1001 another 2147482647 one-tick beats would give 2147483648, one more than the type
  // can hold.
  EXPECT_EQ(song.TimeSignature[2].BeatNr, INT32_MAX);  // clamped
}

// For reverb, chorus and pan the first value on the channel counts, for volume the highest.
// ChnlCCValues keeps each controller's first value and its place in the order of first appearance.
TEST(TrackAnalysis, ChannelTablesFromFirstControllers) {
  TMidiIO song;
  UseTrack(song, 1, 2);
  song.AppendEvent(1, Cc(0, 91, 64, 2));
  song.AppendEvent(1, Cc(0, 7, 90, 2));
  song.AppendEvent(1, Cc(5, 93, 127, 2));
  song.AppendEvent(1, Cc(6, 91, 10, 2));
  song.AppendEvent(1, Cc(7, 7, 110, 2));
  song.AppendEvent(1, Cc(8, 10, 20, 2));
  song.AppendEvent(1, Cc(9, 10, 100, 7));  // the track's channel counts, not the event's
  song.AppendEvent(1, Cc(9, 120, 1, 2));   // beyond the table
  song.AppendEvent(1, Note(10, 60, 10, 2));
  // These tables are globals that outlive a song. Starting from other values shows that the
  // analysis sets them back to 1 and 0.
  ChnlVolFactor[2] = 0.5f;
  ChnlPanOffset[2] = 9;
  Analyze(song);
  // The first 64 gives 0.25; the later 10 on the same controller changes nothing.
  EXPECT_FLOAT_EQ(ChnlReverbLevel[2], 64 / 256.0f);
  EXPECT_FLOAT_EQ(ChnlChorusLevel[2], 1.0f);
  EXPECT_EQ(ChnlMaxVolume[2], 110);
  EXPECT_EQ(ChnlFirstPan[2], 20);
  EXPECT_EQ(ChnlCCCount[2], 4);  // 91, 7, 93, 10; the inserted defaults come after GetCCValues
  EXPECT_EQ(ChnlCCValues[2][91].Value, 64);
  EXPECT_EQ(ChnlCCValues[2][91].Order, 0);
  EXPECT_EQ(ChnlCCValues[2][10].Value, 20);
  EXPECT_EQ(ChnlCCValues[2][10].Order, 3);
  // 255 marks a controller that never came, in Order as in Value; real controller values end at
  // 127.
  EXPECT_EQ(ChnlCCValues[2][11].Order, 255);
  EXPECT_FLOAT_EQ(ChnlVolFactor[2], 1.0f);
  EXPECT_EQ(ChnlPanOffset[2], 0);
  // A channel without controllers.
  EXPECT_EQ(ChnlCCCount[7], 0);
  EXPECT_EQ(ChnlCCValues[7][10].Value, 255);
  EXPECT_FLOAT_EQ(ChnlReverbLevel[7], 0.0f);
  EXPECT_EQ(ChnlMaxVolume[7], 100);
  EXPECT_EQ(ChnlFirstPan[7], 64);
}

// The subtype is the sixth byte, and the text runs from there to the closing 0xF7. An empty text
// is allowed.
std::vector<uint8_t> SysExLyricMessage(uint8_t subtype, const std::string& text) {
  std::vector<uint8_t> m = {0xF0, 0x43, 0x20, 0x24, 0x00, subtype};
  for (char ch : text) m.push_back(static_cast<uint8_t>(ch));
  m.push_back(0xF7);
  return m;
}

TEST(TrackAnalysis, SysExLyricsAndChordsAreConvertedOncePerSong) {
  TMidiIO song;
  UseTrack(song, 1, 0);
  // The message is stored first so that Pointr can hold its index in SysExData. Note repeats the
  // subtype as 0xF0 + subtype, so the two must agree.
  auto addSysEx = [&](int32_t when, uint8_t subtype, const std::string& text) {
    song.SysExData.push_back(SysExLyricMessage(subtype, text));
    TrackDataRec e = Event(when, kSysEx, static_cast<uint8_t>(0xF0 + subtype), 0, kNoChannel);
    e.Pointr = static_cast<uint32_t>(song.SysExData.size() - 1);
    song.AppendEvent(1, e);
  };
  addSysEx(0, 1, "Am");
  addSysEx(0, 4, "one two three four");
  addSysEx(0, 8, "");
  // The ticks are ten times the value, 30 to 1270. The note that follows starts at 0, so the track
  // is out of order until the analysis sorts it, and its 2000 ticks reach past the last
  // controller.
  for (uint8_t v : {3, 7, 13, 127}) song.AppendEvent(1, Cc(10 * v, 31, v));
  song.AppendEvent(1, Note(0, 60, 2000));
  song.SysExLyricsCount = 1;
  song.SysExChordsCount = 1;
  Analyze(song);
  ASSERT_EQ(song.NumLines, 4);
  EXPECT_EQ(song.LyricsNote, 176);
  EXPECT_EQ(song.Chords.size(), 1u);
  // Saving analyses the song again.
  Analyze(song);
  // The second pass finds the same messages again and must not add their lines and chords a second
  // time.
  EXPECT_EQ(song.NumLines, 4);
  EXPECT_EQ(song.LyricsText.size(), 4u);
  EXPECT_EQ(song.Chords.size(), 1u);
}

TEST(TrackAnalysis, ArrangementsSkipTheSysExConversion) {
  TMidiIO song;
  // Type 3 marks an arrangement. The chord message and its count are present, so an empty chord
  // list shows that the type alone stops the conversion.
  song.midiType = 3;
  song.SysExChordsCount = 1;
  UseTrack(song, 1, 0);
  song.SysExData.push_back(SysExLyricMessage(1, "C"));
  song.AppendEvent(1, Event(0, kSysEx, 0xF1, 0, kNoChannel));
  Analyze(song);
  EXPECT_TRUE(song.Chords.empty());
}

}  // namespace
}  // namespace sv
