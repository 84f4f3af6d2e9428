/*
 * Turns a song's track events into the text keys of an arrangement's INI sections and back. On
 * saving, events become binary records of a fixed header plus optional payload, are gathered into
 * blocks and written as hex. On reading, the song is reset, the blocks are decoded back into
 * events, and note offs, chord messages and lyrics, which the records do not hold as such, are
 * rebuilt along the way. The reader and writer classes must agree on which kinds carry a payload,
 * since a header alone does not say so. Reading also returns program choices that differ from the
 * song's own programs, to be applied in a later step.
 */
#include "song/arrangement_tracks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <tuple>

#include "common/codepage.h"
#include "common/debug_out.h"
#include "common/ini_file.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"

namespace sv {
namespace {

constexpr uint8_t kLyricController = 31;
constexpr uint8_t kControllerLyrics = 176;  // LyricsNote of songs whose lyrics are controller 31
// Value of Note that marks a system-exclusive event as a chord message; such an event may be
// stored as chord text instead of raw bytes.
constexpr uint8_t kChordSysEx = 0xF1;

std::string TrackSection(int n) { return "MidiTrack" + std::to_string(n); }

// Pads to at least three digits: 7 gives Block007, 1000 gives Block1000. Writer and reader both go
// through here, so the keys match.
std::string BlockKey(size_t index) {
  char key[32];
  std::snprintf(key, sizeof key, "Block%.3zu", index);
  return key;
}

// Lowest byte first whatever the machine's byte order: 0x01020304 is stored as 04 03 02 01.
void PutLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t GetLe32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The MIDI meta types for text, lyric and marker.
bool IsTextMeta(uint8_t type) { return type == 1 || type == 5 || type == 6; }

// The first bytes of a UTF-8 text, at most maxBytes, cut between characters.
std::string Utf8Head(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // The text is longer than maxBytes here, so text[n] exists. While the byte at the cut is a
  // continuation byte (10xxxxxx) the cut moves back: for 61 C3 A9 and a limit of 2, A9 moves it to
  // 1 and only the 61 is kept.
  size_t n = maxBytes;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return std::string(text.substr(0, n));
}

// A chord as the record stores it: x1 $ x2 $ ct $ nn1 $ nn2 and a 0 byte.
std::string ChordPayload(const TChord& c) {
  std::string p = Utf8ToCp1252(c.x1) + '$' + Utf8ToCp1252(c.x2) + '$';
  p += static_cast<char>(c.ct);
  p += '$';
  p += static_cast<char>(c.nn1);
  p += '$';
  p += static_cast<char>(c.nn2);
  p += '\0';
  return p;
}

std::optional<TChord> ParseChordPayload(std::string_view p) {
  // Only the first two '$' are searched for. The three numbers are taken at fixed offsets after
  // the second one, because a number byte may itself equal '$' (36). The final 0 byte is not
  // required.
  const size_t first = p.find('$');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = p.find('$', first + 1);
  if (second == std::string_view::npos || second + 5 >= p.size() || p[second + 2] != '$' || p[second + 4] != '$')
    return std::nullopt;
  TChord c;
  c.x1 = Cp1252ToUtf8(p.substr(0, first));
  c.x2 = Cp1252ToUtf8(p.substr(first + 1, second - first - 1));
  c.ct = static_cast<int8_t>(p[second + 1]);
  c.nn1 = static_cast<int8_t>(p[second + 3]);
  c.nn2 = static_cast<int8_t>(p[second + 5]);
  return c;
}

// The chord message a MIDI save writes for a chord read from an arrangement, whose original
// system-exclusive message is not stored there: F0 43 20 24 00 01, the chord text, F7.
std::vector<uint8_t> ChordMessage(const TChord& c) {
  static constexpr const char* kRoots[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  // Root from nn1, then x1, then an optional bass after a slash: nn1 0, x1 "m7", nn2 7 and an
  // empty x2 give "Cm7/G". An nn1 outside 0..11 is written as B.
  std::string text = c.nn1 >= 0 && c.nn1 < 12 ? kRoots[c.nn1] : "B";
  text += Utf8ToCp1252(c.x1);
  // 127 means there is no bass note, only the text x2 after the slash. Other values outside 0..11
  // write no slash part at all.
  if (c.nn2 == 127) {
    text += "/" + Utf8ToCp1252(c.x2);
  } else if (c.nn2 >= 0 && c.nn2 < 12) {
    std::string bass = kRoots[c.nn2];
    if (c.small2) bass[0] = static_cast<char>(bass[0] - 'A' + 'a');
    text += "/" + bass + Utf8ToCp1252(c.x2);
  }
  std::vector<uint8_t> msg = {0xF0, 0x43, 0x20, 0x24, 0x00, 0x01};
  // Bytes between F0 and F7 must stay below 0x80 in a MIDI message, so characters beyond ASCII are
  // left out.
  for (unsigned char ch : text)
    if (ch != 0x00 && ch != 0x0A && ch != 0x22 && ch < 0x80) msg.push_back(ch);
  msg.push_back(0xF7);
  return msg;
}

// Builds records from the events of a song it only refers to, so the song must outlive the writer.
class TrackRecordWriter {
 public:
  explicit TrackRecordWriter(const TMidiIO& song) : song_(song) {}

  // Appends the record of one event; false for an event an arrangement does not keep.
  bool Append(const TrackDataRec& e, std::string& out) const {
    // Copies, because some kinds store something other than the event's own fields. Nothing is
    // added to out before the switch has accepted the event, so a refused one leaves the buffer
    // unchanged.
    uint8_t ctrl = e.Ctrl, note = e.Note, vel = e.Vel;
    uint32_t len = 0;
    std::string payload;
    switch (e.Ctrl) {
      case kNoteOn:
        // A note's end exists in the file only as this length, and the reader drops a note on of
        // length 0.
        if (e.NLength < 1) {
          DebugOut("SaveMidiInArr: NLength<1 ?");
          return false;
        }
        len = static_cast<uint32_t>(e.NLength);
        break;
      case kController:
        if (e.Note == kLyricController && song_.LyricsNote == kControllerLyrics) {
          payload = LyricText(e);
          if (payload.empty()) return false;
          len = static_cast<uint32_t>(payload.size());
        } else {
          len = static_cast<uint32_t>(e.NLength);
        }
        break;
      case kPolyPressure:
      case kChannelPressure:
        len = static_cast<uint32_t>(e.NLength);
        break;
      case kProgram:
        // Note keeps the song's own program while Len and Vel carry the preset and bank chosen for
        // it, found through NLength as an index into the channel's list. With Note 5 and a chosen
        // preset 40 the record holds both, and the reader sees the difference as a choice. Without
        // a valid index, Len repeats Note.
        len = e.Note;
        if (IsMidiChannel(e.Chnl) && e.NLength >= 0) {
          const auto& progs = song_.ChnlProgs[static_cast<size_t>(e.Chnl)];
          if (static_cast<size_t>(e.NLength) < progs.size()) {
            len = progs[static_cast<size_t>(e.NLength)].Prst;
            vel = progs[static_cast<size_t>(e.NLength)].Bank;
          }
        }
        break;
      case kPitchBend:
        // A negative bend survives the unsigned field: -100 becomes 0xFFFFFF9C, and the reader
        // takes the low 16 bits, 0xFF9C, as a signed number again.
        len = static_cast<uint32_t>(e.Tempo);
        break;
      case kSysEx:
        if (!SysExPayload(e, payload)) return false;
        len = static_cast<uint32_t>(payload.size());
        break;
      case kMeta:
        if (!MetaRecord(e, note, len, payload)) return false;
        break;
      default:  // note offs (rebuilt by the reader), beats, song end
        return false;
    }
    // Header layout: When (4 bytes), Ctrl, Vel, Note, Chnl (1 each), Len (4). ReadBlock picks the
    // fields by these offsets, so a change here must be made there too.
    PutLe32(out, static_cast<uint32_t>(e.When));
    out += static_cast<char>(ctrl);
    out += static_cast<char>(vel);
    out += static_cast<char>(note);
    out += static_cast<char>(e.Chnl);
    PutLe32(out, len);
    out += payload;
    return true;
  }

 private:
  std::string LyricText(const TrackDataRec& e) const {
    // NLength counts lyrics from 1, so 0 means none and 1 is the first entry of LyricsText.
    if (e.NLength < 1 || static_cast<size_t>(e.NLength) > song_.LyricsText.size()) return {};
    return Utf8ToCp1252(song_.LyricsText[static_cast<size_t>(e.NLength - 1)].Text);
  }

  bool SysExPayload(const TrackDataRec& e, std::string& payload) const {
    // Vel 1 marks an event whose chord was parsed; unparsed chord messages go as stored.
    if (e.Note == kChordSysEx && e.Vel == 1 && e.Tempo >= 0 && static_cast<size_t>(e.Tempo) < song_.Chords.size() &&
        song_.Chords[static_cast<size_t>(e.Tempo)]) {
      payload = ChordPayload(*song_.Chords[static_cast<size_t>(e.Tempo)]);
      return true;
    }
    // An event without a stored message is not saved.
    if (e.Pointr >= song_.SysExData.size() || song_.SysExData[e.Pointr].empty()) return false;
    const auto& msg = song_.SysExData[e.Pointr];
    payload.assign(msg.begin(), msg.end());
    return true;
  }

  bool MetaRecord(const TrackDataRec& e, uint8_t& type, uint32_t& len, std::string& payload) const {
    if (IsTextMeta(e.Note)) {
      const std::string text = song_.GetMessage(e.Pointr);
      if (text.empty()) return false;
      // A lyric-looking text that is no lyric gets the other text type, so reading leaves it out.
      if (text.front() == '@' || (e.When < song_.FirstNoteAt && e.Note == song_.LyricsNote))
        type = song_.LyricsNote == 1 ? 5 : 1;
      payload = Utf8ToCp1252(text);
      // Counts the converted bytes, not the UTF-8 ones: an é is two bytes in the song but one in
      // the file.
      len = static_cast<uint32_t>(payload.size());
      return true;
    }
    // For tempo, time signature and key signature, Len holds the value itself and no payload
    // follows.
    switch (e.Note) {
      case 0x51:
      case 0x58:
      case 0x59:
        len = static_cast<uint32_t>(e.Tempo);
        return true;
      case 0x7F:
        if (e.Pointr >= song_.SeqSpec.size()) return false;
        payload.assign(song_.SeqSpec[e.Pointr].begin(), song_.SeqSpec[e.Pointr].end());
        len = static_cast<uint32_t>(payload.size());
        return true;
      default:  // copyright and track name live elsewhere in the file; others are not kept
        return false;
    }
  }

  const TMidiIO& song_;
};

// A note end rebuilt from a note on, held back until Finish can merge it into the track.
struct PendingOff {
  int64_t when;
  size_t order;  // note ons of one tick keep their order
  uint8_t key;
};

// Reads the records of one track into the song.
class TrackRecordReader {
 public:
  // maxRecords comes from the section's "Data size" and bounds the whole track, since the count
  // runs on from block to block.
  TrackRecordReader(TMidiIO& song, int track, int8_t channel, int64_t maxRecords)
      : song_(song), track_(track), channel_(channel), maxRecords_(maxRecords) {}

  void ReadBlock(std::string_view b) {
    // Bytes left over that are too few for a header are ignored. pos never passes the end of the
    // block, so the unsigned subtraction cannot wrap.
    size_t pos = 0;
    while (b.size() - pos >= kArrRecordSize) {
      if (++records_ > maxRecords_) {
        DebugOut("error!");
        return;
      }
      // Unsigned bytes are needed here: a signed char of 0x80 or more would be sign-extended and
      // spoil the numbers built from it.
      const auto* p = reinterpret_cast<const unsigned char*>(b.data() + pos);
      TrackDataRec e;
      e.When = static_cast<int32_t>(GetLe32(p));
      e.Ctrl = p[4];
      e.Vel = p[5];
      e.Note = p[6];
      e.Chnl = static_cast<int8_t>(p[7]);
      const uint32_t len = GetLe32(p + 8);
      pos += kArrRecordSize;
      // For kinds without a payload Len is a value, such as a note's length, and must not be
      // skipped over as bytes.
      size_t payloadSize = HasPayload(e) ? len : 0;
      // Where the next record begins is then unknown. Records already taken from the block stay.
      if (payloadSize > b.size() - pos) return;  // a short payload ends the block
      Take(e, len, b.substr(pos, payloadSize));
      pos += payloadSize;
    }
  }

  // Moves the events and the rebuilt note offs into the track, in tick order of the offs.
  void Finish() {
    std::sort(offs_.begin(), offs_.end(),
              [](const PendingOff& a, const PendingOff& b) { return std::tie(a.when, a.order) < std::tie(b.when, b.order); });
    auto& data = song_.TrackInfo[static_cast<size_t>(track_)].Data;
    size_t next = 0;
    // Offs due at or before a tick go in ahead of the event at that tick. With a key struck at 0
    // for 480 ticks and again at 480, the first off lands before the second on; the other way
    // round it would end the new note.
    auto insertOffsUpTo = [&](int64_t when) {
      for (; next < offs_.size() && offs_[next].when <= when; ++next) {
        auto off = std::make_unique<TrackDataRec>();
        off->When = static_cast<int32_t>(offs_[next].when);
        off->Ctrl = kNoteOff;
        off->Note = offs_[next].key;
        off->Chnl = channel_;
        off->Trck = static_cast<uint16_t>(track_);
        data.push_back(std::move(off));
      }
    };
    // Events keep the order of the file; only the offs were sorted. The loop empties the pointers
    // in events_, so Finish may run only once.
    for (auto& item : events_) {
      insertOffsUpTo(item.event->When);
      // Taken before the pointer is moved into the track. The event itself stays at its address,
      // so the reference remains good for AddLyric.
      TrackDataRec& e = *item.event;
      data.push_back(std::move(item.event));
      if (item.lyric) song_.AddLyric(&e, song_.GetMessage(e.Pointr));
    }
    // Offs later than the last event follow at the end.
    insertOffsUpTo(std::numeric_limits<int64_t>::max());
  }

  // The choices point to events that the track owns after Finish; moving the owning pointers does
  // not move the events.
  std::vector<TArrProgramChoice> TakeChoices() { return std::move(choices_); }

 private:
  struct ReadEvent {
    std::unique_ptr<TrackDataRec> event;
    bool lyric = false;
  };

  // Depends on the song's LyricsNote, which therefore has to be set before any record is read.
  bool IsControllerLyric(const TrackDataRec& e) const {
    return e.Ctrl == kController && e.Note == kLyricController && song_.LyricsNote == kControllerLyrics;
  }

  bool HasPayload(const TrackDataRec& e) const {
    // Must name the same kinds for which the writer appends a payload; otherwise reading loses its
    // place after the first such record.
    return IsControllerLyric(e) || e.Ctrl == kSysEx || (e.Ctrl == kMeta && (IsTextMeta(e.Note) || e.Note == 0x7F));
  }

  // Fills the event by kind; false drops the record.
  bool Decode(TrackDataRec& e, uint32_t len, std::string_view payload, bool& text) {
    // The default meaning of Len; some kinds below replace it or use it differently.
    e.NLength = static_cast<int32_t>(len);
    switch (e.Ctrl) {
      case kNoteOn:
        // Keeps the note's end within 32 bits: at tick 2147483000 a length of 1000 is refused, as
        // only 647 ticks remain. Take has already refused a negative When, so the subtraction
        // cannot overflow.
        if (len == 0 || e.Note > 127 || len > static_cast<uint32_t>(INT32_MAX - e.When)) return false;
        return true;
      case kController:
        if (e.Note > 127) return false;
        text = IsControllerLyric(e);
        return true;
      case kPolyPressure:
      case kChannelPressure:
        return e.Note <= 127;
      case kProgram:
        if ((len & 0xFF) > 127) return false;
        // The song's own program stays (a MIDI save may write it); Len is the one chosen for it.
        if (e.Note > 127) e.Note = static_cast<uint8_t>(len & 0xFF);
        return true;
      case kPitchBend:
        e.Tempo = static_cast<int16_t>(len & 0xFFFF);
        e.NLength = 0;
        return true;
      case kSysEx:
        return DecodeSysEx(e, payload);
      case kMeta:
        return DecodeMeta(e, len, payload, text);
      default:
        return false;
    }
  }

  bool DecodeSysEx(TrackDataRec& e, std::string_view payload) {
    // A chord message that was never parsed is stored whole, beginning with its F0.
    if (e.Note == kChordSysEx && !payload.empty() && static_cast<uint8_t>(payload.front()) != 0xF0) {
      auto chord = ParseChordPayload(payload);
      if (!chord) return false;
      // Indices are the sizes before the push, so they point to the entries added below. Vel 1
      // together with Tempo is what the writer checks to store the chord as text again.
      e.Tempo = static_cast<int32_t>(song_.Chords.size());
      e.Vel = 1;
      e.Pointr = static_cast<uint32_t>(song_.SysExData.size());
      song_.SysExData.push_back(ChordMessage(*chord));
      song_.Chords.push_back(std::make_unique<TChord>(*chord));
      ++song_.SysExChordsCount;
      return true;
    }
    if (payload.empty()) return false;
    e.Pointr = static_cast<uint32_t>(song_.SysExData.size());
    song_.SysExData.emplace_back(payload.begin(), payload.end());
    return true;
  }

  bool DecodeMeta(TrackDataRec& e, uint32_t len, std::string_view payload, bool& text) {
    if (IsTextMeta(e.Note)) {
      // The text itself is stored by Take, which has the event in its final place by then.
      text = true;
      return true;
    }
    switch (e.Note) {
      case 0x51:
        if (len == 0 || len > 0xFFFFFF) return false;
        e.Tempo = static_cast<int32_t>(len);
        // The first tempo read sets the song's starting tempo; this relies on the reset to 0
        // before reading.
        if (song_.MidiTempo == 0) song_.MidiTempo = e.Tempo;
        return true;
      case 0x58: {
        // Len holds the numerator in its top byte and the power of two of the denominator in the
        // next: 6/8 has 6 and 3 there, giving BarSize 6 and BeatSize 1 << 3 = 8. The last
        // signature read decides both.
        const int exponent = static_cast<int>((len >> 16) & 0xFF);
        if (exponent > kMaxTimeSignatureExponent) return false;
        e.Tempo = static_cast<int32_t>(len);
        song_.BarSize = static_cast<uint16_t>(len >> 24);
        song_.BeatSize = static_cast<uint16_t>(1 << exponent);
        return true;
      }
      case 0x59:
        e.Tempo = static_cast<int32_t>(len);
        return true;
      case 0x7F:
        if (payload.empty() || payload.front() == 0) return false;
        e.Pointr = static_cast<uint32_t>(song_.SeqSpec.size());
        e.NLength = static_cast<int32_t>(payload.size());
        // Vel 2 and Tempo -1 stand for data without a chord; a recognised chord changes them to 1
        // and its index in Chords.
        e.Vel = 2;
        e.Tempo = -1;
        song_.SeqSpec.emplace_back(payload.begin(), payload.end());
        if (auto chord = XfChordOf(song_.SeqSpec.back())) {
          e.Tempo = static_cast<int32_t>(song_.Chords.size());
          e.Vel = 1;
          song_.Chords.push_back(std::move(chord));
        }
        return true;
      default:
        return false;
    }
  }

  void Take(TrackDataRec& e, uint32_t len, std::string_view payload) {
    // Comes before Decode, which counts on When being at least 0.
    if (e.When < 0 || e.Chnl < kNoChannel || e.Chnl >= kMidiChannels) return;
    bool text = false;
    if (!Decode(e, len, payload, text)) return;
    e.Trck = static_cast<uint16_t>(track_);
    // Copied only once Decode has filled the fields. From here on, changes belong in the owned
    // event, as with Pointr below.
    auto owned = std::make_unique<TrackDataRec>(e);
    if (e.Ctrl == kProgram && e.Note != (len & 0xFF))
      choices_.push_back({owned.get(), IsMidiChannel(e.Chnl) ? e.Chnl : channel_, static_cast<uint8_t>(len & 0xFF)});
    if (text) {
      // Cut while still one byte per character, so no character is split; the UTF-8 result may be
      // longer than the limit.
      const std::string kept = Cp1252ToUtf8(payload.substr(0, TMidiIO::kMaxTextBytes));
      owned->Pointr = static_cast<uint32_t>(song_.TextMessages.AddObject(kept, owned.get()));
    }
    if (e.Ctrl == kNoteOn) {
      // These bounds gather over the notes of all tracks, starting from the values ResetSongData
      // sets.
      song_.FirstNoteAt = std::min(song_.FirstNoteAt, e.When);
      const int64_t end = int64_t{e.When} + len;
      // The off's tick is start plus length, so 960 and 480 give 1440. The current size serves as
      // a running number for offs that share a tick.
      offs_.push_back({end, offs_.size(), e.Note});
      song_.lastNoteEnd = static_cast<int32_t>(std::max<int64_t>(song_.lastNoteEnd, end));
      song_.lastNoteWhen = std::max(song_.lastNoteWhen, e.When);
    }
    const bool lyric = (e.Ctrl == kMeta && IsTextMeta(e.Note) && e.Note == song_.LyricsNote) || IsControllerLyric(e);
    events_.push_back({std::move(owned), lyric});
  }

  TMidiIO& song_;
  int track_;
  int8_t channel_;
  int64_t maxRecords_;
  // Counts records as they are met, including those Take drops.
  int64_t records_ = 0;
  std::vector<ReadEvent> events_;
  std::vector<PendingOff> offs_;
  std::vector<TArrProgramChoice> choices_;
};

// "count,size1,size2,...": the sizes, or nothing when the count and the list disagree.
std::optional<std::vector<size_t>> ParseBlockSizes(std::string_view text) {
  std::vector<size_t> values;
  size_t start = 0;
  // The <= lets a trailing comma produce one more, empty field, which is then refused.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view field = text.substr(start, end - start);
    size_t v = 0;
    // Nine digits at most keep the value within 32 bits.
    if (field.empty() || field.size() > 9) return std::nullopt;
    for (char c : field) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<size_t>(c - '0');
    }
    values.push_back(v);
    start = end + 1;
  }
  // "2,4100,36" passes, as two sizes follow the 2, and gives 4100 and 36. "3,10,20" fails, while
  // "0" gives an empty list.
  if (values.empty() || values[0] != values.size() - 1) return std::nullopt;
  values.erase(values.begin());
  return values;
}

// Leaves PPQN, LyricsNote and ChnlProgs as they are. LyricsNote in particular must already hold
// its value, as decoding relies on it.
void ResetSongData(TMidiIO& song) {
  song.TimeSignature.clear();
  song.MultipleTimeSignatures = false;
  song.BarSize = 4;
  song.BeatSize = 4;
  song.lastNoteWhen = 0;
  song.lastNoteEnd = 0;
  song.MidiTempo = 0;
  song.NumLines = 0;
  song.SysExChordsCount = 0;
  song.SysExLyricsCount = 0;
  song.FirstNoteAt = INT32_MAX;
  song.MEvents.Clear();
  song.GeneratedEvents.clear();
  song.LocalTimeEvents.clear();
  song.LocalLastEvent = -1;
  song.TextMessages.Clear();
  song.LyricsText.clear();
  song.Chords.clear();
  song.SysExData.clear();
  song.SeqSpec.clear();
  for (auto& t : song.TrackInfo) t = TrackInfoRec{};
}

// A name of the track's own: stored, and not the one the MIDI reader gives a track it finds no
// name for (a file saved from the song writes no name for such a track either).
bool OwnTrackName(const TIniFile& arr, const std::string& section, const std::string& name, int n) {
  return arr.ValueExists(section, "Name") && !name.empty() && name != DefaultTrackName(n);
}

// The track-name event of a MIDI file, which an arrangement keeps as the section's Name.
void InsertTrackNameEvent(TrackInfoRec& track, int n) {
  auto name = std::make_unique<TrackDataRec>();
  name->Ctrl = kMeta;
  name->Note = 3;
  name->Trck = static_cast<uint16_t>(n);
  // Goes to the front, so it has to run after Finish, which appends.
  track.Data.insert(track.Data.begin(), std::move(name));
}

}  // namespace

