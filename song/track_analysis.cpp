// Track analysis: order repair, note counts, banks and programs, default volume and pan,
// time signatures, redundant events, last-note times and the channel tables.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/debug_out.h"
#include "common/rounding.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"

namespace sv {
namespace {

constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;
constexpr int kRedundancyControllers = 100;  // controllers 0..99 are checked for repeated values
constexpr uint8_t kDrumBank = 128;

bool IsDrumChannel(const TMidiIO& song, int channel) {
  return channel == 9 || (channel == 10 && song.Ch10PlaysDrums) || (channel == 8 && song.Ch8PlaysDrums);
}

int ValidTrackCount(const TMidiIO& song) { return std::clamp(song.numMiditracks, 0, kMaxTracks); }

bool IsMeta(const TrackDataRec& e, uint8_t type) { return e.Ctrl == kMeta && e.Note == type; }

// The channel whose tables an event updates: its own when it has one, else its track's (a
// disabled event keeps only the track's); -1 when neither is a channel.
int EventChannel(const TrackDataRec& e, int trackChannel) {
  if (IsMidiChannel(e.Chnl)) return e.Chnl;
  return IsMidiChannel(trackChannel) ? trackChannel : -1;
}

// Tempo in hundredths of a beat per minute, the resolution at which two tempi count as equal.
// A tempo of 0 or less has no such value; all of them compare equal to each other.
int64_t HundredthsBpm(int32_t tempo) {
  if (tempo <= 0) return -1;
  return RoundHalfEven64(6000000000.0 / tempo);
}

// Ticks of one beat of a note value, rounded, never below one tick so that beat walks advance.
int64_t RoundedBeatTicks(int32_t ppqn, int noteValue) {
  const double ticks = ppqn * 4.0 / std::max(1, noteValue);
  return std::max<int64_t>(1, RoundHalfEven64(ticks));
}

int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void SortTrackEvents(TDataArray& data, int trackNumber) {
  int wrong = 0;
  for (size_t i = 1; i < data.size(); ++i)
    if (data[i]->When < data[i - 1]->When) ++wrong;
  if (wrong == 0) return;
  DebugOutFmt("There are %d events in wrong positions in track %d!", wrong, trackNumber);
  // Stable, as the insertion sort of the order repair, but not quadratic on shuffled tracks.
  std::stable_sort(data.begin(), data.end(), [](const auto& a, const auto& b) { return a->When < b->When; });
}

// Numbers the bars and beats at which each time signature takes effect. Beats are counted from
// tick 0; a signature that falls inside a bar starts a new bar.
void NumberTimeSignatures(std::vector<TBarsBeats>& signatures, int32_t ppqn) {
  if (signatures.empty()) return;
  if (signatures.front().When != 0) {
    TBarsBeats first = signatures.front();
    first.When = 0;
    signatures.insert(signatures.begin(), first);
  }
  signatures.front().BarNr = 1;
  signatures.front().BeatNr = 1;
  int64_t tick = 0, beat = 1, bar = 1, beatInBar = 0;
  int64_t beatLen = RoundedBeatTicks(ppqn, signatures.front().BeatLen);
  int64_t beatsPerBar = std::max<int>(1, signatures.front().BeatsPerBar);
  for (size_t next = 1; next < signatures.size(); ++next) {
    TBarsBeats& sig = signatures[next];
    // The beats up to the first one at or past the signature (at least one), counted at once
    // rather than one by one: a far signature with a one-tick beat would take billions of steps.
    const int64_t distance = static_cast<int64_t>(sig.When) - tick;
    const int64_t beats = std::max<int64_t>(1, (distance + beatLen - 1) / beatLen);
    beat += beats;
    beatInBar += beats;
    bar += beatInBar / beatsPerBar;
    beatInBar %= beatsPerBar;
    if (beatInBar != 0) ++bar;  // a change inside a bar starts the next one
    sig.BeatNr = ClampToInt32(beat);
    sig.BarNr = ClampToInt32(bar);
    beatInBar = 0;
    tick = sig.When;
    beatLen = RoundedBeatTicks(ppqn, sig.BeatLen);
    beatsPerBar = std::max<int>(1, sig.BeatsPerBar);
  }
}

struct ProgramEntry {
  TArrProg Prog;
  std::vector<PTrackDataRec> Events;  // the program changes whose NLength indexes this entry
};

// The program changes of one channel, one entry per tick.
struct ProgramCollection {
  std::vector<ProgramEntry> Entries;
  std::unordered_map<int32_t, size_t> ByTick;

