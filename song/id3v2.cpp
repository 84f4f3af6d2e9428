#include "song/id3v2.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <istream>

#include "common/codepage.h"
#include "common/debug_out.h"
#include "common/read_file.h"

namespace sv {
namespace {

constexpr size_t kHeaderSize = 10;
constexpr size_t kV22FrameLimit = 500;  // version 2.2 frames are read into a buffer of this size

enum FrameIndex : size_t {
  kTitle, kArtist, kAlbum, kTrack, kYear, kGenre, kComment, kComposer, kEncoder, kCopyright,
  kLanguage, kLink, kRecordingTime, kOrigArtist, kContentGroup, kOrigAlbum, kSize, kSylt, kFrameCount
};

struct FrameId {
  const char* v23;  // versions 2.3 and 2.4
  const char* v22;  // version 2.2; empty when that version has no such frame
};

constexpr std::array<FrameId, kFrameCount> kFrameIds = {{
    {"TIT2", "TT2"}, {"TPE1", "TP1"}, {"TALB", "TAL"}, {"TRCK", "TRK"}, {"TYER", "TYE"},
    {"TCON", "TCO"}, {"COMM", "COM"}, {"TCOM", "TCM"}, {"TENC", "TEN"}, {"TCOP", "TCR"},
    {"TLAN", "TLA"}, {"WXXX", "WXX"}, {"TDRC", "TOR"}, {"TOPE", "TOA"}, {"TIT1", "TT1"},
    {"TOAL", "TOT"}, {"TSIZ", "TSI"}, {"SYLT", ""},
}};

uint32_t BigEndian(const unsigned char* p, size_t n) {
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// 7 bits per byte; a byte with its top bit set (not valid in a synchsafe number) is still added in.
uint32_t Synchsafe(const unsigned char* p) {
  return (uint32_t{p[0]} << 21) + (uint32_t{p[1]} << 14) + (uint32_t{p[2]} << 7) + p[3];
}

bool IsWideEncoding(uint8_t encoding) { return encoding == 1 || encoding == 2; }

// Appends the UTF-8 text of bytes[begin, end) taken as UTF-8; malformed sequences become U+FFFD so
// that a hostile tag cannot hand malformed UTF-8 to the rest of the program.
void AppendCheckedUtf8(std::string& out, std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    size_t len = b0 < 0x80 ? 1 : b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3
                 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool ok = len > 0 && i + len <= bytes.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      ok = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    AppendUtf8(out, ok ? cp : 0xFFFD);
    i += ok ? len : 1;
  }
}

// Blanks and control characters at either end go (the values are padded and zero-terminated).
std::string Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// The first n characters of a UTF-8 text.
std::string FirstChars(const std::string& s, size_t n) {
  size_t i = 0;
  for (size_t count = 0; i < s.size() && count < n; ++count) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}

// A stored frame value: its text encoding byte followed by the rest of the frame data.
struct FrameValue {
  bool present = false;
  uint8_t encoding = 0;
  std::string data;
};

// The text of a plain text frame: decoded up to its terminator and trimmed.
std::string TextOf(const FrameValue& v) {
  if (!v.present) return {};
  std::string text;
  size_t pos = 1;
  DecodeId3String(v.data, pos, v.encoding, text);
  return Trimmed(text);
}

// The text after a description (COMM after its language, WXXX directly after the encoding byte).
// A link is always Latin-1, whatever encoding its description uses.
std::string TextAfterDescription(const FrameValue& v, size_t descriptionStart, bool latin1Text) {
  if (!v.present || v.data.size() < descriptionStart) return {};
  std::string description, text;
  size_t pos = descriptionStart;
  if (!DecodeId3String(v.data, pos, v.encoding, description)) return {};
  DecodeId3String(v.data, pos, latin1Text ? 0 : v.encoding, text);
  return Trimmed(text);
}

uint16_t TrackNumber(const std::string& text) {
  const std::string number = text.substr(0, text.find('/'));
  int value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || end != number.data() + number.size() || value < 0 || value > 0xFFFF) return 0;
  return static_cast<uint16_t>(value);
}

std::string GenreOf(std::string text) {
  const size_t close = text.rfind(')');
  if (close != std::string::npos) text.erase(0, close + 1);
  return text;
}

// The reading state of one tag.
class TagReader {
 public:
  TagReader(std::istream& in, uint64_t fileSize, uint32_t tagSize, uint8_t version)
      : in_(in), fileSize_(fileSize), tagSize_(tagSize), version_(version) {}

  void ReadFrames() {
    uint64_t pos = kHeaderSize;
    while (pos < tagSize_ && pos < fileSize_) {
      if (!(version_ == 2 ? ReadFrameV22(pos) : ReadFrameV23(pos))) break;
    }
  }

