// The beat-by-beat tempo map and the conversions between ticks and bars/beats.
#include <algorithm>
#include <cstdint>

#include "common/debug_out.h"
#include "common/rounding.h"
#include "song/midi_io.h"

namespace sv {
namespace {

// A map this long is far beyond any song (36 hours at 120 beats a minute); a damaged file cannot
// make the walk grow past it, so a song's length, and what a render of it writes, are bounded by
// it: a file of a few bytes holding a note of days costs a fraction of a second and a few MB.
constexpr size_t kMaxMapBeats = size_t{1} << 18;
constexpr int32_t kDefaultTempo = 500000;

// Ticks of a beat of the given note value, unrounded; a note value of 0 counts as a quarter.
double BeatTicksF(int32_t ppqn, int noteValue) { return ppqn * 4.0 / (noteValue > 0 ? noteValue : 4); }

// A beat walk always advances: at least one tick per beat.
int32_t BeatTicks(int32_t ppqn, int noteValue) { return std::max(1, RoundHalfEven(BeatTicksF(ppqn, noteValue))); }

int AtLeastOneBeat(int beatsPerBar) { return std::max(1, beatsPerBar); }

int32_t ClampTick(double t) { return RoundHalfEven(std::clamp(t, double{INT32_MIN}, double{INT32_MAX})); }

// The last signature that starts at or before the tick (the first one when the tick lies before all).
const TBarsBeats& SignatureAtTick(const std::vector<TBarsBeats>& sigs, int32_t when) {
  size_t k = 0;
  while (k + 1 < sigs.size() && sigs[k + 1].When <= when) ++k;
  return sigs[k];
}

// The last signature whose bar is at most the given bar (the first one when none).
const TBarsBeats& SignatureAtBar(const std::vector<TBarsBeats>& sigs, int64_t bar) {
  size_t k = 0;
  while (k + 1 < sigs.size() && sigs[k + 1].BarNr <= bar) ++k;
  return sigs[k];
}

struct BarPosition {
  int bar = 1, beat = 1;
  int beatsPerBar = 1;
  double remainder = 0;  // ticks into the beat
};

// Bar, beat and remainder with several time signatures, the steps in float as the display expects.
BarPosition SeveralSignaturePosition(const TMidiIO& song, int32_t when) {
  const TBarsBeats& sig = SignatureAtTick(song.TimeSignature, when);
  BarPosition p;
  p.beatsPerBar = AtLeastOneBeat(sig.BeatsPerBar);
  p.bar = sig.BarNr;
  const int64_t d = int64_t{when} - sig.When;
  if (d <= 0) return p;
  const double c = BeatTicksF(song.PPQN, sig.BeatLen);
  const double e = p.beatsPerBar * c;
  const auto f = static_cast<int64_t>(d / e);
  const int64_t g = RoundHalfEven64(f * e);
  const auto h = static_cast<int64_t>((d - g) / c);
  p.bar = static_cast<int>(std::min<int64_t>(sig.BarNr + f, INT32_MAX));
  p.beat = static_cast<int>(h + 1);
  p.remainder = static_cast<double>(d - g - RoundHalfEven64(h * c));
  return p;
}

// The song's tempo stretches, as the sequencer walks the merged event list: the tempo changes of
// every track by tick, the lower track first at one tick (so the last one there holds), each in
// force from its own tick on. Any number of changes may fall within one beat.
std::vector<TTempoSegment> BuildTempoSegments(const TMidiIO& song, int tracks) {
  struct Change {
    int32_t when;
    int track;
    int32_t tempo;
  };
  std::vector<Change> changes;
  for (int t = 1; t <= tracks; ++t)
    for (const auto& e : song.TrackInfo[static_cast<size_t>(t)].Data)
      if (e->Ctrl == kMeta && e->Note == 0x51 && e->Tempo > 0) changes.push_back({std::max(e->When, 0), t, e->Tempo});
  std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
    return a.when != b.when ? a.when < b.when : a.track < b.track;
  });
  auto secPerTick = [&song](int32_t tempo) { return tempo * 0.000001 / song.PPQN; };
  std::vector<TTempoSegment> segments{{0, 0, secPerTick(song.MidiTempo > 0 ? song.MidiTempo : kDefaultTempo)}};
  for (const Change& c : changes) {
    TTempoSegment& last = segments.back();
    if (c.when == last.Start) {
      last.SecPerTick = secPerTick(c.tempo);
      continue;
    }
    const double seconds = last.Seconds + static_cast<double>(c.when - last.Start) * last.SecPerTick;
    segments.push_back({c.when, seconds, secPerTick(c.tempo)});
  }
  return segments;
}

}  // namespace

