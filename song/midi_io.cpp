/*
 * Decodes XF chord events, keeps the song's text store within bounds, appends track events and
 * tears the song down. XfChordOf names a chord through ChordTypeName, so the order of the name
 * table must match the type byte. An unknown type still yields a chord, with an empty name.
 */
#include "song/midi_io.h"

namespace sv {

const std::array<const char*, 35> ChordTypeNames = {
    "Maj",     "Maj6",    "Maj7",  "Maj7#11", "Maj9",    "Maj7+9", "Maj6+9", "aug",  "min",
    "min6",    "min7",    "min7b5", "min9",   "min7+9",  "min7+11", "minMaj7", "minMaj7+9", "dim",
    "dim7",    "7th",     "7sus4", "7b5",     "7+9",     "7#11",   "7+13",   "7+b9", "7+b13",
    "7#9",     "Maj7aug", "7aug",  "1+8",     "1+5",     "sus4",   "1+2+5",  "cc"};

std::string ChordTypeName(int type) {
  if (type < 0 || type >= static_cast<int>(ChordTypeNames.size())) return {};
  return ChordTypeNames[static_cast<size_t>(type)];
}

std::string DefaultTrackName(int n) { return "Track " + std::to_string(n); }

std::unique_ptr<TChord> XfChordOf(const std::vector<uint8_t>& d) {
  if (d.size() != 7 || d[0] != 0x43 || d[1] != 0x7B || d[2] != 0x01) return nullptr;
  // The root byte: the letter in the low three bits, the accidental (3 natural) in bits 4 to 6.
  static constexpr int kLetter[8] = {0, 0, 2, 4, 5, 7, 9, 11};
  const int accidental = (d[3] >> 4) & 7;
  const int shift = accidental <= 6 ? accidental - 3 : 0;
  auto chord = std::make_unique<TChord>();
  chord->ct = static_cast<int8_t>(d[4]);
  chord->x1 = ChordTypeName(d[4]);
  // Adding 12 before the second modulo keeps flattened roots in 0 to 11: byte 0x21 gives letter 0
  // and shift -1, hence 11.
  chord->nn1 = static_cast<int8_t>(((kLetter[d[3] & 7] + shift) % 12 + 12) % 12);
  chord->nn2 = -1;
  return chord;
}

TMidiIO::TMidiIO() = default;

// Members free themselves: tracks own their events, GeneratedEvents the beats and the song end,
// NoteDataOwner the voice records.
TMidiIO::~TMidiIO() {
  // The list points at events owned elsewhere, so it is emptied while they still exist.
  MEvents.Clear();
  NoteDataOwner.reset();
}

std::string TMidiIO::GetMessage(int64_t pointr) const {
  // Comparing at 64 bits keeps the narrowing cast below from wrapping a large index.
  if (pointr < 0 || pointr >= TextMessages.Count()) return "??";
  return TextMessages.Get(static_cast<int>(pointr));
}

void TMidiIO::SetMessage(int64_t pointr, const std::string& txt) {
  if (pointr < 0 || pointr >= TextMessages.Count()) return;
  TextMessages.Put(static_cast<int>(pointr), txt);
}

PTrackDataRec TMidiIO::AppendEvent(int track, const TrackDataRec& e) {
  auto& data = TrackInfo.at(static_cast<size_t>(track)).Data;
  // Each event has its own allocation, so returned pointers survive growth of the vector.
  data.push_back(std::make_unique<TrackDataRec>(e));
  return data.back().get();
}

}  // namespace sv
