/*
 * Turns down loud stereo blocks in place, working out the gain ahead of the sound it acts on. The
 * set-up converts the user's dB and seconds into linear factors, knee constants and a release
 * polynomial, and clears the detector and the delay lines. Processing takes chunks of 32 frames:
 * the speed of the gain change is fixed once per chunk, while detector, gain and delay move with
 * each frame. CompressorSetup has to run before CompressorProcess, which reuses its rate and block
 * size when the user parameters change.
 */
#include "synth/effects/compressor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "synth/effects/effect_buses.h"

namespace sv {

namespace {

constexpr double kPreDelay = 0.006;
constexpr std::array<double, 4> kReleaseZones{0.09, 0.16, 0.42, 0.98};
constexpr float kScale = 32767;

double db2lin(double x) { return std::pow(10.0, x * 0.05); }
double lin2db(double x) { return 20.0 * std::log10(x); }
// Replaces NaN and both infinities, which the logarithms and divisions below yield at zero gain.
double fix(double x, double d) { return std::isfinite(x) ? x : d; }

// The knee's slope at x in dB out per dB in, that is x * y' / y for the y of KneeCurve. It falls
// as k grows, which the search in SetupFrom relies on.
double KneeSlope(double x, double k, double linearThreshold) {
  return k * x / ((k * linearThreshold + 1) * std::exp(k * (x - linearThreshold)) - 1);
}
double KneeCurve(double x, double k, double linearThreshold) {
  return linearThreshold + (1 - std::exp(-k * (x - linearThreshold))) / k;
}

std::array<TCompressorState, kNumBuses> gStates;

// The derived values from given parameters; resets the detector and the delay line.
void SetupFrom(TCompressorState& s, int rate, int blockSize, double preGain, double threshold, double knee,
               double ratio, double attack, double release, double preDelay, const std::array<double, 4>& zones,
               double postGain, double wet) {
  const double r = rate;
  const double period = 1.0 / r;
  if (!(ratio >= 1)) ratio = 1;
  if (!(attack >= period)) attack = period;
  if (!(release >= period)) release = period;

  // At least one cell, because the positions are taken modulo this size. At 44100 Hz the 6 ms come
  // to 264.6, so 264 cells.
  s.DelayBufSize = static_cast<int>(std::clamp(std::trunc(r * preDelay), 1.0, double(kCompressorDelayFrames)));
  s.DelayBufL.fill(0);
  s.DelayBufR.fill(0);

  s.LinearPreGain = static_cast<float>(db2lin(preGain));
  s.LinearThreshold = static_cast<float>(db2lin(threshold));
  s.Slope = static_cast<float>(1 / ratio);
  s.AttackSamplesInv = static_cast<float>(1 / (r * attack));
  const double releaseSamples = r * release;
  s.SatReleaseSamplesInv = static_cast<float>(1 / (r * 0.0025));
  s.Wet = static_cast<float>(wet);
  s.Dry = static_cast<float>(1 - wet);

  if (knee > 0) {
    const double lt = s.LinearThreshold;
    const double xknee = db2lin(threshold + knee);
    double k = 5, mink = 0.1, maxk = 10000;
    // Bisection for the k whose slope at the knee's end equals 1 / ratio, so that the curve runs
    // into the straight part without a corner. The geometric mean suits bounds as far apart as 0.1
    // and 10000.
    for (int step = 0; step < 15; ++step) {
      if (KneeSlope(xknee, k, lt) < s.Slope)
        maxk = k;
      else
        mink = k;
      k = std::sqrt(mink * maxk);
    }
    s.KneeK = static_cast<float>(k);
    s.KneeDbOffset = static_cast<float>(lin2db(KneeCurve(xknee, k, lt)));
    s.LinearThresholdKnee = static_cast<float>(db2lin(threshold + knee));
  } else {
    s.KneeK = 5;
    s.KneeDbOffset = 0;
    s.LinearThresholdKnee = 0;
  }
  s.SetupThreshold = static_cast<float>(threshold);
  s.SetupKnee = static_cast<float>(knee);
  // CompressorCurve reads the threshold, knee and slope fields, so they must be set by now. With
  // threshold -20 dB, no knee and ratio 4, full scale comes out at -15 dB and the make-up gain is
  // 0.6 x 15 = 9 dB.
  s.MasterGain = static_cast<float>(db2lin(postGain) * std::pow(1 / CompressorCurve(s, 1), 0.6));

  const double y1 = releaseSamples * zones[0], y2 = releaseSamples * zones[1];
  const double y3 = releaseSamples * zones[2], y4 = releaseSamples * zones[3];
  // The coefficients of a cubic through the four zone lengths at x = 0, 1, 2 and 3: x = 0 gives y1
  // and x = 3 gives y4.
  s.ReleaseA = static_cast<float>((-y1 + 3 * y2 - 3 * y3 + y4) / 6);
  s.ReleaseB = static_cast<float>(y1 - 2.5 * y2 + 2 * y3 - 0.5 * y4);
  s.ReleaseC = static_cast<float>((-11 * y1 + 18 * y2 - 9 * y3 + 2 * y4) / 6);
  s.ReleaseD = static_cast<float>(y1);

  s.SetupRate = rate;
  s.SetupBlockSize = blockSize;
  s.Chunks = blockSize / 32;
  s.DetectorAvg = 0;
  s.CompGain = 1;
  s.MaxCompDiffDb = -1;
  s.DelayWritePos = 0;
  s.DelayReadPos = 1 % s.DelayBufSize;  // one ahead of the write position
}

// The set-up from the state's own user parameters.
void SetupFromState(TCompressorState& s, int rate, int blockSize) {
  const auto get = [](const std::atomic<float>& v) { return double(v.load(std::memory_order_relaxed)); };
  // Pre-delay, zones, post gain and wet share are not among the user parameters, so this path uses
  // the constants, 0 dB and fully wet.
  SetupFrom(s, rate, blockSize, get(s.PreGain), get(s.Threshold), get(s.Knee), get(s.Ratio), get(s.Attack),
            get(s.Release), kPreDelay, kReleaseZones, 0, 1);
}

}  // namespace

float CompressorCurve(const TCompressorState& s, float x) {
  const double threshold = s.SetupThreshold, knee = s.SetupKnee;
  if (x < s.LinearThreshold) return x;
  // Has to come before the knee test, because LinearThresholdKnee is 0 without a knee.
  if (!(knee > 0)) return static_cast<float>(db2lin(threshold + s.Slope * (lin2db(x) - threshold)));
  if (x < s.LinearThresholdKnee) return static_cast<float>(KneeCurve(x, s.KneeK, s.LinearThreshold));
  return static_cast<float>(db2lin(s.KneeDbOffset + s.Slope * (lin2db(x) - threshold - knee)));
}

void InitCompressorStates() {
  for (TCompressorState& s : gStates) {
    RenewInPlace(s);
    s.Threshold = -30;
    s.Knee = 30;
    s.PreGain = 0;
    s.Ratio = 12;
    s.Attack = 0.005f;
    s.Release = 0.25f;
  }
}

// Module initialisation: the states hold their defaults from program start.
const struct TCompressorModule {
  TCompressorModule() { InitCompressorStates(); }
} gCompressorModule;

TCompressorState& Compressors(int bus) { return gStates[BusSlot(bus)]; }

namespace {
void StoreUserParams(TCompressorState& s, float preGain, float threshold, float knee, float ratio, float attack,
                     float release) {
  s.PreGain.store(preGain, std::memory_order_relaxed);
  s.Threshold.store(threshold, std::memory_order_relaxed);
  s.Knee.store(knee, std::memory_order_relaxed);
  s.Ratio.store(ratio, std::memory_order_relaxed);
  s.Attack.store(attack, std::memory_order_relaxed);
  s.Release.store(release, std::memory_order_relaxed);
}
}  // namespace

void SetCompressorParams(TCompressorState& s, float preGain, float threshold, float knee, float ratio, float attack,
                         float release) {
  StoreUserParams(s, preGain, threshold, knee, ratio, attack, release);
  // Release pairs with the acquire in CompressorProcess: a thread that sees the flag sees all six
  // values too.
  s.Changed.store(true, std::memory_order_release);
}

void CompressorSetup(TCompressorState& state, int sampleRate, int blockSize) {
  // Cleared before the parameters are read, so a change made during the set-up raises it again and
  // the next block picks it up.
  state.Changed.store(false, std::memory_order_relaxed);
  SetupFromState(state, sampleRate, blockSize);
}

void CompressorSetupAdvanced(TCompressorState& state, int sampleRate, int blockSize, float preGain, float threshold,
                             float knee, float ratio, float attack, float release, float preDelay,
                             float releaseZone1, float releaseZone2, float releaseZone3, float releaseZone4,
                             float postGain, float wet) {
  StoreUserParams(state, preGain, threshold, knee, ratio, attack, release);
  state.Changed.store(false, std::memory_order_relaxed);
  SetupFrom(state, sampleRate, blockSize, preGain, threshold, knee, ratio, attack, release, preDelay,
            {releaseZone1, releaseZone2, releaseZone3, releaseZone4}, postGain, wet);
}

void CompressorProcess(TCompressorState& s, int count) {
  // Taking the flag with an exchange keeps a change that the GUI makes while this set-up runs.
  if (s.Changed.exchange(false, std::memory_order_acquire)) SetupFromState(s, s.SetupRate, s.SetupBlockSize);
  if (!s.InputL || !s.InputR || s.DelayBufSize <= 0) return;

  constexpr double kHalfPi = std::numbers::pi / 2;
  int frame = 0;
  for (int chunk = 0; chunk < s.Chunks && frame < count; ++chunk) {
    s.DetectorAvg = static_cast<float>(fix(s.DetectorAvg, 1));
    // The arcsine undoes the sine applied to CompGain below, so a settled CompGain gives the
    // detector's own gain.
    const double scaled = std::asin(s.DetectorAvg) / kHalfPi;
    double diff = lin2db(s.CompGain / scaled);
    double envRate;
    if (diff < 0) {
      diff = fix(diff, -1);
      s.MaxCompDiffDb = -1;
      // Maps -12..0 dB to 0..3. Far below the target the release is fast: with 250 ms at 44100 Hz
      // the first zone gives 0.09 x 11025 = 992 samples per 5 dB, the last about 10800.
      const double x = (std::clamp(diff, -12.0, 0.0) + 12) * 0.25;
      const double samples = ((s.ReleaseA * x + s.ReleaseB) * x + s.ReleaseC) * x + s.ReleaseD;
      envRate = db2lin(5 / samples);
    } else {
      diff = fix(diff, 1);
      if (s.MaxCompDiffDb == -1 || s.MaxCompDiffDb < diff) s.MaxCompDiffDb = static_cast<float>(diff);
      const double att = std::max<double>(s.MaxCompDiffDb, 0.5);
      // If the target holds, 0.25 / att of the gap is left after the attack time: a quarter at 1
      // dB, 1/48 at 12 dB.
      envRate = 1 - std::pow(0.25 / att, double(s.AttackSamplesInv));
    }

    for (int i = 0; i < 32 && frame < count; ++i, ++frame) {
      const float inL = s.InputL[frame] * s.LinearPreGain / kScale;
      const float inR = s.InputR[frame] * s.LinearPreGain / kScale;
      s.DelayBufL[static_cast<std::size_t>(s.DelayWritePos)] = inL;
      s.DelayBufR[static_cast<std::size_t>(s.DelayWritePos)] = inR;
      const float m = std::max(std::fabs(inL), std::fabs(inR));
      // Near silence counts as uncompressed, which also avoids dividing by zero.
      const double attenuation = m < 0.0001f ? 1.0 : CompressorCurve(s, m) / m;
      double rate = 1;
      // The detector falls at once when more reduction is needed (rate 1) but rises only by a
      // small share of the gap, about 0.0021 per frame at 2 dB and 44100 Hz.
      if (attenuation > s.DetectorAvg) {
        const double adb = std::max(-lin2db(attenuation), 2.0);
        rate = db2lin(adb * s.SatReleaseSamplesInv) - 1;
      }
      s.DetectorAvg = static_cast<float>(fix(std::min(s.DetectorAvg + (attenuation - s.DetectorAvg) * rate, 1.0), 1));
      // An attack rate lies below 1 and closes a share of the gap; a release rate lies above 1 and
      // multiplies the gain up to 1 at most.
      if (envRate < 1)
        s.CompGain = static_cast<float>(s.CompGain + (scaled - s.CompGain) * envRate);
      else
        s.CompGain = static_cast<float>(std::min(s.CompGain * envRate, 1.0));
      const double gain = s.Dry + s.Wet * s.MasterGain * std::sin(kHalfPi * s.CompGain);
      s.InputL[frame] = static_cast<float>(s.DelayBufL[static_cast<std::size_t>(s.DelayReadPos)] * gain * kScale);
      s.InputR[frame] = static_cast<float>(s.DelayBufR[static_cast<std::size_t>(s.DelayReadPos)] * gain * kScale);
      s.DelayWritePos = (s.DelayWritePos + 1) % s.DelayBufSize;
      s.DelayReadPos = (s.DelayReadPos + 1) % s.DelayBufSize;
    }
  }
}

}  // namespace sv
