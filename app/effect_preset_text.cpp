/*
 * Reads and writes the ";"-separated texts that hold the values of the compressor, the chorus and
 * the equaliser. Reading splits the text, then parses field by field into a structure that the
 * caller has filled beforehand, so a bad field leaves the value that was there. Writing puts the
 * same values in the same order, which is what lets a stored text be read back.
 */
#include "app/effect_preset_text.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"

namespace sv {

std::vector<std::string> SplitEffectFields(std::string_view text, size_t maxFields) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t sep = text.find(';', start);
    // With maxFields 2, "a;b;c" gives "a" and "b;c". An empty text gives one empty field, not
    // none.
    if (sep == std::string_view::npos || (maxFields > 0 && fields.size() + 1 == maxFields)) {
      fields.emplace_back(text.substr(start));
      return fields;
    }
    fields.emplace_back(text.substr(start, sep - start));
    start = sep + 1;
  }
}

std::optional<double> ParseEffectValue(std::string_view field, TValueRange range) {
  const auto v = TryStrToDoubleAnySep(field);
  // NaN compares false with both limits, so the range test alone would let it through.
  if (!v || !std::isfinite(*v) || *v < range.Min || *v > range.Max) return std::nullopt;
  return v;
}

std::optional<int> ParseEqualizerGain(std::string_view field) {
  const auto v = TryStrToInt(field);
  if (!v || *v < -128 || *v > 127) return std::nullopt;
  // Two limits work here: 20 is cut to kEqMaxGainDb, while 200 has already been refused above.
  return std::clamp(static_cast<int>(*v), -kEqMaxGainDb, kEqMaxGainDb);
}

namespace {

void ApplyFields(const std::vector<std::string>& fields, std::initializer_list<float*> values,
                 const TValueRange* ranges) {
  // The index moves on even when a field fails, which keeps field, target and range in step. The
  // pointers must be listed in the order of the range table, and that table must be at least as
  // long.
  size_t i = 0;
  for (float* v : values) {
    if (i < fields.size())
      if (const auto parsed = ParseEffectValue(fields[i], ranges[i])) *v = static_cast<float>(*parsed);
    ++i;
  }
}

std::string Join(std::initializer_list<std::string> fields) {
  std::string out;
  for (const auto& f : fields) out += (out.empty() ? "" : ";") + f;
  return out;
}

std::string F(float v, int decimals = 2) { return FloatToStrUser(v, decimals); }

}  // namespace

void ApplyCompressorFields(const std::vector<std::string>& fields, TArrCompressor& c) {
  ApplyFields(fields, {&c.PreGain, &c.Threshold, &c.Knee, &c.Ratio, &c.Attack, &c.Release}, kCompressorRanges.data());
}

void ApplyChorusFields(const std::vector<std::string>& fields, TArrChorus& c) {
  ApplyFields(fields, {&c.Chorus1Mix, &c.Chorus2Mix, &c.Chorus1Fq, &c.Chorus2Fq}, kChorusRanges.data());
}

void ApplyEqualizerFields(const std::vector<std::string>& fields, TArrEqualizer& e) {
  for (size_t band = 0; band < e.Gains.size() && band < fields.size(); ++band)
    if (const auto gain = ParseEqualizerGain(fields[band])) e.Gains[band] = *gain;
}

std::string CompressorPresetText(const TArrCompressor& c) {
  return Join({F(c.PreGain), F(c.Threshold), F(c.Knee), F(c.Ratio), F(c.Attack, 4), F(c.Release, 4)});
}

std::string ChorusPresetText(const TArrChorus& c) {
  return Join({F(c.Chorus1Mix), F(c.Chorus2Mix), F(c.Chorus1Fq), F(c.Chorus2Fq)});
}

std::string EqualizerPresetText(const TArrEqualizer& e) {
  return Join({std::to_string(e.Gains[0]), std::to_string(e.Gains[1]), std::to_string(e.Gains[2])});
}

}  // namespace sv
