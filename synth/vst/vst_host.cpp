/*
 * Loads VST 2 effect libraries, runs stereo blocks through them and answers their calls back.
 * Opening a plug-in obtains its effect record from the library's entry, sizes the channel buffers
 * and then configures the effect through its dispatcher; later calls go through that record until
 * the plug-in is closed. One list owns the plug-ins, while the bus lists only borrow pointers to
 * them, so a plug-in has to leave the bus lists before it is freed. Block size and sample rate
 * come from a shared record that has to be filled before a plug-in opens. Locks are released
 * before a plug-in is closed, because its code may call back into the host.
 */
#include "synth/vst/vst_host.h"

#include <dlfcn.h>
#include <fenv.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "common/debug_out.h"
#include "common/user_dialogs.h"

namespace sv {

// Open passes these values on once, so a plug-in that is already open is not told of a later
// change; it sees one only by asking through HostCallback.
TVSTHostInfo VSTHostInfo;
TVSTPluginList AllVSTPlugins;

namespace {

std::array<TVSTBusList, 17> g_busLists;

constexpr size_t kTextBuffer = 255;
// More channels than any real effect has; a record claiming more is treated as this many.
constexpr int32_t kMaxPluginChannels = 64;

bool EqualsText(const void* p, const char* text) {
  return p != nullptr && std::strcmp(static_cast<const char*>(p), text) == 0;
}

}  // namespace

void MaskFloatingPointExceptions() { ::fedisableexcept(FE_ALL_EXCEPT); }

// A plug-in may call this from inside its entry function, before Open has stored the effect. The
// fixed answers work even then, while a request for idle time finds no plug-in and does nothing.
intptr_t HostCallback(vst::AEffect* effect, int32_t opcode, int32_t /*index*/, intptr_t /*value*/,
                      void* ptr, float /*opt*/) {
  MaskFloatingPointExceptions();
  switch (opcode) {
    case vst::audioMasterVersion:
      return 2400;
    case vst::audioMasterNeedIdle:
      // FindByEffect has released the list's lock by the time effIdle is sent, so the plug-in may
      // ask for idle time again from within that call without a deadlock.
      if (TVSTPlugin* p = AllVSTPlugins.FindByEffect(effect)) p->DispatchOpcode(vst::effIdle, 0, 0, nullptr, 0);
      return 0;
    case vst::audioMasterGetSampleRate:
      return VSTHostInfo.SampleRate;
    case vst::audioMasterGetBlockSize:
      return VSTHostInfo.BlockSize;
    case vst::audioMasterGetVendorString:
    case vst::audioMasterGetProductString:
      // Writes ten bytes, nine characters and the terminator, into the plug-in's buffer.
      if (ptr != nullptr) std::strcpy(static_cast<char*>(ptr), "Sonavell2");
      return 0;
    case vst::audioMasterGetVendorVersion:
      return 2;
    case vst::audioMasterCanDo:
      return EqualsText(ptr, "sendVstEvents") || EqualsText(ptr, "sendVstMidiEvent") ||
                     EqualsText(ptr, "sendVstTimeInfo")
                 ? 1
                 : 0;
    default:
      return 0;
  }
}

TVSTPlugin::TVSTPlugin() = default;

// Within a destructor virtual calls stop at this class, so the effClose sent by Close runs
// TVSTPlugin's own DispatchOpcode even if a derived class overrides it.
TVSTPlugin::~TVSTPlugin() {
  if (IsOpen() || FDLLHandle != nullptr) Close();
}

bool TVSTPlugin::Open(const std::string& fileName, TDLLType aDLLType, uint8_t VSTMain) {
  PVSTEffect = nullptr;
  if (aDLLType == TDLLType::TINVALID) {
    aDLLType = GetPluginDllType(fileName, VSTMain, isSynth);
    if (aDLLType == TDLLType::TINVALID) return false;
  }
  if (aDLLType != TDLLType::T64BIT) return false;  // a 64-bit host cannot load a 32-bit library

  DLLType = TDLLType::T64BIT;
  MaskFloatingPointExceptions();
  FVSTFileName = fileName;
  // RTLD_NOW makes a library with unresolved functions fail here instead of at some later call.
  // RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded later, as plug-ins export
  // the same entry names.
  FDLLHandle = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (FDLLHandle == nullptr) {
    DebugOutFmt("Cannot load %s: %s", fileName.c_str(), ::dlerror());
    return false;
  }
  vst::PluginEntryProc entry = nullptr;
  // A VSTMain of 0 means the entry is not known, so both names are tried in turn; a value without
  // the kEntryVSTPluginMain bit goes straight to "main".
  if (VSTMain == 0 || (VSTMain & kEntryVSTPluginMain))
    entry = reinterpret_cast<vst::PluginEntryProc>(::dlsym(FDLLHandle, "VSTPluginMain"));
  if (entry == nullptr) entry = reinterpret_cast<vst::PluginEntryProc>(::dlsym(FDLLHandle, "main"));
  if (entry == nullptr) {
    ReleaseLibrary();
    return false;
  }
  vst::AEffect* effect = nullptr;
  try {
    effect = entry(&HostCallback);
  } catch (...) {
    ShowInfoBox(fileName + " could not be initialized. Not a valid VST Plugin?", true);
    ReleaseLibrary();
    return false;
  }
  if (effect == nullptr) {
    ReleaseLibrary();
    return false;
  }
  // Has to be set before the opcodes below, since DispatchOpcode returns 0 without calling
  // anything while it is null.
  PVSTEffect = effect;
  DLLType = aDLLType;
  HasEditor = true;
  CanReplacing = (effect->flags & vst::effFlagsCanReplacing) != 0;
  hasProgChunks = (effect->flags & vst::effFlagsProgramChunks) != 0;
  isSynth = (effect->flags & vst::effFlagsIsSynth) != 0;
  FnumInputs = effect->numInputs;
  FnumOutputs = effect->numOutputs;
  FnumPrograms = effect->numPrograms;
  Fversion = effect->version;
  // Takes the four bytes as they lie in memory, with an explicit length so that zero bytes are
  // kept. On a little-endian machine an ID of 0x41424344 becomes "DCBA".
  FuID = std::string(reinterpret_cast<const char*>(&effect->uniqueID), sizeof(effect->uniqueID));
  PrepareBuffers();

  // effOpen goes first, then the settings. Mains stay off here; ProcessInPlace switches them on
  // before the first block.
  DispatchOpcode(vst::effOpen, 0, 0, nullptr, 0);
  DispatchOpcode(vst::effSetSampleRate, 0, 0, nullptr, static_cast<float>(VSTHostInfo.SampleRate));
  DispatchOpcode(vst::effSetBlockSize, 0, VSTHostInfo.BlockSize, nullptr, 0);
  DispatchOpcode(vst::effSetBypass, 0, 0, nullptr, 0);
  DispatchOpcode(vst::effSetProgram, 0, 0, nullptr, 0);
  inUse = false;
  mainsOn_ = false;
  return true;
}

// Sized by the larger of inputs and outputs, within 2 to 64. One input and six outputs give 6
// channel pointers and 8 scratch rows; a count of 0 still gives 2 channels, because ProcessInPlace
// always fills a left and a right.
void TVSTPlugin::PrepareBuffers() {
  const int32_t channels =
      std::clamp(std::max({FnumInputs, FnumOutputs, 2}), 2, kMaxPluginChannels);
  const size_t frames = static_cast<size_t>(std::max(VSTHostInfo.BlockSize, 1));
  // Rows 0..1 are the separate outputs of the accumulating entry; the rest are the extra channels.
  scratch_.assign(static_cast<size_t>(channels) + 2, std::vector<float>(frames, 0.0f));
  inputs_.assign(static_cast<size_t>(channels), nullptr);
  outputs_.assign(static_cast<size_t>(channels), nullptr);
}

void TVSTPlugin::ReleaseLibrary() {
  if (FDLLHandle != nullptr) ::dlclose(FDLLHandle);
  FDLLHandle = nullptr;
}

// The effect is told to close while its code is still mapped. Its pointer is then dropped before
// the library goes, since the record and its functions must not be touched afterwards. The counts
// return to -1, their value before opening.
void TVSTPlugin::Close() {
  if (IsOpen()) DispatchOpcode(vst::effClose, 0, 0, nullptr, 0);
  FnumInputs = FnumOutputs = FnumPrograms = Fversion = -1;
  FuID.clear();
  PVSTEffect = nullptr;
  mainsOn_ = false;
  ReleaseLibrary();
}

// A 0 can also be the plug-in's genuine answer, so callers cannot tell a failed call from it.
intptr_t TVSTPlugin::DispatchOpcode(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  MaskFloatingPointExceptions();
  if (PVSTEffect == nullptr || PVSTEffect->dispatcher == nullptr) return 0;
  try {
    return PVSTEffect->dispatcher(PVSTEffect, opcode, index, value, ptr, opt);
  } catch (...) {
    return 0;
  }
}

void TVSTPlugin::SetProgram(int32_t n) {
  // A number from a file (an arrangement, the settings) may lie outside the plug-in's programs,
  // which it would take as an index: it is brought to the nearest one it has (0 without any).
  DispatchOpcode(vst::effSetProgram, 0, std::clamp(n, 0, std::max(0, FnumPrograms - 1)), nullptr, 0);
}

int32_t TVSTPlugin::GetProgram() {
  return static_cast<int32_t>(DispatchOpcode(vst::effGetProgram, 0, 0, nullptr, 0));
}

namespace {
// The buffer starts zeroed, so a plug-in that ignores the opcode yields an empty string, as does
// one that returns nonzero. The last byte is set again after the call in case the text filled the
// whole buffer.
std::string TextCall(TVSTPlugin& p, int32_t opcode, int32_t i) {
  char buffer[kTextBuffer + 1] = {};
  if (p.DispatchOpcode(opcode, i, 0, buffer, 0) != 0) return {};
  buffer[kTextBuffer] = '\0';
  return buffer;
}
}  // namespace

std::string TVSTPlugin::GetParamLabel(int32_t i) { return TextCall(*this, vst::effGetParamLabel, i); }
std::string TVSTPlugin::GetParamDisplay(int32_t i) { return TextCall(*this, vst::effGetParamDisplay, i); }
std::string TVSTPlugin::GetParamName(int32_t i) { return TextCall(*this, vst::effGetParamName, i); }

void TVSTPlugin::MainsChanged(bool on) {
  DispatchOpcode(vst::effMainsChanged, 0, on ? 1 : 0, nullptr, 0);
  mainsOn_ = on;
}

// The plug-in stores a pointer to its own rectangle, which is copied here; without an answer the
// result is all zeros.
vst::ERect TVSTPlugin::GetEditRect() {
  vst::ERect* rect = nullptr;
  DispatchOpcode(vst::effEditGetRect, 0, 0, &rect, 0);
  return rect != nullptr ? *rect : vst::ERect{0, 0, 0, 0};
}

// Only a positive result counts as an open editor, and EditIdle sends nothing until then.
intptr_t TVSTPlugin::EditOpen(void* window) {
  const intptr_t result = DispatchOpcode(vst::effEditOpen, 0, 0, window, 0);
  FEditOpen = result > 0;
  return result;
}

void TVSTPlugin::EditClose() {
  DispatchOpcode(vst::effEditClose, 0, 0, nullptr, 0);
  FEditOpen = false;
}

void TVSTPlugin::EditIdle() {
  if (FEditOpen) DispatchOpcode(vst::effEditIdle, 0, 0, nullptr, 0);
}

// The program number travels as the opcode's index and the category as its value, the reverse of
// this method's parameter order.
intptr_t TVSTPlugin::GetProgramNameIndexed(int32_t category, int32_t i, char* buffer) {
  return DispatchOpcode(vst::effGetProgramNameIndexed, i, category, buffer, 0);
}

// The record is zeroed first and the dispatcher's result dropped, so a plug-in without this opcode
// gives all zeros.
vst::VstParameterProperties TVSTPlugin::GetParameterProperties(int32_t i) {
  vst::VstParameterProperties props{};
  DispatchOpcode(vst::effGetParameterProperties, i, 0, &props, 0);
  return props;
}

// Bypasses DispatchOpcode, hence its own masking, null checks and catch.
void TVSTPlugin::SetParameter(int32_t index, float value) {
  MaskFloatingPointExceptions();
  if (PVSTEffect == nullptr || PVSTEffect->setParameter == nullptr) return;
  try {
    PVSTEffect->setParameter(PVSTEffect, index, value);
  } catch (...) {
  }
}

float TVSTPlugin::GetParameter(int32_t index) {
  MaskFloatingPointExceptions();
  if (PVSTEffect == nullptr || PVSTEffect->getParameter == nullptr) return 0;
  try {
    return PVSTEffect->getParameter(PVSTEffect, index);
  } catch (...) {
    return 0;
  }
}

void TVSTPlugin::ProcessInPlace(float* left, float* right, int32_t frames) {
  if (PVSTEffect == nullptr || inputs_.empty()) return;
  // The scratch rows keep the block size of the moment the effect opened. With 2048 then, a call
  // for 4096 frames processes the first 2048 and leaves the rest as it was.
  frames = std::clamp(frames, 0, static_cast<int32_t>(scratch_[0].size()));
  // Also switches a plug-in back on when a block arrives after MainsChanged(false).
  if (!mainsOn_) MainsChanged(true);
  MaskFloatingPointExceptions();
  const size_t channels = inputs_.size();
  // Channel c uses row c + 2, so with four channels rows 4 and 5 serve channels 2 and 3. One row
  // is both input and output, so without clearing it the last block's output would return as
  // input.
  for (size_t c = 2; c < channels; ++c) {
    std::fill_n(scratch_[c + 2].begin(), frames, 0.0f);
    inputs_[c] = outputs_[c] = scratch_[c + 2].data();
  }
  inputs_[0] = left;
  inputs_[1] = right;
  try {
    if (CanReplacing && PVSTEffect->processReplacing != nullptr) {
      outputs_[0] = left;
      outputs_[1] = right;
      PVSTEffect->processReplacing(PVSTEffect, inputs_.data(), outputs_.data(), frames);
    } else if (PVSTEffect->process != nullptr) {
      // The accumulating entry adds to its outputs: give it cleared buffers of its own, then
      // replace the block by what it produced.
      std::fill_n(scratch_[0].begin(), frames, 0.0f);
      std::fill_n(scratch_[1].begin(), frames, 0.0f);
      outputs_[0] = scratch_[0].data();
      outputs_[1] = scratch_[1].data();
      PVSTEffect->process(PVSTEffect, inputs_.data(), outputs_.data(), frames);
      // Copied only after the call has returned: if the plug-in throws, this path leaves the block
      // unprocessed instead of half replaced.
      std::copy_n(scratch_[0].begin(), frames, left);
      std::copy_n(scratch_[1].begin(), frames, right);
    }
  } catch (...) {
  }
}

void TVSTBusList::Add(TVSTPlugin* p) {
  std::lock_guard lock(mutex_);
  items_.push_back(p);
}

// An index beyond the end appends: 9 in a list of three inserts at position 3.
void TVSTBusList::Insert(size_t index, TVSTPlugin* p) {
  std::lock_guard lock(mutex_);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), p);
}

