#pragma once
// Standard MIDI files written in code for the reader's tests: a header, tracks built from events
// (end of track added), raw chunks for damaged files, and RIFF RMID wrapping.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "common/testsupport/test_support.h"
#include "song/midi_io.h"
#include "song/smf_encoding.h"

namespace sv::test {

using smf::TrackEncoder;

class SmfBuilder {
 public:
  explicit SmfBuilder(uint16_t format = 1, uint16_t division = 96) : format_(format), division_(division) {}

  // A track that gets its end-of-track event when the file is built.
  TrackEncoder& Track(bool runningStatus = false);
  // A chunk body as it stands, under the given id.
  SmfBuilder& RawChunk(std::string_view body, std::string_view id = "MTrk");
  // Bytes between chunks (junk the reader must skip).
  SmfBuilder& Between(std::string_view bytes);
  // The header's track count, when it should differ from the tracks given.
  SmfBuilder& DeclareTracks(uint16_t count);

  std::string Bytes() const;
  std::string Rmid(std::string_view chunksBefore = {}) const { return smf::WrapRmid(Bytes(), chunksBefore); }

 private:
  struct Part {
    TrackEncoder track;
    std::string raw;
    bool isTrack;
  };
  uint16_t format_, division_;
  int declared_ = -1;
  int tracks_ = 0;
  std::deque<Part> parts_;
};

// Writes the bytes to a private file and reads it; the song keeps the file's name.
bool ReadSmfBytes(TMidiIO& song, std::string_view bytes, bool fast = false);

// The bytes of a meta event's data or a SysEx body as a string.
inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace sv::test
