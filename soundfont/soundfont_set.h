#pragma once
// The one owner of every open SoundFont of the program: the SoundFont list, the loose SoundFonts
// (the standard and the free GM SoundFont, a default that is not listed) and the tables that name
// them, and the channel tables that name their presets. A file is one object however it was opened, found by its
// identity (device, inode, size and modification time). Whoever keeps a SoundFont across a pump of events or another thread
// takes a shared reference; a run (sequencer, live renderer) holds the whole set. Retiring a SoundFont takes it out of
// the list at once; it is freed when its last user lets go and no run holds the set. Plain C++: the engine object owns
// the program's set; runs and windows reach it through that.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "soundfont/sf2_riff.h"

namespace sv {

class TSoundFontSet;
using TSoundFontRef = std::shared_ptr<TSf2Riff>;

constexpr uint16_t kNoPendingPreset = 0xFF00;  // bank 255: nothing pending
inline uint16_t PackPendingPreset(uint8_t bank, uint8_t prog) { return static_cast<uint16_t>(bank << 8 | prog); }

// Which file a path names: two spellings, links or hard links of one file are the same file. Size and
// modification time belong to it too: a file system hands the inode of a deleted file to the next new
// one, and an object kept open for a deleted file (the default plays on from it) is not that new file.
struct TFileIdentity {
  std::string Path;  // canonical when the file exists, else the path as given
  uint64_t Device = 0, Inode = 0;
  int64_t Size = 0, ModifiedNs = 0;
  bool Exists = false;
  static TFileIdentity Of(const std::string& path);
  bool SameFile(const TFileIdentity& other) const;
};

struct RSF2Files {
  std::string FName;     // full path, the key of the entry
  std::string DispName;  // the file name without folder
  TSoundFontRef FRiff;   // null until loaded; the set's object of the file
};
using PSF2Files = RSF2Files*;

// The list of SoundFont files, in the order they came. Changes and lazy loads share one lock,
// because the render thread may load an entry while the GUI changes the list.
class TSF2FileList {
 public:
  explicit TSF2FileList(TSoundFontSet& set) : set_(set) {}
  // The entry for that path (compared without regard to case), appended when missing; it holds
  // the set's object of the file when one is open.
  PSF2Files AddFileToLists(const std::string& fn);
  // Puts an open SoundFont into the entry of its file.
  void AddFileToLists(const TSoundFontRef& riff);
  PSF2Files Find(const std::string& fn) const;
  // The entry of the file (any spelling of it), null when the file is not listed.
  PSF2Files FindFile(const std::string& fn) const;
  // The entry's SoundFont, loaded first when it is not yet (null for a file that is no SoundFont).
  TSf2Riff* Load(PSF2Files entry);
  // The same, but a file without samples leaves the entry unloaded.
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
  friend class TSoundFontSet;
  // Takes the entries of that path, or of that SoundFont, out of the list.
  void RemovePath(const std::string& fn);
  void RemoveRiff(const TSf2Riff* sf);
  void ReplaceRiff(const TSf2Riff* old, const TSoundFontRef& fresh);
  // Unloaded entries of the SoundFont's file take it.
  void AttachOpened(const TFileIdentity& id, const TSoundFontRef& riff);
  PSF2Files FindLocked(const std::string& fn) const;
  TSf2Riff* LoadLocked(RSF2Files& entry);
  TSoundFontSet& set_;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<RSF2Files>> items_;
};

// Samples of one SoundFont that were not loaded because their audio would pass the memory the
// SoundFont may take (TSf2Riff::SampleMemoryBudget).
struct TSampleShortfall {
  std::string FileName;
  uint32_t Samples = 0;
  uint64_t BudgetBytes = 0;
};
// "N samples of FILE were not loaded: ..." in English (the tools' message).
std::string ShortfallText(const TSampleShortfall& s);

class TSoundFontSet {
 public:
  TSoundFontSet();
  ~TSoundFontSet();
  TSoundFontSet(const TSoundFontSet&) = delete;
  TSoundFontSet& operator=(const TSoundFontSet&) = delete;

