// The main window's SoundFont choices: the default SoundFont and each channel's, the list's
// entries loaded and retired, and the choosers the strips and the menu button open.
#include <QPushButton>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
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
#include "synth/engine.h"
#include "soundfont/sample_cache.h"

namespace sv {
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

void SetPendingToCurrent(TSoundFontSet& set, int ch) {
  if (const RPresetDataPtr p = set.ChnlPresets[static_cast<size_t>(ch)].load())
    set.PendingPresets[static_cast<size_t>(ch)] = PackPendingPreset(p->Bank, p->Preset);
}

}  // namespace

void TfSVMainWin2::CreateSoundFontViews() {
  presetPicker_ = std::make_unique<TfSF2_Presets>(this);
  sfChooser_ = std::make_unique<TfSoundFonts>(*this, this);
  presetsTree_ = std::make_unique<TPresetsTreeForm>(engine_, *presetPicker_, *this, this);
  engine_.PresetLookup.Context.Picker = presetPicker_.get();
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
  if (TChnlCtrlFrame* strip = strips_[ch]; strip && presetsTree_->isVisible())
    presetsTree_->move(strip->PresetPopupPos());
}

void TfSVMainWin2::btnChooseSF2Click() {
  if (ExtractingSF2Riff != nullptr) return;
  OpenSf2Dlg(engine_.SoundFonts.DefaultSf2File, true);
  engine_.NotifyTransportChanged();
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
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (ExtractingSF2Riff != nullptr) return;
  for (const std::string& path : fonts.SF2Files.Paths()) {
    if (!path.empty()) continue;
    DebugOut("FName='?");
    RemoveListedSoundFont(path);
  }
  TSf2Riff* before = fonts.DefaultSF2Riff.load();
  removeSF2_->setWindowTitle(btnManageSFs->text());
  removeSF2_->exec();
  while (fonts.DefaultSF2Riff.load() == nullptr) btnChooseSF2Click();
  if (fonts.DefaultSF2Riff.load() != before) fonts.DefaultSf2File = fonts.DefaultSF2Riff.load()->FileName;
}

void TfSVMainWin2::ShowChannelSoundFont(int ch) {
  engine_.NotifyPresetChanged(ch);
  engine_.NotifySoundFontChanged(ch);
}

RPresetDataPtr TfSVMainWin2::ReresolveChannel(int ch, bool ask) {
  const auto c = static_cast<uint8_t>(ch);
  if (MidiIO && !MidiIO->ChnlProgs[c].empty()) {
    auto& progs = MidiIO->ChnlProgs[c];
    for (TArrProg& e : progs) e.P = engine_.PresetLookup.LookupChannelPreset(ch, e.Bank, e.Prst, ask);
    return progs[std::min<size_t>(engine_.SoundFonts.ChnlProgIndex[c].load(), progs.size() - 1)].P;
  }
  // A channel without program changes of the song asked for nothing: no picker for it.
  const RPresetDataPtr current = engine_.SoundFonts.ChnlPresets[c].load();
  if (current == nullptr) DebugOutFmt("No Preset for channel %d", ch);
  return engine_.PresetLookup.LookupChannelPreset(ch, current ? current->Bank : 0, current ? current->Preset : 0,
                                                  false);
}

void TfSVMainWin2::ChangeDefSF2(TSf2Riff* fn, bool all) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (fn == nullptr) return;
  fonts.DefaultSf2File = fn->FileName;
  btnChooseSF2->setText(
      QString::fromStdString(FileNameOnly(fonts.DefaultSf2File)).replace("&", "&&"));  // not a mnemonic
  ApplyNewDefaultSoundFont(fn, all);
  engine_.NotifyTransportChanged();
  ProgramSettings().WriteString(kFilesSection, "Default SoundFont", fonts.DefaultSf2File);
  if (!SaveProgramSettings()) DebugOut("The default SoundFont could not be stored");
}

