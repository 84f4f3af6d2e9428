#include "soundfont/soundfont_list.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

#include "common/debug_out.h"
#include "song/midi_io.h"

namespace sv {

TSF2FileList SF2Files;
std::atomic<TSf2Riff*> DefaultSF2Riff{nullptr};
std::atomic<TSf2Riff*> AltGMRiff{nullptr};
std::atomic<TSf2Riff*> StdGMRiff{nullptr};
std::atomic<TSf2Riff*> FreeGMRiff{nullptr};
std::string DefaultSf2File, StdGMFile, FreeGMFile, SF2Path;
std::vector<std::string> ExternalSoundFonts;
std::array<std::atomic<TSf2Riff*>, 16> ChnlSF2{};
std::array<std::atomic<RPresetData*>, 16> ChnlPresets{};
constexpr uint16_t kE = kNoPendingPreset;
std::array<std::atomic<uint16_t>, 16> PendingPresets{{kE, kE, kE, kE, kE, kE, kE, kE, kE, kE, kE, kE, kE, kE, kE, kE}};
std::array<std::atomic<uint16_t>, 16> ChnlProgIndex{};
int SF2ChooserChnl = 0;

PSF2Files TSF2FileList::FindLocked(const std::string& fn) const {
  for (const auto& e : items_)
    if (strcasecmp(e->FName.c_str(), fn.c_str()) == 0) return e.get();
  return nullptr;
}

PSF2Files TSF2FileList::Find(const std::string& fn) const {
  std::lock_guard lock(mutex_);
  return FindLocked(fn);
}

PSF2Files TSF2FileList::AddFileToLists(const std::string& fn) {
  std::lock_guard lock(mutex_);
  if (PSF2Files e = FindLocked(fn)) return e;
  items_.push_back(std::make_unique<RSF2Files>(RSF2Files{fn, std::filesystem::path(fn).filename().string(), nullptr}));
  return items_.back().get();
}

std::unique_ptr<TSf2Riff> TSF2FileList::AddFileToLists(std::unique_ptr<TSf2Riff> riff) {
  if (!riff) return nullptr;
  PSF2Files e = AddFileToLists(riff->FileName);
  std::lock_guard lock(mutex_);
  if (e->FRiff.get() == riff.get()) return nullptr;
  std::swap(e->FRiff, riff);
  return riff;
}

std::unique_ptr<TSf2Riff> TSF2FileList::Remove(const std::string& fn) {
  std::lock_guard lock(mutex_);
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (strcasecmp((*it)->FName.c_str(), fn.c_str()) != 0) continue;
    std::unique_ptr<TSf2Riff> riff = std::move((*it)->FRiff);
    items_.erase(it);
    return riff;
  }
  return nullptr;
}

TSf2Riff* TSF2FileList::LoadLocked(RSF2Files& entry) {
  if (!entry.FRiff) entry.FRiff = std::make_unique<TSf2Riff>(entry.FName);
  return entry.FRiff->IsLoaded() ? entry.FRiff.get() : nullptr;
}

TSf2Riff* TSF2FileList::Load(PSF2Files entry) {
  std::lock_guard lock(mutex_);
  return entry ? LoadLocked(*entry) : nullptr;
}

TSf2Riff* TSF2FileList::LoadUsable(PSF2Files entry) {
  std::lock_guard lock(mutex_);
  if (entry == nullptr) return nullptr;
  if (TSf2Riff* riff = LoadLocked(*entry)) return riff;
  entry->FRiff.reset();
  return nullptr;
}

TSf2Riff* TSF2FileList::Held(PSF2Files entry) const {
  std::lock_guard lock(mutex_);
  return entry ? entry->FRiff.get() : nullptr;
}

PSF2Files TSF2FileList::Entry(int index) const {
  std::lock_guard lock(mutex_);
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<size_t>(index)].get() : nullptr;
}

int TSF2FileList::Count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(items_.size());
}

std::vector<std::string> TSF2FileList::Paths() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : items_) out.push_back(e->FName);
  return out;
}

PSF2Files TSF2FileList::SearchLoaded(const std::function<bool(RSF2Files&)>& visit) {
  std::lock_guard lock(mutex_);
  for (const auto& e : items_)
    if (LoadLocked(*e) != nullptr && visit(*e)) return e.get();
  return nullptr;
}

void TSF2FileList::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

namespace {

constexpr uint8_t kDrumBank = 128;

bool IsDrumChannel(uint8_t ch, const TMidiIO* song) {
  return ch == 9 || (song != nullptr && ((ch == 10 && song->Ch10PlaysDrums) || (ch == 8 && song->Ch8PlaysDrums)));
}

// The picker's choice replaces the requested entry of the song's program list.
void ApplyPickedPreset(const TPresetLookupContext& ctx, uint8_t ch, uint8_t bank, uint8_t prog, RPresetDataPtr chosen) {
  if (ctx.LiveMode || ctx.Song == nullptr) return;
  for (TArrProg& p : ctx.Song->ChnlProgs[ch]) {
    if (p.Bank != bank || p.Prst != prog) continue;
    p.Bank = chosen->Bank;
    p.Prst = chosen->Preset;
    p.P = chosen;
    return;
  }
}

}  // namespace

// The per-SoundFont steps match exactly: a SoundFont's own drum fall-backs must not hide an
// exact kit in a SoundFont further down the chain. The fall-backs come last, over the chain.
RPresetDataPtr LookupChannelPreset(uint8_t ch, uint8_t bank, uint8_t prog, bool ask, const TPresetLookupContext& ctx) {
  if (ch > 15) return nullptr;
  const uint8_t requestedBank = bank;
  if (IsDrumChannel(ch, ctx.Song)) bank = kDrumBank;
  TSf2Riff* channelSf = ChnlSF2[ch].load(std::memory_order_acquire);
  if (channelSf != nullptr)
    if (RPresetDataPtr pd = channelSf->FindExactPreset(bank, prog)) return pd;

  if (ask && ctx.Picker != nullptr) {
    if (RPresetDataPtr chosen = ctx.Picker->PickPreset(channelSf, ch, requestedBank, prog)) {
      ApplyPickedPreset(ctx, ch, requestedBank, prog, chosen);
      return chosen;
    }
  }

  RPresetDataPtr found = nullptr;
  SF2Files.SearchLoaded([&](RSF2Files& e) {
    found = e.FRiff->FindExactPreset(bank, prog);
    if (found) DebugOutFmt("FOUND Preset %d:%d for chnl %d in file %s!", bank, prog, ch, e.FName.c_str());
    return found != nullptr;
  });
  if (found) return found;

  std::vector<TSf2Riff*> tried;
  for (TSf2Riff* sf : {DefaultSF2Riff.load(), AltGMRiff.load(), StdGMRiff.load()}) {
    if (sf == nullptr || sf == channelSf || std::find(tried.begin(), tried.end(), sf) != tried.end()) continue;
    tried.push_back(sf);
    if (RPresetDataPtr pd = sf->FindExactPreset(bank, prog)) return pd;
  }

  std::vector<TSf2Riff*> fallbacks;
  if (channelSf != nullptr) fallbacks.push_back(channelSf);
  fallbacks.insert(fallbacks.end(), tried.begin(), tried.end());
  for (TSf2Riff* sf : fallbacks) {
    RPresetDataPtr pd = nullptr;
    if (bank == kDrumBank)
      pd = sf->FindClosestDrumPatch(prog);
    else if (bank != 0)
      sf->GetRPresetData(0, prog, pd, true);
    if (pd) return pd;
  }
  return nullptr;
}

}  // namespace sv