  // The open object of the file, or one opened now (IsLoaded tells whether it is a SoundFont).
  TSoundFontRef Open(const std::string& path);
  // The open object of the file, null when none is open.
  TSoundFontRef Find(const std::string& path) const;
  // The shared reference of a SoundFont of the set (open or retired), null for any other.
  TSoundFontRef Ref(const TSf2Riff* sf) const;
  bool Holds(const TSf2Riff* sf) const { return Ref(sf) != nullptr; }

  // Takes the SoundFont out of the list and out of the open files at once (the next Open of its
  // file opens it anew); it lives on while anything uses it or a run holds the set.
  void Retire(const TSf2Riff* sf);
  // Opens the SoundFont's file anew in its place (in the list too) and retires the old object;
  // null for a SoundFont that is not open in the set.
  TSoundFontRef Reopen(const TSf2Riff* old);
  // Takes the entry of that path out of the list and retires its SoundFont.
  void RetirePath(const std::string& path);
  // Frees the retired SoundFonts that nothing uses any more: no shared reference, no table of
  // the set names them, no run holds the set. Answers how many stay retired.
  size_t Collect();
  bool HoldsRetired() const;
  // The retired SoundFonts not yet freed.
  std::vector<TSf2Riff*> Retired() const;
  // Whether a table of the set names the SoundFont (globals, channel tables, current presets).
  bool NamedByTables(const TSf2Riff* sf) const;

  // While a run lives it holds the set: nothing retired is freed under its voices.
  class TRunHold {
   public:
    TRunHold() = default;
    explicit TRunHold(TSoundFontSet& set);
    ~TRunHold() { Release(); }
    TRunHold(TRunHold&& other) noexcept : set_(std::exchange(other.set_, nullptr)) {}
    TRunHold& operator=(TRunHold&& other) noexcept;
    void Release();

   private:
    TSoundFontSet* set_ = nullptr;
  };
  TRunHold HoldForRun() { return TRunHold(*this); }
  bool RunsHold() const { return runs_.load() > 0; }

  // The SoundFonts of the set (open or retired) that left samples unloaded for their memory bound
  // since the last call, each sample told once.
  std::vector<TSampleShortfall> TakeSampleShortfalls();

  // Every SoundFont goes, and every table is cleared (the program's end, or a test's).
  void Clear();

  TSF2FileList SF2Files{*this};
  // SoundFont globals; each names a SoundFont of this set (or is null).
  std::atomic<TSf2Riff*> DefaultSF2Riff{nullptr};
  std::atomic<TSf2Riff*> AltGMRiff{nullptr};
  std::atomic<TSf2Riff*> StdGMRiff{nullptr};
  std::atomic<TSf2Riff*> FreeGMRiff{nullptr};
  // Paths (GUI thread only).
  std::string DefaultSf2File, StdGMFile, FreeGMFile, SF2Path;
  std::vector<std::string> ExternalSoundFonts;
  // The SoundFont chosen for each channel 0..15 (MIDI channel 1..16), null when none.
  std::array<std::atomic<TSf2Riff*>, 16> ChnlSF2{};
  // The channel tables beside it, index 0..15 as well: the channel's current preset (or none), a
  // preset chosen on the GUI for the run to take (bank << 8 | program, kNoPendingPreset when
  // none), and the current entry of the song's program-change list.
  std::array<std::atomic<RPresetData*>, 16> ChnlPresets{};
  std::array<std::atomic<uint16_t>, 16> PendingPresets;
  std::array<std::atomic<uint16_t>, 16> ChnlProgIndex{};
  // A run reaches the entry `index` of the channel's program-change list (other channels: none).
  void SetProgIndex(int channel, int index) {
    if (channel >= 0 && channel < 16) ChnlProgIndex[static_cast<size_t>(channel)] = static_cast<uint16_t>(index);
  }
  int SF2ChooserChnl = 0;  // the channel the SoundFont chooser shows (GUI thread only)

 private:
  friend class TSF2FileList;
  struct TOpen {
    TFileIdentity Id;
    TSoundFontRef Riff;
  };
  TSoundFontRef FindLocked(const TFileIdentity& id) const;
  // Open without handing the object to the list (the list's own lazy load).
  TSoundFontRef OpenObject(const std::string& path, const TFileIdentity& id, bool& created);
  mutable std::mutex mutex_;
  std::vector<TOpen> open_;
  std::vector<TSoundFontRef> retired_;
  std::atomic<int> runs_{0};
};

}  // namespace sv
