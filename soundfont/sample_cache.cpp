// The decoded-sample cache of a packed SoundFont: every sample's 16-bit frames back to back in
// sample order (sample i at the sum of 2 x NumSamples of the samples before it), then a trailer
// that names the SoundFont the frames were decoded from and holds a hash of the frames. A cache
// whose trailer does not match (an empty or cut file, a cache of another SoundFont or of an older
// version of this one) or whose frames do not match their hash (damaged on disk) is not used.
#include "soundfont/sample_cache.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/atomic_file.h"
#include "common/debug_out.h"
#include "soundfont/sf2_file_format.h"

namespace sv {
namespace {
namespace fs = std::filesystem;

using namespace sf2;

constexpr char kTrailerMagic[4] = {'S', 'V', 'X', 'C'};
constexpr uint32_t kTrailerVersion = 2;  // 1 had no hash of the frames
constexpr size_t kTrailerFramesHashAt = 40;
constexpr size_t kCheckChunkBytes = size_t{1} << 20;
constexpr auto kProgressStep = std::chrono::milliseconds(500);

void Put64(std::string& out, uint64_t v) {
  Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(v >> 32));
}

struct Fnv1a {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <typename T>
  void AddValue(T v) {
    Add(&v, sizeof v);
  }
};

uint64_t Get64(const char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(p[i]);
  return v;
}

uint64_t FrameBytes(const std::vector<RSampleData>& samples) {
  uint64_t bytes = 0;
  for (const RSampleData& s : samples) bytes += 2ull * s.NumSamples;
  return bytes;
}

// Why an open cache file is not the cache of sf, or null when it is. checkFrames: its frames are
// read and compared with the hash its trailer holds.
const char* CacheMismatch(const TReadFile& cache, const TSf2Riff& sf, bool checkFrames) {
  const size_t trailerBytes = sf.SampleCacheTrailer(0).size();
  const uint64_t frames = FrameBytes(sf.AllSamples);
  if (cache.Size() != frames + trailerBytes) return "its size is not that of the samples and the trailer";
  std::string have(trailerBytes, '\0');
  if (cache.ReadAt(frames, have.data(), have.size()) != have.size()) return "its trailer cannot be read";
  const uint64_t framesHash = Get64(have.data() + kTrailerFramesHashAt);
  if (have != sf.SampleCacheTrailer(framesHash)) return "its trailer names another SoundFont";
  if (!checkFrames) return nullptr;
  TSampleCacheFramesHash hash;
  std::vector<uint8_t> chunk(static_cast<size_t>(std::min<uint64_t>(frames, kCheckChunkBytes)));
  for (uint64_t at = 0; at < frames; at += chunk.size()) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), frames - at));
    if (cache.ReadAt(at, chunk.data(), n) != n) return "its frames cannot be read";
    hash.Add(chunk.data(), n);
  }
  return hash.Value() == framesHash ? nullptr : "its frames are damaged";
}

}  // namespace

namespace {
constexpr uint64_t kHashPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kHashPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kHashPrime3 = 0x165667B19E3779F9ull;

uint64_t Rotl(uint64_t v, int r) { return v << r | v >> (64 - r); }
uint64_t Round(uint64_t acc, uint64_t word) { return Rotl(acc + word * kHashPrime2, 31) * kHashPrime1; }
uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
}  // namespace

void TSampleCacheFramesHash::Add(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_ += n;
  if (fill_ > 0) {
    const size_t take = std::min(n, sizeof pending_ - fill_);
    std::memcpy(pending_ + fill_, p, take);
    fill_ += take;
    p += take;
    n -= take;
    if (fill_ < sizeof pending_) return;
    Block(pending_);
    fill_ = 0;
  }
  for (; n >= sizeof pending_; p += sizeof pending_, n -= sizeof pending_) Block(p);
  std::memcpy(pending_, p, n);
  fill_ = n;
}

void TSampleCacheFramesHash::Block(const uint8_t* p) {
  for (int i = 0; i < 4; ++i) lanes_[i] = Round(lanes_[i], Load64(p + 8 * i));
}

uint64_t TSampleCacheFramesHash::Value() const {
  uint64_t h = Rotl(lanes_[0], 1) + Rotl(lanes_[1], 7) + Rotl(lanes_[2], 12) + Rotl(lanes_[3], 18);
  h = (h ^ bytes_) * kHashPrime1;
  for (size_t i = 0; i < fill_; ++i) h = Rotl(h ^ (pending_[i] * kHashPrime3), 11) * kHashPrime1;
  h ^= h >> 33;
  h *= kHashPrime2;
  h ^= h >> 29;
  return h;
}

std::string TSf2Riff::SampleCacheTrailer(uint64_t framesHash) const {
  // The identity: the GUID, the packed file's size and every sample's stored data and length.
  Fnv1a table;
  table.Add(GUID.data(), GUID.size());
  for (const RSampleData& s : AllSamples) {
    table.AddValue(s.NumSamples);
    table.AddValue(s.FileOfs0);
    table.AddValue(s.VXSize);
    table.AddValue(s.NData);
    table.AddValue(s.SampleType);
  }
  std::string t(kTrailerMagic, 4);
  Put32(t, kTrailerVersion);
  Put32(t, static_cast<uint32_t>(AllSamples.size()));
  Put32(t, 0);
  Put64(t, FrameBytes(AllSamples));
  Put64(t, audiofileS.Size());
  Put64(t, table.h);
  Put64(t, framesHash);
  Fnv1a whole;
  whole.Add(t.data(), t.size());
  Put64(t, whole.h);
  return t;
}

