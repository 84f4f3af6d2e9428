#pragma once
// TEngine: the engine's state that the windows and the audio threads share. The program makes one
// (a tool, a benchmark or a test makes its own) and hands it by reference to what plays: the
// sequencer, the live renderer, the MP3 player and the windows. Plain C++.
#include <atomic>
#include <cstdint>
#include <memory>

#include "song/mp3_file.h"
#include "soundfont/soundfont_set.h"
#include "synth/channel_preset_lookup.h"
#include "synth/engine_state.h"

namespace sv {

class TVSTPlugin;

// What the windows learn of the engine: told after each change, on the thread that made it (a
// program change on the sequencer's or the input's thread, the rest on the GUI thread).
class IEngineObserver {
 public:
  virtual ~IEngineObserver() = default;
  virtual void MuteChanged(int chnl) = 0;  // its mute or the solo (SoloChnl) changed
  virtual void PresetChanged(int chnl) = 0;
  virtual void SoundFontChanged(int chnl) = 0;  // -1: the default SoundFont
  // A run started, paused, resumed or ended, or what the transport can start changed (live mode,
  // the default SoundFont).
  virtual void TransportChanged() = 0;
};

// Its parts' members are its own: the channel controls (with the mute and solo rule), the
// transport state and the current MP3 song.
class TEngine : public TChannelControls, public TTransportState, public TMP3Song {
 public:
  TEngine() = default;
  TEngine(const TEngine&) = delete;
  TEngine& operator=(const TEngine&) = delete;

  // Every open SoundFont, the tables that name them and the channels' presets.
  TSoundFontSet SoundFonts;
  // The preset lookup along SoundFonts; its owner sets the context (song, live mode, picker).
  TChannelPresetLookup PresetLookup{SoundFonts};

  // Live mode. The input's last program of each channel (written on the input's thread).
  ChannelAtomics<uint8_t> ChnlProg{};
  // A channel's preset in live mode: the chain of SoundFonts, without the song's drum channels or
  // the picker.
  RPresetDataPtr LivePreset(int chnl, int bank, int program);
  // A preset chosen on a live strip is taken once, by whichever comes first: a program change on
  // the input's thread or a note-on on the live thread. False when none was pending.
  bool ApplyPendingLivePreset(int chnl);
  // A program change from the input (its thread): the pending choice, else bank ChnlBank[chnl]
  // with the program becomes the channel's preset (when the channel has one and it is found);
  // ChnlProg[chnl] := program. False for a channel outside 0..15.
  bool LiveProgramChange(int chnl, int program);
  // Live channels have no song controllers: the channel controller tables are emptied.
  void ClearChannelCCValues();
  // The options' switches of the songs' CC93 and CC91 levels (a channel with a CC93 level gets its
  // chorus at once), and every channel's controllers at their defaults.
  void SetMidiChorusControl(bool on);
  void SetMidiReverbControl(bool on);
  void ResetChannelControllers();
  // A bus's saturation amount (-1 master, 0..15; the mixer's value): above 0 it is on, a negative
  // value is the stored amount while off.
  float Loudness(int bus) const;
  void SetLoudness(int bus, float amount);

  // The song's channel factors of the note-strip rows (song/channel_tables.h), which the mixer
  // applies: a row's volume 0..127 against the channel's largest CC7, its pan 0..127 against the
  // channel's first CC10.
  void SetNoteRowVolume(int chnl, int value);
  void SetNoteRowPan(int chnl, int value);
  // A saved file holds the rows' volumes or pans now: they are neutral again.
  void ClearNoteRowMix(bool volume, bool pan);

  // The VST host's values for the plug-ins, and the list that owns every plug-in opened. Both stay
  // process-wide (the plug-ins' host callback carries no context); the program reaches them here.
  void InitVSTHost(int32_t sampleRate, int32_t blockSize);
  TVSTPlugin* AddVSTPlugin(std::unique_ptr<TVSTPlugin> plugin);

  // The one observer (the windows' adapter), or none.
  void SetObserver(IEngineObserver* observer) { observer_.store(observer); }
  void NotifyMuteChanged(int chnl) const { Tell(&IEngineObserver::MuteChanged, chnl); }
  void NotifyPresetChanged(int chnl) const { Tell(&IEngineObserver::PresetChanged, chnl); }
  void NotifySoundFontChanged(int chnl) const { Tell(&IEngineObserver::SoundFontChanged, chnl); }
  void NotifyTransportChanged() const {
    if (IEngineObserver* o = observer_.load()) o->TransportChanged();
  }

 protected:
  // The mute and solo rule's changes, each channel told.
  void MutesChanged(TChannelSet channels) override;

 private:
  void Tell(void (IEngineObserver::*hook)(int), int chnl) const {
    if (IEngineObserver* o = observer_.load()) (o->*hook)(chnl);
  }
  std::atomic<IEngineObserver*> observer_{nullptr};
};

}  // namespace sv
