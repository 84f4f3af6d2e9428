/*
 * Turns playlist bytes into lines and back, and decides which paths and names are acceptable.
 * Reading goes from ReadPlaylistFile through DecodePlaylistBytes to ParsePlaylistText, which
 * splits the text itself; FormatPlaylistText produces text that this parser reads as the current
 * format. CheckPlaylistEntry judges a stored path, while PlaylistFilePath and ListPlaylistFiles
 * share the rules for names. The functions keep no state between calls.
 */
#include "browser/playlist_file.h"

#include <QStringDecoder>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "browser/file_lists.h"
#include "common/codepage.h"
#include "common/path_limits.h"
#include "common/read_file.h"

namespace sv {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr size_t kMaxFieldBytes = 256;  // a line's length and date beside its path

// Decodes with Qt's converter; false when the bytes are not valid in that encoding.
bool Decode(QStringConverter::Encoding encoding, std::string_view bytes, std::string& out) {
  // Stateless makes a sequence cut off at the end an error, so UTF-16 text with an odd byte count
  // is refused. The output is written only on success.
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (decoder.hasError()) return false;
  out = text.toStdString();
  return true;
}

}  // namespace

bool ReadPlaylistFile(const std::string& path, std::string& bytes, std::string& error) {
  return ReadRegularFile(path, kMaxPlaylistBytes, bytes, error);
}

std::string DecodePlaylistBytes(std::string_view bytes) {
  std::string out;
  // After a UTF-8 mark the rest must still pass the validity check below. Bytes with a UTF-16 mark
  // that fail to decode end as Windows-1252, since 0xFF and 0xFE never occur in UTF-8.
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  else if (bytes.starts_with(kUtf16LeBom) && Decode(QStringConverter::Utf16LE, bytes.substr(2), out)) return out;
  else if (bytes.starts_with(kUtf16BeBom) && Decode(QStringConverter::Utf16BE, bytes.substr(2), out)) return out;
  if (Decode(QStringConverter::Utf8, bytes, out)) return out;
  return Cp1252ToUtf8(bytes);
}

std::vector<std::string> SplitPlaylistLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // CR LF counts as one line end: "a\r\nb\n\nc" gives "a", "b", "" and "c".
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::vector<TPlaylistLine> ParsePlaylistText(std::string_view text) {
  const std::vector<std::string> lines = SplitPlaylistLines(text);
  std::vector<TPlaylistLine> out;
  if (lines.empty()) return out;
  const bool current = std::count(lines.front().begin(), lines.front().end(), '<') >= 2;
  for (const std::string& line : lines) {
    TPlaylistLine l;
    if (line.size() > kMaxPathBytes + kMaxFieldBytes) {
      l.Path = line.substr(0, kMaxPathBytes);
      out.push_back(std::move(l));
      continue;
    }
    const size_t last = line.rfind('<');
    // With last at 0, last - 1 would wrap to npos and the search would find the same "<" again.
    const size_t second = last == std::string::npos || last == 0 ? std::string::npos : line.rfind('<', last - 1);
    if (!current) {
      l.Path = line;
    } else if (second != std::string::npos) {
      // "/m/a<b.mid<3:05<D" gives the path "/m/a<b.mid", the length "3:05" and the date "D".
      l.Path = line.substr(0, second);
      l.LengthText = line.substr(second + 1, last - second - 1);
      l.DateText = line.substr(last + 1);
      l.HasFields = true;
    } else {
      l.Path = line.substr(0, line.find('<'));
    }
    out.push_back(std::move(l));
  }
  return out;
}

std::string FormatPlaylistText(const std::vector<TPlaylistLine>& lines) {
  std::string out;
  // Both "<" are written even for empty fields, as in "/a.mid<<", so the first line marks the file
  // as the current format when it is read again.
  for (const TPlaylistLine& l : lines) out += l.Path + "<" + l.LengthText + "<" + l.DateText + "\r\n";
  return out;
}

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, the bytes of UTF-8 letters beyond ASCII are negative and would pass
    // for control characters without the cast.
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

TEntryCheck CheckPlaylistEntry(const std::string& path) {
  if (!IsPathLength(path)) return TEntryCheck::TooLong;
  if (path.empty() || path.front() != '/') return TEntryCheck::NotAbsolute;
  if (!IsSongFile(path)) return TEntryCheck::NotASong;
  // This check precedes c_str(), because an embedded NUL would cut the path short and let stat
  // look at another file.
  if (HasControlCharacter(path)) return TEntryCheck::ControlCharacter;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return TEntryCheck::Missing;
  if (!S_ISREG(st.st_mode)) return TEntryCheck::NotARegularFile;
  if (::access(path.c_str(), R_OK) != 0) return TEntryCheck::Unreadable;
  return TEntryCheck::Ok;
}

bool IsValidPlaylistName(std::string_view name) {
  if (name.empty() || name.front() == '.' || HasControlCharacter(name)) return false;
  return name.find_first_of("/\\:") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

bool HasPlaylistExt(std::string_view fileName) {
  return fileName.size() >= kPlaylistExt.size() && LowerAZ(fileName.substr(fileName.size() - kPlaylistExt.size())) == kPlaylistExt;
}

std::string PlaylistFilePath(const std::string& dataPath, const std::string& fileName) {
  // "Mix" becomes "Mix.plst" and "Mix.PLST" stays as it is. An empty name becomes ".plst" and is
  // refused below for its leading dot.
  const std::string name = HasPlaylistExt(fileName) ? fileName : fileName + std::string(kPlaylistExt);
  if (!IsValidPlaylistName(name) || dataPath.empty()) return {};
  const std::string folder = CleanPath(dataPath);
  const std::string path = folder + (folder == "/" ? "" : "/") + name;
  if (FolderOf(CleanPath(path)) != (folder == "/" ? folder : folder + "/")) return {};
  return path;
}

std::vector<std::string> ListPlaylistFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // Errors end the loop instead of throwing: a folder that cannot be opened gives an empty list.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (HasPlaylistExt(name) && IsValidPlaylistName(name) && it->is_regular_file(typeError)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool AcceptEnabledByKey(char32_t typed) { return typed >= 33 && typed <= 125; }

}  // namespace sv
