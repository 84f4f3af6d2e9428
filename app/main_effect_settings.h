#pragma once
// The stored master effects of section "Main Effects": what start-up and every opened MIDI song
// apply to the master bus before the song's own settings.
#include <optional>
#include <string>

namespace sv {

class TIniFile;
class IArrangementSettings;

constexpr const char* kMainEffectsSection = "Main Effects";
constexpr const char* kAutosavedPreset = "<Autosaved>";

// The preset names the panel's choosers select: the stored name, kAutosavedPreset when the text
// names none, nothing when the text was empty or too short to apply.
struct TMainEffectPresetNames {
  std::optional<std::string> Compressor, Chorus, Equalizer;
};

// Applies the master reverb, loudness, compressor, chorus and equaliser of `ini` to bus -1 (an
// empty document gives the defaults: reverb off, loudness off).
TMainEffectPresetNames LoadMainEffectSettings(const TIniFile& ini, IArrangementSettings& settings);

}  // namespace sv
