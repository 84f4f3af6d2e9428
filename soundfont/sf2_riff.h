#pragma once
// TSf2Riff: one loaded SoundFont, standard ("sfbk") or packed (".sfvx", form "sfvx"). Opening reads
// the headers only; sample audio is loaded on first use (sample_loading.cpp).
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/records.h"
#include "common/read_file.h"
#include "soundfont/sf2_model.h"

namespace sv {

// The decoded-sample cache folder (AppPath), with a trailing separator. Defaults to DefaultAppPath().
void SetSoundFontCacheFolder(std::string folder);
std::string SoundFontCacheFolder();

// Messages that the program shows in its information box (a cache that cannot be opened, ...).
// The GUI installs a handler; without one they go to the debug output.
using InfoBoxHandler = std::function<void(std::string_view text)>;
void SetSoundFontInfoBox(InfoBoxHandler handler);
void ShowSoundFontInfo(std::string_view text);

// A GUID usable as a file name: 8-4-4-4-12 hex digits, optionally inside one pair of braces.
bool IsStrictGuid(std::string_view guid);
// AppPath + GUID + ".xv", or "" when the GUID is not strict or the path would leave the folder.
std::string CacheFileForGuid(const std::string& cacheFolder, std::string_view guid);

class TSf2Riff {
 public:
  // Loads the SoundFont. A file that cannot be opened or is no SoundFont leaves AllSamples empty
  // and the reason in ErrorText (and the debug output). cacheFolder empty: SoundFontCacheFolder().
  explicit TSf2Riff(std::string aFileName, std::string cacheFolder = {});
  ~TSf2Riff();
  TSf2Riff(const TSf2Riff&) = delete;
  TSf2Riff& operator=(const TSf2Riff&) = delete;

  // The "GUID" INFO string of a packed file without loading it; "" for any other file.
  static std::string GetGUID(const std::string& aFileName);

  // Preset lookup (preset_lookup.cpp). Preset 65535 asks for the lowest program of the bank.
  bool GetRPresetData(uint16_t Bank, uint16_t Preset, RPresetDataPtr& PD, bool BankOptional);
  // The first preset with exactly this bank and program, or null (no fall-backs).
  RPresetDataPtr FindExactPreset(uint16_t Bank, uint16_t Preset);
  RPresetDataPtr FindClosestDrumPatch(uint8_t Preset1);
  int GetPresetNames(TSLRecord& List, bool DrumsOnly, bool NameOnly);
  bool IsGM() const;

  // Makes AllSamples[Index].Wave available; true when it is (sample_loading.cpp).
  bool GetRSampleDataWav(uint32_t Index);

  // Writes the model as a standard SoundFont 2 file (sf2_writer.cpp). target empty: FileName
  // (".sf2" added when it has no extension; a packed file's name with ".sf2" in place of its
  // extension). Answers the result code (0 written); a file that could not be written or put in
  // place leaves the target and the system's reason in WriteError.
  int WriteFile(const std::string& target = {});

  bool IsLoaded() const { return !AllSamples.empty(); }

  // The decoded-sample cache stream (sample_cache.cpp builds the cache), closed and reopened under
  // the sample-load lock while the cache is rebuilt; reopening uses the cache only when its trailer
  // matches and its frames are whole, and recomputes every sample's offset.
  void CloseCache();
  void ReopenCache();
  bool CacheIsOpen() const { return AllAudio.IsOpen(); }
  // The trailer a matching cache with frames of that hash (TSampleCacheFramesHash) ends with.
  std::string SampleCacheTrailer(uint64_t framesHash) const;
  // The sample's frames as the SoundFont file holds them (never from the cache) into wave
  // (NumSamples frames, zeroed): false when its data is not of the packed format or is far
  // shorter than its length.
  bool DecodeStoredSample(uint32_t Index, int16_t* wave) const;
  // The bytes of sample audio loaded so far, and the most the SoundFont may load (a small multiple of
  // its file sizes): a sample beyond it is not loaded.
  uint64_t SampleBytesLoaded() const { return sampleBytes_; }
  uint64_t SampleMemoryBudget() const;
  // The samples left unloaded because of that bound, each counted once; TakeSamplesOverBudget
  // answers how many were added since its last call (so each is told to the user once).
  uint32_t SamplesOverBudget() const { return overBudget_; }
  uint32_t TakeSamplesOverBudget() {
    const uint32_t now = overBudget_;
    return now - overBudgetTold_.exchange(now);
  }

  std::string ISNG, INAM, IPRD, ISFT, ICOP, IROM, ICRD, ICMT, IENG;
  std::string GUID;
  std::string CRC3;
  sfVersion ifil, iver;
  int32_t numPresets = 0, numInsts = 0, numSmpls = 0;
  std::vector<RPresetData> AllPresets;
  std::vector<RInstData> AllInsts;
  std::vector<RSampleData> AllSamples;
  std::string FileName;
  bool IsVXFile = false;
  uint32_t SampleFPos = 0;
  uint32_t SampleDataSize = 0;  // bytes of the sample chunk (0 when there is none)
  std::string ErrorText;
  std::string WriteError;  // why the last WriteFile failed ("TARGET: reason"; "" after success)
  std::string CacheFile;  // path of the decoded-sample cache ("" when the GUID allows none)

 private:
  bool ReadSoundFontChunks();
  void ReadInfoList(uint64_t& pos, uint32_t count);
  void ReadPdta(uint64_t pos, uint32_t count);
  bool Fail(std::string reason);

  void BuildPresets();
  void BuildSampleTable();
  void BuildPackedSampleTable();
  void LinkStereoSamples(const std::vector<uint16_t>& links);
  void BuildInstruments();
  void BuildPresetZones();
  // The decoded-sample cache (sample_cache.cpp): opened only when its trailer matches and its
  // frames are those the trailer's hash names.
  void OpenCache();
  // The sample's stored data checked against its length (a packed sample's blocks prepared), then
  // its frames into wave (zeroed, NumSamples frames) from the cache or the SoundFont file.
  bool PrepareSampleSource(uint32_t Index, bool fromCache, std::vector<uint8_t>& blocks) const;
  bool FillSampleFrames(const RSampleData& s, bool fromCache, const std::vector<uint8_t>& blocks, int16_t* wave) const;

  TReadFile audiofileS;
  TReadFile AllAudio;
  std::mutex loadMutex_;  // one sample load at a time per SoundFont
  std::atomic<uint64_t> sampleBytes_{0};  // changed under loadMutex_
  std::vector<bool> overBudgetMarks_;     // per sample, under loadMutex_
  std::atomic<uint32_t> overBudget_{0}, overBudgetTold_{0};

  // Raw pdta chunks, released after the build.
  std::vector<uint8_t> SHDR, SHDRVX, PHDR, IGEN, PGEN, PBAG, PMOD, IBAG, IMOD, INST;
  uint32_t nIGEN = 0, nPGEN = 0, nPBAG = 0, nPMOD = 0, nIBAG = 0, nIMOD = 0;
};

}  // namespace sv
