#pragma once
// Telling what kind of library a plug-in file is before anything of it runs: its bitness, which
// entry points it exports and, for a loadable one, whether it is an instrument.
#include <cstdint>
#include <string>
#include <string_view>

namespace sv {

enum class TDLLType { T32BIT, T64BIT, TINVALID };

// Entry kind bits.
constexpr uint8_t kEntryVSTPluginMain = 1;
constexpr uint8_t kEntryMain = 2;

struct TPluginImageInfo {
  TDLLType type = TDLLType::TINVALID;
  uint8_t entryKind = 0;  // kEntry* bits of the exported names
};

// Reads a library image from memory: ELF (the libraries this system loads) or PE (libraries of
// Windows origin, which are classified but cannot load here). Every offset is checked against the
// image; a hostile file can only come out invalid.
TPluginImageInfo InspectPluginImage(std::string_view image);

// Inspects the file and, for a loadable 64-bit library, loads it once to read the instrument flag
// (then unloads it after half a second, as some libraries need that time to settle).
TDLLType GetPluginDllType(const std::string& fileName, uint8_t& entryKind, bool& isSynth);

}  // namespace sv
