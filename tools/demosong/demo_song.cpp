/*
 * Builds a six-track Standard MIDI File in memory from constant tables, with no clock or random
 * input, so the bytes repeat from run to run. Each part function fills its own TimedTrack with
 * events at absolute ticks and returns the encoded chunk; BuildDemoSong puts the file header in
 * front of the chunks. The parts share no mutable state and stay in step through BarTick,
 * BeatsInBar and ChordOfBar. The melody in Lyrics has fixed keys and bar numbers, so a change of
 * form or harmony has to be carried over there by hand.
 */
#include "tools/demosong/demo_song.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "song/smf_encoding.h"

namespace sv::demo {
namespace {

constexpr int kPpqn = 96;
constexpr int kBarsIn44 = 16;   // part A: 4/4 at 120 beats per minute
constexpr int kBarsIn34 = 21;   // part B: 3/4 at 132, the last bar a closing chord
constexpr int kBars = kBarsIn44 + kBarsIn34;
constexpr int kEighth = kPpqn / 2;

int BeatsInBar(int bar) { return bar < kBarsIn44 ? 4 : 3; }
// Both formulas meet at bar 16, tick 6144; bar 20 then gives 6144 + 4 * 288 = 7296.
int BarTick(int bar) {
  return bar <= kBarsIn44 ? bar * 4 * kPpqn : kBarsIn44 * 4 * kPpqn + (bar - kBarsIn44) * 3 * kPpqn;
}

// Chords, one per bar: root pitch class, minor or major, and the XF letter of the root.
struct Chord {
  int root;
  bool minor;
  int xfLetter;  // 1 C, 2 D, 3 E, 4 F, 5 G, 6 A, 7 B
};
constexpr Chord kC{0, false, 1}, kAm{9, true, 6}, kF{5, false, 4}, kG{7, false, 5}, kEm{4, true, 3};
const Chord kPartA[4] = {kC, kAm, kF, kG};
const Chord kPartB[4] = {kF, kG, kEm, kAm};

const Chord& ChordOfBar(int bar) {
  // Tested first, because the four-bar cycle would put F in bar 36, where (36 - 16) % 4 is 0,
  // instead of closing on C.
  if (bar == kBars - 1) return kC;
  return bar < kBarsIn44 ? kPartA[bar % 4] : kPartB[(bar - kBarsIn44) % 4];
}

// The sung lead: per line of four bars, notes in eighths from the line's start with their syllables.
struct Syllable {
  // Four bars span 32 eighths in part A but 24 in part B, which bounds start + length for a line.
  int start, length, key;
  const char* text;
};
struct Line {
  int firstBar;
  std::vector<Syllable> notes;
};
// A slash opens each line and a trailing space ends a word, so "/Morn" and "ing " join into one.
// The last line runs for 30 eighths and so fills five bars, 32 to 36.
const std::vector<Line>& Lyrics() {
  static const std::vector<Line> lines = {
      {0, {{0, 2, 76, "/Roll "}, {2, 2, 76, "the "}, {4, 4, 79, "night "}, {8, 2, 76, "a"}, {10, 6, 72, "way, "},
           {16, 4, 77, "oh "}, {20, 4, 76, "oh "}, {24, 8, 74, "oh "}}},
      {4, {{0, 2, 76, "/Hear "}, {2, 2, 77, "the "}, {4, 4, 79, "drums "}, {8, 4, 81, "and "}, {12, 4, 79, "play, "},
           {16, 4, 77, "play "}, {20, 4, 76, "it "}, {24, 8, 74, "all "}}},
      {8, {{0, 2, 72, "/Sing "}, {2, 2, 74, "it "}, {4, 4, 76, "loud "}, {8, 4, 72, "and "}, {12, 4, 69, "clear, "},
           {16, 8, 77, "sing "}, {24, 8, 79, "it "}}},
      {12, {{0, 2, 79, "/Morn"}, {2, 2, 77, "ing "}, {4, 4, 76, "light "}, {8, 4, 74, "is "}, {12, 4, 72, "near, "},
            {16, 8, 74, "so "}, {24, 8, 71, "near "}}},
      {16, {{0, 2, 77, "/Turn "}, {2, 2, 76, "a"}, {4, 2, 77, "round, "}, {6, 2, 79, "turn "}, {8, 2, 77, "a"},
            {10, 2, 79, "round, "}, {12, 6, 76, "dance "}, {18, 6, 76, "on "}}},
      {20, {{0, 2, 77, "/Dance "}, {2, 2, 77, "till "}, {4, 2, 77, "the "}, {6, 6, 79, "day "}, {12, 2, 79, "comes "},
            {14, 4, 76, "down, "}, {18, 6, 69, "down "}}},
      {24, {{0, 2, 77, "/Turn "}, {2, 2, 76, "a"}, {4, 2, 77, "round, "}, {6, 2, 79, "one "}, {8, 2, 81, "more "},
            {10, 2, 79, "time, "}, {12, 6, 76, "one "}, {18, 6, 72, "more "}}},
      {28, {{0, 2, 72, "/Ev"}, {2, 2, 74, "ery"}, {4, 2, 76, "one "}, {6, 6, 79, "sing "}, {12, 2, 76, "the "},
            {14, 4, 72, "line, "}, {18, 6, 69, "line "}}},
      {32, {{0, 6, 77, "/Good "}, {6, 6, 79, "night, "}, {12, 6, 76, "good "}, {18, 12, 72, "night."}}},
  };
  return lines;
}

// Events of one track collected with absolute ticks, written in time order (note offs before
// note ons at the same tick, otherwise in the order added).
class TimedTrack {
 public:
  using Emit = std::function<void(smf::TrackEncoder&, uint32_t delta)>;
  void At(int tick, Emit emit, bool noteOff = false) {
    // Rank 0 lets a note end before the same key starts again at that tick; the other way round,
    // the late note off would cut the new note.
    events_.push_back({tick, noteOff ? 0 : 1, static_cast<int>(events_.size()), std::move(emit)});
  }
  void Note(int tick, int length, int channel, int key, int velocity) {
    // Captured by value, since the lambdas run in Chunk, long after Note has returned.
    At(tick, [=](smf::TrackEncoder& t, uint32_t d) { t.NoteOn(d, channel, key, velocity); });
    At(tick + length, [=](smf::TrackEncoder& t, uint32_t d) { t.NoteOff(d, channel, key); }, true);
  }
  // Call this before adding notes at tick 0, so that program, volume and pan are written ahead of
  // them. The name is held as a pointer until Chunk runs and must live that long, as a literal
  // does.
  void Setup(const char* name, int channel, int program, int volume, int pan) {
    At(0, [=](smf::TrackEncoder& t, uint32_t d) {
      t.TrackName(d, name).Program(0, channel, program).Control(0, channel, 7, volume).Control(0, channel, 10, pan);
    });
  }
  std::string Chunk() {
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
    });
    smf::TrackEncoder track(true);
    int last = 0;
    for (const Event& e : events_) {
      // Ticks 0, 88 and 96 become deltas 0, 88 and 8. An Emit must spend exactly this delta, on
      // its first event, and give 0 to the rest, or everything after it shifts. Negative ticks
      // would wrap in the cast.
      e.emit(track, static_cast<uint32_t>(e.tick - last));
      last = e.tick;
    }
    track.EndOfTrack(0);
    return track.Chunk();
  }

