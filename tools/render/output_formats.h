#pragma once
// The renderer's output formats by name, the constant bit rates each encoder takes, and the
// encoder library each needs (loaded once, from the program folder, as the program does at
// start-up).
#include <array>
#include <climits>
#include <span>
#include <string>
#include <string_view>

#include "libs/wmaforge/wmaforge_api.h"
#include "platform/folders.h"
#include "synth/output/mp3_writer.h"
#include "synth/output/mp4_writer.h"
#include "synth/output/vorbis_writer.h"
#include "synth/output/wma_writer.h"

namespace sv {

struct TToolFormat {
  const char* name;
  bool (*load)(const std::string& folder);  // nullptr: built in
  // The constant bit rates (kbit/s) the encoder takes at 44.1 kHz stereo: the values listed, else
  // the range; no range: the format has no bit rate.
  int minKbs = 0, maxKbs = 0;
  std::span<const int> choices = {};
  const char* note = "";  // said with the range
};

inline bool LoadWmaFromFolder(const std::string& folder) { return LoadWmaLibrary(folder); }

// Indexed by the program's format number (0 WAV, 1 MP3, 2 M4A, 3 Ogg Vorbis, 4 WMA).
inline constexpr std::array<TToolFormat, 5> kToolFormats = {{
    {"wav", nullptr},
    {"mp3", [](const std::string& f) { return LoadMp3EncoderLibrary(f); }, 8, 320},
    // The AAC encoder runs at its quality for constant bit rate whatever the rate asked for.
    {"m4a", [](const std::string& f) { return LoadAacEncoderLibraries(f); }, 1, INT_MAX, {}, " (it has no effect)"},
    {"ogg", [](const std::string& f) { return LoadVorbisLibrary(f); }, 45, 500},
    {"wma", &LoadWmaFromFolder, 24, 384, kWmaConstantBitRatesKbps},
}};

// The format number of a name, -1 when unknown.
inline int ToolFormatByName(std::string_view name) {
  for (size_t i = 0; i < kToolFormats.size(); ++i)
    if (name == kToolFormats[i].name) return static_cast<int>(i);
  return -1;
}

// Whether the format's encoder takes the constant bit rate.
inline bool ToolFormatTakesBitrate(const TToolFormat& f, int kbs) {
  if (!f.choices.empty()) {
    for (const int c : f.choices)
      if (c == kbs) return true;
    return false;
  }
  return kbs >= f.minKbs && kbs <= f.maxKbs;
}

// What the format's encoder takes, as said to the user ("8 to 320 kbit/s", "24, 32, ... kbit/s").
inline std::string ToolFormatBitrates(const TToolFormat& f) {
  std::string text;
  if (f.choices.empty()) {
    text = f.maxKbs == INT_MAX ? "any positive number of" : std::to_string(f.minKbs) + " to " + std::to_string(f.maxKbs);
  } else {
    for (auto it = f.choices.rbegin(); it != f.choices.rend(); ++it) text += (text.empty() ? "" : ", ") + std::to_string(*it);
  }
  return text + " kbit/s" + f.note;
}

// Loads what the format needs; false when its library is missing.
inline bool LoadToolFormat(int format) {
  const auto& f = kToolFormats.at(static_cast<size_t>(format));
  return f.load == nullptr || f.load(ProgramFolder());
}

}  // namespace sv
