// libFuzzer harness for the SoundFont reader: the input becomes a file, read as a standard or a
// packed SoundFont (first byte), then everything a user of a loaded SoundFont does is done.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/debug_out.h"
#include "soundfont/sf2_riff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string base = "/tmp/sv-sf2-fuzz-" + std::to_string(getpid());
  static const bool quiet = [] {
    sv::SetDebugSink([](std::string_view) {});
    sv::SetSoundFontInfoBox([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const std::string path = base + ((data[0] & 1) ? ".sfvx" : ".sf2");
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  sv::TSf2Riff sf(path, "/nonexistent-cache/");
  for (uint32_t i = 0; i < sf.AllSamples.size() && i < 64; ++i) sf.GetRSampleDataWav(i);
  sv::RPresetDataPtr pd = nullptr;
  sf.GetRPresetData(128, 3, pd, false);
  sf.GetRPresetData(5, 0, pd, true);
  sf.GetRPresetData(0, 65535, pd, false);
  sv::TSLRecord names;
  sf.GetPresetNames(names, true, false);
  sf.IsGM();
  sv::TSf2Riff::GetGUID(path);
  std::remove(path.c_str());
  return 0;
}
