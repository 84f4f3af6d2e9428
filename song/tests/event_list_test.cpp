#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "song/midi_io.h"

namespace sv {
namespace {

// Songs as the reader and the analysis leave them: tracks in time order with their channel.
struct SongBuilder {
  TMidiIO song;

  PTrackDataRec Add(int track, int32_t when, uint8_t ctrl, uint8_t note, uint8_t vel = 0, int8_t channel = 0) {
    song.numMiditracks = std::max(song.numMiditracks, track);
    TrackDataRec e;
    e.When = when;
    e.Ctrl = ctrl;
    e.Note = note;
    e.Vel = vel;
    e.Chnl = channel;
    return song.AppendEvent(track, e);
  }
  PTrackDataRec NoteOn(int track, int32_t when, int32_t length) {
    PTrackDataRec e = Add(track, when, kNoteOn, 60, 100);
    e->NLength = length;
    song.lastNoteEnd = std::max(song.lastNoteEnd, when + length);
    song.FullStopWhen = song.lastNoteEnd;
    song.FirstNoteAt = std::min(song.FirstNoteAt, when);
    return e;
  }
  PTrackDataRec Tempo(int track, int32_t when, int32_t microseconds) {
    PTrackDataRec e = Add(track, when, kMeta, 0x51, 0, kNoChannel);
    e->Tempo = microseconds;
    return e;
  }
  PTrackDataRec Text(int track, int32_t when, uint8_t type, const std::string& text) {
    PTrackDataRec e = Add(track, when, kMeta, type, 0, kNoChannel);
    e->Pointr = static_cast<uint32_t>(song.TextMessages.AddObject(text, e));
    return e;
  }
  PTrackDataRec SysEx(int track, int32_t when, uint8_t subtype, const std::string& text) {
    std::vector<uint8_t> bytes = {0xF0, 0x43, 0x20, 0x24, 0x00, subtype};
    for (char c : text) bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(0xF7);
    song.SysExData.push_back(bytes);
    PTrackDataRec e = Add(track, when, kSysEx, static_cast<uint8_t>(0xF0 + subtype), 0, kNoChannel);
    e->NLength = static_cast<int32_t>(bytes.size());
    e->Pointr = static_cast<uint32_t>(song.SysExData.size() - 1);
    return e;
  }
};

std::vector<std::pair<int32_t, int32_t>> Beats(const TMidiIO& song) {  // tick, running number
  std::vector<std::pair<int32_t, int32_t>> out;
  for (PTrackDataRec e : song.MEvents.L)
    if (e->Ctrl == kBeat) out.push_back({e->When, e->NLength});
  return out;
}

TEST(EventList, BeatsBeforeTheFirstNoteAndUpToTheLastNoteEnd) {
  SongBuilder b;
  b.NoteOn(1, 200, 200);  // lastNoteEnd 400
  b.song.BuildEventList();
  using Beat = std::pair<int32_t, int32_t>;
  EXPECT_EQ(Beats(b.song), (std::vector<Beat>{{0, 1}, {96, 2}, {192, 3}, {288, 4}, {384, 5}}));
  std::vector<int> bars;
  for (PTrackDataRec e : b.song.MEvents.L)
    if (e->Ctrl == kBeat) bars.push_back(e->Trck);
  EXPECT_EQ(bars, (std::vector<int>{1, 1, 1, 1, 2}));
  // The note comes after the beats at or before its tick.
  EXPECT_EQ(b.song.MEvents.Get(3)->Ctrl, kNoteOn);
}

TEST(EventList, MergeOrderKindsAndChannels) {
  SongBuilder b;
  b.song.TrackInfo[1].MidiChnl = -1;
  b.song.TrackInfo[2].MidiChnl = 5;
  auto* chordOnSecond = b.SysEx(2, 0, 1, "C");
  auto* plainSysEx = b.Add(2, 0, kSysEx, 0xF0, 0, kNoChannel);
  auto* tempo = b.Tempo(1, 0, 500000);
  auto* disabled = b.Add(2, 10, kController, 7, 90, kDisabled);
  auto* signature = b.Add(1, 10, kMeta, 0x58, 0, kNoChannel);
  signature->Tempo = (4 << 24) | (2 << 16);
  auto* note = b.NoteOn(2, 10, 5);
  note->Trck = 0;
  b.song.BuildEventList();

  std::vector<PTrackDataRec> taken;
  for (PTrackDataRec e : b.song.MEvents.L)
    if (e->Ctrl != kBeat && e->Ctrl != kSongEnd) taken.push_back(e);
  // Ties go to the lower track; plain system exclusive and time signatures are not taken.
  EXPECT_EQ(taken, (std::vector<PTrackDataRec>{tempo, chordOnSecond, disabled, note}));
  EXPECT_EQ(note->Trck, 2);
  EXPECT_EQ(plainSysEx->Trck, 2);
  EXPECT_EQ(disabled->Chnl, 5);  // every taken event plays on its track's channel
  EXPECT_EQ(tempo->Chnl, -1);
  EXPECT_EQ(chordOnSecond->Chnl, 5);
}

TEST(EventList, SongEndTwoSecondsAfterTheStop) {
  struct Case {
    int32_t firstTempo;
    int32_t laterTempo;  // 0 for none
    int32_t wantTicks;
  };
  // PPQN 96: 120 beats per minute is 384 ticks in 2 s; a tempo of 0 plays at the default.
  const Case cases[] = {{500000, -1, 384}, {500000, 250000, 768}, {0, -1, 384}, {500000, 0, 384}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.laterTempo);
    SongBuilder b;
    b.song.MidiTempo = c.firstTempo;
    b.NoteOn(1, 0, 100);
    if (c.laterTempo >= 0) b.Tempo(1, 50, c.laterTempo);
    b.song.BuildEventList();
    PTrackDataRec end = b.song.MEvents.L.back();
    EXPECT_EQ(end->Ctrl, kSongEnd);
    EXPECT_EQ(end->Trck, 1);
    EXPECT_EQ(end->Chnl, 0);
    EXPECT_EQ(end->When - b.song.FullStopWhen, c.wantTicks);
  }
}

// Stray events days after the music (a hostile file whose last note off ends no note) never
// sound: the list ends with the song end, in time order, and gets no beats out there.
TEST(EventList, EventsAfterTheSongEndAreLeftOut) {
  SongBuilder b;
  b.NoteOn(1, 0, 6336);
  b.Add(1, 6336, kNoteOff, 60);
  b.Add(1, 6400, kController, 7, 100);              // within the two seconds: still walked
  PTrackDataRec stray = b.Add(1, 0x0FFFFFFF, kNoteOff, 61);  // about 16 days at 120 bpm
  b.song.BuildEventList();
  const auto& list = b.song.MEvents.L;
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back()->Ctrl, kSongEnd);
  EXPECT_EQ(list.back()->When, b.song.FullStopWhen + 384);
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](PTrackDataRec x, PTrackDataRec y) { return x->When < y->When; }));
  EXPECT_EQ(std::count(list.begin(), list.end(), stray), 0);
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](PTrackDataRec e) { return e->Ctrl == kController; }), 1);
  EXPECT_LT(Beats(b.song).size(), 100u);
  // The event stays in its track (a saved song keeps it).
  EXPECT_EQ(b.song.TrackInfo[1].Data.back().get(), stray);
}

