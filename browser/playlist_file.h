#pragma once
// Playlist files (".plst" in the data folder) without widgets: decoding, the two line formats,
// writing, which stored paths are taken, and the rules for playlist names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

inline constexpr std::string_view kPlaylistExt = ".plst";

// Far beyond any list: 200 000 entries with long paths take some 30 MB. A larger file is
// refused before it is read.
inline constexpr uint64_t kMaxPlaylistBytes = uint64_t{32} << 20;
// The bytes of a playlist file, read as the other readers read: a regular file only, opened
// without blocking (a FIFO named like a list does not hang the window), at most
// kMaxPlaylistBytes; false with the reason (the file named) in error.
bool ReadPlaylistFile(const std::string& path, std::string& bytes, std::string& error);

// The text of a playlist file as UTF-8: by its byte-order mark (UTF-8, UTF-16 LE or BE), else as
// UTF-8 when the bytes are valid UTF-8, else as Windows-1252.
std::string DecodePlaylistBytes(std::string_view bytes);
// Lines ended by CR LF, LF or CR; the end of the text ends the last line.
std::vector<std::string> SplitPlaylistLines(std::string_view text);

// One line of a playlist. In the current format a line holds the path, the length ("m:ss") and the
// file's date, separated by "<"; the path is what precedes the last two "<", so a path may hold "<".
struct TPlaylistLine {
  std::string Path;
  std::string LengthText;
  std::string DateText;
  bool HasFields = false;  // the line holds a length and a date
};
// The first line decides: with two "<" or more every line is read in the current format (a line
// lacking fields keeps its path up to its first "<"); otherwise every line is a bare path. A path
// longer than the system's limit is no path: only its first kMaxPathBytes bytes are kept, which
// CheckPlaylistEntry refuses.
std::vector<TPlaylistLine> ParsePlaylistText(std::string_view text);
// The file's bytes: UTF-8 without byte-order mark, each line (the last too) ended by CR LF.
std::string FormatPlaylistText(const std::vector<TPlaylistLine>& lines);

// Why a stored path is not taken (the same as a missing file for the reader).
enum class TEntryCheck { Ok, TooLong, NotAbsolute, NotASong, ControlCharacter, Missing, NotARegularFile, Unreadable };
// A path that may be listed: shorter than the system's limit, absolute, a song file name, free of
// control characters, and a readable regular file (links followed). A FIFO or a folder is
// refused without being opened.
TEntryCheck CheckPlaylistEntry(const std::string& path);
// A path that may be added to a list at all (no CR, LF or other control character).
bool HasControlCharacter(std::string_view text);

// A playlist name becomes a file name in the data folder: refused when it holds "/", "\", ":", a
// control character or "..", or starts with ".".
bool IsValidPlaylistName(std::string_view name);
// The file of a playlist file name (with ".plst" appended unless it ends so, in any case) inside
// the data folder; empty when the name is not valid or would leave the folder.
std::string PlaylistFilePath(const std::string& dataPath, const std::string& fileName);
// The name ends with ".plst" in any letter case.
bool HasPlaylistExt(std::string_view fileName);
// The playlist file names directly in the folder, sorted by name.
std::vector<std::string> ListPlaylistFiles(const std::string& folder);

// The name field's key rule: "Accept" is enabled when the key typed a character from "!" (33) to
// "}" (125), and disabled by any other key.
bool AcceptEnabledByKey(char32_t typed);

}  // namespace sv
