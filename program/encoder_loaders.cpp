/*
 * Runs one loader per format and keeps the outcome in two globals, the table of available formats
 * and the chosen format, which is corrected after each load.
 */
#include "program/encoder_loaders.h"

#include "synth/output/encoder_libraries.h"

namespace sv {

std::array<bool, kOutputFormatCount> OutputFormatAvailable{true, false, false, false, false};
int OutputFormat = kFormatWav;

TEncoderLoaders DefaultEncoderLoaders() {
  TEncoderLoaders loaders;
  loaders[kFormatMp3] = [](const std::string& f) { return LoadMp3EncoderLibrary(f); };
  loaders[kFormatM4a] = [](const std::string& f) { return LoadAacEncoderLibraries(f); };
  loaders[kFormatOgg] = [](const std::string& f) { return LoadVorbisLibrary(f); };
  loaders[kFormatWma] = [](const std::string& f) { return LoadWmaLibrary(f); };
  return loaders;
}

void LoadEncoderLibraries(const TEncoderLoaders& loaders, const std::string& folder) {
  OutputFormatAvailable = {true, false, false, false, false};
  // A format with an empty loader counts as not available; the check comes first because calling
  // an empty std::function throws.
  for (int format = kFormatMp3; format < kOutputFormatCount; ++format)
    OutputFormatAvailable[format] = loaders[format] && loaders[format](folder);
  // The range is tested before the index is used, so a chosen format of 7 becomes WAV.
  if (OutputFormat < 0 || OutputFormat >= kOutputFormatCount || !OutputFormatAvailable[OutputFormat])
    OutputFormat = kFormatWav;
}

}  // namespace sv
