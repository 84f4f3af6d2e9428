/*
 * Classifies a plug-in library from its bytes and loads it only when that says 64-bit.
 * GetPluginDllType reads the whole file into memory and hands it to InspectPluginImage, which
 * picks the ELF or PE walk by the leading bytes. Both walks fetch fields through ImageReader, so a
 * bad offset shows up as nullopt, and both collect entry names as bits. A 64-bit result then goes
 * to dlopen, where the entry is called once for the instrument flag and the effect is closed
 * before the library is released.
 */
#include "synth/vst/plugin_probe.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "common/debug_out.h"
#include "common/read_file.h"
#include "synth/vst/vst_host.h"

namespace sv {
namespace {

// Little-endian reads that fail instead of reading past the image.
class ImageReader {
 public:
  explicit ImageReader(std::string_view image) : image_(image) {}
  std::optional<uint64_t> Read(uint64_t offset, unsigned size) const {
    // The size is compared with what is left after offset, because offset + size could wrap for an
    // offset near 2^64. In a 100-byte image, 4 bytes at 98 fail since only 2 remain.
    if (offset > image_.size() || size > image_.size() - offset) return std::nullopt;
    uint64_t v = 0;
    // The cast to unsigned char keeps bytes from 0x80 up from sign-extending over the higher ones.
    // The bytes 50 45 00 00 give 0x4550.
    for (unsigned i = 0; i < size; ++i)
      v |= static_cast<uint64_t>(static_cast<unsigned char>(image_[offset + i])) << (8 * i);
    return v;
  }
  // The NUL-terminated text at offset, at most maxLen bytes; nullopt outside the image.
  std::optional<std::string_view> Text(uint64_t offset, size_t maxLen) const {
    if (offset >= image_.size()) return std::nullopt;
    const std::string_view rest = image_.substr(offset, maxLen);
    // Without a NUL, find gives npos and min turns that into the whole rest, so an unterminated
    // name ends at maxLen or at the image's end.
    return rest.substr(0, std::min(rest.find('\0'), rest.size()));
  }
  uint64_t Size() const { return image_.size(); }

