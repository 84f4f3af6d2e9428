/*
 * Shares one TSf2Riff among all users of the same file and keeps replaced ones alive while raw
 * pointers may still name them. List entries load their SoundFont on first use through the set,
 * which records every object it opens. Retire and Reopen move an object to the retired ones, and
 * Collect frees it later. List methods call the set while holding the list's lock, so set methods
 * must call the list only while their own lock is free; the opposite order could deadlock.
 */
#include "soundfont/soundfont_set.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>

#include "common/debug_out.h"

namespace sv {
namespace fs = std::filesystem;

// When stat fails, the identity keeps the path as given and Exists stays false. Otherwise the path
// is made canonical, or left as given if that fails.
TFileIdentity TFileIdentity::Of(const std::string& path) {
  TFileIdentity id;
  id.Path = path;
  struct stat st{};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return id;
  id.Exists = true;
  id.Device = static_cast<uint64_t>(st.st_dev);
  id.Inode = static_cast<uint64_t>(st.st_ino);
  id.Size = static_cast<int64_t>(st.st_size);
  // Whole seconds and the remainder join into one number: 5 s and 20 ns give 5000000020.
  id.ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  std::error_code ec;
  if (fs::path canonical = fs::canonical(path, ec); !ec) id.Path = canonical.string();
  return id;
}

// Two existing files are compared without their paths, so links to one file match, while a file
// changed on disk no longer matches its earlier identity. Missing files can only match by path,
// and a missing file never matches an existing one.
bool TFileIdentity::SameFile(const TFileIdentity& other) const {
  if (Exists && other.Exists)
    return Device == other.Device && Inode == other.Inode && Size == other.Size && ModifiedNs == other.ModifiedNs;
  return !Exists && !other.Exists && Path == other.Path;
}

// ---- The list ----

PSF2Files TSF2FileList::FindLocked(const std::string& fn) const {
  for (const auto& e : items_)
    if (strcasecmp(e->FName.c_str(), fn.c_str()) == 0) return e.get();
  return nullptr;
}

PSF2Files TSF2FileList::Find(const std::string& fn) const {
  std::lock_guard lock(mutex_);
  return FindLocked(fn);
}

PSF2Files TSF2FileList::FindFile(const std::string& fn) const {
  const TFileIdentity id = TFileIdentity::Of(fn);
  std::lock_guard lock(mutex_);
  if (PSF2Files e = FindLocked(fn)) return e;
  // A different spelling or a link can still name a listed file, so each entry's file is looked up
  // on disk. This runs under the lock, after the cheaper name comparison.
  for (const auto& e : items_)
    if (id.SameFile(TFileIdentity::Of(e->FName))) return e.get();
  return nullptr;
}

PSF2Files TSF2FileList::AddFileToLists(const std::string& fn) {
  std::lock_guard lock(mutex_);
  if (PSF2Files e = FindLocked(fn)) return e;
  // An object the set already has open is attached at once; otherwise FRiff stays null and
  // LoadLocked opens the file when it is first needed.
  items_.push_back(std::make_unique<RSF2Files>(RSF2Files{fn, fs::path(fn).filename().string(), set_.Find(fn)}));
  return items_.back().get();
}

void TSF2FileList::AddFileToLists(const TSoundFontRef& riff) {
  if (!riff) return;
  // The overload called here takes the list's lock itself, so the lock below may be taken only
  // after it returns.
  PSF2Files e = AddFileToLists(riff->FileName);
  std::lock_guard lock(mutex_);
  e->FRiff = riff;
}

void TSF2FileList::RemovePath(const std::string& fn) {
  std::lock_guard lock(mutex_);
  std::erase_if(items_, [&](const auto& e) { return strcasecmp(e->FName.c_str(), fn.c_str()) == 0; });
}

void TSF2FileList::RemoveRiff(const TSf2Riff* sf) {
  std::lock_guard lock(mutex_);
  std::erase_if(items_, [&](const auto& e) { return e->FRiff.get() == sf; });
}

void TSF2FileList::ReplaceRiff(const TSf2Riff* old, const TSoundFontRef& fresh) {
  std::lock_guard lock(mutex_);
  for (const auto& e : items_)
    if (e->FRiff.get() == old) e->FRiff = fresh;
}

// Fills only entries that have no object yet, so one attached earlier is kept.
void TSF2FileList::AttachOpened(const TFileIdentity& id, const TSoundFontRef& riff) {
  std::lock_guard lock(mutex_);
  for (const auto& e : items_)
    if (!e->FRiff && id.SameFile(TFileIdentity::Of(e->FName))) e->FRiff = riff;
}

// Needs the list's lock held. A SoundFont that failed to load stays attached, so later calls
// answer null without opening the file again.
TSf2Riff* TSF2FileList::LoadLocked(RSF2Files& entry) {
  if (!entry.FRiff) {
    bool created = false;
    // The created flag is dropped here: AttachOpened would take the list's lock, which is already
    // held.
    entry.FRiff = set_.OpenObject(entry.FName, TFileIdentity::Of(entry.FName), created);
  }
  return entry.FRiff->IsLoaded() ? entry.FRiff.get() : nullptr;
}

TSf2Riff* TSF2FileList::Load(PSF2Files entry) {
  std::lock_guard lock(mutex_);
  return entry ? LoadLocked(*entry) : nullptr;
}

// Unlike Load, this detaches an object without samples, so the entry goes back to the unopened
// state.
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

// Opens entries one by one in list order and stops at the first that visit accepts, leaving later
// files unread. Entries without samples are skipped. visit runs under the list's lock, so it must
// not call the list's locking methods.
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

// ---- The set ----

TSoundFontSet::TSoundFontSet() {
  for (auto& p : PendingPresets) p.store(kNoPendingPreset, std::memory_order_relaxed);
}
TSoundFontSet::~TSoundFontSet() = default;

TSoundFontRef TSoundFontSet::FindLocked(const TFileIdentity& id) const {
  for (const TOpen& o : open_)
    if (o.Id.SameFile(id)) return o.Riff;
  return nullptr;
}

TSoundFontRef TSoundFontSet::Find(const std::string& path) const {
  const TFileIdentity id = TFileIdentity::Of(path);
  std::lock_guard lock(mutex_);
  return FindLocked(id);
}

TSoundFontRef TSoundFontSet::Open(const std::string& path) {
  const TFileIdentity id = TFileIdentity::Of(path);
  bool created = false;
  TSoundFontRef riff = OpenObject(path, id, created);
  // Entries added before the file was opened get the new object here, after OpenObject has
  // released the set's lock.
  if (created) SF2Files.AttachOpened(id, riff);
  return riff;
}

TSoundFontRef TSoundFontSet::OpenObject(const std::string& path, const TFileIdentity& id, bool& created) {
  created = false;
  {
    std::lock_guard lock(mutex_);
    if (TSoundFontRef riff = FindLocked(id)) return riff;
  }
  // Reading a SoundFont takes long: the set is not locked meanwhile (the list's lock keeps two
  // lazy loads of one entry apart; two opens of one file keep the first object).
  auto riff = std::make_shared<TSf2Riff>(path);
  std::lock_guard lock(mutex_);
  // Another thread may have registered the same file during the read. Its object wins and this one
  // is dropped, so callers share a single object.
  if (TSoundFontRef first = FindLocked(id)) return first;
  open_.push_back({id, riff});
  created = true;
  return riff;
}

// Retired objects are searched too, so a raw pointer taken before a Retire or Reopen can still be
// turned into an owning reference.
TSoundFontRef TSoundFontSet::Ref(const TSf2Riff* sf) const {
  if (sf == nullptr) return nullptr;
  std::lock_guard lock(mutex_);
  for (const TOpen& o : open_)
    if (o.Riff.get() == sf) return o.Riff;
  for (const TSoundFontRef& r : retired_)
    if (r.get() == sf) return r;
  return nullptr;
}

// Removes the list entries first, before the set's lock is taken. The object itself lives on among
// the retired ones until Collect or Clear lets it go.
void TSoundFontSet::Retire(const TSf2Riff* sf) {
  if (sf == nullptr) return;
  SF2Files.RemoveRiff(sf);
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(open_.begin(), open_.end(), [&](const TOpen& o) { return o.Riff.get() == sf; });
  if (it == open_.end()) return;
  retired_.push_back(std::move(it->Riff));
  open_.erase(it);
}

TSoundFontRef TSoundFontSet::Reopen(const TSf2Riff* old) {
  if (old == nullptr) return nullptr;
  {
    std::lock_guard lock(mutex_);
    if (std::none_of(open_.begin(), open_.end(), [&](const TOpen& o) { return o.Riff.get() == old; })) return nullptr;
  }
  auto fresh = std::make_shared<TSf2Riff>(old->FileName);
  SF2Files.ReplaceRiff(old, fresh);
  // The lock was free during the read, so the position is looked up again: old may have been
  // retired meanwhile or the vector may have moved.
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(open_.begin(), open_.end(), [&](const TOpen& o) { return o.Riff.get() == old; });
  if (it != open_.end()) {
    retired_.push_back(std::move(it->Riff));
    it->Riff = fresh;
  }
  return fresh;
}

void TSoundFontSet::RetirePath(const std::string& path) {
  const PSF2Files entry = SF2Files.Find(path);
  // The reference is copied because RemovePath destroys the entry that holds it; the object must
  // outlive that for Retire to find it.
  TSoundFontRef riff = entry != nullptr ? entry->FRiff : nullptr;
  SF2Files.RemovePath(path);
  if (riff) Retire(riff.get());
}

// The tables hold raw pointers that no use count shows, so Collect must ask here too. A preset
// counts as naming the SoundFont it belongs to.
bool TSoundFontSet::NamedByTables(const TSf2Riff* sf) const {
  for (const auto* g : {&DefaultSF2Riff, &AltGMRiff, &StdGMRiff, &FreeGMRiff})
    if (g->load() == sf) return true;
  for (const auto& c : ChnlSF2)
    if (c.load() == sf) return true;
  for (const auto& p : ChnlPresets)
    if (const RPresetData* d = p.load(); d != nullptr && d->Sf2 == sf) return true;
  return false;
}

size_t TSoundFontSet::Collect() {
  // Declared before the lock, so it is destroyed after the lock is released: the SoundFonts are
  // freed without blocking other users of the set. Clear relies on the same order.
  std::vector<TSoundFontRef> freed;
  std::lock_guard lock(mutex_);
  // While a run holds the set nothing is freed, and the answer is the number still waiting.
  if (RunsHold()) return retired_.size();
  for (auto it = retired_.begin(); it != retired_.end();) {
    // The set's own reference is the last one, and no table names the SoundFont.
    if (it->use_count() == 1 && !NamedByTables(it->get())) {
      freed.push_back(std::move(*it));
      it = retired_.erase(it);
    } else {
      ++it;
    }
  }
  return retired_.size();
}

bool TSoundFontSet::HoldsRetired() const {
  std::lock_guard lock(mutex_);
  return !retired_.empty();
}

std::vector<TSf2Riff*> TSoundFontSet::Retired() const {
  std::lock_guard lock(mutex_);
  std::vector<TSf2Riff*> out;
  for (const TSoundFontRef& r : retired_) out.push_back(r.get());
  return out;
}

TSoundFontSet::TRunHold::TRunHold(TSoundFontSet& set) : set_(&set) { ++set.runs_; }

TSoundFontSet::TRunHold& TSoundFontSet::TRunHold::operator=(TRunHold&& other) noexcept {
  // Without this test, assigning a hold to itself would release it and leave it empty.
  if (this != &other) {
    Release();
    set_ = std::exchange(other.set_, nullptr);
  }
  return *this;
}

void TSoundFontSet::TRunHold::Release() {
  // The pointer is cleared as the count drops, so a second Release does nothing.
  if (set_ != nullptr) --std::exchange(set_, nullptr)->runs_;
}

std::string ShortfallText(const TSampleShortfall& s) {
  char mb[32];
  // Bytes become units of 1048576, with one decimal: 1572864 prints as 1.5.
  std::snprintf(mb, sizeof mb, "%.1f", static_cast<double>(s.BudgetBytes) / (1 << 20));
  return std::to_string(s.Samples) + " samples of " + fs::path(s.FileName).filename().string() +
         " were not loaded: their audio would take more than the " + mb + " MB of memory that SoundFont may use";
}

std::vector<TSampleShortfall> TSoundFontSet::TakeSampleShortfalls() {
  std::lock_guard lock(mutex_);
  std::vector<TSampleShortfall> out;
  auto take = [&](TSf2Riff& sf) {
    if (const uint32_t n = sf.TakeSamplesOverBudget(); n > 0) out.push_back({sf.FileName, n, sf.SampleMemoryBudget()});
  };
  for (const TOpen& o : open_) take(*o.Riff);
  // Retired SoundFonts may still have been loading samples, so their counts are taken as well;
  // each count is reported once.
  for (const TSoundFontRef& r : retired_) take(*r);
  return out;
}

void TSoundFontSet::Clear() {
  // Tables and list are emptied before the references go, so none of them is left naming a freed
  // SoundFont.
  DefaultSF2Riff = AltGMRiff = StdGMRiff = FreeGMRiff = nullptr;
  for (auto& c : ChnlSF2) c = nullptr;
  for (auto& p : ChnlPresets) p = nullptr;
  SF2Files.Clear();
  ExternalSoundFonts.clear();
  std::vector<TSoundFontRef> freed;
  std::lock_guard lock(mutex_);
  for (TOpen& o : open_) freed.push_back(std::move(o.Riff));
  open_.clear();
  for (TSoundFontRef& r : retired_) freed.push_back(std::move(r));
  retired_.clear();
}

}  // namespace sv
