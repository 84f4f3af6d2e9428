// libFuzzer harness for the INI reader (the settings file and arrangements): any bytes load, or are
// refused, within the reader's limits; what loaded is written out and must read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/debug_out.h"
#include "common/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (sv::SetDebugSink([](std::string_view) {}), true);
  (void)quiet;
  sv::TIniFile ini;
  if (!ini.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  size_t values = 0;
  for (const auto& section : ini.ReadSections()) {
    for (const auto& [name, value] : ini.ReadSectionValues(section)) {
      ++values;
      ini.ReadInteger(section, name, 0);
      ini.ReadFloat(section, name, 0);
    }
  }
  if (values > sv::TIniFile::kMaxValues) __builtin_trap();
  const std::string text = ini.ToText();
  sv::TIniFile back;
  if (!back.LoadFromText(text) || back.ToText() != text) __builtin_trap();
  return 0;
}
