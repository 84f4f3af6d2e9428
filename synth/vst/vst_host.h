#pragma once
// The host side of VST 2 effect libraries: one class around a loaded effect, the host callback,
// the list that owns every loaded plug-in and the 17 bus lists (-1 master, 0..15 channels).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "synth/vst/plugin_probe.h"
#include "synth/vst/vst_abi.h"

namespace sv {

// Masks every floating-point exception on the calling thread (it stays masked afterwards).
void MaskFloatingPointExceptions();

struct TVSTHostInfo {
  int32_t BlockSize = 2048;
  int32_t SampleRate = 44100;
};
extern TVSTHostInfo VSTHostInfo;

intptr_t HostCallback(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                      float opt);

class TVSTPlugin {
 public:
  TVSTPlugin();
  virtual ~TVSTPlugin();
  TVSTPlugin(const TVSTPlugin&) = delete;
  TVSTPlugin& operator=(const TVSTPlugin&) = delete;

  // aDLLType TINVALID probes the file first (filling VSTMain and isSynth).
  bool Open(const std::string& fileName, TDLLType aDLLType, uint8_t VSTMain);
  void Close();
  bool IsOpen() const { return PVSTEffect != nullptr; }

  // Calls the dispatcher with floating-point exceptions masked; 0 when no effect is open or the
  // plug-in threw.
  virtual intptr_t DispatchOpcode(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

  // Program n, brought into the plug-in's programs (0 .. FnumPrograms - 1).
  void SetProgram(int32_t n);
  int32_t GetProgram();
  std::string GetParamLabel(int32_t i);
  std::string GetParamDisplay(int32_t i);
  std::string GetParamName(int32_t i);
  void MainsChanged(bool on);
  vst::ERect GetEditRect();
  intptr_t EditOpen(void* window);
  void EditClose();
  void EditIdle();
  intptr_t GetProgramNameIndexed(int32_t category, int32_t i, char* buffer);
  vst::VstParameterProperties GetParameterProperties(int32_t i);
  void SetParameter(int32_t index, float value);
  float GetParameter(int32_t index);

  // Runs the effect in place on one block of each side at plus/minus 1 scale (at most
  // VSTHostInfo.BlockSize frames). Plug-ins with more than two inputs or outputs get cleared
  // scratch channels; the accumulating entry writes into cleared buffers of its own. A plug-in
  // gets its mains-on call before its first block. Exceptions inside the plug-in are swallowed.
  void ProcessInPlace(float* left, float* right, int32_t frames);

  const std::string& VSTFile() const { return FVSTFileName; }

  void* FDLLHandle = nullptr;
  std::string FVSTFileName;
  int32_t FnumInputs = -1;
  int32_t FnumOutputs = -1;
  int32_t FnumPrograms = -1;
  int32_t Fversion = -1;
  std::string FuID;
  bool FEditOpen = false;
  void* EditWindow = nullptr;
  bool inUse = false;
  bool isSynth = false;
  bool hasProgChunks = false;
  bool CanReplacing = false;
  bool HasEditor = false;
  std::atomic<bool> Enabled{false};
  TDLLType DLLType = TDLLType::TINVALID;
  uint8_t VSTPluginMain = 0;
  vst::AEffect* PVSTEffect = nullptr;
  int16_t xpos = 0, ypos = 0;
  bool chk = false, replace = false;

 private:
  void ReleaseLibrary();
  void PrepareBuffers();

  bool mainsOn_ = false;
  // Channel pointers and scratch blocks, sized when the effect opens so processing allocates nothing.
  std::vector<std::vector<float>> scratch_;
  std::vector<float*> inputs_, outputs_;
};

// A bus's plug-ins in processing order. The GUI changes a list while the mixer may walk it: both
// hold the list's lock (the mixer for one walk per block).
class TVSTBusList {
 public:
  void Add(TVSTPlugin* p);
  void Insert(size_t index, TVSTPlugin* p);
  void Remove(TVSTPlugin* p);
  void Clear();
  std::vector<TVSTPlugin*> Snapshot() const;
  bool Contains(const TVSTPlugin* p) const;
  bool AnyEnabled() const;
  // Calls f(plugin) for every plug-in in order while holding the lock.
  template <class F>
  void ForEach(F&& f) const {
    std::lock_guard lock(mutex_);
    for (TVSTPlugin* p : items_) f(*p);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<TVSTPlugin*> items_;
};

// Every plug-in created; owns them. Locked only while searched or changed.
class TVSTPluginList {
 public:
  TVSTPlugin* Add(std::unique_ptr<TVSTPlugin> p);
  void Remove(TVSTPlugin* p);  // closes and frees it
  TVSTPlugin* FindByEffect(const vst::AEffect* effect) const;
  // The first plug-in opened from the same file (paths compared after resolving links and
  // "." or ".." parts), nullptr when none.
  TVSTPlugin* FindByFile(const std::string& fileName) const;
  // The first plug-in opened from the same file that no bus list holds, nullptr when none: an
  // instance keeps the state of the sound it processes, and the channel buses run side by side,
  // so one instance serves one bus.
  TVSTPlugin* FindUnusedByFile(const std::string& fileName) const;
  size_t Count() const;
  void Clear();

 private:
  std::vector<TVSTPlugin*> OpenedFrom(const std::string& fileName) const;

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<TVSTPlugin>> items_;
};

extern TVSTPluginList AllVSTPlugins;
// Bus index -1 is the master, 0..15 the channels.
TVSTBusList& ChnlVSTEffects(int bus);

void InitVSTHost(TVSTHostInfo& info, int32_t sampleRate, int32_t blockSize);
void FreeVSTHost();

}  // namespace sv
