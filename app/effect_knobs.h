#pragma once
// The rotary knobs of the effects panel as numbers: every knob turns through 0..270 degrees, and
// each maps its angle to the value it writes, back, and to the text under it. Plain functions.
#include <string>

namespace sv {

// The knobs in the panel's order (ordinals 0..14).
enum Knob : int {
  kNone,
  kGain,
  kThreshold,
  kKnee,
  kRatio,
  kAttack,
  kRelease,
  kLFO1Mix,
  kLFO1Fq,
  kLFO2Mix,
  kLFO2Fq,
  kRevMix,
  kBassLvl,
  kMidLvl,
  kTrebleLvl,
  kKnobCount
};

constexpr double kKnobMaxAngle = 270;

// The value a knob at the angle writes: the compressor's dB, ratio and seconds, the chorus mixes
// (0..1) and rates (Hz), the reverb mix (0..0.5), the equaliser's whole dB (rounded).
double KnobValueAt(Knob knob, double angle);
// The angle that shows a value.
double KnobAngleOf(Knob knob, double value);
// The text under the knob for a value ("%.1f dB", "%.2f", "%.3f s", "%.0f %%", "%.1f Hz",
// "%.1f %%", "%d dB"), with the user's decimal separator.
std::string KnobLabel(Knob knob, double value);
// The angle after the pointer moved from fromY to toY: 2 degrees a pixel, upwards turns right;
// past an end the knob stops at 0 or 270.
double DraggedAngle(double angle, double fromY, double toY);

inline bool IsCompressorKnob(Knob k) { return k >= kGain && k <= kRelease; }
inline bool IsEqualizerKnob(Knob k) { return k >= kBassLvl && k <= kTrebleLvl; }

}  // namespace sv
