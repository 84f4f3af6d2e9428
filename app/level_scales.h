#pragma once
// The arithmetic of the volume faders (channel strips and the master fader share it) and of the
// LED level meters: positions, values, texts and which LEDs light. Plain functions.
#include <array>
#include <string>

namespace sv {

// The fader's marks: y 8 is the top (volume 2, +6 dB), y 188 the bottom.
constexpr int kFaderTop = 8;
constexpr int kFaderBottom = 188;
constexpr float kFaderMinVolume = 0.0005f;  // the bottom stores this, never 0
constexpr double kDbFactor = 1.122018454;   // 10^(1/20)

struct TFaderPosition {
  float Volume = 1;
  float Db = 0;
  int Y = 98;
};

// The volume clamped to 0..2 with its dB and knob position; the range correction puts anything
// above the top at 2 (+6 dB, y 8) and anything at or below the bottom at 0.0005 (-48 dB, y 188).
TFaderPosition FaderPositionOf(float volume, bool dbScale);
// The volume of a mouse position (clamped to the marks).
float FaderVolumeAt(int y, bool dbScale);
// "%f (%.1f dB)" on the linear scale, "%.1f dB (%f)" on the dB scale.
std::string FaderText(const TFaderPosition& p, bool dbScale);

// LED meters: 34 LEDs from the bottom; LED i lights when the level reaches (i + 1) steps.
constexpr int kLedCount = 34;
// The step between two LEDs: 1/26 of full scale on the meter's scale.
double LedStepFor(bool dbScale);
// The meter's level of a 16-bit peak: log2 on the dB scale, sqrt on the linear one (0 for 0).
double MeterLevelOf(float peak, bool dbScale);
// Whether LED i is lit at that level (in double, with a relative tolerance of 1e-6 so that full
// scale lights exactly LEDs 0 to 25).
bool LedLit(int i, double level, double step);

// The loudness amounts the choosers offer ("0.1" .. "0.5"), and the item of a stored value: the
// one whose text is |value| as "%.1f", item 0 when none. The items are the program's own texts,
// written with "." in every locale, and so is the text they are compared with.
inline constexpr std::array<const char*, 5> kLoudnessItems = {"0.1", "0.2", "0.3", "0.4", "0.5"};
int LoudnessItemIndex(float value);
// The amount of an item (item 0's for an index outside the list).
float LoudnessItemAmount(int index);

// "Pan: %f" of a pan of -50..50 as -1..1, "Pan: 0" at the centre.
std::string PanText(int pan);
// The same of a share of -1..1 (the master balance's v / 2).
std::string PanShareText(double share);

}  // namespace sv
