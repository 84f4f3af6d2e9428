/*
 * Reads and sets the live state an arrangement stores: master mix, loudness, channel strips, VST
 * chains, MIDI effect switches and lyrics sync. The mix values are loaded from and stored to the
 * engine's atomics directly, while VST chains go through the base class. The master panel, the
 * strips and the karaoke window are optional links tested at each use. Where one is absent, the
 * engine's value, a field kept here or a default answers instead.
 */
#include "app/main_arrangement_settings.h"

#include "app/channel_strip.h"
#include "app/vst_plugin_editor.h"
#include "common/file_names.h"
#include "soundfont/soundfont_list.h"
#include "synth/engine.h"
#include "synth/vst/vst_host.h"

namespace sv {
namespace {
// Relaxed order makes each value whole by itself but gives no order among several, so another
// thread may see a new pitch with the old volume.
constexpr auto kRelaxed = std::memory_order_relaxed;
}

TMainArrangementSettings::TMainArrangementSettings(TEngine& engine, TVstLoadPolicy policy)
    : TEngineArrangementSettings(std::move(policy)), engine_(engine) {}

std::vector<std::string> TMainArrangementSettings::LoadVstChain(int bus, const std::vector<TArrVstEntry>& entries) {
  // The base class loads first, so that the panel finds the new chain when it lists it.
  auto refused = TEngineArrangementSettings::LoadVstChain(bus, entries);
  if (bus == kArrMasterBus && masterView_ != nullptr) masterView_->SetChnlVSTs();
  return refused;
}

void TMainArrangementSettings::ClearVstChain(int bus) {
  // With a panel the base class is not called at all; without one the master bus takes the same
  // path as a channel.
  if (bus == kArrMasterBus && masterView_ != nullptr) {
    masterView_->RemoveAllVSTEffects();
    return;
  }
  // An editor closes its plug-in's editor as it goes, so it goes while the plug-in is open.
  for (TVSTPlugin* p : ChnlVSTEffects(bus).Snapshot()) delete static_cast<TfVSTPluginEditor*>(p->EditWindow);
  TEngineArrangementSettings::ClearVstChain(bus);
}

void TMainArrangementSettings::MasterGroupRead(int which, bool allGroups) {
  if (masterView_ != nullptr) masterView_->MasterGroupRead(which, allGroups);
}

bool TMainArrangementSettings::MasterVstExpanded() const {
  // The panel's own state wins; the field answers only while no panel is set.
  return masterView_ != nullptr ? masterView_->VstExpanded() : masterVstExpanded_;
}

float TMainArrangementSettings::Loudness(int bus) const { return engine_.Loudness(bus); }

void TMainArrangementSettings::SetLoudness(int bus, float v) { engine_.SetLoudness(bus, v); }

TArrMasterMix TMainArrangementSettings::MasterMix() const {
  // The balance is stored as the pan of -2..2 that gives the two gains.
  const float pan = engine_.BalanceR.load(kRelaxed) - engine_.BalanceL.load(kRelaxed);
  // Left gain 1 and right gain 0.25 give a pan of -0.75; equal gains give 0.
  return {engine_.MasterPitch.load(kRelaxed), engine_.MasterVolume.load(kRelaxed), pan,
          engine_.TempoFactor.load(kRelaxed)};
}

void TMainArrangementSettings::SetMasterMix(const TArrMasterMix& v) {
  engine_.MasterPitch.store(v.Pitch, kRelaxed);
  engine_.MasterVolume.store(v.Volume, kRelaxed);
  // The balance needs the engine's setter because one pan has to become the two gains that
  // MasterMix subtracts.
  engine_.SetMasterBalance(v.Pan);
  engine_.TempoFactor.store(v.TempoFactor, kRelaxed);
}

TArrStrip TMainArrangementSettings::Strip(int channel) const {
  TArrStrip s;
  s.Volume = engine_.cVolume[channel].load(kRelaxed);
  s.Pan = engine_.cPan[channel].load(kRelaxed);
  s.Pitch = engine_.cPitch[channel].load(kRelaxed);
  // Without a strip set, or with an empty slot in it, mute, solo and the VST list flag keep the
  // defaults of TArrStrip.
  if (const TChnlCtrlFrame* strip = strips_ != nullptr ? (*strips_)[channel] : nullptr) {
    s.Mute = strip->Muted();
    s.Solo = strip->Solo();
    s.VstExpanded = strip->VSTEffsexpanded;
  }
  // The SoundFont that holds the channel's current preset.
  if (const RPresetData* p = engine_.SoundFonts.ChnlPresets[channel].load(); p != nullptr && p->Sf2 != nullptr)
    s.SoundFont = p->Sf2->FileName;
  else if (TSf2Riff* sf = engine_.SoundFonts.ChnlSF2[channel].load())
    s.SoundFont = sf->FileName;
  return s;
}

std::string TMainArrangementSettings::DefaultSoundFont() const { return engine_.SoundFonts.DefaultSf2File; }

void TMainArrangementSettings::SetVstExpanded(int bus, bool expanded) {
  if (bus != kArrMasterBus) return;
  // Stored even when a panel is set, so MasterVstExpanded still has an answer once the panel is
  // gone.
  masterVstExpanded_ = expanded;
  if (masterView_ != nullptr) masterView_->SetVstExpanded(expanded);
}

double TMainArrangementSettings::LyricsSync() const { return karaoke_.LyricsSync ? karaoke_.LyricsSync() : lyricsSync_; }

void TMainArrangementSettings::SetLyricsSync(double seconds) {
  // The local copy is what LyricsSync returns while no karaoke getter is linked.
  lyricsSync_ = seconds;
  if (karaoke_.SetLyricsSync) karaoke_.SetLyricsSync(seconds);
}

void TMainArrangementSettings::SaveKaraokeSettings(TIniFile& arr) {
  if (karaoke_.SaveSettings) karaoke_.SaveSettings(arr);
}

bool TMainArrangementSettings::UseMidiChorus() const { return engine_.UseMIDIChorus.load(kRelaxed); }
bool TMainArrangementSettings::UseMidiReverb() const { return engine_.UseMIDIReverb.load(kRelaxed); }

void TMainArrangementSettings::SetUseMidiEffects(bool chorus, bool reverb) {
  // The view replaces the two stores below, so the switches are not set twice.
  if (midiEffectsView_) {
    midiEffectsView_(chorus, reverb);
    return;
  }
  engine_.UseMIDIChorus.store(chorus, kRelaxed);
  engine_.UseMIDIReverb.store(reverb, kRelaxed);
}

}  // namespace sv
