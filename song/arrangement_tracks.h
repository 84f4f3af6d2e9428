#pragma once
// The [MidiTrack<n>] sections of an arrangement: every track's events as 12-byte records with
// their payloads, hex-coded in blocks of about 4 KB. Pure song work: no analysis, no program state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

class TIniFile;
class TMidiIO;

constexpr size_t kArrRecordSize = 12;
constexpr size_t kArrBlockBytes = 4096;

std::string HexEncode(std::string_view bytes);
// Two hex digits per byte, either case; false for an odd length or another character.
bool HexDecode(std::string_view text, std::string& bytes);

// Erases and writes [MidiTrack1] .. [MidiTrack<numMiditracks>].
void WriteArrangementTracks(const TMidiIO& song, TIniFile& arr);

// Empties the song's event data and reads tracks 1..numTracks into it (LyricsNote must already
// be the song's). Records that fail a check are skipped, damaged blocks left out; lyrics are
// collected, note offs rebuilt, lastNoteEnd set from the notes.
void ReadArrangementTracks(const TIniFile& arr, int numTracks, TMidiIO& song);

}  // namespace sv
