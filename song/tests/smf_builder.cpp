/*
 * Collects the chunks of a MIDI file in call order and turns them into bytes only when Bytes is
 * called. ReadSmfBytes passes such bytes through a temporary file, since the reader takes a path.
 */
#include "song/tests/smf_builder.h"

namespace sv::test {

TrackEncoder& SmfBuilder::Track(bool runningStatus) {
  ++tracks_;
  parts_.push_back({TrackEncoder(runningStatus), {}, true});
  // The deque keeps this reference valid when later parts are added, so several tracks can be
  // filled in turn.
  return parts_.back().track;
}

SmfBuilder& SmfBuilder::RawChunk(std::string_view body, std::string_view id) {
  if (id == "MTrk") ++tracks_;
  parts_.push_back({TrackEncoder(), smf::Chunk(id, body), false});
  return *this;
}

SmfBuilder& SmfBuilder::Between(std::string_view bytes) {
  parts_.push_back({TrackEncoder(), std::string(bytes), false});
  return *this;
}

SmfBuilder& SmfBuilder::DeclareTracks(uint16_t count) {
  declared_ = count;
  return *this;
}

std::string SmfBuilder::Bytes() const {
  std::string out = smf::HeaderChunk(format_, static_cast<uint16_t>(declared_ >= 0 ? declared_ : tracks_), division_);
  for (const Part& p : parts_) {
    if (!p.isTrack) {
      out += p.raw;
      continue;
    }
    // A copy gets the end event, so the stored track stays open and Bytes can be called again.
    TrackEncoder t = p.track;
    t.EndOfTrack();
    out += t.Chunk();
  }
  return out;
}

bool ReadSmfBytes(TMidiIO& song, std::string_view bytes, bool fast) {
  TempDir dir;
  const auto path = dir / "song.mid";
  WriteWholeFile(path, bytes);
  return fast ? song.ReadFileFast(path.string()) : song.ReadFile(path.string());
}

}  // namespace sv::test
