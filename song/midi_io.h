#pragma once
// TMidiIO: the loaded song. Reading (midi_reader.cpp), analysis (track_analysis.cpp), the merged
// event list with beats, lyrics and chords (event_list.cpp) and the tempo map with bar/beat
// arithmetic (tempo_map.cpp) each live in their own file; this header holds the model.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/copyable_atomic.h"
#include "common/records.h"

namespace sv {

class ISongSaveHost;
class IArrangementSettings;
class TIniFile;
struct RPresetData;  // a SoundFont preset (SoundFont library)
using RPresetDataPtr = RPresetData*;

struct TChord {
  std::string x1;    // chord type name, or the text after the root
  std::string x2;    // bass text
  int8_t ct = -1;    // XF chord type, -1 none
  int8_t nn1 = 0;    // root pitch class
  int8_t nn2 = -1;   // bass pitch class; -1 none; 127 a bass text without a note letter
  bool small2 = false;
};
using PChord = TChord*;

struct TChData {
  uint8_t MuteSolo = 0;  // 0 normal, 1 muted, 2 solo
  std::string SoundFont;
  float cVolume = 1;
  int8_t cPan = 0;
  int8_t cPitch = 0;
};

struct TMidiLyrics {
  PTrackDataRec TD = nullptr;
  std::string Text;
};

struct TArrProg {
  uint8_t Bank = 0;
  uint8_t Prst = 0;
  uint32_t When = 0;
  // The preset found for it. The windows set it while the sequencer may be looking it up.
  CopyableAtomic<RPresetDataPtr> P = nullptr;
  // A lookup's result becomes the preset only where there is none yet (a choice made meanwhile
  // stays); returns the entry's preset.
  RPresetDataPtr SetIfNone(RPresetDataPtr found) {
    RPresetDataPtr current = nullptr;
    return P.compare_exchange_strong(current, found) ? found : current;
  }
};
using PTArrProg = TArrProg*;
using TArrProgsChnl = std::vector<TArrProg>;

// A lyric or chord event moved for the karaoke delay, with the tick it had before.
struct TSavedLyricTime {
  PTrackDataRec Event = nullptr;
  int32_t When = 0;
};

// A stretch of the song at one tempo: from tick Start on, Seconds at Start plus SecPerTick a tick.
struct TTempoSegment {
  int32_t Start = 0;
  double Seconds = 0;
  double SecPerTick = 0;
};

struct TKeySignature {
  uint8_t Tonic = 0;  // pitch class 0 (C) to 11 (B)
  uint8_t Mode = 0;   // 0 major, 3 minor
};

// The engine keeps the voice records of sounding notes in a store that the song owns, so that
// they live exactly as long as the events pointing at them.
class INoteDataOwner {
 public:
  virtual ~INoteDataOwner() = default;
};

// The XF chord type names, indexed by chord type 0 to 34.
extern const std::array<const char*, 35> ChordTypeNames;
// The name of an XF chord type; empty outside the table.
std::string ChordTypeName(int type);
// The chord of a sequencer-specific event's data when it is an XF chord (43 7B 01 cr ct bn bt),
// else null. The MIDI and arrangement readers both take chords this way.
std::unique_ptr<TChord> XfChordOf(const std::vector<uint8_t>& seqSpec);

// The name the MIDI reader gives track n (from 1) of a file that names it nowhere.
std::string DefaultTrackName(int n);

// The largest exponent of a time signature's note value that songs keep (1024th notes).
constexpr int kMaxTimeSignatureExponent = 10;

// An arrangement's header as reading takes it: 1 to 255 tracks and a PPQN of 1 to 32767. A header
// that is not one puts the reason in *why when given.
bool IsArrangementHeader(const TIniFile& arr, std::string* why = nullptr);

class TMidiIO {
 public:
  TMidiIO();
  ~TMidiIO();
  TMidiIO(const TMidiIO&) = delete;
  TMidiIO& operator=(const TMidiIO&) = delete;

  // The text of the store at that index; "??" outside the store.
  std::string GetMessage(int64_t pointr) const;
  // Replaces a stored text; an index outside the store changes nothing.
  void SetMessage(int64_t pointr, const std::string& txt);

  // Standard MIDI file reading (formats 0, 1, 2; RIFF RMID). False when the file cannot be opened,
  // is larger than kMaxSongFileBytes or has no acceptable header; ReadError then says why, as the
  // user is told.
  // Far beyond any song: 64 MiB of MIDI events are some twenty million notes, more than the song
  // model holds in memory. A larger file (a song with gigabytes of junk behind it) is refused
  // before it is read.
  static constexpr uint64_t kMaxSongFileBytes = uint64_t{64} << 20;
  // A text of a song (a text or lyric event, a track name) keeps at most its first 10001 bytes, as
  // a MIDI file's reader keeps of each: far beyond any lyric line or name, and short enough to be
  // measured and painted at once (a syllable of megabytes would hold the window for minutes).
  static constexpr size_t kMaxTextBytes = 10001;
  bool ReadFile(const std::string& fileName, bool skipWarnings = false);
  bool ReadFileFast(const std::string& fileName);

