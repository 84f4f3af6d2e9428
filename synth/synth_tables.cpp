#include "synth/synth_tables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/system_info.h"
#include "synth/cpu_budget.h"

namespace sv {

int SampleRate = 44100;

std::array<float, kAttackTableSize> AttackTable{};
std::array<float, kDecayTableSize> DecayTable{};
uint16_t DecayTableEnd = 0;
uint16_t DecayTableSilentFrom = kDecayTableSize;
std::array<float, 128> VelocityCurve{};
std::array<float, kLfoSineSize> LfoSine{};
float CurveSinhNorm = 0;
float CurveTanhNorm = 0;
std::array<TFilterDataArr, kFilterRows> FilterCoefC{};
std::array<TFilterDataArr, kFilterRows> FilterCoefR{};
uint16_t NumWorkers = 1;

namespace {

std::array<double, 129> semitoneRatios{};

void BuildAttackTable() {
  AttackTable[0] = 0;
  for (int i = 1; i < kAttackTableSize; ++i) {
    const double a = i / 499.0;
    const double v = ((((3.615363 * a - 8.086136) * a + 3.830949) * a + 1.20636) * a + 0.435152) * a;
    AttackTable[i] = v > 1 ? 1.0f : static_cast<float>(v);
  }
}

}  // namespace

double SemitoneRatio(int k) { return semitoneRatios[static_cast<size_t>(std::clamp(k, -64, 64) + 64)]; }

uint16_t WorkerCountForCores(int physicalCores) {
  // The core count is an unsigned 16-bit value, so the failure value -1 reads as 65535.
  const auto count = static_cast<uint16_t>(physicalCores);
  return static_cast<uint16_t>(std::clamp<int>(count, 1, kMaxWorkers));
}

void BuildDecayTable() {
  DecayTable.fill(0);
  DecayTable[0] = 1;
  DecayTableEnd = 0;
  int n = kDecayTableSize - 2;
  for (int i = 1; i <= kDecayTableSize - 2; ++i) {
    DecayTable[i] = std::exp(-0.008f * static_cast<float>(i));
    if (DecayTable[i] < 0.005f) {
      n = i;
      break;
    }
  }
  const float slope = DecayTable[n] * 2 / static_cast<float>(kDecayTableSize - 1 - n);
  bool reachedZero = false;
  for (int i = n; i <= kDecayTableSize - 2; ++i) {
    DecayTable[i] = DecayTable[i - 1] - slope;
    if (DecayTable[i] < 0) {
      DecayTable[i] = 0;
      if (!reachedZero) DecayTableEnd = static_cast<uint16_t>(i - 1);
      reachedZero = true;
    }
  }
  int silent = kDecayTableSize;
  while (silent > 0 && DecayTable[silent - 1] == 0) --silent;
  DecayTableSilentFrom = static_cast<uint16_t>(silent);
}

namespace {

constexpr double kPeakTolerance = 1.0011520;  // 0.01 dB

// The largest gain over all frequencies of the two-pole low-pass with pole radius p at angle w and
// unity gain at 0 Hz, c / |1 - 2p cos(w) z^-1 + p^2 z^-2|. The squared denominator is a quadratic in
// the cosine of the frequency; where its minimum lies inside the band the peak is
// c / ((1 - p^2) sin(w)), otherwise the band edge at half the rate (or 0 Hz) is the highest.
// The angle comes as its cosine and sine.
double FilterPeakGain(double p, double cw, double sw) {
  if (!(p > 0)) return 1;
  if (p >= 1) return std::numeric_limits<double>::infinity();
  const double c = 1 - 2 * p * cw + p * p;
  if (std::fabs(cw * (1 + p * p) / (2 * p)) < 1) return c / ((1 - p * p) * sw);
  return std::max(1.0, c / (1 + 2 * p * cw + p * p));
}

// The pole radius whose peak is `peak` (1 or more) times the gain at 0 Hz: the root of the
// interior form above, or where that falls outside the band, of the gain at half the rate.
double PoleRadiusForPeak(double cw, double sw, double peak) {
  const double inside = (cw + sw * std::sqrt(peak * peak - 1)) / (1 + peak * sw);
  if (inside > 0 && std::fabs(cw * (1 + inside * inside) / (2 * inside)) < 1) return inside;
  if (peak <= 1) return 0;
  const double b = cw * (1 + peak) / (1 - peak);
  return b > 1 ? b - std::sqrt(b * b - 1) : 0;
}

// The stated radius formula gives the row's resonance height at low cutoffs; towards the top of
// the range its peak grows far beyond it (+22 dB instead of +10 at 13500 cents, and a peak at
// half the rate where the row has none), so there the radius becomes the one whose peak is the
// row's. Where the formula keeps within 0.01 dB of the height it is kept as it is.
float ResonantPoleRadius(float p, double cw, double sw, double peak) {
  if (FilterPeakGain(p, cw, sw) <= peak * kPeakTolerance) return p;
  return static_cast<float>(std::min<double>(p, PoleRadiusForPeak(cw, sw, peak)));
}

}  // namespace

void BuildFilterTables() {
  const float radiansPerHz = static_cast<float>(2 * std::numbers::pi / SampleRate);
  std::vector<float> w(kFilterRowSize), cosw(kFilterRowSize);
  std::vector<double> cosd(kFilterRowSize), sind(kFilterRowSize);
  for (int k = 0; k < kFilterRowSize; ++k) {
    w[k] = static_cast<float>(std::exp2((kMinFilterFc + k) / 1200.0) * 8.175999641418457 * radiansPerHz);
    cosw[k] = std::cos(w[k]);
    cosd[k] = std::cos(static_cast<double>(w[k]));
    sind[k] = std::sin(static_cast<double>(w[k]));
  }
  for (int j = 0; j < kFilterRows; ++j) {
    const float q = 2 * static_cast<float>(std::pow(1.011579454, 10.0 * j));
    const double peak = std::pow(10.0, j / 20.0);  // row j resonates j dB above 0 Hz
    for (int k = 0; k < kFilterRowSize; ++k) {
      const float wk = w[k];
      const float p = ResonantPoleRadius(1 - wk / (q + 1 / (wk + 1) + wk - 2), cosd[k], sind[k], peak);
      FilterCoefR[j][k] = p * p;
      FilterCoefC[j][k] = p * p + 1 - 2 * cosw[k] * p;
    }
  }
}

void InitSynthTables(int physicalCores) {
  BuildDecayTable();
  BuildFilterTables();
  for (int i = 0; i < 127; ++i) VelocityCurve[i] = static_cast<float>(1 - i * i * 6.2000124000248e-5);
  VelocityCurve[127] = 0;
  CurveSinhNorm = static_cast<float>(1 / std::sinh(2.5));
  CurveTanhNorm = static_cast<float>(1 / std::tanh(2.5));
  BuildAttackTable();
  for (int j = 0; j < kLfoSineSize; ++j)
    LfoSine[j] = static_cast<float>(std::sin(2 * std::numbers::pi * j / 1999));
  for (int k = -64; k <= 64; ++k) {
    double r = 1;
    for (int i = 0; i < std::abs(k); ++i) r *= 1.059463094;
    semitoneRatios[static_cast<size_t>(k + 64)] = k < 0 ? 1 / r : r;
  }
  NumWorkers = WorkerCountForCores(physicalCores);
}

void InitSynthTables() {
  InitSynthTables(PhysicalCoreCount());
  // Never more workers than processors this process may use (its affinity mask, a CPU quota).
  NumWorkers = static_cast<uint16_t>(std::min<int>(NumWorkers, UsableProcessorCount()));
}

}  // namespace sv
