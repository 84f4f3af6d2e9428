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

// A standard SoundFont, or a packed one when a GUID is given.
inline void WriteFont(const std::filesystem::path& path, const TPresetList& presets,
                      std::optional<std::string> guid = {}) {
  Sf2Builder b = Sf2Builder::Simple(200);
  b.presets.clear();
  for (const auto& [bank, prog, name] : presets)
    b.presets.push_back({name, static_cast<uint16_t>(prog), static_cast<uint16_t>(bank), {{{{41, 0}}, {}}}});
  b.guid = guid;
  WriteWholeFile(path, guid ? b.BuildPacked() : b.Build());
}

}  // namespace sv::test
