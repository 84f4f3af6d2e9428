// Standard MIDI file reading: formats 0, 1 and 2, plain or wrapped in RIFF RMID.
#include "song/midi_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "common/codepage.h"
#include "common/debug_out.h"
#include "common/read_file.h"
#include "common/rounding.h"

namespace sv {
namespace {

// Ticks stay below 2^30 so that later sums (note ends, the song end, the next bar line) fit
// in 32 bits whatever deltas a file declares.
constexpr int64_t kMaxTick = int64_t{1} << 30;
constexpr int kNoChannelList = 0;  // list 0 holds events without a channel, list 1 + c channel c
constexpr uint8_t kAllSoundOff = 120, kAllNotesOff = 123;

// A file read through a 32 KB buffer, one byte at a time.
class ByteStream {
 public:
  explicit ByteStream(const TReadFile& file) : file_(file), buffer_(32 * 1024) {}
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;

  bool Read(uint8_t& b) {
    if (pos_ == len_ && !Fill()) return false;
    b = buffer_[pos_++];
    return true;
  }
  bool ReadExact(uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (!Read(out[i])) return false;
    return true;
  }
  bool ReadId(char (&id)[4]) { return ReadExact(reinterpret_cast<uint8_t*>(id), 4); }
  bool ReadBigEndian(uint32_t& value, int bytes) {
    value = 0;
    for (int i = 0; i < bytes; ++i) {
      uint8_t b;
      if (!Read(b)) return false;
      value = value << 8 | b;
    }
    return true;
  }
  bool ReadLittleEndian32(uint32_t& value) {
    uint8_t b[4];
    if (!ReadExact(b, 4)) return false;
    value = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    return true;
  }
  // Skips n bytes; false when the file ends first.
  bool Skip(uint64_t n) {
    if (n <= len_ - pos_) {
      pos_ += n;
      return true;
    }
    const uint64_t target = Position() + n;
    start_ = std::min(target, file_.Size());
    pos_ = len_ = 0;
    return target <= file_.Size();
  }
  uint64_t Position() const { return start_ + pos_; }

 private:
  bool Fill() {
    start_ += len_;
    pos_ = len_ = 0;
    len_ = file_.ReadAt(start_, buffer_.data(), buffer_.size());
    return len_ > 0;
  }

  const TReadFile& file_;
  std::vector<uint8_t> buffer_;
  uint64_t start_ = 0;  // file offset of buffer_[0]
  size_t pos_ = 0, len_ = 0;
};

bool IdIs(const char (&id)[4], const char* want) { return std::memcmp(id, want, 4) == 0; }

// The GS messages that turn part 11 (channel 10) and part 9 (channel 8) into rhythm parts.
constexpr uint8_t kGsDrums10[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15, 0x02, 0x0F, 0xF7};
constexpr uint8_t kGsDrums8[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x19, 0x15, 0x02, 0x10, 0xF7};

template <size_t N>
bool BytesAre(const std::vector<uint8_t>& v, const uint8_t (&want)[N]) {
  return v.size() == N && std::equal(v.begin(), v.end(), want);
}

int PositiveMod12(int v) { return ((v % 12) + 12) % 12; }

// Text of a meta event: every CR or LF becomes "\", one directly after it a space.
std::string MetaText(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  bool afterBreak = false;
  for (char c : raw) {
    if (c == '\r' || c == '\n') {
      out.push_back(afterBreak ? ' ' : '\\');
      afterBreak = !afterBreak;
    } else {
      out.push_back(c);
      afterBreak = false;
    }
  }
  return Cp1252ToUtf8(out);
}

using EventList = std::vector<std::unique_ptr<TrackDataRec>>;

// The note ons of one channel and key still waiting for their note off, first in first out;
// taking the first is constant time however many pile up.
struct OpenNotes {
  std::vector<PTrackDataRec> items;
  size_t head = 0;
  // The notes before this index were open when a note off of the key came and went to an older
  // note: the key went up under them. A later note off that first in first out gives to one of
  // them is a spare one: it ends the notes struck since, and the first such one after the newest
  // note on is kept here (-1 while none came), so that the newest note keeps its end.
  size_t passedEnd = 0;
  int32_t offAfterNewest = -1;
  bool Empty() const { return head == items.size(); }
  void Push(PTrackDataRec note) {
    items.push_back(note);
    offAfterNewest = -1;
  }
  // Pairs a note off with the first open note.
  void Close(int32_t when) {
    if (head < passedEnd && passedEnd < items.size() && offAfterNewest < 0) offAfterNewest = when;
    items[head]->NLength = std::max(1, when - items[head]->When);
    if (++head == items.size())
      Clear();
    else
      passedEnd = items.size();
  }
  void Clear() {
    items.clear();
    head = passedEnd = 0;
    offAfterNewest = -1;
  }
};

void DiscardUnfinishedNotes(EventList& list) {
  std::erase_if(list, [](const std::unique_ptr<TrackDataRec>& e) { return e->Ctrl == kNoteOn && e->NLength == 0; });
}

bool IsDrumChannel(const TMidiIO& song, int ch) {
  return ch == 9 || (ch == 10 && song.Ch10PlaysDrums) || (ch == 8 && song.Ch8PlaysDrums);
}

class SmfParser {
 public:
  SmfParser(TMidiIO& song, ByteStream& in, bool fast) : song_(song), in_(in), fast_(fast) {}

