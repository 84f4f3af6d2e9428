/*
 * Converts between a knob's angle, the value it stands for and the label under it, all driven by
 * one table with a row per knob. KnobValueAt and KnobAngleOf are each other's inverse within the
 * range, apart from the equaliser's rounding. There is no state: the caller keeps the angle and
 * passes it in.
 */
#include "app/effect_knobs.h"

#include <algorithm>
#include <array>

#include "common/number_text.h"
#include "common/rounding.h"

namespace sv {
namespace {

// value = clamp(angle x PerDegree, Low, High) + Offset; the label shows value x LabelFactor.
struct TKnobMap {
  double PerDegree, Low, High, Offset;
  int Decimals;
  double LabelFactor;
  const char* Unit;
};

constexpr double kMax = kKnobMaxAngle;
// Indexed by Knob, so the rows must keep the order of that enumeration.
constexpr std::array<TKnobMap, kKnobCount> kMaps{{
    {0, 0, 0, 0, 0, 1, ""},                       // kNone
    {10 / kMax, 0, 10, 0, 1, 1, " dB"},           // kGain
    {60 / kMax, 0, 60, -50, 1, 1, " dB"},         // kThreshold
    {40 / kMax, 0, 40, 0, 1, 1, " dB"},           // kKnee
    {20 / kMax, 0, 20, 0, 2, 1, ""},              // kRatio
    {1 / kMax, 0, 1, 0, 3, 1, " s"},              // kAttack
    {1 / kMax, 0, 1, 0, 3, 1, " s"},              // kRelease
    {1 / kMax, 0, 1, 0, 0, 100, " %"},            // kLFO1Mix
    {10 / kMax, 0, 10, 0, 1, 1, " Hz"},           // kLFO1Fq
    {1 / kMax, 0, 1, 0, 0, 100, " %"},            // kLFO2Mix
    {10 / kMax, 0, 10, 0, 1, 1, " Hz"},           // kLFO2Fq
    {1 / (2 * kMax), 0, 0.5, 0, 1, 100, " %"},    // kRevMix
    {30 / kMax, 0, 30, -15, 0, 1, " dB"},         // kBassLvl
    {30 / kMax, 0, 30, -15, 0, 1, " dB"},         // kMidLvl
    {30 / kMax, 0, 30, -15, 0, 1, " dB"},         // kTrebleLvl
}};

// An ordinal outside the enumeration gets the kNone row, which maps any angle to 0.
const TKnobMap& MapOf(Knob k) { return kMaps[static_cast<size_t>(k >= kNone && k < kKnobCount ? k : kNone)]; }

}  // namespace

double KnobValueAt(Knob knob, double angle) {
  const TKnobMap& m = MapOf(knob);
  // Low and High limit the value before Offset shifts it: the threshold at 135 degrees gives 30,
  // less 50, so -20 dB.
  const double v = std::clamp(angle * m.PerDegree, m.Low, m.High) + m.Offset;
  return IsEqualizerKnob(knob) ? RoundHalfEvenD(v) : v;
}

double KnobAngleOf(Knob knob, double value) {
  const TKnobMap& m = MapOf(knob);
  // kNone has no degrees to divide by and stays at 0.
  return m.PerDegree > 0 ? (value - m.Offset) / m.PerDegree : 0;
}

std::string KnobLabel(Knob knob, double value) {
  const TKnobMap& m = MapOf(knob);
  if (IsEqualizerKnob(knob)) return std::to_string(RoundHalfEven(value)) + m.Unit;
  return FloatToStrUser(value * m.LabelFactor, m.Decimals) + m.Unit;
}

double DraggedAngle(double angle, double fromY, double toY) {
  // Screen y grows downwards, so moving up from 100 to 90 adds 20 degrees.
  return std::clamp(angle + (fromY - toY) * 2, 0.0, kKnobMaxAngle);
}

}  // namespace sv
