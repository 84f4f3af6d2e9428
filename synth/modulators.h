#pragma once
// SoundFont modulators: the curves, the note-time (velocity and key) modulators, the controller and
// pitch-wheel modulators, and one setter per generator that re-computes the voice fields it drives.
#include <cstdint>
#include <span>

#include "synth/voice_records.h"

namespace sv {

// A modulator's contribution rnd(y(X) x amount) for an input X in 0..1 (16 curves, 0 above 15).
int CurveAmount(uint8_t curve, int16_t amount, float x);

// Velocity and key modulators while a voice is built. velocityGain is multiplied for every
// velocity-to-attenuation modulator; the result tells whether one was met.
bool ApplyNoteModulators(WNoteWaveRec& v, const TPCCModulatorArray& mods, int velocity, int note,
                         float& velocityGain);

// Controller and pitch-wheel modulators of every built voice of a note just handed to a worker.
void InitControllerModulators(TNoteData& nd, int chnl);

// A modulator that no message set is not evaluated (it is neither 0 nor anything else).
constexpr int32_t kNotEvaluated = INT32_MIN;
constexpr int kMaxModulatorValues = 999;
// One value per entry of the voice's modulator array (kNotEvaluated for those not offered).
void ApplyModulatorSums(std::span<const int32_t> values, WNoteWaveRec& v, int chnl);

// Offers a controller message to the modulators of the channel's sounding voices; true when some
// modulator has that controller as first source.
bool ControllerToModulators(int chnl, int ctrl, int value);

// The ratio of the voice's pitch-wheel modulators (fine tune from source 14) at the channel's wheel.
float PitchWheelFactor(const WNoteWaveRec& v, int chnl);

// The voice setters: each clamps x = a + b to its generator's limits, stores it, and returns it
// (SetVoiceResonance returns the filter row).
int SetVoiceCutoff(WNoteWaveRec& v, int a, int b);
int SetVoiceResonance(WNoteWaveRec& v, int a, int b);
int SetVoiceVolDelay(WNoteWaveRec& v, int a, int b);
int SetVoiceVolAttack(WNoteWaveRec& v, int a, int b);
int SetVoiceVolHold(WNoteWaveRec& v, int a, int b);
int SetVoiceVolDecay(WNoteWaveRec& v, int a, int b);
int SetVoiceVolSustain(WNoteWaveRec& v, int a, int b);
int SetVoiceVolRelease(WNoteWaveRec& v, int a, int b);
int SetVoiceModDelay(WNoteWaveRec& v, int a, int b);
int SetVoiceModAttack(WNoteWaveRec& v, int a, int b);
int SetVoiceModHold(WNoteWaveRec& v, int a, int b);
int SetVoiceModDecay(WNoteWaveRec& v, int a, int b);
int SetVoiceModSustain(WNoteWaveRec& v, int a, int b);
int SetVoiceModRelease(WNoteWaveRec& v, int a, int b);
int SetVoiceModLfoRate(WNoteWaveRec& v, int a, int b);
int SetVoiceVibLfoRate(WNoteWaveRec& v, int a, int b);
int SetVoiceModLfoDelay(WNoteWaveRec& v, int a, int b);
int SetVoiceVibLfoDelay(WNoteWaveRec& v, int a, int b);

// LFO phase increment per sample (16.16 over the 2000-entry sine) for a frequency in absolute cents.
uint32_t LfoFactor(int cents);

}  // namespace sv
