#pragma once
// How the engine reaches the preset lookup chain of the SoundFont list: program changes during
// playback and the preset names in channel file names resolve through it.
#include <string>

namespace sv {

struct RPresetData;
using RPresetDataPtr = RPresetData*;

class IPresetLookup {
 public:
  virtual ~IPresetLookup() = default;
  // The preset for a channel's bank and program along the whole fallback chain; nullptr when none.
  virtual RPresetDataPtr LookupChannelPreset(int channel, int bank, int program, bool ask) = 0;
  virtual std::string PresetName(RPresetDataPtr preset) const = 0;
};

}  // namespace sv
