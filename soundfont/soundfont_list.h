#pragma once
// The lookup that turns a channel's (bank, program) into a preset by walking all the SoundFonts of
// the set.
// Plain C++: the GUI manages the set; the engine looks presets up.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "soundfont/sf2_riff.h"
#include "soundfont/soundfont_set.h"

namespace sv {

class TMidiIO;

// The modal preset picker of the GUI (the lookup asks it only when ask is true).
class IPresetPicker {
 public:
  virtual ~IPresetPicker() = default;
  // Shows the picker for the SoundFont (may be null) and channel with bank and program
  // preselected; answers the chosen preset, or null when cancelled or nothing was chosen.
  virtual RPresetDataPtr PickPreset(TSf2Riff* sf, int ch, int bank, int prog) = 0;
};

struct TPresetLookupContext {
  TMidiIO* Song = nullptr;         // the song: drum flags, and the program list the picker updates
  bool LiveMode = false;
  IPresetPicker* Picker = nullptr;
};

// Along the chain of the set's SoundFonts: the channel's own, every listed one, the globals.
RPresetDataPtr LookupChannelPreset(TSoundFontSet& set, uint8_t ch, uint8_t bank, uint8_t prog, bool ask,
                                   const TPresetLookupContext& ctx = {});

}  // namespace sv
