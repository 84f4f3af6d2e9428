#pragma once
// The program-wide buffer of 10 x 2048 stereo frames: the device ring of MIDI playback, the
// buffers of live mode, and the block that file conversion hands to every writer.
#include <array>

#include "common/records.h"

namespace sv {

constexpr int kRingBuffers = 10;
constexpr int kBlockBytes = kBlockFrames * 4;
extern std::array<TShortStereoSample, kRingBuffers * kBlockFrames> OutPcmBuffer;

}  // namespace sv
