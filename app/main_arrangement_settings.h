#pragma once
// The main window's side of the arrangement settings: the master controls, the MIDI-effect
// switches, the strips and the default SoundFont, over the engine's effect objects and plug-ins.
#include <functional>

#include "synth/arrangement_engine_settings.h"

namespace sv {

class TChannelStripSet;
class TEngine;

// What the main effects panel does for the arrangement reader.
class IMasterEffectsView {
 public:
  virtual ~IMasterEffectsView() = default;
  // A master group was applied: the panel shows it; allGroups marks a whole arrangement read.
  virtual void MasterGroupRead(int which, bool allGroups) = 0;
  // Around a new master chain: the old one leaves the bus, then the panel lists the new one.
  virtual void RemoveAllVSTEffects() = 0;
  virtual void SetChnlVSTs() = 0;
  virtual bool VstExpanded() const = 0;
  virtual void SetVstExpanded(bool expanded) = 0;
};

// The karaoke window's side: its sync box and its settings section.
struct TKaraokeArrangementLink {
  std::function<double()> LyricsSync;
  std::function<void(double seconds)> SetLyricsSync;
  std::function<void(TIniFile& arr)> SaveSettings;
};

class TMainArrangementSettings : public TEngineArrangementSettings {
 public:
  // The engine outlives the settings.
  explicit TMainArrangementSettings(TEngine& engine, TVstLoadPolicy policy = {});
  // Until the karaoke window is linked, the sync value is kept here and no karaoke settings are saved.
  void SetKaraoke(TKaraokeArrangementLink link) { karaoke_ = std::move(link); }

  // The options' CC93 / CC91 boxes, which show, store and apply an arrangement's switches;
  // without them only the engine's switches change.
  void SetMidiEffectsView(std::function<void(bool chorus, bool reverb)> view) { midiEffectsView_ = std::move(view); }
  // The main effects panel (not owned; nullptr: none).
  void SetMasterView(IMasterEffectsView* view) { masterView_ = view; }
  // The main window's channel strips, whose mute, solo and VST list an arrangement stores (not
  // owned; nullptr: none).
  void SetStrips(const TChannelStripSet* strips) { strips_ = strips; }
  // The master's new chain is listed on the panel.
  std::vector<std::string> LoadVstChain(int bus, const std::vector<TArrVstEntry>& entries) override;
  // The master's chain leaves the panel (its plug-ins stay loaded for the default chain); a
  // channel's plug-ins lose their editor windows before they are freed.
  void ClearVstChain(int bus) override;

  float Loudness(int bus) const override;
  void SetLoudness(int bus, float v) override;
  TArrMasterMix MasterMix() const override;
  void SetMasterMix(const TArrMasterMix& v) override;
  TArrStrip Strip(int channel) const override;
  std::string DefaultSoundFont() const override;
  bool MasterVstExpanded() const override;
  void SetVstExpanded(int bus, bool expanded) override;
  bool UseMidiChorus() const override;
  bool UseMidiReverb() const override;
  void SetUseMidiEffects(bool chorus, bool reverb) override;
  double LyricsSync() const override;
  void SetLyricsSync(double seconds) override;
  void SaveKaraokeSettings(TIniFile& arr) override;
  void MasterGroupRead(int which, bool allGroups) override;
  // The save dialog of a new arrangement name; without one nothing is saved under a new name.
  void SetAskFileName(std::function<bool(std::string& fileName)> ask) { askFileName_ = std::move(ask); }
  bool AskArrangementFileName(std::string& fileName) override { return askFileName_ && askFileName_(fileName); }

 private:
  TEngine& engine_;
  IMasterEffectsView* masterView_ = nullptr;
  const TChannelStripSet* strips_ = nullptr;
  bool masterVstExpanded_ = false;
  double lyricsSync_ = 0;
  TKaraokeArrangementLink karaoke_;
  std::function<void(bool, bool)> midiEffectsView_;
  std::function<bool(std::string&)> askFileName_;
};

}  // namespace sv