  // Reads the header; false when the file is not an acceptable SMF.
  bool ReadHeader();
  void ReadTracks();
  void Finish();

 private:
  // A header the reader cannot take: the reason for the caller (and, reading in full, the debug output).
  bool Fail(const std::string& message) const {
    song_.ReadError = message;
    if (!fast_) DebugOut(message);
    return false;
  }
  // A remark on a damaged event (reading in full only).
  void Note(const char* message) const {
    if (!fast_) DebugOut(message);
  }
  bool FindRmidData();
  bool ReadByte(uint8_t& b);
  bool ReadVlq(uint32_t& value);
  void ReadEvent();
  void ChannelMessage(uint8_t status);
  void Meta();
  void SysEx();
  // Reads up to n bytes of the track (fewer when the file ends) into out.
  void ReadData(int64_t n, std::string& out);
  void SkipData(int64_t n);
  // The data of a meta event of a fixed size; false (and the event dropped) when it is shorter.
  bool ReadFixed(int64_t length, size_t size, std::string& out);
  void Store(const TrackDataRec& e);
  // An event of the current track, which a format 2 sequence's last one places the next after
  // (every stored event; reading for timing only, also those not kept).
  void CountStored(int64_t when);
  PTrackDataRec StoreText(TrackDataRec e, std::string text);
  void NoteTrackChannel(int ch, bool isProgram);
  TrackInfoRec& NameTarget();
  void CloseChannelNotes(int ch, int32_t when);
  void CheckNotes();
  void EndSequence();
  void EndTrack();
  bool FindNextTrack(char (&id)[4]);
  void SetSmpteTempo();

  TMidiIO& song_;
  ByteStream& in_;
  const bool fast_;

  int format_ = 1;
  int declaredTracks_ = 0;
  double scale_ = 1;
  int32_t smpteTempo_ = 0;  // the fixed tempo of an SMPTE time base, 0 for a tick division
  int tracksRead_ = 0;

  int64_t remaining_ = 0;
  int64_t tick_ = 0;
  uint8_t runningStatus_ = 0xFF;
  int lastChannel_ = 0;
  bool endOfTrack_ = false;
  bool readFailed_ = false;
  int pushback_ = -1;       // a data byte read where a status was expected

  std::array<uint8_t, kMaxTracks + 1> trackChannel_{};
  std::array<bool, kMaxTracks + 1> mixedChannels_{};
  EventList trackEvents_;               // format 1: the events of the current track
  std::array<EventList, 17> lists_;     // formats 0 and 2: without channel, then channels 0 to 15
  std::array<std::array<OpenNotes, 128>, 16> openNotes_;

  int textCount_ = 0;
  int lyricCount_ = 0;

