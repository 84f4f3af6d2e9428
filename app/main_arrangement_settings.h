#pragma once
// The main window's side of the arrangement settings: the master controls, the MIDI-effect
// switches, the strips and the default SoundFont, over the engine's effect objects and plug-ins.
#include <functional>

#include "synth/arrangement_engine_settings.h"

namespace sv {

// The master balance of -2..2: the gains BalanceL and BalanceR (1 and 1 at 0).
void SetMasterBalance(float v);

// The karaoke window's side: its sync box and its settings section.
struct TKaraokeArrangementLink {
  std::function<double()> LyricsSync;
  std::function<void(double seconds)> SetLyricsSync;
  std::function<void(TIniFile& arr)> SaveSettings;
};

class TMainArrangementSettings : public TEngineArrangementSettings {
 public:
  explicit TMainArrangementSettings(TVstLoadPolicy policy = {});
  // Until the karaoke window is linked, the sync value is kept here and no karaoke settings are saved.
  void SetKaraoke(TKaraokeArrangementLink link) { karaoke_ = std::move(link); }

  float Loudness(int bus) const override;
  void SetLoudness(int bus, float v) override;
  TArrMasterMix MasterMix() const override;
  void SetMasterMix(const TArrMasterMix& v) override;
  TArrStrip Strip(int channel) const override;
  std::string DefaultSoundFont() const override;
  bool MasterVstExpanded() const override { return masterVstExpanded_; }
  void SetVstExpanded(int bus, bool expanded) override;
  bool UseMidiChorus() const override;
  bool UseMidiReverb() const override;
  void SetUseMidiEffects(bool chorus, bool reverb) override;
  double LyricsSync() const override;
  void SetLyricsSync(double seconds) override;
  void SaveKaraokeSettings(TIniFile& arr) override;
  void MasterGroupRead(int, bool) override {}
  // The save dialog of a new arrangement name; without one nothing is saved under a new name.
  void SetAskFileName(std::function<bool(std::string& fileName)> ask) { askFileName_ = std::move(ask); }
  bool AskArrangementFileName(std::string& fileName) override { return askFileName_ && askFileName_(fileName); }

 private:
  bool masterVstExpanded_ = false;
  double lyricsSync_ = 0;
  TKaraokeArrangementLink karaoke_;
  std::function<bool(std::string&)> askFileName_;
};

}  // namespace sv
