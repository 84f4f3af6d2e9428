#pragma once
// Minimal ELF and PE images for the probe tests: just the headers and tables the probe reads.
#include <cstdint>
#include <string>
#include <vector>

namespace sv::test {

inline void Put(std::string& s, size_t at, uint64_t v, unsigned size) {
  if (s.size() < at + size) s.resize(at + size, '\0');
  for (unsigned i = 0; i < size; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A shared object of the given class (64 or 32 bits) and machine whose dynamic symbol table
// defines the named functions.
inline std::string ElfImage(bool is64, uint16_t machine, const std::vector<std::string>& functions) {
  std::string img;
  const size_t ehsize = is64 ? 64 : 52, shentsize = is64 ? 64 : 40, symsize = is64 ? 24 : 16;
  img.assign(ehsize, '\0');
  img.replace(0, 4, "\x7F" "ELF");
  Put(img, 4, is64 ? 2 : 1, 1);
  Put(img, 5, 1, 1);
  Put(img, 6, 1, 1);
  Put(img, 16, 3, 2);  // shared object
  Put(img, 18, machine, 2);
  std::string strtab(1, '\0');
  std::vector<uint32_t> nameOffsets;
  for (const auto& f : functions) {
    nameOffsets.push_back(static_cast<uint32_t>(strtab.size()));
    strtab += f + '\0';
  }
  const size_t strOff = img.size();
  img += strtab;
  const size_t symOff = img.size();
  img.resize(symOff + symsize * (functions.size() + 1), '\0');
  for (size_t i = 0; i < functions.size(); ++i) {
    const size_t s = symOff + symsize * (i + 1);
    Put(img, s, nameOffsets[i], 4);
    Put(img, s + (is64 ? 4 : 12), 0x12, 1);  // global function
    Put(img, s + (is64 ? 6 : 14), 1, 2);     // defined in some section
  }
  const size_t shOff = img.size();
  img.resize(shOff + 3 * shentsize, '\0');
  auto section = [&](size_t i, uint32_t type, size_t offset, size_t size, uint32_t link, size_t entsize) {
    const size_t b = shOff + i * shentsize;
    Put(img, b + 4, type, 4);
    Put(img, b + (is64 ? 0x18 : 0x10), offset, is64 ? 8 : 4);
    Put(img, b + (is64 ? 0x20 : 0x14), size, is64 ? 8 : 4);
    Put(img, b + (is64 ? 0x28 : 0x18), link, 4);
    Put(img, b + (is64 ? 0x38 : 0x24), entsize, is64 ? 8 : 4);
  };
  section(1, 11, symOff, symsize * (functions.size() + 1), 2, symsize);  // .dynsym
  section(2, 3, strOff, strtab.size(), 0, 0);                           // .dynstr
  Put(img, is64 ? 0x28 : 0x20, shOff, is64 ? 8 : 4);
  Put(img, is64 ? 0x3A : 0x2E, shentsize, 2);
  Put(img, is64 ? 0x3C : 0x30, 3, 2);
  return img;
}

// A PE image (PE32+ when plus) for the given machine that exports the named functions.
inline std::string PeImage(bool plus, uint16_t machine, const std::vector<std::string>& exports) {
  std::string img(0x600, '\0');
  img.replace(0, 2, "MZ");
  Put(img, 60, 64, 4);
  img.replace(64, 4, std::string("PE\0\0", 4));
  const size_t fh = 68, opt = fh + 20;
  const size_t dirs = opt + (plus ? 112 : 96);
  const size_t optSize = (dirs - opt) + 16 * 8;
  Put(img, fh, machine, 2);
  Put(img, fh + 2, 1, 2);
  Put(img, fh + 16, optSize, 2);
  Put(img, opt, plus ? 0x20B : 0x10B, 2);
  Put(img, dirs - 4, 16, 4);      // number of data directories
  Put(img, dirs, 0x1000, 4);      // export directory rva
  const size_t sec = opt + optSize;
  Put(img, sec + 8, 0x200, 4);    // virtual size
  Put(img, sec + 12, 0x1000, 4);  // virtual address
  Put(img, sec + 16, 0x200, 4);   // raw size
  Put(img, sec + 20, 0x400, 4);   // raw data offset
  const size_t exp = 0x400;
  Put(img, exp + 24, exports.size(), 4);
  Put(img, exp + 32, 0x1040, 4);
  size_t text = 0x1080;
  for (size_t i = 0; i < exports.size(); ++i) {
    Put(img, 0x440 + 4 * i, text, 4);
    img.replace(text - 0x1000 + 0x400, exports[i].size() + 1, exports[i] + '\0');
    text += exports[i].size() + 1;
  }
  return img;
}

}  // namespace sv::test