  int64_t nextSequenceStart_ = 0;
  bool firstOfSequence_ = false;
  bool sequenceHasEvents_ = false;
  int64_t lastEventTick_ = 0;
};

bool SmfParser::ReadByte(uint8_t& b) {
  if (pushback_ >= 0) {
    b = static_cast<uint8_t>(pushback_);
    pushback_ = -1;
    return true;
  }
  if (!in_.Read(b)) {
    readFailed_ = true;
    return false;
  }
  --remaining_;
  return true;
}

// Any number of bytes, accumulated in a signed 32-bit value whose absolute value is the result.
bool SmfParser::ReadVlq(uint32_t& value) {
  uint32_t v = 0;
  uint8_t b;
  do {
    if (!ReadByte(b)) return false;
    v = v << 7 | (b & 0x7F);
  } while (b & 0x80);
  const int64_t s = static_cast<int32_t>(v);
  value = static_cast<uint32_t>(s < 0 ? -s : s);
  return true;
}

// The RIFF chunks of an RMID file up to its "data" chunk (others, such as LIST, are passed over by
// their sizes and pad bytes); true when the MIDI header follows.
bool SmfParser::FindRmidData() {
  uint32_t size;
  char form[4], id[4];
  if (!in_.ReadLittleEndian32(size) || !in_.ReadId(form) || !IdIs(form, "RMID")) return false;
  while (in_.ReadId(id) && in_.ReadLittleEndian32(size)) {
    if (IdIs(id, "data")) return in_.ReadId(id) && IdIs(id, "MThd");
    if (!in_.Skip(uint64_t{size} + (size & 1))) return false;
  }
  return false;
}

bool SmfParser::ReadHeader() {
  auto notMidi = [this](const std::string& why) { return Fail("Not a valid MIDI file: " + why); };
  const std::string cut = "the file ends inside its header";
  char id[4];
  if (!in_.ReadId(id)) return notMidi("the file is shorter than a MIDI header");
  if (IdIs(id, "RIFF")) {
    if (!FindRmidData()) return Fail("Sonavell cannot currently read this file structure.");
  } else if (!IdIs(id, "MThd")) {
    return notMidi("no MIDI header (\"MThd\") at byte 0");
  }
  const uint64_t lengthAt = in_.Position();
  uint32_t length = 0, format, tracks, division;
  if (!in_.ReadBigEndian(length, 4)) return notMidi(cut);
  if (length < 6) return notMidi("bad header length " + std::to_string(length) + " at byte " + std::to_string(lengthAt));
  // A longer header carries fields of a later revision: they are passed over.
  if (!in_.ReadBigEndian(format, 2) || !in_.ReadBigEndian(tracks, 2) || !in_.ReadBigEndian(division, 2) ||
      !in_.Skip(length - 6))
    return notMidi(cut);
  if (tracks > kMaxTracks) return Fail("Too many tracks (>255)!");
  song_.FileFormat = static_cast<uint8_t>(std::min<uint32_t>(format, 255));
  if (format == 0 && tracks > 1) {
    if (!fast_)
      DebugOutFmt("This file is wrongly encoded as MIDI Type 0 (=one single track) although it contains %d "
                  "tracks! It will be read as a MIDI Type 1 file.",
                  static_cast<int>(tracks));
    format = 1;
  }
  if (format > 2) return Fail("Cannot read this kind of file!");
  format_ = static_cast<int>(format);
  declaredTracks_ = static_cast<int>(tracks);
  if (division & 0x8000) {
    // SMPTE time: frames per second (the upper byte, negative; 29 stands for 29.97) times ticks per
    // frame. The ticks are fixed lengths of time: one second's ticks make a quarter note at a tempo
    // of one quarter per second, and the file's tempo events are not taken.
    const int fps = -static_cast<int8_t>(division >> 8);
    const int ticksPerFrame = std::max<int>(division & 0xFF, 1);
    song_.PPQN = fps * ticksPerFrame;
    smpteTempo_ = fps == 29 ? RoundHalfEven(1e6 * 29 / 29.97) : 1000000;
  } else {
    // A division of 0 would leave every beat walk without a beat: take the default.
    song_.PPQN = division == 0 ? 96 : static_cast<int32_t>(division);
  }
  if (song_.PPQN > 1024) {
    scale_ = 1024.0 / song_.PPQN;
    song_.PPQN = 1024;
  }

  for (int t = 1; t <= kMaxTracks; ++t) song_.TrackInfo[static_cast<size_t>(t)] = TrackInfoRec{};
  song_.numMiditracks = 0;
  song_.KeySignature = {};
  song_.BarSize = 4;
  song_.BeatSize = 4;
  song_.TimeSignature.clear();
  song_.MidiTempo = 0;
  song_.lastNoteWhen = 0;
  song_.lastNoteEnd = 0;
  trackChannel_.fill(255);
  return true;
}

void SmfParser::ReadTracks() {
  char id[4];
  if (!in_.ReadId(id)) return;
  if (IdIs(id, "SEM1")) {
    uint32_t length;
    if (!in_.ReadBigEndian(length, 4) || !in_.Skip(length) || !in_.ReadId(id)) return;
  }
  try {
    while (IdIs(id, "MTrk") && tracksRead_ < declaredTracks_) {
      ++tracksRead_;
      uint32_t length;
      if (!in_.ReadBigEndian(length, 4)) break;
      remaining_ = length;
      tick_ = format_ == 2 ? nextSequenceStart_ : 0;
      runningStatus_ = 0xFF;
      endOfTrack_ = false;
      pushback_ = -1;
      firstOfSequence_ = true;
      sequenceHasEvents_ = false;
      lastEventTick_ = tick_;
      while (!endOfTrack_ && remaining_ > 0 && !readFailed_) ReadEvent();
      EndTrack();
      if (readFailed_ || !FindNextTrack(id)) break;
    }
  } catch (const std::exception&) {
    DebugOut("exception in ReadFile");
  }
}

// Searches byte by byte for the next "MTrk"; false when the file ends first.
bool SmfParser::FindNextTrack(char (&id)[4]) {
  if (!in_.ReadId(id)) return false;
  while (!IdIs(id, "MTrk")) {
    std::memmove(id, id + 1, 3);
    uint8_t b;
    if (!in_.Read(b)) return false;
    id[3] = static_cast<char>(b);
  }
  return true;
}

void SmfParser::ReadEvent() {
  uint32_t raw;
  if (!ReadVlq(raw)) return;
  int64_t delta = raw;
  if (scale_ != 1 && delta > 0) delta = RoundHalfEven64(static_cast<double>(delta) * scale_);
  if (format_ == 2 && firstOfSequence_ && tracksRead_ > 1) tick_ = std::max<int64_t>(0, tick_ - delta);
  firstOfSequence_ = false;
  tick_ = std::min(tick_ + delta, kMaxTick);
  uint8_t status;
  if (!ReadByte(status)) return;
  if (status < 0x80) {
    if (runningStatus_ == 0xFF) {
      DebugOut("Missing status byte");
      return;
    }
    pushback_ = status;
    status = runningStatus_;
  } else if ((status >= 0xF1 && status <= 0xF6) || (status >= 0xF8 && status != 0xFF)) {
    return;  // a single-byte system message
  }
  // Meta and system-exclusive events leave the running status of channel messages in force
  // (files rely on running status continuing across a SysEx).
  if (status < 0xF0) runningStatus_ = status;
  if (status == 0xFF)
    Meta();
  else if (status == 0xF0 || status == 0xF7)
    SysEx();
  else if (status >= 0x80 && status < 0xF0)
    ChannelMessage(status);
  else
    DebugOut("Missing status byte");
}

// In format 1 the track's channel is that of its first channel event and of every program
// change; any other channel marks a track that mixes channels.
void SmfParser::NoteTrackChannel(int ch, bool isProgram) {
  lastChannel_ = ch;
  if (format_ != 1) return;
  auto& own = trackChannel_[static_cast<size_t>(tracksRead_)];
  if (own == 255 || isProgram)
    own = static_cast<uint8_t>(ch);
  else if (own != ch && !fast_)
    mixedChannels_[static_cast<size_t>(tracksRead_)] = true;
}

// Data bytes above 0x7F after an explicit status: a key or controller number drops the event,
// a value is limited to 127.
void SmfParser::ChannelMessage(uint8_t status) {
  const int ch = status & 0x0F;
  const uint8_t kind = status & 0xF0;
  uint8_t d1, d2 = 0;
  if (!ReadByte(d1)) return;
  const bool twoBytes = kind != kProgram && kind != kChannelPressure;
  if (twoBytes && !ReadByte(d2)) return;

  TrackDataRec e;
  e.When = static_cast<int32_t>(tick_);
  e.Chnl = static_cast<int8_t>(ch);
  switch (kind) {
    case kNoteOn:
    case kNoteOff: {
      if (d1 > 0x7F) return;
      if (kind == kNoteOn && d2 > 0) {
        NoteTrackChannel(ch, false);
        e.Ctrl = kNoteOn;
        e.Note = d1;
        e.Vel = std::min<uint8_t>(d2, 127);
        Store(e);
        PTrackDataRec stored = format_ == 1 ? trackEvents_.back().get() : lists_[static_cast<size_t>(ch + 1)].back().get();
        openNotes_[static_cast<size_t>(ch)][d1].Push(stored);
        if (!fast_) song_.FirstNoteAt = std::min(song_.FirstNoteAt, e.When);
        return;
      }
      auto& open = openNotes_[static_cast<size_t>(ch)][d1];
      if (!open.Empty()) open.Close(e.When);
      lastChannel_ = ch;
      e.Ctrl = kNoteOff;
      e.Note = d1;
      Store(e);
      return;
    }
    case kPolyPressure:
      if (d1 > 0x7F || d2 > 0x7F) return;
      e.Note = d1;
      e.Vel = d2;
      break;
    case kController:
      if (d1 > 0x7F) return;
      e.Note = d1;
      e.Vel = std::min<uint8_t>(d2, 127);
      if (d1 == kAllSoundOff || d1 == kAllNotesOff) CloseChannelNotes(ch, e.When);
      break;
    case kProgram:
      e.Note = d1 >= 128 ? static_cast<uint8_t>(d1 - 127) : d1;
      e.Vel = (fast_ ? ch == 9 : IsDrumChannel(song_, ch)) ? 128 : 0;
      break;
    case kChannelPressure:
      e.Note = std::min<uint8_t>(d1, 127);
      break;
    default:  // pitch bend
      e.Note = std::min<uint8_t>(d1, 127);
      e.Vel = std::min<uint8_t>(d2, 127);
      e.Tempo = std::min(e.Vel * 128 + e.Note - 8192, 8191);
      break;
  }
  e.Ctrl = kind;
  NoteTrackChannel(ch, kind == kProgram);
  Store(e);
}

void SmfParser::Store(const TrackDataRec& e) {
  auto owned = std::make_unique<TrackDataRec>(e);
  if (format_ == 1)
    trackEvents_.push_back(std::move(owned));
  else
    lists_[static_cast<size_t>(e.Chnl >= 0 ? e.Chnl + 1 : kNoChannelList)].push_back(std::move(owned));
  CountStored(e.When);
}

void SmfParser::CountStored(int64_t when) {
  sequenceHasEvents_ = true;
  lastEventTick_ = std::max(lastEventTick_, when);
}

PTrackDataRec SmfParser::StoreText(TrackDataRec e, std::string text) {
  Store(e);
  PTrackDataRec stored = format_ == 1 ? trackEvents_.back().get() : lists_[kNoChannelList].back().get();
  stored->Pointr = static_cast<uint32_t>(song_.TextMessages.AddObject(std::move(text), stored));
  return stored;
}

// Format 1 names the track being read; formats 0 and 2 name track c + 1 after an event of channel c.
TrackInfoRec& SmfParser::NameTarget() {
  const int t = format_ == 1 ? tracksRead_ : lastChannel_ + 1;
  return song_.TrackInfo[static_cast<size_t>(t)];
}

void SmfParser::ReadData(int64_t n, std::string& out) {
  out.clear();
  for (int64_t i = 0; i < n; ++i) {
    uint8_t b;
    if (!ReadByte(b)) return;
    out.push_back(static_cast<char>(b));
  }
}

bool SmfParser::ReadFixed(int64_t length, size_t size, std::string& out) {
  ReadData(length, out);
  if (out.size() >= size) return true;
  Note("meta event shorter than its fixed size");
  return false;
}

void SmfParser::SkipData(int64_t n) {
  if (n <= 0) return;
  if (!in_.Skip(static_cast<uint64_t>(n))) readFailed_ = true;
  remaining_ -= n;
}

// A meta event is consumed by its declared length, never beyond the bytes left in the track.
void SmfParser::Meta() {
  uint8_t type;
  uint32_t declared;
  if (!ReadByte(type) || !ReadVlq(declared)) return;
  const int64_t length = std::min<int64_t>(declared, std::max<int64_t>(remaining_, 0));
  TrackDataRec e;
  e.When = static_cast<int32_t>(tick_);
  e.Ctrl = kMeta;
  e.Note = type;
  e.Chnl = kNoChannel;
  std::string data;
  switch (type) {
    case 1: case 2: case 3: case 5: case 6: {
      const int64_t kept = std::min<int64_t>(length, TMidiIO::kMaxTextBytes);
      ReadData(kept, data);
      SkipData(length - kept);
      if (fast_) {
        CountStored(e.When);  // not kept, but it places a following format 2 sequence all the same
        return;
      }
      std::string text = MetaText(data);
      if (type == 3) {
        NameTarget().TrName = std::move(text);
        Store(e);
        return;
      }
      if (type == 1) {
        ++textCount_;
        if (NameTarget().TrName.empty()) NameTarget().TrName = text;
      } else if (type == 5) {
        ++lyricCount_;
      }
      StoreText(e, std::move(text));
      return;
    }
    case 0x2F:
      SkipData(length);
      endOfTrack_ = true;
      return;
    case 0x51: {
      if (!ReadFixed(length, 3, data) || smpteTempo_ != 0) return;
      const auto* u = reinterpret_cast<const uint8_t*>(data.data());
      e.Tempo = u[0] << 16 | u[1] << 8 | u[2];
      if (e.Tempo == 0) {
        // Not a usable tempo: the previous one (or the default) stays in force.
        DebugOut("Tempo = 0? Hey...");
        return;
      }
      if (song_.MidiTempo == 0) song_.MidiTempo = e.Tempo;
      Store(e);
      return;
    }
    case 0x58: {
      if (!ReadFixed(length, 4, data)) return;
      const auto* u = reinterpret_cast<const uint8_t*>(data.data());
      if (u[1] > kMaxTimeSignatureExponent) {
        Note("time signature denominator out of range");
        return;
      }
      e.Tempo = static_cast<int32_t>(static_cast<uint32_t>(u[0]) << 24 | u[1] << 16 | u[2] << 8 | u[3]);
      song_.BarSize = u[0];
      song_.BeatSize = static_cast<uint16_t>(1u << u[1]);
      Store(e);
      return;
    }
    case 0x59: {
      if (!ReadFixed(length, 2, data)) return;
      const auto sharps = static_cast<int8_t>(data[0]);
      const auto minor = static_cast<uint8_t>(data[1]);
      e.Tempo = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(sharps)) << 24 | minor << 16);
      if (!fast_) {
        if (minor > 1)
          song_.KeySignature = {0, 0};
        else
          song_.KeySignature = {static_cast<uint8_t>(PositiveMod12(7 * sharps + (minor ? 9 : 0))),
                                static_cast<uint8_t>(minor ? 3 : 0)};
      }
      Store(e);
      return;
    }
    case 0x7F: {
      e.NLength = static_cast<int32_t>(length);
      e.Vel = 2;
      e.Tempo = -1;
      if (fast_) {
        SkipData(length);
        Store(e);
        return;
      }
      ReadData(length, data);
      const auto* u = reinterpret_cast<const uint8_t*>(data.data());
      e.NLength = static_cast<int32_t>(data.size());
      e.Pointr = static_cast<uint32_t>(song_.SeqSpec.size());
      song_.SeqSpec.emplace_back(u, u + data.size());
      if (auto chord = XfChordOf(song_.SeqSpec.back())) {
        e.Tempo = static_cast<int32_t>(song_.Chords.size());
        e.Vel = 1;
        song_.Chords.push_back(std::move(chord));
      }
      Store(e);
      return;
    }
    default:  // sequence number, other names, channel prefix, port, SMPTE offset, unknown
      SkipData(length);
      return;
  }
}

