#pragma once
// What the four effect kinds share: the bus numbering of their per-bus objects and the count of
// audio threads that are running effects right now.
#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>

#include "common/records.h"

namespace sv {

constexpr int kMasterBus = -1;     // bus -1 is the master, 0..15 the MIDI channels
constexpr int kNumBuses = kMidiChannels + 1;

// Slot of a bus (-1..15) in a table of kNumBuses entries.
inline std::size_t BusSlot(int bus) {
  if (bus < kMasterBus || bus >= kMidiChannels) throw std::out_of_range("effect bus out of range");
  return static_cast<std::size_t>(bus + 1);
}

// Slot of a MIDI channel (0..15) in a table of kMidiChannels entries.
inline std::size_t ChannelSlot(int channel) {
  if (channel < 0 || channel >= kMidiChannels) throw std::out_of_range("MIDI channel out of range");
  return static_cast<std::size_t>(channel);
}

// Puts a module-level object back to its freshly constructed state at the same address, so that
// references held elsewhere stay valid (atomics make plain assignment impossible).
template <class T>
void RenewInPlace(T& object) {
  std::destroy_at(&object);
  std::construct_at(&object);
}

// Marks one audio thread (sequencer, live rendering, MP3 playback) as running effects while it
// lives. Take it on the starting thread before the audio thread starts and move it into that
// thread, so that no GUI action can slip in between the start and the first block.
class TEffectsRunScope {
 public:
  TEffectsRunScope();
  ~TEffectsRunScope();
  TEffectsRunScope(TEffectsRunScope&& other) noexcept;
  TEffectsRunScope& operator=(TEffectsRunScope&& other) noexcept;
  TEffectsRunScope(const TEffectsRunScope&) = delete;
  TEffectsRunScope& operator=(const TEffectsRunScope&) = delete;

 private:
  bool active_ = true;
};

// True while some audio thread may call an effect's Process.
bool EffectsRunning();

// Tests: every effect object (reverbs, choruses, compressors, equalisers) as at program start, so
// that no test hears what another set.
void ResetEffectsForTesting();

}  // namespace sv