  // Writes the song as a format 1 Standard MIDI file (the save dialog and the mixer's choices
  // come from the host); false, after telling the user, when the file stays as it was.
  bool SaveFile(ISongSaveHost& host, bool SaveAS, bool usefPitch, bool chnlVolume, bool chnlPan,
                bool MidiProg, bool doSaveBackup);

  // Arrangement files (.svl): the song with the settings behind the interface. SaveArr asks for a
  // name when saveAs is set or nFilename names a MIDI file; false when cancelled or not written.
  bool SaveArr(IArrangementSettings& settings, bool saveAs, const std::string& nFilename);
  // Reads an arrangement into this (new) song; false for a file without tracks or PPQN, or one
  // larger than TIniFile::kMaxFileBytes (the hex text of some forty million events), which is
  // refused before it is read.
  bool ReadArr(IArrangementSettings& settings, const std::string& ArrFile);
  // Applies the settings of [MainSet] (ch -1) or [ChnlSet<ch>]: every group (which -1) or one.
  void ReadChnlData(IArrangementSettings& settings, const TIniFile& Arr, int ch, int which);

  // Track analysis and the channel tables.
  void AnalyzeTracks(bool fast, int track, bool doInit);
  void GetCCValues();

  // The merged event list, lyrics and chords.
  void BuildEventList();
  void CollectLyrics(int textCount, int lyricCount);
  void AddLyric(PTrackDataRec event, const std::string& text);
  void ConvertSysExLyrics();
  void MoveLyrics(int amount);
  void MoveLyricsBack();

  // Tempo map and bar/beat arithmetic.
  int GetTimeArray();
  float GetSongLengthSec();
  // Seconds from tick 0 to a tick at tempo factor 1, as the sequencer plays the song: every tempo
  // change of every track counts from its own tick. Builds the map when needed.
  double SecondsAt(double tick);
  void GetBarBeatTick(int when, int& bar, int& beat, int& tick);
  void GetBarBeat(int when, int& bar, int& beat);
  int GetWhenFromBarBeat(uint16_t bar, uint16_t beat);
  int GetWhenFromBarBeat(double bar, double beat);
  int GetBeatsPerBar(int bar);
  int GetBeatSize(uint32_t when);

  // Adds a new event to the end of a track and returns it (readers and the analysis).
  PTrackDataRec AppendEvent(int track, const TrackDataRec& e);

  // Why the last ReadFile, ReadFileFast or ReadArr failed (empty after a success).
  std::string ReadError;

  // Fields, in the order of the song model.
  TSLRecord TextMessages;
  bool isReadOnly = false;
  DateTime File_Age{};
  TKeySignature KeySignature;
  int32_t SysExLyricsCount = 0;
  int32_t SysExChordsCount = 0;
  int32_t NumLines = 0;
  std::string Filename;
  uint8_t midiType = 1;
  TTrackInfoArray TrackInfo;
  int32_t numMiditracks = 0;
  int32_t MidiTempo = 500000;
  int32_t lastNoteWhen = 0;
  int32_t lastNoteEnd = 0;
  int32_t FullStopWhen = 0;
  int32_t FirstNoteAt = INT32_MAX;
  float SongLengthSec = 0;
  uint8_t LyricsNote = 255;
  int32_t CurrLine = 0;
  std::vector<TMidiLyrics> LyricsText;
  std::vector<std::unique_ptr<TChord>> Chords;
  int32_t PPQN = 96;
  uint16_t BarSize = 4;
  uint16_t BeatSize = 4;
  bool MultipleTimeSignatures = false;
  std::vector<TBarsBeats> TimeSignature;
  uint8_t LowNote = 255;
  uint8_t HighNote = 0;
  TimeEventArray LocalTimeEvents;
  int32_t LocalLastEvent = -1;
  // The tempo stretches behind the map, built and rebuilt with it.
  std::vector<TTempoSegment> TempoSegments;
  TTrackDataRecord MEvents;
  std::array<TChData, 16> ChData{};
  std::array<int32_t, 16> ChNumNotes{};
  std::array<TArrProgsChnl, 16> ChnlProgs;
  std::vector<std::vector<uint8_t>> SysExData;
  std::vector<std::vector<uint8_t>> SeqSpec;
  bool Ch10PlaysDrums = false;
  bool Ch8PlaysDrums = false;
  uint8_t GMmode = 1;
  // The SMF format declared in the file header (midiType becomes 1 after reading).
  uint8_t FileFormat = 1;

  // The beat and song-end events of MEvents, owned here; the other entries live in the tracks.
  std::vector<std::unique_ptr<TrackDataRec>> GeneratedEvents;
  // The events MoveLyrics moved, each with its own tick from before the move.
  std::vector<TSavedLyricTime> SavedLyricTimes;
  // The system-exclusive lyrics and chords were converted; a later analysis does not add them again.
  bool SysExLyricsConverted = false;
  // Voice records of sounding notes (set by the engine).
  std::unique_ptr<INoteDataOwner> NoteDataOwner;
};

}  // namespace sv