// F0 and F7 events are read by their declared length, whatever bytes their data hold; a length
// that runs past the track refuses the message (and ends the track, like a meta event's).
void SmfParser::SysEx() {
  uint32_t declared;
  if (!ReadVlq(declared)) return;
  const int64_t length = std::min<int64_t>(declared, std::max<int64_t>(remaining_, 0));
  std::string data;
  ReadData(length, data);
  std::vector<uint8_t> msg{0xF0};
  msg.insert(msg.end(), data.begin(), data.end());
  if (static_cast<int64_t>(data.size()) < declared || msg.back() != 0xF7) {
    Note("bad sysex");
    return;
  }
  // Reading for timing only, the message is not kept; it places a following format 2 sequence.
  const bool drums10 = BytesAre(msg, kGsDrums10), drums8 = BytesAre(msg, kGsDrums8);
  if (fast_) {
    if (!drums10 && !drums8) CountStored(tick_);
    return;
  }
  if (drums10 || drums8) {
    (drums10 ? song_.Ch10PlaysDrums : song_.Ch8PlaysDrums) = true;
    return;
  }
  TrackDataRec e;
  e.When = static_cast<int32_t>(tick_);
  e.Ctrl = kSysEx;
  e.Note = 0xF0;
  e.Chnl = kNoChannel;
  e.NLength = static_cast<int32_t>(msg.size());
  e.Pointr = static_cast<uint32_t>(song_.SysExData.size());
  if (msg.size() > 5 && msg[2] == 0x20 && msg[3] == 0x24) {
    const uint8_t sub = msg[5];
    if (sub == 1) {
      e.Note = 0xF1;
      ++song_.SysExChordsCount;
    } else if (sub >= 4 && sub <= 7) {
      e.Note = static_cast<uint8_t>(0xF0 + sub);
      ++song_.SysExLyricsCount;
    } else if (sub == 8) {
      e.Note = 0xF8;
    }
  }
  song_.SysExData.push_back(std::move(msg));
  Store(e);
}

