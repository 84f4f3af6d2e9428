// Sample audio on demand: from the smpl chunk, from the decoded-sample cache, or decoded from
// the packed stream.
#include <bit>
#include <filesystem>
#include <new>

#include "common/debug_out.h"
#include "soundfont/packed_samples.h"
#include "soundfont/sf2_riff.h"

namespace sv {
namespace {

static_assert(std::endian::native == std::endian::little, "sample frames are read as stored (little-endian)");

// Stored data may be a little short (the rest plays as silence), but a sample never claims
// more memory than its data can justify.
constexpr uint64_t kMaxPadFrames = 1u << 16;
bool FramesJustified(uint64_t frames, uint64_t available) { return frames <= available + kMaxPadFrames; }

// The sample audio one SoundFont may hold: a small multiple of its files (the SoundFont and its
// decoded-sample cache) plus a little. A legal file needs its sample data once (decoded, for a
// packed one about two to four times its size); samples that share their frames, or packed
// blocks that claim more frames than they could hold, are refused beyond the bound.
constexpr uint64_t kSampleMemoryFactor = 8;
constexpr uint64_t kSampleMemorySlack = uint64_t{16} << 20;

}  // namespace

uint64_t TSf2Riff::SampleMemoryBudget() const {
  return kSampleMemoryFactor * (audiofileS.Size() + AllAudio.Size()) + kSampleMemorySlack;
}

void TSf2Riff::CloseCache() {
  std::lock_guard lock(loadMutex_);
  AllAudio.Close();
}

void TSf2Riff::ReopenCache() {
  std::lock_guard lock(loadMutex_);
  AllAudio.Close();
  OpenCache();
}


// Raw frames; a read that ends early leaves the rest of the (zeroed) buffer silent.
bool TSf2Riff::FillSampleFrames(const RSampleData& s, bool fromCache, const std::vector<uint8_t>& blocks,
                                int16_t* wave) const {
  const uint64_t bytes = 2ull * s.NumSamples;
  if (!blocks.empty()) return DecodePackedSample(blocks, wave, s.NumSamples) != 0;
  if (!IsVXFile)
    audiofileS.ReadAt(s.FileOfs0, wave, bytes);
  else if (fromCache)
    AllAudio.ReadAt(s.FileOfs, wave, bytes);
  else
    audiofileS.ReadAt(s.FileOfs0, wave, std::min<uint64_t>(bytes, s.VXSize));
  return true;
}

bool TSf2Riff::PrepareSampleSource(uint32_t Index, bool fromCache, std::vector<uint8_t>& blocks) const {
  const RSampleData& s = AllSamples[Index];
  blocks.clear();
  uint64_t available = s.NumSamples;  // the standard form's lengths are already cut to the smpl chunk
  if (IsVXFile && fromCache) {
    available = s.FileOfs < AllAudio.Size() ? (AllAudio.Size() - s.FileOfs) / 2 : 0;
  } else if (IsVXFile && s.NData == 0) {
    available = s.VXSize / 2;
  } else if (IsVXFile) {
    std::vector<uint8_t> stored(s.VXSize);
    stored.resize(audiofileS.ReadAt(s.FileOfs0, stored.data(), stored.size()));
    if (!PreparePackedBlocks(stored.data(), stored.size(), blocks, available)) {
      DebugOutFmt("decompression failed: sample %u has no \"vx01\" block", Index);
      return false;
    }
  }
  if (!FramesJustified(s.NumSamples, available)) {
    DebugOutFmt("TSf2Riff: sample %u claims %u frames, its data holds %llu", Index, s.NumSamples,
                static_cast<unsigned long long>(available));
    return false;
  }
  return true;
}

bool TSf2Riff::DecodeStoredSample(uint32_t Index, int16_t* wave) const {
  std::vector<uint8_t> blocks;
  return Index < AllSamples.size() && PrepareSampleSource(Index, false, blocks) &&
         FillSampleFrames(AllSamples[Index], false, blocks, wave);
}

bool TSf2Riff::GetRSampleDataWav(uint32_t Index) {
  if (Index >= AllSamples.size()) return false;
  RSampleData& s = AllSamples[Index];
  if (s.Wave.load(std::memory_order_acquire) != nullptr) return true;
  std::lock_guard lock(loadMutex_);
  if (s.Wave.load(std::memory_order_relaxed) != nullptr) return true;
  if (s.SampleType >= 0x8001 || !audiofileS.IsOpen()) return false;  // ROM samples have no audio here

  const bool fromCache = IsVXFile && AllAudio.IsOpen();
  std::vector<uint8_t> blocks;
  if (!PrepareSampleSource(Index, fromCache, blocks)) return false;
  const uint64_t bytes = 2 * uint64_t{std::max<uint32_t>(s.NumSamples, 1)};
  if (sampleBytes_ + bytes > SampleMemoryBudget()) {
    DebugOutFmt("TSf2Riff: sample %u not loaded: the samples of %s would take more than %llu bytes", Index,
                FileName.c_str(), static_cast<unsigned long long>(SampleMemoryBudget()));
    // A refused sample is asked for again by every note that plays it: it counts once.
    overBudgetMarks_.resize(AllSamples.size());
    if (!overBudgetMarks_[Index]) {
      overBudgetMarks_[Index] = true;
      ++overBudget_;
    }
    return false;
  }
  std::unique_ptr<int16_t[]> wave(new (std::nothrow) int16_t[bytes / 2]());
  if (!wave || !FillSampleFrames(s, fromCache, blocks, wave.get())) return false;
  s.WaveStore = std::move(wave);
  s.Wave.store(s.WaveStore.get(), std::memory_order_release);
  sampleBytes_ += bytes;
  return true;
}

}  // namespace sv
