// The merged event list with its beat grid and song end, the lyrics and the chords, and the
// karaoke shift of lyric and chord events.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/codepage.h"
#include "common/rounding.h"
#include "song/midi_io.h"

namespace sv {
namespace {

constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;
constexpr uint8_t kMetaSequencerSpecific = 0x7F;
constexpr uint8_t kSysExChord = 0xF1;
constexpr uint8_t kSysExFirstLine = 0xF4;
constexpr uint8_t kSysExLastLine = 0xF7;
constexpr uint8_t kSysExNextLine = 0xF8;
constexpr uint8_t kLyricController = 31;
constexpr uint8_t kSysExLyricsNote = 176;
constexpr uint8_t kNoLyrics = 255;
constexpr int32_t kDefaultTempo = 500000;
constexpr size_t kMaxSysExLines = 1001;
constexpr size_t kLyricsGrowth = 100;
// Beats are generated for real music: as many as the tempo map holds (36 hours at 120 beats a
// minute). A file whose last note lies billions of one-tick beats away gets no grid beyond that
// rather than gigabytes of beats.
constexpr int kMaxBeatEvents = 1 << 18;

// Divisions by a tempo never see 0: a file's tempo of 0 or less plays at the default tempo.
double EffectiveTempo(int32_t tempo) { return tempo > 0 ? tempo : kDefaultTempo; }

int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int ValidTrackCount(const TMidiIO& song) { return std::clamp(song.numMiditracks, 0, kMaxTracks); }

// Visits the events of tracks first..last merged in time order; at equal ticks the lower track
// comes first. Each track is taken in its own order, as far as its next event decides.
template <typename Visit>
void ForEachMerged(TMidiIO& song, int firstTrack, int lastTrack, Visit visit) {
  struct Head {
    int32_t When;
    int Track;
    bool operator>(const Head& o) const { return When != o.When ? When > o.When : Track > o.Track; }
  };
  std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
  std::vector<size_t> next(static_cast<size_t>(kMaxTracks) + 1, 0);
  for (int t = firstTrack; t <= lastTrack; ++t) {
    const TDataArray& data = song.TrackInfo[static_cast<size_t>(t)].Data;
    if (!data.empty()) heads.push({data.front()->When, t});
  }
  while (!heads.empty()) {
    const int t = heads.top().Track;
    heads.pop();
    const TDataArray& data = song.TrackInfo[static_cast<size_t>(t)].Data;
    size_t& i = next[static_cast<size_t>(t)];
    TrackDataRec& e = *data[i++];
    if (i < data.size()) heads.push({data[i]->When, t});
    visit(e, t);
  }
}

int64_t BeatTicks(int32_t ppqn, int noteValue) {
  return std::max<int64_t>(1, static_cast<int64_t>(ppqn) * 4 / std::max(1, noteValue));
}

// The beat grid of the event list: beat events in running order, bars by the first signature.
class BeatGrid {
 public:
  BeatGrid(TMidiIO& song, int64_t beatLen, int beatsPerBar)
      : song_(song), beatLen_(beatLen), beatsPerBar_(std::max(1, beatsPerBar)) {}

  void AddUpTo(int64_t upTo) {
    while (next_ <= upTo && added_ < kMaxBeatEvents) {
      auto beat = std::make_unique<TrackDataRec>();
      beat->Ctrl = kBeat;
      beat->Chnl = kNoChannel;
      beat->When = ClampToInt32(next_);
      beat->NLength = ClampToInt32(number_);
      beat->Trck = static_cast<uint16_t>(std::min<int64_t>(bar_, UINT16_MAX));
      song_.MEvents.Add(beat.get());
      song_.GeneratedEvents.push_back(std::move(beat));
      ++added_;
      last_ = next_;
      ++number_;
      if (++beatInBar_ >= beatsPerBar_) {
        ++bar_;
        beatInBar_ = 0;
      }
      next_ += beatLen_;
    }
  }

