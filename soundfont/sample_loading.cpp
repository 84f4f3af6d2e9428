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

}  // namespace

void TSf2Riff::OpenCache() {
  std::error_code ec;
  if (CacheFile.empty() || !std::filesystem::is_regular_file(CacheFile, ec)) return;
  if (!AllAudio.IsOpen() && !AllAudio.Open(CacheFile)) ShowSoundFontInfo("TSf2Riff.Create: " + AllAudio.Error());
  uint64_t ofs = 0;
  for (RSampleData& s : AllSamples) {
    s.FileOfs = ofs;
    ofs += 2ull * s.NumSamples;
  }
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

std::vector<uint8_t> TSf2Riff::ReadStoredSample(const RSampleData& s) const {
  std::vector<uint8_t> stored(s.VXSize);
  stored.resize(audiofileS.ReadAt(s.FileOfs0, stored.data(), stored.size()));
  return stored;
}

// Raw frames; a read that ends early leaves the rest of the (zeroed) buffer silent.
void TSf2Riff::LoadSampleFrames(RSampleData& s, int16_t* wave) {
  const uint64_t bytes = 2ull * s.NumSamples;
  if (!IsVXFile)
    audiofileS.ReadAt(s.FileOfs0, wave, bytes);
  else if (AllAudio.IsOpen())
    AllAudio.ReadAt(s.FileOfs, wave, bytes);
  else
    audiofileS.ReadAt(s.FileOfs0, wave, std::min<uint64_t>(bytes, s.VXSize));
}

bool TSf2Riff::GetRSampleDataWav(uint32_t Index) {
  if (Index >= AllSamples.size()) return false;
  RSampleData& s = AllSamples[Index];
  if (s.Wave.load(std::memory_order_acquire) != nullptr) return true;
  std::lock_guard lock(loadMutex_);
  if (s.Wave.load(std::memory_order_relaxed) != nullptr) return true;
  if (s.SampleType >= 0x8001 || !audiofileS.IsOpen()) return false;  // ROM samples have no audio here

  uint64_t available = s.NumSamples;  // the standard form's lengths are already cut to the smpl chunk
  std::vector<uint8_t> blocks;
  if (IsVXFile && AllAudio.IsOpen()) {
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
  std::unique_ptr<int16_t[]> wave(new (std::nothrow) int16_t[std::max<uint32_t>(s.NumSamples, 1)]());
  if (!wave) return false;
  if (!blocks.empty()) {
    if (DecodePackedSample(blocks, wave.get(), s.NumSamples) == 0) return false;
  } else {
    LoadSampleFrames(s, wave.get());
  }
  s.WaveStore = std::move(wave);
  s.Wave.store(s.WaveStore.get(), std::memory_order_release);
  return true;
}

}  // namespace sv
