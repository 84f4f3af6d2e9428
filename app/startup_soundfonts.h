#pragma once
// The SoundFonts that start-up opens and lists: the free packed GM SoundFont, the standard GM
// SoundFont, the packed SoundFonts of the data folder and the stored external ones. Each file has
// one TSf2Riff, owned by its SF2Files entry or, while it is in no entry, by TLooseSoundFonts.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "soundfont/soundfont_list.h"

namespace sv {

class TLooseSoundFonts {
 public:
  TLooseSoundFonts() = default;
  ~TLooseSoundFonts();  // the SoundFont globals must no longer point at what it frees
  TLooseSoundFonts(const TLooseSoundFonts&) = delete;
  TLooseSoundFonts& operator=(const TLooseSoundFonts&) = delete;

  // Opens the file; the SoundFont stays here until an entry takes it.
  TSf2Riff* Open(const std::string& path);
  // Moves a SoundFont held here into the list entry of its file; nothing for one held elsewhere.
  void GiveToList(TSf2Riff* riff);
  void Free(TSf2Riff* riff);
  // Hands a SoundFont held here over to the caller; null for one held elsewhere.
  std::unique_ptr<TSf2Riff> Take(TSf2Riff* riff);
  bool Holds(const TSf2Riff* riff) const;
  void Clear();

 private:
  std::vector<std::unique_ptr<TSf2Riff>> riffs_;
};

// One entry for each packed SoundFont of the data folder (by name), then one for each stored
// external path that exists, is not listed yet and, when packed, carries no GUID of a packed file
// of the data folder; the external paths taken are appended to ExternalSoundFonts. The entries of
// the standard and the free GM SoundFont get the SoundFonts already open.
void BuildSoundFontList(const std::string& dataPath, const std::vector<std::string>& storedExternals,
                        TLooseSoundFonts& loose);

bool IsExistingFile(const std::string& path);
// Two GUIDs name the same SoundFont: both not empty, equal without braces and letter case.
bool SameGuid(std::string_view a, std::string_view b);

}  // namespace sv
