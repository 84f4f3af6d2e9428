/*
 * Fills the SoundFont set in two passes: first the packed files of the data folder, in path order,
 * then the stored external paths. The GUIDs gathered in the first pass let the second drop a
 * packed external that the data folder already holds.
 */
#include "program/startup_soundfonts.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

#include "common/debug_out.h"
#include "common/file_names.h"

namespace sv {
namespace fs = std::filesystem;

bool SameGuid(std::string_view a, std::string_view b) {
  auto bare = [](std::string_view g) {
    if (g.size() >= 2 && g.front() == '{' && g.back() == '}') g = g.substr(1, g.size() - 2);
    return g;
  };
  a = bare(a);
  b = bare(b);
  // Two empty GUIDs do not match, so files without one are not taken for duplicates; "{AB-1}" and
  // "ab-1" do match.
  return !a.empty() && a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool IsExistingFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

void BuildSoundFontList(TSoundFontSet& set, const std::string& dataPath,
                        const std::vector<std::string>& storedExternals) {
  std::vector<std::string> packed;
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception.
  for (const auto& e : fs::directory_iterator(dataPath, ec))
    if (IsPackedSoundFontName(e.path().filename().string()) && IsExistingFile(e.path().string()))
      packed.push_back(e.path().string());
  // The directory iterator promises no order; sorting keeps the list the same at each start.
  std::sort(packed.begin(), packed.end());

  std::vector<std::string> packedGuids;
  for (const auto& path : packed) {
    set.SF2Files.AddFileToLists(path);
    if (std::string g = TSf2Riff::GetGUID(path); !g.empty()) packedGuids.push_back(std::move(g));
  }

  auto sameGuid = [&](const std::string& guid) {
    return std::any_of(packedGuids.begin(), packedGuids.end(), [&](const std::string& g) { return SameGuid(g, guid); });
  };
  for (const auto& path : storedExternals) {
    if (!IsExistingFile(path) || set.SF2Files.Find(path) != nullptr) continue;
    if (IsPackedSoundFontName(path) && sameGuid(TSf2Riff::GetGUID(path))) {
      DebugOutFmt("External SoundFont %s is installed already", path.c_str());
      continue;
    }
    set.SF2Files.AddFileToLists(path);
    set.ExternalSoundFonts.push_back(path);
  }
}

}  // namespace sv
