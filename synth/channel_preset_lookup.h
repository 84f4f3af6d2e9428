#pragma once
// The engine's preset lookup over the SoundFont list: a channel's (bank, program) along the whole
// chain of SoundFonts, and a preset's name.
#include "soundfont/soundfont_list.h"
#include "synth/preset_lookup.h"

namespace sv {

class TChannelPresetLookup : public IPresetLookup {
 public:
  explicit TChannelPresetLookup(TSoundFontSet& set) : set_(set) {}
  TChannelPresetLookup(TSoundFontSet& set, const TPresetLookupContext& context) : Context(context), set_(set) {}

  // Channel 0..15, bank and program 0..255; anything else finds nothing.
  RPresetDataPtr LookupChannelPreset(int channel, int bank, int program, bool ask) override;
  // The lookup with ask, the picker asked in place of the context's.
  RPresetDataPtr LookupAsking(int channel, int bank, int program, IPresetPicker& picker);
  // The preset's own name; "" for none.
  std::string PresetName(RPresetDataPtr preset) const override;

  // The song, live mode and picker the lookup consults; set by the owner when they change.
  TPresetLookupContext Context;

 private:
  RPresetDataPtr Lookup(int channel, int bank, int program, bool ask, const TPresetLookupContext& context);
  TSoundFontSet& set_;
};

}  // namespace sv
