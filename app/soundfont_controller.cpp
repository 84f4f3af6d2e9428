#include "app/soundfont_controller.h"

#include <QString>
#include <algorithm>
#include <array>
#include <filesystem>
#include <strings.h>

#include "app/main_settings.h"
#include "common/debug_out.h"
#include "common/file_names.h"
#include "common/user_dialogs.h"
#include "program/program_state.h"
#include "program/settings_store.h"
#include "program/startup_soundfonts.h"
#include "song/midi_io.h"
#include "soundfont/gm_soundfonts.h"
#include "synth/engine.h"

namespace sv {
namespace fs = std::filesystem;
namespace {

constexpr int kChannels = 16;

bool SamePath(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// Holds the live renderer while the channel tables change (nothing to hold outside live mode).
class TLiveHold {
 public:
  explicit TLiveHold(TEngine& engine) : engine_(engine), held_(LiveMode) {
    if (held_) engine_.PauseEvent.Reset();
  }
  ~TLiveHold() {
    if (held_) engine_.PauseEvent.Set();
  }
  TLiveHold(const TLiveHold&) = delete;
  TLiveHold& operator=(const TLiveHold&) = delete;

 private:
  TEngine& engine_;
  bool held_;
};

// Holds Play while a SoundFont change runs and nothing plays; the transport's change is told as it
// is held and at the end, after the release.
class TPlayHold {
 public:
  TPlayHold(TEngine& engine, ISoundFontViews& views) : engine_(engine), views_(views), held_(!engine.Playing) {
    if (!held_) return;
    views_.HoldPlay(true);
    engine_.NotifyTransportChanged();
  }
  ~TPlayHold() {
    if (held_) views_.HoldPlay(false);
    engine_.NotifyTransportChanged();
  }
  TPlayHold(const TPlayHold&) = delete;
  TPlayHold& operator=(const TPlayHold&) = delete;

 private:
  TEngine& engine_;
  ISoundFontViews& views_;
  bool held_;
};

void SetPendingToCurrent(TSoundFontSet& set, int ch) {
  if (const RPresetDataPtr p = set.ChnlPresets[static_cast<size_t>(ch)].load())
    set.PendingPresets[static_cast<size_t>(ch)] = PackPendingPreset(p->Bank, p->Preset);
}

// Live mode, the renderer held: the channel's preset looked up again in its new SoundFont chain
// now, as the renderer would at its next note, so that the strip names what plays.
void ReresolveLivePreset(TEngine& engine, int ch) {
  SetPendingToCurrent(engine.SoundFonts, ch);
  engine.ApplyPendingLivePreset(ch);
}

// The questions of one SoundFont change: the preset list asks for each missing preset in turn
// until the user cancels it; the rest of the change takes what the SoundFonts offer unasked.
class TPresetQuestions final : public IPresetPicker {
 public:
  explicit TPresetQuestions(IPresetPicker* picker) : picker_(picker) {}
  RPresetDataPtr PickPreset(TSf2Riff* sf, int ch, int bank, int prog) override {
    if (picker_ == nullptr || ended_) return nullptr;
    const RPresetDataPtr chosen = picker_->PickPreset(sf, ch, bank, prog);
    ended_ = chosen == nullptr;
    return chosen;
  }

 private:
  IPresetPicker* picker_;
  bool ended_ = false;
};

// The SoundFont of the file, opened when no one has it open yet: one TSf2Riff per file.
TSf2Riff* OpenSoundFontOf(TSoundFontSet& set, const std::string& path) { return set.Open(path).get(); }

}  // namespace

TSoundFontController::TSoundFontController(TEngine& engine, ISoundFontViews& views) : engine_(engine), views_(views) {}

// ---- Start-up ----

void TSoundFontController::OpenDataFolderSoundFonts(const std::string& dataPath) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  fonts.StdGMFile.clear();
  fonts.DefaultSf2File.clear();
  fonts.FreeGMFile.clear();
  altGMFile_.clear();
  fonts.AltGMRiff = fonts.StdGMRiff = fonts.DefaultSF2Riff = fonts.FreeGMRiff = nullptr;
  if (IsExistingFile(dataPath + kFreeGMName)) {
    fonts.FreeGMFile = dataPath + kFreeGMName;
    fonts.DefaultSf2File = fonts.FreeGMFile;
    fonts.FreeGMRiff = OpenSoundFontOf(fonts, fonts.FreeGMFile);
  }
  if (IsExistingFile(dataPath + kStdGMName)) {
    fonts.StdGMFile = dataPath + kStdGMName;
    fonts.StdGMRiff = OpenSoundFontOf(fonts, fonts.StdGMFile);
    fonts.AltGMRiff = fonts.StdGMRiff.load();
    altGMFile_ = fonts.StdGMFile;
    if (fonts.DefaultSf2File.empty()) {
      fonts.DefaultSf2File = fonts.StdGMFile;
      fonts.DefaultSF2Riff = fonts.StdGMRiff.load();
      DebugOut("DefaultSf2File is now velorinSF2");
    }
  }
  if (fonts.StdGMFile.empty()) fonts.StdGMFile = dataPath + kStdGMName;
}

void TSoundFontController::TakeStoredSoundFonts(const std::string& defaultFile, const std::string& alternativeFile) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (!defaultFile.empty() && defaultFile != fonts.DefaultSf2File) {
    fonts.DefaultSf2File = defaultFile;
    fonts.DefaultSF2Riff = OpenSoundFontOf(fonts, fonts.DefaultSf2File);
  }
  altGMFile_ = alternativeFile;
  if (fonts.AltGMRiff.load() != nullptr && fonts.AltGMRiff.load()->FileName != altGMFile_) fonts.AltGMRiff = nullptr;
}

