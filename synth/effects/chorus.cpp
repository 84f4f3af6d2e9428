/*
 * Adds a stereo chorus of two voices to a left and a right buffer in place. Each voice has one
 * modulated delay line per side, whose output passes a low pass and a DC block before it joins the
 * dry signal. Mixes and rates arrive through relaxed atomics, while setSampleRate builds the lines
 * and clears their sound. The engines for buses and MIDI channels get their defaults at program
 * start.
 */
#include "synth/effects/chorus.h"

#include <array>
#include <cmath>

#include "synth/effects/effect_buses.h"

namespace sv {

void TOnePoleLP::tick(float& sample) {
  const float c = cutoff * 0.98f;
  // p is the share of the old output that is kept: cutoff 0 passes the sample unchanged, cutoff 1
  // keeps 0.98^4, about 0.92, so a higher value means a duller sound.
  const float p = (c * c) * (c * c);
  const float y = (1 - p) * sample + p * outputs;
  outputs = y;
  sample = y;
}

void TDCBlock::tick(float& sample) {
  // A constant input cancels against the previous one, and what is left decays by a factor of
  // 0.999 a sample at cutoff 0.
  const float y = sample - inputs + (0.999f - 0.4f * cutoff) * outputs;
  outputs = y;
  inputs = sample;
  lastOutput = y;
  sample = y;
}

void TChorus1::Init(int sampleRate_, float phase, float rate_, float delayTime_) {
  rate = rate_;
  sampleRate = static_cast<float>(sampleRate_);
  sampleRate1 = sampleRate * 0.001f;
  delayTime = delayTime_ * sampleRate1;
  z1 = 0;
  lfoPhase = 2 * phase - 1;
  setLfoRate(rate_);
  lfoSign = 1;
  delayLineLength = delayTime > 0 ? 2 * static_cast<int>(std::trunc(delayTime)) : 0;
  // A new run starts from silence, not from the previous run's tail.
  delayLineStart.assign(static_cast<std::size_t>(delayLineLength), 0.0f);
  lp = TOnePoleLP{};
  delayLineEnd = delayLineLength - 1;
  writePtr = delayLineLength - 2;
  delayLineOutput = 0;
}

void TChorus1::setLfoRate(float rate_) {
  // The triangle travels 4 units a cycle, from -1 to 1 and back, so the rate is in Hz. Init has to
  // set sampleRate first, or the step is 0 and the LFO stands still.
  lfoStepSize.store(sampleRate > 0 ? 4 * rate_ / sampleRate : 0.0f, std::memory_order_relaxed);
}

float TChorus1::nextLFO() {
  if (lfoPhase >= 1)
    lfoSign = -1;
  else if (lfoPhase <= -1)
    lfoSign = 1;
  lfoPhase += lfoStepSize.load(std::memory_order_relaxed) * lfoSign;
  return lfoPhase;
}

float TChorus1::process(float sample) {
  if (delayLineLength < 2) return 0;  // not built (or a delay under one sample)
  // For a delay of 7 ms at 44100 Hz, which is 308.7 samples, the read point sweeps between about
  // 31 and 216 samples behind the write position.
  float o = (nextLFO() * 0.3f + 0.4f) * delayTime;
  // Normally 0.1..0.7 of the delay; the bound keeps a bad (negative, NaN) LFO rate inside the line.
  if (!(o >= 0)) o = 0;
  if (o > static_cast<float>(delayLineLength - 1)) o = static_cast<float>(delayLineLength - 1);
  const int whole = static_cast<int>(std::trunc(o));
  ptr = writePtr - whole;
  if (ptr < 0) ptr += delayLineLength;
  ptr2 = ptr - 1;
  if (ptr2 < 0) ptr2 += delayLineLength;
  frac = o - static_cast<float>(whole);
  const auto& buffer = delayLineStart;
  // All-pass interpolation between two neighbouring samples: frac near 1 leaves almost only the
  // older one. z1 keeps the output from before the low pass, so that filter stays out of this
  // recursion.
  const float y = buffer[static_cast<std::size_t>(ptr2)] + (1 - frac) * buffer[static_cast<std::size_t>(ptr)] -
                  (1 - frac) * z1;
  z1 = y;
  delayLineOutput = y;
  lp.tick(delayLineOutput);
  delayLineStart[static_cast<std::size_t>(writePtr)] = sample;
  if (++writePtr >= delayLineEnd) writePtr = 0;
  return delayLineOutput;
}

void TChorusEngine::setSampleRate(int sampleRate) {
  const float rate1 = lfoRate1_.load(std::memory_order_relaxed), rate2 = lfoRate2_.load(std::memory_order_relaxed);
  // Phases 1 and 0 start the two sides at opposite ends of the LFO, so one side's delay shrinks
  // while the other's grows. Init refills the lines and may reallocate them, so this must not
  // overlap processBuf on the same engine.
  chorus1L.Init(sampleRate, 1, rate1, 7);
  chorus1R.Init(sampleRate, 0, rate1, 7);
  chorus2L.Init(sampleRate, 0, rate2, 7);
  chorus2R.Init(sampleRate, 1, rate2, 7);
  for (TDCBlock* block : {&dcBlock1L, &dcBlock1R, &dcBlock2L, &dcBlock2R}) *block = TDCBlock{};
}

void TChorusEngine::setChorusMix(float mix1, float mix2) {
  Chorus1Mix.store(mix1, std::memory_order_relaxed);
  Chorus2Mix.store(mix2, std::memory_order_relaxed);
}

void TChorusEngine::setChorus1LfoRate(float rate) {
  lfoRate1_.store(rate, std::memory_order_relaxed);
  chorus1L.setLfoRate(rate);
  chorus1R.setLfoRate(rate);
}

void TChorusEngine::setChorus2LfoRate(float rate) {
  lfoRate2_.store(rate, std::memory_order_relaxed);
  chorus2L.setLfoRate(rate);
  chorus2R.setLfoRate(rate);
}

const TChorus1& TChorusEngine::Line(int voice, bool right) const {
  if (voice == 1) return right ? chorus1R : chorus1L;
  return right ? chorus2R : chorus2L;
}

void TChorusEngine::processBuf(float* sampleL, float* sampleR, int bufferSize) {
  if (!Enabled.load(std::memory_order_relaxed)) return;
  const float mix1 = Chorus1Mix.load(std::memory_order_relaxed);
  const float mix2 = Chorus2Mix.load(std::memory_order_relaxed);
  if (!(mix1 > 0) && !(mix2 > 0)) return;
  for (int i = 0; i < bufferSize; ++i) {
    float wetL = 0, wetR = 0;
    if (mix1 > 0) {
      wetL += mix1 * chorus1L.process(sampleL[i]);
      wetR += mix1 * chorus1R.process(sampleR[i]);
      dcBlock1L.tick(wetL);
      dcBlock1R.tick(wetR);
    }
    if (mix2 > 0) {
      wetL += mix2 * chorus2L.process(sampleL[i]);
      wetR += mix2 * chorus2R.process(sampleR[i]);
      dcBlock2L.tick(wetL);
      dcBlock2R.tick(wetR);
    }
    sampleL[i] += 1.4f * wetL;
    sampleR[i] += 1.4f * wetR;
  }
}

namespace {
std::array<TChorusEngine, kNumBuses> gBusChoruses;
std::array<TChorusEngine, kMidiChannels> gMidiChoruses;

void Defaults(TChorusEngine& engine, bool enabled, float mix2) {
  RenewInPlace(engine);
  engine.Enabled = enabled;
  engine.Chorus1Mix = 0.5f;
  engine.Chorus2Mix = mix2;
  // The rates shown are the rates the lines play: a chorus, not a vibrato, until a rate is chosen.
  engine.Chorus1Fq = kChorus1InitRate;
  engine.Chorus2Fq = kChorus2InitRate;
}
}  // namespace

void InitChorusEngines() {
  for (TChorusEngine& engine : gBusChoruses) Defaults(engine, false, 0);
  for (TChorusEngine& engine : gMidiChoruses) Defaults(engine, true, 0.3f);
}

void FreeChorusEngines() {
  for (TChorusEngine& engine : gBusChoruses) RenewInPlace(engine);
  for (TChorusEngine& engine : gMidiChoruses) RenewInPlace(engine);
}

// Module initialisation: the engines hold their defaults from program start.
const struct TChorusModule {
  // Declared after the arrays, this object is built after them and destroyed before them, so both
  // calls find living engines.
  TChorusModule() { InitChorusEngines(); }
  ~TChorusModule() { FreeChorusEngines(); }
} gChorusModule;

TChorusEngine& ChorusEngines(int bus) { return gBusChoruses[BusSlot(bus)]; }
TChorusEngine& MidiChorusEngines(int channel) { return gMidiChoruses[ChannelSlot(channel)]; }

void SetMidiChorusLevel(int channel, float level) {
  // Level 0.5 gives 0.5 and 0.3, the same mixes Defaults sets; level 0 makes processBuf return
  // early with the sound untouched.
  MidiChorusEngines(channel).setChorusMix(level, 0.6f * level);
}

}  // namespace sv
