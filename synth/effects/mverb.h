#pragma once
// The plate reverb: a figure-of-eight tank of allpass diffusers, delay lines and damping filters
// with multi-tap output, plus an early-reflection section. Works in place on float blocks at
// 16-bit scale.
#include <array>
#include <atomic>
#include <vector>

namespace sv {

enum TParams { rDAMPINGFREQ, rDENSITY, rBANDWIDTHFREQ, rDECAY, rSIZE, rMIX, rEARLYMIX };

// State-variable low-pass run four times per sample (its rate is four times the audio rate).
class TStateVariable {
 public:
  explicit TStateVariable(int sampleRate = 44100);
  void Reset();
  float Process(float input);
  void SetResonance(float r);
  void SetSampleRate(int rate);
  void SetFrequency(float frequency);
  float Frequency() const { return ffrequency; }
  float Coefficient() const { return f; }

 private:
  void UpdateCoefficient();

  float fsampleRate = 4 * 44100.0f;
  float ffrequency = 1000;
  float q = 2;
  float f = 0;
  float flow = 0, fband = 0;
};

// A circular buffer with NIndices read/write positions that advance together; the base of the
// allpasses and tapped delay lines of the tank.
template <int NIndices>
class TTapBuffer {
 public:
  // Size round(value) (half to even), zero-filled, every index 0. Stays inside the reserved
  // capacity without allocating.
  void SetBufferSize(float value);
  void Reserve(int frames) { buffer.reserve(static_cast<std::size_t>(frames > 0 ? frames : 0)); }
  void Clear();
  int BufferSize() const { return fBufferSize; }
  int Index(int k) const { return fIndex[static_cast<std::size_t>(k)]; }

 protected:
  // First index 0, the others round(value), kept inside the buffer.
  void SetTaps(const std::array<float, NIndices - 1>& taps);
  float At(int k) const { return fBufferSize > 0 ? buffer[static_cast<std::size_t>(Index(k))] : 0.0f; }
  // One step at the first index, then every index advances; an empty buffer gives 0.
  float PassAllpass(float input, float feedback);
  float PassDelay(float input);
  void Advance();

  std::vector<float> buffer;
  int fBufferSize = 0;
  std::array<int, NIndices> fIndex{};
};

class TAllpass : public TTapBuffer<1> {
 public:
  float Process(float input) { return PassAllpass(input, fFeedback); }
  float fFeedback = 0.5f;
};

class TAllpass4Tap : public TTapBuffer<3> {
 public:
  float Process(float input) { return PassAllpass(input, fFeedback); }
  void SetIndex(float index2, float index3) { SetTaps({index2, index3}); }
  float GetValue1() const { return At(1); }
  float GetValue2() const { return At(2); }
  float fFeedback = 0.5f;
};

class TDelayLine4Tap : public TTapBuffer<4> {
 public:
  float Process(float input) { return PassDelay(input); }
  void SetIndex(float index2, float index3, float index4) { SetTaps({index2, index3, index4}); }
  float GetValue1() const { return At(1); }
  float GetValue2() const { return At(2); }
  float GetValue3() const { return At(3); }
};

class TDelayLine8Tap : public TTapBuffer<7> {
 public:
  float Process(float input) { return PassDelay(input); }
  void SetIndex(float i2, float i3, float i4, float i5, float i6, float i7) { SetTaps({i2, i3, i4, i5, i6, i7}); }
  float BufferValues() const;
};

class TMVerb {
 public:
  TMVerb();

  void SetRate(int sampleRate);
  void Reset();
  // Filters numSamples frames of both blocks in place. Applies a program deferred by
  // SetChangeProg first. Allocates nothing: every re-sizing stays in the capacity Reset reserves.
  void Process(float* Left, float* Right, int numSamples);
  void setParameter(TParams pindex, float value);
  // Applies a program at once; only when no audio thread runs this reverb.
  void SelectProgram(int prog);
  // Defers a program change to the next Process.
  void SetChangeProg(int prog);
  // The GUI's program change: deferred while audio threads run effects, else at once.
  void ChangeProgram(int prog);

  int GetSampleRate() const { return SampleRate; }
  const std::array<TAllpass, 4>& Allpasses() const { return Allpass; }
  const std::array<TAllpass4Tap, 4>& FourTapAllpasses() const { return allpassFourTap; }
  const std::array<TDelayLine4Tap, 4>& StaticDelayLines() const { return staticDelayLine; }
  const TDelayLine8Tap& EarlyReflectionsL() const { return earlyReflectionsDelayL; }
  const TDelayLine8Tap& EarlyReflectionsR() const { return earlyReflectionsDelayR; }
  const TStateVariable& DampingFilter(int k) const { return k == 0 ? damping0 : damping1; }
  const TStateVariable& BandwidthFilter(int k) const { return k == 0 ? bandwidthFilter0 : bandwidthFilter1; }

  std::atomic<int> currProgNum{0};
  float DampingFreq = 1;
  float BandwidthFreq = 1;
  float Decay = 0.4f;
  std::atomic<float> Mix{0};
  float EarlyMix = 1;
  float Size = 1;
  float Gain = 1.1f;
  std::atomic<bool> Enabled{false};
  std::atomic<bool> ChangeProg{false};

 private:
  void ApplyProgram(int prog);
  void SizeTank();  // the four-tap allpasses and delay lines from SampleRate x Size

  std::array<TAllpass, 4> Allpass;
  std::array<TAllpass4Tap, 4> allpassFourTap;
  TStateVariable bandwidthFilter0, bandwidthFilter1, damping0, damping1;
  std::array<TDelayLine4Tap, 4> staticDelayLine;
  TDelayLine8Tap earlyReflectionsDelayL, earlyReflectionsDelayR;
  int SampleRate = 44100;
  float PreviousLeftTank = 0, PreviousRightTank = 0;
};

// The 17 bus reverbs (bus -1 the master, 0..15 the MIDI channels) and the shared reverb that the
// CC91 sends feed. Created at module initialisation, freed at its end.
void CreateReverbs();
void FreeReverbs();
TMVerb& MVerbs(int bus);
TMVerb& SendReverb();

}  // namespace sv