const std::string& TSoundFontController::AltGMFile() const {
  return altGMFile_.empty() ? engine_.SoundFonts.StdGMFile : altGMFile_;
}

bool TSoundFontController::TakeDefaultSoundFont(const std::string& path) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  TSf2Riff* riff = OpenSoundFontOf(fonts, path);
  if (riff->IsLoaded()) {
    fonts.DefaultSf2File = path;
    fonts.DefaultSF2Riff = riff;
    return true;
  }
  if (!fonts.NamedByTables(riff)) fonts.Retire(riff);
  return false;
}

bool TSoundFontController::ChooseDefaultSoundFont(bool& asked) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (!IsExistingFile(fonts.DefaultSf2File)) {
    DebugOut("FileExists(DefaultSoundFont) - NOT found");
    const auto listed = fonts.SF2Files.Paths();
    fonts.DefaultSf2File = listed.empty() ? std::string() : listed.front();
  }
  fonts.DefaultSF2Riff = nullptr;
  if (!fonts.DefaultSf2File.empty() && TakeDefaultSoundFont(fonts.DefaultSf2File)) return true;
  // A default without samples gives way to the standard GM SoundFont, name and object together.
  if (TSf2Riff* std = fonts.StdGMRiff.load(); std != nullptr && std->IsLoaded()) {
    fonts.DefaultSf2File = fonts.StdGMFile;
    fonts.DefaultSF2Riff = std;
    return true;
  }
  // Nothing usable: the user chooses; the program ends when nothing is chosen.
  fonts.DefaultSf2File.clear();
  asked = true;
  std::string chosen;
  return OpenSf2Dlg(chosen, true) != nullptr && fonts.DefaultSF2Riff.load() != nullptr;
}

