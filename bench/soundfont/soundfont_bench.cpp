// SoundFont benchmark: opening a large SoundFont and resolving every General MIDI program and
// the standard drum kit (time, memory above the baseline, bytes read), decoding packed samples
// against the wvunpack tool on the same audio, and what the check of a decoded-sample cache's
// frames adds to opening a packed SoundFont. Prints figures; asserts nothing.
//
//   soundfont_bench [LARGE.sf2] [PACKSOURCE.sf2] [PACKED.sfvx]
// PACKED defaults to the program folder's free packed GM SoundFont.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "soundfont/packed_samples.h"
#include "soundfont/sample_cache.h"
#include "soundfont/sf2_riff.h"
#include "soundfont/sfvx_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long RssKiB() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes this process has read through system calls.
long long BytesRead() {
  std::ifstream in("/proc/self/io");
  std::string key;
  long long value = 0;
  while (in >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

void OpenAndResolve(const std::string& path) {
  std::printf("== opening %s (%.1f MB)\n", path.c_str(), std::filesystem::file_size(path) / 1e6);
  std::vector<double> times;
  long rssDelta = 0;
  long long readDelta = 0;
  int resolved = 0;
  for (int run = 0; run < 7; ++run) {
    const long rss0 = RssKiB();
    const long long read0 = BytesRead();
    const auto t0 = Clock::now();
    auto sf = std::make_unique<sv::TSf2Riff>(path, "/nonexistent/");
    resolved = 0;
    sv::RPresetDataPtr pd = nullptr;
    for (uint16_t prog = 0; prog < 128; ++prog) resolved += sf->GetRPresetData(0, prog, pd, true) ? 1 : 0;
    resolved += sf->GetRPresetData(128, 0, pd, false) ? 1 : 0;
    times.push_back(Ms(Clock::now() - t0));
    rssDelta = std::max(rssDelta, RssKiB() - rss0);
    readDelta = std::max(readDelta, BytesRead() - read0);
  }
  std::sort(times.begin(), times.end());
  std::printf("open + resolve 128 programs and kit 0: median %.2f ms (best %.2f, worst %.2f); %d of 129 found\n",
              times[times.size() / 2], times.front(), times.back(), resolved);
  std::printf("memory above the baseline while open (worst run): %.2f MB; bytes read: %.2f MB\n", rssDelta / 1024.0,
              readDelta / 1e6);
}

std::string WavPackFile(const std::vector<int16_t>& frames, uint32_t rate) {
  std::string blocks;
  sv::EncodePackedSample(frames.data(), static_cast<uint32_t>(frames.size()), rate, blocks);
  return blocks;
}

void DecodeComparison(const std::string& source) {
  std::printf("== packed decode, audio of %s\n", source.c_str());
  sv::TSf2Riff sf(source);
  if (!sf.IsLoaded()) return;
  // One long mono stream of every sample's frames, as the packed form stores them.
  std::vector<int16_t> all;
  for (uint32_t i = 0; i < sf.AllSamples.size(); ++i) {
    if (!sf.GetRSampleDataWav(i)) continue;
    const int16_t* w = sf.AllSamples[i].Wave.load();
    all.insert(all.end(), w, w + sf.AllSamples[i].NumSamples);
  }
  std::string packed = WavPackFile(all, 44100);
  std::printf("%zu frames (%.1f MB as PCM) packed into %.1f MB\n", all.size(), all.size() * 2 / 1e6, packed.size() / 1e6);

  std::vector<uint8_t> blocks;
  uint64_t declared = 0;
  std::vector<int16_t> out(all.size());
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = Clock::now();
    sv::PreparePackedBlocks(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), blocks, declared);
    sv::DecodePackedSample(blocks, out.data(), static_cast<uint32_t>(out.size()));
    best = std::min(best, Ms(Clock::now() - t0));
  }
  std::printf("library decode: %.1f ms (%s)\n", best, out == all ? "frames equal" : "FRAMES DIFFER");

  // The same blocks under the codec's own id, for its command-line decoder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sv-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string wv = packed;
  for (size_t at = 0; at + 8 <= wv.size();) {
    std::memcpy(wv.data() + at, sv::kWavPackBlockId, 4);
    uint32_t size = 0;
    std::memcpy(&size, wv.data() + at + 4, 4);
    at += size + 8;
  }
  std::ofstream((dir / "all.wv").string(), std::ios::binary).write(wv.data(), static_cast<std::streamsize>(wv.size()));
  double tool = 1e30;
  for (int run = 0; run < 5; ++run) {
    const std::string cmd = "wvunpack -q -y --raw '" + (dir / "all.wv").string() + "' -o '" + (dir / "all.raw").string() +
                            "' >/dev/null 2>&1";
    const auto t0 = Clock::now();
    const int rc = std::system(cmd.c_str());
    const double ms = Ms(Clock::now() - t0);
    if (rc != 0) {
      std::printf("wvunpack not available (exit %d)\n", rc);
      tool = -1;
      break;
    }
    tool = std::min(tool, ms);
  }
  if (tool >= 0) std::printf("wvunpack tool:  %.1f ms (process start and file output included)\n", tool);

  // Loading every sample of a real packed SoundFont on demand (no cache).
  const std::string sfvx = (dir / "pack.sfvx").string();
  if (sv::WritePackedSoundFont(sf, sfvx, sv::GuidFromContent(sf)) == 0) {
    const auto t0 = Clock::now();
    sv::TSf2Riff p(sfvx, (dir / "nocache").string());
    uint32_t ok = 0;
    for (uint32_t i = 0; i < p.AllSamples.size(); ++i) ok += p.GetRSampleDataWav(i) ? 1 : 0;
    std::printf("packed SoundFont, every sample decoded on demand: %.1f ms (%u of %zu samples)\n",
                Ms(Clock::now() - t0), ok, p.AllSamples.size());
  }
  std::filesystem::remove_all(dir);
}

