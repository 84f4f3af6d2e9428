#pragma once
// One float sample at 16-bit scale to a 16-bit PCM value: clamped in float (so nothing can wrap),
// rounded half to even; a NaN or infinite sample (a misbehaving plug-in) becomes silence.
#include <cmath>
#include <cstdint>

namespace sv {

inline int16_t ToPcm16(float x) {
  if (!std::isfinite(x)) return 0;
  if (x > 32767.0f) x = 32767.0f;
  if (x < -32768.0f) x = -32768.0f;
  return static_cast<int16_t>(std::lrint(x));
}

}  // namespace sv