  // A time signature changes the beat length from its tick on. A signature off the grid starts
  // a beat at its tick; one on a beat that is already there goes on from that beat with the new
  // length instead of adding the beat a second time.
  void ChangeBeatLength(int64_t beatLen, int32_t at) {
    beatLen_ = beatLen;
    if (last_ == at)
      next_ = at + beatLen;
    else if (next_ - beatLen != at)
      next_ = at;
  }

 private:
  TMidiIO& song_;
  int64_t beatLen_;
  int beatsPerBar_;
  int64_t next_ = 0;
  int64_t last_ = -1;
  int64_t number_ = 1;
  int64_t bar_ = 1;
  int beatInBar_ = 0;
  int added_ = 0;
};

// What sounds on one channel as the list is walked: the keys down (a note off lets every strike
// of its key go, as playback does), the pedals, and whether keys let go under a pedal still sound.
struct ChannelSound {
  std::array<uint16_t, 128> down{};
  int keysDown = 0;
  bool sustain = false, sostenuto = false;
  bool held = false;

  bool Sounding() const { return keysDown > 0 || held; }

  // Whether the event changes what sounds: a key struck or let go, a pedal letting its notes go,
  // or a volume, expression, pan, pedal or reset controller while the channel sounds. A note off
  // of a key that is not down changes nothing.
  bool Acts(const TrackDataRec& e) {
    const bool sounding = Sounding();
    if (e.Ctrl == kNoteOn) {
      ++down[e.Note & 0x7F];
      ++keysDown;
      return true;
    }
    if (e.Ctrl == kNoteOff) {
      uint16_t& strikes = down[e.Note & 0x7F];
      if (strikes == 0) return false;
      keysDown -= strikes;
      strikes = 0;
      held = held || sustain || sostenuto;
      return true;
    }
    if (e.Ctrl != kController) return false;
    switch (e.Note) {
      case 64:
      case 66:
        (e.Note == 64 ? sustain : sostenuto) = e.Vel >= 64;
        held = held && (sustain || sostenuto);
        return sounding;
      case 120:  // all sound off
        down.fill(0);
        keysDown = 0;
        held = false;
        return sounding;
      case 121:  // the controllers return to their defaults: the pedal lets its notes go
        sustain = false;
        held = held && sostenuto;
        return sounding;
      case 7: case 8: case 10: case 11:
        return sounding;
      default:
        return false;
    }
  }
};

// Where the song's sound ends: at FullStopWhen, or later while pedals still hold notes there,
// up to the last event that acts on them (the pedal that lets them go, a fade, a pan). Such a
// tail counts for three bars at most, as far as the reader pulls late events back: a pedal that
// never comes up does not carry the song to a stray event days later.
int32_t SoundEnd(TMidiIO& song, int tracks) {
  std::array<ChannelSound, kMidiChannels> channels{};
  const int64_t stop = song.FullStopWhen;
  const int64_t limit = stop + int64_t{3} * std::max<int64_t>(1, song.BarSize) * std::max(1, song.PPQN);
  int64_t end = stop;
  ForEachMerged(song, 1, tracks, [&](const TrackDataRec& e, int track) {
    const int ch = song.TrackInfo[static_cast<size_t>(track)].MidiChnl;
    if (ch < 0 || ch >= kMidiChannels || e.When > limit) return;
    if (channels[static_cast<size_t>(ch)].Acts(e)) end = std::max<int64_t>(end, e.When);
  });
  return ClampToInt32(end);
}

// Whether an event is one of the lyric and chord events that the karaoke delay shifts.
bool IsShiftedLyric(const TMidiIO& song, const TrackDataRec& e) {
  switch (e.Ctrl) {
    case kController:
      return e.Note == kLyricController && song.LyricsNote == kSysExLyricsNote && e.LyricPos > 0;
    case kSysEx:
      return e.Note == kSysExChord;
    case kMeta:
      return (e.Note == song.LyricsNote && e.Vel == 0 && e.LyricPos > 0) ||
             (e.Note == kMetaSequencerSpecific && e.Vel == 1);
    default:
      return false;
  }
}

int32_t LyricShift(int amount, int32_t ppqn, int32_t tempo) {
  return ClampToInt32(RoundHalfEven64(static_cast<double>(amount) * ppqn * 1000.0 / EffectiveTempo(tempo)));
}

void SortByTick(TTrackDataRecord& list) {
  std::stable_sort(list.L.begin(), list.L.end(), [](PTrackDataRec a, PTrackDataRec b) { return a->When < b->When; });
}

// Texts of system-exclusive lyric messages: each byte is the character of that code.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) AppendUtf8(out, b);
  return out;
}

// The text of a system-exclusive lyric or chord message: its bytes from byte 6 on, up to the
// first 0x00, 0x0A, 0x22 or 0xF7. One byte per character.
std::string SysExText(const TMidiIO& song, const TrackDataRec& e) {
  if (e.Pointr >= song.SysExData.size()) return {};
  const std::vector<uint8_t>& bytes = song.SysExData[e.Pointr];
  std::string text;
  for (size_t i = 6; i < bytes.size(); ++i) {
    const uint8_t b = bytes[i];
    if (b == 0x00 || b == 0x0A || b == 0x22 || b == 0xF7) break;
    text.push_back(static_cast<char>(b));
  }
  return text;
}

int8_t MoveByAccidental(int8_t pitch, std::string_view& rest) {
  if (rest.empty()) return pitch;
  if (rest.front() == '#') {
    rest.remove_prefix(1);
    return static_cast<int8_t>((pitch + 1) % 12);
  }
  if (rest.front() == 'b') {
    rest.remove_prefix(1);
    return static_cast<int8_t>((pitch + 11) % 12);
  }
  return pitch;
}

int8_t RootPitch(char letter) {
  switch (letter) {
    case 'A': return 9;
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    default: return 11;
  }
}

// Bass letters in either case; -1 for anything else.
int8_t BassPitch(char letter) {
  static constexpr int8_t kPitches[] = {9, 11, 0, 2, 4, 5, 7};  // a .. g
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return lower >= 'a' && lower <= 'g' ? kPitches[lower - 'a'] : -1;
}

// A chord text such as "F#m7/C#": the root with its accidental, the rest as the type text, and
// a bass after "/" (the text is split at "/" and "(").
std::unique_ptr<TChord> ParseChordText(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '/' || text[i] == '(') {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  auto chord = std::make_unique<TChord>();
  chord->ct = -1;
  chord->nn2 = -1;
  std::string_view root = parts[0];
  chord->nn1 = RootPitch(root.empty() ? '\0' : root.front());
  if (!root.empty()) root.remove_prefix(1);
  chord->nn1 = MoveByAccidental(chord->nn1, root);
  chord->x1 = Latin1ToUtf8(root);
  if (parts.size() == 2 && !parts[1].empty()) {
    std::string_view bass = parts[1];
    chord->small2 = bass.front() >= 'a' && bass.front() <= 'g';
    const int8_t pitch = BassPitch(bass.front());
    if (pitch < 0) {
      chord->nn2 = 127;  // not a note: the whole text stays
    } else {
      bass.remove_prefix(1);
      chord->nn2 = MoveByAccidental(pitch, bass);
    }
    chord->x2 = Latin1ToUtf8(bass);
  }
  return chord;
}

bool ContainsWwwAnyCase(std::string_view text) {
  for (size_t i = 0; i + 3 <= text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) == 'W' &&
        std::toupper(static_cast<unsigned char>(text[i + 1])) == 'W' &&
        std::toupper(static_cast<unsigned char>(text[i + 2])) == 'W')
      return true;
  return false;
}