bool TSoundFontController::ListStartupSoundFonts(const std::string& dataPath,
                                                 const std::vector<std::string>& externals) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  BuildSoundFontList(fonts, dataPath, externals);
  bool asked = false;
  if (!ChooseDefaultSoundFont(asked)) {
    fonts.DefaultSf2File.clear();
    return false;
  }
  if (altGMFile_.empty()) altGMFile_ = fonts.StdGMFile;
  if (altGMFile_ != fonts.StdGMFile) {
    if (fonts.DefaultSf2File == altGMFile_)
      fonts.AltGMRiff = fonts.DefaultSF2Riff.load();
    else if (fonts.AltGMRiff.load() == nullptr && IsExistingFile(altGMFile_))
      fonts.AltGMRiff = OpenSoundFontOf(fonts, altGMFile_);
  }
  // A listed file whose SoundFont is open already holds that object in its entry.
  if (fonts.SF2Files.Count() == 0) {
    if (fonts.DefaultSf2File != fonts.StdGMFile) fonts.SF2Files.AddFileToLists(fonts.DefaultSf2File);
    if (altGMFile_ != fonts.StdGMFile && IsExistingFile(altGMFile_) && fonts.AltGMRiff.load() != nullptr)
      fonts.SF2Files.AddFileToLists(altGMFile_);
  }
  // A default the user chose has shown itself already.
  if (!asked) views_.ShowDefaultSoundFont(fonts.DefaultSf2File);
  engine_.NotifySoundFontChanged(-1);
  return true;
}

void TSoundFontController::ReleaseSoundFonts() { engine_.SoundFonts.Clear(); }

// ---- Choosing SoundFonts ----

TSf2Riff* TSoundFontController::OpenSf2Dlg(std::string& currSF2, bool setDef) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  const bool inDataFolder = !currSF2.empty() && fs::path(currSF2).parent_path().string() + "/" == DataPath;
  TOpenDialogRequest request;
  request.Folder = QString::fromStdString(inDataFolder || currSF2.empty() ? fonts.SF2Path
                                                                          : fs::path(currSF2).parent_path().string());
  //% "Choose Default SoundFont"
  const QString defaultTitle = qtTrId("IDS_1");
  //% "Choose SoundFont for channel"
  const QString channelTitle = qtTrId("IDS_2");
  request.Title = setDef || views_.ChoosingTheDefault() ? defaultTitle : channelTitle;
  request.Filter = "All supported files (*.sfvx *.sf2);;ViXpressed SoundFonts (*.sfvx);;SoundFonts (*.sf2)";
  const std::string path = views_.ChooseFile(request);
  if (path.empty() || SamePath(path, currSF2)) return nullptr;
  fonts.SF2Path = WithTrailingSlash(fs::path(path).parent_path().string());
  if (fonts.SF2Files.FindFile(path) != nullptr) {
    //% "File already in use"
    ShowInfoBox(qtTrId("IDS_3").toStdString(), false);
    return nullptr;
  }
  if (!IsExistingFile(path)) return nullptr;
  if (IsPackedSoundFontName(path)) {
    const std::string guid = TSf2Riff::GetGUID(path);
    for (const std::string& listed : fonts.SF2Files.Paths()) {
      if (SameGuid(TSf2Riff::GetGUID(listed), guid)) {
        //% "ViXpacked SoundFont already installed"
        ShowInfoBox(qtTrId("IDS_5").toStdString(), false);
        return nullptr;
      }
    }
  }
  // The file's SoundFont may be open already (the standard GM SoundFont is, unlisted): that one.
  const bool wasOpen = fonts.Find(path) != nullptr;
  const TSoundFontRef opened = fonts.Open(path);
  TSf2Riff* riff = opened.get();
  if (!riff->IsLoaded()) {
    if (!fonts.NamedByTables(riff)) fonts.Retire(riff);
    return fonts.DefaultSF2Riff;
  }
  if (riff->IsVXFile && wasOpen) {
    // This is the installation in use: its cache is only brought up to date.
    ExtractSFVX(riff);
  } else if (riff->IsVXFile) {
    // An earlier installation of this SoundFont goes without asking.
    if (!riff->GUID.empty()) SFVXUninstall(riff->GUID, false);
    ExtractValidSFVXFile(riff);
  }
  currSF2 = path;
  if (setDef) ChangeDefSF2(riff, true);
  fonts.SF2Files.AddFileToLists(opened);
  if (std::find(fonts.ExternalSoundFonts.begin(), fonts.ExternalSoundFonts.end(), path) ==
      fonts.ExternalSoundFonts.end())
    fonts.ExternalSoundFonts.push_back(path);
  return riff;
}