std::string HexEncode(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Accepts both letter cases. On an odd length or a wrong character it returns false, and bytes may
// then hold the part decoded so far.
bool HexDecode(std::string_view text, std::string& bytes) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  bytes.clear();
  if (text.size() % 2 != 0) return false;
  bytes.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes += static_cast<char>(hi << 4 | lo);
  }
  return true;
}

// Tracks are numbered from 1 in the sections and in TrackInfo alike; entry 0 is not written.
void WriteArrangementTracks(const TMidiIO& song, TIniFile& arr) {
  for (int n = 1; n <= std::min(song.numMiditracks, kMaxTracks); ++n) {
    const TrackInfoRec& track = song.TrackInfo[static_cast<size_t>(n)];
    const std::string section = TrackSection(n);
    // Clears the blocks of an earlier save, which might have been more numerous than the new ones.
    arr.EraseSection(section);
    arr.WriteString(section, "Name", track.TrName);
    arr.WriteInteger(section, "NumNotes", track.NumNotes);
    arr.WriteInteger(section, "MidiChnl", track.MidiChnl);

    TrackRecordWriter writer(song);
    std::vector<std::string> blocks;
    std::string buffer;
    int64_t records = 0, noteOns = 0;
    for (const auto& e : track.Data) {
      if (!writer.Append(*e, buffer)) continue;
      ++records;
      if (e->Ctrl == kNoteOn) ++noteOns;
      // Checked only after a whole record, so a block may run over the limit but no record is
      // split between two blocks. The clear puts the moved-from string back into a known state.
      if (buffer.size() >= kArrBlockBytes) blocks.push_back(std::move(buffer)), buffer.clear();
    }
    if (!buffer.empty()) blocks.push_back(std::move(buffer));

    // The sizes are those of the raw bytes; the hex text is twice as long.
    std::string sizes = std::to_string(blocks.size());
    for (const auto& b : blocks) sizes += "," + std::to_string(b.size());
    arr.WriteString(section, "NumBlocks", sizes);
    // Note ons count twice, for the on and its rebuilt off: 10 records with 4 note ons give 14.
    // The reader uses the number only as an upper limit for records, so it never cuts such a track
    // short.
    arr.WriteInteger(section, "Data size", static_cast<int32_t>(std::min<int64_t>(records + noteOns, INT32_MAX)));
    for (size_t i = 0; i < blocks.size(); ++i) arr.WriteString(section, BlockKey(i), HexEncode(blocks[i]));
  }
}

