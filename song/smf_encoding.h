#pragma once
// Byte encoding of Standard MIDI files: variable-length quantities, chunks, the header, track
// events with optional running status, and the RIFF RMID wrapper. The test builder and the demo
// song generator share it, so fixtures and the shipped song are encoded one way.
#include <cstdint>
#include <string>
#include <string_view>

namespace sv::smf {

void AppendVlq(std::string& out, uint32_t value);
void AppendBigEndian(std::string& out, uint32_t value, int bytes);

// A chunk: 4-character id, 32-bit big-endian length, body.
std::string Chunk(std::string_view id, std::string_view body);
std::string HeaderChunk(uint16_t format, uint16_t tracks, uint16_t division);
// A RIFF chunk: 4-character id, 32-bit little-endian length, body, a pad byte after an odd body.
std::string RiffChunk(std::string_view id, std::string_view body);
// "RIFF" size "RMID", any chunks given (such as a LIST), then "data" size and the SMF bytes.
std::string WrapRmid(std::string_view smf, std::string_view chunksBefore = {});

// The two data bytes of an XF chord: root letter (1 C .. 7 B) in the low bits, the accidental
// (0 three flats .. 3 natural .. 6 three sharps) in bits 4 to 6.
inline uint8_t XfChordRoot(int letter, int accidental) {
  return static_cast<uint8_t>((accidental & 7) << 4 | (letter & 7));
}

// Events of one track, each with its delta time. Running status is used for channel messages
// when enabled; meta and system-exclusive events cancel it.
class TrackEncoder {
 public:
  explicit TrackEncoder(bool runningStatus = false) : running_(runningStatus) {}

  // A channel message; d2 < 0 for the one-data-byte kinds (program change, channel pressure).
  TrackEncoder& Channel(uint32_t delta, uint8_t status, uint8_t d1, int d2 = -1);
  TrackEncoder& NoteOn(uint32_t delta, int channel, int key, int velocity);
  TrackEncoder& NoteOff(uint32_t delta, int channel, int key);
  TrackEncoder& Control(uint32_t delta, int channel, int controller, int value);
  TrackEncoder& Program(uint32_t delta, int channel, int program);

  TrackEncoder& Meta(uint32_t delta, uint8_t type, std::string_view data);
  TrackEncoder& Text(uint32_t delta, uint8_t type, std::string_view text) { return Meta(delta, type, text); }
  TrackEncoder& TrackName(uint32_t delta, std::string_view name) { return Meta(delta, 3, name); }
  TrackEncoder& Tempo(uint32_t delta, uint32_t microsPerQuarter);
  TrackEncoder& TimeSignature(uint32_t delta, int numerator, int denominatorExp, int clocks = 24, int n32 = 8);
  TrackEncoder& KeySignature(uint32_t delta, int sharpsFlats, int minor);
  // XF chord: sequencer-specific 43 7B 01 cr ct bn bt.
  TrackEncoder& XfChord(uint32_t delta, uint8_t root, uint8_t type, uint8_t bassRoot = 0x7F, uint8_t bassType = 0);
  // F0, the length, then the body (which should end in F7).
  TrackEncoder& SysEx(uint32_t delta, std::string_view body);
  TrackEncoder& EndOfTrack(uint32_t delta = 0);
  // Bytes as they stand (malformed input); cancels running status.
  TrackEncoder& Raw(std::string_view bytes);

  const std::string& Bytes() const { return bytes_; }
  std::string Chunk() const { return smf::Chunk("MTrk", bytes_); }

 private:
  bool running_;
  int lastStatus_ = -1;
  std::string bytes_;
};

}  // namespace sv::smf
