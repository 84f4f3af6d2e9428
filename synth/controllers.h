#pragma once
// The engine's per-channel controller state and the handling of controller, pressure and
// pitch-wheel messages, note release and cut. Runs on the sequencer or live thread while the
// workers wait, so nothing here needs a lock; the few values the GUI writes are atomics.
#include <array>
#include <atomic>
#include <cstdint>

#include "common/records.h"
#include "song/channel_tables.h"
#include "synth/engine_state.h"
#include "synth/voice_records.h"

namespace sv {

struct TControllerRamp {
  float Value = 1;
  float Step = 0;  // per-sample decrement while ramping
  uint8_t CCValue = 127;
  bool Active = false;
  uint16_t Steps = 0, Count = 0;
};

struct TPanRamp {
  float Pan = 0;  // (value - 64) / 128
  float Step = 0;
  float LGain = 0.5f, RGain = 0.5f;
  uint8_t RawValue = 64, CCValue = 64;
  bool Active = false;
  uint16_t Steps = 0, Count = 0;
};

struct TKeyPressureRamp {
  float Target = 1, Current = 1, Step = 0;
  uint16_t Count = 0;
};

struct TLastControllerValue {
  uint8_t Chnl = 255;  // 255 = never seen
  uint8_t Value = 0;
};

template <typename T>
using ChannelArray = std::array<T, kMidiChannels>;

extern ChannelArray<bool> ChnlSustain;
extern ChannelArray<bool> ChnlPortaOn;
extern ChannelArray<uint8_t> ChnlPortaTime;
extern ChannelArray<float> ChnlPortaRate;
extern ChannelArray<uint8_t> ChnlPortaLastNote;
extern ChannelArray<uint8_t> ChnlPortaControl;
extern ChannelArray<float> ChnlBendRange;
extern ChannelArray<float> ChnlPitchWheel;
extern ChannelArray<uint8_t> ChnlRpnLsb, ChnlRpnMsb, ChnlNrpnLsb, ChnlNrpnMsb, ChnlDataMsb, ChnlDataLsb;
extern ChannelArray<int8_t> ChnlCoarseTune;
extern ChannelArray<float> ChnlFineTune;
extern ChannelArray<uint16_t> ChnlNrpnCutoff, ChnlNrpnResonance;
extern ChannelArray<TControllerRamp> ChnlVolumeRamp, ChnlExpressionRamp, ChnlPressureRamp;
extern ChannelArray<TPanRamp> ChnlPanRamp;
extern std::array<std::array<TKeyPressureRamp, 128>, kMidiChannels> KeyPressure;
extern std::array<TLastControllerValue, 128> LastControllerValue;
extern ChannelAtomics<uint8_t> ChnlBank;    // also written by the live MIDI callback
// The CC91 and CC93 send levels are the song's channel tables (song/channel_tables.h): the
// analysis sets their first values, the render thread follows the controllers while playing.
// Whether they sound is the engine's UseMIDIReverb and UseMIDIChorus (synth/engine_state.h).

// Controllers the engine handles itself; all others go to the voices' modulators first.
bool IsEngineController(int ctrl);

// One controller message; false only when a voice modulator consumed it. A CC93 reaches the
// channel's MIDI chorus while the channels' UseMIDIChorus is on.
bool HandleController(const TChannelControls& channels, const TrackDataRec& event);
bool HandleController(const TChannelControls& channels, int chnl, int ctrl, int value);

void ApplyRpnData(int chnl);
void ApplyNrpnCutoffToChannel(int chnl, int value);
void ApplyNrpnResonanceToChannel(int chnl, int value);
void ApplyNrpnCutoff(TNoteData& nd, int chnl);
void ApplyNrpnResonance(TNoteData& nd, int chnl);

void SetControllerRamp(TControllerRamp& ramp, int chnl, uint8_t ccValue, float gain, bool force);
void SetChannelPan(int chnl, uint8_t value, bool force);
void SetChannelPressure(int chnl, int value);
void SetPitchWheel(int chnl, int bend);           // bend -8192..8191
void ApplyPitchBend(int chnl);
void SetKeyPressure(int chnl, int key, int value);
void AdvanceKeyPressure(int samples);
// Every channel's ramps (volume, expression, pressure, pan, key pressure) at their end at once, as
// after their samples: a seek forward passes the music between without rendering it.
void SettleChannelRamps();

// The key state changes at once; the voices follow where the note's rendering stands (at once, or
// when it reaches the sequencer's position: ChangeKeyState in synth/workers.h).
void ReleaseNote(TNoteData& nd, int chnl, bool useSustain);
void CutNote(TNoteData& nd, int chnl, bool fast);
// What a release and a fast cut do to the voices, from the note's level where it is taken.
void ReleaseVoices(TNoteData& nd);
void CutVoices(TNoteData& nd);
void ReleaseChannelNotes(int chnl, bool heldOnly);  // 255 = all channels
void CutExclusiveClass(int cls, int chnl);
void ResetChannelControllers(int chnl);              // -1 = all channels
// The options' switches (GUI thread): UseMIDIChorus (the channels with a CC93 level above 0 get
// it on their MIDI chorus at once) and UseMIDIReverb.
void SetMidiChorusControl(TChannelControls& channels, bool on);
void SetMidiReverbControl(TChannelControls& channels, bool on);

// Portamento seconds per semitone for a CC5 value.
float PortamentoRate(int value);

}  // namespace sv