// The returned choices point to events owned by song and are good only as long as those events
// exist.
std::vector<TArrProgramChoice> ReadArrangementTracks(const TIniFile& arr, int numTracks, TMidiIO& song) {
  ResetSongData(song);
  numTracks = std::clamp(numTracks, 0, kMaxTracks);
  song.numMiditracks = numTracks;
  std::vector<TArrProgramChoice> choices;
  for (int n = 1; n <= numTracks; ++n) {
    const std::string section = TrackSection(n);
    TrackInfoRec& track = song.TrackInfo[static_cast<size_t>(n)];
    const std::string name = Utf8Head(arr.ReadString(section, "Name", std::to_string(n)), TMidiIO::kMaxTextBytes);
    const bool ownName = OwnTrackName(arr, section, name, n);
    const int32_t dataSize = arr.ReadInteger(section, "Data size", 0);
    // A track without events is kept only for a name of its own; otherwise it stays as the reset
    // left it.
    if (dataSize <= 0 || !arr.ValueExists(section, "NumBlocks")) {
      if (!ownName) continue;
      track.TrName = name;
      track.MidiChnl = kNoChannel;
      InsertTrackNameEvent(track, n);
      continue;
    }
    const auto sizes = ParseBlockSizes(arr.ReadString(section, "NumBlocks", ""));
    const int32_t channel = arr.ReadInteger(section, "MidiChnl", 0);
    if (!sizes || channel < kNoChannel || channel >= kMidiChannels) {
      DebugOutFmt("arrangement track %d skipped: bad block list or channel", n);
      continue;
    }
    track.TrName = name;
    track.NumNotes = std::max(0, arr.ReadInteger(section, "NumNotes", 0));
    track.MidiChnl = static_cast<int8_t>(channel);

    TrackRecordReader reader(song, n, track.MidiChnl, dataSize);
    std::string bytes;
    for (size_t b = 0; b < sizes->size(); ++b) {
      // A block that is shorter than listed is passed over, a longer one is read in full. The
      // others can still be used, since records do not cross blocks.
      if (!HexDecode(arr.ReadString(section, BlockKey(b), ""), bytes) || bytes.size() < kArrRecordSize ||
          bytes.size() < (*sizes)[b]) {
        DebugOutFmt("arrangement track %d: block %zu skipped", n, b);
        continue;
      }
      reader.ReadBlock(bytes);
    }
    reader.Finish();
    if (ownName) InsertTrackNameEvent(track, n);
    for (TArrProgramChoice& c : reader.TakeChoices()) choices.push_back(c);
  }
  return choices;
}

void ApplyProgramChoices(TMidiIO& song, const std::vector<TArrProgramChoice>& choices) {
  for (const TArrProgramChoice& c : choices) {
    if (!IsMidiChannel(c.Channel)) continue;
    auto& progs = song.ChnlProgs[static_cast<size_t>(c.Channel)];
    // NLength is taken as an index into the channel's program list, whereas reading leaves the
    // stored program number there. The events must therefore have been given their indices between
    // the two calls. An index outside the list is ignored.
    const int32_t index = c.Event->NLength;
    if (index >= 0 && static_cast<size_t>(index) < progs.size()) progs[static_cast<size_t>(index)].Prst = c.Program;
  }
}

}  // namespace sv
