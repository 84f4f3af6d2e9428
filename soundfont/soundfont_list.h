#pragma once
// The program-wide SoundFont list, the SoundFont globals and the channel tables, and the
// lookup that turns a channel's (bank, program) into a preset by walking all of them.
// Plain C++: the GUI manages the list through these calls; the engine looks presets up.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "soundfont/sf2_riff.h"

namespace sv {

class TMidiIO;

struct RSF2Files {
  std::string FName;                // full path, the key of the entry
  std::string DispName;             // the file name without folder
  std::unique_ptr<TSf2Riff> FRiff;  // null until loaded; the entry owns it
};
using PSF2Files = RSF2Files*;

// The list of SoundFont files. Changes and lazy loads share one lock, because the render
// thread may load an entry while the GUI changes the list.
class TSF2FileList {
 public:
  // The entry for that path (compared without regard to case), appended when missing.
  PSF2Files AddFileToLists(const std::string& fn);
  // Puts a loaded SoundFont into its entry; answers the SoundFont the entry held before (the
  // caller points every table away from it before it is freed).
  std::unique_ptr<TSf2Riff> AddFileToLists(std::unique_ptr<TSf2Riff> riff);
  // Takes an entry out of the list (the hole is packed away) and hands its SoundFont over.
  std::unique_ptr<TSf2Riff> Remove(const std::string& fn);
  PSF2Files Find(const std::string& fn) const;
  // The entry's SoundFont, loaded first when it is not yet (null for a file that is no SoundFont).
  TSf2Riff* Load(PSF2Files entry);
  // The same, but a file without samples leaves the entry unloaded (the object goes again).
  TSf2Riff* LoadUsable(PSF2Files entry);
  // The SoundFont the entry holds now, loaded or not (null when it holds none).
  TSf2Riff* Held(PSF2Files entry) const;
  // The entry at a position of the list order, null outside it.
  PSF2Files Entry(int index) const;
  int Count() const;
  std::vector<std::string> Paths() const;
  // Walks the entries in order, loading each one on the way, until visit answers true;
  // answers the entry that stopped the walk.
  PSF2Files SearchLoaded(const std::function<bool(RSF2Files&)>& visit);
  void Clear();

 private:
  PSF2Files FindLocked(const std::string& fn) const;
  TSf2Riff* LoadLocked(RSF2Files& entry);
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<RSF2Files>> items_;
};

extern TSF2FileList SF2Files;

// SoundFont globals; each points at a SoundFont that an entry of SF2Files owns (or is null).
extern std::atomic<TSf2Riff*> DefaultSF2Riff;
extern std::atomic<TSf2Riff*> AltGMRiff;
extern std::atomic<TSf2Riff*> StdGMRiff;
extern std::atomic<TSf2Riff*> FreeGMRiff;
// Paths (GUI thread only).
extern std::string DefaultSf2File, StdGMFile, FreeGMFile, SF2Path;
extern std::vector<std::string> ExternalSoundFonts;

// Channel tables, index 0..15 = MIDI channel 1..16.
constexpr uint16_t kNoPendingPreset = 0xFF00;  // bank 255: nothing pending
inline uint16_t PackPendingPreset(uint8_t bank, uint8_t prog) { return static_cast<uint16_t>(bank << 8 | prog); }
extern std::array<std::atomic<TSf2Riff*>, 16> ChnlSF2;
extern std::array<std::atomic<RPresetData*>, 16> ChnlPresets;
extern std::array<std::atomic<uint16_t>, 16> PendingPresets;  // bank << 8 | program, kNoPendingPreset
extern std::array<std::atomic<uint16_t>, 16> ChnlProgIndex;
extern int SF2ChooserChnl;

// The modal preset picker of the GUI (the lookup asks it only when ask is true).
class IPresetPicker {
 public:
  virtual ~IPresetPicker() = default;
  // Shows the picker for the SoundFont (may be null) and channel with bank and program
  // preselected; answers the chosen preset, or null when cancelled or nothing was chosen.
  virtual RPresetDataPtr PickPreset(TSf2Riff* sf, int ch, int bank, int prog) = 0;
};

struct TPresetLookupContext {
  TMidiIO* Song = nullptr;         // the song: drum flags, and the program list the picker updates
  bool LiveMode = false;
  IPresetPicker* Picker = nullptr;
};

RPresetDataPtr LookupChannelPreset(uint8_t ch, uint8_t bank, uint8_t prog, bool ask, const TPresetLookupContext& ctx = {});

}  // namespace sv
