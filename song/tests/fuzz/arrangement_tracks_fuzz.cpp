// libFuzzer entry for the track sections of arrangements: any text, read as the whole INI file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/ini_file.h"
#include "song/arrangement_tracks.h"
#include "song/midi_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sv::TIniFile arr;
  if (!arr.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  sv::TMidiIO song;
  song.LyricsNote = static_cast<uint8_t>(arr.ReadInteger("MainSet", "LyricsNote", 255));
  sv::ReadArrangementTracks(arr, arr.ReadInteger("MainSet", "NumTracks", 0), song);
  // Every kept record needs 12 bytes, and hex text two characters per byte.
  size_t events = 0;
  for (const auto& t : song.TrackInfo) events += t.Data.size();
  if (events > size / 12 + 1) __builtin_trap();
  // Texts and names keep the bound of a song's texts (a Windows-1252 byte is at most 3 UTF-8 bytes).
  for (const auto& t : song.TrackInfo)
    if (t.TrName.size() > sv::TMidiIO::kMaxTextBytes) __builtin_trap();
  for (const auto& m : song.TextMessages.L)
    if (m.Text.size() > 3 * sv::TMidiIO::kMaxTextBytes) __builtin_trap();
  return 0;
}
