#pragma once
// Stereo chorus of two voices, each a pair of modulated delay lines (left, right) with a
// triangle LFO, allpass interpolation, a one-pole low-pass and a DC blocker on the wet sum.
// The wet signal is added to the dry block in place.
#include <atomic>
#include <vector>

namespace sv {

struct TOnePoleLP {
  float inputs = 0, outputs = 0, lastOutput = 0, cutoff = 0.95f;
  void tick(float& sample);
};

struct TDCBlock {
  float inputs = 0, outputs = 0, lastOutput = 0, cutoff = 0.01f;
  void tick(float& sample);
};

// One modulated delay line.
class TChorus1 {
 public:
  // Builds a cleared line of 2 x trunc(delay in samples) cells and restarts the LFO at
  // 2 x phase - 1 (-1..1).
  void Init(int sampleRate, float phase, float rate, float delayTime);
  // Safe while process runs on another thread: only the LFO step changes.
  void setLfoRate(float rate);
  float process(float sample);
  float nextLFO();

  int Length() const { return delayLineLength; }
  int WritePosition() const { return writePtr; }
  float DelaySamples() const { return delayTime; }
  float LfoPhase() const { return lfoPhase; }

 private:
  std::vector<float> delayLineStart;
  int delayLineEnd = 0, writePtr = 0, delayLineLength = 0;
  float rate = 0, delayLineOutput = 0, sampleRate = 0, delayTime = 0, sampleRate1 = 0, frac = 0;
  int ptr = 0, ptr2 = 0;
  TOnePoleLP lp;
  float z1 = 0, lfoPhase = 0;
  std::atomic<float> lfoStepSize{0};
  float lfoSign = 0;
};

// The LFO rates of the two chorus voices before any is set: a gentle swing of a few cents.
constexpr float kChorus1InitRate = 0.5f, kChorus2InitRate = 0.83f;

class TChorusEngine {
 public:
  // Builds and clears the four lines (7 ms) and the DC blockers. The LFOs restart at the rates last
  // set, so that a run plays the rates the panels show; the init rates before any was set.
  void Init(int sampleRate) { setSampleRate(sampleRate); }
  void setSampleRate(int sampleRate);
  void setChorusMix(float mix1, float mix2);
  // The LFO rate of a voice's two lines, now and for every later Init.
  void setChorus1LfoRate(float rate);
  void setChorus2LfoRate(float rate);
  void processBuf(float* sampleL, float* sampleR, int bufferSize);

  const TChorus1& Line(int voice, bool right) const;

  std::atomic<float> Chorus1Mix{0}, Chorus2Mix{0};
  std::atomic<float> Chorus1Fq{0}, Chorus2Fq{0};  // Hz as the panels show them
  std::atomic<bool> Enabled{false};

 private:
  TChorus1 chorus1L, chorus1R, chorus2L, chorus2R;
  TDCBlock dcBlock1L, dcBlock1R, dcBlock2L, dcBlock2R;
  std::atomic<float> lfoRate1_{kChorus1InitRate}, lfoRate2_{kChorus2InitRate};
};

// The 17 bus choruses (bus -1 the master, 0..15 the channels) and the 16 CC93 choruses.
void InitChorusEngines();
void FreeChorusEngines();
TChorusEngine& ChorusEngines(int bus);
TChorusEngine& MidiChorusEngines(int channel);
// A CC93 level v (0..1) of a channel: its CC93 chorus mixes (v, 0.6 v).
void SetMidiChorusLevel(int channel, float level);

}  // namespace sv
