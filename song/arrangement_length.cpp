#include "song/arrangement_length.h"

#include <algorithm>

#include "common/ini_file.h"
#include "common/rounding.h"
#include "song/arrangement_tracks.h"
#include "song/midi_io.h"

namespace sv {

uint32_t ArrangementLengthSec(const std::string& fileName) {
  TIniFile arr;
  if (!arr.LoadFromFile(fileName)) return 0;
  const int32_t stored = arr.ReadInteger("MainSet", "Length", 0);
  if (stored > 0) return static_cast<uint32_t>(stored);

  const int32_t tracks = arr.ReadInteger("MainSet", "NumTracks", 0);
  const int32_t ppqn = arr.ReadInteger("MainSet", "PPQN", 0);
  if (tracks <= 0 || tracks > kMaxTracks || ppqn <= 0 || ppqn > 0x7FFF) return 0;
  // A song of its own: the events and the tempo map only, no analysis (which fills the
  // program-wide channel tables).
  TMidiIO song;
  song.PPQN = ppqn;
  song.LyricsNote = static_cast<uint8_t>(std::clamp(arr.ReadInteger("MainSet", "LyricsNote", 255), 0, 255));
  ReadArrangementTracks(arr, tracks, song);
  if (song.MidiTempo == 0) song.MidiTempo = 500000;
  if (song.BarSize == 0) song.BarSize = 4;
  return static_cast<uint32_t>(std::max(0, RoundHalfEven(song.GetSongLengthSec())));
}

}  // namespace sv
