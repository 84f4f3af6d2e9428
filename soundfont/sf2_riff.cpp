// Opening a SoundFont: the RIFF walk over INFO, sdta and pdta of both forms, and GetGUID.
#include "soundfont/sf2_riff.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

#include "common/codepage.h"
#include "common/debug_out.h"
#include "platform/folders.h"
#include "soundfont/sf2_file_format.h"

namespace sv {
namespace {

using namespace sf2;

// One mutex guards both settings below. The function-local statics are built on first use, so a
// call during static initialization elsewhere still finds them constructed.
std::mutex& SettingsMutex() {
  static std::mutex m;
  return m;
}
std::string& CacheFolderSetting() {
  static std::string folder;
  return folder;
}
InfoBoxHandler& InfoBox() {
  static InfoBoxHandler handler;
  return handler;
}

// The lowered extension alone chooses the form: "A.SFVX" counts as packed, and ReadSoundFontChunks
// then insists on the matching form tag.
bool HasPackedExtension(const std::string& fileName) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".sfvx";
}

// Sequential little-endian reads over a file; every read is checked against the file's end.
struct Cursor {
  const TReadFile& file;
  uint64_t pos = 0;
  // A failed read leaves both v and pos as they were.
  bool U32(uint32_t& v) {
    uint8_t b[4];
    if (file.ReadAt(pos, b, 4) != 4) return false;
    v = Get32(b);
    pos += 4;
    return true;
  }
  // Chunk sizes are added to pos unchecked, so pos may lie beyond the end; the test keeps the
  // subtraction from wrapping.
  uint64_t Left() const { return pos < file.Size() ? file.Size() - pos : 0; }
};

// One INFO string after its id. Lengths up to 65535 are the sub-chunk's size; a larger one marks a
// zero-terminated string, whose bytes are counted exactly so that the walk stays on the chunks.
bool ReadInfoStringAt(Cursor& c, uint32_t& count, std::string& value) {
  uint32_t len = 0;
  if (!c.U32(len)) return false;
  constexpr uint32_t kMaxInfo = 65536;
  // The buffer is bounded by 64 KiB and by the bytes left, so a huge claimed length cannot cause a
  // huge allocation.
  std::vector<char> buf(std::min<uint64_t>(std::min<uint32_t>(len, kMaxInfo), c.Left()));
  const size_t got = c.file.ReadAt(c.pos, buf.data(), buf.size());
  const auto zero = std::find(buf.begin(), buf.begin() + static_cast<ptrdiff_t>(got), '\0');
  value.assign(buf.begin(), zero);
  // RIFF pads a chunk of odd size with one byte, which belongs to the sub-chunk.
  uint64_t used = uint64_t{len} + (len & 1);
  // With a length of 65536 or more and the first zero at index 9, 10 bytes are used; without a
  // zero, the bytes read are.
  if (len >= kMaxInfo) used = (zero != buf.begin() + static_cast<ptrdiff_t>(got)) ? (zero - buf.begin()) + 1 : got;
  c.pos += used;
  // The extra 4 is the length word; WalkInfo has already taken off the id. A length of 5 uses 6
  // bytes with its pad, so count drops by 10, stopping at 0 instead of wrapping.
  count = (count < used + 4) ? 0 : count - static_cast<uint32_t>(used + 4);
  return got == buf.size();
}

// Walks the INFO sub-chunks; onString answers false to stop the walk.
template <typename OnVersion, typename OnString>
void WalkInfo(Cursor& c, uint32_t count, OnVersion onVersion, OnString onString) {
  while (count > 0) {
    uint32_t id = 0;
    if (!c.U32(id)) return;
    count = count < 4 ? 0 : count - 4;
    if (id == kIfil || id == kIver) {
      uint32_t size = 0, version = 0;
      if (!c.U32(size) || !c.U32(version)) return;
      // The major number is stored first: bytes 02 00 04 00 read as 0x00040002, giving major 2 and
      // minor 4.
      onVersion(id, sfVersion{static_cast<uint16_t>(version & 0xFFFF), static_cast<uint16_t>(version >> 16)});
      count = count < 8 ? 0 : count - 8;
      continue;
    }
    std::string value;
    if (!ReadInfoStringAt(c, count, value)) return;
    if (!onString(id, value)) return;
  }
}

}  // namespace

