/*
 * Builds Standard MIDI File bytes in strings, from number encodings up to whole chunks and the
 * RIFF wrapper. TrackEncoder appends events to one growing buffer, and its methods return the
 * encoder so that calls can be chained. Its channel events pass through Channel and its meta
 * events through Meta, which keep the remembered status right. Events must be added in time order,
 * as each brings just its delta, and the caller adds the end of track.
 */
#include "song/smf_encoding.h"

namespace sv::smf {

// Collects 7-bit groups from the low end, then writes them from the high end with bit 7 set on all
// but the last: 200 becomes 81 48. The do loop makes 0 a single zero byte, and 32 bits need at
// most five groups.
void AppendVlq(std::string& out, uint32_t value) {
  char groups[5];
  int n = 0;
  do {
    groups[n++] = static_cast<char>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) out.push_back(static_cast<char>(groups[--n] | 0x80));
  out.push_back(groups[0]);
}

// Bits above the requested bytes are dropped; 500000 in 3 bytes is 07 A1 20.
void AppendBigEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Chunk(std::string_view id, std::string_view body) {
  // A longer id is cut, but a shorter one is not padded, so callers must pass four characters.
  std::string out(id.substr(0, 4));
  AppendBigEndian(out, static_cast<uint32_t>(body.size()), 4);
  out.append(body);
  return out;
}

std::string HeaderChunk(uint16_t format, uint16_t tracks, uint16_t division) {
  std::string body;
  AppendBigEndian(body, format, 2);
  AppendBigEndian(body, tracks, 2);
  AppendBigEndian(body, division, 2);
  return Chunk("MThd", body);
}

std::string RiffChunk(std::string_view id, std::string_view body) {
  std::string out(id.substr(0, 4));
  // The length leaves out the pad byte: a 5-byte body has length 5 but takes 14 bytes in all.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((body.size() >> shift) & 0xFF));
  out.append(body);
  if (body.size() % 2 != 0) out.push_back('\0');  // RIFF pads every chunk to an even size
  return out;
}

std::string WrapRmid(std::string_view smf, std::string_view chunksBefore) {
  // The outer length does count the inner pad: 5 SMF bytes and no other chunks give 4 + 14 = 18.
  return RiffChunk("RIFF", "RMID" + std::string(chunksBefore) + RiffChunk("data", smf));
}

TrackEncoder& TrackEncoder::Channel(uint32_t delta, uint8_t status, uint8_t d1, int d2) {
  AppendVlq(bytes_, delta);
  // The status byte is left out when it repeats the last one. The start value -1 matches no
  // status, so the first message carries its own.
  if (!running_ || status != lastStatus_) bytes_.push_back(static_cast<char>(status));
  lastStatus_ = status;
  bytes_.push_back(static_cast<char>(d1));
  if (d2 >= 0) bytes_.push_back(static_cast<char>(d2));
  return *this;
}

TrackEncoder& TrackEncoder::NoteOn(uint32_t delta, int channel, int key, int velocity) {
  return Channel(delta, static_cast<uint8_t>(0x90 | (channel & 15)), static_cast<uint8_t>(key), velocity);
}

TrackEncoder& TrackEncoder::NoteOff(uint32_t delta, int channel, int key) {
  return Channel(delta, static_cast<uint8_t>(0x80 | (channel & 15)), static_cast<uint8_t>(key), 0x40);
}

TrackEncoder& TrackEncoder::Control(uint32_t delta, int channel, int controller, int value) {
  return Channel(delta, static_cast<uint8_t>(0xB0 | (channel & 15)), static_cast<uint8_t>(controller), value);
}

TrackEncoder& TrackEncoder::Program(uint32_t delta, int channel, int program) {
  return Channel(delta, static_cast<uint8_t>(0xC0 | (channel & 15)), static_cast<uint8_t>(program));
}

TrackEncoder& TrackEncoder::Meta(uint32_t delta, uint8_t type, std::string_view data) {
  AppendVlq(bytes_, delta);
  bytes_.push_back('\xFF');
  bytes_.push_back(static_cast<char>(type));
  AppendVlq(bytes_, static_cast<uint32_t>(data.size()));
  bytes_.append(data);
  // Forces the next channel message to write its status byte, even if it equals the one before
  // this event.
  lastStatus_ = -1;
  return *this;
}

TrackEncoder& TrackEncoder::Tempo(uint32_t delta, uint32_t microsPerQuarter) {
  std::string data;
  AppendBigEndian(data, microsPerQuarter, 3);
  return Meta(delta, 0x51, data);
}

TrackEncoder& TrackEncoder::TimeSignature(uint32_t delta, int numerator, int denominatorExp, int clocks, int n32) {
  // The denominator is given as a power of two: 6/8 is passed as 6 and 3.
  const char data[4] = {static_cast<char>(numerator), static_cast<char>(denominatorExp), static_cast<char>(clocks),
                        static_cast<char>(n32)};
  return Meta(delta, 0x58, std::string_view(data, 4));
}

TrackEncoder& TrackEncoder::KeySignature(uint32_t delta, int sharpsFlats, int minor) {
  // Flats are negative and stored in two's complement, so three flats become FD.
  const char data[2] = {static_cast<char>(sharpsFlats), static_cast<char>(minor)};
  return Meta(delta, 0x59, std::string_view(data, 2));
}

TrackEncoder& TrackEncoder::XfChord(uint32_t delta, uint8_t root, uint8_t type, uint8_t bassRoot, uint8_t bassType) {
  const char data[7] = {0x43, 0x7B, 0x01, static_cast<char>(root), static_cast<char>(type),
                        static_cast<char>(bassRoot), static_cast<char>(bassType)};
  return Meta(delta, 0x7F, std::string_view(data, 7));
}

TrackEncoder& TrackEncoder::SysEx(uint32_t delta, std::string_view body) {
  AppendVlq(bytes_, delta);
  bytes_.push_back('\xF0');
  AppendVlq(bytes_, static_cast<uint32_t>(body.size()));
  bytes_.append(body);
  lastStatus_ = -1;
  return *this;
}

TrackEncoder& TrackEncoder::EndOfTrack(uint32_t delta) { return Meta(delta, 0x2F, {}); }

TrackEncoder& TrackEncoder::Raw(std::string_view bytes) {
  // No delta time is added; the bytes given must include it.
  bytes_.append(bytes);
  lastStatus_ = -1;
  return *this;
}

}  // namespace sv::smf