 private:
  struct Event {
    int tick, rank, order;
    Emit emit;
  };
  std::vector<Event> events_;
};

// Triad keys of a chord from the given base octave.
std::vector<int> Triad(const Chord& c, int base) {
  // A minor from base 60 gives 69, 72 and 76.
  return {base + c.root, base + c.root + (c.minor ? 3 : 4), base + c.root + 7};
}

std::string Conductor() {
  TimedTrack t;
  const int partB = BarTick(kBarsIn44);
  t.At(0, [](smf::TrackEncoder& e, uint32_t d) {
    e.TrackName(d, "33H R&P").Text(0, 2, "Sonavell64 demo song").TimeSignature(0, 4, 2).KeySignature(0, 0, 0)
        .Tempo(0, 500000);
  });
  // Tempo is in microseconds per quarter note: 60000000 / 132, rounded down. The denominator is a
  // power of two, so 2 means quarters.
  t.At(partB, [](smf::TrackEncoder& e, uint32_t d) { e.TimeSignature(d, 3, 2).Tempo(0, 454545); });
  // XF chords over the first line of each part.
  for (int bar : {0, 1, 2, 3, kBarsIn44, kBarsIn44 + 1, kBarsIn44 + 2, kBarsIn44 + 3}) {
    const Chord& c = ChordOfBar(bar);
    t.At(BarTick(bar), [c](smf::TrackEncoder& e, uint32_t d) {
      e.XfChord(d, smf::XfChordRoot(c.xfLetter, 3), c.minor ? 8 : 0);
    });
  }
  return t.Chunk();
}