void SetSoundFontCacheFolder(std::string folder) {
  // The stored folder ends in a slash unless it is empty; an empty one makes SoundFontCacheFolder
  // fall back to the default path.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::lock_guard lock(SettingsMutex());
  CacheFolderSetting() = std::move(folder);
}

std::string SoundFontCacheFolder() {
  {
    std::lock_guard lock(SettingsMutex());
    if (!CacheFolderSetting().empty()) return CacheFolderSetting();
  }
  return DefaultAppPath();
}

void SetSoundFontInfoBox(InfoBoxHandler handler) {
  std::lock_guard lock(SettingsMutex());
  InfoBox() = std::move(handler);
}

void ShowSoundFontInfo(std::string_view text) {
  // The handler is copied under the lock and called after its release, so it may itself call
  // SetSoundFontInfoBox without deadlocking on the non-recursive mutex.
  InfoBoxHandler handler;
  {
    std::lock_guard lock(SettingsMutex());
    handler = InfoBox();
  }
  if (handler)
    handler(text);
  else
    DebugOut(text);
}

// Accepts hex digits grouped 8-4-4-4-12, optionally in braces. No slash or dot can pass, so an
// accepted GUID is a single path component.
bool IsStrictGuid(std::string_view guid) {
  if (guid.size() == 38 && guid.front() == '{' && guid.back() == '}') guid = guid.substr(1, 36);
  if (guid.size() != 36) return false;
  for (size_t i = 0; i < guid.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? guid[i] != '-' : !std::isxdigit(static_cast<unsigned char>(guid[i]))) return false;
  }
  return true;
}

// An empty result means no cache, which OpenCache and BuildSampleCache both test for. Braces
// around the GUID stay in the file name.
std::string CacheFileForGuid(const std::string& cacheFolder, std::string_view guid) {
  if (cacheFolder.empty() || !IsStrictGuid(guid)) return {};
  namespace fs = std::filesystem;
  fs::path folder = fs::path(cacheFolder).lexically_normal();
  // A normalized "/a/b/" has an empty last component; dropping it gives "/a/b", the form
  // parent_path() returns in the comparison below.
  if (folder.filename().empty()) folder = folder.parent_path();
  const fs::path file = (folder / (std::string(guid) + ".xv")).lexically_normal();
  if (file.parent_path() != folder) return {};
  std::string out = cacheFolder;
  if (out.back() != '/') out += '/';
  return out + std::string(guid) + ".xv";
}

TSf2Riff::TSf2Riff(std::string aFileName, std::string cacheFolder) : FileName(std::move(aFileName)) {
  IsVXFile = HasPackedExtension(FileName);
  // The file's stem is only the starting value: a GUID string in INFO replaces it during
  // ReadSoundFontChunks, before the cache name is derived from it.
  GUID = std::filesystem::path(FileName).stem().string();
  if (ReadSoundFontChunks()) {
    BuildPresets();
    if (IsVXFile) {
      CacheFile = CacheFileForGuid(cacheFolder.empty() ? SoundFontCacheFolder() : cacheFolder, GUID);
      // OpenCache compares the cache's trailer with GUID, AllSamples and the SoundFont's size, so
      // it must run after these are final.
      OpenCache();
    }
  } else {
    // The constructor does not throw for an unreadable SoundFont: the object remains with a closed
    // file, no samples and the reason in ErrorText, and GetRSampleDataWav answers false.
    audiofileS.Close();
    AllSamples.clear();
  }
  // The raw tables are not needed once the model is built.
  for (auto* t : {&SHDR, &SHDRVX, &PHDR, &IGEN, &PGEN, &PBAG, &PMOD, &IBAG, &IMOD, &INST}) std::vector<uint8_t>().swap(*t);
}

TSf2Riff::~TSf2Riff() = default;

bool TSf2Riff::Fail(std::string reason) {
  ErrorText = std::move(reason);
  DebugOutFmt("TSf2Riff: %s: %s", FileName.c_str(), ErrorText.c_str());
  return false;
}

