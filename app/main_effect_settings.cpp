/*
 * Restores the master bus's effects from the ini file: first the reverb, then loudness,
 * compressor, chorus and equaliser. The reverb is set on its own object, the others through the
 * settings interface. Compressor, chorus and equaliser are each one text, split into fields and
 * laid over the bus's current settings; the preset name found there is returned for the choosers.
 */
#include "app/main_effect_settings.h"

#include <cmath>

#include "app/effect_preset_text.h"
#include "common/ini_file.h"
#include "song/arrangement_settings.h"
#include "synth/effects/mverb.h"

namespace sv {
namespace {

constexpr int kBus = kArrMasterBus;

// The preset name field, or kAutosavedPreset when it is missing or empty.
std::string PresetName(const std::vector<std::string>& fields, size_t index) {
  return index < fields.size() && !fields[index].empty() ? fields[index] : std::string(kAutosavedPreset);
}

std::optional<std::string> LoadCompressor(const std::string& text, IArrangementSettings& settings) {
  const auto f = SplitEffectFields(text, 8);
  // Field 6, the on/off flag, must exist, hence at least seven; the name in field 7 may be
  // missing. A shorter text leaves the bus untouched.
  if (text.empty() || f.size() < 7) return std::nullopt;
  // Starting from the current settings keeps whatever the fields do not cover.
  TArrCompressor c = settings.Compressor(kBus);
  ApplyCompressorFields(f, c);
  c.Enabled = f[6] == "1";
  settings.SetCompressor(kBus, c);
  return PresetName(f, 7);
}

std::optional<std::string> LoadChorus(const std::string& text, IArrangementSettings& settings) {
  const auto f = SplitEffectFields(text, 6);
  if (text.empty() || f.size() < 5) return std::nullopt;
  TArrChorus c = settings.Chorus(kBus);
  ApplyChorusFields(f, c);
  c.Enabled = f[4] == "1";
  settings.SetChorus(kBus, c);
  return PresetName(f, 5);
}

std::optional<std::string> LoadEqualizer(const std::string& text, IArrangementSettings& settings) {
  const auto f = SplitEffectFields(text, 5);
  if (text.empty() || f.size() < 4) return std::nullopt;
  TArrEqualizer e = settings.Equalizer(kBus);
  e.Enabled = f[3] == "1";
  ApplyEqualizerFields(f, e);
  settings.SetEqualizer(kBus, e);
  return PresetName(f, 4);
}

}  // namespace

TMainEffectPresetNames LoadMainEffectSettings(const TIniFile& ini, IArrangementSettings& settings) {
  TMainEffectPresetNames names;
  const char* s = kMainEffectsSection;

  // The reverb's own object: a program brings its mix along, which a stored mix of 0 keeps.
  TMVerb& reverb = MVerbs(kBus);
  reverb.Enabled.store(ini.ReadBool(s, "Main Reverb enabled", false), std::memory_order_relaxed);
  // This must come before the mix is stored, or the program's own mix would replace it.
  reverb.ChangeProgram(ini.ReadInteger(s, "Main Reverb preset", 0));
  const double mix = ini.ReadFloat(s, "Main Reverb mix", 0);
  // A stored 0.35 overrides the program's mix; 0, 1.5 or NaN fails the test and leaves it.
  if (mix > 0 && mix <= 1) reverb.Mix.store(static_cast<float>(mix), std::memory_order_relaxed);

  // The two blanks are part of the key: with one, the stored value would not be found and -1 would
  // be used.
  const double loudness = ini.ReadFloat(s, "Main  Loudness", -1);
  if (std::isfinite(loudness)) settings.SetLoudness(kBus, arr_range::Loudness.Clamp(static_cast<float>(loudness)));
  names.Compressor = LoadCompressor(ini.ReadString(s, "Compressor", ""), settings);
  names.Chorus = LoadChorus(ini.ReadString(s, "Chorus", ""), settings);
  names.Equalizer = LoadEqualizer(ini.ReadString(s, "Equalizer3", ""), settings);
  return names;
}

}  // namespace sv
