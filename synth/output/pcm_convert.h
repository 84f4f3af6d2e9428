#pragma once
// One float sample at 16-bit scale to a 16-bit PCM value: clamped in float (so nothing can wrap),
// rounded half to even; a NaN or infinite sample (a misbehaving plug-in) becomes silence.
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/records.h"

namespace sv {

inline int16_t ToPcm16(float x) {
  if (!std::isfinite(x)) return 0;
  if (x > 32767.0f) x = 32767.0f;
  if (x < -32768.0f) x = -32768.0f;
  return static_cast<int16_t>(std::lrint(x));
}

// out[k] = {ToPcm16(left[k] * gain), ToPcm16(right[k] * gain)} for k < frames, four frames at a
// time where SSE2 is there (the conversion rounds in the current mode, as lrint does).
inline void ToPcm16Stereo(const float* left, const float* right, float gain, TShortStereoSample* out, int frames) {
  int k = 0;
#if defined(__SSE2__)
  const __m128 g = _mm_set1_ps(gain), zero = _mm_setzero_ps();
  const __m128 lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
  const auto pcm = [&](const float* at) {
    const __m128 x = _mm_mul_ps(_mm_loadu_ps(at), g);
    const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(x, x), zero);  // x - x is NaN for NaN and infinity
    return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(_mm_and_ps(x, finite), lo), hi));
  };
  for (; k + 4 <= frames; k += 4) {
    const __m128i l = pcm(left + k), r = pcm(right + k);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi16(_mm_packs_epi32(l, l), _mm_packs_epi32(r, r)));
  }
#endif
  for (; k < frames; ++k) out[k] = {ToPcm16(left[k] * gain), ToPcm16(right[k] * gain)};
}

}  // namespace sv
