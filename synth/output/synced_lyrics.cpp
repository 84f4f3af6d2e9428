#include "synth/output/synced_lyrics.h"

#include <fstream>
#include <iterator>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/debug_out.h"

namespace sv {
namespace {

void AppendBE32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// Encoding ISO-8859-1, language "XXX", time stamps in milliseconds, the content type, an empty
// descriptor; then text + NUL + time for every entry.
std::string SyltContent(const std::vector<TLyricsX>& entries, char contentType, bool lineBreaks) {
  std::string content = std::string(1, '\0') + "XXX" + '\x02' + contentType + '\0';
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
                        const std::vector<TLyricsX>& chords) {
  if (lyrics.empty()) return true;
  std::ifstream in(mp3File, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) return false;
  auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(file[i])); };
  if (file.size() < 10 || file.compare(0, 3, "ID3") != 0) {
    DebugOutFmt("No ID3v2 tag in %s: lyrics not written", mp3File.c_str());
    return false;
  }
  const uint32_t size = (byte(6) << 21) | (byte(7) << 14) | (byte(8) << 7) | byte(9);
  if (size > file.size() - 10) {
    DebugOutFmt("The ID3v2 tag of %s runs past the file: lyrics not written", mp3File.c_str());
    return false;
  }
  const std::string frames = BuildSyltFrames(lyrics, chords);
  const uint64_t newSize = uint64_t{size} + frames.size();
  if (newSize >= (uint64_t{1} << 28)) return false;  // beyond what four 7-bit groups can hold
  std::string header = file.substr(0, 10);
  for (int i = 0; i < 4; ++i) header[6 + i] = static_cast<char>((newSize >> (7 * (3 - i))) & 0x7F);

  AtomicFileWriter out(mp3File);
  return out.Open() && out.Write(header) && out.Write(std::string_view(file).substr(10, size)) &&
         out.Write(frames) && out.Write(std::string_view(file).substr(10 + size)) && out.Commit();
}

}  // namespace sv
