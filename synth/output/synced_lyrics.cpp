/*
 * Adds timed lyrics and chords to an existing MP3 file as ID3v2 SYLT frames. The tag's size is
 * read from its header and raised by the length of the new frames; then the header, the old tag
 * body, the new frames and the rest of the file are written in that order. The output goes through
 * an AtomicFileWriter committed only after the last piece, so an earlier failure returns without
 * replacing the file.
 */
#include "synth/output/synced_lyrics.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/debug_out.h"
#include "common/read_file.h"

namespace sv {
namespace {

void AppendBE32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// Encoding ISO-8859-1, language "XXX", time stamps in milliseconds, the content type, an empty
// descriptor; then text + NUL + time for every entry.
std::string SyltContent(const std::vector<TLyricsX>& entries, char contentType, bool lineBreaks) {
  std::string content = std::string(1, '\0') + "XXX" + '\x02' + contentType + '\0';
  // A line break gets no time stamp of its own but leads the next entry: "one", "\n", "two" become
  // "one" and "\ntwo". Breaks in a row count once, and one at the end is dropped.
  bool pendingBreak = false;
  for (const auto& e : entries) {
    if (lineBreaks && e.Text == "\n") {
      pendingBreak = true;
      continue;
    }
    if (pendingBreak) content += '\n';
    pendingBreak = false;
    content += Utf8ToCp1252(e.Text);
    content += '\0';
    AppendBE32(content, e.Time);
  }
  return content;
}

// The size leaves out the frame's own 10 header bytes: 25 bytes of content make a 35-byte frame.
std::string Frame(const std::string& content) {
  std::string frame = "SYLT";
  AppendBE32(frame, static_cast<uint32_t>(content.size()));
  frame += std::string(2, '\0');
  return frame + content;
}

}  // namespace

std::string BuildSyltFrames(const std::vector<TLyricsX>& lyrics, const std::vector<TLyricsX>& chords) {
  std::string frames = Frame(SyltContent(lyrics, '\x01', true));
  if (!chords.empty()) frames += Frame(SyltContent(chords, '\x05', false));
  return frames;
}

bool InsertSyncedLyrics(const std::string& mp3File, const std::vector<TLyricsX>& lyrics,
                        const std::vector<TLyricsX>& chords, std::string& error) {
  // Without lyrics the file is not touched, even when there are chords.
  if (lyrics.empty()) return true;
  auto fail = [&](std::string why) {
    error = std::move(why);
    DebugOutFmt("Lyrics not written to %s: %s", mp3File.c_str(), error.c_str());
    return false;
  };
  TReadFile in;
  if (!in.Open(mp3File)) return fail(in.Reason());
  std::string header(10, '\0');
  if (in.ReadAt(0, header.data(), header.size()) != header.size() || header.compare(0, 3, "ID3") != 0)
    return fail("the file has no ID3v2 tag");
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(header[i])); };
  // The tag size has 7 bits per byte and excludes the 10-byte header: bytes 0, 0, 2, 1 mean 2 *
  // 128 + 1 = 257.
  const uint32_t size = (byte(6) << 21) | (byte(7) << 14) | (byte(8) << 7) | byte(9);
  // The subtraction cannot wrap, since 10 bytes were just read.
  if (size > in.Size() - 10) return fail("its ID3v2 tag runs past the end of the file");
  const std::string frames = BuildSyltFrames(lyrics, chords);
  const uint64_t newSize = uint64_t{size} + frames.size();
  // Four bytes of 7 bits hold 28 bits, so the size must stay below 268435456.
  if (newSize >= (uint64_t{1} << 28)) return fail("the tag would grow past what its size field holds");
  for (int i = 0; i < 4; ++i) header[6 + static_cast<size_t>(i)] = static_cast<char>((newSize >> (7 * (3 - i))) & 0x7F);

  // The old frames, the new ones, then the audio, copied in pieces.
  AtomicFileWriter out(mp3File);
  // Copies the bytes from `from` up to but not including `to`, at most 1 MiB at a time.
  auto copy = [&](uint64_t from, uint64_t to) {
    std::vector<char> buffer(1 << 20);
    for (uint64_t at = from; at < to;) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(buffer.size(), to - at));
      int err = 0;
      const size_t got = in.ReadAt(at, buffer.data(), want, &err);
      if (got != want) return fail(err != 0 ? std::strerror(err) : "the file changed while it was read");
      if (!out.Write(buffer.data(), got)) return fail(out.Reason());
      at += got;
    }
    return true;
  };
  if (!out.Open() || !out.Write(header)) return fail(out.Reason());
  if (!copy(10, 10 + uint64_t{size})) return false;
  if (!out.Write(frames)) return fail(out.Reason());
  if (!copy(10 + uint64_t{size}, in.Size())) return false;
  return out.Commit() || fail(out.Reason());
}

}  // namespace sv