  std::array<FrameValue, kFrameCount> frames;
  TTagSYLT sylt;

 private:
  // Reads n bytes at pos; false on a short read.
  bool ReadAt(uint64_t pos, size_t n, std::string& out) {
    out.assign(n, '\0');
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(pos));
    in_.read(out.data(), static_cast<std::streamsize>(n));
    return in_.gcount() == static_cast<std::streamsize>(n);
  }

  // Reads the first `keep` bytes of a frame's data. The whole frame must lie within the file;
  // anything else ends the frame reading.
  bool ReadData(uint64_t pos, uint64_t size, uint64_t keep, std::string& out, const std::string& id) {
    if (size > fileSize_ - std::min(pos, fileSize_)) {
      DebugOutFmt("ID3v2: frame %s of %llu bytes runs past the end of the file", id.c_str(),
                  static_cast<unsigned long long>(size));
      return false;
    }
    return ReadAt(pos, static_cast<size_t>(std::min(size, keep)), out);
  }

  bool ReadFrameV23(uint64_t& pos) {
    std::string header;
    if (!ReadAt(pos, kHeaderSize, header)) return false;
    const auto* h = reinterpret_cast<const unsigned char*>(header.data());
    if (h[0] < 'A' || h[0] > 'Z') return false;
    FrameHeaderNew head;
    head.ID = header.substr(0, 4);
    head.Size = BigEndian(h + 4, 4);
    head.Flags = static_cast<uint16_t>(h[8] | (h[9] << 8));
    const uint64_t size = version_ == 4 ? Synchsafe(h + 4) : head.Size;
    std::string data;
    if (!ReadData(pos + kHeaderSize, size, size, data, head.ID)) return false;
    pos += kHeaderSize + size;
    if (head.ID == "SYLT") {
      ParseSylt(data, head);
    } else if ((head.Flags & 0x8000) == 0) {  // a compressed 2.3 frame is skipped
      Store(head.ID, std::move(data));
    }
    return true;
  }

  bool ReadFrameV22(uint64_t& pos) {
    std::string header;
    if (!ReadAt(pos, 6, header)) return false;
    const auto* h = reinterpret_cast<const unsigned char*>(header.data());
    if (h[0] < 'A' || h[0] > 'Z') return false;
    const std::string id = header.substr(0, 3);
    const uint64_t size = BigEndian(h + 3, 3);
    std::string data;
    if (!ReadData(pos + 6, size, kV22FrameLimit, data, id)) return false;
    pos += 6 + size;
    Store(id, std::move(data));
    return true;
  }

  // Keeps the first frame of each supported id; texts in an unknown encoding are ignored.
  void Store(const std::string& id, std::string&& data) {
    if (data.empty() || static_cast<unsigned char>(data[0]) > 3) return;
    for (size_t i = 0; i < kSylt; ++i) {
      const char* wanted = version_ == 2 ? kFrameIds[i].v22 : kFrameIds[i].v23;
      if (id != wanted || frames[i].present) continue;
      frames[i].present = true;
      frames[i].encoding = static_cast<uint8_t>(data[0]);
      frames[i].data = std::move(data);
      return;
    }
  }

  void ParseSylt(const std::string& data, const FrameHeaderNew& head) {
    if (data.size() < 6) return;
    const auto* d = reinterpret_cast<const unsigned char*>(data.data());
    sylt.TextEncoding = d[0];
    sylt.Language = data.substr(1, 3);
    sylt.TimeFormat = d[4];
    sylt.ContentType = d[5];
    sylt.Head = head;
    std::optional<TMP3LyricsList>* list = d[5] == 1 ? &sylt.TextContent
                                          : d[5] == 5 ? &sylt.ChordsContent : nullptr;
    if (list == nullptr) return;
    list->emplace();
    // The content descriptor names the lyrics ("Lyrics", often): the entries follow it.
    size_t pos = 6;
    std::string descriptor;
    if (!DecodeId3String(data, pos, sylt.TextEncoding, descriptor)) return;
    while (pos < data.size()) {
      TMP3Lyrics entry;
      // An entry without its terminator or with a cut-off time stamp ends the list.
      if (!DecodeId3String(data, pos, sylt.TextEncoding, entry.Text) || pos >= data.size()) return;
      // A time stamp below 2^24 ms begins with a zero byte; anything else is the next text.
      if (d[pos] == 0) {
        if (data.size() - pos < 4) return;
        entry.Time = BigEndian(d + pos, 4);
        pos += 4;
      }
      (*list)->push_back(std::move(entry));
    }
  }