// All sound off and all notes off end every note of the channel that is still open: each lasts up
// to the controller and gets its note off there, just before it.
void SmfParser::CloseChannelNotes(int ch, int32_t when) {
  for (size_t key = 0; key < 128; ++key) {
    auto& open = openNotes_[static_cast<size_t>(ch)][key];
    while (!open.Empty()) {
      open.Close(when);
      TrackDataRec off;
      off.When = when;
      off.Ctrl = kNoteOff;
      off.Note = static_cast<uint8_t>(key);
      off.Chnl = static_cast<int8_t>(ch);
      Store(off);
    }
  }
}

// Notes still open at the track's end: each but the last lasts until the next one of its key;
// the last ends at the spare note off that came after it, or without one is disabled (and,
// without a length, discarded with the others). Key 0 is closed only by a note off.
void SmfParser::CheckNotes() {
  for (auto& channel : openNotes_) {
    for (size_t key = 0; key < channel.size(); ++key) {
      auto& open = channel[key];
      const auto& items = open.items;
      for (size_t i = open.head; i < items.size(); ++i) {
        if (i + 1 < items.size()) {
          if (key > 0) items[i]->NLength = items[i + 1]->When - items[i]->When;
        } else if (open.offAfterNewest >= 0) {
          items[i]->NLength = std::max(1, open.offAfterNewest - items[i]->When);
        } else if (key > 0) {
          items[i]->Chnl = kDisabled;
        }
      }
      open.Clear();
    }
  }
}

