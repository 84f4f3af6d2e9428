#include "synth/engine_state.h"

namespace sv {

// Atomics are value-initialised (0, false, null); the strip volumes start at unity.
std::atomic<int> MasterPitch{0};
ChannelAtomics<int8_t> cPitch{};
ChannelAtomics<float> cVolume{};
ChannelAtomics<int8_t> cPan{};
ChannelAtomics<bool> ChnlMuted{};
std::atomic<int> SoloChnl{-1};
std::atomic<float> MasterVolume{1};
ChannelAtomics<int> notes_playing{};
ChannelAtomics<uint16_t> notes_started{};

namespace {
const bool unityVolumes = [] {
  for (auto& v : cVolume) v.store(1, std::memory_order_relaxed);
  return true;
}();
bool ValidChannel(int chnl) { return chnl >= 0 && chnl < kMidiChannels; }
}  // namespace

void NoteStartedOn(int chnl) {
  if (!ValidChannel(chnl)) return;
  notes_playing[chnl].fetch_add(1, std::memory_order_relaxed);
  notes_started[chnl].fetch_add(1, std::memory_order_relaxed);
}

void NoteEndedOn(int chnl) {
  if (!ValidChannel(chnl)) return;
  auto& counter = notes_playing[chnl];
  int n = counter.load(std::memory_order_relaxed);
  while (n > 0 && !counter.compare_exchange_weak(n, n - 1, std::memory_order_relaxed)) {
  }
}

}  // namespace sv
