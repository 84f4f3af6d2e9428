/*
 * Decodes MP3 files to 16-bit stereo in memory through a library bound at run time, and derives
 * length, waveform, sound start and seek positions from the samples. Both the song loader and the
 * duration look-up go through the record loader, which binds the decoder, checks its result and
 * turns the sample count into frames. One decoder object is shared by all callers, and a mutex
 * guards its binding and folder. Audio belongs to the decoder library, so it has to go back
 * through that library's own free function.
 */
#include "song/mp3_file.h"

#include "platform/folders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/debug_out.h"
#include "common/read_file.h"
#include "common/rounding.h"
#include "song/id3v2.h"

namespace sv {

namespace {

// The binding is shared by the GUI's loader and the browser's duration look-ups; once bound it
// stays bound.
std::mutex g_bindMutex;
std::string g_libraryFolder;
MP3Decoder g_decoder;

bool BindDecoder() {
  // Holding the lock over both the test and the binding keeps two threads from binding at the same
  // time.
  std::lock_guard<std::mutex> lock(g_bindMutex);
  // The program folder unless a caller (a test) named another one.
  return g_decoder.Bound() || g_decoder.Bind(g_libraryFolder.empty() ? ProgramFolder() : g_libraryFolder);
}

void FreeAudio(TDecodedMP3& record) {
  // The free function is null until the library is bound, and before that no record can hold
  // decoder audio.
  if (g_decoder.Bound()) g_decoder.Free(record);
  record = TDecodedMP3{};
}

}  // namespace

bool MP3Decoder::Bind(const std::string& folder) {
  if (!lib_.Open(folder, kDecoderLibraryName)) {
    DebugOut("MP3 decoder library not found");
    return false;
  }
  if (!lib_.Bind("decode_file", decode_) || !lib_.Bind("free_buffer", free_)) {
    DebugOut("MP3 decoder library lacks decode_file or free_buffer");
    // One entry point may have been found. Both are cleared before the library closes, so Bound
    // stays false and no pointer into the closed library remains.
    decode_ = nullptr;
    free_ = nullptr;
    lib_.Close();
    return false;
  }
  return true;
}

void MP3Decoder::Free(TDecodedMP3& record) const {
  if (record.Samples) free_(record.Samples);
  record = TDecodedMP3{};
}

void SetDecoderLibraryFolder(const std::string& folder) {
  // Has an effect up to the first successful binding; after that BindDecoder no longer looks at
  // the folder.
  std::lock_guard<std::mutex> lock(g_bindMutex);
  g_libraryFolder = folder;
}

bool OpenDecoderLibrary(TMP3Song& song) {
  if (!BindDecoder()) return false;
  // Overwrites the record without releasing it, so the song must not hold audio at this point.
  song.MP3Data = TDecodedMP3{};
  return true;
}

void ReleaseMP3Audio(TDecodedMP3& record) { FreeAudio(record); }

TMP3Song::~TMP3Song() { ReleaseMP3Audio(MP3Data); }

void ClearMP3Lyrics(TID3v2& tag) {
  tag.SYLT.TextContent.reset();
  tag.SYLT.ChordsContent.reset();
}

void UnloadMP3(TMP3Song& song, TID3v2& tag) {
  // Testing and clearing in one atomic step means that of two overlapping calls just one releases
  // the audio.
  if (!song.MP3Loaded.exchange(false)) return;
  ReleaseMP3Audio(song.MP3Data);
  ClearMP3Lyrics(tag);
}

std::string MP3LengthText(float seconds) {
  // Rounding comes before the split into minutes, so seconds cannot show as 60: 119.6 gives 2:00,
  // and 124.5 gives 2:04.
  const int32_t s = RoundHalfEven(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%.2d", s / 60, s % 60);
  return text;
}

uint16_t ComputeMP3Waveform(const int16_t* samples, uint64_t frames, std::array<uint32_t, kMP3WavePoints>& wave) {
  wave.fill(0);
  const uint64_t points = frames > kMP3WavePoints ? kMP3WavePoints : frames;
  // Integer division leaves fewer than 2000 frames at the end undrawn: 4,001,000 frames make 2000
  // points of 2000 frames and leave 1000. Shorter songs get one frame per point and zeros after
  // them.
  const uint64_t perPoint = frames > kMP3WavePoints ? frames / kMP3WavePoints : 1;
  uint32_t largest = 0;
  uint64_t frame = 0;
  for (uint64_t p = 0; p < points && frame < frames; ++p) {
    float sum = 0;
    for (uint64_t k = 0; k < perPoint && frame < frames; ++k, ++frame)
      sum += static_cast<float>(std::abs(samples[2 * frame]) + std::abs(samples[2 * frame + 1]));
    wave[p] = static_cast<uint32_t>(RoundHalfEven64(sum / static_cast<float>(perPoint)));
    largest = std::max(largest, wave[p]);
  }
  // A point of full-scale samples is 65536, one past what the 16-bit maximum holds; kept at the top
  // instead of wrapping to 0, which would hide the whole waveform.
  return static_cast<uint16_t>(std::min<uint32_t>(largest, 0xFFFF));
}

int64_t FindSoundStart(const int16_t* samples, uint64_t frames, bool& found) {
  found = false;
  int64_t sum = 0;
  uint64_t n = 0;
  while (n < frames) {
    const uint64_t end = std::min<uint64_t>(n + kMP3BlockFrames, frames);
    for (uint64_t i = 2 * n; i < 2 * end; ++i) {
      const int magnitude = std::abs(static_cast<int>(samples[i]));
      if (magnitude >= 2) sum += magnitude;
    }
    // The sum runs on over the blocks. A steady magnitude of 30 adds 122,880 per block: the
    // quotient is 60 after the first and 120 after the second, so the result is frame 2048.
    if (sum / kMP3BlockFrames > 100) {
      found = true;
      return static_cast<int64_t>(n);  // the block that crossed the threshold
    }
    n = end;
  }
  return static_cast<int64_t>(frames);
}

MP3SeekResult ComputeMP3Seek(float fraction, uint64_t frames, float lengthMs, double nowMs, int64_t currentOffset) {
  MP3SeekResult r{0, 0, false};
  if (fraction > 0 && frames > 0) {
    const double f = std::min(fraction, 1.0f);
    // Dividing and multiplying rounds down to a block start: half of 1,000,000 frames gives 244
    // blocks, frame 499,712. The offset is taken from that frame, not from the fraction, so lyrics
    // match what is played; at 20,000 ms length and nowMs 3000 it is 6994.
    r.n = RoundHalfEven64(f * static_cast<double>(frames)) / kMP3BlockFrames * kMP3BlockFrames;
    r.offset = RoundHalfEven64(static_cast<double>(r.n) * lengthMs / static_cast<double>(frames) - nowMs);
  } else {
    // Cancels the device position, so that lyric time starts again at 0.
    r.offset = -RoundHalfEven64(nowMs);
    r.resetLyrics = true;
  }
  if (r.offset < currentOffset) r.resetLyrics = true;  // a jump backwards
  return r;
}

bool LoadMP3File(const std::string& path, TDecodedMP3& record, bool lengthOnly) {
  if (!lengthOnly && record.Samples) FreeAudio(record);
  record = TDecodedMP3{};
  {
    // The decoder says nothing of why a file fails: a file that cannot be opened is named here.
    TReadFile file;
    if (!file.Open(path)) {
      DebugOut(file.Error());
      return false;
    }
  }
  if (!BindDecoder()) return false;
  // The decoder is not told about lengthOnly: it decodes the whole file either way, and the caller
  // has audio to release.
  g_decoder.Decode(path, record);
  if (record.Count == 0 || record.Channels == 0 || record.SampleRate == 0) {
    DebugOutFmt("MP3 file decodes to nothing: %s", path.c_str());
    FreeAudio(record);
    return false;
  }
  // The player reads interleaved stereo frames; anything else from a decoder is refused.
  if (record.Channels != 2 || !record.Samples) {
    DebugOutFmt("MP3 decoder delivered %u channels", record.Channels);
    FreeAudio(record);
    return false;
  }
  // Count arrives as samples over both channels: 8,820,000 become 4,410,000 frames. The checks
  // above have ruled out a zero divisor.
  record.Count /= record.Channels;
  return true;
}

bool LoadMP3File(TMP3Song& song, const std::string& path) {
  TDecodedMP3& record = song.MP3Data;
  // MP3Loaded is not set here, and UnloadMP3 does nothing until it is.
  if (!LoadMP3File(path, record, false)) return false;
  const float seconds = static_cast<float>(record.Count) / static_cast<float>(record.SampleRate);
  song.MP3FileName = path;
  if (song.MP3View) song.MP3View->SetLengthText(MP3LengthText(seconds));
  song.MP3Length = seconds * 1000;
  song.MP3WaveMax = ComputeMP3Waveform(record.Samples, record.Count, song.MP3Wave);
  return true;
}

uint32_t GetMP3Duration(const std::string& path) {
  // A record of its own keeps the current song's audio untouched.
  TDecodedMP3 record{};
  if (!LoadMP3File(path, record, true)) return 0;
  const uint32_t seconds =
      static_cast<uint32_t>(RoundHalfEven64(static_cast<double>(record.Count) / record.SampleRate));
  FreeAudio(record);
  return seconds;
}

void TMP3SeekQueue::Push(float fraction) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(fraction);
}

bool TMP3SeekQueue::Take(float& fraction) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Does not wait: with nothing queued, fraction keeps its value. Requests come out in the order
  // they were pushed.
  if (queue_.empty()) return false;
  fraction = queue_.front();
  queue_.pop_front();
  return true;
}

void TMP3SeekQueue::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.clear();
}

}  // namespace sv