// The song ends two seconds (384 ticks) after its sound: the notes a pedal holds past the last
// note off sound until the pedal lets them go, and level changes on them count; events on a
// channel where nothing sounds, a note off that ends no key, and whatever a pedal that never
// comes up meets more than three bars on, do not.
TEST(EventList, TheSongEndsTwoSecondsAfterItsSound) {
  struct Case {
    const char* name;
    std::vector<std::tuple<int32_t, uint8_t, uint8_t, uint8_t>> events;  // after a note 0..96 on channel 0
    int32_t soundEnd;
    int kept;  // of the events after the note
  } const cases[] = {
      {"sustain up at 5 s", {{0, kController, 64, 127}, {960, kController, 64, 0}}, 960, 2},
      {"sostenuto up at 5 s", {{0, kController, 66, 127}, {960, kController, 66, 0}}, 960, 2},
      {"a fade under the pedal",
       {{0, kController, 64, 127}, {576, kController, 7, 100}, {768, kController, 7, 50}, {960, kController, 7, 0}},
       960, 4},
      {"expression and pan under the pedal", {{0, kController, 64, 127}, {700, kController, 11, 90}, {800, kController, 10, 20}},
       800, 3},
      {"no pedal", {{300, kController, 7, 100}, {900, kController, 64, 0}}, 96, 1},
      {"a pedal pressed after the keys went up", {{200, kController, 64, 127}, {400, kController, 7, 80}, {900, kController, 64, 0}},
       96, 2},
      {"all sound off under the pedal", {{0, kController, 64, 127}, {300, kController, 120, 0}, {900, kController, 7, 10}}, 300, 2},
      {"a note off that ends no key", {{0, kController, 64, 127}, {100, kController, 64, 0}, {900, kNoteOff, 61, 0}}, 100, 2},
      {"a pedal that never comes up", {{0, kController, 64, 127}, {1200, kController, 7, 90}, {0x0FFFFFF0, kController, 7, 80}},
       1200, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SongBuilder b;
    b.song.TrackInfo[1].MidiChnl = 0;
    b.NoteOn(1, 0, 96);
    std::vector<PTrackDataRec> after;
    b.Add(1, 96, kNoteOff, 60);
    for (const auto& [when, ctrl, note, vel] : c.events) after.push_back(b.Add(1, when, ctrl, note, vel));
    std::stable_sort(b.song.TrackInfo[1].Data.begin(), b.song.TrackInfo[1].Data.end(),
                     [](const auto& x, const auto& y) { return x->When < y->When; });
    b.song.BuildEventList();
    const auto& list = b.song.MEvents.L;
    EXPECT_EQ(list.back()->Ctrl, kSongEnd);
    // FullStopWhen lies on the beat after the last note end (192).
    EXPECT_EQ(list.back()->When, std::max(c.soundEnd, b.song.FullStopWhen) + 384);
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [&](PTrackDataRec e) { return std::count(list.begin(), list.end(), e) > 0; }),
              c.kept);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](PTrackDataRec x, PTrackDataRec y) { return x->When < y->When; }));
  }
}

