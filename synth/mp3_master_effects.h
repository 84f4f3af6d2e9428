#pragma once
// The mixer's master effect chain for MP3 playback: the player's 2048-frame blocks run through the
// same master reverb, equaliser, chorus, saturation, compressor and plug-ins as a MIDI song's mix.
#include "synth/engine_state.h"
#include "synth/mp3_player.h"

namespace sv {

class TMP3MasterEffects : public IMP3Effects {
 public:
  // The channels' master VST switch decides whether the plug-in section runs; they outlive it.
  explicit TMP3MasterEffects(const TChannelControls& channels) : channels_(channels) {}
  // Re-tunes only the master chain and the shared send reverb; the channel buses are not used.
  void SetRate(int sampleRate) override;
  // The master reverb, equaliser, chorus or compressor switched on, master saturation above 0, or
  // the master plug-in section on.
  bool On() const override;
  // Runs the chain on the master mix block (where the equaliser and compressor read); frames past
  // `frames` are silence, so a short last block is processed as a whole block.
  void Process(float* left, float* right, int frames) override;

 private:
  const TChannelControls& channels_;
};

}  // namespace sv
