#pragma once
// The mixer's values that the panels set and the meters read: each bus's saturation amount and
// the peaks of the last block. The mixer (synth/mixer.h) owns them; the windows see only these.
#include <array>
#include <atomic>

#include "common/records.h"

namespace sv {

// Saturation amount of a bus (-1 master, 0..15): above 0 switches it on, a negative value is the
// stored amount while off.
std::atomic<float>& Loudness(int bus);
constexpr float kMaxLoudness = 0.5f;  // the largest amount the panels offer

// Peaks: of the last block (read by the meters) and the largest of the run.
extern std::atomic<float> PeakL, PeakR, FileMaxL, FileMaxR;
struct TPeakPair {
  std::atomic<float> L{0}, R{0};
};
extern std::array<TPeakPair, kMidiChannels> ChnlPeakLevels;

}  // namespace sv