// Format 2: the next sequence starts at the first bar line after this one's last event, and
// (reading in full) two markers note the hand-over.
void SmfParser::EndSequence() {
  const int64_t from = lastEventTick_;
  int64_t next = std::min<int64_t>(from + int64_t{song_.BarSize} * song_.PPQN, kMaxTick);
  int bar, beat, tick;
  song_.GetBarBeatTick(static_cast<int32_t>(next), bar, beat, tick);
  if (beat != 1 || tick != 0) {
    const int32_t barStart = song_.GetWhenFromBarBeat(static_cast<double>(bar), 1.0);
    if (barStart > from) next = barStart;
  }
  nextSequenceStart_ = next;
  if (fast_) return;
  const int n = tracksRead_;
  TrackDataRec marker;
  marker.Ctrl = kMeta;
  marker.Note = 6;
  marker.Chnl = kNoChannel;
  marker.When = static_cast<int32_t>(from);
  marker.NLength = n;
  StoreText(marker, "Sequence " + std::to_string(n) + " END");
  marker.When = static_cast<int32_t>(next);
  marker.NLength = 0;
  StoreText(marker, "NEXT Sequence: " + std::to_string(n + 1));
}

void SmfParser::EndTrack() {
  CheckNotes();
  if (format_ == 2 && sequenceHasEvents_ && tracksRead_ < declaredTracks_) EndSequence();
  if (format_ != 1) return;
  auto& track = song_.TrackInfo[static_cast<size_t>(tracksRead_)];
  const uint8_t ch = trackChannel_[static_cast<size_t>(tracksRead_)];
  track.MidiChnl = ch == 255 ? kNoChannel : static_cast<int8_t>(ch);
  DiscardUnfinishedNotes(trackEvents_);
  track.Data = std::move(trackEvents_);
  trackEvents_.clear();
  song_.numMiditracks = tracksRead_;
}

