/*
 * Answers the voice builder's questions about one preset by looking the zones up afresh on every
 * call. Each access to a layer or split goes through two lookups that yield null for an index out
 * of range, and the public queries turn that null into a neutral answer: empty generators, an
 * empty list, the full key range or false. Sample audio is fetched only when the caller asks for
 * it.
 */
#include "synth/sf2_preset_zones.h"

#include <algorithm>

#include "soundfont/sf2_riff.h"
#include "soundfont/zone_queries.h"

namespace sv {

namespace {

// What an index outside the zone arrays reads: no generator set.
const TGenSlots kNoGens{};

// The counts are clamped to the arrays, so that a count and its array can never disagree.
template <typename T>
int ZoneCount(uint16_t count, const std::vector<T>& zones) {
  // With a count of 5 and 3 entries this gives 3; with a count of 2 and 3 entries it gives 2, and
  // the third entry is never reached.
  return static_cast<int>(std::min<size_t>(count, zones.size()));
}

}  // namespace

const RPresetLayersData* TSf2PresetZones::Layer(int z) const {
  return z >= 0 && z < NumLayers() ? &preset_.Layers[static_cast<size_t>(z)] : nullptr;
}

const RInstGenList* TSf2PresetZones::Split(int z, int s) const {
  const RPresetLayersData* layer = Layer(z);
  // NumSplits is 0 for a layer without an instrument, so this test also guards the use of Inst
  // below.
  if (layer == nullptr || s < 0 || s >= NumSplits(z)) return nullptr;
  return &layer->Inst->SplitIGENs[static_cast<size_t>(s)];
}

int TSf2PresetZones::NumLayers() const { return ZoneCount(preset_.numLayers, preset_.Layers); }

const TGenSlots& TSf2PresetZones::LayerGens(int z) const {
  const RPresetLayersData* layer = Layer(z);
  return layer != nullptr ? layer->Gens : kNoGens;
}

TPCCModulatorArray TSf2PresetZones::LayerModulators(int z) const {
  TPCCModulatorArray list;
  // Layer(0) cannot be null here, since a valid z means there is at least one layer.
  if (const RPresetLayersData* layer = Layer(z)) layer->GetCCPmods(list, Layer(0));
  return list;
}

int TSf2PresetZones::NumSplits(int z) const {
  const RPresetLayersData* layer = Layer(z);
  if (layer == nullptr || layer->Inst == nullptr) return 0;
  return ZoneCount(layer->Inst->numSplits, layer->Inst->SplitIGENs);
}

const TGenSlots& TSf2PresetZones::SplitGens(int z, int s) const {
  const RInstGenList* split = Split(z, s);
  return split != nullptr ? split->Gens : kNoGens;
}

uint8_t TSf2PresetZones::SplitKeyLo(int z, int s) const {
  const RInstGenList* split = Split(z, s);
  return split != nullptr ? split->KeyLo : 0;
}

uint8_t TSf2PresetZones::SplitKeyHi(int z, int s) const {
  const RInstGenList* split = Split(z, s);
  return split != nullptr ? split->KeyHi : 127;
}

// False leaves out untouched. True promises only the sample's description: without load, or when
// the load fails, Data and Frames are not filled in.
bool TSf2PresetZones::SplitSample(int z, int s, bool load, TVoiceSample& out) const {
  const RInstGenList* split = Split(z, s);
  if (split == nullptr || split->Sample == nullptr) return false;
  RSampleData& sample = *split->Sample;
  out = TVoiceSample{};
  out.NumSamples = sample.NumSamples;
  out.Startloop = sample.Startloop;
  out.Endloop = sample.Endloop;
  out.SampleRate = sample.SampleRate;
  out.Correction = sample.Correction;
  out.OriginalKey = sample.OriginalKey;
  out.SampleType = sample.SampleType;
  if (!load) return true;
  // Indx is the sample's place in its SoundFont's table; a sample that is not that entry loads
  // nothing rather than the audio of another sample.
  TSf2Riff* sf = preset_.Sf2;
  // The order matters: the index is checked before the entry's address is taken, and the load runs
  // last, for a verified entry only.
  if (sf == nullptr || sample.Indx >= sf->AllSamples.size() || &sf->AllSamples[sample.Indx] != &sample ||
      !sf->GetRSampleDataWav(sample.Indx))
    return true;
  // Acquire order makes the audio written before a release store of this pointer visible here.
  out.Data = sample.Wave.load(std::memory_order_acquire);
  out.Frames = out.Data != nullptr ? sample.NumSamples : 0;
  return true;
}

TPCCModulatorArray TSf2PresetZones::NoteModulators(int z, int s) const {
  TPCCModulatorArray list;
  if (const RInstGenList* split = Split(z, s)) GetNoteModulators(split, list, Split(z, 0));
  return list;
}

TPCCModulatorArray TSf2PresetZones::ControllerModulators(int z, int s) const {
  TPCCModulatorArray list;
  if (const RInstGenList* split = Split(z, s)) GetControllerModulators(split, list, Split(z, 0));
  return list;
}

}  // namespace sv