// Expects INFO, then optionally sdta, then pdta. False is kept for the cases that call Fail; a
// file of the right form without a leading INFO list still answers true, with no tables read.
bool TSf2Riff::ReadSoundFontChunks() {
  if (!audiofileS.Open(FileName)) return Fail(audiofileS.Error());
  const FormTags& tags = IsVXFile ? kVxTags : kStdTags;
  Cursor c{audiofileS};
  uint32_t id = 0, size = 0, form = 0;
  if (!c.U32(id) || id != kRIFF) return Fail("not a RIFF file");
  if (!c.U32(size) || !c.U32(form) || form != tags.form)
    return Fail(IsVXFile ? "not a packed SoundFont (form \"sfvx\" expected)" : "not a SoundFont (form \"sfbk\" expected)");

  uint32_t type = 0;
  if (!c.U32(id) || id != kLIST || !c.U32(size) || !c.U32(type) || type != kINFO) return true;
  // The list size includes the type word just read, hence the 4 taken off. c.pos is passed by
  // reference and comes back behind the strings read.
  ReadInfoList(c.pos, size < 4 ? 0 : size - 4);

  if (c.U32(id) && id == kLIST) {
    if (!c.U32(size) || !c.U32(type)) return Fail("no preset data");
    const uint32_t listCount = size < 4 ? 0 : size - 4;
    if (type == tags.sdta) {
      uint32_t chunk = 0, chunkSize = 0;
      if (c.U32(chunk) && chunk == tags.smpl && c.U32(chunkSize)) {
        SampleFPos = static_cast<uint32_t>(c.pos);
        // The size is cut to what the file holds, while the step to the next chunk uses the
        // claimed size plus its pad byte.
        SampleDataSize = static_cast<uint32_t>(std::min<uint64_t>(chunkSize, c.Left()));
        c.pos += uint64_t{chunkSize} + (chunkSize & 1);
        if (ifil.wMajor == 2 && ifil.wMinor == 4) {
          // Looking for sm24 consumes a tag. When another chunk follows, pos returns to the mark
          // so that its LIST tag is read again below.
          const uint64_t mark = c.pos;
          uint32_t next = 0, nextSize = 0;
          if (c.U32(next) && next == kSm24 && c.U32(nextSize))
            c.pos += uint64_t{nextSize} + (nextSize & 1);  // one byte per frame: odd for an odd count
          else
            c.pos = mark;
        }
      }
    } else if (type == tags.pdta && IsVXFile) {
      // A packed file may have its preset data directly after INFO, with no sdta list between
      // them.
      ReadPdta(c.pos, listCount);
      return true;
    }
  }

  if (!c.U32(id) || id != kLIST) return Fail("no preset data");
  if (!c.U32(size) || !c.U32(type) || type != tags.pdta) return true;
  ReadPdta(c.pos, size < 4 ? 0 : size - 4);
  return true;
}

void TSf2Riff::ReadInfoList(uint64_t& pos, uint32_t count) {
  Cursor c{audiofileS, pos};
  struct Field {
    uint32_t id;
    std::string* value;
  };
  const Field fields[] = {{Tag("isng"), &ISNG}, {Tag("INAM"), &INAM}, {Tag("irom"), &IROM}, {Tag("ICRD"), &ICRD},
                          {Tag("IENG"), &IENG}, {Tag("IPRD"), &IPRD}, {Tag("ICOP"), &ICOP}, {Tag("ICMT"), &ICMT},
                          {Tag("ISFT"), &ISFT}, {Tag("GUID"), &GUID}, {Tag("CRC3"), &CRC3}};
  WalkInfo(
      c, count, [&](uint32_t id, sfVersion v) { (id == kIfil ? ifil : iver) = v; },
      [&](uint32_t id, const std::string& value) {
        // Strings with an unlisted id are dropped, and a repeated id keeps its last value. The
        // walk is never stopped from here, as every field is wanted.
        for (const Field& f : fields) {
          if (f.id != id) continue;
          // The identity strings are kept as stored; texts become UTF-8.
          *f.value = (f.value == &GUID || f.value == &CRC3) ? value : Cp1252ToUtf8(value);
        }
        return true;
      });
  pos = c.pos;
}

