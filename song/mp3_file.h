#pragma once
// MP3 songs: the whole file decoded into memory by the MP3 decoder library (libDekamp3.so, bound on
// first use), its length, the overview waveform, and the seek requests of the play thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "libs/dekamp3/dekamp3_api.h"
#include "platform/runtime_library.h"

namespace sv {

constexpr int kMP3WavePoints = 2000;
constexpr int kMP3BlockFrames = 2048;

// What the MP3 module shows in the main window; the GUI installs it (engine code has no widgets).
class IMP3View {
 public:
  virtual ~IMP3View() = default;
  virtual void SetLengthText(const std::string& text) = 0;  // the main window's length field
};

constexpr const char* kDecoderLibraryName = "libDekamp3.so";

// The two entry points of the decoder library, bound from libDekamp3.so in one folder.
class MP3Decoder {
 public:
  // True when both entry points are bound (the reason of a failure goes to the debug output).
  bool Bind(const std::string& folder);
  bool Bound() const { return decode_ && free_; }
  void Decode(const std::string& path, TDecodedMP3& record) const { decode_(path.c_str(), &record); }
  void Free(TDecodedMP3& record) const;  // releases the audio and zero-fills the record

 private:
  TRuntimeLibrary lib_;
  decode_file_fn decode_ = nullptr;
  free_buffer_fn free_ = nullptr;
};

// The folder that holds libDekamp3.so (the program folder, set at start-up). The library is loaded
// only from there, never from a data or download folder.
void SetDecoderLibraryFolder(const std::string& folder);

class TMP3Song;

// Binds decode_file and free_buffer (tried again on every load until it has succeeded once) and
// zero-fills the song's audio record.
bool OpenDecoderLibrary(TMP3Song& song);
// Decodes `path` into `record` (Count becomes the frame count). Without `lengthOnly` the old audio
// of the record is released first.
bool LoadMP3File(const std::string& path, TDecodedMP3& record, bool lengthOnly);
// The loader of the current song: its audio (MP3Data) decoded as above, and its length, name,
// length text and waveform set.
bool LoadMP3File(TMP3Song& song, const std::string& path);
// Length in whole seconds (rounded at the file's own rate), 0 when the file cannot be decoded.
uint32_t GetMP3Duration(const std::string& path);
// Releases the audio of a record LoadMP3File filled.
void ReleaseMP3Audio(TDecodedMP3& record);

class TID3v2;
// Drops the synchronized lyrics and chords of the song's tag.
void ClearMP3Lyrics(TID3v2& tag);
// The song is no longer the current one (its player stopped first): MP3Loaded cleared, the audio
// released, the tag's lyric lists dropped. Nothing happens unless an MP3 is loaded.
void UnloadMP3(TMP3Song& song, TID3v2& tag);

// "%d:%.2d" of the length in seconds, rounded half to even.
std::string MP3LengthText(float seconds);
// The waveform of `frames` interleaved stereo frames: up to 2000 points, each the mean of
// abs(left) + abs(right) over its frames; returns the largest point.
uint16_t ComputeMP3Waveform(const int16_t* samples, uint64_t frames, std::array<uint32_t, kMP3WavePoints>& wave);

// Leading-silence skip: the first frame of the 2048-frame block at which the accumulated magnitude
// (samples of magnitude 2 or more, both channels) divided by 2048 exceeds 100; `found` false when
// the search reached the last frame without crossing it.
int64_t FindSoundStart(const int16_t* samples, uint64_t frames, bool& found);

// A seek of the play thread to a fraction of the song.
struct MP3SeekResult {
  int64_t n;           // frame of the next block, a multiple of 2048
  int64_t offset;      // the lyrics thread's new offset (ms added to the device position)
  bool resetLyrics;    // restart the karaoke window and the lyric indexes from the start
};
MP3SeekResult ComputeMP3Seek(float fraction, uint64_t frames, float lengthMs, double nowMs, int64_t currentOffset);

// Seek requests as fractions of the song: any thread pushes, only the play thread takes.
class TMP3SeekQueue {
 public:
  void Push(float fraction);
  bool Take(float& fraction);
  void Clear();

 private:
  std::mutex mutex_;
  std::deque<float> queue_;
};

// The current MP3 song: its audio, name, length and waveform, whether it is the program's current
// song, the play thread's seek requests, and where its length is shown. Part of the engine object
// (synth/engine.h); it releases the audio it still holds when it goes.
class TMP3Song {
 public:
  TMP3Song() = default;
  ~TMP3Song();
  TMP3Song(const TMP3Song&) = delete;
  TMP3Song& operator=(const TMP3Song&) = delete;

  IMP3View* MP3View = nullptr;  // none: nothing is shown
  TDecodedMP3 MP3Data{};        // after loading Count is the frame count
  std::string MP3FileName;
  float MP3Length = 0;  // milliseconds
  std::array<uint32_t, kMP3WavePoints> MP3Wave{};
  uint16_t MP3WaveMax = 0;
  std::atomic<bool> MP3Loaded{false};
  TMP3SeekQueue MP3SeekQueue;
};

}  // namespace sv
