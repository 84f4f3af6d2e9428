#pragma once
// The per-channel and master values that the GUI writes and the audio threads read, each a single
// atomic value (relaxed: no value publishes another), and the engine's sounding-note counters.
#include <array>
#include <atomic>
#include <cstdint>

#include "common/records.h"
#include "soundfont/soundfont_list.h"  // ChnlPresets: the channel's current preset, or none

namespace sv {

constexpr int kDrumChannel = 9;  // channel 10

template <typename T>
using ChannelAtomics = std::array<std::atomic<T>, kMidiChannels>;

extern std::atomic<int> MasterPitch;                 // master transposition in semitones
extern ChannelAtomics<int8_t> cPitch;                // strip transposition, -12..12
extern ChannelAtomics<float> cVolume;                // strip volume, 0.0005..2, 1 unity
extern ChannelAtomics<int8_t> cPan;                  // strip pan, -50..50
extern ChannelAtomics<bool> ChnlMuted;
extern std::atomic<int> SoloChnl;                    // -1 none
extern std::atomic<float> MasterVolume;

// Sounding notes per channel, for the note strips: raised when a note starts on a worker, lowered
// when it ends, never below 0.
extern ChannelAtomics<int> notes_playing;
// Notes started per channel since the note strips set it to 0 at a run's start (their note bars);
// raised with notes_playing, wraps at 65536.
extern ChannelAtomics<uint16_t> notes_started;
void NoteStartedOn(int chnl);
void NoteEndedOn(int chnl);

}  // namespace sv