TEST(EventList, BuildingTwiceGivesTheSameList) {
  SongBuilder b;
  b.NoteOn(1, 30, 300);
  b.Tempo(2, 100, 400000);
  b.song.BuildEventList();
  std::vector<std::tuple<int32_t, uint8_t, uint8_t, int32_t>> first;
  for (PTrackDataRec e : b.song.MEvents.L) first.push_back({e->When, e->Ctrl, e->Note, e->NLength});
  const size_t generated = b.song.GeneratedEvents.size();
  b.song.BuildEventList();
  std::vector<std::tuple<int32_t, uint8_t, uint8_t, int32_t>> second;
  for (PTrackDataRec e : b.song.MEvents.L) second.push_back({e->When, e->Ctrl, e->Note, e->NLength});
  EXPECT_EQ(first, second);
  EXPECT_EQ(b.song.GeneratedEvents.size(), generated);
}

TEST(EventList, TimeSignatureChangesTheBeatLength) {
  struct Case {
    const char* name;
    int32_t at;
    std::vector<int32_t> want;
  };
  // 4/4 then 6/8 (PPQN 96): from the change on, beats are 48 ticks. A change on a beat goes on
  // from that beat without a second one at the same tick; a change between beats starts one.
  const Case cases[] = {
      {"on a beat", 384, {0, 96, 192, 288, 384, 432, 480}},
      {"between beats", 400, {0, 96, 192, 288, 384, 400, 448}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SongBuilder b;
    auto* sig = b.Add(1, c.at, kMeta, 0x58, 0, kNoChannel);
    sig->Tempo = (6 << 24) | (3 << 16);
    b.NoteOn(2, 0, c.want.back());
    b.song.BuildEventList();
    std::vector<int32_t> ticks;
    for (auto [tick, number] : Beats(b.song)) ticks.push_back(tick);
    EXPECT_EQ(ticks, c.want);
  }
}

TEST(EventList, DegenerateBeatGridsFinishQuickly) {
  {
    // A beat note value above PPQN × 4 would make beats of 0 ticks: they last one tick.
    SongBuilder b;
    b.song.BeatSize = 1024;
    b.NoteOn(1, 0, 400);
    b.song.BuildEventList();
    EXPECT_EQ(Beats(b.song).size(), 401u);
    EXPECT_EQ(Beats(b.song).back().first, 400);
  }
  {
    // A note at the end of the tick range with one-tick beats: the grid stops long before it.
    SongBuilder b;
    b.song.PPQN = 1;
    b.song.BeatSize = 1024;
    b.song.BarSize = 0;
    b.NoteOn(1, INT32_MAX - 1, 1);
    b.song.BuildEventList();
    EXPECT_LT(Beats(b.song).size(), 2'000'000u);
    EXPECT_EQ(b.song.MEvents.L.back()->Ctrl, kSongEnd);
  }
}

TEST(EventList, CollectLyricsChoosesTheKindAndSkipsTextsBeforeTheFirstNote) {
  struct Case {
    int lyrics, texts;
    uint8_t wantNote;
    int wantLines;
  };
  const Case cases[] = {{4, 3, 5, 3}, {3, 3, 255, 0}, {3, 4, 1, 3}, {0, 0, 255, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lyrics << " lyrics, " << c.texts << " texts");
    SongBuilder b;
    b.NoteOn(2, 10, 100);
    // The first of each kind lies before the first note.
    for (int i = 0; i < c.lyrics; ++i) b.Text(1, i * 10, 5, "la" + std::to_string(i));
    for (int i = 0; i < c.texts; ++i) b.Text(3, i * 10, 1, "tx" + std::to_string(i));
    b.song.CollectLyrics(c.texts, c.lyrics);
    EXPECT_EQ(b.song.LyricsNote, c.wantNote);
    EXPECT_EQ(b.song.NumLines, c.wantLines);
    EXPECT_EQ(b.song.LyricsText.size(), static_cast<size_t>(c.wantLines));
    if (c.wantLines > 0) {
      EXPECT_EQ(b.song.CurrLine, 1);
      EXPECT_EQ(b.song.LyricsText[0].Text, c.wantNote == 5 ? "la1" : "tx1");
      EXPECT_EQ(b.song.LyricsText[0].TD->NLength, 1);
      EXPECT_EQ(b.song.LyricsText[0].TD->Trck, c.wantNote == 5 ? 1 : 3);
    }
  }
}

TEST(EventList, AddLyricFilters) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},        {".", false},        {". ", false},    {"~intro", false}, {"%x", false},
      {"me@home", false}, {"www.x.y", false},  {"see WwW", false}, {"word", true},  {"..", true},
      {"a.", true},       {"ww w", true},
  };
  for (auto [text, kept] : cases) {
    SCOPED_TRACE(text);
    TMidiIO song;
    TrackDataRec e;
    song.AddLyric(&e, text);
    EXPECT_EQ(song.NumLines, kept ? 1 : 0);
    EXPECT_EQ(e.NLength, kept ? 1 : 0);
  }
}