std::string Piano() {
  TimedTrack t;
  t.Setup("Piano", 0, 0, 90, 50);
  for (int bar = 0; bar < kBars; ++bar) {
    const int beats = BeatsInBar(bar);
    // In the closing bar the step is the whole bar, so the loop runs once and the chord is held
    // for 3 * 96 - 8 = 280 ticks instead of 88 on each beat.
    for (int beat = 0; beat < beats; beat += bar == kBars - 1 ? beats : 1)
      for (int key : Triad(ChordOfBar(bar), 60))
        t.Note(BarTick(bar) + beat * kPpqn, (bar == kBars - 1 ? beats * kPpqn : kPpqn) - 8, 0, key, beat == 0 ? 76 : 62);
  }
  return t.Chunk();
}

std::string Bass() {
  TimedTrack t;
  t.Setup("Bass", 1, 33, 100, 64);
  for (int bar = 0; bar < kBars; ++bar) {
    const int root = 36 + ChordOfBar(bar).root;
    const int beats = BeatsInBar(bar);
    if (beats == 4) {
      t.Note(BarTick(bar), 2 * kPpqn - 10, 1, root, 96);
      // Fifth and octave follow the root: over C the bar plays 36, 43 and 48.
      t.Note(BarTick(bar) + 2 * kPpqn, kPpqn - 10, 1, root + 7, 84);
      t.Note(BarTick(bar) + 3 * kPpqn, kPpqn - 10, 1, root + 12, 80);
    } else {
      t.Note(BarTick(bar), 3 * kPpqn - 10, 1, root, 96);
    }
  }
  return t.Chunk();
}

std::string Strings() {
  TimedTrack t;
  t.Setup("Strings", 2, 48, 70, 80);
  // Added before the notes, so at tick 6144 the new program comes ahead of the first 3/4 chord.
  t.At(BarTick(kBarsIn44), [](smf::TrackEncoder& e, uint32_t d) { e.Program(d, 2, 49); });
  for (int bar = 0; bar < kBars; ++bar)
    for (int key : Triad(ChordOfBar(bar), 48)) t.Note(BarTick(bar), BeatsInBar(bar) * kPpqn - 4, 2, key, 58);
  return t.Chunk();
}

std::string Lead() {
  TimedTrack t;
  t.Setup("Lead vocal", 3, 73, 110, 64);
  for (const Line& line : Lyrics()) {
    for (const Syllable& s : line.notes) {
      const int tick = BarTick(line.firstBar) + s.start * kEighth;
      const std::string text = s.text;
      // Added before its note, so the syllable is written first and the note on follows with delta
      // 0.
      t.At(tick, [text](smf::TrackEncoder& e, uint32_t d) { e.Text(d, 5, text); });
      t.Note(tick, s.length * kEighth - 6, 3, s.key, 100);
    }
  }
  return t.Chunk();
}

std::string Drums() {
  constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kCrash = 49;
  TimedTrack t;
  t.Setup("Drums", 9, 0, 100, 64);
  for (int bar = 0; bar < kBars - 1; ++bar) {
    const int start = BarTick(bar);
    const int beats = BeatsInBar(bar);
    if (bar == 0 || bar == kBarsIn44) t.Note(start, kPpqn, 9, kCrash, 100);
    for (int beat = 0; beat < beats; ++beat) {
      const int tick = start + beat * kPpqn;
      // 4/4 has the kick on the first and third beats; 3/4 only on the first, with a softer snare
      // on the other two.
      const bool kick = beats == 4 ? beat % 2 == 0 : beat == 0;
      t.Note(tick, kEighth, 9, kick ? kKick : kSnare, kick ? 110 : (beats == 4 ? 96 : 70));
      t.Note(tick, kEighth / 2, 9, kClosedHat, 72);
      if (beats == 4) t.Note(tick + kEighth, kEighth / 2, 9, kClosedHat, 56);
    }
  }
  // The loop above stops one bar early, leaving this crash alone until tick 12192, the end of the
  // song.
  t.Note(BarTick(kBars - 1), 3 * kPpqn, 9, kCrash, 100);
  return t.Chunk();
}

}  // namespace

std::string BuildDemoSong() {
  // Format 1 keeps the tempo map in the first track, so Conductor leads. The tests find the lead
  // and the drums by position.
  const std::string tracks[] = {Conductor(), Piano(), Bass(), Strings(), Lead(), Drums()};
  std::string out = smf::HeaderChunk(1, static_cast<uint16_t>(std::size(tracks)), kPpqn);
  for (const auto& t : tracks) out += t;
  return out;
}

}  // namespace sv::demo
