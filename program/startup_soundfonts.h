#pragma once
// The SoundFonts that start-up opens and lists: the free packed GM SoundFont, the standard GM
// SoundFont, the packed SoundFonts of the data folder and the stored external ones. Each file has
// one TSf2Riff, owned by the SoundFont set.
#include <string>
#include <string_view>
#include <vector>

#include "soundfont/soundfont_list.h"

namespace sv {

// One entry for each packed SoundFont of the data folder (by name), then one for each stored
// external path that exists, is not listed yet and, when packed, carries no GUID of a packed file
// of the data folder; the external paths taken are appended to ExternalSoundFonts. The entries of
// the standard and the free GM SoundFont get the SoundFonts already open.
void BuildSoundFontList(TSoundFontSet& set, const std::string& dataPath,
                        const std::vector<std::string>& storedExternals);

bool IsExistingFile(const std::string& path);
// Two GUIDs name the same SoundFont: both not empty, equal without braces and letter case.
bool SameGuid(std::string_view a, std::string_view b);

}  // namespace sv
