#pragma once
// What the SoundFont chooser and the SoundFont manager ask of the program's SoundFonts: opening,
// loading and expanding them, the default and the channels' SoundFonts, and the list's upkeep. The
// program's SoundFont controller answers.
#include <string>

#include "soundfont/soundfont_list.h"

namespace sv {

class TEngine;

// What the SoundFont commands wait for: a packed SoundFont's samples being expanded into its
// cache, or a packed SoundFont being downloaded and installed.
enum class TSoundFontWork { None, CacheBuild, Download };

class ISoundFontHost {
 public:
  virtual ~ISoundFontHost() = default;
  // The engine whose SoundFont set the dialogs show.
  virtual TEngine& Engine() const = 0;
  // Lets the user choose a SoundFont file; the loaded SoundFont or nullptr.
  virtual TSf2Riff* OpenSf2Dlg(std::string& currSF2, bool setDef) = 0;
  // The SoundFont of a list entry, loading it when needed; a file without samples answers the
  // default SoundFont.
  virtual TSf2Riff* LoadListedSoundFont(PSF2Files entry) = 0;
  // A new default SoundFont; all: for every channel (asking when some channel has its own).
  virtual void ChangeDefSF2(TSf2Riff* fn, bool all) = 0;
  // A channel's SoundFont (forChnl -1: the chooser's channel); whether a preset came back.
  virtual bool ChangeChnlSF2(TSf2Riff* fn, int forChnl) = 0;
  // The packed SoundFont's decoded-sample cache, built when it is missing or older than the file
  // (force: always).
  virtual void ExtractSFVX(TSf2Riff* sfvx, bool force = false) = 0;
  // The work under way that the SoundFont commands wait for.
  virtual TSoundFontWork SoundFontWork() const = 0;
  // Drops the entries whose file is gone.
  virtual void PruneSoundFontList() = 0;
  // Takes the entry of that path out of the list and the stored external SoundFonts.
  virtual void RemoveListedSoundFont(const std::string& path) = 0;
  // The standard GM SoundFont: dropped when it has no presets, opened when its file exists.
  virtual void RefreshStandardGM() = 0;
  // Uninstalls the downloaded packed SoundFont of that GUID (asking first with askIf); false when
  // it was not uninstalled.
  virtual bool SFVXUninstall(const std::string& guid, bool askIf) = 0;
  virtual void ArrHasChanged() = 0;
};

}  // namespace sv
