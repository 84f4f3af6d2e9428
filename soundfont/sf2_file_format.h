#pragma once
// The on-disk side of SoundFont files: chunk tags of both forms, record sizes and little-endian
// access to raw record tables. Shared by the reader, the writer and the packer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sv::sf2 {

constexpr uint32_t Tag(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) | static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

// The tag of four characters given at run time.
inline uint32_t TagOf(const char* s) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[i]);
  return v;
}

constexpr uint32_t kRIFF = Tag("RIFF"), kLIST = Tag("LIST"), kINFO = Tag("INFO");
constexpr uint32_t kIfil = Tag("ifil"), kIver = Tag("iver"), kSm24 = Tag("sm24");

// The tags that differ between the two forms.
struct FormTags {
  uint32_t form, sdta, smpl, pdta, phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;
  uint32_t shdrSize;  // bytes of one sample header
};
constexpr FormTags kStdTags{Tag("sfbk"), Tag("sdta"), Tag("smpl"), Tag("pdta"), Tag("phdr"), Tag("pbag"), Tag("pmod"),
                            Tag("pgen"), Tag("inst"), Tag("ibag"), Tag("imod"), Tag("igen"), Tag("shdr"), 46};
constexpr FormTags kVxTags{Tag("sfvx"), 0xD5E73213u, 0x8965A0A0u, 0x77E0FF76u, 0x7839B0C0u, 0x78865EE4u, 0x55E0F076u,
                           0x60AB70CEu, 0x67600F3Eu, 0x80AC73CEu, 0x3480CF45u, 0x56CC8901u, Tag("Ug0E"), 54};

constexpr uint32_t kPhdrSize = 38, kBagSize = 4, kModSize = 10, kGenSize = 4, kInstSize = 22;
constexpr uint32_t kShdrSize = 46, kShdrVxSize = 54;

inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
inline void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void Set32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// A name field of 20 bytes, zero-padded (longer names are cut).
inline void PutName20(std::string& out, const std::string& bytes) {
  char name[20] = {};
  std::memcpy(name, bytes.data(), bytes.size() < 20 ? bytes.size() : 20);
  out.append(name, 20);
}

// One record of a raw table, or null when the table does not hold it whole.
inline const uint8_t* Record(const std::vector<uint8_t>& table, uint32_t index, uint32_t size) {
  const uint64_t end = (static_cast<uint64_t>(index) + 1) * size;
  return end <= table.size() ? table.data() + static_cast<size_t>(index) * size : nullptr;
}

}  // namespace sv::sf2
