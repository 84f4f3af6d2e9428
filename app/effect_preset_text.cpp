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
  if (!v || !std::isfinite(*v) || *v < range.Min || *v > range.Max) return std::nullopt;
  return v;
}

std::optional<int> ParseEqualizerGain(std::string_view field) {
  const auto v = TryStrToInt(field);
  if (!v || *v < -128 || *v > 127) return std::nullopt;
  return std::clamp(static_cast<int>(*v), -kEqMaxGainDb, kEqMaxGainDb);
}

}  // namespace sv