void TfSVMainWin2::ApplyNewDefaultSoundFont(TSf2Riff* fn, bool all) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (!engine_.Playing) btnPlay->setEnabled(false);
  TSf2Riff* old = fonts.DefaultSF2Riff.load();
  bool everyChannel = all;
  if (all) {
    bool own = false;
    for (int i = 0; i < kChannels; ++i) {
      TSf2Riff* sf = fonts.ChnlSF2[static_cast<size_t>(i)].load();
      own = own || (sf != nullptr && sf != old);
    }
    if (own) {
      if (env_.InfoBox) env_.InfoBox->SetBoxWidth(500);
      //% "Some channels use a SoundFont of their own. Use the new default SoundFont for all channels?"
      everyChannel = ShowYesNo(qtTrId("strChangeSF2forAll").toStdString()) == DialogResult::Yes;
      if (env_.InfoBox) env_.InfoBox->SetBoxWidth(TfInfo::kWidth);
    }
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
      if (LiveMode) SetPendingToCurrent(engine_.SoundFonts, i);
    }
  }
  for (int i = 0; i < kChannels; ++i) {
    if (!concerned[static_cast<size_t>(i)]) continue;
    if (LiveMode) {
      engine_.NotifySoundFontChanged(i);
      continue;
    }
    if (RPresetDataPtr p = ReresolveChannel(i, true)) {
      fonts.ChnlPresets[static_cast<size_t>(i)] = p;
      ShowChannelSoundFont(i);
    }
  }
  EnableTransport();
}

bool TfSVMainWin2::ChangeChnlSF2(TSf2Riff* fn, int forChnl) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (fn == nullptr) return false;
  const int saved = fonts.SF2ChooserChnl;
  if (forChnl >= 0) fonts.SF2ChooserChnl = forChnl;
  const int ch = fonts.SF2ChooserChnl;
  if (!engine_.Playing) btnPlay->setEnabled(false);
  RPresetDataPtr preset = nullptr;
  if (LiveMode) {
    const RPresetDataPtr current = fonts.ChnlPresets[static_cast<size_t>(ch)].load();
    {
      TLiveHold hold(engine_);
      fonts.ChnlSF2[static_cast<size_t>(ch)] = fn;
      SetPendingToCurrent(engine_.SoundFonts, ch);
    }
    preset =
        engine_.PresetLookup.LookupChannelPreset(ch, current ? current->Bank : 0, current ? current->Preset : 0, true);
  } else {
    ApplyChannelSoundFont(ch, fn);
    preset = ReresolveChannel(ch, true);
  }
  if (preset != nullptr) {
    fonts.ChnlPresets[static_cast<size_t>(ch)] = preset;
    ShowChannelSoundFont(ch);
  }
  EnableTransport();
  fonts.SF2ChooserChnl = saved;
  return preset != nullptr;
}

void TfSVMainWin2::ApplyChannelSoundFont(int ch, TSf2Riff* fn) {
  engine_.SoundFonts.ChnlSF2[static_cast<size_t>(ch)] = fn;
}

TSf2Riff* TfSVMainWin2::LoadListedSoundFont(PSF2Files entry) {
  if (entry == nullptr) return nullptr;
  if (TSf2Riff* sf = engine_.SoundFonts.SF2Files.LoadUsable(entry)) return sf;
  DebugOut("No SoundFont with samples: " + entry->FName);
  return engine_.SoundFonts.DefaultSF2Riff.load();
}

bool TfSVMainWin2::SoundFontWorkRuns() const {
  return ExtractingSF2Riff != nullptr || (sfvxFiles_ && sfvxFiles_->Downloading);
}

void TfSVMainWin2::PruneSoundFontList() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  for (const std::string& path : fonts.SF2Files.Paths()) {
    if (IsExistingFile(path)) continue;
    TSf2Riff* held = fonts.SF2Files.Held(fonts.SF2Files.Find(path));
    // The default plays on from its open file (a default must exist).
    if (held != nullptr && held == fonts.DefaultSF2Riff.load()) continue;
    RetireListedEntry(path);
  }
}

void TfSVMainWin2::RetireListedEntry(const std::string& path) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  TSf2Riff* held = fonts.SF2Files.Held(fonts.SF2Files.Find(path));
  fonts.RetirePath(path);
  RetireSoundFont(held);
}

