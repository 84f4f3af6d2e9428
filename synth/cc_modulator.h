#pragma once
// The playback form of a SoundFont modulator, shared by the SoundFont library (which builds it
// from the zone records) and the engine. A source below 128 is a SoundFont general controller
// (2 velocity, 3 key, 13 channel pressure, 14 pitch wheel, 16 pitch-wheel sensitivity); 128 + n is
// MIDI controller n. A curve number is 4 x type + 2 x polarity + direction, 0 to 15.
#include <cstdint>
#include <vector>

namespace sv {

struct TCCModulator {
  int16_t Amount = 0;
  uint8_t GenOp = 0;
  uint8_t Source1 = 0;
  uint8_t Curve1 = 0;
  uint8_t Source2 = 0;
  uint8_t Curve2 = 0;
};
using PCCModulator = const TCCModulator*;
using TCCModulatorArray = std::vector<TCCModulator>;
using TPCCModulatorArray = std::vector<PCCModulator>;

constexpr uint8_t kSrcVelocity = 2;
constexpr uint8_t kSrcKey = 3;
constexpr uint8_t kSrcChannelPressure = 13;
constexpr uint8_t kSrcPitchWheel = 14;
constexpr uint8_t kSrcMidiController = 128;

}  // namespace sv
