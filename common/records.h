#pragma once
// The plain records that several subsystems share: song events, the tempo map, level snapshots,
// block buffers, the karaoke layout record and the small tag and table records.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sv {

using DateTime = std::chrono::system_clock::time_point;

constexpr int kMidiChannels = 16;

struct TNoteData;  // the voices of one sounding note (engine records)
using PNoteData = TNoteData*;

// Event kinds (Ctrl).
enum : uint8_t {
  kNoteOff = 0x80, kNoteOn = 0x90, kPolyPressure = 0xA0, kController = 0xB0, kProgram = 0xC0,
  kChannelPressure = 0xD0, kPitchBend = 0xE0, kSysEx = 0xF0, kBeat = 0xF5, kSongEnd = 0xF6, kMeta = 0xFF
};
// Chnl values that are not channels.
constexpr int8_t kNoChannel = -1;
constexpr int8_t kDisabled = -2;

// One song event. Every event has its own allocation, so that the merged event list, the
// lyric list and the text store can point at it while tracks are sorted and extended.
struct TrackDataRec {
  int32_t When = 0;      // ticks at the song's PPQN
  uint8_t Ctrl = 0;      // kind (status with the channel nibble cleared, 0xF0, 0xFF, 0xF5, 0xF6)
  uint8_t Note = 0;      // data byte 1, meta type, or SysEx subtype
  int8_t Chnl = kNoChannel;
  uint8_t Vel = 0;       // data byte 2 (by kind)
  uint16_t Trck = 0;     // 1-based track; bar number of a beat
  int32_t NLength = 0;   // note length, payload length, or lyric index (by kind)
  PNoteData ND = nullptr;  // note on: voices of the sounding note, created when it first sounds
  int32_t LyricPos = 0;  // lyric events: 1-based position of the syllable in the karaoke list
  float AbsTime = 0;     // seconds from the song start, written while rendering
  uint32_t Pointr = 0;   // index into the text, SysEx or sequencer-specific store
  int32_t Tempo = 0;     // tempo, packed signature, bend value or chord index (by kind)
};
using PTrackDataRec = TrackDataRec*;
using TDataArray = std::vector<std::unique_ptr<TrackDataRec>>;

// The time-ordered list of event pointers over all tracks (the song's MEvents).
struct TTrackDataRecord {
  std::vector<PTrackDataRec> L;
  int Count() const { return static_cast<int>(L.size()); }
  void Add(PTrackDataRec e) { L.push_back(e); }
  PTrackDataRec Get(int index) const { return L.at(static_cast<size_t>(index)); }
  void Put(int index, PTrackDataRec e) { L.at(static_cast<size_t>(index)) = e; }
  void Pack() { std::erase(L, nullptr); }
  void Clear() { L.clear(); }
};

// A string list whose entries may carry an object (file lists, text stores, search results).
struct TSLRecord {
  struct Item {
    std::string Text;
    void* Obj = nullptr;
  };
  std::vector<Item> L;
  void Clear() { L.clear(); }
  int Count() const { return static_cast<int>(L.size()); }
  int Add(std::string s) { return AddObject(std::move(s), nullptr); }
  int AddObject(std::string s, void* obj) {
    L.push_back({std::move(s), obj});
    return Count() - 1;
  }
  const std::string& Get(int index) const { return L.at(static_cast<size_t>(index)).Text; }
  void Put(int index, std::string s) { L.at(static_cast<size_t>(index)).Text = std::move(s); }
};

struct TrackInfoRec {
  std::string TrName;
  int32_t NumNotes = 0;
  int8_t MidiChnl = -1;
  TDataArray Data;
  int8_t DefVol = -1;
  int8_t DefPan = -1;
  bool Mute = false;
};
constexpr int kMaxTracks = 255;
// Tracks 1 to 255; entry 0 is unused so that track numbers index directly.
using TTrackInfoArray = std::array<TrackInfoRec, kMaxTracks + 1>;

// One beat of the tempo map.
struct TimeEventRec {
  int32_t Start = 0;
  float AbsTime = 0;
  uint16_t Bar = 1;
  uint16_t Beat = 1;
  uint16_t Tick = 0;
};
using TimeEventArray = std::vector<TimeEventRec>;

// One time signature of the song.
struct TBarsBeats {
  int32_t When = 0;
  int32_t BarNr = 1;
  int32_t BeatNr = 1;
  uint16_t BeatLen = 4;
  uint8_t BeatsPerBar = 4;
  uint8_t Extra = 0;
};

struct TVolLevel1 {
  float Vol_L = 0, Vol_R = 0;
};
struct TVolLevel {
  float Vol_L = 0, Vol_R = 0;
  std::array<TVolLevel1, 16> ChnlVolumes{};
};
using TPVolLevel = TVolLevel*;

constexpr int kBlockFrames = 2048;
using TStdSingleOutBuffer = std::array<float, kBlockFrames>;
struct TShortStereoSample {
  int16_t Le = 0, Ri = 0;
};

// One syllable as the karaoke windows lay it out.
struct TLyrics {
  std::string text;
  struct { float x = 0, y = 0; } post;
  bool nl = false, fg = false, brk = false, bl = false;
  int8_t hasSpace = 0;
  PTrackDataRec TD = nullptr;
};
using TLyricsArray = std::vector<TLyrics>;

// Optional tags for the output writers (one-byte texts of up to 255 characters).
struct TXXXTags {
  std::string TagArtist, TagAlbum, TagTrack, TagCopyright, TagGenre, TagISRC, TagProducer;
};
using PXXXTags = TXXXTags*;

struct TPercussion {
  uint16_t ix;
  const char* name;
};

// One synchronized lyric or chord of an MP3 file.
struct TMP3Lyrics {
  std::string Text;
  uint32_t Time = 0;  // milliseconds
};
using PMP3Lyrics = TMP3Lyrics*;

}  // namespace sv