RPresetDataPtr TSoundFontController::ReresolveChannel(int ch, IPresetPicker* asking) {
  const auto c = static_cast<uint8_t>(ch);
  if (MidiIO && !MidiIO->ChnlProgs[c].empty()) {
    auto& progs = MidiIO->ChnlProgs[c];
    for (TArrProg& e : progs)
      e.P = asking ? engine_.PresetLookup.LookupAsking(ch, e.Bank, e.Prst, *asking)
                   : engine_.PresetLookup.LookupChannelPreset(ch, e.Bank, e.Prst, false);
    return progs[std::min<size_t>(engine_.SoundFonts.ChnlProgIndex[c].load(), progs.size() - 1)].P;
  }
  // A channel without program changes of the song asked for nothing: no picker for it.
  const RPresetDataPtr current = engine_.SoundFonts.ChnlPresets[c].load();
  if (current == nullptr) DebugOutFmt("No Preset for channel %d", ch);
  return engine_.PresetLookup.LookupChannelPreset(ch, current ? current->Bank : 0, current ? current->Preset : 0,
                                                  false);
}

void TSoundFontController::SetChannelPreset(int ch, RPresetDataPtr preset) {
  engine_.SoundFonts.ChnlPresets[static_cast<size_t>(ch)] = preset;
  engine_.NotifyPresetChanged(ch);
}

void TSoundFontController::ChangeDefSF2(TSf2Riff* fn, bool all) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (fn == nullptr) return;
  fonts.DefaultSf2File = fn->FileName;
  views_.ShowDefaultSoundFont(fonts.DefaultSf2File);
  ApplyNewDefaultSoundFont(fn, all);
  ProgramSettings().WriteString(kFilesSection, "Default SoundFont", fonts.DefaultSf2File);
  if (!SaveProgramSettings()) DebugOut("The default SoundFont could not be stored");
}

void TSoundFontController::ApplyNewDefaultSoundFont(TSf2Riff* fn, bool all) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  const TPlayHold hold(engine_, views_);
  TSf2Riff* old = fonts.DefaultSF2Riff.load();
  bool everyChannel = all;
  if (all) {
    bool own = false;
    for (int i = 0; i < kChannels; ++i) {
      TSf2Riff* sf = fonts.ChnlSF2[static_cast<size_t>(i)].load();
      own = own || (sf != nullptr && sf != old);
    }
    //% "Some channels use a SoundFont of their own. Use the new default SoundFont for all channels?"
    if (own) everyChannel = views_.AskYesNo(qtTrId("strChangeSF2forAll").toStdString(), 500);
  }
  std::array<bool, kChannels> concerned{};
  for (int i = 0; i < kChannels; ++i)
    concerned[static_cast<size_t>(i)] = everyChannel || fonts.ChnlSF2[static_cast<size_t>(i)].load() == old;
  {
    // Live mode: the renderer takes the new SoundFonts at its next note, by the pending presets.
    TLiveHold hold(engine_);
    fonts.DefaultSF2Riff = fn;
    if (fonts.AltGMRiff.load() == nullptr) fonts.AltGMRiff = fn;
    for (int i = 0; i < kChannels; ++i) {
      if (!concerned[static_cast<size_t>(i)]) continue;
      fonts.ChnlSF2[static_cast<size_t>(i)] = fn;
      if (LiveMode) ReresolveLivePreset(engine_, i);
    }
  }
  engine_.NotifySoundFontChanged(-1);
  TPresetQuestions questions(engine_.PresetLookup.Context.Picker);
  for (int i = 0; i < kChannels; ++i) {
    if (!concerned[static_cast<size_t>(i)]) continue;
    engine_.NotifySoundFontChanged(i);
    if (LiveMode)
      engine_.NotifyPresetChanged(i);
    else if (RPresetDataPtr p = ReresolveChannel(i, &questions))
      SetChannelPreset(i, p);
  }
}

