/*
 * Counts the audio threads that are running effects, so that EffectsRunning can tell other threads
 * whether a change must be handed over instead of made directly. A scope holds one count until it
 * is destroyed or moved from, and a move leaves the total unchanged.
 */
#include "synth/effects/effect_buses.h"

#include "synth/effects/chorus.h"
#include "synth/effects/compressor.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"

namespace sv {

namespace {
std::atomic<int> gEffectRuns{0};
}

TEffectsRunScope::TEffectsRunScope() { gEffectRuns.fetch_add(1, std::memory_order_acq_rel); }

TEffectsRunScope::~TEffectsRunScope() {
  if (active_) gEffectRuns.fetch_sub(1, std::memory_order_acq_rel);
}

TEffectsRunScope::TEffectsRunScope(TEffectsRunScope&& other) noexcept : active_(other.active_) {
  other.active_ = false;
}

TEffectsRunScope& TEffectsRunScope::operator=(TEffectsRunScope&& other) noexcept {
  if (this != &other) {
    // Gives up its own count before taking over the other's.
    if (active_) gEffectRuns.fetch_sub(1, std::memory_order_acq_rel);
    active_ = other.active_;
    other.active_ = false;
  }
  return *this;
}

bool EffectsRunning() { return gEffectRuns.load(std::memory_order_acquire) > 0; }

void ResetEffectsForTesting() {
  CreateReverbs();
  InitChorusEngines();
  InitCompressorStates();
  for (int bus = kMasterBus; bus < kMidiChannels; ++bus) RenewInPlace(Equalizers(bus));
}

}  // namespace sv
