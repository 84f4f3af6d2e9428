#pragma once
// The voice builder's views of the presets of loaded SoundFonts (synth/sf2_preset_zones.h), made on
// first use and kept for the presets' later notes: what a render host answers for ZonesOf.
#include <map>
#include <memory>
#include <mutex>

#include "soundfont/sf2_model.h"

namespace sv {

class IPresetZones;
class TSf2PresetZones;

class TPresetZonesCache {
 public:
  TPresetZonesCache();
  ~TPresetZonesCache();
  TPresetZonesCache(const TPresetZonesCache&) = delete;
  TPresetZonesCache& operator=(const TPresetZonesCache&) = delete;

  // The zones of the preset, null for none (any thread). A view points into its SoundFont: it is
  // valid while that SoundFont is loaded.
  const IPresetZones* ZonesOf(const RPresetData* preset);
  // Every view goes: before a SoundFont is freed, when no run plays.
  void Forget();

 private:
  std::mutex mutex_;
  std::map<const RPresetData*, std::unique_ptr<TSf2PresetZones>> zones_;
};

}  // namespace sv
