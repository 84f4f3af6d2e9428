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

int OutputSampleRate() { return SampleRate; }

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
constexpr int kNoFilterFc = 13500;             // the SoundFont default cutoff: no filter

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

// Where the response of c / (1 - (1 + r - c) z^-1 + r z^-2) is 3 dB below its gain at 0 Hz, in
// radians per sample (half the rate when it never gets there).
double MinusThreeDbAngle(double c, double r) {
  const double a1 = 1 + r - c, a2 = r;
  auto power = [&](double x) {  // of the frequency whose cosine is x
    return c * c / (1 + a1 * a1 + a2 * a2 - 2 * a1 * (1 + a2) * x + 2 * a2 * (2 * x * x - 1));
  };
  if (power(-1) > 0.5) return std::numbers::pi;
  double lo = -1, hi = 1;  // cosines: power(lo) <= 0.5 < power(hi)
  for (int i = 0; i < 60; ++i) {
    const double m = (lo + hi) / 2;
    (power(m) > 0.5 ? hi : lo) = m;
  }
  return std::acos((lo + hi) / 2);
}

// The flattest two-pole low-pass with pole radius p: its poles at the largest angle where the
// response does not rise above 0 Hz (cos = 2p / (1 + p^2)). Its power response is
// c^2 / (c^2 + 4 p^2 (1 - cos)^2) with c = (1 - p^2)^2 / (1 + p^2); p = 0 passes everything.
void SetFlatEntry(int k, double p) {
  FilterCoefR[0][k] = static_cast<float>(p * p);
  FilterCoefC[0][k] = static_cast<float>((1 - p * p) * (1 - p * p) / (1 + p * p));
}

// The radius of the flattest low-pass that is 3 dB down at the angle w3: p solves
// c = 2p (1 - cos w3), whose left side falls and right side rises with p.
double FlatRadius(double w3) {
  const double target = 1 - std::cos(w3);
  double lo = 0, hi = 1;
  for (int i = 0; i < 60; ++i) {
    const double p = (lo + hi) / 2;
    ((1 - p * p) * (1 - p * p) / (1 + p * p) > 2 * p * target ? lo : hi) = p;
  }
  return (lo + hi) / 2;
}

// The row without resonance from entry `from` on, where its stated poles would make it rise above
// its gain at 0 Hz. At that angle no radius gives a falling low-pass (the peak-height radius is 0
// from a quarter of the rate on and passes everything), so the row goes on with the flattest
// low-pass. An all-pole pair 3 dB down at the cutoff itself would pass the top of the band nearly
// whole (16 kHz only 4 dB down at a 13.3 kHz cutoff), so its -3 dB point starts at that of the
// entry before and rises at a fifth of the cutoff's pace up to a cutoff of a third of the rate:
// 16 kHz stays more than 6 dB down there, and the row still opens as the cutoff rises. Above, the
// radius falls evenly to 0 at 13500 cents, the SoundFont default that means no filter.
void FillFlatRowTop(int from, float radiansPerHz) {
  const double cent0 = 8.175999641418457 * radiansPerHz;  // the angle of 0 cents
  const double startCents =
      1200 * std::log2(MinusThreeDbAngle(FilterCoefC[0][from - 1], FilterCoefR[0][from - 1]) / cent0);
  const int open = kNoFilterFc - kMinFilterFc;
  const int thirdOfRate = static_cast<int>(1200 * std::log2(2 * std::numbers::pi / 3 / cent0)) - kMinFilterFc;
  const int knee = std::clamp(thirdOfRate, from - 1, open);
  for (int k = from; k <= knee; ++k) {
    const double cents = startCents + (k - from + 1) / 5.0;
    SetFlatEntry(k, FlatRadius(std::min(std::exp2(cents / 1200) * cent0, std::numbers::pi)));
  }
  const double kneeRadius = std::sqrt(static_cast<double>(FilterCoefR[0][knee]));
  for (int k = std::max(from, knee + 1); k < kFilterRowSize; ++k)
    SetFlatEntry(k, k < open ? kneeRadius * (open - k) / (open - knee) : 0.0);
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
      const float stated = 1 - wk / (q + 1 / (wk + 1) + wk - 2);
      if (j == 0 && k > 0 && cosd[k] * (1 + double{stated} * stated) < 2 * double{stated}) {
        FillFlatRowTop(k, radiansPerHz);
        break;
      }
      const float p = ResonantPoleRadius(stated, cosd[k], sind[k], peak);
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
