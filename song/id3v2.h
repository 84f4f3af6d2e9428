#pragma once
// TID3v2: the ID3v2 tag (versions 2.2 to 2.4) at the start of an MP3 file: the common text frames and
// the synchronized lyrics frame SYLT, whose entries are the karaoke lyrics (content type 1) or the
// chord names (content type 5) of an MP3 song. Texts come out as UTF-8.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/records.h"

namespace sv {

// The 10-byte frame header of versions 2.3 and 2.4 as stored in the file.
struct FrameHeaderNew {
  std::string ID;      // 4 characters
  uint32_t Size = 0;   // the four size bytes read big-endian (synchsafe in 2.4)
  uint16_t Flags = 0;  // first flag byte in the low half, second in the high half
};

using TMP3LyricsList = std::vector<TMP3Lyrics>;

struct TTagSYLT {
  uint8_t TextEncoding = 0;
  std::string Language;  // 3 characters
  uint8_t TimeFormat = 0;
  uint8_t ContentType = 0;
  FrameHeaderNew Head;
  // A list exists only when a SYLT frame of its content type was read.
  std::optional<TMP3LyricsList> TextContent;    // content type 1
  std::optional<TMP3LyricsList> ChordsContent;  // content type 5
};

// Decodes a string of ID3 text encoding 0 (Latin-1), 1 (UTF-16 with byte-order mark), 2 (UTF-16
// big-endian) or 3 (UTF-8) that starts at data[pos], up to its terminator (one zero byte, or an aligned
// zero code unit for the UTF-16 encodings). pos moves past the terminator. Returns false when the data
// end before a terminator (pos then stands at the end and text holds what was decoded).
bool DecodeId3String(std::string_view data, size_t& pos, uint8_t encoding, std::string& text);

class TID3v2 {
 public:
  // Reads the tag of the file. True when the first 10 bytes could be read, whether or not a tag is
  // present (FExists tells that); false with the reason in the debug output otherwise.
  bool ReadFromFile(const std::string& fileName);
  // The same from any seekable stream (its whole length is the file).
  bool ReadFromStream(std::istream& in);

  bool FExists = false;
  uint8_t FVersionID = 0;
  uint32_t FSize = 0;
  std::string FTitle, FArtist, FAlbum;
  uint16_t FTrack = 0;
  std::string FTrackString, FYear, FGenre, FComment, FComposer, FEncoder, FCopyright, FLanguage, FLink,
      FTSIZ;
  TTagSYLT SYLT;
};

// The texts of the read-only tag viewer.
struct TMP3TagView {
  std::string edVersion, edTitle, edArtist, edAlbum, edEncoder, edLyrics;
};
TMP3TagView MakeTagView(const TID3v2& tag);

}  // namespace sv
