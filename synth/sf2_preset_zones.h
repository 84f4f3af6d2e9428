#pragma once
// The voice builder's view of a preset of a loaded SoundFont: its zones, their instruments'
// zones, samples and modulator lists, read through the SoundFont library's zone queries.
#include "soundfont/sf2_model.h"
#include "synth/voice_builder.h"

namespace sv {

// A view of one preset; it holds no copies, so the preset's SoundFont must outlive it (and every
// voice built from it: the voices point into the zones' modulators).
class TSf2PresetZones : public IPresetZones {
 public:
  explicit TSf2PresetZones(const RPresetData& preset) : preset_(preset) {}

  int Bank() const override { return preset_.Bank; }
  int Program() const override { return preset_.Preset; }
  std::string Name() const override { return preset_.PresetName; }
  int NumLayers() const override;
  const TGenSlots& LayerGens(int z) const override;
  TPCCModulatorArray LayerModulators(int z) const override;
  int NumSplits(int z) const override;
  const TGenSlots& SplitGens(int z, int s) const override;
  uint8_t SplitKeyLo(int z, int s) const override;
  uint8_t SplitKeyHi(int z, int s) const override;
  bool SplitSample(int z, int s, bool load, TVoiceSample& out) const override;
  TPCCModulatorArray NoteModulators(int z, int s) const override;
  TPCCModulatorArray ControllerModulators(int z, int s) const override;

 private:
  // Null for an index outside the zone arrays.
  const RPresetLayersData* Layer(int z) const;
  const RInstGenList* Split(int z, int s) const;

  const RPresetData& preset_;
};

}  // namespace sv
