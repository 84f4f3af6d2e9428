/*
 * Guards the SoundFont lookup: both public lookups pass through Lookup, which rejects numbers out
 * of range before narrowing them to bytes.
 */
#include "synth/channel_preset_lookup.h"

namespace sv {

RPresetDataPtr TChannelPresetLookup::LookupChannelPreset(int channel, int bank, int program, bool ask) {
  return Lookup(channel, bank, program, ask, Context);
}

RPresetDataPtr TChannelPresetLookup::LookupAsking(int channel, int bank, int program, IPresetPicker& picker) {
  // A copy takes the picker, so the one stored in Context stays in force for later lookups.
  TPresetLookupContext asking = Context;
  asking.Picker = &picker;
  return Lookup(channel, bank, program, true, asking);
}

RPresetDataPtr TChannelPresetLookup::Lookup(int channel, int bank, int program, bool ask,
                                            const TPresetLookupContext& context) {
  // Out-of-range numbers must not wrap into some other channel's or program's preset.
  if (channel < 0 || channel >= kMidiChannels || bank < 0 || bank > 255 || program < 0 || program > 255)
    return nullptr;
  // The qualifier reaches the free function; the bare name would find the member of the same name.
  return sv::LookupChannelPreset(set_, static_cast<uint8_t>(channel), static_cast<uint8_t>(bank),
                                 static_cast<uint8_t>(program), ask, context);
}

std::string TChannelPresetLookup::PresetName(RPresetDataPtr preset) const {
  return preset != nullptr ? preset->PresetName : std::string();
}

}  // namespace sv