// Add and Insert do not check for duplicates; this drops every occurrence of p.
void TVSTBusList::Remove(TVSTPlugin* p) {
  std::lock_guard lock(mutex_);
  std::erase(items_, p);
}

void TVSTBusList::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

// The copy lets a caller work without the lock, but it does not keep the plug-ins alive.
std::vector<TVSTPlugin*> TVSTBusList::Snapshot() const {
  std::lock_guard lock(mutex_);
  return items_;
}

bool TVSTBusList::Contains(const TVSTPlugin* p) const {
  std::lock_guard lock(mutex_);
  return std::find(items_.begin(), items_.end(), p) != items_.end();
}

bool TVSTBusList::AnyEnabled() const {
  std::lock_guard lock(mutex_);
  return std::any_of(items_.begin(), items_.end(), [](const TVSTPlugin* p) { return p->Enabled.load(); });
}

// The returned pointer stays valid while the list grows, since only the owning pointers move; it
// ends with Remove or Clear.
TVSTPlugin* TVSTPluginList::Add(std::unique_ptr<TVSTPlugin> p) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(p));
  return items_.back().get();
}

// Once off the owning list, the plug-in is taken from each bus, which waits for a mixer walk in
// progress, and is destroyed only when removed goes out of scope at the end. An unknown pointer
// changes nothing.
void TVSTPluginList::Remove(TVSTPlugin* p) {
  std::unique_ptr<TVSTPlugin> removed;
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(items_.begin(), items_.end(), [p](const auto& q) { return q.get() == p; });
    if (it == items_.end()) return;
    removed = std::move(*it);
    items_.erase(it);
  }
  // Freed outside the lock: closing calls into the plug-in, which may call back.
  for (int bus = -1; bus < 16; ++bus) ChnlVSTEffects(bus).Remove(p);
}

