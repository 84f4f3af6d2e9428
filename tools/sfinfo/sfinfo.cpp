// sonavell-sfinfo FILE [--load-all]: the presets of a SoundFont (standard or packed) and, with
// --load-all, the total frames and a checksum of all sample audio, so that a SoundFont and its
// packed form can be compared.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/debug_out.h"
#include "soundfont/sf2_riff.h"

int main(int argc, char** argv) {
  std::string file;
  bool loadAll = false;
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--load-all") == 0) {
      loadAll = true;
    } else {
      file = argv[i];
      ++files;
    }
  }
  if (files != 1) {
    std::fprintf(stderr, "usage: sonavell-sfinfo FILE [--load-all]\n");
    return 2;
  }
  sv::DebugCapture capture;  // the reader's reasons are reported below, not on the debug channel
  sv::TSf2Riff sf(file);
  if (!sf.IsLoaded()) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(),
                 sf.ErrorText.empty() ? "no samples: not a usable SoundFont" : sf.ErrorText.c_str());
    return 1;
  }
  for (const sv::RPresetData& p : sf.AllPresets) std::printf("%d:%d %s\n", p.Bank, p.Preset, p.PresetName.c_str());
  std::printf("presets=%d instruments=%d samples=%d\n", sf.numPresets, sf.numInsts, sf.numSmpls);
  if (!loadAll) return 0;
  // FNV-1a over every loaded sample's frames, little-endian, in sample order.
  uint64_t hash = 1469598103934665603ull, frames = 0;
  int failed = 0;
  for (uint32_t i = 0; i < sf.AllSamples.size(); ++i) {
    if (!sf.GetRSampleDataWav(i)) {
      ++failed;
      continue;
    }
    const sv::RSampleData& s = sf.AllSamples[i];
    const int16_t* w = s.Wave.load();
    for (uint32_t f = 0; f < s.NumSamples; ++f) {
      const auto v = static_cast<uint16_t>(w[f]);
      hash = (hash ^ (v & 0xFF)) * 1099511628211ull;
      hash = (hash ^ (v >> 8)) * 1099511628211ull;
    }
    frames += s.NumSamples;
  }
  std::printf("frames=%" PRIu64 " checksum=%016" PRIx64 "\n", frames, hash);
  if (failed > 0) {
    std::printf("unloadable=%d\n", failed);
    // The first reasons tell; a hostile file can have a hundred thousand of them.
    const std::vector<std::string> lines = capture.Lines();
    constexpr size_t kShown = 20;
    for (size_t i = 0; i < lines.size() && i < kShown; ++i) std::fprintf(stderr, "%s\n", lines[i].c_str());
    if (lines.size() > kShown) std::fprintf(stderr, "(%zu more)\n", lines.size() - kShown);
  }
  return 0;
}
