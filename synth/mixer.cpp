#include "synth/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "song/channel_tables.h"
#include "synth/controllers.h"
#include "synth/effects/chorus.h"
#include "synth/effects/compressor.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"
#include "synth/engine_state.h"
#include "synth/output/output_files.h"
#include "synth/output/pcm_convert.h"
#include "synth/synth_tables.h"
#include "synth/vst/vst_host.h"
#include "synth/workers.h"

namespace sv {

std::array<TStdSingleOutBuffer, kMidiChannels> MixBufL{}, MixBufR{};
std::atomic<float> PeakL{0}, PeakR{0}, FileMaxL{0}, FileMaxR{0};
std::array<TPeakPair, kMidiChannels> ChnlPeakLevels{};
TFadeState Fades;

namespace {

// The channel controls of the block being mixed. The channel steps run as plain functions on
// whichever threads take them (RunTasks carries no context): each entry point below sets it before
// they run.
const TChannelControls* MixChannels = nullptr;

// Off, with the panels' smallest amount.
struct TLoudnessValue {
  std::atomic<float> v{-0.1f};
};
std::array<TLoudnessValue, kNumBuses> LoudnessValues{};

// The plug-ins' blocks at plus/minus 1 scale (one mixing thread runs at a time, but live mode and
// the sequencer are different threads).
thread_local std::array<float, kBlockSize> VstBlockL, VstBlockR;
thread_local float* VstBufferPtrs[2] = {nullptr, nullptr};

void AdvanceRamp(TControllerRamp& r) {
  if (!r.Active) return;
  r.Value -= r.Step;
  if (r.Value < 0) {
    r.Value = 0;
    r.Active = false;
  } else if (r.Count == r.Steps) {
    r.Active = false;
  } else {
    ++r.Count;
  }
}

void AdvancePanRamp(TPanRamp& r) {
  if (!r.Active) return;
  r.Pan -= r.Step;
  r.LGain = 0.5f - r.Pan;
  r.RGain = 1 - r.LGain;
  if (r.Count == r.Steps)
    r.Active = false;
  else
    ++r.Count;
}

// A pan offset d (positive to the right) moved onto the block's gains.
void ShiftPan(float& l, float& r, float d) {
  if (d < 0) {
    l = std::min(l - d, 1.0f);
    r = 1 - l;
  } else if (d > 0) {
    r = std::min(r + d, 1.0f);
    l = 1 - r;
  }
}

// A sample that is not a number (a misbehaving plug-in) is silence for the peaks and the output.
float FiniteOrZero(float x) { return std::isfinite(x) ? x : 0.0f; }

// mix += g * buf over frames from..to-1 of a block (widened to whole groups of four), then buf = 0
// there; four lanes at a time where the compiler would not.
void AddScaledAndClear(float* __restrict mix, float* __restrict buf, float g, int from = 0, int to = kBlockSize) {
  static_assert(kBlockSize % 4 == 0);
  from &= ~3;
  to = std::min((to + 3) & ~3, kBlockSize);
#if defined(__SSE2__)
  const __m128 gain = _mm_set1_ps(g);
  const __m128 zero = _mm_setzero_ps();
  for (int k = from; k < to; k += 4) {
    _mm_storeu_ps(mix + k, _mm_add_ps(_mm_loadu_ps(mix + k), _mm_mul_ps(gain, _mm_loadu_ps(buf + k))));
    _mm_storeu_ps(buf + k, zero);
  }
#else
  for (int k = from; k < to; ++k) {
    mix[k] += g * buf[k];
    buf[k] = 0;
  }
#endif
}

void ClearChannelOnWorkers(int chnl) {
  for (auto& w : Workers) {
    if (!w) continue;
    w->chnlBufL[chnl].fill(0);
    w->chnlBufR[chnl].fill(0);
  }
}

// The stages of a channel's chain, in order: whether one is switched on, and its processing of the
// channel's rows.
struct TChainStage {
  bool (*on)(const TChannelControls& channels, int c);
  void (*run)(int c, float* l, float* r);
};
const TChainStage kChannelChain[] = {
    {[](const TChannelControls& ch, int c) -> bool { return !ch.UseMIDIReverb && MVerbs(c).Enabled; },
     [](int c, float* l, float* r) { MVerbs(c).Process(l, r, kBlockSize); }},
    {[](const TChannelControls&, int c) -> bool { return Equalizers(c).Enabled; },
     [](int c, float*, float*) { Equalizers(c).Process(MixBufL[c], MixBufR[c], kBlockSize); }},
    {[](const TChannelControls& ch, int) -> bool { return ch.UseMIDIChorus; },
     [](int c, float* l, float* r) { MidiChorusEngines(c).processBuf(l, r, kBlockSize); }},
    {[](const TChannelControls&, int c) -> bool { return ChorusEngines(c).Enabled; },
     [](int c, float* l, float* r) { ChorusEngines(c).processBuf(l, r, kBlockSize); }},
    {[](const TChannelControls&, int c) -> bool { return Loudness(c) > 0; },
     [](int c, float* l, float* r) {
       const float loud = Loudness(c);  // the panel may switch it off meanwhile
       if (loud > 0) Saturate(l, r, kBlockSize, loud);
     }},
    {[](const TChannelControls&, int c) -> bool { return Compressors(c).Enabled; },
     [](int c, float*, float*) { CompressorProcess(Compressors(c), kBlockSize); }},
    {[](const TChannelControls& ch, int c) -> bool {
       return ch.ChnlStrips[c].VSTEffsenabled && ChnlVSTEffects(c).AnyEnabled();
     },
     [](int c, float*, float*) { ApplyChannelVstChain(c); }},
};

bool ChannelChainOn(const TChannelControls& channels, int c) {
  for (const TChainStage& stage : kChannelChain)
    if (stage.on(channels, c)) return true;
  return false;
}

void ApplyChannelChain(int i) {
  for (const TChainStage& stage : kChannelChain)
    if (stage.on(*MixChannels, i)) stage.run(i, MixBufL[i].data(), MixBufR[i].data());
}

// A muted channel, or one without a strip, is not heard: its workers' sound is thrown away.
bool ChannelDiscarded(int c) { return !MixChannels->ChannelAudible(c); }

// Channel c's worker buffers summed into its mix row with the strip volume, then its chain.
void MixWorkerChannel(int c) {
  MixBufL[c].fill(0);
  MixBufR[c].fill(0);
  if (ChannelDiscarded(c)) {
    // Discarding the workers' sound keeps a muted channel's tails from coming back on unmute.
    ClearChannelOnWorkers(c);
    return;
  }
  const float g = MixChannels->cVolume[c];
  float* __restrict mixL = MixBufL[c].data();
  float* __restrict mixR = MixBufR[c].data();
  // One pass per worker buffer, summed and cleared while it is in the cache: the buffers come
  // from the workers' cores, and a second pass to clear them cost as much as the sum.
  for (auto& w : Workers) {
    if (!w) continue;
    AddScaledAndClear(mixL, w->chnlBufL[c].data(), g);
    AddScaledAndClear(mixR, w->chnlBufR[c].data(), g);
  }
  ApplyChannelChain(c);
}

bool AnyChannelRampMoves(int c) {
  return ChnlVolumeRamp[c].Active || ChnlPressureRamp[c].Active || ChnlExpressionRamp[c].Active ||
         ChnlPanRamp[c].Active;
}

// Samples that are not 0 scaled by g; returns the largest magnitude (a NaN sample is no peak).
float ScaleNonZero(float* __restrict buf, int from, float g) {
  float peak = 0;
  int j = from;
#if defined(__SSE2__)
  const __m128 gain = _mm_set1_ps(g);
  const __m128 zero = _mm_setzero_ps();
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 peaks = zero;
  for (; j % 4 != 0 && j < kBlockSize; ++j) {
    if (buf[j] != 0) {
      buf[j] = g * buf[j];
      peak = std::max(peak, std::fabs(buf[j]));
    }
  }
  for (; j < kBlockSize; j += 4) {
    const __m128 x = _mm_loadu_ps(buf + j);
    const __m128 keep = _mm_cmpneq_ps(x, zero);  // true for NaN too, as in the scalar form
    const __m128 y = _mm_or_ps(_mm_and_ps(keep, _mm_mul_ps(gain, x)), _mm_andnot_ps(keep, x));
    _mm_storeu_ps(buf + j, y);
    peaks = _mm_max_ps(_mm_and_ps(y, absMask), peaks);  // a NaN lane keeps the old peak
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, peaks);
  for (float p : lanes) peak = std::max(peak, p);
#else
  for (; j < kBlockSize; ++j) {
    if (buf[j] != 0) {
      buf[j] = g * buf[j];
      peak = std::max(peak, std::fabs(buf[j]));
    }
  }
#endif
  return peak;
}

// Rows of this block known to hold silence that no gain changes: the master sum passes them by.
std::array<bool, kMidiChannels> RowSilent{};

// The MIDI channel gains of channel c (volume, expression, pressure, pan) and its peaks.
void ApplyChannelGain(int c) {
  RowSilent[c] = false;
  float L = ChnlPanRamp[c].LGain, R = ChnlPanRamp[c].RGain;
  ShiftPan(L, R, ChnlPanOffset[c].load(std::memory_order_relaxed) / 64.0f);
  ShiftPan(L, R, MixChannels->ChnlPanShift[c]);
  float peakL = 0, peakR = 0;
  const float rowVolume = ChnlVolFactor[c].load(std::memory_order_relaxed);  // the same for the whole block
  float* bl = MixBufL[c].data();
  float* br = MixBufR[c].data();
  int j = 0;
  // Frame by frame while a ramp moves; once all stand still the gain is the same for the rest.
  for (; j < kBlockSize && AnyChannelRampMoves(c); ++j) {
    const float t = ChnlVolumeRamp[c].Value * rowVolume * ChnlPressureRamp[c].Value *
                    ChnlExpressionRamp[c].Value;
    if (bl[j] != 0) {
      bl[j] = t * L * bl[j];
      peakL = std::max(peakL, std::fabs(bl[j]));
    }
    if (br[j] != 0) {
      br[j] = t * R * br[j];
      peakR = std::max(peakR, std::fabs(br[j]));
    }
    AdvanceRamp(ChnlVolumeRamp[c]);
    AdvanceRamp(ChnlPressureRamp[c]);
    AdvanceRamp(ChnlExpressionRamp[c]);
    AdvancePanRamp(ChnlPanRamp[c]);
  }
  if (j < kBlockSize) {
    const float t = ChnlVolumeRamp[c].Value * rowVolume * ChnlPressureRamp[c].Value *
                    ChnlExpressionRamp[c].Value;
    peakL = std::max(peakL, ScaleNonZero(bl, j, t * L));
    peakR = std::max(peakR, ScaleNonZero(br, j, t * R));
  }
  ChnlPeakLevels[c].L = peakL;
  ChnlPeakLevels[c].R = peakR;
}

void MixAndGainChannel(int c) {
  MixWorkerChannel(c);
  ApplyChannelGain(c);
}

bool AnyChannelChainOn(const TChannelControls& channels) {
  for (int c = 0; c < kMidiChannels; ++c)
    if (ChannelChainOn(channels, c)) return true;
  return false;
}

// The channels are independent up to the master mix: whichever threads run take them one at a
// time, so the channel chains run side by side. Gains alone cost less than handing them out.
template <void (*Step)(int)>
void RunOnChannels() {
  RunTasks(kMidiChannels, [](int, int c) { Step(c); }, AnyChannelChainOn(*MixChannels));
}

// A full block's rows are summed by the slots themselves, each thread adding its own buffers as
// soon as it has no more of the last piece to take, while the others still render: the buffers are
// in its own cache, and no thread waits for another (the caller adds those of a slot whose thread
// took no part). A row begun by no slot is silence.
std::array<std::atomic_flag, kMidiChannels> RowLocks;
std::array<bool, kMidiChannels> RowBegun;  // guarded by the row's lock

void AddOwnBuffersToRows(int tid) {
  TPlayNotesV2& w = *Workers[tid];
  std::array<TFrameSpan, kMidiChannels> spans;
  // A channel not named is silent: nothing to add or clear.
  uint32_t pending = w.TakeWrittenChannels(spans) & ((1u << kMidiChannels) - 1);
  for (int c = 0; c < kMidiChannels; ++c) {
    if ((pending & (1u << c)) == 0 || !ChannelDiscarded(c)) continue;
    w.chnlBufL[c].fill(0);
    w.chnlBufR[c].fill(0);
    pending &= ~(1u << c);
  }
  // A row another thread is adding to is left for later: the threads finishing together would
  // otherwise queue behind each other row after row. Each begins at a row of its own.
  for (int c = (tid * 2) % kMidiChannels; pending != 0; c = (c + 1) % kMidiChannels) {
    if ((pending & (1u << c)) == 0) continue;
    if (RowLocks[c].test_and_set(std::memory_order_acquire)) {
      if (pending == (1u << c)) {
#if defined(__SSE2__)
        _mm_pause();
#endif
      }
      continue;
    }
    pending &= ~(1u << c);
    if (!RowBegun[c]) {
      RowBegun[c] = true;
      MixBufL[c].fill(0);
      MixBufR[c].fill(0);
    }
    // Frames outside the span hold silence: adding them would change nothing.
    const TFrameSpan span = spans[c];
    const float g = MixChannels->cVolume[c];
    AddScaledAndClear(MixBufL[c].data(), w.chnlBufL[c].data(), g, span.From, span.To);
    AddScaledAndClear(MixBufR[c].data(), w.chnlBufR[c].data(), g, span.From, span.To);
    RowLocks[c].clear(std::memory_order_release);
  }
}

// Channel files are written here, on the mixing thread, in channel order.
void AppendChannelFiles(TOutputFiles* files) {
  if (files == nullptr || !files->Options.SaveChannels) return;
  for (int c = 0; c < kMidiChannels; ++c) {
    if (TRawOutStream* raw = files->RawOut(c, false)) {
      raw->Append(MixBufL[c].data(), kBlockSize);
      raw->Append(MixBufR[c].data(), kBlockSize);
    }
  }
}

// Runs a bus's enabled plug-ins on silence until the tail dies out, then switches the plug-ins
// (all of them, or only the enabled ones) off. Exceptions end the flush of this bus.
void FlushVstTails(const TVSTBusList& list, bool allPlugins) {
  if (!list.AnyEnabled()) return;
  try {
    std::array<float, kBlockSize> l, r;
    RunTailPasses([&] {
      l.fill(0);
      r.fill(0);
      list.ForEach([&](TVSTPlugin& p) {
        if (p.Enabled) p.ProcessInPlace(l.data(), r.data(), kBlockSize);
      });
      double sum = 0;
      for (int k = 0; k < kBlockSize; ++k) sum += std::fabs(l[k]) + std::fabs(r[k]);
      return static_cast<float>(sum / kBlockSize);
    });
    list.ForEach([&](TVSTPlugin& p) {
      if (!allPlugins && !p.Enabled) return;
      p.MainsChanged(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      p.EditIdle();
    });
  } catch (...) {
  }
}

}  // namespace

void ApplyMasterChain(const TChannelControls& channels) {
  float* l = MixBufL[0].data();
  float* r = MixBufR[0].data();
  if (MVerbs(kMasterBus).Enabled) MVerbs(kMasterBus).Process(l, r, kBlockSize);
  if (Equalizers(kMasterBus).Enabled) Equalizers(kMasterBus).Process(MixBufL[0], MixBufR[0], kBlockSize);
  if (ChorusEngines(kMasterBus).Enabled) ChorusEngines(kMasterBus).processBuf(l, r, kBlockSize);
  const float loud = Loudness(kMasterBus);
  if (loud > 0) Saturate(l, r, kBlockSize, loud);
  if (Compressors(kMasterBus).Enabled) CompressorProcess(Compressors(kMasterBus), kBlockSize);
  if (channels.MasterVSTEnabled) ApplyMasterVstChain(l, r);
}

std::atomic<float>& Loudness(int bus) { return LoudnessValues[BusSlot(bus)].v; }

void Saturate(float* left, float* right, int frames, float amount) {
  const float a = std::clamp(amount, 0.0f, kMaxLoudness);
  const float s = a + 0.2f;
  const float k = 2 * s / (1 - s);
  for (float* side : {left, right}) {
    for (int j = 0; j < frames; ++j) {
      const float x = side[j] * kInv32767;
      side[j] = (1 + k) * x / (1 + k * std::fabs(x)) * 32767.0f;
    }
  }
}

void PrepareEffectChains() {
  const int rate = SampleRate;
  SendReverb().Reset();
  for (int i = kMasterBus; i < kMidiChannels; ++i) {
    MVerbs(i).Reset();
    Equalizers(i).CreateBands(rate);  // keeps the stored gains
    MVerbs(i).SetRate(rate);
    MVerbs(i).Reset();
    CompressorSetup(Compressors(i), rate, kBlockSize);
    if (i >= 0) {
      Compressors(i).InputL = MixBufL[i].data();
      Compressors(i).InputR = MixBufR[i].data();
      MidiChorusEngines(i).Init(rate);
    }
    ChorusEngines(i).Init(rate);
  }
  Compressors(kMasterBus).InputL = MixBufL[0].data();
  Compressors(kMasterBus).InputR = MixBufR[0].data();
}

void MixWorkerBuffers(const TChannelControls& channels) {
  MixChannels = &channels;
  RunOnChannels<MixWorkerChannel>();
}

void ApplyChannelGains(const TChannelControls& channels, TOutputFiles* files) {
  MixChannels = &channels;
  RunOnChannels<ApplyChannelGain>();
  AppendChannelFiles(files);
}

void MixChannelBlocks(const TChannelControls& channels, TOutputFiles* files) {
  MixChannels = &channels;
  RunOnChannels<MixAndGainChannel>();
  AppendChannelFiles(files);
}

TWorkerJob ChannelBlocksJob(const TChannelControls& channels) {
  MixChannels = &channels;
  RowBegun.fill(false);
  return AddOwnBuffersToRows;
}

namespace {

// The channel chains and gains of a full block whose rows the slots have summed.
void FinishChannelBlock(int c) {
  const bool discarded = ChannelDiscarded(c);
  if (discarded || !RowBegun[c]) {
    MixBufL[c].fill(0);
    MixBufR[c].fill(0);
    // Silence that no chain turns into sound and no ramp moves through stays as it is.
    if ((discarded || !ChannelChainOn(*MixChannels, c)) && !AnyChannelRampMoves(c)) {
      ChnlPeakLevels[c].L = ChnlPeakLevels[c].R = 0;
      RowSilent[c] = true;
      return;
    }
  }
  if (!discarded) ApplyChannelChain(c);
  ApplyChannelGain(c);
}

}  // namespace

bool ChannelBlocksShared(const TChannelControls& channels) { return AnyChannelChainOn(channels); }

void FinishChannelBlocks(const TChannelControls& channels, TOutputFiles* files) {
  MixChannels = &channels;
  RunOnChannels<FinishChannelBlock>();
  AppendChannelFiles(files);
}

namespace {

// The master sum in stretches of frames that the running threads take one at a time; each frame
// still adds the channels in order 0..15. The CC91 sends collect beside it.
constexpr int kMasterStretch = 256;
std::array<float, kBlockSize> SendL, SendR;
bool MidiReverbThisBlock = false;

void SumMasterStretch(int, int k) {
  const int from = k * kMasterStretch;
  std::array<float, kMasterStretch> sumL{}, sumR{};
  float* __restrict sendL = SendL.data() + from;
  float* __restrict sendR = SendR.data() + from;
  std::fill_n(sendL, kMasterStretch, 0.0f);
  std::fill_n(sendR, kMasterStretch, 0.0f);
  for (int c = 0; c < kMidiChannels; ++c) {
    if (RowSilent[c]) continue;
    const float* __restrict l = MixBufL[c].data() + from;
    const float* __restrict r = MixBufR[c].data() + from;
    const float a = ChnlReverbLevel[c];
    if (MidiReverbThisBlock && a > 0) {
      const float dry = 1 - a;
      for (int i = 0; i < kMasterStretch; ++i) {
        sendL[i] += a * l[i];
        sendR[i] += a * r[i];
        sumL[i] += dry * l[i];
        sumR[i] += dry * r[i];
      }
    } else {
      for (int i = 0; i < kMasterStretch; ++i) {
        sumL[i] += l[i];
        sumR[i] += r[i];
      }
    }
  }
  std::copy(sumL.begin(), sumL.end(), MixBufL[0].begin() + from);
  std::copy(sumR.begin(), sumR.end(), MixBufR[0].begin() + from);
}

}  // namespace

void MixChannelsToMaster(const TChannelControls& channels) {
  static_assert(kBlockSize % kMasterStretch == 0);
  MidiReverbThisBlock = channels.UseMIDIReverb;
  RunTasks(kBlockSize / kMasterStretch, SumMasterStretch, ChannelBlocksShared(channels));
  if (MidiReverbThisBlock) {
    SendReverb().Process(SendL.data(), SendR.data(), kBlockSize);
    for (int i = 0; i < kBlockSize; ++i) {
      MixBufL[0][i] += SendL[i];
      MixBufR[0][i] += SendR[i];
    }
  }
  ApplyMasterChain(channels);
}

void FillOutputBlock(const TChannelControls& channels, TShortStereoSample* out) {
  const float v = channels.MasterVolume, gl = v * channels.BalanceL, gr = v * channels.BalanceR;
  float peakL = 0, peakR = 0;
  TFadeState& fd = Fades;
  for (int i = 0; i < kBlockSize; ++i) {
    const float f = fd.FadeGain;
    if (fd.FadeInSamples > 0) {
      --fd.FadeInSamples;
      fd.FadeGain = f + fd.FadeInStep;
    } else if (fd.FadingOut && fd.FadeOutSamples > 0) {
      --fd.FadeOutSamples;
      fd.FadeGain = f - fd.FadeOutStep;
      if (fd.FadeGain < 0) {
        fd.FadeGain = 0;
        fd.FadingOut = false;
      }
    }
    const float left = FiniteOrZero(f * MixBufL[0][i] * gl);
    const float right = FiniteOrZero(f * MixBufR[0][i] * gr);
    peakL = std::max(peakL, std::fabs(left));
    peakR = std::max(peakR, std::fabs(right));
    out[i].Le = ToPcm16(left);
    out[i].Ri = ToPcm16(right);
  }
  PeakL = peakL;
  PeakR = peakR;
  FileMaxL = std::max(FileMaxL.load(), peakL);
  FileMaxR = std::max(FileMaxR.load(), peakR);
}

bool WriteMasterFileBlock(const TChannelControls& channels, TOutputFiles& files) {
  const float v = channels.MasterVolume, gl = v * channels.BalanceL, gr = v * channels.BalanceR;
  float peakL = 0, peakR = 0;
  for (int i = 0; i < kBlockSize; ++i) {
    MixBufL[0][i] = FiniteOrZero(MixBufL[0][i] * gl);
    MixBufR[0][i] = FiniteOrZero(MixBufR[0][i] * gr);
    peakL = std::max(peakL, std::fabs(MixBufL[0][i]));
    peakR = std::max(peakR, std::fabs(MixBufR[0][i]));
  }
  PeakL = peakL;
  PeakR = peakR;
  FileMaxL = std::max(FileMaxL.load(), peakL);
  FileMaxR = std::max(FileMaxR.load(), peakR);
  TRawOutStream* raw = files.RawOut(kMasterBus, true);
  return raw != nullptr && raw->Append(MixBufL[0].data(), kBlockSize) && raw->Append(MixBufR[0].data(), kBlockSize);
}

void RunVstEffect(TVSTPlugin& p) { p.ProcessInPlace(VstBufferPtrs[0], VstBufferPtrs[1], kBlockSize); }

void ApplyVstChain(const TVSTBusList& list, float* left, float* right) {
  if (!list.AnyEnabled()) return;
  for (int k = 0; k < kBlockSize; ++k) {
    VstBlockL[k] = left[k] * kInv32767;
    VstBlockR[k] = right[k] * kInv32767;
  }
  VstBufferPtrs[0] = VstBlockL.data();
  VstBufferPtrs[1] = VstBlockR.data();
  // The GUI may add or remove plug-ins meanwhile: the list stays locked for the whole walk.
  list.ForEach([](TVSTPlugin& p) {
    if (p.Enabled) RunVstEffect(p);
  });
  for (int k = 0; k < kBlockSize; ++k) {
    left[k] = VstBlockL[k] * 32767.0f;
    right[k] = VstBlockR[k] * 32767.0f;
  }
}

void ApplyChannelVstChain(int chnl) { ApplyVstChain(ChnlVSTEffects(chnl), MixBufL[chnl].data(), MixBufR[chnl].data()); }

void ApplyMasterVstChain(float* left, float* right) { ApplyVstChain(ChnlVSTEffects(kMasterBus), left, right); }

int RunTailPasses(const std::function<float()>& pass) {
  for (int n = 0;; ++n) {
    const float mean = pass();
    if (n >= 100 || (n >= 6 && mean < 0.0002f)) return n + 1;
  }
}

void FlushMasterVstTails() { FlushVstTails(ChnlVSTEffects(kMasterBus), false); }

void FlushChannelVstTails() {
  for (int c = 0; c < kMidiChannels; ++c) FlushVstTails(ChnlVSTEffects(c), true);
}

void ResetMixerForTesting() {
  for (int c = 0; c < kMidiChannels; ++c) {
    MixBufL[c].fill(0);
    MixBufR[c].fill(0);
  }
  RowSilent.fill(false);
  RowBegun.fill(false);
  for (TPeakPair& p : ChnlPeakLevels) p.L = p.R = 0;
  PeakL = PeakR = FileMaxL = FileMaxR = 0;
  Fades = {};
  for (TLoudnessValue& l : LoudnessValues) RenewInPlace(l);
}

}  // namespace sv