void TfSVMainWin2::RemoveListedSoundFont(const std::string& path) {
  RetireListedEntry(path);
  std::erase_if(engine_.SoundFonts.ExternalSoundFonts, [&](const std::string& e) { return SamePath(e, path); });
}

void TfSVMainWin2::RefreshStandardGM() {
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

void TfSVMainWin2::PointTablesAway(const TSf2Riff* old) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  std::array<bool, kChannels> used{};
  {
    TLiveHold hold(engine_);
    for (auto* g : {&fonts.DefaultSF2Riff, &fonts.AltGMRiff, &fonts.StdGMRiff, &fonts.FreeGMRiff})
      if (g->load() == old) *g = nullptr;
    if (fonts.AltGMRiff.load() == nullptr)
      fonts.AltGMRiff = fonts.StdGMRiff.load() ? fonts.StdGMRiff.load() : fonts.DefaultSF2Riff.load();
    for (int i = 0; i < kChannels; ++i) {
      const auto c = static_cast<size_t>(i);
      bool uses = fonts.ChnlSF2[c].load() == old;
      // The current preset stays until the channel is looked up again: it names bank and program.
      if (const RPresetDataPtr p = fonts.ChnlPresets[c].load(); p != nullptr && p->Sf2 == old) uses = true;
      if (MidiIO)
        for (TArrProg& e : MidiIO->ChnlProgs[c])
          if (e.P != nullptr && e.P->Sf2 == old) {
            uses = true;
            e.P = nullptr;
          }
      if (fonts.ChnlSF2[c].load() == old) fonts.ChnlSF2[c] = fonts.DefaultSF2Riff.load();
      used[c] = uses;
    }
  }
  for (int i = 0; i < kChannels; ++i) {
    if (!used[static_cast<size_t>(i)]) continue;
    RPresetDataPtr p = ReresolveChannel(i, false);
    // A lookup can only find the old SoundFont while a program change races this step.
    if (p != nullptr && p->Sf2 == old) p = nullptr;
    fonts.ChnlPresets[static_cast<size_t>(i)] = p;
    if (LiveMode && p != nullptr) fonts.PendingPresets[static_cast<size_t>(i)] = PackPendingPreset(p->Bank, p->Preset);
    ShowChannelSoundFont(i);
  }
}

void TfSVMainWin2::RetireSoundFont(TSf2Riff* sf) {
  if (sf == nullptr || !engine_.SoundFonts.Holds(sf)) return;
  engine_.SoundFonts.Retire(sf);
  PointTablesAway(sf);
  FreeRetiredSoundFonts();
}

void TfSVMainWin2::ExtractSFVX(TSf2Riff* sfvx, bool force) {
  if (sfvx == nullptr || !sfvx->IsVXFile || ExtractingSF2Riff != nullptr) return;
  if (!force && SampleCacheIsCurrent(*sfvx)) return;
  // The build reads the SoundFont while events are processed: it stays until the build ends.
  const TSoundFontRef building = engine_.SoundFonts.Ref(sfvx);
  // The live renderer loads samples of this SoundFont without the lock: it waits for the build.
  TLiveHold hold(engine_);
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
    WaitPopup->SetProgress(i, count);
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
  const TSoundFontRef riff = engine_.SoundFonts.Open(filename);
  ExtractValidSFVXFile(riff.get());
  return riff.get();
}

void TfSVMainWin2::ExtractValidSFVXFile(TSf2Riff* f) {
  if (f == nullptr) return;
  // The old cache stays in use until the new one is complete.
  ExtractSFVX(f, true);
  engine_.SoundFonts.SF2Files.AddFileToLists(engine_.SoundFonts.Ref(f));
}

void TfSVMainWin2::FreeRetiredSoundFonts() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (fonts.RunsHold()) return;
  const std::vector<TSf2Riff*> retired = fonts.Retired();
  if (retired.empty()) return;
  for (TSf2Riff* sf : retired) PointTablesAway(sf);
  // The zones of a run refer to the presets of the SoundFonts: no run plays now.
  transport_->RenderHost().ForgetZones();
  fonts.Collect();
}

}  // namespace sv