// Cuts a line of system-exclusive lyrics into syllables at the positions of controller 31.
class SysExLyricLines {
 public:
  void AddLine(std::string line) {
    if (lines_.size() < kMaxSysExLines) lines_.push_back(std::move(line));
  }

  void NextLine() {
    if (lines_.empty()) return;
    current_ = cursor_ < lines_.size() ? lines_[cursor_] : std::string();
    if (cursor_ < lines_.size()) ++cursor_;
  }

  // The syllable that controller 31 with this value ends; empty when it has none.
  std::string Take(uint8_t value) {
    if (value == 0) {
      std::string piece = position_ > 1 && position_ <= current_.size() ? current_.substr(position_ - 1) : "";
      position_ = 1;
      return piece + "/";
    }
    if (lines_.empty()) return {};
    std::string piece;
    if (position_ <= value && position_ <= current_.size())
      piece = current_.substr(position_ - 1, value - position_ + 1);
    if (value == 127) {
      while (cursor_ < lines_.size() && lines_[cursor_].empty()) ++cursor_;
      position_ = 1;
    } else {
      position_ = static_cast<size_t>(value) + 1;
    }
    return piece;
  }

 private:
  std::vector<std::string> lines_;
  std::string current_;
  size_t cursor_ = 0;
  size_t position_ = 1;  // 1-based
};

}  // namespace