  void Add(PTrackDataRec e) {
    auto [it, added] = ByTick.try_emplace(e->When, Entries.size());
    if (added) Entries.emplace_back();
    ProgramEntry& entry = Entries[it->second];
    entry.Prog = TArrProg{e->Vel, e->Note, static_cast<uint32_t>(std::max(0, e->When)), nullptr};
    entry.Events.push_back(e);
    e->NLength = static_cast<int32_t>(it->second);
  }
};

// Moves a channel's collected programs into its program list in tick order; the program
// changes follow their entries so that their NLength still names them.
void SortSaveProgs(TMidiIO& song, std::array<ProgramCollection, kMidiChannels>& programs) {
  for (int c = 0; c < kMidiChannels; ++c) {
    auto& entries = programs[static_cast<size_t>(c)].Entries;
    if (entries.empty()) continue;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ProgramEntry& a, const ProgramEntry& b) { return a.Prog.When < b.Prog.When; });
    TArrProgsChnl& list = song.ChnlProgs[static_cast<size_t>(c)];
    list.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
      TArrProg prog = entries[i].Prog;
      if (IsDrumChannel(song, c)) prog.Bank = kDrumBank;
      list.push_back(prog);
      for (PTrackDataRec e : entries[i].Events) e->NLength = static_cast<int32_t>(i);
    }
  }
}

// Working state of the analysis of one track.
struct TrackScan {
  std::array<PTrackDataRec, kRedundancyControllers> LastController{};
  int Bank = 0;
  bool NonzeroBankMsb = false;
  bool SeenVolume = false;
  bool SeenPan = false;
  PTrackDataRec LastTempo = nullptr;
  PTrackDataRec LastBend = nullptr;
};

void ScanController(TMidiIO& song, TrackInfoRec& track, TrackScan& scan, TrackDataRec& e) {
  const int channel = EventChannel(e, track.MidiChnl);
  if (e.Note < kRedundancyControllers && e.Note != 6 && e.Note != 38) {
    PTrackDataRec& last = scan.LastController[e.Note];
    if (last != nullptr && last->Vel == e.Vel) e.Chnl = kDisabled;
    last = &e;
  }
  if (e.Note == 0 || e.Note == 32) {
    if (IsDrumChannel(song, channel)) {
      scan.Bank = kDrumBank;
    } else {
      if (e.Note == 0) {
        scan.Bank = e.Vel;
        if (e.Vel > 0) scan.NonzeroBankMsb = true;
      } else if (!scan.NonzeroBankMsb && e.Vel > scan.Bank) {
        scan.Bank = e.Vel;
        song.GMmode = 2;
      }
      if (scan.Bank > 127) scan.Bank = 0;
    }
    if (song.midiType != 3) e.Vel = static_cast<uint8_t>(scan.Bank);
  } else if (e.Note == 7 && !scan.SeenVolume) {
    scan.SeenVolume = true;
    track.DefVol = static_cast<int8_t>(std::min<int>(e.Vel, 127));
  } else if (e.Note == 10 && !scan.SeenPan) {
    scan.SeenPan = true;
    track.DefPan = static_cast<int8_t>(std::min<int>(e.Vel, 127));
  }
}