// The IsOpen test keeps a null effect from matching a closed plug-in, whose own pointer is null
// too.
TVSTPlugin* TVSTPluginList::FindByEffect(const vst::AEffect* effect) const {
  std::lock_guard lock(mutex_);
  for (const auto& p : items_)
    if (p->PVSTEffect == effect && p->IsOpen()) return p.get();
  return nullptr;
}

// The error-code form of weakly_canonical reports trouble without throwing and accepts paths that
// do not exist in full.
std::vector<TVSTPlugin*> TVSTPluginList::OpenedFrom(const std::string& fileName) const {
  std::error_code ec;
  const auto real = [&ec](const std::string& name) { return std::filesystem::weakly_canonical(name, ec); };
  const std::filesystem::path wanted = real(fileName);
  std::vector<TVSTPlugin*> found;
  std::lock_guard lock(mutex_);
  for (const auto& p : items_)
    if (!p->FVSTFileName.empty() && real(p->FVSTFileName) == wanted) found.push_back(p.get());
  return found;
}

TVSTPlugin* TVSTPluginList::FindByFile(const std::string& fileName) const {
  const auto found = OpenedFrom(fileName);
  return found.empty() ? nullptr : found.front();
}

TVSTPlugin* TVSTPluginList::FindUnusedByFile(const std::string& fileName) const {
  // The bus lists are asked without this list's lock: the mixer holds a bus list's lock while a
  // plug-in may call back, and the callback searches this list.
  for (TVSTPlugin* p : OpenedFrom(fileName))
    if (std::none_of(g_busLists.begin(), g_busLists.end(), [p](const TVSTBusList& bus) { return bus.Contains(p); }))
      return p;
  return nullptr;
}

size_t TVSTPluginList::Count() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

// The swap lets the plug-ins close after the lock is released, as in Remove. The bus lists are not
// touched, so they have to be emptied beforehand.
void TVSTPluginList::Clear() {
  std::vector<std::unique_ptr<TVSTPlugin>> removed;
  {
    std::lock_guard lock(mutex_);
    removed.swap(items_);
  }
}

// Bus -1 maps to entry 0 and bus 15 to entry 16; anything outside that range makes at() throw.
TVSTBusList& ChnlVSTEffects(int bus) { return g_busLists.at(static_cast<size_t>(bus + 1)); }

// Empties the bus lists but leaves the plug-ins in AllVSTPlugins loaded.
void InitVSTHost(TVSTHostInfo& info, int32_t sampleRate, int32_t blockSize) {
  info.BlockSize = blockSize;
  info.SampleRate = sampleRate;
  for (auto& list : g_busLists) list.Clear();
}

// Bus lists first, as they hold bare pointers to the plug-ins freed next.
void FreeVSTHost() {
  for (auto& list : g_busLists) list.Clear();
  AllVSTPlugins.Clear();
}

}  // namespace sv