void TMidiIO::BuildEventList() {
  MEvents.Clear();
  GeneratedEvents.clear();
  const int tracks = ValidTrackCount(*this);
  size_t trackEvents = 0;
  for (int t = 1; t <= tracks; ++t) trackEvents += TrackInfo[static_cast<size_t>(t)].Data.size();
  const int mapBeats = std::clamp(GetTimeArray() + 1, 0, kMaxBeatEvents);
  MEvents.L.reserve(static_cast<size_t>(mapBeats) + 2 * trackEvents + 1);

  const bool bySignature = MultipleTimeSignatures && !TimeSignature.empty();
  BeatGrid grid(*this, BeatTicks(PPQN, bySignature ? TimeSignature.front().BeatLen : BeatSize),
                bySignature ? TimeSignature.front().BeatsPerBar : BarSize);
  int32_t tempo = MidiTempo;

  int64_t firstEvent = std::numeric_limits<int64_t>::max();
  for (int t = 1; t <= tracks; ++t) {
    const TDataArray& data = TrackInfo[static_cast<size_t>(t)].Data;
    if (!data.empty()) firstEvent = std::min<int64_t>(firstEvent, data.front()->When);
  }
  if (firstEvent != std::numeric_limits<int64_t>::max() && firstEvent > 0) grid.AddUpTo(firstEvent);

  // The song ends two seconds (at its tempo there) after its sound: the analysis's end, or the
  // end of the notes the pedals hold past it. Events later than that never sound: stray events
  // days after the music would otherwise be walked (and beaten) to the end. The tempo is the one
  // in force when the walk passes the sound's end.
  const int32_t soundEnd = SoundEnd(*this, tracks);
  auto endAt = [this, soundEnd](int32_t t) {
    const double endTicks = PPQN > 0 ? 2.0 / (EffectiveTempo(t) * 0.000001 / PPQN) : 0.0;
    return ClampToInt32(static_cast<int64_t>(soundEnd) + RoundHalfEven64(endTicks));
  };
  std::optional<int32_t> songEnd;
  ForEachMerged(*this, 1, tracks, [&](TrackDataRec& e, int track) {
    e.Trck = static_cast<uint16_t>(track);
    const bool channelEvent = e.Ctrl >= kNoteOff && e.Ctrl <= kPitchBend;
    if (!channelEvent && e.Ctrl != kMeta && !(e.Ctrl == kSysEx && e.Note == kSysExChord)) return;
    if (e.When > soundEnd && !songEnd) songEnd = endAt(tempo);
    if (songEnd && e.When > *songEnd) return;
    grid.AddUpTo(e.When);
    if (e.Ctrl == kMeta && e.Note == kMetaTempo) tempo = e.Tempo;
    if (e.Ctrl == kMeta && e.Note == kMetaTimeSignature) {
      const int exponent = (static_cast<uint32_t>(e.Tempo) >> 16) & 0xFF;
      if (exponent <= kMaxTimeSignatureExponent) grid.ChangeBeatLength(BeatTicks(PPQN, 1 << exponent), e.When);
      return;
    }
    e.Chnl = TrackInfo[static_cast<size_t>(track)].MidiChnl;
    MEvents.Add(&e);
  });

  grid.AddUpTo(lastNoteEnd);

  auto end = std::make_unique<TrackDataRec>();
  end->Ctrl = kSongEnd;
  end->Trck = 1;
  end->Chnl = 0;
  end->When = songEnd.value_or(endAt(tempo));
  MEvents.Add(end.get());
  GeneratedEvents.push_back(std::move(end));
  MEvents.Pack();
}

