/*
 * Builds each preset's view on first request and keeps it by the preset's address; one mutex
 * covers lookup, building and clearing.
 */
#include "synth/preset_zones_cache.h"

#include "synth/sf2_preset_zones.h"

namespace sv {

TPresetZonesCache::TPresetZonesCache() = default;
TPresetZonesCache::~TPresetZonesCache() = default;

const IPresetZones* TPresetZonesCache::ZonesOf(const RPresetData* preset) {
  if (preset == nullptr) return nullptr;
  std::lock_guard lock(mutex_);
  auto& z = zones_[preset];
  // A new key starts as a null slot, filled under the lock so that two threads never build the
  // same view.
  if (!z) z = std::make_unique<TSf2PresetZones>(*preset);
  return z.get();
}

void TPresetZonesCache::Forget() {
  std::lock_guard lock(mutex_);
  // Destroys the views, so pointers handed out by ZonesOf dangle from here on.
  zones_.clear();
}

}  // namespace sv
