#pragma once
// A second, minimal SoundFont 2 reader written apart from the library (no shared code), so that
// files the library writes can be checked against another reading of the format.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace sv::test {

struct IndependentSf2 {
  bool ok = false;
  std::map<std::string, std::string> chunks;  // every chunk below LIST, by its id (last one wins)
  std::vector<std::string> presets;           // "bank:program name", terminal record left out
  size_t instruments = 0, samples = 0;
};

inline uint32_t IndLe32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

inline IndependentSf2 ReadIndependently(const std::string& file) {
  IndependentSf2 out;
  if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "sfbk") != 0) return out;
  size_t at = 12;
  while (at + 12 <= file.size() && file.compare(at, 4, "LIST") == 0) {
    const size_t end = std::min<size_t>(file.size(), at + 8 + IndLe32(file, at + 4));
    size_t c = at + 12;
    while (c + 8 <= end) {
      const uint32_t size = IndLe32(file, c + 4);
      if (c + 8 + size > end) return out;
      out.chunks[file.substr(c, 4)] = file.substr(c + 8, size);
      c += 8 + size + (size & 1);
    }
    at = end + ((end - at) & 1);
  }
  const std::string& phdr = out.chunks["phdr"];
  for (size_t r = 0; r + 2 * 38 <= phdr.size(); r += 38) {
    const char* name = phdr.data() + r;
    const std::string n(name, strnlen(name, 20));
    const unsigned prog = static_cast<uint8_t>(phdr[r + 20]) | static_cast<uint8_t>(phdr[r + 21]) << 8;
    const unsigned bank = static_cast<uint8_t>(phdr[r + 22]) | static_cast<uint8_t>(phdr[r + 23]) << 8;
    out.presets.push_back(std::to_string(bank) + ":" + std::to_string(prog) + " " + n);
  }
  out.instruments = out.chunks["inst"].size() / 22 - 1;
  out.samples = out.chunks["shdr"].size() / 46 - 1;
  out.ok = true;
  return out;
}

}  // namespace sv::test
