// The options tab in the main window: its frame, the options of a run, and the move of the
// decoded-sample cache, which reopens the packed SoundFonts.
#include <QVBoxLayout>
#include <filesystem>
#include <map>

#include "app/audio_file_tab.h"
#include "program/encoder_loaders.h"
#include "app/main_window.h"
#include "app/options_frame.h"
#include "program/program_state.h"
#include "app/select_folder_dlg.h"
#include "common/debug_out.h"
#include "common/user_dialogs.h"
#include "soundfont/sf2_riff.h"
#include "song/midi_io.h"
#include "synth/engine.h"
#include "synth/render_host.h"

namespace sv {
namespace fs = std::filesystem;

void TfSVMainWin2::CreateOptionsViews() {
  auto* page = new QVBoxLayout(Tabs[kTabOptions]);
  page->setContentsMargins(0, 0, 0, 0);
  Options = new TframeOptions(engine_, Settings, env_.DeviceLists, env_.OpenDevice,
                              [this](const QString&, const QString& start) { return PickFolder(env_.OpenDialog, start); },
                              Tabs[kTabOptions]);
  page->addWidget(Options);
  connect(Options, &TframeOptions::unmuteAllClicked, this, &TfSVMainWin2::UnmuteAll);
  connect(Options, &TframeOptions::chnl4MutedChanged, this, [this] {
    if (strips_[3] != nullptr) engine_.SetChannelMuted(3, MuteChnl4);
  });
  arrSettings_.SetMidiEffectsView([this](bool chorus, bool reverb) { Options->SetMidiEffects(chorus, reverb); });
  Options->MoveCacheFolder = [this](const std::string& from, const std::string& to) { return MoveCacheFolder(from, to); };
}

void TfSVMainWin2::FillViewRenderOptions(TRenderOptions& options, bool toFile) {
  if (Options != nullptr) Options->FillRenderOptions(options);
  if (toFile && AudioFileTab != nullptr) {
    AudioFileTab->FillOutputOptions(OutputFormat, options.Output);
    options.SaveLyrics = AudioFileTab->SaveLyrics();
    options.OutFileName = OutFileName;
    options.OutFileChosen = OutFileChosen;
    options.Output.Cancel = &EndingBySignal;
    if (options.SaveLyrics) FillKaraokeTexts(options);
  }
}

namespace {

// What pointed at a packed SoundFont before the move, by file (and preset), to point again after.
struct TPresetRef {
  std::string File;
  uint8_t Bank = 0, Preset = 0;
};

bool IsPacked(const TSf2Riff* r) { return r != nullptr && r->IsVXFile; }

}  // namespace

bool TfSVMainWin2::MoveCacheFolder(const std::string& from, const std::string& to) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(from, ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".xv") files.push_back(e.path());
  if (files.empty()) return true;
  //% "All SFVX files will now be moved to the new folder"
  ShowInfoBox(qtTrId("TframeOptions.MoveFiles").toStdString(), false);

  // Each packed SoundFont reads its cache file: after the move each is opened anew, and what
  // pointed at the old one points at the new one. The old ones go once nothing uses them.
  std::atomic<TSf2Riff*>* riffGlobals[] = {&fonts.DefaultSF2Riff, &fonts.AltGMRiff, &fonts.StdGMRiff,
                                           &fonts.FreeGMRiff};
  std::map<std::atomic<TSf2Riff*>*, std::string> riffRefs;
  for (auto* g : riffGlobals)
    if (IsPacked(g->load())) riffRefs[g] = g->load()->FileName;
  for (auto& g : fonts.ChnlSF2)
    if (IsPacked(g.load())) riffRefs[&g] = g.load()->FileName;
  std::map<std::atomic<RPresetData*>*, TPresetRef> presetRefs;
  for (auto& p : fonts.ChnlPresets)
    if (RPresetData* d = p.load(); d != nullptr && IsPacked(d->Sf2)) presetRefs[&p] = {d->Sf2->FileName, d->Bank, d->Preset};
  std::map<TArrProg*, TPresetRef> progRefs;
  if (MidiIO)
    for (auto& progs : MidiIO->ChnlProgs)
      for (TArrProg& a : progs)
        if (const RPresetDataPtr p = a.P.load(); p != nullptr && IsPacked(p->Sf2))
          progRefs[&a] = {p->Sf2->FileName, p->Bank, p->Preset};
  std::vector<TSf2Riff*> packed;  // every open packed SoundFont, listed or not
  for (auto& [g, file] : riffRefs) packed.push_back(g->load());
  for (int i = 0; i < fonts.SF2Files.Count(); ++i)
    if (TSf2Riff* r = fonts.SF2Files.Held(fonts.SF2Files.Entry(i)); IsPacked(r)) packed.push_back(r);

  SetSoundFontCacheFolder(to);
  bool moved = true;
  for (const fs::path& f : files) {
    const fs::path target = fs::path(to) / f.filename();
    if (fs::exists(target, ec)) continue;
    if (!env_.MoveFile || !env_.MoveFile(f.string(), target.string())) {
      moved = false;
      break;
    }
  }

  // Reopened whatever happened: each takes its old one's place in the list.
  std::map<std::string, TSoundFontRef> reopened;
  for (TSf2Riff* old : packed) {
    if (reopened.count(old->FileName) != 0) continue;
    TSoundFontRef fresh = fonts.Reopen(old);
    if (fresh) reopened[old->FileName] = std::move(fresh);
  }
  auto riffOf = [&](const std::string& file) -> TSf2Riff* {
    const auto it = reopened.find(file);
    return it == reopened.end() ? nullptr : it->second.get();
  };
  auto presetOf = [&](const TPresetRef& ref) -> RPresetData* {
    TSf2Riff* r = riffOf(ref.File);
    RPresetDataPtr p = nullptr;
    if (r != nullptr && !r->GetRPresetData(ref.Bank, ref.Preset, p, true)) p = nullptr;
    return p;
  };
  for (auto& [g, file] : riffRefs) g->store(riffOf(file));
  for (auto& [p, ref] : presetRefs) p->store(presetOf(ref));
  for (auto& [a, ref] : progRefs) a->P = presetOf(ref);
  soundFonts_->FreeRetiredSoundFonts();

  if (!moved) {
    //% "Could not move all files"
    ShowInfoBox(qtTrId("TframeOptions.MoveFailed").toStdString(), true);
    DebugOut("Cache move: not every file was moved");
  }
  return moved;
}

}  // namespace sv
