#include "browser/song_length.h"

#include "common/file_names.h"
#include "common/read_file.h"
#include "common/rounding.h"
#include "song/arrangement_length.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"

namespace sv {
namespace {

uint32_t MidiFileLength(const std::string& fileName) {
  TMidiIO song;
  if (!song.ReadFileFast(fileName)) return 0;
  return static_cast<uint32_t>(std::max(0, RoundHalfEven(song.SongLengthSec)));
}

// An arrangement-named file that begins "MThd" is a plain MIDI file, as the loader takes it. Read
// as the readers read: a FIFO or a device named like a song is no song and does not block.
bool StartsAsMidi(const std::string& fileName) {
  char head[4] = {0, 0, 0, 0};
  TReadFile file;
  return file.Open(fileName) && file.ReadAt(0, head, sizeof head) == sizeof head && std::string_view(head, 4) == "MThd";
}

}  // namespace

uint32_t GetDuration(const std::string& fileName) {
  if (IsArrangementFileName(fileName)) return StartsAsMidi(fileName) ? MidiFileLength(fileName) : ArrangementLengthSec(fileName);
  if (IsMp3FileName(fileName)) return GetMP3Duration(fileName);
  if (IsMidiFileName(fileName)) return MidiFileLength(fileName);
  return 0;
}

}  // namespace sv
