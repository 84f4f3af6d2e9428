#pragma once
// The decoded-sample cache of a packed SoundFont: every sample in index order as exactly
// 2 x NumSamples bytes of 16-bit little-endian mono frames, no header, then a trailer identifying
// the SoundFont and holding a hash of the frames (TSf2Riff::SampleCacheTrailer). It is built in a
// temporary file and renamed into place when done, so a cache on disk is never a half-written one;
// each opening reads the frames against their hash, so a damaged one is not played.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "soundfont/sf2_riff.h"

namespace sv {

struct TCacheBuildHooks {
  // The clock of the progress updates (steady_clock::now without it).
  std::function<std::chrono::steady_clock::time_point()> Now;
  // Sample index and count, at most every 500 ms.
  std::function<void(int index, int count)> Progress;
};

enum class TCacheBuild {
  NotPacked,     // no packed SoundFont, or no cache name for its GUID
  UpToDate,      // the cache matches and is not older than the SoundFont file: nothing done
  Built,
  FormatError,   // a sample without "vx01" or not decodable: the samples before it are cached, the rest silent
  CreateFailed,  // the cache could not be created: the old one (if any) is in use again
  WriteFailed,   // writing or installing failed: the old cache (if any) is in use again
};

struct TCacheBuildResult {
  TCacheBuild Status = TCacheBuild::NotPacked;
  std::string Reason;  // CreateFailed, WriteFailed: why
};

// The hash of a cache's frames that its trailer holds: fed in pieces of any size, it answers what
// it would for the whole at once. Four independent lanes of 64-bit words keep it at the speed of
// reading the file.
class TSampleCacheFramesHash {
 public:
  void Add(const void* data, size_t n);
  uint64_t Value() const;

 private:
  void Block(const uint8_t* p);
  uint64_t lanes_[4] = {0x60EA27EEADC0B5D6ull, 0xC2B2AE3D27D4EB4Full, 0, 0x61C8864E7A143579ull};
  uint8_t pending_[32] = {};
  size_t fill_ = 0;
  uint64_t bytes_ = 0;
};

// Whether sf's cache exists, ends with sf's trailer, holds the frames its trailer's hash names
// (checked when sf has not opened it already) and is not older than its SoundFont file.
bool SampleCacheIsCurrent(const TSf2Riff& sf);
// Builds the cache of sf unless it is current (force: always); sf loads from the new one after.
TCacheBuildResult BuildSampleCache(TSf2Riff& sf, bool force, const TCacheBuildHooks& hooks = {});

}  // namespace sv
