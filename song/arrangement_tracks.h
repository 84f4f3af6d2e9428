#pragma once
// The [MidiTrack<n>] sections of an arrangement: every track's events as 12-byte records with
// their payloads, hex-coded in blocks of about 4 KB. Pure song work: no analysis, no program state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/records.h"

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

// A program change read with another program chosen for it than its own: a record keeps the
// event's program in its Note byte and the chosen one in Len.
struct TArrProgramChoice {
  PTrackDataRec Event = nullptr;
  int Channel = -1;
  uint8_t Program = 0;
};

// Empties the song's event data and reads tracks 1..numTracks into it (LyricsNote must already
// be the song's). Records that fail a check are skipped, damaged blocks left out; lyrics are
// collected, note offs rebuilt, lastNoteEnd set from the notes. A track named in its section
// (not by the MIDI reader's default) gets its track-name event at tick 0, as a MIDI file holds
// it; an empty track keeps its name too (a first track may hold only the song's title). Returns
// the programs chosen, which the channels' program lists take after the analysis.
std::vector<TArrProgramChoice> ReadArrangementTracks(const TIniFile& arr, int numTracks, TMidiIO& song);

// Each chosen program into its channel's program list (the analysis built the lists from the
// events' own programs).
void ApplyProgramChoices(TMidiIO& song, const std::vector<TArrProgramChoice>& choices);

}  // namespace sv
