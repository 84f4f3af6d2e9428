#pragma once
// Synchronized lyrics and chords of a rendered song, added to an MP3 file's ID3v2 tag as SYLT frames.
#include <cstdint>
#include <string>
#include <vector>

namespace sv {

struct TLyricsX {
  std::string Text;  // UTF-8; a single line feed marks a line break
  uint32_t Time = 0; // milliseconds from the start of the file
};

// The SYLT frames (header and content) for the lyrics and, when there are any, the chords.
std::string BuildSyltFrames(const std::vector<TLyricsX>& lyrics, const std::vector<TLyricsX>& chords);

// Rewrites the MP3 file with the frames appended to its ID3v2 tag (through a temporary file beside
// it, renamed over it). Nothing happens without lyrics; on any failure the file stays as it was and
// error says why.
bool InsertSyncedLyrics(const std::string& mp3File, const std::vector<TLyricsX>& lyrics,
                        const std::vector<TLyricsX>& chords, std::string& error);

}  // namespace sv