void TMidiIO::CollectLyrics(int textCount, int lyricCount) {
  if (textCount <= 3 && lyricCount <= 3) return;
  LyricsNote = lyricCount > textCount ? 5 : 1;
  const int before = NumLines;
  ForEachMerged(*this, 1, ValidTrackCount(*this), [&](TrackDataRec& e, int track) {
    e.Trck = static_cast<uint16_t>(track);
    if (e.Ctrl == kMeta && e.Note == LyricsNote && e.When >= FirstNoteAt) AddLyric(&e, GetMessage(e.Pointr));
  });
  if (NumLines == before) LyricsNote = kNoLyrics;
  LyricsText.resize(static_cast<size_t>(std::max(0, NumLines)));
  CurrLine = 1;
}

void TMidiIO::AddLyric(PTrackDataRec event, const std::string& text) {
  if (text.empty() || text == "." || text == ". " || text.front() == '~' || text.front() == '%' ||
      text.find('@') != std::string::npos || ContainsWwwAnyCase(text))
    return;
  NumLines = std::max(0, NumLines);
  if (static_cast<size_t>(NumLines) >= LyricsText.size()) LyricsText.resize(static_cast<size_t>(NumLines) + kLyricsGrowth);
  LyricsText[static_cast<size_t>(NumLines)] = TMidiLyrics{event, text};
  ++NumLines;
  if (event != nullptr) event->NLength = NumLines;
}

void TMidiIO::ConvertSysExLyrics() {
  SysExLyricsConverted = true;
  SysExLyricLines lines;
  ForEachMerged(*this, 1, std::min(2, ValidTrackCount(*this)), [&](TrackDataRec& e, int) {
    if (e.Ctrl == kController && e.Note == kLyricController) {
      AddLyric(&e, Latin1ToUtf8(lines.Take(e.Vel)));
      return;
    }
    if (e.Ctrl != kSysEx) return;
    if (e.Note == kSysExChord) {
      const std::string text = SysExText(*this, e);
      if (text.empty()) return;
      Chords.push_back(ParseChordText(text));
      e.Vel = 1;
      e.Tempo = static_cast<int32_t>(Chords.size()) - 1;
    } else if (e.Note >= kSysExFirstLine && e.Note <= kSysExLastLine) {
      lines.AddLine(SysExText(*this, e));
    } else if (e.Note == kSysExNextLine) {
      lines.NextLine();
    }
  });
  if (NumLines > 3) {
    if (LyricsNote == kNoLyrics) LyricsNote = kSysExLyricsNote;
  } else {
    NumLines = 0;
  }
  // Cut in both cases: the list then says whether the song has lyrics, with no blank entries.
  LyricsText.resize(static_cast<size_t>(NumLines));
}

void TMidiIO::MoveLyrics(int amount) {
  SavedLyricTimes.clear();
  int32_t shift = LyricShift(amount, PPQN, MidiTempo);
  for (PTrackDataRec e : MEvents.L) {
    if (e->Ctrl == kMeta && e->Note == kMetaTempo) shift = LyricShift(amount, PPQN, e->Tempo);
    if (!IsShiftedLyric(*this, *e)) continue;
    SavedLyricTimes.push_back({e, e->When});
    e->When = std::max(0, ClampToInt32(static_cast<int64_t>(e->When) + shift));
  }
  SortByTick(MEvents);
}

void TMidiIO::MoveLyricsBack() {
  // Each event gets back its own tick: after the re-sort, two close lyrics on either side of a
  // tempo change may have swapped places in the list.
  std::unordered_map<PTrackDataRec, int32_t> saved;
  for (const TSavedLyricTime& s : SavedLyricTimes) saved.emplace(s.Event, s.When);
  for (PTrackDataRec e : MEvents.L) {
    auto it = saved.find(e);
    if (it != saved.end()) e->When = it->second;
  }
  SavedLyricTimes.clear();
  SortByTick(MEvents);
}

}  // namespace sv