void SmfParser::Finish() {
  if (format_ != 1) {
    // The track table is rebuilt from the lists: without channel first, then channels 0 to 15.
    int t = 0;
    for (size_t l = 0; l < lists_.size(); ++l) {
      DiscardUnfinishedNotes(lists_[l]);
      if (lists_[l].empty()) continue;
      auto& track = song_.TrackInfo[static_cast<size_t>(++t)];
      track.Data = std::move(lists_[l]);
      track.MidiChnl = static_cast<int8_t>(static_cast<int>(l) - 1);
    }
    song_.numMiditracks = t;
  }
  if (!fast_) {
    const bool mixed = std::any_of(mixedChannels_.begin(), mixedChannels_.end(), [](bool m) { return m; });
    if (format_ == 1 && mixed) SeparateChannels(song_);
    InsertDefaultPrograms(song_);
    for (int t = 1; t <= song_.numMiditracks; ++t) {
      auto& track = song_.TrackInfo[static_cast<size_t>(t)];
      if (track.TrName.empty()) track.TrName = DefaultTrackName(t);
    }
  }
  if (song_.BarSize == 0) song_.BarSize = 4;
  song_.midiType = 1;
  if (!fast_) song_.CollectLyrics(textCount_, lyricCount_);
  PullBackLateEvents(song_);
  if (smpteTempo_ != 0) SetSmpteTempo();
  if (song_.MidiTempo == 0) song_.MidiTempo = 500000;
}

// The fixed tempo of an SMPTE time base, also as an event at the start of the first track, so that
// the song saved with a tick division keeps its timing.
void SmfParser::SetSmpteTempo() {
  song_.MidiTempo = smpteTempo_;
  if (fast_ || song_.numMiditracks < 1) return;
  auto tempo = std::make_unique<TrackDataRec>();
  tempo->Ctrl = kMeta;
  tempo->Note = 0x51;
  tempo->Chnl = kNoChannel;
  tempo->Tempo = smpteTempo_;
  tempo->Trck = 1;
  auto& data = song_.TrackInfo[1].Data;
  data.insert(data.begin(), std::move(tempo));
}

bool ReadSmf(TMidiIO& song, const std::string& fileName, bool fast) {
  if (!fast) {
    DebugOut("Midi read " + fileName);
    song.LyricsNote = 255;
    song.TextMessages.Clear();
    song.GMmode = 1;
    song.FirstNoteAt = INT32_MAX;
  }
  song.FullStopWhen = 0;
  song.ReadError.clear();
  TReadFile file;
  if (!file.Open(fileName)) {
    song.ReadError = file.Error();
    // A missing file is the caller's to report; any other refusal is the reader's.
    if (!fast && file.ErrorNumber() != ENOENT) DebugOut("TFileStream.Create failed: " + file.Reason());
    return false;
  }
  if (file.Size() > TMidiIO::kMaxSongFileBytes) {
    song.ReadError = "Cannot read file \"" + fileName + "\". It is larger than " +
                     std::to_string(TMidiIO::kMaxSongFileBytes >> 20) + " MB, more than a song can hold";
    DebugOut(song.ReadError);
    return false;
  }
  struct stat st {};
  if (!fast && ::fstat(file.Descriptor(), &st) == 0) {
    song.File_Age = DateTime(std::chrono::seconds(st.st_mtim.tv_sec)) +
                    std::chrono::duration_cast<DateTime::duration>(std::chrono::nanoseconds(st.st_mtim.tv_nsec));
    song.isReadOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(fileName.c_str(), W_OK) != 0;
  }
  ByteStream in(file);
  song.SysExData.clear();
  song.SeqSpec.clear();
  song.MEvents.Clear();
  song.GeneratedEvents.clear();
  song.LocalTimeEvents.clear();
  song.LocalLastEvent = -1;
  if (!fast) song.Chords.clear();

  auto parser = std::make_unique<SmfParser>(song, in, fast);
  if (!parser->ReadHeader()) return false;
  parser->ReadTracks();
  song.Filename = fileName;
  parser->Finish();
  return true;
}

}  // namespace

bool TMidiIO::ReadFile(const std::string& fileName, bool /*skipWarnings*/) {
  if (!ReadSmf(*this, fileName, false)) return false;
  AnalyzeTracks(false, 0, false);
  BuildEventList();
  return true;
}

bool TMidiIO::ReadFileFast(const std::string& fileName) {
  if (!ReadSmf(*this, fileName, true)) return false;
  AnalyzeTracks(true, 0, false);
  return true;
}