// Opening a packed SoundFont with its decoded-sample cache (whose frames are read against their
// hash) and without one; the check over the frames alone.
void CacheCheck(const std::string& sfvx) {
  std::printf("== decoded-sample cache check, %s\n", sfvx.c_str());
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sv-bench-cache-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string folder = dir.string() + "/";
  {
    sv::TSf2Riff sf(sfvx, folder);
    if (!sf.IsLoaded() || sv::BuildSampleCache(sf, true).Status != sv::TCacheBuild::Built) {
      std::printf("the cache cannot be built: check skipped\n");
      std::filesystem::remove_all(dir);
      return;
    }
    std::printf("cache: %.2f MB of frames for %zu samples\n", std::filesystem::file_size(sf.CacheFile) / 1e6,
                sf.AllSamples.size());
  }
  auto medianMs = [](const std::function<void()>& f) {
    std::vector<double> times;
    for (int run = 0; run < 21; ++run) {
      const auto t0 = Clock::now();
      f();
      times.push_back(Ms(Clock::now() - t0));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  bool opened = true;
  const double withCache = medianMs([&] { opened = sv::TSf2Riff(sfvx, folder).CacheIsOpen() && opened; });
  const double without = medianMs([&] { sv::TSf2Riff(sfvx, (dir / "none").string() + "/"); });
  sv::TSf2Riff sf(sfvx, (dir / "none").string() + "/");
  sf.CacheFile = folder + sf.GUID + ".xv";
  bool current = true;
  const double check = medianMs([&] { current = sv::SampleCacheIsCurrent(sf) && current; });
  std::printf("open with the cache (frames checked): median %.2f ms%s; without a cache: %.2f ms\n", withCache,
              opened ? "" : " (CACHE NOT USED)", without);
  std::printf("the check over the frames alone: median %.2f ms (%.1f GB/s, page cache warm)%s\n", check,
              std::filesystem::file_size(sf.CacheFile) / (check * 1e6), current ? "" : " (CACHE NOT CURRENT)");
  std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string large = argc > 1 ? argv[1] : "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  const std::string packSource = argc > 2 ? argv[2] : "/usr/share/sounds/sf2/TimGM6mb.sf2";
  if (std::filesystem::exists(large))
    OpenAndResolve(large);
  else
    std::printf("%s not found: opening benchmark skipped\n", large.c_str());
  if (std::filesystem::exists(packSource))
    DecodeComparison(packSource);
  else
    std::printf("%s not found: decode benchmark skipped\n", packSource.c_str());
  const std::string packed = argc > 3 ? argv[3] : sv::ProgramFolder() + "/SVLFreeSFVX GM.sfvx";
  if (std::filesystem::exists(packed))
    CacheCheck(packed);
  else
    std::printf("%s not found: cache check benchmark skipped\n", packed.c_str());
  return 0;
}
