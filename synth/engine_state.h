#pragma once
// The engine's state, in the parts of the engine object (synth/engine.h). The channel controls:
// the per-channel and master values that the strips, the master controls and the options write
// and the audio threads read, each a single atomic value (relaxed: no value publishes another), the
// one mute and solo rule over them, and the engine's sounding-note counters; the mixer and the
// workers take this part. The transport state: the sequencer's flags.
#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>

#include "common/records.h"
#include "platform/sync_event.h"

namespace sv {

class TRender;

constexpr int kDrumChannel = 9;  // channel 10

template <typename T>
using ChannelAtomics = std::array<std::atomic<T>, kMidiChannels>;
// A set of channels, bit c for channel c: those with a strip, for the mute and solo rule.
using TChannelSet = std::bitset<kMidiChannels>;

// What the mixer reads of a channel strip. The GUI clears Present for channels without a strip.
struct TChannelStripState {
  std::atomic<bool> Present{true};
  std::atomic<bool> VSTEffsenabled{true};
};

class TChannelControls {
 public:
  TChannelControls();  // the strip volumes start at unity, the rest at 0, off or none
  virtual ~TChannelControls() = default;
  TChannelControls(const TChannelControls&) = delete;
  TChannelControls& operator=(const TChannelControls&) = delete;

  std::atomic<int> MasterPitch{0};  // master transposition in semitones
  ChannelAtomics<int8_t> cPitch{};  // strip transposition, -12..12
  ChannelAtomics<float> cVolume{};  // strip volume, 0.0005..2, 1 unity
  ChannelAtomics<int8_t> cPan{};    // strip pan, -50..50
  ChannelAtomics<bool> ChnlMuted{};
  std::atomic<int> SoloChnl{-1};  // -1 none
  std::atomic<float> MasterVolume{1};
  std::atomic<float> BalanceL{1}, BalanceR{1};
  std::atomic<bool> MasterVSTEnabled{false};  // the effects panel's master VST section
  // The options' switches: CC93 through the channels' MIDI chorus, CC91 through the send reverb.
  std::atomic<bool> UseMIDIChorus{false}, UseMIDIReverb{false};
  ChannelAtomics<float> ChnlPanShift{};  // -1..1, written by the channel strip
  std::atomic<float> TempoFactor{1};     // 0.5..2, written by the main window
  std::array<TChannelStripState, kMidiChannels> ChnlStrips{};

  // Sounding notes per channel, for the note strips: raised when a note starts on a worker,
  // lowered when it ends, never below 0.
  ChannelAtomics<int> notes_playing{};
  // Notes started per channel since the note strips set it to 0 at a run's start (their note
  // bars); raised with notes_playing, wraps at 65536.
  ChannelAtomics<uint16_t> notes_started{};
  void NoteStartedOn(int chnl);
  void NoteEndedOn(int chnl);

  // The mute and solo rule; strips names the channels that have a strip.
  // A channel's mute. Unmuting while a solo is on ends the solo (the other channels keep their
  // mutes); answers the channel whose solo ended, -1 when none did.
  int SetMute(int ch, bool on);
  // Solo on: the channel sounds, every other strip channel is muted. Off: no solo, and every
  // other strip channel sounds again but channel index 3 while keepChannel4Muted (the channel
  // keeps its own mute).
  void SetSolo(int ch, bool on, TChannelSet strips, bool keepChannel4Muted);
  // No solo, and every strip channel sounds but channel index 3 while keepChannel4Muted.
  void UnmuteAll(TChannelSet strips, bool keepChannel4Muted);
  // Outside the rule, as a key, an option, a song or live mode sets them: a channel's mute alone
  // (the solo stays), and the solo channel alone (-1 none; the mutes stay).
  void SetChannelMuted(int ch, bool on);
  void SetSoloChannel(int ch);
  // Whether the mixer hears the channel: it has a strip and is not muted.
  bool ChannelAudible(int ch) const;

  // The master balance of -2..2: the gains BalanceL and BalanceR (1 and 1 at 0).
  void SetMasterBalance(float v);
  // The strip's pan shift, -100..100.
  void SetChannelPanValue(int chnl, int8_t value);

 protected:
  // After the mutes or the solo changed: the channels whose mute or solo state was set (the
  // engine tells its observer).
  virtual void MutesChanged(TChannelSet /*channels*/) {}
};

// What the sequencer's run shares with the GUI and the follower.
class TTransportState {
 public:
  TTransportState() = default;
  TTransportState(const TTransportState&) = delete;
  TTransportState& operator=(const TTransportState&) = delete;

  std::atomic<TRender*> RenderThread{nullptr};  // the run, while one lives
  std::atomic<bool> Playing{false}, StopPlaying{false}, Paused{false}, PlaybackFinished{true}, EndReached{false},
      SoundStarted{false};
  std::atomic<float> SongTime{0};  // seconds of output rendered before the current event
  std::atomic<int> MaxVoices{0};
  // Set while notes may start: a pause, a seek or a preset change on the GUI holds the sequencer's
  // and the live thread's note-ons.
  SyncEvent PauseEvent{SyncEvent::Mode::ManualReset, true};
};

}  // namespace sv
