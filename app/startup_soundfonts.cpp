/*
 * Opens SoundFonts, holds them until a list entry or a caller takes ownership, and fills the
 * global SF2Files list. Open hands out a raw pointer that stays the key for the later calls:
 * GiveToList, Take, Free and Holds find the SoundFont by comparing addresses. BuildSoundFontList
 * must add the entries for the packed files first, since it moves an open GM SoundFont out of the
 * holder only when its file is already listed.
 */
#include "app/startup_soundfonts.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

#include "common/debug_out.h"
#include "common/file_names.h"

namespace sv {
namespace fs = std::filesystem;

// "{AB-1}" equals "ab-1". Braces go only as a pair, and "{}" becomes empty, which matches nothing,
// not even another "{}".
bool SameGuid(std::string_view a, std::string_view b) {
  auto bare = [](std::string_view g) {
    if (g.size() >= 2 && g.front() == '{' && g.back() == '}') g = g.substr(1, g.size() - 2);
    return g;
  };
  a = bare(a);
  b = bare(b);
  return !a.empty() && a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// With the error code, a failed file query gives false instead of throwing.
bool IsExistingFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

TLooseSoundFonts::~TLooseSoundFonts() { Clear(); }

TSf2Riff* TLooseSoundFonts::Open(const std::string& path) {
  riffs_.push_back(std::make_unique<TSf2Riff>(path));
  return riffs_.back().get();
}

bool TLooseSoundFonts::Holds(const TSf2Riff* riff) const {
  return std::any_of(riffs_.begin(), riffs_.end(), [&](const auto& r) { return r.get() == riff; });
}

void TLooseSoundFonts::GiveToList(TSf2Riff* riff) {
  auto it = std::find_if(riffs_.begin(), riffs_.end(), [&](const auto& r) { return r.get() == riff; });
  if (it == riffs_.end()) return;
  std::unique_ptr<TSf2Riff> previous = SF2Files.AddFileToLists(std::move(*it));
  // The move above left a null pointer in this slot, so the slot goes too.
  riffs_.erase(it);
  // An entry already holding another SoundFont of this file keeps this one; the other was unused.
  if (previous) DebugOutFmt("Two SoundFonts of %s were open; one was dropped", previous->FileName.c_str());
}

void TLooseSoundFonts::Free(TSf2Riff* riff) {
  std::erase_if(riffs_, [&](const auto& r) { return r.get() == riff; });
}

std::unique_ptr<TSf2Riff> TLooseSoundFonts::Take(TSf2Riff* riff) {
  auto it = std::find_if(riffs_.begin(), riffs_.end(), [&](const auto& r) { return r.get() == riff; });
  if (it == riffs_.end()) return nullptr;
  std::unique_ptr<TSf2Riff> taken = std::move(*it);
  riffs_.erase(it);
  return taken;
}

void TLooseSoundFonts::Clear() { riffs_.clear(); }

void BuildSoundFontList(const std::string& dataPath, const std::vector<std::string>& storedExternals,
                        TLooseSoundFonts& loose) {
  std::vector<std::string> packed;
  std::error_code ec;
  // A folder that cannot be opened yields no entries here, and the external paths are still
  // handled.
  for (const auto& e : fs::directory_iterator(dataPath, ec))
    if (IsPackedSoundFontName(e.path().filename().string()) && IsExistingFile(e.path().string()))
      packed.push_back(e.path().string());
  // Directory iteration has no specified order; sorting makes the list order repeatable.
  std::sort(packed.begin(), packed.end());

  std::vector<std::string> packedGuids;
  for (const auto& path : packed) {
    SF2Files.AddFileToLists(path);
    if (std::string g = TSf2Riff::GetGUID(path); !g.empty()) packedGuids.push_back(std::move(g));
  }
  for (TSf2Riff* riff : {StdGMRiff.load(), FreeGMRiff.load()})
    if (riff != nullptr && SF2Files.Find(riff->FileName) != nullptr) loose.GiveToList(riff);

  auto sameGuid = [&](const std::string& guid) {
    return std::any_of(packedGuids.begin(), packedGuids.end(), [&](const std::string& g) { return SameGuid(g, guid); });
  };
  for (const auto& path : storedExternals) {
    // The lookup also sees entries added in earlier rounds, so a path stored twice is taken once.
    if (!IsExistingFile(path) || SF2Files.Find(path) != nullptr) continue;
    if (IsPackedSoundFontName(path) && sameGuid(TSf2Riff::GetGUID(path))) {
      DebugOutFmt("External SoundFont %s is installed already", path.c_str());
      continue;
    }
    SF2Files.AddFileToLists(path);
    ExternalSoundFonts.push_back(path);
  }
}

}  // namespace sv
