/*
 * Runs MP3 blocks through the mixer's master bus by borrowing its first mix block. The player
 * calls SetRate before any Process, because it prepares the effects for the rate and points the
 * compressor at that block. On lets the player skip the work when nothing is enabled.
 */
#include "synth/mp3_master_effects.h"

#include <algorithm>

#include "synth/effects/chorus.h"
#include "synth/effects/compressor.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"
#include "synth/mixer.h"

namespace sv {

void TMP3MasterEffects::SetRate(int sampleRate) {
  SendReverb().Reset();
  TMVerb& verb = MVerbs(kMasterBus);
  verb.Reset();
  Equalizers(kMasterBus).CreateBands(sampleRate);  // keeps the stored gains
  verb.SetRate(sampleRate);
  verb.Reset();
  TCompressorState& comp = Compressors(kMasterBus);
  CompressorSetup(comp, sampleRate, kBlockSize);
  comp.InputL = MixBufL[0].data();
  comp.InputR = MixBufR[0].data();
  ChorusEngines(kMasterBus).Init(sampleRate);
}

bool TMP3MasterEffects::On() const {
  return MVerbs(kMasterBus).Enabled || Equalizers(kMasterBus).Enabled || ChorusEngines(kMasterBus).Enabled ||
         Compressors(kMasterBus).Enabled || Loudness(kMasterBus) > 0 || channels_.MasterVSTEnabled;
}

void TMP3MasterEffects::Process(float* left, float* right, int frames) {
  // Only n frames are copied back, so with 904 frames in a 2048-frame block an effect tail after
  // them is not returned.
  const int n = std::clamp(frames, 0, kBlockSize);
  TStdSingleOutBuffer& l = MixBufL[0];
  TStdSingleOutBuffer& r = MixBufR[0];
  std::copy_n(left, n, l.begin());
  std::copy_n(right, n, r.begin());
  std::fill(l.begin() + n, l.end(), 0.0f);
  std::fill(r.begin() + n, r.end(), 0.0f);
  ApplyMasterChain(channels_);
  std::copy_n(l.begin(), n, left);
  std::copy_n(r.begin(), n, right);
}

}  // namespace sv