bool TSoundFontController::ChangeChnlSF2(TSf2Riff* fn, int forChnl) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (fn == nullptr) return false;
  const int saved = fonts.SF2ChooserChnl;
  if (forChnl >= 0) fonts.SF2ChooserChnl = forChnl;
  const int ch = fonts.SF2ChooserChnl;
  const TPlayHold hold(engine_, views_);
  RPresetDataPtr preset = nullptr;
  if (LiveMode) {
    const RPresetDataPtr current = fonts.ChnlPresets[static_cast<size_t>(ch)].load();
    {
      TLiveHold hold(engine_);
      fonts.ChnlSF2[static_cast<size_t>(ch)] = fn;
      SetPendingToCurrent(fonts, ch);
    }
    engine_.NotifySoundFontChanged(ch);
    preset =
        engine_.PresetLookup.LookupChannelPreset(ch, current ? current->Bank : 0, current ? current->Preset : 0, true);
    if (preset != nullptr) {
      // What the lookup (or the user in its picker) chose plays: no pending lookup undoes it.
      TLiveHold hold(engine_);
      fonts.PendingPresets[static_cast<size_t>(ch)] = kNoPendingPreset;
      fonts.ChnlPresets[static_cast<size_t>(ch)] = preset;
    }
  } else {
    ApplyChannelSoundFont(ch, fn);
    TPresetQuestions questions(engine_.PresetLookup.Context.Picker);
    preset = ReresolveChannel(ch, &questions);
  }
  if (preset != nullptr) SetChannelPreset(ch, preset);
  fonts.SF2ChooserChnl = saved;
  return preset != nullptr;
}

TSf2Riff* TSoundFontController::LoadListedSoundFont(PSF2Files entry) {
  if (entry == nullptr) return nullptr;
  if (TSf2Riff* sf = engine_.SoundFonts.SF2Files.LoadUsable(entry)) return sf;
  DebugOut("No SoundFont with samples: " + entry->FName);
  return engine_.SoundFonts.DefaultSF2Riff.load();
}

TSoundFontWork TSoundFontController::SoundFontWork() const {
  if (extracting_ != nullptr) return TSoundFontWork::CacheBuild;
  return views_.DownloadRuns() ? TSoundFontWork::Download : TSoundFontWork::None;
}

void TSoundFontController::ApplyChannelSoundFont(int ch, const std::string& soundFont) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  TSf2Riff* riff = nullptr;
  if (IsExistingFile(soundFont)) {
    // The entry holds the set's object of the file, also one opened as a global.
    riff = fonts.SF2Files.Load(fonts.SF2Files.AddFileToLists(soundFont));
    if (riff == nullptr) {
      RetireListedEntry(soundFont);  // no samples: the entry goes, the default plays the channel
      riff = fonts.DefaultSF2Riff.load();
    }
  } else {
    for (TSf2Riff* fallback : {fonts.DefaultSF2Riff.load(), fonts.AltGMRiff.load(), fonts.StdGMRiff.load()})
      if ((riff = fallback) != nullptr) break;
  }
  if (riff != nullptr) ApplyChannelSoundFont(ch, riff);
}

void TSoundFontController::ApplyChannelSoundFont(int ch, TSf2Riff* fn) {
  engine_.SoundFonts.ChnlSF2[static_cast<size_t>(ch)] = fn;
  engine_.NotifySoundFontChanged(ch);
}

// ---- The list's upkeep and retiring ----

void TSoundFontController::DropUnnamedEntries() {
  for (const std::string& path : engine_.SoundFonts.SF2Files.Paths()) {
    if (!path.empty()) continue;
    DebugOut("FName='?");
    RemoveListedSoundFont(path);
  }
}

void TSoundFontController::PruneSoundFontList() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  for (const std::string& path : fonts.SF2Files.Paths()) {
    if (IsExistingFile(path)) continue;
    TSf2Riff* held = fonts.SF2Files.Held(fonts.SF2Files.Find(path));
    // The default plays on from its open file (a default must exist).
    if (held != nullptr && held == fonts.DefaultSF2Riff.load()) continue;
    RetireListedEntry(path);
  }
}