TEST(EventList, AddLyricGrowsTheListAsNeeded) {
  TMidiIO song;
  std::vector<TrackDataRec> events(250);
  for (auto& e : events) song.AddLyric(&e, "x");
  EXPECT_EQ(song.NumLines, 250);
  EXPECT_EQ(events[249].NLength, 250);
  EXPECT_EQ(song.LyricsText[249].TD, &events[249]);
}

std::vector<std::string> LyricTexts(const TMidiIO& song) {
  std::vector<std::string> out;
  for (int i = 0; i < song.NumLines; ++i) out.push_back(song.LyricsText[static_cast<size_t>(i)].Text);
  return out;
}

TEST(EventList, SysExLyricLinesAreCutAtController31) {
  SongBuilder b;
  b.SysEx(1, 0, 4, "Hello world");
  b.SysEx(1, 0, 5, "");  // an empty line is skipped after a line end
  b.SysEx(1, 0, 6, "Good bye");
  b.SysEx(1, 0, 8, "");
  b.Add(2, 10, kController, 31, 5);
  b.Add(2, 20, kController, 31, 127);
  b.SysEx(1, 40, 8, "");
  b.Add(2, 50, kController, 31, 4);
  b.Add(2, 60, kController, 31, 0);  // the rest of the line, then the line break
  b.Add(2, 70, kController, 31, 0);  // only the break
  b.song.ConvertSysExLyrics();
  EXPECT_EQ(LyricTexts(b.song), (std::vector<std::string>{"Hello", " world", "Good", " bye/", "/"}));
  EXPECT_EQ(b.song.LyricsNote, 176);
  EXPECT_EQ(b.song.LyricsText[1].TD->NLength, 2);
}