void ScanProgram(TMidiIO& song, TrackInfoRec& track, TrackScan& scan, TrackDataRec& e,
                 std::array<ProgramCollection, kMidiChannels>& programs) {
  const int channel = EventChannel(e, track.MidiChnl);
  if (IsDrumChannel(song, channel)) scan.Bank = kDrumBank;
  if (song.midiType != 3) e.Vel = static_cast<uint8_t>(scan.Bank);
  if (!IsMidiChannel(channel)) return;
  programs[static_cast<size_t>(channel)].Add(&e);
  ResetChannelSoundFont(channel);
}

void TakeTimeSignature(TMidiIO& song, int trackNumber, const TrackDataRec& e) {
  if (trackNumber != 1 && !song.TimeSignature.empty()) return;
  const uint32_t packed = static_cast<uint32_t>(e.Tempo);
  const int numerator = static_cast<int>(packed >> 24);
  const int exponent = static_cast<int>((packed >> 16) & 0xFF);
  if (exponent > kMaxTimeSignatureExponent) {
    DebugOutFmt("Time signature %d/2^%d at tick %d ignored", numerator, exponent, e.When);
    return;
  }
  const uint16_t noteValue = static_cast<uint16_t>(1u << exponent);
  if (!song.TimeSignature.empty()) {
    const TBarsBeats& previous = song.TimeSignature.back();
    if (previous.BeatsPerBar == numerator && previous.BeatLen == noteValue) return;
    song.MultipleTimeSignatures = true;
  }
  TBarsBeats sig;
  sig.When = e.When;
  sig.BeatsPerBar = static_cast<uint8_t>(numerator);
  sig.BeatLen = noteValue;
  if (song.TimeSignature.empty()) {
    song.BarSize = static_cast<uint16_t>(numerator);
    song.BeatSize = noteValue;
  }
  song.TimeSignature.push_back(sig);
}

void AnalyzeTrack(TMidiIO& song, int trackNumber, bool fast, bool doInit,
                  std::array<ProgramCollection, kMidiChannels>& programs) {
  TrackInfoRec& track = song.TrackInfo[static_cast<size_t>(trackNumber)];
  SortTrackEvents(track.Data, trackNumber);
  if (track.Data.empty()) track.MidiChnl = kNoChannel;
  track.NumNotes = 0;
  TrackScan scan;
  scan.Bank = IsDrumChannel(song, track.MidiChnl) ? kDrumBank : 0;
  if (doInit) {
    track.DefVol = -1;
    track.DefPan = -1;
  }
  for (auto& owned : track.Data) {
    TrackDataRec& e = *owned;
    e.Trck = static_cast<uint16_t>(trackNumber);
    if (IsMeta(e, kMetaTimeSignature)) {
      TakeTimeSignature(song, trackNumber, e);
      continue;
    }
    if (fast) continue;
    switch (e.Ctrl) {
      case kNoteOn: {
        ++track.NumNotes;
        const int channel = EventChannel(e, track.MidiChnl);
        if (IsMidiChannel(channel)) ++song.ChNumNotes[static_cast<size_t>(channel)];
        song.LowNote = std::min(song.LowNote, e.Note);
        song.HighNote = std::max(song.HighNote, e.Note);
        break;
      }
      case kController:
        ScanController(song, track, scan, e);
        break;
      case kProgram:
        ScanProgram(song, track, scan, e, programs);
        break;
      case kPitchBend:
        if (scan.LastBend != nullptr && scan.LastBend->Tempo == e.Tempo) e.Chnl = kDisabled;
        scan.LastBend = &e;
        break;
      case kMeta:
        if (e.Note == kMetaTempo) {
          if (scan.LastTempo != nullptr && HundredthsBpm(scan.LastTempo->Tempo) == HundredthsBpm(e.Tempo))
            e.Chnl = kDisabled;
          scan.LastTempo = &e;
        }
        break;
      default:
        break;
    }
  }
}

