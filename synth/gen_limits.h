#pragma once
// The legal range of every SoundFont generator amount (Min, Max, Def), as the engine clamps them.
#include <array>
#include <cstdint>

namespace sv {

struct TGenLimit {
  int16_t Min, Max, Def;
};
constexpr int kGeneratorCount = 59;

// One generator of a zone; for 43 and 44 the low byte is the lower bound, the high byte the upper.
struct TGenSlot {
  bool IsSet = false;
  int16_t Value = 0;
};
using TGenSlots = std::array<TGenSlot, kGeneratorCount>;

extern const std::array<TGenLimit, kGeneratorCount> GenLimits;

// Clamps an amount to the range of its generator; numbers outside 0..58 are left as they are.
int LimitGenAmount(int gen, int amount);

}  // namespace sv
