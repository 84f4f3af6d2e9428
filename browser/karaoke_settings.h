#pragma once
// The stored settings of the two karaoke windows: section "Karaoke" (the primary window, also
// written into arrangement files) and section "Karaoke2" (the second window), with their rules
// for colours, sizes and the window position. Colours are 32-bit ARGB, stored as signed integers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/karaoke_layout.h"

namespace sv {

class TIniFile;

struct TKaraokeColors {
  uint32_t Foreground = 0xFFFF0000;
  uint32_t Background = 0xFFFFFFFF;
  uint32_t Paintbox = 0xFF000080;
  bool operator==(const TKaraokeColors&) const = default;
};

// The three colours of a window differ.
bool DistinctColors(const TKaraokeColors& c);
// The colours as read: any of them 0, or two equal, gives the defaults.
TKaraokeColors PrimaryColors(const TKaraokeColors& stored);
// The second window's colours as read: any of them 0 gives the defaults; then a foreground or
// background equal to another colour takes the primary window's.
TKaraokeColors SecondaryColors(const TKaraokeColors& stored, const TKaraokeColors& primary);

// Font style bits as stored: 1 bold, 2 italic.
int FontStyleBits(const TKaraokeFont& font);
void ApplyFontStyleBits(int bits, TKaraokeFont& font);

struct TKaraokeSettings {
  TKaraokeColors Colors;
  TKaraokeFont Font;
  bool Floating = false;
  bool AutoFontSize = true;
  std::vector<std::string> UserImages;  // "Bkg image 0", "Bkg image 1", ...
  std::string BkgImageFile;
  bool ShowChords = false;
  bool ShowShort = true;
};

// Section "Karaoke"; defaultFont is the family of the edit panel's font.
TKaraokeSettings ReadKaraokeSettings(const TIniFile& ini, const std::string& defaultFont);
void WriteKaraokeSettings(TIniFile& ini, const TKaraokeSettings& s);

struct TKaraoke2Settings {
  TKaraokeColors Colors;
  TKaraokeFont Font;
  bool AutoFontSize = true;
  std::string BkgImageFile;
  std::string PositionSize;  // "left, top, width, height"
};

// Section "Karaoke2"; what is not stored comes from the primary window.
TKaraoke2Settings ReadKaraoke2Settings(const TIniFile& ini, const TKaraokeColors& primaryColors,
                                       const TKaraokeFont& primaryFont);
void WriteKaraoke2Settings(TIniFile& ini, const TKaraoke2Settings& s);

// The parts of a stored "Position size" that apply: only with exactly four parts; a left and a
// top above 0, a client width and height above 100; parts that are not integers are left out.
struct TPositionSize {
  std::optional<int> Left, Top, Width, Height;
};
TPositionSize ParsePositionSize(std::string_view text);

}  // namespace sv
