#pragma once
// SoundFont files of named presets for the window tests of the choosers and the manager: every
// preset plays the same small sample.
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/testsupport/test_support.h"
#include "soundfont/tests/sf2_builder.h"

namespace sv::test {

using TPresetList = std::vector<std::tuple<int, int, std::string>>;  // bank, program, name

inline Sf2Builder PresetFont(const TPresetList& presets, int sampleFrames) {
  Sf2Builder b = Sf2Builder::Simple(sampleFrames);
  b.presets.clear();
  for (const auto& [bank, prog, name] : presets)
    b.presets.push_back({name, static_cast<uint16_t>(prog), static_cast<uint16_t>(bank), {{{{41, 0}}, {}}}});
  return b;
}

// A standard SoundFont, or a packed one when a GUID is given.
inline void WriteFont(const std::filesystem::path& path, const TPresetList& presets,
                      std::optional<std::string> guid = {}) {
  Sf2Builder b = PresetFont(presets, 200);
  b.guid = guid;
  WriteWholeFile(path, guid ? b.BuildPacked() : b.Build());
}

// A standard SoundFont whose sample loops: a held note sounds in every block while it is held.
inline void WriteLoopedFont(const std::filesystem::path& path, const TPresetList& presets) {
  Sf2Builder b = PresetFont(presets, 2000);
  auto& gens = b.insts[0].zones[0].gens;
  gens.insert(gens.end() - 1, {54, 1});  // loop continuously; the sample generator stays last
  WriteWholeFile(path, b.Build());
}

}  // namespace sv::test
