#pragma once
// What a chorus does to a steady tone, heard on its wet copy: how far and how often the copy's
// pitch swings. A delay line swept by a triangle LFO plays the tone a little sharp while the delay
// shrinks and a little flat while it grows, so the pitch steps between two levels at each turn of
// the LFO; the swing's rate is the LFO's.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/records.h"
#include "synth/effects/chorus.h"
#include "synth/effects/tests/signal_helpers.h"

namespace sv::test {

struct TPitchSwing {
  double Cents = 0;   // half the distance between the sharp and the flat pitch
  double RateHz = 0;  // whole swings a second
};

// The swing of a 1000 Hz tone through the engine at 44100 Hz (built by Init, enabled, with its
// mixes as set), over `seconds` of sound.
inline TPitchSwing WetPitchSwing(TChorusEngine& engine, double seconds = 4.5) {
  constexpr int kRate = 44100;
  constexpr double kTone = 1000;
  constexpr int kCycles = 20;  // cycles of the tone per pitch reading: 20 ms
  std::vector<double> rises;   // where the wet copy rises through 0, in frames
  TStdSingleOutBuffer l{}, r{};
  float previous = 0;
  for (long start = 0; start < static_cast<long>(seconds * kRate); start += kBlockFrames) {
    FillSine(l.data(), kBlockFrames, kTone, kRate, 10000, start);
    const TStdSingleOutBuffer dry = l;
    r = l;
    engine.processBuf(l.data(), r.data(), kBlockFrames);
    for (int i = 0; i < kBlockFrames; ++i) {
      const float wet = l[i] - dry[i];
      if (previous < 0 && wet >= 0) rises.push_back(static_cast<double>(start + i) - wet / (wet - previous));
      previous = wet;
    }
  }
  // The pitch in cents from the tone, one reading per kCycles cycles once the line has filled.
  std::vector<double> cents, at;
  for (size_t k = 50; k + kCycles < rises.size(); k += kCycles) {
    cents.push_back(1200 * std::log2(kCycles * kRate / (rises[k + kCycles] - rises[k]) / kTone));
    at.push_back(rises[k] / kRate);
  }
  TPitchSwing swing;
  if (cents.size() < 10) return swing;
  std::vector<double> sorted = cents;
  std::sort(sorted.begin(), sorted.end());
  const double low = sorted[sorted.size() / 10], high = sorted[sorted.size() * 9 / 10];
  swing.Cents = (high - low) / 2;
  // The turns: the pitch crosses the middle from one level to the other (half a swing each).
  const double middle = (high + low) / 2, margin = swing.Cents / 2;
  int side = 0, turns = 0;
  double first = 0, last = 0;
  for (size_t i = 0; i < cents.size(); ++i) {
    const int now = cents[i] > middle + margin ? 1 : cents[i] < middle - margin ? -1 : 0;
    if (now == 0 || now == side) continue;
    if (side != 0) {
      if (turns++ == 0) first = at[i];
      last = at[i];
    }
    side = now;
  }
  if (turns >= 2) swing.RateHz = (turns - 1) / (2 * (last - first));
  return swing;
}

// The swing a delay of 7 ms swept over 0.1..0.7 of itself gives a tone at an LFO rate: the delay
// moves by 0.6 x 308.7 frames in half a period.
inline double ExpectedSwingCents(double rateHz) {
  return 1200 * std::log2(1 + 0.6 * 308.7 * 2 * rateHz / 44100);
}

}  // namespace sv::test