 private:
  std::string_view image_;
};

// The sizes must be compared first, as this form of std::equal would read past a shorter b.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

uint8_t EntryBitOf(std::string_view name) {
  if (EqualNoCase(name, "VSTPluginMain")) return kEntryVSTPluginMain;
  if (EqualNoCase(name, "main")) return kEntryMain;
  return 0;
}

// Cutting longer names cannot create a match: the longest name looked for has 13 characters.
constexpr size_t kMaxNameBytes = 100;

// ELF: the class and machine give the bitness; defined function symbols of the dynamic symbol
// table give the entry kind.
TPluginImageInfo InspectElf(const ImageReader& r) {
  TPluginImageInfo info;
  // These three fields sit at the same offsets in both classes, so they can be read before the
  // class is known.
  const auto cls = r.Read(4, 1), data = r.Read(5, 1), machine = r.Read(18, 2);
  if (!cls || !data || !machine || *data != 1) return info;  // little-endian images only
  const bool is64 = *cls == 2;
  if (is64 && *machine == 62) info.type = TDLLType::T64BIT;       // x86-64
  else if (!is64 && *cls == 1 && *machine == 3) info.type = TDLLType::T32BIT;  // i386
  else return info;

  const unsigned word = is64 ? 8 : 4;
  const auto shoff = r.Read(is64 ? 0x28 : 0x20, word);
  const auto shentsize = r.Read(is64 ? 0x3A : 0x2E, 2);
  const auto shnum = r.Read(is64 ? 0x3C : 0x30, 2);
  if (!shoff || !shentsize || !shnum || *shentsize < (is64 ? 64u : 40u)) return {TDLLType::TINVALID, 0};

  struct Section { uint64_t type, offset, size, link, entsize; };
  // Reads header i of the section table, stepping by the stride the file states. A huge table
  // offset may wrap the sum, but Read checks each field's position again.
  auto section = [&](uint64_t i) -> std::optional<Section> {
    const uint64_t base = *shoff + i * *shentsize;
    const auto type = r.Read(base + 4, 4);
    const auto offset = r.Read(base + (is64 ? 0x18 : 0x10), word);
    const auto size = r.Read(base + (is64 ? 0x20 : 0x14), word);
    const auto link = r.Read(base + (is64 ? 0x28 : 0x18), 4);
    const auto entsize = r.Read(base + (is64 ? 0x38 : 0x24), word);
    if (!type || !offset || !size || !link || !entsize) return std::nullopt;
    return Section{*type, *offset, *size, *link, *entsize};
  };

  constexpr uint64_t kDynSym = 11;
  // The first unreadable header ends the loop, so a claimed 65535 sections in a small file costs
  // only the headers that are really there.
  for (uint64_t i = 0; i < *shnum; ++i) {
    const auto sym = section(i);
    if (!sym) break;
    // The minimum entry size also keeps the divisions below from dividing by zero.
    if (sym->type != kDynSym || sym->entsize < (is64 ? 24u : 16u)) continue;
    const auto strtab = section(sym->link);
    if (!strtab) continue;
    // The claimed size is not believed beyond what the image could hold: 319 bytes with 24-byte
    // symbols allow at most 13 rounds.
    const uint64_t count = std::min<uint64_t>(sym->size / sym->entsize, r.Size() / sym->entsize);
    for (uint64_t k = 0; k < count; ++k) {
      const uint64_t base = sym->offset + k * sym->entsize;
      const auto nameOff = r.Read(base, 4);
      const auto infoByte = r.Read(base + (is64 ? 4 : 12), 1);
      const auto shndx = r.Read(base + (is64 ? 6 : 14), 2);
      if (!nameOff || !infoByte || !shndx) break;
      // Binding and type share one byte: 0x12 splits into binding 1 (global) and type 2
      // (function).
      const uint64_t bind = *infoByte >> 4, type = *infoByte & 0xF;
      // Section index 0 marks a symbol the library imports, so one that merely refers to main is
      // not taken for exporting it.
      if (*shndx == 0 || (bind != 1 && bind != 2) || type != 2) continue;  // defined global/weak functions
      if (*nameOff >= strtab->size) continue;
      const auto name = r.Text(strtab->offset + *nameOff, kMaxNameBytes);
      if (name) info.entryKind |= EntryBitOf(*name);
    }
  }
  return info;
}

// PE: the machine gives the bitness; the export directory's names give the entry kind.
TPluginImageInfo InspectPe(const ImageReader& r) {
  TPluginImageInfo info;
  const auto peOffset = r.Read(60, 4);
  const auto sig = peOffset ? r.Read(*peOffset, 4) : std::nullopt;
  if (!sig || *sig != 0x00004550) {
    DebugOut("invalid PE signature, file is likely corrupt PE, or not a valid PE file");
    return info;
  }
  const uint64_t fileHeader = *peOffset + 4;
  const auto machine = r.Read(fileHeader, 2);
  const auto numSections = r.Read(fileHeader + 2, 2);
  const auto optSize = r.Read(fileHeader + 16, 2);
  if (!machine || !numSections || !optSize) return info;
  TDLLType type = TDLLType::TINVALID;
  if (*machine == 0x14C) type = TDLLType::T32BIT;
  else if (*machine == 0x8664) type = TDLLType::T64BIT;
  else return info;

  const uint64_t opt = fileHeader + 20;
  const auto magic = r.Read(opt, 2);
  if (!magic) return info;
  const bool plus = *magic == 0x20B;
  // PE32+ has wider fields ahead of the directory count, which moves it from 92 to 108. The magic
  // decides only this layout; the bitness comes from the machine.
  const uint64_t dirCountOff = opt + (plus ? 108 : 92);
  const auto dirCount = r.Read(dirCountOff, 4);
  // From here on failures keep the bitness but report no entries, which InspectPluginImage then
  // turns into TINVALID.
  if (!dirCount || *dirCount == 0) return {type, 0};
  const auto exportRva = r.Read(dirCountOff + 4, 4);
  if (!exportRva) return {type, 0};

  const uint64_t sections = opt + *optSize;
  // Maps a memory address to a file offset through the 40-byte section headers, with 0 meaning not
  // found. For a section at address 0x1000 with raw data at 0x400, 0x1040 becomes 0x440.
  auto toOffset = [&](uint64_t rva) -> uint64_t {
    if (rva == 0) return 0;
    for (uint64_t i = 0; i < *numSections; ++i) {
      const uint64_t s = sections + i * 40;
      const auto va = r.Read(s + 12, 4), rawSize = r.Read(s + 16, 4), rawPtr = r.Read(s + 20, 4);
      if (!va || !rawSize || !rawPtr) return 0;
      if (*va <= rva && rva <= *va + *rawSize) return rva - *va + *rawPtr;
    }
    return 0;
  };

  const uint64_t exportDir = toOffset(*exportRva);
  if (exportDir == 0) return {type, 0};
  const auto numNames = r.Read(exportDir + 24, 4);
  const auto namesRva = r.Read(exportDir + 32, 4);
  if (!numNames || !namesRva) return {type, 0};
  const uint64_t names = toOffset(*namesRva);
  uint8_t kind = 0;
  // Each name takes a 4-byte table entry, so the image size bounds the count.
  const uint64_t count = std::min<uint64_t>(*numNames, r.Size() / 4);
  for (uint64_t i = 0; i < count && names != 0; ++i) {
    const auto nameRva = r.Read(names + 4 * i, 4);
    // An unreadable entry means the table has left the image, so the loop stops; an address no
    // section covers only skips that one name.
    if (!nameRva) break;
    const uint64_t at = toOffset(*nameRva);
    if (at == 0) continue;
    if (const auto name = r.Text(at, kMaxNameBytes)) kind |= EntryBitOf(*name);
  }
  return {type, kind};
}

}  // namespace

TPluginImageInfo InspectPluginImage(std::string_view image) {
  const ImageReader r(image);
  TPluginImageInfo info;
  // The literal is split because the hex escape would otherwise swallow the E as a further digit.
  if (image.substr(0, 4) == std::string_view("\x7F" "ELF", 4))
    info = InspectElf(r);
  else if (image.substr(0, 2) == "MZ" && image.size() >= 64)
    info = InspectPe(r);
  else
    DebugOut("invalid PE signature, file is likely corrupt PE, or not a valid PE file");
  // A valid type therefore always comes with at least one entry bit.
  if (info.entryKind == 0) info.type = TDLLType::TINVALID;
  return info;
}

TDLLType GetPluginDllType(const std::string& fileName, uint8_t& entryKind, bool& isSynth) {
  entryKind = 0;
  isSynth = false;
  // Only a regular file is read (a FIFO named x.so would block a plain open for ever); plug-in
  // libraries are at most a few hundred MB, anything beyond that is refused.
  std::string image, error;
  if (!ReadRegularFile(fileName, uint64_t{1} << 30, image, error)) {
    DebugOut(error);
    return TDLLType::TINVALID;
  }

  const TPluginImageInfo info = InspectPluginImage(image);
  entryKind = info.entryKind;
  if (info.type != TDLLType::T64BIT) return info.type;

  TDLLType result = TDLLType::T64BIT;
  // RTLD_NOW makes unresolved symbols fail here instead of during a later call, and RTLD_LOCAL
  // keeps the library's symbols from serving libraries loaded afterwards.
  void* handle = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    DebugOutFmt("Cannot load %s: %s", fileName.c_str(), ::dlerror());
    return TDLLType::TINVALID;
  }
  vst::PluginEntryProc entry = nullptr;
  if (entryKind & kEntryVSTPluginMain)
    entry = reinterpret_cast<vst::PluginEntryProc>(::dlsym(handle, "VSTPluginMain"));
  if (entry == nullptr) entry = reinterpret_cast<vst::PluginEntryProc>(::dlsym(handle, "main"));
  // This can happen even with a bit set, since EntryBitOf ignores case and dlsym does not.
  if (entry == nullptr) {
    result = TDLLType::TINVALID;
  } else {
    try {
      MaskFloatingPointExceptions();
      if (vst::AEffect* effect = entry(&HostCallback)) {
        // The flag is read before effClose, during which a plug-in may free its effect.
        isSynth = (effect->flags & vst::effFlagsIsSynth) != 0;
        MaskFloatingPointExceptions();
        effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0);
      }
    } catch (...) {
      result = TDLLType::TINVALID;
    }
  }
  // Every path after a successful dlopen comes through here, a throwing entry included, so the
  // handle is released exactly once.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::dlclose(handle);
  return result;
}

}  // namespace sv