void TSf2Riff::ReadPdta(uint64_t pos, uint32_t count) {
  const FormTags& tags = IsVXFile ? kVxTags : kStdTags;
  Cursor c{audiofileS, pos};
  auto word = [](uint64_t n) { return static_cast<uint32_t>(std::min<uint64_t>(n, 65535)); };
  // The last record of these tables is a terminator and is not counted: a 114-byte PHDR holds 3
  // records of 38 bytes, so 2 presets. An empty table gives -1, which the callers raise to 0.
  auto records = [](uint32_t size, uint32_t recSize) { return static_cast<int32_t>(size / recSize) - 1; };
  while (count >= 8) {
    uint32_t id = 0, size = 0;
    if (!c.U32(id) || !c.U32(size)) return;
    count -= 8;
    const uint32_t pad = size & 1;
    // A sub-chunk claiming more than its list is cut to the rest and becomes the last: with 92
    // bytes left, a size of 200 becomes 92 and count 0.
    if (size > count) {
      size = count;
      count = 0;
    } else {
      // The pad byte may lie outside the list: size 5 with count 5 would subtract 6, so the
      // minimum keeps count from wrapping.
      count -= std::min(count, size + pad);
    }
    // Never more than the file holds, whatever the chunk claims.
    std::vector<uint8_t> data(std::min<uint64_t>(size, c.Left()));
    // Shrinks the data to the bytes really read before moving it into the table, so the record
    // counts follow the file's contents and not the claimed size. It moves data away, so it can
    // serve one table per sub-chunk.
    auto take = [&](std::vector<uint8_t>& table) {
      data.resize(c.file.ReadAt(c.pos, data.data(), data.size()));
      table = std::move(data);
      return static_cast<uint32_t>(table.size());
    };
    if (id == tags.phdr) {
      numPresets = std::max(0, records(take(PHDR), kPhdrSize));
    } else if (id == tags.pbag) {
      nPBAG = word(take(PBAG) / kBagSize);
    } else if (id == tags.pmod) {
      // The count is at least 1 even for an empty table, so it does not prove that PMOD holds a
      // record; the same goes for nIMOD and IMOD.
      nPMOD = std::max<uint32_t>(1, word(take(PMOD) / kModSize));
    } else if (id == tags.pgen) {
      nPGEN = word(take(PGEN) / kGenSize);
    } else if (id == tags.inst) {
      numInsts = std::max(0, records(take(INST), kInstSize));
    } else if (id == tags.ibag) {
      nIBAG = word(take(IBAG) / kBagSize);
    } else if (id == tags.imod) {
      nIMOD = std::max<uint32_t>(1, word(take(IMOD) / kModSize));
    } else if (id == tags.igen) {
      nIGEN = word(take(IGEN) / kGenSize);
    } else if (IsVXFile && id == kVxTags.shdr) {
      numSmpls = std::max(0, records(take(SHDRVX), kShdrVxSize));
    } else if (!IsVXFile && id == kStdTags.shdr) {
      numSmpls = std::max(0, records(take(SHDR), kShdrSize));
    } else {
      // An unknown tag ends the walk; tables already taken are kept.
      return;
    }
    c.pos += uint64_t{size} + pad;
  }
}

// Reads no further than INFO and builds no model. Only a failure to open is shown to the user; a
// standard SoundFont, a foreign file or a missing GUID just gives an empty string.
std::string TSf2Riff::GetGUID(const std::string& aFileName) {
  TReadFile file;
  if (!file.Open(aFileName)) {
    ShowSoundFontInfo(file.Error());
    return {};
  }
  Cursor c{file};
  uint32_t id = 0, size = 0, form = 0, type = 0;
  if (!c.U32(id) || id != kRIFF || !c.U32(size) || !c.U32(form) || form != kVxTags.form) return {};
  if (!c.U32(id) || id != kLIST || !c.U32(size) || !c.U32(type) || type != kINFO) return {};
  std::string guid;
  WalkInfo(
      c, size < 4 ? 0 : size - 4, [](uint32_t, sfVersion) {},
      [&](uint32_t sub, const std::string& value) {
        if (sub != Tag("GUID")) return true;
        guid = value;
        // False stops the walk at the first GUID, whereas ReadInfoList would keep the last of
        // several.
        return false;
      });
  return guid;
}

}  // namespace sv