int TMidiIO::GetTimeArray() {
  if (!LocalTimeEvents.empty()) return LocalLastEvent;
  FullStopWhen = lastNoteEnd;
  const int tracks = std::clamp(numMiditracks, 0, kMaxTracks);
  size_t events = 0;
  for (int t = 1; t <= tracks; ++t) events += TrackInfo[static_cast<size_t>(t)].Data.size();
  LocalLastEvent = -1;
  TempoSegments.clear();
  if (events == 0 || PPQN <= 0) return 0;
  LocalTimeEvents.reserve(std::min(events, kMaxMapBeats));
  TempoSegments = BuildTempoSegments(*this, tracks);

  const bool several = TimeSignature.size() > 1;
  int beatsPerBar = AtLeastOneBeat(BarSize);
  int32_t beatLen = BeatTicks(PPQN, BeatSize);
  int beatInBar = 0;
  int bar = 1;
  int64_t tick = 0;
  size_t nextSig = 1;
  LocalTimeEvents.push_back({0, 0, 1, 1, 0});

  while (true) {
    ++beatInBar;
    tick += beatLen;
    if (several && nextSig < TimeSignature.size() && tick >= TimeSignature[nextSig].When) {
      const TBarsBeats& sig = TimeSignature[nextSig++];
      beatsPerBar = AtLeastOneBeat(sig.BeatsPerBar);
      beatLen = BeatTicks(PPQN, sig.BeatLen);
      beatInBar = beatsPerBar;  // a new bar begins here
      tick = sig.When;
    }
    if (beatInBar == beatsPerBar) {
      ++bar;
      beatInBar = 0;
    }
    const auto start = static_cast<int32_t>(std::min<int64_t>(tick, INT32_MAX));
    LocalTimeEvents.push_back({start, static_cast<float>(SecondsAt(start)), static_cast<uint16_t>(bar),
                               static_cast<uint16_t>(beatInBar + 1), 0});
    if (tick > FullStopWhen) break;
    if (LocalTimeEvents.size() >= kMaxMapBeats) {
      DebugOut("tempo map cut: the song is too long");
      break;
    }
  }
  LocalTimeEvents.shrink_to_fit();
  FullStopWhen = std::max<int32_t>(FullStopWhen, LocalTimeEvents.back().Start);
  LocalLastEvent = static_cast<int32_t>(LocalTimeEvents.size()) - 1;
  return LocalLastEvent;
}

double TMidiIO::SecondsAt(double tick) {
  if (LocalTimeEvents.empty()) GetTimeArray();
  if (TempoSegments.empty()) return 0;
  auto after = std::upper_bound(TempoSegments.begin(), TempoSegments.end(), tick,
                                [](double t, const TTempoSegment& s) { return t < s.Start; });
  const TTempoSegment& s = after == TempoSegments.begin() ? *after : *std::prev(after);
  return s.Seconds + (tick - s.Start) * s.SecPerTick;
}

float TMidiIO::GetSongLengthSec() {
  if (numMiditracks <= 0 || BarSize == 0 || PPQN <= 0) return 0;
  GetTimeArray();
  if (LocalTimeEvents.empty()) return 0;
  FullStopWhen = LocalTimeEvents.back().Start;
  return LocalTimeEvents.back().AbsTime;
}

void TMidiIO::GetBarBeatTick(int when, int& bar, int& beat, int& tick) {
  bar = 1;
  beat = 1;
  tick = 0;
  if (PPQN <= 0 || BeatSize == 0 || BarSize == 0 || when == 0) return;
  if (TimeSignature.size() > 1) {
    const BarPosition p = SeveralSignaturePosition(*this, when);
    bar = p.bar;
    beat = p.beat;
    tick = static_cast<int>(p.remainder);
    return;
  }
  const int32_t beatLen = BeatTicks(PPQN, BeatSize);
  const int32_t beats = when / beatLen;
  tick = when % beatLen;
  bar = beats / BarSize + 1;
  beat = beats % BarSize + 1;
}

void TMidiIO::GetBarBeat(int when, int& bar, int& beat) {
  bar = 1;
  beat = 1;
  if (when == 0 || PPQN <= 0 || BeatSize == 0) return;
  BarPosition p;
  if (TimeSignature.size() > 1) {
    p = SeveralSignaturePosition(*this, when);
  } else {
    const double beatLen = std::max(1.0, BeatTicksF(PPQN, BeatSize));
    const auto beats = static_cast<int64_t>(when / beatLen);
    p.remainder = static_cast<double>(when - RoundHalfEven64(beats * beatLen));
    if (p.remainder < 0) return;
    p.beatsPerBar = AtLeastOneBeat(BarSize);
    p.bar = static_cast<int>(beats / p.beatsPerBar + 1);
    p.beat = static_cast<int>(beats % p.beatsPerBar + 1);
  }
  bar = p.bar;
  beat = p.beat;
  if (p.remainder > 0 && ++beat > p.beatsPerBar) {
    beat = 1;
    ++bar;
  }
}

int TMidiIO::GetWhenFromBarBeat(uint16_t bar, uint16_t beat) {
  if (bar <= 1 && beat <= 1) return 0;
  const int64_t b = std::max<int>(bar, 1);
  const int beats = beat == 0 ? 0 : beat - 1;
  if (PPQN <= 0) return 0;
  if (TimeSignature.size() <= 1) {
    const double f = BeatTicksF(PPQN, BeatSize);
    return ClampTick(BarSize * f * static_cast<double>(b - 1) + beats * f);
  }
  const TBarsBeats& sig = SignatureAtBar(TimeSignature, b);
  const double f = BeatTicksF(PPQN, sig.BeatLen);
  return ClampTick(sig.When + RoundHalfEvenD(sig.BeatsPerBar * f * static_cast<double>(b - sig.BarNr) + beats * f));
}

int TMidiIO::GetWhenFromBarBeat(double bar, double beat) {
  auto word = [](double v) { return static_cast<uint16_t>(std::clamp(RoundHalfEvenD(v), 0.0, 65535.0)); };
  return GetWhenFromBarBeat(word(bar), word(beat));
}

int TMidiIO::GetBeatsPerBar(int bar) {
  if (TimeSignature.size() <= 1) return BarSize;
  return SignatureAtBar(TimeSignature, bar).BeatsPerBar;
}

int TMidiIO::GetBeatSize(uint32_t when) {
  if (TimeSignature.size() <= 1) return BeatSize;
  const auto& sigs = TimeSignature;
  if (when <= static_cast<uint32_t>(std::max(sigs[0].When, 0))) return sigs[0].BeatLen;
  size_t k = 0;
  while (k + 1 < sigs.size() && static_cast<int64_t>(sigs[k + 1].When) < static_cast<int64_t>(when)) ++k;
  return sigs[k].BeatLen;
}

}  // namespace sv
