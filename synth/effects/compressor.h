#pragma once
// Feed-forward dynamics compressor with a soft knee, look-ahead delay, adaptive release and
// automatic make-up gain. Works in place on float blocks at 16-bit scale; internally at a full
// scale of 1.
#include <array>
#include <atomic>

namespace sv {

constexpr int kCompressorDelayFrames = 1024;

struct TCompressorState {
  int SetupRate = 0, SetupBlockSize = 0, Chunks = 0;
  // User parameters, written by the GUI (then Changed), read by the render thread.
  std::atomic<float> Threshold{0};  // dB
  std::atomic<float> Knee{0};       // dB
  std::atomic<float> PreGain{0};    // dB
  std::atomic<float> Ratio{0};
  std::atomic<float> Attack{0};     // seconds
  std::atomic<float> Release{0};    // seconds
  // Derived by the set-up.
  float LinearPreGain = 0, LinearThreshold = 0, Slope = 0, AttackSamplesInv = 0, SatReleaseSamplesInv = 0;
  float Wet = 0, Dry = 0, KneeK = 0, KneeDbOffset = 0, LinearThresholdKnee = 0, MasterGain = 0;
  float ReleaseA = 0, ReleaseB = 0, ReleaseC = 0, ReleaseD = 0;
  // The threshold and knee the set-up used, so that a GUI write cannot bend the curve mid-block.
  float SetupThreshold = 0, SetupKnee = 0;
  // Detector.
  float DetectorAvg = 0, CompGain = 0, MaxCompDiffDb = 0;
  // Look-ahead.
  int DelayBufSize = 0, DelayWritePos = 0, DelayReadPos = 0;
  std::array<float, kCompressorDelayFrames> DelayBufL{}, DelayBufR{};
  // The bus's blocks, compressed in place.
  float* InputL = nullptr;
  float* InputR = nullptr;
  std::atomic<bool> Enabled{false};
  // Set (release) after the user parameters change; the next processing call re-runs the set-up.
  std::atomic<bool> Changed{false};
};

// Every state zeroed, then the defaults (threshold -30 dB, knee 30 dB, ratio 12, 5 ms, 250 ms).
void InitCompressorStates();
TCompressorState& Compressors(int bus);

// The GUI's way to change the user parameters: all six, then Changed with release.
void SetCompressorParams(TCompressorState& state, float preGain, float threshold, float knee, float ratio,
                         float attack, float release);

void CompressorSetup(TCompressorState& state, int sampleRate, int blockSize);
// A ratio below 1 counts as 1 and an attack or release shorter than one sample period as one
// sample period, so that no knob or stored preset can make the set-up divide by zero.
void CompressorSetupAdvanced(TCompressorState& state, int sampleRate, int blockSize, float preGain, float threshold,
                             float knee, float ratio, float attack, float release, float preDelay,
                             float releaseZone1, float releaseZone2, float releaseZone3, float releaseZone4,
                             float postGain, float wet);
void CompressorProcess(TCompressorState& state, int count);

// The static curve at a full scale of 1 (what a steady level x comes out as before make-up gain).
float CompressorCurve(const TCompressorState& state, float x);

}  // namespace sv
