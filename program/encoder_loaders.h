#pragma once
// The encoder libraries that start-up loads from the program folder, one per output format
// besides WAV, and which formats are available afterwards.
#include <array>
#include <functional>
#include <string>

namespace sv {

enum TOutputFormat : int { kFormatWav = 0, kFormatMp3 = 1, kFormatM4a = 2, kFormatOgg = 3, kFormatWma = 4 };
constexpr int kOutputFormatCount = 5;

// Loads one format's library from a folder; true when the format can be written.
using TEncoderLoader = std::function<bool(const std::string& folder)>;
// Index = format; entry 0 (WAV) is not used.
using TEncoderLoaders = std::array<TEncoderLoader, kOutputFormatCount>;

TEncoderLoaders DefaultEncoderLoaders();

// Which formats can be written (WAV always), and the format chosen for audio files.
extern std::array<bool, kOutputFormatCount> OutputFormatAvailable;
extern int OutputFormat;

// Runs every loader on the folder and records the result; a chosen format without its library
// falls back to WAV.
void LoadEncoderLibraries(const TEncoderLoaders& loaders, const std::string& folder);

}  // namespace sv
