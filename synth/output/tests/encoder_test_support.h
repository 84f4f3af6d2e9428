#pragma once
// Shared by the encoder writer tests: a render of a known signal through the output slots, and
// decoders that read the files back independently of the writers.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "synth/output/output_files.h"

namespace sv::test {

constexpr int kTestBlocks = 20;  // 40960 frames, close to a second at 44.1 kHz
constexpr int kTestFrames = kTestBlocks * kBlockFrames;
constexpr double kToneRms = 8000.0 / 32768 / 1.4142135623730951;  // both sides' sines

// Renders kTestBlocks of a stereo tone (440 Hz left, 660 Hz right) through a mix slot of the
// format into dir/base + extension; returns the file written, empty when the slot did not open or
// the file could not be written (failures then gets the reasons). beforeConversion runs once the
// tone is rendered, before the file is written.
std::string RenderTone(const TempDir& dir, int format, int preset, const std::string& bitrateText,
                       int sampleRate = 44100, const std::string& base = "Tone",
                       const std::function<void()>& beforeConversion = {}, std::string* failures = nullptr);

struct TDecoded {
  std::string codec;
  int channels = 0, sampleRate = 0;
  int64_t frames = 0;      // decoded sample frames
  double sumSquares = 0;   // over every sample of every channel, full scale 1
  double Rms() const { return frames > 0 && channels > 0 ? std::sqrt(sumSquares / (frames * channels)) : 0; }
  int64_t durationTicks = 0;  // the stream's duration in its time base
  int timeBaseDen = 0;
  int streams = 0;
  std::map<std::string, std::string> tags;  // container and stream tags, keys in lower case
};

// Decodes a whole file with FFmpeg's demuxers and decoders; false when it cannot be read.
bool DecodeWithFfmpeg(const std::string& path, TDecoded& out);

uint32_t BE32At(const std::string& s, size_t at);

}  // namespace sv::test
