#pragma once
// The biquad peaking filter and the three-band equaliser of every bus.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "common/records.h"

namespace sv {

// Peaking equaliser biquad in transposed direct form II, double precision. Every parameter
// write recomputes the coefficients at once (the sample rate excepted, as a frequency follows).
class TSimplePeakFilter {
 public:
  struct TCoefficients {
    double a1 = 0, a2 = 0;          // denominator
    double b0 = 1, b1 = 0, b2 = 0;  // numerator
  };

  // 1000 Hz at 44100 Hz, 0 dB, one octave, with its coefficients already computed, so that
  // writing the same frequency again still leaves a working filter.
  TSimplePeakFilter();

  void SetGain(double gain);            // dB
  void SetFrequency(double frequency);  // Hz; 0 or less counts as 1
  void SetSampleRate(double rate);
  void SetBandwidth(double octaves);    // 0 or less counts as 0.01
  double Gain() const { return fGain; }
  double GainSpeed() const { return fGainSpeed; }
  double Frequency() const { return fFrequency; }
  double SampleRate() const { return fSampleRate; }
  double Bandwidth() const { return fBandWidth; }
  double W0() const { return fW0; }
  const TCoefficients& Coefficients() const { return coefficients; }

  double ProcessSample(double input);
  // The output rounded to Single, and the states carried on with that rounded value.
  float ProcessSample1(float input);
  void ProcessSamples(float* data, int count);
  void ResetStates() { s1 = s2 = 0; }

 private:
  void FrequencyChanged();
  void CalculateAlpha();
  void CalculateCoefficients();

  double fGain = 0, fGainSpeed = 1, fFrequency = 1000, fSinW0 = 0, fW0 = 0;
  double fSampleRate = 44100, fSRR = 1.0 / 44100;
  double fBandWidth = 1, fAlpha = 0;
  TCoefficients coefficients;
  double s1 = 0, s2 = 0;
};

using TGains3 = std::array<int8_t, 3>;
using PGains = const TGains3*;
constexpr std::array<double, 3> kEqualizerCentres{150, 1000, 8000};  // Hz at 44100 Hz

struct TEqualizer3 {
  // Channel -1 the master; disabled, 0 dB, no filters.
  void Init(int8_t midiChnl);
  void SetSampleRate(int samplesPerSec);
  // Filters both blocks in place. Gains set since the last block take effect first, as whole
  // coefficient sets; the filter states carry on.
  void Process(TStdSingleOutBuffer& Left, TStdSingleOutBuffer& Right, int numSamples);
  // A negative band sets every band; a band at or above nbands does nothing. Safe while Process
  // runs on another thread: it writes only the stored gains.
  void SetGain(int band, int gain);
  void DestroyBands();
  // Builds fresh filters for the rate (the old ones are freed), taking the gains from the list
  // when one is given.
  void CreateBands(int samplesPerSec, PGains ngains = nullptr);
  void ClearBands();
  bool HasBands() const { return fEQsL[0] != nullptr; }

  std::atomic<bool> Enabled{false};
  int8_t MidiChnl = 0;
  int8_t nbands = 0;
  std::array<std::atomic<int8_t>, 3> Gains{};
  std::array<std::unique_ptr<TSimplePeakFilter>, 3> fEQsL, fEQsR;

 private:
  void TuneBands(int samplesPerSec);
};
using PEqualizer3 = TEqualizer3*;

// Init on buses -1..15 (start-up) or only on the channels 0..15 (a MIDI file is opened).
void InitEqualizers(bool withMaster);
TEqualizer3& Equalizers(int bus);

}  // namespace sv
