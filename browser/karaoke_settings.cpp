/*
 * Loads and saves the settings of the two karaoke windows, each in its own ini section, and parses
 * the second window's stored place. Reading repairs what it finds: colours pass through
 * PrimaryColors or SecondaryColors, and stored font sizes are raised to at least 12.
 * ReadKaraoke2Settings takes the first window's colours and font as its defaults, so those have to
 * be read before it. The place is loaded and saved as plain text, and ParsePositionSize turns it
 * into numbers.
 */
#include "browser/karaoke_settings.h"

#include <algorithm>
#include <charconv>

#include "common/ini_file.h"

namespace sv {
namespace {

constexpr const char* kKaraoke = "Karaoke";
constexpr const char* kKaraoke2 = "Karaoke2";
constexpr int kMaxUserImages = 10000;
constexpr float kMinFontSize = 12;

std::string ImageKey(int i) { return "Bkg image " + std::to_string(i); }

uint32_t ReadColor(const TIniFile& ini, const char* section, const char* name, uint32_t def) {
  // The ini file holds signed integers, and the casts keep the bits both ways: 0xFF0000FF is
  // stored as -16776961 and comes back unchanged.
  return static_cast<uint32_t>(ini.ReadInteger(section, name, static_cast<int32_t>(def)));
}

TKaraokeColors ReadColors(const TIniFile& ini, const char* section, const TKaraokeColors& def) {
  // Filled by position, so this order has to match the members of TKaraokeColors.
  return {ReadColor(ini, section, "FG color", def.Foreground), ReadColor(ini, section, "BG color", def.Background),
          ReadColor(ini, section, "Paint color", def.Paintbox)};
}

void WriteColor(TIniFile& ini, const char* section, const char* name, uint32_t color) {
  ini.WriteInteger(section, name, static_cast<int32_t>(color));
}

void WriteColors(TIniFile& ini, const char* section, const TKaraokeColors& c) {
  WriteColor(ini, section, "FG color", c.Foreground);
  WriteColor(ini, section, "BG color", c.Background);
  WriteColor(ini, section, "Paint color", c.Paintbox);
}

void WriteFont(TIniFile& ini, const char* section, const TKaraokeFont& font) {
  ini.WriteString(section, "Font name", font.Name);
  ini.WriteFloat(section, "Font size", font.Size);
  ini.WriteInteger(section, "Font style", FontStyleBits(font));
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::optional<int> IntegerOf(std::string_view s) {
  s = Trimmed(s);
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text has to be a number: " 42 " gives 42, while "12px", an empty text and a value
  // too large for an int give nothing.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

namespace {
// A colour of 0 counts as not set, and one such colour discards the whole stored set.
bool AnyZero(const TKaraokeColors& c) { return c.Foreground == 0 || c.Background == 0 || c.Paintbox == 0; }
}  // namespace

bool DistinctColors(const TKaraokeColors& c) {
  return c.Foreground != c.Background && c.Foreground != c.Paintbox && c.Background != c.Paintbox;
}

TKaraokeColors PrimaryColors(const TKaraokeColors& stored) {
  // One bad colour or one equal pair replaces all three by the defaults; nothing is mended singly
  // here.
  return AnyZero(stored) || !DistinctColors(stored) ? TKaraokeColors{} : stored;
}

// Mends single colours where PrimaryColors starts afresh. With primary 1, 2, 3 a stored 5, 5, 7
// becomes 1, 2, 7, and 7, 5, 7 becomes 1, 5, 7; the paint box colour is kept. A set with a 0 in it
// starts from the built-in defaults, not from primary.
TKaraokeColors SecondaryColors(const TKaraokeColors& stored, const TKaraokeColors& primary) {
  TKaraokeColors c = AnyZero(stored) ? TKaraokeColors{} : stored;
  if (c.Foreground == c.Background) {
    c.Foreground = primary.Foreground;
    c.Background = primary.Background;
  }
  if (c.Foreground == c.Paintbox) c.Foreground = primary.Foreground;
  if (c.Background == c.Paintbox) c.Background = primary.Background;
  return c;
}

int FontStyleBits(const TKaraokeFont& font) { return (font.Bold ? 1 : 0) | (font.Italic ? 2 : 0); }

void ApplyFontStyleBits(int bits, TKaraokeFont& font) {
  // Compared as whole values, not as bits: 1 is bold, 2 italic, 3 both, and anything else, such as
  // 5, clears both.
  font.Bold = bits == 1 || bits == 3;
  font.Italic = bits == 2 || bits == 3;
}

TKaraokeSettings ReadKaraokeSettings(const TIniFile& ini, const std::string& defaultFont) {
  TKaraokeSettings s;
  s.Colors = PrimaryColors(ReadColors(ini, kKaraoke, {}));
  s.Font.Name = ini.ReadString(kKaraoke, "Font name", defaultFont);
  s.Font.Size = std::max(kMinFontSize, static_cast<float>(ini.ReadFloat(kKaraoke, "Font size", 20)));
  s.Floating = ini.ReadBool(kKaraoke, "Floating", false);
  ApplyFontStyleBits(ini.ReadInteger(kKaraoke, "Font style", 0), s.Font);
  s.AutoFontSize = ini.ReadBool(kKaraoke, "AutoFontSize", true);
  // Pictures are numbered from 0 without gaps, as the first missing or empty key ends the list. An
  // empty name inside UserImages would therefore cut off those after it at the next read.
  for (int i = 0; i < kMaxUserImages; ++i) {
    std::string file = ini.ReadString(kKaraoke, ImageKey(i), "");
    if (file.empty()) break;
    s.UserImages.push_back(std::move(file));
  }
  s.BkgImageFile = ini.ReadString(kKaraoke, "Bkg image file", "");
  s.ShowChords = ini.ReadBool(kKaraoke, "Show chords", false);
  s.ShowShort = ini.ReadBool(kKaraoke, "Show short", true);
  return s;
}

void WriteKaraokeSettings(TIniFile& ini, const TKaraokeSettings& s) {
  WriteColors(ini, kKaraoke, s.Colors);
  WriteFont(ini, kKaraoke, s.Font);
  ini.WriteBool(kKaraoke, "AutoFontSize", s.AutoFontSize);
  ini.WriteBool(kKaraoke, "Floating", s.Floating);
  // Capped at the number the reader accepts.
  const int count = static_cast<int>(std::min<size_t>(s.UserImages.size(), kMaxUserImages));
  for (int i = 0; i < count; ++i) ini.WriteString(kKaraoke, ImageKey(i), s.UserImages[static_cast<size_t>(i)]);
  // Pictures removed since the last save must not come back at the next start.
  for (int i = count; i < kMaxUserImages && ini.ValueExists(kKaraoke, ImageKey(i)); ++i) ini.DeleteKey(kKaraoke, ImageKey(i));
  ini.WriteString(kKaraoke, "Bkg image file", s.BkgImageFile);
  ini.WriteBool(kKaraoke, "Show chords", s.ShowChords);
  ini.WriteBool(kKaraoke, "Show short", s.ShowShort);
}

TKaraoke2Settings ReadKaraoke2Settings(const TIniFile& ini, const TKaraokeColors& primaryColors,
                                       const TKaraokeFont& primaryFont) {
  TKaraoke2Settings s;
  s.Colors = SecondaryColors(ReadColors(ini, kKaraoke2, primaryColors), primaryColors);
  // Copies the style along with the rest, so bold and italic stay as in the first window if no
  // style is stored below.
  s.Font = primaryFont;
  s.Font.Name = ini.ReadString(kKaraoke2, "Font name", primaryFont.Name);
  s.Font.Size = std::max(kMinFontSize, static_cast<float>(ini.ReadFloat(kKaraoke2, "Font size", primaryFont.Size)));
  // A key that is present but empty does not bring in the default, so name and size are both taken
  // from the first window here.
  if (s.Font.Name.empty()) {
    s.Font.Name = primaryFont.Name;
    s.Font.Size = primaryFont.Size;
  }
  s.AutoFontSize = ini.ReadBool(kKaraoke2, "AutoFontSize", true);
  // -1 marks a missing style; 0 is a real value that turns bold and italic off.
  if (const int style = ini.ReadInteger(kKaraoke2, "Font style", -1); style != -1) ApplyFontStyleBits(style, s.Font);
  s.BkgImageFile = ini.ReadString(kKaraoke2, "Bkg image file", "");
  s.PositionSize = ini.ReadString(kKaraoke2, "Position size", "");
  return s;
}

void WriteKaraoke2Settings(TIniFile& ini, const TKaraoke2Settings& s) {
  WriteColors(ini, kKaraoke2, s.Colors);
  WriteFont(ini, kKaraoke2, s.Font);
  ini.WriteBool(kKaraoke2, "AutoFontSize", s.AutoFontSize);
  ini.WriteString(kKaraoke2, "Position size", s.PositionSize);
  ini.WriteString(kKaraoke2, "Bkg image file", s.BkgImageFile);
}

// The four values are checked one by one, so one bad value leaves the others usable; a text
// without exactly four parts sets none.
TPositionSize ParsePositionSize(std::string_view text) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    // After a final comma start equals the text's length, which substr allows: it adds an empty
    // part, so "1,2,300,400," has five parts and is refused.
    parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  TPositionSize p;
  if (parts.size() != 4) return p;
  // Beyond any screen a value is no place for a window (and its far edge would overflow an int).
  constexpr int kMost = 32767;
  // The lower limit itself is refused: "0,20,100,480" leaves Left and Width unset and gives Top 20
  // and Height 480.
  const auto above = [](std::optional<int> v, int least) { return v && *v > least && *v <= kMost ? v : std::nullopt; };
  p.Left = above(IntegerOf(parts[0]), 0);
  p.Top = above(IntegerOf(parts[1]), 0);
  p.Width = above(IntegerOf(parts[2]), 100);
  p.Height = above(IntegerOf(parts[3]), 100);
  return p;
}

}  // namespace sv
