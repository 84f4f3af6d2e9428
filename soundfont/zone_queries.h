#pragma once
// What the voice builder reads from preset and instrument zones: generator values, the legal
// range of an amount and the three modulator lists with their SoundFont 2 defaults.
#include <array>

#include "soundfont/sf2_model.h"

namespace sv {

// Five of the format's default modulators, in this program's encoding.
extern const std::array<TCCModulator, 5> DefaultModulators;

void LimitGenAmount(int Gen, int& Amount);
bool GetZoneGenValue(const RPresetLayersData* Zone, uint8_t Gen, int16_t& Value);
int GetNoteModulators(const RInstGenList* Zone, TPCCModulatorArray& List, const RInstGenList* GlobalZone);
int GetControllerModulators(const RInstGenList* Zone, TPCCModulatorArray& List, const RInstGenList* GlobalZone);
// MIDI controllers whose modulators are not controller modulators.
bool IsExcludedController(int controller);

}  // namespace sv
