// libFuzzer harness for the settings the main window reads (sections Files and Options, at the
// window's creation and at its first show): any bytes load or are refused, and every number read
// lies in the range its control or its use allows.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "app/main_settings.h"
#include "common/debug_out.h"
#include "common/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (sv::SetDebugSink([](std::string_view) {}), true);
  (void)quiet;
  sv::TIniFile ini;
  if (!ini.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  sv::TMainSettings s;
  sv::ReadCreationSettings(ini, s);
  sv::ReadFirstShowSettings(ini, s);
  for (const sv::TSettingField& f : sv::MainSettingFields()) {
    std::visit(
        [&](auto member) {
          const auto& value = s.*member;
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, double>)
            if (!(value >= f.Min && value <= f.Max)) __builtin_trap();
        },
        f.Member);
  }
  return 0;
}