void TSoundFontController::RetireListedEntry(const std::string& path) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  TSf2Riff* held = fonts.SF2Files.Held(fonts.SF2Files.Find(path));
  fonts.RetirePath(path);
  RetireSoundFont(held);
}

void TSoundFontController::RemoveListedSoundFont(const std::string& path) {
  RetireListedEntry(path);
  std::erase_if(engine_.SoundFonts.ExternalSoundFonts, [&](const std::string& e) { return SamePath(e, path); });
}

void TSoundFontController::RefreshStandardGM() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (TSf2Riff* sf = fonts.StdGMRiff.load(); sf != nullptr && sf->AllPresets.empty()) {
    fonts.StdGMRiff = nullptr;
    if (fonts.AltGMRiff.load() == sf) fonts.AltGMRiff = fonts.DefaultSF2Riff.load();
    return;
  }
  if (fonts.StdGMRiff.load() != nullptr || fonts.StdGMFile.empty() || !IsExistingFile(fonts.StdGMFile)) return;
  TSf2Riff* sf = nullptr;
  if (PSF2Files entry = fonts.SF2Files.Find(fonts.StdGMFile)) {
    sf = fonts.SF2Files.LoadUsable(entry);
  } else {
    const TSoundFontRef opened = fonts.Open(fonts.StdGMFile);
    sf = opened.get();
    if (!sf->IsLoaded() || sf->AllPresets.empty()) {
      if (!fonts.NamedByTables(sf)) fonts.Retire(sf);
      sf = nullptr;
    }
  }
  if (sf != nullptr && !sf->AllPresets.empty()) fonts.StdGMRiff = sf;
}

void TSoundFontController::PointTablesAway(const TSf2Riff* old) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  std::array<bool, kChannels> used{};
  std::array<bool, kChannels> moved{};
  bool defaultMoved = false;
  {
    TLiveHold hold(engine_);
    for (auto* g : {&fonts.DefaultSF2Riff, &fonts.AltGMRiff, &fonts.StdGMRiff, &fonts.FreeGMRiff})
      if (g->load() == old) *g = nullptr;
    defaultMoved = fonts.DefaultSF2Riff.load() == nullptr;
    if (fonts.AltGMRiff.load() == nullptr)
      fonts.AltGMRiff = fonts.StdGMRiff.load() ? fonts.StdGMRiff.load() : fonts.DefaultSF2Riff.load();
    for (int i = 0; i < kChannels; ++i) {
      const auto c = static_cast<size_t>(i);
      bool uses = fonts.ChnlSF2[c].load() == old;
      // The current preset stays until the channel is looked up again: it names bank and program.
      if (const RPresetDataPtr p = fonts.ChnlPresets[c].load(); p != nullptr && p->Sf2 == old) uses = true;
      if (MidiIO)
        for (TArrProg& e : MidiIO->ChnlProgs[c])
          if (const RPresetDataPtr p = e.P.load(); p != nullptr && p->Sf2 == old) {
            uses = true;
            e.P = nullptr;
          }
      if (fonts.ChnlSF2[c].load() == old) {
        fonts.ChnlSF2[c] = fonts.DefaultSF2Riff.load();
        moved[c] = true;
      }
      used[c] = uses;
    }
  }
  if (defaultMoved) engine_.NotifySoundFontChanged(-1);
  for (int i = 0; i < kChannels; ++i) {
    if (moved[static_cast<size_t>(i)]) engine_.NotifySoundFontChanged(i);
    if (!used[static_cast<size_t>(i)]) continue;
    RPresetDataPtr p = ReresolveChannel(i, nullptr);
    // A lookup can only find the old SoundFont while a program change races this step.
    if (p != nullptr && p->Sf2 == old) p = nullptr;
    fonts.ChnlPresets[static_cast<size_t>(i)] = p;
    if (LiveMode && p != nullptr) fonts.PendingPresets[static_cast<size_t>(i)] = PackPendingPreset(p->Bank, p->Preset);
    engine_.NotifyPresetChanged(i);
  }
}