TEST(EventList, FewSysExLyricsAreNotKept) {
  SongBuilder b;
  b.SysEx(1, 0, 4, "a b");
  b.SysEx(1, 0, 8, "");
  b.Add(1, 10, kController, 31, 1);
  b.Add(1, 20, kController, 31, 127);
  b.song.ConvertSysExLyrics();
  EXPECT_EQ(b.song.NumLines, 0);
  EXPECT_EQ(b.song.LyricsNote, 255);
  EXPECT_TRUE(b.song.LyricsText.empty());
}

TEST(EventList, SysExChordTexts) {
  struct Case {
    const char* text;
    int nn1;
    const char* x1;
    int nn2;
    const char* x2;
    bool small2;
  };
  const Case cases[] = {
      {"F#m7/C#", 6, "m7", 1, "", false},
      {"Bb", 10, "", -1, "", false},
      {"Cb7", 11, "7", -1, "", false},
      {"G/b", 7, "", 11, "", true},
      {"Am/ebx", 9, "m", 3, "x", true},
      {"D/Xy", 2, "", 127, "Xy", false},
      {"Em(9)/B", 4, "m", -1, "", false},  // three parts: no bass
      {"Hsus", 11, "sus", -1, "", false},
      {"C/", 0, "", -1, "", false},
      {"/G", 11, "", 7, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SongBuilder b;
    auto* e = b.SysEx(1, 0, 1, c.text);
    b.song.ConvertSysExLyrics();
    ASSERT_EQ(b.song.Chords.size(), 1u);
    const TChord& chord = *b.song.Chords[0];
    EXPECT_EQ(chord.ct, -1);
    EXPECT_EQ(chord.nn1, c.nn1);
    EXPECT_EQ(chord.x1, c.x1);
    EXPECT_EQ(chord.nn2, c.nn2);
    EXPECT_EQ(chord.x2, c.x2);
    EXPECT_EQ(chord.small2, c.small2);
    EXPECT_EQ(e->Vel, 1);
    EXPECT_EQ(e->Tempo, 0);
  }
}

TEST(EventList, SysExTextEndsAtItsTerminatorsAndTheStore) {
  SongBuilder b;
  auto* quoted = b.SysEx(1, 0, 1, "Am\"junk");
  auto* outside = b.Add(1, 0, kSysEx, 0xF1, 0, kNoChannel);
  outside->Pointr = 99;  // no such message
  b.SysEx(1, 0, 1, "");
  b.song.SysExData.push_back({0xF0, 0x43, 0x20});  // too short for a text
  b.Add(1, 0, kSysEx, 0xF1, 0, kNoChannel)->Pointr = static_cast<uint32_t>(b.song.SysExData.size() - 1);
  b.song.ConvertSysExLyrics();
  ASSERT_EQ(b.song.Chords.size(), 1u);
  EXPECT_EQ(b.song.Chords[0]->x1, "m");
  EXPECT_EQ(quoted->Tempo, 0);
  EXPECT_EQ(outside->Vel, 0);
}

// A song with meta lyrics laid out by the karaoke window (LyricPos set) and an XF chord.
struct KaraokeSong : SongBuilder {
  PTrackDataRec Lyric(int32_t when, const char* text) {
    PTrackDataRec e = Text(1, when, 5, text);
    e->LyricPos = ++positions;
    return e;
  }
  int positions = 0;
};

TEST(EventList, MoveLyricsShiftsByTheTempoInForce) {
  KaraokeSong k;
  k.song.LyricsNote = 5;
  auto* note = k.NoteOn(2, 0, 1500);
  auto* first = k.Lyric(400, "one");
  k.Tempo(2, 500, 250000);
  auto* second = k.Lyric(1000, "two");
  auto* unplaced = k.Text(1, 1100, 5, "three");  // not laid out: stays
  auto* chord = k.Add(1, 1200, kMeta, 0x7F, 1, kNoChannel);
  k.song.BuildEventList();
  // -1000 ms at PPQN 96: 192 ticks at 120 beats per minute, 384 at 240.
  k.song.MoveLyrics(-1000);
  EXPECT_EQ(first->When, 208);
  EXPECT_EQ(second->When, 616);
  EXPECT_EQ(unplaced->When, 1100);
  EXPECT_EQ(chord->When, 816);
  EXPECT_EQ(note->When, 0);
  for (int i = 1; i < k.song.MEvents.Count(); ++i)
    EXPECT_LE(k.song.MEvents.Get(i - 1)->When, k.song.MEvents.Get(i)->When);
  k.song.MoveLyricsBack();
  EXPECT_EQ(first->When, 400);
  EXPECT_EQ(second->When, 1000);
  EXPECT_EQ(chord->When, 1200);
  EXPECT_TRUE(k.song.SavedLyricTimes.empty());
}

TEST(EventList, MoveLyricsBackRestoresEachEventsOwnTick) {
  // A tempo change between two close lyrics: the later one moves further and passes the first,
  // so the list order after the move differs from the order before it.
  KaraokeSong k;
  k.song.LyricsNote = 5;
  k.song.MidiTempo = 1000000;
  auto* a = k.Lyric(300, "a");
  k.Tempo(1, 301, 250000);
  auto* b = k.Lyric(302, "b");
  auto* c = k.SysEx(1, 303, 1, "C");  // a system-exclusive chord moves too
  k.NoteOn(2, 0, 400);
  k.song.BuildEventList();
  k.song.MoveLyrics(-1000);
  EXPECT_EQ(a->When, 204);
  EXPECT_EQ(b->When, 0);  // 302 - 384, not below 0
  EXPECT_EQ(c->When, 0);
  k.song.MoveLyricsBack();
  EXPECT_EQ(a->When, 300);
  EXPECT_EQ(b->When, 302);
  EXPECT_EQ(c->When, 303);
  std::vector<PTrackDataRec> lyrics;
  for (PTrackDataRec e : k.song.MEvents.L)
    if (e == a || e == b || e == c) lyrics.push_back(e);
  EXPECT_EQ(lyrics, (std::vector<PTrackDataRec>{a, b, c}));
}

TEST(EventList, MoveLyricsWithATempoOfZeroUsesTheDefault) {
  KaraokeSong k;
  k.song.LyricsNote = 5;
  k.song.MidiTempo = 0;
  auto* a = k.Lyric(500, "a");
  k.NoteOn(2, 0, 600);
  k.song.BuildEventList();
  k.song.MoveLyrics(1000);
  EXPECT_EQ(a->When, 692);
  k.song.MoveLyricsBack();
  EXPECT_EQ(a->When, 500);
}

}  // namespace
}  // namespace sv
