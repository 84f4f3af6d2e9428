/*
 * Converts between volume, decibels and pixel rows for the faders, and turns sample peaks into lit
 * LEDs. FaderPositionOf and FaderVolumeAt undo each other up to pixel rounding, except at the
 * bottom: there the linear scale yields volume 0, which FaderPositionOf raises to kFaderMinVolume.
 * LedStepFor, MeterLevelOf and LedLit must be used with the same scale.
 */
#include "app/level_scales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/number_text.h"

namespace sv {

TFaderPosition FaderPositionOf(float volume, bool dbScale) {
  TFaderPosition p;
  p.Volume = std::clamp(volume, 0.0f, 2.0f);
  // Volume 0 gives minus infinity here; the bottom branch below replaces it.
  p.Db = static_cast<float>(std::log2(p.Volume) / std::log2(kDbFactor));
  // Both scales span 180 pixels, for 54 dB or for a volume of 2. Volume 1 lies at y 98 on the
  // linear scale and at y 28 on the dB scale.
  const double y = dbScale ? (6.0 - p.Db) * 180.0 / 54.0 + kFaderTop : kFaderBottom - 180.0 * p.Volume / 2.0;
  // Volume 2 is slightly over 6 dB and lands just above the top mark on the dB scale; this sets it
  // to exactly 6.
  if (y < kFaderTop) {
    p = {2.0f, 6.0f, kFaderTop};
  } else if (y >= kFaderBottom || std::isnan(y)) {
    // A NaN volume passes through the clamp and ends here as well.
    p = {kFaderMinVolume, -48.0f, kFaderBottom};
  } else {
    p.Y = static_cast<int>(y);
  }
  return p;
}

float FaderVolumeAt(int y, bool dbScale) {
  y = std::clamp(y, kFaderTop, kFaderBottom);
  if (dbScale) {
    const double db = std::clamp(6.0 - (y - kFaderTop) * 54.0 / 180.0, -48.0, 6.0);
    return static_cast<float>(std::pow(kDbFactor, db));
  }
  return static_cast<float>((kFaderBottom - y) * 2.0 / 180.0);
}

std::string FaderText(const TFaderPosition& p, bool dbScale) {
  char text[64];
  if (dbScale)
    std::snprintf(text, sizeof text, "%.1f dB (%.2f)", p.Db, p.Volume);
  else
    std::snprintf(text, sizeof text, "%.2f (%.1f dB)", p.Volume, p.Db);
  return text;
}

double LedStepFor(bool dbScale) { return (dbScale ? std::log2(32767.0) : std::sqrt(32767.0)) / 26.0; }

double MeterLevelOf(float peak, bool dbScale) {
  // Written so that NaN gives 0 too. On the dB scale a peak below 1 gives a negative level, which
  // lights nothing.
  if (!(peak > 0)) return 0;
  return dbScale ? std::log2(static_cast<double>(peak)) : std::sqrt(static_cast<double>(peak));
}

// Full scale is 26 steps, but 26 times the rounded step can come out a hair above it; the
// tolerance keeps LED 25 lit, while LED 26 needs 27 steps.
bool LedLit(int i, double level, double step) { return level >= (i + 1) * step * (1 - 1e-6); }

int LoudnessItemIndex(float value) {
  // Comparing rounded texts avoids float equality: -0.34 becomes "0.3" and finds item 2.
  const std::string text = FloatToStrPoint(std::fabs(value), 1);
  for (size_t i = 0; i < kLoudnessItems.size(); ++i)
    if (text == kLoudnessItems[i]) return static_cast<int>(i);
  return 0;
}

float LoudnessItemAmount(int index) {
  const bool listed = index >= 0 && index < static_cast<int>(kLoudnessItems.size());
  return StrToFloatAnySep(kLoudnessItems[listed ? static_cast<size_t>(index) : 0]);
}

// A pan of 25 becomes the share 0.5 and reads "Pan: 0.50".
std::string PanText(int pan) { return PanShareText(pan / 50.0); }

std::string PanShareText(double share) {
  if (share == 0) return "Pan: 0";
  char text[32];
  std::snprintf(text, sizeof text, "Pan: %.2f", share);
  return text;
}

}  // namespace sv