void TSoundFontController::RetireSoundFont(TSf2Riff* sf) {
  if (sf == nullptr || !engine_.SoundFonts.Holds(sf)) return;
  engine_.SoundFonts.Retire(sf);
  PointTablesAway(sf);
  FreeRetiredSoundFonts();
}

bool TSoundFontController::HoldsRetiredSoundFonts() const { return engine_.SoundFonts.HoldsRetired(); }

void TSoundFontController::FreeRetiredSoundFonts() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (!fonts.HoldsRetired()) return;
  // At once, also while a run keeps them: what the windows offer is what is in use.
  views_.LetGoOfRetiredSoundFonts();
  if (fonts.RunsHold()) return;
  for (TSf2Riff* sf : fonts.Retired()) PointTablesAway(sf);
  // The zones of a run refer to the presets of the SoundFonts: no run plays now.
  views_.ForgetRunZones();
  fonts.Collect();
}

// ---- Packed SoundFonts ----

void TSoundFontController::ExtractSFVX(TSf2Riff* sfvx, bool force) {
  if (sfvx == nullptr || !sfvx->IsVXFile || extracting_ != nullptr) return;
  if (!force && SampleCacheIsCurrent(*sfvx)) return;
  // The build reads the SoundFont while events are processed: it stays until the build ends.
  const TSoundFontRef building = engine_.SoundFonts.Ref(sfvx);
  // The live renderer loads samples of this SoundFont without the lock: it waits for the build.
  TLiveHold hold(engine_);
  extracting_ = sfvx;
  views_.ShowCacheBuild(sfvx->FileName);
  TCacheBuildHooks hooks = CacheHooks;
  hooks.Progress = [this](int i, int count) {
    views_.ShowCacheProgress(i, count);
    if (CacheHooks.Progress) CacheHooks.Progress(i, count);
    views_.ProcessEvents();
  };
  const TCacheBuildResult result = BuildSampleCache(*sfvx, force, hooks);
  extracting_ = nullptr;
  views_.HideCacheBuild();
  if (result.Status == TCacheBuild::CreateFailed || result.Status == TCacheBuild::WriteFailed) {
    //% "Could not extract data. Reason: "
    ShowInfoBox((qtTrId("strCouldNotExtract") + QString::fromStdString(result.Reason)).toStdString(), true);
  } else if (result.Status == TCacheBuild::FormatError) {
    //% " is not of correct format. Not decompressed."
    ShowInfoBox(sfvx->FileName + qtTrId("IDS_44").toStdString(), false);
  }
}

TSf2Riff* TSoundFontController::ExtractSFVXFile(const std::string& filename) {
  const TSoundFontRef riff = engine_.SoundFonts.Open(filename);
  ExtractValidSFVXFile(riff.get());
  return riff.get();
}

void TSoundFontController::ExtractValidSFVXFile(TSf2Riff* f) {
  if (f == nullptr) return;
  // The old cache stays in use until the new one is complete.
  ExtractSFVX(f, true);
  engine_.SoundFonts.SF2Files.AddFileToLists(engine_.SoundFonts.Ref(f));
}

TSf2Riff* TSoundFontController::ReplacementSoundFont(const std::string& guid) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  for (auto [file, global] :
       {std::pair{&fonts.FreeGMFile, &fonts.FreeGMRiff}, std::pair{&fonts.StdGMFile, &fonts.StdGMRiff}}) {
    if (!IsExistingFile(*file)) continue;
    TSf2Riff* sf = global->load();
    if (sf == nullptr)
      if (PSF2Files entry = fonts.SF2Files.Find(*file)) sf = fonts.SF2Files.LoadUsable(entry);
    if (sf != nullptr && sf->IsLoaded() && !SameGuid(sf->GUID, guid)) return sf;
  }
  return nullptr;
}

}  // namespace sv
