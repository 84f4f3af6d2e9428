#include "soundfont/sample_cache.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "common/atomic_file.h"
#include "common/debug_out.h"
#include "soundfont/packed_samples.h"

namespace sv {
namespace fs = std::filesystem;

namespace {

constexpr auto kProgressStep = std::chrono::milliseconds(500);

// The frames of one sample as the cache holds them: decoded, or the stored raw data, cut or padded.
bool CachedFrames(const TSf2Riff& sf, const RSampleData& s, std::vector<int16_t>& frames) {
  frames.assign(s.NumSamples, 0);
  const std::vector<uint8_t> stored = sf.ReadStoredSample(s);
  if (s.NData == 0) {
    std::memcpy(frames.data(), stored.data(), std::min<size_t>(stored.size(), 2ull * s.NumSamples));
    return true;
  }
  if (stored.size() < 4 || std::memcmp(stored.data(), kPackedBlockId, 4) != 0) return false;
  std::vector<uint8_t> blocks;
  uint64_t blockFrames = 0;
  if (!PreparePackedBlocks(stored.data(), stored.size(), blocks, blockFrames)) return false;
  return s.NumSamples == 0 || DecodePackedSample(blocks, frames.data(), s.NumSamples) != 0;
}

}  // namespace

bool SampleCacheIsCurrent(const TSf2Riff& sf) {
  std::error_code ec, ec2;
  if (sf.CacheFile.empty() || !fs::is_regular_file(sf.CacheFile, ec)) return false;
  const auto cacheTime = fs::last_write_time(sf.CacheFile, ec);
  const auto fontTime = fs::last_write_time(sf.FileName, ec2);
  return !ec && !ec2 && cacheTime >= fontTime;
}

TCacheBuildResult BuildSampleCache(TSf2Riff& sf, bool force, const TCacheBuildHooks& hooks) {
  if (!sf.IsVXFile || sf.CacheFile.empty()) return {TCacheBuild::NotPacked, {}};
  if (!force && SampleCacheIsCurrent(sf)) return {TCacheBuild::UpToDate, {}};
  DebugOut("ExtractSFVX Create " + sf.CacheFile);
  const auto now = [&hooks] { return hooks.Now ? hooks.Now() : std::chrono::steady_clock::now(); };

  sf.CloseCache();
  AtomicFileWriter out(sf.CacheFile);
  if (!out.Open()) {
    sf.ReopenCache();
    return {TCacheBuild::CreateFailed, "the cache file " + sf.CacheFile + " could not be created"};
  }
  const int count = static_cast<int>(sf.AllSamples.size());
  auto nextUpdate = now() + kProgressStep;
  bool formatError = false;
  std::vector<int16_t> frames;
  for (int i = 0; i < count; ++i) {
    const RSampleData& s = sf.AllSamples[static_cast<size_t>(i)];
    if (!CachedFrames(sf, s, frames)) {
      DebugOutFmt("ExtractSFVX: sample %d is not of the packed format", i);
      formatError = true;
      break;
    }
    if (!out.Write(frames.data(), 2ull * s.NumSamples)) {
      out.Abort();
      sf.ReopenCache();
      return {TCacheBuild::WriteFailed, "writing " + sf.CacheFile + " failed"};
    }
    if (now() >= nextUpdate) {
      if (hooks.Progress) hooks.Progress(i, count);
      nextUpdate += kProgressStep;
    }
  }
  // The samples before a bad one are installed; the missing part reads as silence.
  if (!out.Commit()) {
    sf.ReopenCache();
    return {TCacheBuild::WriteFailed, "the cache file " + sf.CacheFile + " could not be installed"};
  }
  sf.ReopenCache();
  return {formatError ? TCacheBuild::FormatError : TCacheBuild::Built, {}};
}

}  // namespace sv
