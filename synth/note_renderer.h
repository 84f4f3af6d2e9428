#pragma once
// The per-voice renderer: envelopes, LFOs, glide, pitch and cutoff modulation, three-point
// interpolation, loops, the voice filter and the end of a voice, into per-channel float buffers.
// The inner loop takes no lock and allocates nothing.
#include <cstdint>

#include "common/records.h"
#include "synth/controllers.h"
#include "synth/voice_records.h"

namespace sv {

struct TPieceContext {
  uint32_t noteSamples = 0;  // samples the note has rendered before this piece
  TKeyStates keyState = KEY_DOWN;
  const TKeyPressureRamp* pressure = nullptr;  // none: the key has no pressure factor
  float voiceEndLevel = 0.05f;
  int start = 0, end = 0;  // frames of the piece
};

// Renders one piece of one voice, adding into outL/outR (indexed by frame). True when the voice
// ended during the piece.
bool RenderVoicePiece(WNoteWaveRec& v, const TPieceContext& ctx, float* outL, float* outR);

// Renders one piece of every sounding voice of a note with its key in `keyState` (which may lag
// behind the note's own, synth/workers.h); ended voices are counted down in dWTRz and marked with
// WSize 0. True when the note has no sounding voice left.
bool RenderNotePiece(TrackDataRec& note, float* outL, float* outR, int start, int end, float voiceEndLevel,
                     TKeyStates keyState);

}  // namespace sv
