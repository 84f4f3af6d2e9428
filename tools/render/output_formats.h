#pragma once
// The renderer's output formats by name, and the encoder library each needs (loaded once, from the
// program folder, as the program does at start-up).
#include <array>
#include <string>
#include <string_view>

#include "platform/folders.h"
#include "synth/output/mp3_writer.h"
#include "synth/output/mp4_writer.h"
#include "synth/output/vorbis_writer.h"
#include "synth/output/wma_writer.h"

namespace sv {

struct TToolFormat {
  const char* name;
  bool (*load)(const std::string& folder);  // nullptr: built in
};

inline bool LoadWmaFromFolder(const std::string& folder) { return LoadWmaLibrary(folder); }

// Indexed by the program's format number (0 WAV, 1 MP3, 2 M4A, 3 Ogg Vorbis, 4 WMA).
inline constexpr std::array<TToolFormat, 5> kToolFormats = {{
    {"wav", nullptr},
    {"mp3", [](const std::string& f) { return LoadMp3EncoderLibrary(f); }},
    {"m4a", [](const std::string& f) { return LoadAacEncoderLibraries(f); }},
    {"ogg", [](const std::string& f) { return LoadVorbisLibrary(f); }},
    {"wma", &LoadWmaFromFolder},
}};

// The format number of a name, -1 when unknown.
inline int ToolFormatByName(std::string_view name) {
  for (size_t i = 0; i < kToolFormats.size(); ++i)
    if (name == kToolFormats[i].name) return static_cast<int>(i);
  return -1;
}

// Loads what the format needs; false when its library is missing.
inline bool LoadToolFormat(int format) {
  const auto& f = kToolFormats.at(static_cast<size_t>(format));
  return f.load == nullptr || f.load(ProgramFolder());
}

}  // namespace sv