void FindLastNoteTimes(TMidiIO& song) {
  int32_t lastWhen = 0;
  int64_t lastEnd = 0;
  for (int t = 1; t <= ValidTrackCount(song); ++t) {
    const TDataArray& data = song.TrackInfo[static_cast<size_t>(t)].Data;
    for (auto it = data.rbegin(); it != data.rend(); ++it) {
      if ((*it)->Ctrl != kNoteOn) continue;
      lastWhen = std::max(lastWhen, (*it)->When);
      break;
    }
    for (const auto& e : data)
      if (e->Ctrl == kNoteOn) lastEnd = std::max(lastEnd, static_cast<int64_t>(e->When) + e->NLength);
  }
  song.lastNoteWhen = lastWhen;
  song.lastNoteEnd = ClampToInt32(lastEnd);
  song.FullStopWhen = song.lastNoteEnd;
}

// Per channel, the earliest tick of an event that matches over the tracks on that channel;
// INT32_MAX when none.
template <typename Matches>
std::array<int32_t, kMidiChannels> FirstTicks(const TMidiIO& song, Matches matches) {
  std::array<int32_t, kMidiChannels> first;
  first.fill(std::numeric_limits<int32_t>::max());
  for (int t = 1; t <= ValidTrackCount(song); ++t) {
    const TrackInfoRec& track = song.TrackInfo[static_cast<size_t>(t)];
    if (!IsMidiChannel(track.MidiChnl)) continue;
    int32_t& tick = first[static_cast<size_t>(track.MidiChnl)];
    // Tracks are in time order here: the first match is the earliest.
    for (const auto& e : track.Data)
      if (matches(*e)) {
        tick = std::min(tick, e->When);
        break;
      }
  }
  return first;
}

// Whether a controller first set at that tick is in force by the first note; a channel without
// notes (first note INT32_MAX) counts any setting.
bool SetsByFirstNote(int32_t firstSet, int32_t firstNote) {
  return firstSet != std::numeric_limits<int32_t>::max() && firstSet <= firstNote;
}

TrackDataRec DefaultController(uint8_t controller, uint8_t value, int8_t channel, int trackNumber) {
  TrackDataRec e;
  e.When = 0;
  e.Ctrl = kController;
  e.Note = controller;
  e.Vel = value;
  e.Chnl = channel;
  e.Trck = static_cast<uint16_t>(trackNumber);
  return e;
}

// A track without its own volume or pan gets the defaults at its front, unless another track on
// its channel already sets that controller by the channel's first note: the default would then
// override the value the song chose.
void InsertDefaultVolumeAndPan(TMidiIO& song, int firstTrack, int lastTrack) {
  const auto firstNote = FirstTicks(song, [](const TrackDataRec& e) { return e.Ctrl == kNoteOn; });
  const auto firstVolume =
      FirstTicks(song, [](const TrackDataRec& e) { return e.Ctrl == kController && e.Note == 7; });
  const auto firstPan =
      FirstTicks(song, [](const TrackDataRec& e) { return e.Ctrl == kController && e.Note == 10; });
  for (int t = firstTrack; t <= lastTrack; ++t) {
    TrackInfoRec& track = song.TrackInfo[static_cast<size_t>(t)];
    if (!IsMidiChannel(track.MidiChnl)) continue;
    const size_t c = static_cast<size_t>(track.MidiChnl);
    size_t at = 0;
    if (track.DefVol == -1 && !SetsByFirstNote(firstVolume[c], firstNote[c])) {
      track.Data.insert(track.Data.begin(),
                        std::make_unique<TrackDataRec>(DefaultController(7, 100, track.MidiChnl, t)));
      track.DefVol = 100;
      at = 1;
    }
    if (track.DefPan == -1 && !SetsByFirstNote(firstPan[c], firstNote[c])) {
      track.Data.insert(track.Data.begin() + static_cast<ptrdiff_t>(at),
                        std::make_unique<TrackDataRec>(DefaultController(10, 64, track.MidiChnl, t)));
      track.DefPan = 0;
    }
  }
}

