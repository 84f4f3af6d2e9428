#pragma once
// What the MP3 player (synth/mp3_player.h) asks of the program around it, and what it takes from
// it when it starts: the options and the times of the song's synchronized lyrics and chords.
#include <cstdint>
#include <vector>

#include "common/records.h"

namespace sv {

// The GUI side. Calls come from the player's threads; the implementer hands them to the GUI thread
// with their values, in order, without waiting (PlaybackEnded and Progress may wait).
class IMP3PlayerHost {
 public:
  virtual ~IMP3PlayerHost() = default;
  virtual void PositionMs(float ms) = 0;            // the position message, at most every 250 ms
  virtual void LevelSnapshot(const TVolLevel& level) = 0;  // for the level meters
  virtual void LyricIndex(int index) = 0;           // 1-based SYLT lyric entry reached
  virtual void ShowChord(int index) = 0;            // 0-based SYLT chord entry reached
  virtual void ResetKaraoke() = 0;                  // a seek to the start or backwards
  virtual void Progress(int percent) = 0;           // writing a file: the wait popup
  virtual void PlaybackEnded() = 0;                 // the play thread's last act
};

struct TMP3PlayOptions {
  bool skipSilence = false;  // "skip silence at the start"
  float fadeInSec = 0, fadeOutSec = 0;
};

// The song's synchronized lyrics and chords (times in ms); either may be empty.
struct TMP3SyncTexts {
  std::vector<uint32_t> lyricTimes, chordTimes;
};

class TID3v2;
// The times of the tag's synchronized lyrics and chords.
TMP3SyncTexts MP3SyncTextsOf(const TID3v2& tag);

}  // namespace sv
