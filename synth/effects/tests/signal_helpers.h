/*
 * Header-only helpers that make a sine running on over successive blocks and measure a block's
 * peak, finiteness and level.
 */
#pragma once
// Small signal fixtures of the effect tests.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/records.h"

namespace sv::test {

inline void FillSine(float* out, int n, double frequency, int rate, double amplitude, long startFrame = 0) {
  for (int i = 0; i < n; ++i)
    out[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * double(startFrame + i) / rate));
}

// A NaN is passed over, since max keeps peak when the comparison fails; AllFinite is the check
// that catches it.
inline float PeakOf(const float* data, int n) {
  float peak = 0;
  for (int i = 0; i < n; ++i) peak = std::max(peak, std::fabs(data[i]));
  return peak;
}

inline bool AllFinite(const float* data, int n) {
  return std::all_of(data, data + n, [](float v) { return std::isfinite(v); });
}

// For amplitude ratios: 2 gives about 6.02 dB.
inline double Db(double ratio) { return 20 * std::log10(ratio); }

}  // namespace sv::test