  std::istream& in_;
  uint64_t fileSize_;
  uint32_t tagSize_;
  uint8_t version_;
};

}  // namespace

bool DecodeId3String(std::string_view data, size_t& pos, uint8_t encoding, std::string& text) {
  text.clear();
  pos = std::min(pos, data.size());
  if (!IsWideEncoding(encoding)) {
    const size_t end = data.find('\0', pos);
    const std::string_view bytes =
        data.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (encoding == 3) {
      AppendCheckedUtf8(text, bytes);
    } else {
      for (char c : bytes) AppendUtf8(text, static_cast<unsigned char>(c));
    }
    pos = end == std::string_view::npos ? data.size() : end + 1;
    return end != std::string_view::npos;
  }
  // UTF-16: big-endian for encoding 2, little-endian for encoding 1 unless its mark says otherwise.
  bool bigEndian = encoding == 2;
  bool first = true;
  char32_t high = 0;  // a pending high surrogate
  while (data.size() - pos >= 2) {
    const auto b0 = static_cast<unsigned char>(data[pos]);
    const auto b1 = static_cast<unsigned char>(data[pos + 1]);
    pos += 2;
    if (first && ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE))) {
      bigEndian = b0 == 0xFE;
      first = false;
      continue;
    }
    first = false;
    const char32_t unit = bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0;
    if (high != 0 && (unit < 0xDC00 || unit > 0xDFFF)) {
      AppendUtf8(text, 0xFFFD);
      high = 0;
    }
    if (unit == 0) return true;
    if (unit == 0xFEFF) continue;  // a stray byte-order mark
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      AppendUtf8(text, high != 0 ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD);
      high = 0;
    } else {
      AppendUtf8(text, unit);
    }
  }
  if (high != 0) AppendUtf8(text, 0xFFFD);
  pos = data.size();
  return false;
}

bool TID3v2::ReadFromFile(const std::string& fileName) {
  TReadFile file;
  if (!file.Open(fileName)) {
    *this = TID3v2();
    DebugOut("ID3v2: " + file.Error());
    return false;
  }
  TReadFileStreamBuf buffer(file);
  std::istream in(&buffer);
  return ReadFromStream(in);
}

bool TID3v2::ReadFromStream(std::istream& in) {
  *this = TID3v2();
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  in.seekg(0);
  if (end < 0) {
    DebugOut("ID3v2: the file cannot be read");
    return false;
  }
  std::string header(kHeaderSize, '\0');
  if (!in.read(header.data(), kHeaderSize)) {
    DebugOut("ID3v2: the file is shorter than a tag header");
    return false;
  }
  const auto fileSize = static_cast<uint64_t>(end);
  if (header.compare(0, 3, "ID3") != 0) return true;
  const auto* h = reinterpret_cast<const unsigned char*>(header.data());
  FExists = true;
  FVersionID = h[3];
  uint64_t size = Synchsafe(h + 6);
  if (h[5] & 0x10) size += kHeaderSize;  // footer present
  if (size > fileSize) {
    DebugOut("ID3v2: the tag size exceeds the file");
    size = 0;
  }
  FSize = static_cast<uint32_t>(size);
  if (FVersionID < 2 || FVersionID > 4 || FSize == 0) return true;

  TagReader reader(in, fileSize, FSize, FVersionID);
  reader.ReadFrames();
  const auto text = [&](FrameIndex i) { return TextOf(reader.frames[i]); };
  const auto either = [&](FrameIndex i, FrameIndex fallback) {
    std::string s = text(i);
    return s.empty() ? text(fallback) : s;
  };
  FTitle = either(kTitle, kContentGroup);
  FArtist = either(kArtist, kOrigArtist);
  FAlbum = either(kAlbum, kOrigAlbum);
  FTrackString = text(kTrack);
  FTrack = TrackNumber(FTrackString);
  FYear = text(kYear);
  if (FYear.empty()) FYear = FirstChars(text(kRecordingTime), 4);
  FGenre = GenreOf(text(kGenre));
  FComment = TextAfterDescription(reader.frames[kComment], 4, false);
  FComposer = text(kComposer);
  FEncoder = text(kEncoder);
  FCopyright = text(kCopyright);
  FLanguage = text(kLanguage);
  FLink = TextAfterDescription(reader.frames[kLink], 1, true);
  FTSIZ = text(kSize);
  SYLT = std::move(reader.sylt);
  return true;
}

TMP3TagView MakeTagView(const TID3v2& tag) {
  return {"2." + std::to_string(tag.FVersionID), tag.FTitle, tag.FArtist, tag.FAlbum, tag.FEncoder,
          tag.SYLT.TextContent ? "Yes" : "No"};
}

}  // namespace sv
