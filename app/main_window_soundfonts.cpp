// The main window's SoundFont choices: the default SoundFont and each channel's, the list's
// entries loaded and retired, and the choosers the strips and the menu button open.
#include <QPushButton>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QStackedWidget>
#include <cmath>
#include <filesystem>
#include <strings.h>

#include "app/gui_render_host.h"
#include "program/info_form.h"
#include "app/main_window.h"
#include "program/program_state.h"
#include "program/settings_store.h"
#include "app/wait_popup.h"
#include "browser/preset_choosers.h"
#include "browser/sfvx_files_frame.h"
#include "browser/soundfont_chooser.h"
#include "browser/soundfont_manager.h"
#include "common/debug_out.h"
#include "common/file_names.h"
#include "common/user_dialogs.h"
#include "song/midi_io.h"
#include "synth/engine_state.h"
#include "synth/pause_event.h"
#include "soundfont/sample_cache.h"

namespace sv {
namespace {

constexpr int kChannels = 16;

bool SamePath(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// Holds the live renderer while the channel tables change (nothing to hold outside live mode).
class TLiveHold {
 public:
  TLiveHold() : held_(LiveMode) {
    if (held_) PauseEvent.Reset();
  }
  ~TLiveHold() {
    if (held_) PauseEvent.Set();
  }
  TLiveHold(const TLiveHold&) = delete;
  TLiveHold& operator=(const TLiveHold&) = delete;

 private:
  bool held_;
};

void SetPendingToCurrent(int ch) {
  if (const RPresetDataPtr p = ChnlPresets[static_cast<size_t>(ch)].load())
    PendingPresets[static_cast<size_t>(ch)] = PackPendingPreset(p->Bank, p->Preset);
}

}  // namespace

void TfSVMainWin2::CreateSoundFontViews() {
  presetPicker_ = std::make_unique<TfSF2_Presets>(this);
  sfChooser_ = std::make_unique<TfSoundFonts>(*this, this);
  presetsTree_ = std::make_unique<TPresetsTreeForm>(*presetPicker_, *this, this);
  PresetLookup.Context.Picker = presetPicker_.get();
  btnMenuSF2 = new QPushButton(QString::fromUtf8("\u25BE"), layTop);
  btnMenuSF2->setObjectName("btnMenuSF2");
  btnMenuSF2->setFixedWidth(28);
  laySoundFont->addWidget(btnMenuSF2);
  removeSF2_ = std::make_unique<TfRemoveSF2>(*this, this);
  btnManageSFs = new QPushButton(layTop);
  btnManageSFs->setObjectName("btnManageSFs");
  laySoundFont->addWidget(btnManageSFs);
  RetranslateSoundFontViews();
  connect(btnChooseSF2, &QPushButton::clicked, this, [this] { btnChooseSF2Click(); });
  connect(btnMenuSF2, &QPushButton::clicked, this, [this] { btnMenuSF2Click(); });
  connect(btnManageSFs, &QPushButton::clicked, this, [this] { btnManageSFsClick(); });
  EnableTransport();
  connect(this, &TfSVMainWin2::soundFontRequested, this, [this](int ch) {
    if (ExtractingSF2Riff == nullptr) sfChooser_->ShowForChannel(ch);
  });
  connect(this, &TfSVMainWin2::presetRequested, this, [this](int ch) {
    if (ExtractingSF2Riff == nullptr) ShowPresetChooser(ch);
  });
}

void TfSVMainWin2::ShowPresetChooser(int ch) {
  presetsTree_->ShowForChannel(ch);
  if (TChnlCtrlFrame* strip = ChnlCtrls[static_cast<size_t>(ch)]; strip && presetsTree_->isVisible())
    presetsTree_->move(strip->mapToGlobal(QPoint(0, strip->btnPreset->geometry().bottom())));
}

void TfSVMainWin2::btnChooseSF2Click() {
  if (ExtractingSF2Riff != nullptr) return;
  OpenSf2Dlg(DefaultSf2File, true);
  EnableTransport();
  CallHook(Views.UpdatePlayButtons);
}

void TfSVMainWin2::RetranslateSoundFontViews() {
  if (btnManageSFs == nullptr) return;
  //% "Choose the default SoundFont from the list"
  btnMenuSF2->setToolTip(qtTrId("TfSVMainWin2.btnMenuSF2.Hint"));
  //% "Manage SoundFonts"
  btnManageSFs->setText(qtTrId("TfSVMainWin2.btnManageSFs"));
}

void TfSVMainWin2::btnMenuSF2Click() {
  if (ExtractingSF2Riff != nullptr) return;
  sfChooser_->ShowAsMenu(btnMenuSF2->mapToGlobal(QPoint(0, btnMenuSF2->height())));
}

void TfSVMainWin2::btnManageSFsClick() {
  if (ExtractingSF2Riff != nullptr) return;
  for (const std::string& path : SF2Files.Paths()) {
    if (!path.empty()) continue;
    DebugOut("FName='?");
    RemoveListedSoundFont(path);
  }
  TSf2Riff* before = DefaultSF2Riff.load();
  removeSF2_->setWindowTitle(btnManageSFs->text());
  removeSF2_->exec();
  while (DefaultSF2Riff.load() == nullptr) btnChooseSF2Click();
  if (DefaultSF2Riff.load() != before) DefaultSf2File = DefaultSF2Riff.load()->FileName;
}

void TfSVMainWin2::ShowChannelSoundFont(int ch, RPresetDataPtr preset) {
  TChnlCtrlFrame* strip = ChnlCtrls[static_cast<size_t>(ch)];
  if (strip == nullptr) return;
  strip->ShowPresetName(preset);
  CallHook(Views.NoteStripsShowPreset, ch, strip->btnPreset->text());
  if (TSf2Riff* sf = ChnlSF2[static_cast<size_t>(ch)].load()) {
    strip->ShowSoundFontName(sf->FileName);
    CallHook(Views.NoteStripsShowSoundFont, ch, sf->FileName);
  }
}

RPresetDataPtr TfSVMainWin2::ReresolveChannel(int ch, bool ask) {
  const auto c = static_cast<uint8_t>(ch);
  if (MidiIO && !MidiIO->ChnlProgs[c].empty()) {
    auto& progs = MidiIO->ChnlProgs[c];
    for (TArrProg& e : progs) e.P = PresetLookup.LookupChannelPreset(ch, e.Bank, e.Prst, ask);
    return progs[std::min<size_t>(ChnlProgIndex[c].load(), progs.size() - 1)].P;
  }
  // A channel without program changes of the song asked for nothing: no picker for it.
  const RPresetDataPtr current = ChnlPresets[c].load();
  if (current == nullptr) DebugOutFmt("No Preset for channel %d", ch);
  return PresetLookup.LookupChannelPreset(ch, current ? current->Bank : 0, current ? current->Preset : 0, false);
}

void TfSVMainWin2::ChangeDefSF2(TSf2Riff* fn, bool all) {
  if (fn == nullptr) return;
  DefaultSf2File = fn->FileName;
  btnChooseSF2->setText(QString::fromStdString(FileNameOnly(DefaultSf2File)).replace("&", "&&"));  // not a mnemonic
  ApplyNewDefaultSoundFont(fn, all);
  CallHook(Views.UpdatePlayButtons);
  ProgramSettings().WriteString(kFilesSection, "Default SoundFont", DefaultSf2File);
  if (!SaveProgramSettings()) DebugOut("The default SoundFont could not be stored");
}

void TfSVMainWin2::ApplyNewDefaultSoundFont(TSf2Riff* fn, bool all) {
  if (!Playing) btnPlay->setEnabled(false);
  TSf2Riff* old = DefaultSF2Riff.load();
  bool everyChannel = all;
  if (all) {
    bool own = false;
    for (int i = 0; i < kChannels; ++i) {
      TSf2Riff* sf = ChnlSF2[static_cast<size_t>(i)].load();
      own = own || (sf != nullptr && sf != old);
    }
    if (own) {
      if (fInfo) fInfo->SetBoxWidth(500);
      //% "Some channels use a SoundFont of their own. Use the new default SoundFont for all channels?"
      everyChannel = ShowYesNo(qtTrId("strChangeSF2forAll").toStdString()) == DialogResult::Yes;
      if (fInfo) fInfo->SetBoxWidth(TfInfo::kWidth);
    }
  }
  std::array<bool, kChannels> concerned{};
  for (int i = 0; i < kChannels; ++i) concerned[static_cast<size_t>(i)] = everyChannel || ChnlSF2[static_cast<size_t>(i)].load() == old;
  {
    // Live mode: the renderer takes the new SoundFonts at its next note, by the pending presets.
    TLiveHold hold;
    DefaultSF2Riff = fn;
    if (AltGMRiff.load() == nullptr) AltGMRiff = fn;
    for (int i = 0; i < kChannels; ++i) {
      if (!concerned[static_cast<size_t>(i)]) continue;
      ChnlSF2[static_cast<size_t>(i)] = fn;
      if (LiveMode) SetPendingToCurrent(i);
    }
  }
  for (int i = 0; i < kChannels; ++i) {
    if (!concerned[static_cast<size_t>(i)]) continue;
    if (LiveMode) {
      if (TChnlCtrlFrame* strip = ChnlCtrls[static_cast<size_t>(i)]) strip->ShowSoundFontName(fn->FileName);
      CallHook(Views.NoteStripsShowSoundFont, i, fn->FileName);
      continue;
    }
    if (RPresetDataPtr p = ReresolveChannel(i, true)) {
      ChnlPresets[static_cast<size_t>(i)] = p;
      ShowChannelSoundFont(i, p);
    }
  }
  EnableTransport();
}

bool TfSVMainWin2::ChangeChnlSF2(TSf2Riff* fn, int forChnl) {
  if (fn == nullptr) return false;
  const int saved = SF2ChooserChnl;
  if (forChnl >= 0) SF2ChooserChnl = forChnl;
  const int ch = SF2ChooserChnl;
  if (!Playing) btnPlay->setEnabled(false);
  RPresetDataPtr preset = nullptr;
  if (LiveMode) {
    const RPresetDataPtr current = ChnlPresets[static_cast<size_t>(ch)].load();
    {
      TLiveHold hold;
      ChnlSF2[static_cast<size_t>(ch)] = fn;
      SetPendingToCurrent(ch);
    }
    preset = PresetLookup.LookupChannelPreset(ch, current ? current->Bank : 0, current ? current->Preset : 0, true);
  } else {
    ApplyChannelSoundFont(ch, fn);
    preset = ReresolveChannel(ch, true);
  }
  if (preset != nullptr) {
    ChnlPresets[static_cast<size_t>(ch)] = preset;
    ShowChannelSoundFont(ch, preset);
  }
  EnableTransport();
  SF2ChooserChnl = saved;
  return preset != nullptr;
}

void TfSVMainWin2::ApplyChannelSoundFont(int ch, TSf2Riff* fn) { ChnlSF2[static_cast<size_t>(ch)] = fn; }

TSf2Riff* TfSVMainWin2::LoadListedSoundFont(PSF2Files entry) {
  if (entry == nullptr) return nullptr;
  if (TSf2Riff* sf = SF2Files.LoadUsable(entry)) return sf;
  DebugOut("No SoundFont with samples: " + entry->FName);
  return DefaultSF2Riff.load();
}

bool TfSVMainWin2::SoundFontWorkRuns() const {
  return ExtractingSF2Riff != nullptr || (sfvxFiles_ && sfvxFiles_->Downloading);
}

void TfSVMainWin2::PruneSoundFontList() {
  for (const std::string& path : SF2Files.Paths()) {
    if (IsExistingFile(path)) continue;
    TSf2Riff* held = SF2Files.Held(SF2Files.Find(path));
    // The default plays on from its open file (a default must exist).
    if (held != nullptr && held == DefaultSF2Riff.load()) continue;
    RetireListedEntry(path);
  }
}

void TfSVMainWin2::RetireListedEntry(const std::string& path) {
  TSf2Riff* held = SF2Files.Held(SF2Files.Find(path));
  SoundFontSet.RetirePath(path);
  RetireSoundFont(held);
}

void TfSVMainWin2::RemoveListedSoundFont(const std::string& path) {
  RetireListedEntry(path);
  std::erase_if(ExternalSoundFonts, [&](const std::string& e) { return SamePath(e, path); });
}

void TfSVMainWin2::RefreshStandardGM() {
  if (TSf2Riff* sf = StdGMRiff.load(); sf != nullptr && sf->AllPresets.empty()) {
    StdGMRiff = nullptr;
    if (AltGMRiff.load() == sf) AltGMRiff = DefaultSF2Riff.load();
    return;
  }
  if (StdGMRiff.load() != nullptr || StdGMFile.empty() || !IsExistingFile(StdGMFile)) return;
  TSf2Riff* sf = nullptr;
  if (PSF2Files entry = SF2Files.Find(StdGMFile)) {
    sf = SF2Files.LoadUsable(entry);
  } else {
    const TSoundFontRef opened = SoundFontSet.Open(StdGMFile);
    sf = opened.get();
    if (!sf->IsLoaded() || sf->AllPresets.empty()) {
      if (!SoundFontSet.NamedByTables(sf)) SoundFontSet.Retire(sf);
      sf = nullptr;
    }
  }
  if (sf != nullptr && !sf->AllPresets.empty()) StdGMRiff = sf;
}

void TfSVMainWin2::PointTablesAway(const TSf2Riff* old) {
  std::array<bool, kChannels> used{};
  {
    TLiveHold hold;
    for (auto* g : {&DefaultSF2Riff, &AltGMRiff, &StdGMRiff, &FreeGMRiff})
      if (g->load() == old) *g = nullptr;
    if (AltGMRiff.load() == nullptr) AltGMRiff = StdGMRiff.load() ? StdGMRiff.load() : DefaultSF2Riff.load();
    for (int i = 0; i < kChannels; ++i) {
      const auto c = static_cast<size_t>(i);
      bool uses = ChnlSF2[c].load() == old;
      // The current preset stays until the channel is looked up again: it names bank and program.
      if (const RPresetDataPtr p = ChnlPresets[c].load(); p != nullptr && p->Sf2 == old) uses = true;
      if (MidiIO)
        for (TArrProg& e : MidiIO->ChnlProgs[c])
          if (e.P != nullptr && e.P->Sf2 == old) {
            uses = true;
            e.P = nullptr;
          }
      if (ChnlSF2[c].load() == old) ChnlSF2[c] = DefaultSF2Riff.load();
      used[c] = uses;
    }
  }
  for (int i = 0; i < kChannels; ++i) {
    if (!used[static_cast<size_t>(i)]) continue;
    RPresetDataPtr p = ReresolveChannel(i, false);
    // A lookup can only find the old SoundFont while a program change races this step.
    if (p != nullptr && p->Sf2 == old) p = nullptr;
    ChnlPresets[static_cast<size_t>(i)] = p;
    if (LiveMode && p != nullptr) PendingPresets[static_cast<size_t>(i)] = PackPendingPreset(p->Bank, p->Preset);
    ShowChannelSoundFont(i, p);
  }
}

void TfSVMainWin2::RetireSoundFont(TSf2Riff* sf) {
  if (sf == nullptr || !SoundFontSet.Holds(sf)) return;
  SoundFontSet.Retire(sf);
  PointTablesAway(sf);
  FreeRetiredSoundFonts();
}

void TfSVMainWin2::ExtractSFVX(TSf2Riff* sfvx, bool force) {
  if (sfvx == nullptr || !sfvx->IsVXFile || ExtractingSF2Riff != nullptr) return;
  if (!force && SampleCacheIsCurrent(*sfvx)) return;
  // The build reads the SoundFont while events are processed: it stays until the build ends.
  const TSoundFontRef building = SoundFontSet.Ref(sfvx);
  // The live renderer loads samples of this SoundFont without the lock: it waits for the build.
  TLiveHold hold;
  ExtractingSF2Riff = sfvx;
  WaitPopup->ShowMode(TWaitPopup::kExpanding, sfvx->FileName);
  WaitPopup->raise();
  btnExit->setEnabled(false);
  // The popup covers the window: nothing else may start while events are processed.
  TabControl1->setEnabled(false);
  layTop->setEnabled(false);
  ProcessMessages();
  TCacheBuildHooks hooks = CacheHooks;
  hooks.Progress = [this](int i, int count) {
    WaitPopup->SetPercent(static_cast<int>(std::lround(i * 100.0 / count)));
    WaitPopup->ProgressBar1->setRange(0, count);
    WaitPopup->ProgressBar1->setValue(i);
    if (CacheHooks.Progress) CacheHooks.Progress(i, count);
    ProcessMessages();
  };
  const TCacheBuildResult result = BuildSampleCache(*sfvx, force, hooks);
  layTop->setEnabled(true);
  TabControl1->setEnabled(true);
  btnExit->setEnabled(true);
  ExtractingSF2Riff = nullptr;
  HideAniWaitForm();
  if (result.Status == TCacheBuild::CreateFailed || result.Status == TCacheBuild::WriteFailed) {
    //% "Could not extract data. Reason: "
    ShowInfoBox((qtTrId("strCouldNotExtract") + QString::fromStdString(result.Reason)).toStdString(), true);
  } else if (result.Status == TCacheBuild::FormatError) {
    //% " is not of correct format. Not decompressed."
    ShowInfoBox(sfvx->FileName + qtTrId("IDS_44").toStdString(), false);
  }
}

TSf2Riff* TfSVMainWin2::ExtractSFVXFile(const std::string& filename) {
  const TSoundFontRef riff = SoundFontSet.Open(filename);
  ExtractValidSFVXFile(riff.get());
  return riff.get();
}

void TfSVMainWin2::ExtractValidSFVXFile(TSf2Riff* f) {
  if (f == nullptr) return;
  // The old cache stays in use until the new one is complete.
  ExtractSFVX(f, true);
  SF2Files.AddFileToLists(SoundFontSet.Ref(f));
}

void TfSVMainWin2::FreeRetiredSoundFonts() {
  if (SoundFontSet.RunsHold()) return;
  const std::vector<TSf2Riff*> retired = SoundFontSet.Retired();
  if (retired.empty()) return;
  for (TSf2Riff* sf : retired) PointTablesAway(sf);
  // The zones of a run refer to the presets of the SoundFonts: no run plays now.
  renderHost_->ForgetZones();
  SoundFontSet.Collect();
}

}  // namespace sv