void TSf2Riff::OpenCache() {
  std::error_code ec;
  if (CacheFile.empty() || !fs::exists(CacheFile, ec)) return;
  if (!AllAudio.IsOpen() && !AllAudio.Open(CacheFile)) {
    ShowSoundFontInfo("TSf2Riff.Create: " + AllAudio.Error());
    return;
  }
  if (const char* mismatch = CacheMismatch(AllAudio, *this, true)) {
    DebugOutFmt("decoded-sample cache %s does not match %s (%s): the samples are decoded from the SoundFont",
                CacheFile.c_str(), FileName.c_str(), mismatch);
    AllAudio.Close();
    return;
  }
  uint64_t ofs = 0;
  for (RSampleData& s : AllSamples) {
    s.FileOfs = ofs;
    ofs += 2ull * s.NumSamples;
  }
}

bool SampleCacheIsCurrent(const TSf2Riff& sf) {
  std::error_code ec, ec2;
  if (sf.CacheFile.empty() || !fs::is_regular_file(sf.CacheFile, ec)) return false;
  const auto cacheTime = fs::last_write_time(sf.CacheFile, ec);
  const auto fontTime = fs::last_write_time(sf.FileName, ec2);
  if (ec || ec2 || cacheTime < fontTime) return false;
  // A cache the SoundFont has open had its frames checked when it was opened.
  TReadFile cache;
  return cache.Open(sf.CacheFile) && CacheMismatch(cache, sf, !sf.CacheIsOpen()) == nullptr;
}

TCacheBuildResult BuildSampleCache(TSf2Riff& sf, bool force, const TCacheBuildHooks& hooks) {
  if (!sf.IsVXFile || sf.CacheFile.empty()) return {TCacheBuild::NotPacked, {}};
  if (!force && SampleCacheIsCurrent(sf)) return {TCacheBuild::UpToDate, {}};
  DebugOut("ExtractSFVX Create " + sf.CacheFile);
  const auto now = [&hooks] { return hooks.Now ? hooks.Now() : std::chrono::steady_clock::now(); };
  // Every way out uses the old cache again (if it still matches) or the new one.
  auto failed = [&sf](TCacheBuild status, std::string reason) {
    sf.ReopenCache();
    DebugOut("ExtractSFVX: " + reason);
    return TCacheBuildResult{status, std::move(reason)};
  };

  // Sample loads meanwhile decode from the SoundFont file, under the lock as always; the build
  // itself holds no lock, as the GUI processes its events while it runs.
  sf.CloseCache();
  const uint64_t frameBytes = FrameBytes(sf.AllSamples);
  // The cache is bounded like the samples in memory: by a small multiple of the packed file.
  if (frameBytes > sf.SampleMemoryBudget())
    return failed(TCacheBuild::CreateFailed, "the samples of " + sf.FileName + " would take more than " +
                                                 std::to_string(sf.SampleMemoryBudget()) + " bytes");
  std::error_code ec;
  fs::create_directories(fs::path(sf.CacheFile).parent_path(), ec);
  AtomicFileWriter out(sf.CacheFile);
  if (!out.Open()) return failed(TCacheBuild::CreateFailed, out.Error());

  const int count = static_cast<int>(sf.AllSamples.size());
  auto nextUpdate = now() + kProgressStep;
  bool formatError = false;
  std::vector<int16_t> frames;
  TSampleCacheFramesHash hash;
  for (int i = 0; i < count; ++i) {
    const RSampleData& s = sf.AllSamples[static_cast<size_t>(i)];
    frames.assign(s.NumSamples, 0);
    // A ROM sample keeps its place as silence; after a bad sample the rest of the cache is silent.
    if (!formatError && s.SampleType < 0x8001 && !sf.DecodeStoredSample(static_cast<uint32_t>(i), frames.data())) {
      DebugOutFmt("ExtractSFVX: sample %d is not of the packed format", i);
      formatError = true;
      frames.assign(s.NumSamples, 0);
    }
    if (!out.Write(frames.data(), 2ull * s.NumSamples)) return failed(TCacheBuild::WriteFailed, out.Error());
    hash.Add(frames.data(), 2ull * s.NumSamples);
    if (now() >= nextUpdate) {
      if (hooks.Progress) hooks.Progress(i, count);
      nextUpdate += kProgressStep;
    }
  }
  if (!out.Write(sf.SampleCacheTrailer(hash.Value())) || !out.Commit())
    return failed(TCacheBuild::WriteFailed, out.Error());
  sf.ReopenCache();
  if (!sf.CacheIsOpen())
    return {TCacheBuild::WriteFailed, "the new cache " + sf.CacheFile + " cannot be opened"};
  return {formatError ? TCacheBuild::FormatError : TCacheBuild::Built, {}};
}

}  // namespace sv