void SeparateChannels(TMidiIO& song) {
  const int n = song.numMiditracks;
  // The tracks give up their events; each event is handed back to exactly one track.
  std::vector<std::vector<PTrackDataRec>> own(static_cast<size_t>(n) + 1);
  std::vector<std::unique_ptr<TrackDataRec>> pool;
  std::unordered_map<PTrackDataRec, size_t> where;
  for (int t = 1; t <= n; ++t) {
    for (auto& e : song.TrackInfo[static_cast<size_t>(t)].Data) {
      own[static_cast<size_t>(t)].push_back(e.get());
      where[e.get()] = pool.size();
      pool.push_back(std::move(e));
    }
    song.TrackInfo[static_cast<size_t>(t)].Data.clear();
  }

  auto listOf = [](int ch) { return ch >= 0 && ch < 16 ? static_cast<size_t>(ch + 1) : size_t{kNoChannelList}; };
  std::array<std::vector<PTrackDataRec>, 17> lists;
  std::array<std::vector<int>, 17> contributors;
  std::array<std::array<bool, kMaxTracks + 1>, 17> contributed{};
  // Merge in time order; at equal ticks the lower track first.
  using Head = std::pair<std::pair<int32_t, int>, size_t>;  // ((tick, track), index)
  std::priority_queue<Head, std::vector<Head>, std::greater<>> heads;
  for (int t = 1; t <= n; ++t)
    if (!own[static_cast<size_t>(t)].empty()) heads.push({{own[static_cast<size_t>(t)][0]->When, t}, 0});
  while (!heads.empty()) {
    const auto [key, i] = heads.top();
    heads.pop();
    const int t = key.second;
    const auto& events = own[static_cast<size_t>(t)];
    const size_t l = listOf(events[i]->Chnl);
    lists[l].push_back(events[i]);
    if (!contributed[l][static_cast<size_t>(t)]) {
      contributed[l][static_cast<size_t>(t)] = true;
      contributors[l].push_back(t);
    }
    if (i + 1 < events.size()) heads.push({{events[i + 1]->When, t}, i + 1});
  }

  auto take = [&](TrackInfoRec& track, std::vector<PTrackDataRec>& list) {
    for (PTrackDataRec e : list) track.Data.push_back(std::move(pool[where[e]]));
    list.clear();
  };
  // A track whose channel list holds just its own events gets them back unchanged.
  for (int t = 1; t <= n; ++t) {
    auto& track = song.TrackInfo[static_cast<size_t>(t)];
    take(track, lists[listOf(track.MidiChnl)]);
  }
  for (size_t l = 0; l < lists.size(); ++l) {
    if (lists[l].empty()) continue;
    if (song.numMiditracks >= kMaxTracks) {
      DebugOutFmt("Too many tracks (>255)! Events of channel %d dropped.", static_cast<int>(l) - 1);
      // The text store must not keep pointers to the events that go.
      const std::unordered_set<PTrackDataRec> dropped(lists[l].begin(), lists[l].end());
      for (auto& item : song.TextMessages.L)
        if (dropped.count(static_cast<PTrackDataRec>(item.Obj)) != 0) item.Obj = nullptr;
      lists[l].clear();
      continue;
    }
    auto& track = song.TrackInfo[static_cast<size_t>(++song.numMiditracks)];
    track.MidiChnl = static_cast<int8_t>(static_cast<int>(l) - 1);
    track.DefVol = 100;
    take(track, lists[l]);
    std::string name = "Split from ";
    for (size_t i = 0; i < contributors[l].size(); ++i) {
      if (i > 0) name += ",";
      name += std::to_string(contributors[l][i]);
    }
    track.TrName = std::move(name);
  }
}

void InsertDefaultPrograms(TMidiIO& song) {
  // Calls f(track number, channel, events) for every track that has a channel.
  auto forChannelTracks = [&song](auto&& f) {
    for (int t = 1; t <= song.numMiditracks; ++t) {
      auto& track = song.TrackInfo[static_cast<size_t>(t)];
      if (track.MidiChnl >= 0 && track.MidiChnl < 16) f(t, static_cast<size_t>(track.MidiChnl), track.Data);
    }
  };
  std::array<int32_t, 16> firstNote;
  firstNote.fill(INT32_MAX);
  std::array<bool, 16> programByFirstNote{};
  forChannelTracks([&](int, size_t ch, const TDataArray& data) {
    for (const auto& e : data)
      if (e->Ctrl == kNoteOn) firstNote[ch] = std::min(firstNote[ch], e->When);
  });
  forChannelTracks([&](int, size_t ch, const TDataArray& data) {
    for (const auto& e : data)
      if (e->Ctrl == kProgram && e->When <= firstNote[ch]) programByFirstNote[ch] = true;
  });
  forChannelTracks([&](int t, size_t ch, TDataArray& data) {
    if (programByFirstNote[ch]) return;
    if (std::any_of(data.begin(), data.end(), [](const auto& e) { return e->Ctrl == kProgram; })) return;
    auto program = std::make_unique<TrackDataRec>();
    program->Ctrl = kProgram;
    program->Chnl = static_cast<int8_t>(ch);
    program->Trck = static_cast<uint16_t>(t);
    data.insert(data.begin(), std::move(program));
  });
}

void PullBackLateEvents(TMidiIO& song) {
  bool any = false;
  int32_t lastOff = 0;
  for (int t = 1; t <= song.numMiditracks; ++t) {
    const auto& data = song.TrackInfo[static_cast<size_t>(t)].Data;
    for (auto it = data.rbegin(); it != data.rend(); ++it) {
      if ((*it)->Ctrl == kNoteOff) {
        lastOff = any ? std::max(lastOff, (*it)->When) : (*it)->When;
        any = true;
        break;
      }
    }
  }
  if (!any) return;
  const auto limit = static_cast<int32_t>(
      std::min<int64_t>(int64_t{lastOff} + int64_t{3} * song.BarSize * song.PPQN, INT32_MAX));
  for (int t = 1; t <= song.numMiditracks; ++t) {
    auto& data = song.TrackInfo[static_cast<size_t>(t)].Data;
    for (auto it = data.rbegin(); it != data.rend() && (*it)->Ctrl != kNoteOff && (*it)->When > limit; ++it)
      (*it)->When = limit;
  }
}

}  // namespace sv