void DisableLateEvents(TMidiIO& song, int firstTrack, int lastTrack) {
  for (int t = firstTrack; t <= lastTrack; ++t)
    for (auto& e : song.TrackInfo[static_cast<size_t>(t)].Data) {
      if (e->Chnl == kDisabled) continue;
      if ((IsMeta(*e, kMetaTempo) && e->When > song.lastNoteEnd) ||
          (e->Ctrl == kProgram && e->When > song.lastNoteWhen))
        e->Chnl = kDisabled;
    }
}

}  // namespace

void TMidiIO::AnalyzeTracks(bool fast, int track, bool doInit) {
  const bool allTracks = track < 1;
  doInit = allTracks;
  const int firstTrack = allTracks ? 1 : std::min(track, kMaxTracks);
  const int lastTrack = allTracks ? ValidTrackCount(*this) : firstTrack;

  ChNumNotes.fill(0);
  MultipleTimeSignatures = false;
  TimeSignature.clear();
  LowNote = 255;
  HighNote = 0;
  std::array<ProgramCollection, kMidiChannels> programs;

  for (int t = firstTrack; t <= lastTrack; ++t) AnalyzeTrack(*this, t, fast, doInit, programs);

  if (!TimeSignature.empty()) {
    BarSize = TimeSignature.front().BeatsPerBar;
    if (MultipleTimeSignatures) NumberTimeSignatures(TimeSignature, PPQN);
  }
  if (BarSize == 0) BarSize = 4;

  FindLastNoteTimes(*this);
  SongLengthSec = GetSongLengthSec();
  if (!fast) GetCCValues();
  if (fast || !doInit) return;

  SortSaveProgs(*this, programs);
  InsertDefaultVolumeAndPan(*this, firstTrack, lastTrack);
  DisableLateEvents(*this, firstTrack, lastTrack);

  if (midiType < 3 && (LyricsNote == 176 || LyricsNote == 255) && (SysExLyricsCount > 0 || SysExChordsCount > 0) &&
      !SysExLyricsConverted)
    ConvertSysExLyrics();
}

void TMidiIO::GetCCValues() {
  for (auto& channel : ChnlCCValues) channel.fill(TCCValue{});
  ChnlCCCount.fill(0);
  ChnlReverbLevel.fill(-1);
  for (auto& level : ChnlChorusLevel) level = -1;
  ChnlMaxVolume.fill(-1);
  ChnlFirstPan.fill(-1);
  ClearNoteRowMix(true, true);

  for (int t = 1; t <= ValidTrackCount(*this); ++t) {
    const TrackInfoRec& track = TrackInfo[static_cast<size_t>(t)];
    if (!IsMidiChannel(track.MidiChnl)) continue;
    const size_t c = static_cast<size_t>(track.MidiChnl);
    for (const auto& e : track.Data) {
      if (e->Ctrl != kController || e->Note >= kTabledControllers) continue;
      const uint8_t value = e->Vel;
      switch (e->Note) {
        case 91:
          if (ChnlReverbLevel[c] < 0) ChnlReverbLevel[c] = value / 256.0f;
          break;
        case 93:
          if (ChnlChorusLevel[c] < 0) ChnlChorusLevel[c] = value / 127.0f;
          break;
        case 7:
          ChnlMaxVolume[c] = std::max<int16_t>(ChnlMaxVolume[c], value);
          break;
        case 10:
          if (ChnlFirstPan[c] < 0) ChnlFirstPan[c] = value;
          break;
        default:
          break;
      }
      TCCValue& cc = ChnlCCValues[c][e->Note];
      if (cc.Order == 255) {
        cc.Value = value;
        cc.Order = ChnlCCCount[c]++;
      }
    }
  }

  for (size_t c = 0; c < kMidiChannels; ++c) {
    ChnlReverbLevel[c] = std::max(0.0f, ChnlReverbLevel[c]);
    ChnlChorusLevel[c] = std::max(0.0f, ChnlChorusLevel[c].load());
    if (ChnlMaxVolume[c] < 0) ChnlMaxVolume[c] = 100;
    if (ChnlFirstPan[c] == -1) ChnlFirstPan[c] = 64;
  }
}

}  // namespace sv
