#pragma once
// The texts in which effect settings are stored: fields separated by ";", numbers written with the
// user's decimal separator. A field applies only when it parses, with either separator, to a finite
// value inside its knob's range, so a damaged or hostile setting cannot put NaN or an absurd gain
// into the effects.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "song/arrangement_ranges.h"
#include "song/arrangement_settings.h"

namespace sv {

struct TValueRange {
  double Min, Max;
};

// PreGain, Threshold, Knee, Ratio, Attack, Release.
constexpr TValueRange RangeOf(TArrRange r) { return {r.Low, r.High}; }
inline constexpr std::array<TValueRange, 6> kCompressorRanges{
    {RangeOf(arr_range::PreGain), RangeOf(arr_range::Threshold), RangeOf(arr_range::Knee), RangeOf(arr_range::Ratio),
     RangeOf(arr_range::AttackRelease), RangeOf(arr_range::AttackRelease)}};
// Chorus1Mix, Chorus2Mix, Chorus1Fq, Chorus2Fq.
inline constexpr std::array<TValueRange, 4> kChorusRanges{{RangeOf(arr_range::ChorusMix), RangeOf(arr_range::ChorusMix),
                                                           RangeOf(arr_range::ChorusRate), RangeOf(arr_range::ChorusRate)}};
constexpr int kEqMaxGainDb = static_cast<int>(arr_range::EqGain.High);

// The fields of a stored text; `maxFields` > 0 keeps the rest of the text, separators included,
// in the last field (a preset name may hold ";").
std::vector<std::string> SplitEffectFields(std::string_view text, size_t maxFields = 0);

// A number in the range, or nothing.
std::optional<double> ParseEffectValue(std::string_view field, TValueRange range);
// An equaliser gain: an integer of -128..127, limited to +-15 dB; nothing otherwise.
std::optional<int> ParseEqualizerGain(std::string_view field);

// The first fields of a stored text into an effect's values, each only when it parses: six of
// the compressor (PreGain, Threshold, Knee, Ratio, Attack, Release), four of the chorus (the two
// mixes, the two rates), three equaliser gains. Missing fields change nothing.
void ApplyCompressorFields(const std::vector<std::string>& fields, TArrCompressor& c);
void ApplyChorusFields(const std::vector<std::string>& fields, TArrChorus& c);
void ApplyEqualizerFields(const std::vector<std::string>& fields, TArrEqualizer& e);

// The values as the presets store them: "%f;%f;%f;%f;%.4f;%.4f" (a 5 ms attack must stay 5 ms),
// "%f;%f;%f;%f" and "%d;%d;%d", "%f" with two decimals and the user's separator.
std::string CompressorPresetText(const TArrCompressor& c);
std::string ChorusPresetText(const TArrChorus& c);
std::string EqualizerPresetText(const TArrEqualizer& e);

}  // namespace sv
