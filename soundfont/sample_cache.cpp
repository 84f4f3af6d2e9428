// The decoded-sample cache of a packed SoundFont: every sample's 16-bit frames back to back in
// sample order (sample i at the sum of 2 x NumSamples of the samples before it), then a trailer
// that names the SoundFont the frames were decoded from. A cache whose trailer does not match (an
// empty or cut file, a cache of another SoundFont or of an older version of this one) is not used.
#include <algorithm>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/debug_out.h"
#include "soundfont/sf2_file_format.h"
#include "soundfont/sf2_riff.h"

namespace sv {
namespace {

using namespace sf2;

constexpr char kTrailerMagic[4] = {'S', 'V', 'X', 'C'};
constexpr uint32_t kTrailerVersion = 1;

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

uint64_t FrameBytes(const std::vector<RSampleData>& samples) {
  uint64_t bytes = 0;
  for (const RSampleData& s : samples) bytes += 2ull * s.NumSamples;
  return bytes;
}

}  // namespace

std::string TSf2Riff::SampleCacheTrailer() const {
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
  Fnv1a whole;
  whole.Add(t.data(), t.size());
  Put64(t, whole.h);
  return t;
}

void TSf2Riff::OpenCache() {
  std::error_code ec;
  if (CacheFile.empty() || !std::filesystem::exists(CacheFile, ec)) return;
  if (!AllAudio.IsOpen() && !AllAudio.Open(CacheFile)) {
    ShowSoundFontInfo("TSf2Riff.Create: " + AllAudio.Error());
    return;
  }
  const std::string want = SampleCacheTrailer();
  const uint64_t frames = FrameBytes(AllSamples);
  std::string have(want.size(), '\0');
  const char* mismatch = nullptr;
  if (AllAudio.Size() != frames + want.size())
    mismatch = "its size is not that of the samples and the trailer";
  else if (AllAudio.ReadAt(frames, have.data(), have.size()) != have.size() || have != want)
    mismatch = "its trailer names another SoundFont";
  if (mismatch != nullptr) {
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

bool TSf2Riff::WriteSampleCache(const std::function<void(uint32_t done)>& progress, std::string& error) {
  std::lock_guard lock(loadMutex_);
  auto fail = [&](std::string why) {
    error = "Could not extract data. Reason: " + why;
    DebugOut(error);
    return false;
  };
  if (!IsVXFile || CacheFile.empty()) return fail("the SoundFont " + FileName + " has no decoded-sample cache");
  const uint64_t frames = FrameBytes(AllSamples);
  // The cache is bounded like the samples in memory: by a small multiple of the packed file.
  AllAudio.Close();
  if (frames > SampleMemoryBudget()) return fail("the samples of " + FileName + " would take more than " +
                                                 std::to_string(SampleMemoryBudget()) + " bytes");
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(CacheFile).parent_path(), ec);
  AtomicFileWriter out(CacheFile);
  if (!out.Open()) return fail(out.Error());
  std::vector<uint8_t> blocks;
  std::vector<int16_t> wave;
  for (uint32_t i = 0; i < AllSamples.size(); ++i) {
    const RSampleData& s = AllSamples[i];
    wave.assign(s.NumSamples, 0);
    // A ROM sample keeps its place as silence.
    if (s.SampleType < 0x8001 &&
        (!PrepareSampleSource(i, false, blocks) || !FillSampleFrames(s, false, blocks, wave.data())))
      return fail(FileName + " is not of correct format. Not decompressed.");
    if (!out.Write(wave.data(), 2ull * wave.size())) return fail(out.Error());
    if (progress) progress(i + 1);
  }
  if (!out.Write(SampleCacheTrailer()) || !out.Commit()) return fail(out.Error());
  OpenCache();
  return AllAudio.IsOpen() || fail("the new cache " + CacheFile + " cannot be opened");
}

}  // namespace sv
