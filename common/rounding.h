#pragma once
// "Rounded" in this program means half to even (the default IEEE rounding mode);
// "truncated" means toward zero.
#include <cmath>
#include <cstdint>

namespace sv {

inline int32_t RoundHalfEven(double x) { return static_cast<int32_t>(std::lrint(x)); }
inline int64_t RoundHalfEven64(double x) { return static_cast<int64_t>(std::llrint(x)); }
inline double RoundHalfEvenD(double x) { return std::nearbyint(x); }
inline int32_t Truncate(double x) { return static_cast<int32_t>(std::trunc(x)); }

}  // namespace sv
