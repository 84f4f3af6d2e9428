#pragma once
// Reads a written WMA file back with FFmpeg's own demuxer and decoder.
#include <cstdint>
#include <map>
#include <string>

namespace sv::test {

struct WmaFileFacts {
  bool opened = false;
  std::string container;
  int codecId = 0;
  uint32_t codecTag = 0;
  int channels = 0;
  int sampleRate = 0;
  int64_t bitRate = 0;
  std::multimap<std::string, std::string> metadata;
  int64_t decodedFrames = 0;  // PCM frames the decoder produced
  double peak = 0;            // largest decoded magnitude (1.0 full scale)
};

WmaFileFacts ReadWmaFile(const std::string& path);

}  // namespace sv::test
