/*
 * Adds reverb to a stereo block in place. Each side is band-limited, their mean runs through four
 * allpasses in a row, and the result feeds a tank of two halves, each of which also receives the
 * other's last output; taps inside the tank, with early reflections, form the wet signal. Buffer
 * lengths are fractions of the sample rate, inside the tank also of Size, so a new rate or size
 * refills them with silence. While audio runs, ChangeProgram only stores the number and a flag,
 * and Process applies the program before its next block.
 */
#include "synth/effects/mverb.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "common/rounding.h"
#include "synth/effects/effect_buses.h"

namespace sv {

// ---- state-variable filter ----

namespace {
constexpr float kMaxCoefficient = 0.8f;
}

TStateVariable::TStateVariable(int sampleRate) {
  SetSampleRate(sampleRate);
}

void TStateVariable::Reset() {
  flow = 0;
  fband = 0;
}

void TStateVariable::SetResonance(float r) { q = 2 - 2 * r; }

void TStateVariable::SetSampleRate(int rate) {
  // Process makes four passes per input sample, so the filter runs at four times the rate.
  fsampleRate = 4.0f * static_cast<float>(rate);
  UpdateCoefficient();
}

void TStateVariable::SetFrequency(float frequency) {
  ffrequency = frequency;
  UpdateCoefficient();
}

void TStateVariable::UpdateCoefficient() {
  // At 44100 Hz the widest setting gives 2 x sin(pi x 18500 / 176400) = 0.647; at 32000 Hz it
  // would be 0.877 and is capped below.
  f = fsampleRate > 0 ? static_cast<float>(2.0 * std::sin(std::numbers::pi * ffrequency / fsampleRate)) : 0.0f;
  // With q = 2 the filter is stable only for f below 2 x (sqrt(2) - 1), about 0.83. The widest
  // setting (18500 Hz) reaches that below about 35 kHz (MP3 files at 32 kHz and less), where it
  // would ring up to infinity; 44.1 kHz and above never come near the cap.
  f = std::min(f, kMaxCoefficient);
}

float TStateVariable::Process(float input) {
  for (int pass = 0; pass < 4; ++pass) {
    // The tiny offset keeps the loop out of denormals on silence.
    flow = static_cast<float>(static_cast<double>(flow) + static_cast<double>(f * fband) + 1e-25);
    const float high = input - flow - q * fband;
    fband = fband + f * high;
  }
  return flow;
}

// ---- delay elements ----

template <int N>
void TTapBuffer<N>::SetBufferSize(float value) {
  // A negative size becomes 0, and the Pass methods then return 0. The refill also clears the
  // sound and the taps go back to 0, so taps have to be set after the size.
  fBufferSize = std::max(RoundHalfEven(value), 0);
  buffer.assign(static_cast<std::size_t>(fBufferSize), 0.0f);
  fIndex.fill(0);
}

template <int N>
void TTapBuffer<N>::Clear() {
  std::fill(buffer.begin(), buffer.end(), 0.0f);
}

template <int N>
void TTapBuffer<N>::SetTaps(const std::array<float, N - 1>& taps) {
  // All positions move together, so a tap keeps its distance ahead of the cell being read and
  // written. In a line of 100 cells, the cell 30 ahead was written 70 calls ago.
  fIndex[0] = 0;
  for (std::size_t k = 0; k < taps.size(); ++k)
    fIndex[k + 1] = std::clamp(RoundHalfEven(taps[k]), 0, std::max(fBufferSize - 1, 0));
}

template <int N>
void TTapBuffer<N>::Advance() {
  for (int& i : fIndex)
    if (++i >= fBufferSize) i = 0;
}

template <int N>
float TTapBuffer<N>::PassAllpass(float input, float feedback) {
  if (fBufferSize == 0) return 0;
  float& cell = buffer[static_cast<std::size_t>(fIndex[0])];
  const float y = cell - feedback * input;
  // Stores the input plus the fed-back output. With feedback 0.75, an input of 1 on an empty line
  // gives -0.75 now and leaves 1 - 0.5625 = 0.4375 to come out one buffer length later.
  cell = input + feedback * y;
  Advance();
  return y;
}

template <int N>
float TTapBuffer<N>::PassDelay(float input) {
  if (fBufferSize == 0) return 0;
  float& cell = buffer[static_cast<std::size_t>(fIndex[0])];
  const float y = cell;
  cell = input;
  Advance();
  return y;
}

// The member functions above are defined only in this file, so a size used elsewhere needs its
// line here to link.
template class TTapBuffer<1>;
template class TTapBuffer<3>;
template class TTapBuffer<4>;
template class TTapBuffer<7>;

float TDelayLine8Tap::BufferValues() const {
  static constexpr std::array<double, 6> kWeights{0.6, 0.4, 0.3, 0.3, 0.1, 0.1};
  double sum = 0;
  for (std::size_t k = 0; k < kWeights.size(); ++k) sum += kWeights[k] * At(static_cast<int>(k) + 1);
  return static_cast<float>(sum);
}

// ---- the reverb ----

namespace {

struct TProgram {
  float damping, bandwidth, size, mix, earlyMix;
};
// The row number is the program number. Damping, bandwidth and size are settings from 0 to 1 that
// setParameter maps to Hz and to Size.
constexpr std::array<TProgram, 6> kPrograms{{
    {0.0f, 1.0f, 0.5f, 0.15f, 0.75f},
    {0.0f, 1.0f, 0.25f, 0.35f, 0.75f},
    {0.9f, 0.1f, 0.7f, 0.5f, 0.5f},
    {0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
    {0.0f, 1.0f, 1.0f, 0.4f, 0.75f},
    {0.0f, 1.0f, 1.0f, 0.5f, 0.75f},
}};

// Fractions of the rate (allpasses, early reflections) or of rate x Size (the tank).
constexpr std::array<double, 4> kAllpassSizes{0.0048, 0.0036, 0.0127, 0.0093};
constexpr std::array<float, 4> kAllpassFeedback{0.75f, 0.75f, 0.625f, 0.625f};
constexpr std::array<double, 4> kFourTapSizes{0.02, 0.06, 0.03, 0.089};
constexpr std::array<std::array<double, 2>, 4> kFourTapTaps{{{0, 0}, {0.006, 0.041}, {0, 0}, {0.031, 0.011}}};
constexpr std::array<double, 4> kDelaySizes{0.15, 0.12, 0.14, 0.11};
constexpr std::array<std::array<double, 3>, 4> kDelayTaps{
    {{0.067, 0.011, 0.121}, {0.036, 0.089, 0}, {0.0089, 0.099, 0}, {0.067, 0.0041, 0}}};
constexpr double kEarlySizeL = 0.089, kEarlySizeR = 0.069;
constexpr std::array<double, 6> kEarlyTapsL{0.0199, 0.0219, 0.0354, 0.0389, 0.0414, 0.0692};
constexpr std::array<double, 6> kEarlyTapsR{0.0099, 0.011, 0.0182, 0.0189, 0.0213, 0.0431};

float Scaled(double base, double fraction) { return static_cast<float>(base * fraction); }

template <std::size_t N>
std::array<float, N> ScaledTaps(double base, const std::array<double, N>& fractions) {
  std::array<float, N> taps{};
  for (std::size_t k = 0; k < N; ++k) taps[k] = Scaled(base, fractions[k]);
  return taps;
}

}  // namespace

TMVerb::TMVerb() {
  Reset();
  SelectProgram(0);
}

void TMVerb::SetRate(int sampleRate) {
  SampleRate = sampleRate;
  Reset();  // gives the filters the rate too
}

void TMVerb::Reset() {
  const double r = SampleRate;
  PreviousLeftTank = 0;
  PreviousRightTank = 0;
  for (TStateVariable* filter : {&bandwidthFilter0, &bandwidthFilter1, &damping0, &damping1}) {
    filter->SetSampleRate(SampleRate);
    filter->Reset();
  }
  for (std::size_t k = 0; k < Allpass.size(); ++k) {
    Allpass[k].SetBufferSize(Scaled(r, kAllpassSizes[k]));
    Allpass[k].fFeedback = kAllpassFeedback[k];
  }
  // Room for the largest Size, so that a size or program change on the audio thread reuses it.
  for (std::size_t k = 0; k < 4; ++k) {
    // setParameter keeps Size at 1 or below, so rate x fraction is the longest buffer; the first
    // delay line reserves 6615 + 1 cells at 44100 Hz.
    allpassFourTap[k].Reserve(RoundHalfEven(r * kFourTapSizes[k]) + 1);
    staticDelayLine[k].Reserve(RoundHalfEven(r * kDelaySizes[k]) + 1);
  }
  SizeTank();
  const auto erL = ScaledTaps(r, kEarlyTapsL), erR = ScaledTaps(r, kEarlyTapsR);
  earlyReflectionsDelayL.SetBufferSize(Scaled(r, kEarlySizeL));
  earlyReflectionsDelayL.SetIndex(erL[0], erL[1], erL[2], erL[3], erL[4], erL[5]);
  earlyReflectionsDelayR.SetBufferSize(Scaled(r, kEarlySizeR));
  earlyReflectionsDelayR.SetIndex(erR[0], erR[1], erR[2], erR[3], erR[4], erR[5]);
}

void TMVerb::SizeTank() {
  const double a = static_cast<double>(SampleRate) * Size;
  for (std::size_t k = 0; k < 4; ++k) {
    allpassFourTap[k].SetBufferSize(Scaled(a, kFourTapSizes[k]));
    allpassFourTap[k].SetIndex(Scaled(a, kFourTapTaps[k][0]), Scaled(a, kFourTapTaps[k][1]));
    const auto taps = ScaledTaps(a, kDelayTaps[k]);
    // At 44100 Hz the size setting 0.5 makes Size 0.525, and the first delay line gets 0.15 x
    // 23152.5, rounded to 3473 cells.
    staticDelayLine[k].SetBufferSize(Scaled(a, kDelaySizes[k]));
    staticDelayLine[k].SetIndex(taps[0], taps[1], taps[2]);
  }
}

void TMVerb::setParameter(TParams pindex, float value) {
  if (!(value >= 0)) return;  // negative (or NaN) values are ignored
  value = std::min(value, 1.0f);
  switch (pindex) {
    case rDAMPINGFREQ:
      DampingFreq = value;
      // More damping means a lower cutoff: 0 gives 18500 Hz, 0.9 gives 1940 Hz and 1 gives 100 Hz.
      damping0.SetFrequency((1 - value) * 18400 + 100);
      damping1.SetFrequency((1 - value) * 18400 + 100);
      break;
    case rBANDWIDTHFREQ:
      BandwidthFreq = value;
      bandwidthFilter0.SetFrequency(value * 18400 + 100);
      bandwidthFilter1.SetFrequency(value * 18400 + 100);
      break;
    case rSIZE:
      Size = static_cast<float>(value * 0.95 + 0.05);
      SizeTank();
      break;
    case rMIX:
      Mix.store(value, std::memory_order_relaxed);
      break;
    case rEARLYMIX:
      EarlyMix = value;
      break;
    case rDENSITY:
    case rDECAY:
      break;
  }
}

void TMVerb::SelectProgram(int prog) {
  currProgNum.store(prog, std::memory_order_relaxed);
  ChangeProg.store(false, std::memory_order_relaxed);
  ApplyProgram(prog);
}

void TMVerb::ApplyProgram(int prog) {
  if (prog < 0 || prog >= static_cast<int>(kPrograms.size())) {
    // Mix 0 makes Process return early, so an unknown program number turns the reverb off.
    Mix.store(0, std::memory_order_relaxed);
    return;
  }
  const TProgram& p = kPrograms[static_cast<std::size_t>(prog)];
  setParameter(rDAMPINGFREQ, p.damping);
  setParameter(rBANDWIDTHFREQ, p.bandwidth);
  setParameter(rSIZE, p.size);
  // A mix of 0.15 or more survives the change; a smaller one, such as the 0 left by an unknown
  // program, gives way to the program's own.
  if (Mix.load(std::memory_order_relaxed) < 0.15f) Mix.store(p.mix, std::memory_order_relaxed);
  EarlyMix = p.earlyMix;
}

void TMVerb::SetChangeProg(int prog) {
  currProgNum.store(prog, std::memory_order_relaxed);
  // The number is stored before the flag, and release makes it visible to the thread that takes
  // the flag.
  ChangeProg.store(true, std::memory_order_release);
}

void TMVerb::ChangeProgram(int prog) {
  // Applying a program refills the tank's buffers, which must not happen while Process uses them
  // on another thread.
  if (EffectsRunning())
    SetChangeProg(prog);
  else
    SelectProgram(prog);
}

void TMVerb::Process(float* Left, float* Right, int numSamples) {
  // Taking the flag with an exchange keeps a request that arrives while this one is applied.
  if (ChangeProg.exchange(false, std::memory_order_acquire)) ApplyProgram(currProgNum.load(std::memory_order_relaxed));
  const float mix = Mix.load(std::memory_order_relaxed);
  // Stands after the flag so that a switched-off reverb still takes up a program change.
  if (!Enabled.load(std::memory_order_relaxed) || mix == 0 || currProgNum.load(std::memory_order_relaxed) < 0) return;

  const float early = 1 - EarlyMix;
  const bool withEarly = early > 0.01f;
  for (int i = 0; i < numSamples; ++i) {
    // Anything below one 16-bit step counts as silence.
    const float xL = std::fabs(Left[i]) < 1 ? 0.0f : Left[i];
    const float xR = std::fabs(Right[i]) < 1 ? 0.0f : Right[i];
    const float bL = bandwidthFilter0.Process(xL);
    const float bR = bandwidthFilter1.Process(xR);
    float s = (bL + bR) * 0.5f;
    for (TAllpass& ap : Allpass) s = ap.Process(s);

    // Each half is fed with the other's output of the previous frame; both values are replaced
    // only after the two halves have run.
    float t0 = allpassFourTap[0].Process(s + PreviousRightTank);
    t0 = staticDelayLine[0].Process(t0);
    t0 = damping0.Process(t0);
    t0 = allpassFourTap[1].Process(t0);
    t0 = staticDelayLine[1].Process(t0);
    float t1 = allpassFourTap[2].Process(s + PreviousLeftTank);
    t1 = staticDelayLine[2].Process(t1);
    t1 = damping1.Process(t1);
    t1 = allpassFourTap[3].Process(t1);
    t1 = staticDelayLine[3].Process(t1);
    PreviousLeftTank = t0 * Decay;
    PreviousRightTank = t1 * Decay;

    const auto& sdl = staticDelayLine;
    const auto& ap4 = allpassFourTap;
    // Each side adds delay taps of one half and subtracts those of the other, which makes stereo
    // out of the mono feed.
    float accL = 0.6f * (sdl[2].GetValue1() + sdl[2].GetValue2() - ap4[3].GetValue1() + sdl[3].GetValue1() -
                         sdl[0].GetValue1() - ap4[1].GetValue1() - sdl[1].GetValue1());
    float accR = 0.6f * (sdl[0].GetValue2() + sdl[0].GetValue3() - ap4[1].GetValue2() + sdl[1].GetValue2() -
                         sdl[2].GetValue3() - ap4[3].GetValue2() - sdl[3].GetValue2());
    accL *= EarlyMix;
    accR *= EarlyMix;
    if (withEarly) {
      const float erL = earlyReflectionsDelayL.Process(0.5f * bL + 0.3f * bR) + earlyReflectionsDelayL.BufferValues() +
                        0.2f * bL + 0.1f * bR;
      const float erR = earlyReflectionsDelayR.Process(0.3f * bL + 0.5f * bR) + earlyReflectionsDelayR.BufferValues() +
                        0.1f * bL + 0.2f * bR;
      accL += early * erL;
      accR += early * erR;
    }
    // Crossfades from dry to wet, then scales both. The send reverb's mix 0.6 and gain 1.4 give
    // 0.56 of the dry signal and 0.84 of the wet.
    Left[i] = (xL + mix * (accL - xL)) * Gain;
    Right[i] = (xR + mix * (accR - xR)) * Gain;
  }
}

// ---- module objects ----

namespace {
std::array<std::unique_ptr<TMVerb>, kNumBuses> gBusReverbs;
std::unique_ptr<TMVerb> gSendReverb;

TMVerb& Existing(const std::unique_ptr<TMVerb>& reverb) {
  if (!reverb) throw std::logic_error("reverbs are not created");
  return *reverb;
}
}  // namespace

void CreateReverbs() {
  // Replaces any earlier object, so references taken before this call are no longer valid.
  gSendReverb = std::make_unique<TMVerb>();
  gSendReverb->Enabled = true;
  gSendReverb->Mix = 0.6f;
  gSendReverb->Gain = 1.4f;
  for (auto& reverb : gBusReverbs) reverb = std::make_unique<TMVerb>();
}

void FreeReverbs() {
  gSendReverb.reset();
  for (auto& reverb : gBusReverbs) reverb.reset();
}

// Module initialisation: the reverbs exist from program start to program end.
const struct TReverbModule {
  TReverbModule() { CreateReverbs(); }
  // The pointers are defined above in this file, so they outlive this object and can still be
  // reset here.
  ~TReverbModule() { FreeReverbs(); }
} gReverbModule;

TMVerb& MVerbs(int bus) { return Existing(gBusReverbs[BusSlot(bus)]); }
TMVerb& SendReverb() { return Existing(gSendReverb); }

}  // namespace sv
