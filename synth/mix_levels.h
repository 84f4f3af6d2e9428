#pragma once
// The mixer's values that the meters read: the peaks of the last block and of the run, and the
// largest saturation amount the panels offer. The mixer (synth/mixer.h) owns them; the windows
// set a bus's amount through the engine object.
#include <array>
#include <atomic>

#include "common/records.h"

namespace sv {

constexpr float kMaxLoudness = 0.5f;  // the largest amount the panels offer

// Peaks: of the last block (read by the meters) and the largest of the run.
extern std::atomic<float> PeakL, PeakR, FileMaxL, FileMaxR;
struct TPeakPair {
  std::atomic<float> L{0}, R{0};
};
extern std::array<TPeakPair, kMidiChannels> ChnlPeakLevels;

}  // namespace sv
