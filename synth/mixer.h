#pragma once
// Block mixing: the workers' per-channel buffers of one full block become the channel mixes (strip
// volume, channel effect chain, MIDI channel gains and peaks), then the master mix (CC91 sends split
// off to the shared reverb, master chain), then either a 16-bit device block (fades, master volume,
// balance, clipping) or float blocks for the temporary output files. Runs on the sequencer or live
// thread while the workers wait.
#include <array>
#include <atomic>
#include <functional>

#include "common/records.h"
#include "synth/effects/effect_buses.h"
#include "synth/engine_state.h"
#include "synth/mix_levels.h"
#include "synth/workers.h"

namespace sv {

class TOutputFiles;
class TVSTBusList;
class TVSTPlugin;

constexpr int kBlockSize = kBlockFrames;
constexpr float kInv32767 = 0.00003051850947599719f;

// One block per MIDI channel at 16-bit scale; after MixChannelsToMaster row 0 is the master mix.
extern std::array<TStdSingleOutBuffer, kMidiChannels> MixBufL, MixBufR;

// The device output's fade state; the sequencer sets it up before a run.
struct TFadeState {
  float FadeGain = 1;
  float FadeInStep = 0;
  int FadeInSamples = 0;
  float FadeOutStep = 0;
  int FadeOutSamples = 0;
  bool FadingOut = false;
};
extern TFadeState Fades;

// Saturation amount of a bus (-1 master, 0..15): above 0 switches it on, a negative value is the
// stored amount while off. The windows reach it through TEngine::Loudness and SetLoudness.
std::atomic<float>& Loudness(int bus);

// Saturation of both blocks in place; the amount is limited to 0..kMaxLoudness first, so no stored
// value can divide by zero or invert the signal.
void Saturate(float* left, float* right, int frames, float amount);
// Tests: the mixer's program-wide state as at program start: empty rows that no block has marked
// silent, no peaks, no fade, every bus's loudness at its default.
void ResetMixerForTesting();

void PrepareEffectChains();
// Each step reads the channel controls it is given (strip volumes, mutes, switches, master values).
// The channel steps of a full block share the workers (ChannelBlocksShared): each channel is
// summed, run through its chain and gained on whichever thread takes it, while the workers wait
// for their next piece.
void MixWorkerBuffers(const TChannelControls& channels);
// files: the render's output slots when writing files (channel files are appended), else nullptr.
void ApplyChannelGains(const TChannelControls& channels, TOutputFiles* files);
// Both of the above in one pass over the workers, each channel mixed then gained.
void MixChannelBlocks(const TChannelControls& channels, TOutputFiles* files);
// The same steps split around a block's last piece: the job (taken fresh for every block) has each
// worker add its own buffers into the channel rows right after its share of the piece; then, on
// the mixing thread, FinishChannelBlocks runs the channel chains and gains and writes the channel
// files.
TWorkerJob ChannelBlocksJob(const TChannelControls& channels);
void FinishChannelBlocks(const TChannelControls& channels, TOutputFiles* files);
// Whether the channel steps and the master sum are handed to the workers: only while some
// channel runs its chain (gains and sums alone cost less than the hand-over); else the mixing
// thread does them alone.
bool ChannelBlocksShared(const TChannelControls& channels);
void MixChannelsToMaster(const TChannelControls& channels);
// The master chain on row 0 of the mix buffers (the master mix), in the mixer's order; also the MP3
// player's effects.
void ApplyMasterChain(const TChannelControls& channels);

// Fills one 16-bit block from the master mix with fades, master volume and balance; sets the peaks.
void FillOutputBlock(const TChannelControls& channels, TShortStereoSample* out);
// The file path's final step: master volume and balance on the master mix, the peaks, and the
// block appended to the mix's temporary file. False when it could not be written.
bool WriteMasterFileBlock(const TChannelControls& channels, TOutputFiles& files);

// A bus's plug-in chain on two blocks at 16-bit scale (plug-ins see plus/minus 1).
void ApplyVstChain(const TVSTBusList& list, float* left, float* right);
void ApplyChannelVstChain(int chnl);
void ApplyMasterVstChain(float* left, float* right);
void RunVstEffect(TVSTPlugin& p);

// The tail rule: runs passes (each returns its mean level) until pass 100, or a pass numbered 6 or
// higher below 0.0002; returns the number of passes run.
int RunTailPasses(const std::function<float()>& pass);
void FlushMasterVstTails();
void FlushChannelVstTails();

}  // namespace sv
