/*
 * Filters a bus's left and right blocks through three peaking filters in series, with a separate
 * set for each side. CreateBands builds and tunes them; until then Process leaves the blocks
 * alone. SetGain only stores gains, which Process compares with those of its filters before
 * filtering, so a new gain is turned into coefficients on the thread that uses them. Inside a
 * filter the values form a chain: frequency and rate give the angle, then alpha, then the
 * coefficients.
 */
#include "synth/effects/equalizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth/effects/effect_buses.h"

namespace sv {

namespace {
constexpr double kHalfLn2 = std::numbers::ln2 / 2;
constexpr double kMaxW0 = 3.1;  // keeps the centre below the Nyquist frequency
constexpr double kBandOctaves = 5;
}  // namespace

TSimplePeakFilter::TSimplePeakFilter() {
  FrequencyChanged();
  CalculateCoefficients();
}

void TSimplePeakFilter::SetSampleRate(double rate) {
  fSampleRate = rate;
  // Only stores the rate: angle and alpha keep the old one until SetFrequency brings a different
  // frequency.
  fSRR = 1 / rate;
}

void TSimplePeakFilter::SetFrequency(double frequency) {
  // A fresh filter tuned to 1000 Hz at 44100 Hz returns here and keeps the angle its constructor
  // computed.
  if (frequency == fFrequency) return;
  fFrequency = frequency > 0 ? frequency : 1;
  FrequencyChanged();
  CalculateCoefficients();
}

void TSimplePeakFilter::SetGain(double gain) {
  fGain = gain;
  const float h = static_cast<float>(gain * 0.5);
  fGainSpeed = h > -144 ? static_cast<float>(std::exp(h * 0.115129254)) : 0.0f;  // 10^(gain/40)
  CalculateCoefficients();
}

void TSimplePeakFilter::SetBandwidth(double octaves) {
  fBandWidth = octaves > 0 ? octaves : 0.01;
  CalculateAlpha();
  CalculateCoefficients();
}

void TSimplePeakFilter::FrequencyChanged() {
  fW0 = 2 * std::numbers::pi * fFrequency * fSRR;
  fSinW0 = std::sin(fW0);
  fW0 = std::min(fW0, kMaxW0);
  CalculateAlpha();
}

void TSimplePeakFilter::CalculateAlpha() {
  // A zero sine would make this 0 / 0. With alpha 0 and a nonzero A the numerator equals the
  // denominator, so the signal passes unchanged.
  fAlpha = fSinW0 == 0 ? 0 : std::sinh(kHalfLn2 * std::cos(fW0 / 2) * fBandWidth * fW0 / fSinW0) * fSinW0;
}

void TSimplePeakFilter::CalculateCoefficients() {
  // At 12 dB A is about 1.995 and the centre is raised by A squared, about 3.98; at 0 dB A is 1
  // and numerator and denominator are equal.
  const double A = fGainSpeed, a = fAlpha;
  // A + a is 0 only for a gain below -288 dB with a zero alpha; such a filter passes nothing.
  const double norm = A + a != 0 ? 1 / (A + a) : 0;
  const double t = A * norm;
  TCoefficients c;
  c.a2 = (A - a) * norm;
  c.a1 = -2 * std::cos(fW0) * t;
  c.b1 = c.a1;
  c.b0 = (1 + a * A) * t;
  c.b2 = (1 - a * A) * t;
  coefficients = c;
}

double TSimplePeakFilter::ProcessSample(double input) {
  const TCoefficients& c = coefficients;
  const double y = c.b0 * input + s1;
  // Needs the old s2, so it has to come before the next line.
  s1 = c.b1 * input - c.a1 * y + s2;
  s2 = c.b2 * input - c.a2 * y;
  return y;
}

float TSimplePeakFilter::ProcessSample1(float input) {
  const TCoefficients& c = coefficients;
  const double x = input;
  const float y = static_cast<float>(c.b0 * x + s1);
  s1 = c.b1 * x - c.a1 * y + s2;
  s2 = c.b2 * x - c.a2 * y;
  return y;
}

void TSimplePeakFilter::ProcessSamples(float* data, int count) {
  for (int i = 0; i < count; ++i) data[i] = ProcessSample1(data[i]);
}

// ---- the equaliser ----

void TEqualizer3::Init(int8_t midiChnl) {
  nbands = 3;
  MidiChnl = midiChnl;
  Enabled = false;
  DestroyBands();
  for (auto& gain : Gains) gain = 0;
}

void TEqualizer3::TuneBands(int samplesPerSec) {
  for (std::size_t i = 0; i < fEQsL.size(); ++i)
    for (auto* side : {&fEQsL[i], &fEQsR[i]}) {
      TSimplePeakFilter& filter = **side;
      filter.SetSampleRate(samplesPerSec);
      // The centre moves with the rate, so the angle and with it the coefficients stay the same:
      // 1000 Hz at 44100 Hz and 1088.4 Hz at 48000 Hz both give 0.1425.
      filter.SetFrequency(samplesPerSec * kEqualizerCentres[i] / 44100);
      filter.SetBandwidth(kBandOctaves);
    }
}

void TEqualizer3::CreateBands(int samplesPerSec, PGains ngains) {
  // nbands 0 marks an object that has not been initialised; a given list still replaces these
  // zeros below.
  if (nbands == 0) {
    for (auto& gain : Gains) gain = 0;
    nbands = 3;
  }
  for (std::size_t i = 0; i < fEQsL.size(); ++i) {
    if (ngains) Gains[i] = (*ngains)[i];
    fEQsL[i] = std::make_unique<TSimplePeakFilter>();
    fEQsR[i] = std::make_unique<TSimplePeakFilter>();
  }
  TuneBands(samplesPerSec);
  for (std::size_t i = 0; i < fEQsL.size(); ++i) {
    const double gain = Gains[i].load(std::memory_order_relaxed);
    fEQsL[i]->SetGain(gain);
    fEQsR[i]->SetGain(gain);
  }
}

void TEqualizer3::DestroyBands() {
  for (auto& filter : fEQsL) filter.reset();
  for (auto& filter : fEQsR) filter.reset();
}

void TEqualizer3::SetSampleRate(int samplesPerSec) {
  if (HasBands()) TuneBands(samplesPerSec);
}

void TEqualizer3::SetGain(int band, int gain) {
  if (band >= nbands) return;
  // Without the clamp a gain of 200 would wrap to -56 instead of stopping at 127.
  const auto value = static_cast<int8_t>(std::clamp(gain, -128, 127));
  if (band < 0) {
    for (auto& g : Gains) g.store(value, std::memory_order_relaxed);
  } else {
    Gains[static_cast<std::size_t>(band)].store(value, std::memory_order_relaxed);
  }
}

void TEqualizer3::ClearBands() { SetGain(-1, 0); }

void TEqualizer3::Process(TStdSingleOutBuffer& Left, TStdSingleOutBuffer& Right, int numSamples) {
  if (nbands == 0 || !HasBands()) return;
  const int n = std::clamp(numSamples, 0, kBlockFrames);
  for (std::size_t i = 0; i < fEQsL.size(); ++i) {
    const double gain = Gains[i].load(std::memory_order_relaxed);
    // Coefficients change only here, between two blocks.
    if (gain != fEQsL[i]->Gain()) {
      // Both sides change together, so the left filter's gain stands for the right one's in the
      // test.
      fEQsL[i]->SetGain(gain);
      fEQsR[i]->SetGain(gain);
    }
    fEQsR[i]->ProcessSamples(Right.data(), n);
    fEQsL[i]->ProcessSamples(Left.data(), n);
  }
}

namespace {
std::array<TEqualizer3, kNumBuses> gEqualizers;
}

void InitEqualizers(bool withMaster) {
  for (int bus = withMaster ? kMasterBus : 0; bus < kMidiChannels; ++bus)
    Equalizers(bus).Init(static_cast<int8_t>(bus));
}

TEqualizer3& Equalizers(int bus) { return gEqualizers[BusSlot(bus)]; }

}  // namespace sv
