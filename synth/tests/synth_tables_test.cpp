#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <utility>

#include "synth/synth_tables.h"
#include "synth/tests/voice_fixture.h"

namespace sv {

class SynthTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureTables(); }
};

TEST_F(SynthTablesTest, DecayTableFallsExponentiallyThenLinearlyToZero) {
  EXPECT_EQ(DecayTable[0], 1.0f);
  EXPECT_NEAR(DecayTable[662], 0.0050116, 1e-6);
  EXPECT_NEAR(DecayTable[700] - DecayTable[701], 1.1894e-5, 2e-8);
  EXPECT_NEAR(DecayTable[1083], 4.3e-6, 1e-6);
  EXPECT_EQ(DecayTableEnd, 1083);
  EXPECT_EQ(DecayTableSilentFrom, 1084);
  for (int i = 1084; i < kDecayTableSize; ++i) ASSERT_EQ(DecayTable[i], 0.0f) << i;
}

TEST_F(SynthTablesTest, AttackTableRisesToOne) {
  EXPECT_EQ(AttackTable[0], 0.0f);
  EXPECT_NEAR(AttackTable[1], 0.00088, 1e-5);
  EXPECT_NEAR(AttackTable[250], 0.607, 1e-3);
  EXPECT_LT(AttackTable[486], 1.0f);
  for (int i = 487; i < kAttackTableSize; ++i) ASSERT_EQ(AttackTable[i], 1.0f) << i;
}

TEST_F(SynthTablesTest, VelocitySineAndSemitoneTables) {
  EXPECT_EQ(VelocityCurve[0], 1.0f);
  EXPECT_NEAR(VelocityCurve[64], 1 - (64.0 / 127) * (64.0 / 127), 1e-6);
  EXPECT_EQ(VelocityCurve[127], 0.0f);

  EXPECT_EQ(LfoSine[0], 0.0f);
  EXPECT_NEAR(LfoSine[1999], 0.0, 1e-6);  // 1999 in the divisor closes the period
  EXPECT_NEAR(LfoSine[500], std::sin(2 * M_PI * 500 / 1999), 1e-6);

  EXPECT_LT(SemitoneRatio(12), 2.0);
  EXPECT_NEAR(SemitoneRatio(12), 2.0, 1e-7);
  EXPECT_NEAR(SemitoneRatio(-12) * SemitoneRatio(12), 1.0, 1e-12);
  EXPECT_EQ(SemitoneRatio(0), 1.0);

  EXPECT_NEAR(CurveSinhNorm, 1 / std::sinh(2.5), 1e-7);
  EXPECT_NEAR(CurveTanhNorm, 1 / std::tanh(2.5), 1e-7);
}

TEST_F(SynthTablesTest, FilterCoefficientsGiveTheStatedPoles) {
  // At 13508 cents (w about 2.85) the stated radius of row 0 (about 0.084) would lift half the
  // rate by 2.8 dB; a row without resonance passes everything there.
  EXPECT_EQ(FilterCoefR[0][kFilterRowSize - 1], 0.0f);
  EXPECT_EQ(FilterCoefC[0][kFilterRowSize - 1], 1.0f);
  // c = p^2 + 1 - 2 cos(w) p: recover w at 1500 cents (about 0.00277).
  const double p = std::sqrt(FilterCoefR[0][0]);
  const double w = std::acos((p * p + 1 - FilterCoefC[0][0]) / (2 * p));
  EXPECT_NEAR(w, 0.00277, 2e-5);
  // A higher resonance row gives a larger pole radius.
  for (int j = 1; j < kFilterRows; ++j) ASSERT_GT(FilterCoefR[j][6000], FilterCoefR[j - 1][6000]) << j;
}

// The gain of a table entry at a frequency, from the renderer's update (v += (x - y) c; y += v;
// v *= r), whose transfer function is c / (1 - (1 + r - c) z^-1 + r z^-2).
double EntryGainDb(int row, int fc, double hz) {
  const double c = FilterCoefC[row][fc - kMinFilterFc], r = FilterCoefR[row][fc - kMinFilterFc];
  const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * hz / SampleRate);
  return 20 * std::log10(std::abs(c / (1.0 - (1 + r - c) * z1 + r * z1 * z1)));
}

// The highest gain over the band and where it lies: a fine grid, then a ternary search around it.
std::pair<double, double> PeakDb(int row, int fc) {
  const double nyquist = SampleRate / 2.0;
  constexpr int kGrid = 20000;
  int best = 0;
  for (int i = 1; i <= kGrid; ++i)
    if (EntryGainDb(row, fc, nyquist * i / kGrid) > EntryGainDb(row, fc, nyquist * best / kGrid)) best = i;
  double lo = nyquist * std::max(best - 1, 0) / kGrid, hi = nyquist * std::min(best + 1, kGrid) / kGrid;
  for (int k = 0; k < 100; ++k) {
    const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
    (EntryGainDb(row, fc, a) < EntryGainDb(row, fc, b) ? lo : hi) = EntryGainDb(row, fc, a) < EntryGainDb(row, fc, b) ? a : b;
  }
  return {EntryGainDb(row, fc, (lo + hi) / 2), (lo + hi) / 2};
}

TEST(FilterTables, ResonancePeaksAtTheRowsHeightAtBothRates) {
  // Row j resonates j dB above the gain at 0 Hz, which is 1. The stated radius formula holds that
  // (within 1.8 dB below) up to about 10 kHz on rows up to 20 dB (the higher rows from lower
  // cutoffs) and is kept there; above it its peak grew to +2.8 dB on row 0 and +22 dB on row 10 at
  // 13500 cents, so there the entries peak at the row's height exactly.
  const int savedRate = SampleRate;
  for (const int rate : {44100, 48000}) {
    SampleRate = rate;
    BuildFilterTables();
    for (const int row : {0, 5, 10, 20, 40}) {
      const float q = 2 * static_cast<float>(std::pow(1.011579454, 10.0 * row));
      for (const int fc : {6000, 9000, 11000, 12000, 12700, 13000, 13500, 13508}) {
        const auto [peak, at] = PeakDb(row, fc);
        EXPECT_NEAR(EntryGainDb(row, fc, 0), 0, 1e-4) << rate << " row " << row << " fc " << fc;
        EXPECT_LE(peak, row + 0.015) << rate << " row " << row << " fc " << fc << " at " << at;
        if (fc >= 12700) {
          EXPECT_GE(peak, row - 0.015) << rate << " row " << row << " fc " << fc;
        }
        if (fc <= 11000 && row <= 20) {  // the stated formula, to the bit
          const float w = static_cast<float>(std::exp2(fc / 1200.0) * 8.175999641418457 *
                                             static_cast<float>(2 * M_PI / rate));
          const float p = 1 - w / (q + 1 / (w + 1) + w - 2);
          EXPECT_EQ(FilterCoefR[row][fc - kMinFilterFc], p * p) << rate << " row " << row << " fc " << fc;
        }
        // A resonance of 10 dB or more peaks at its cutoff. Towards half the rate the poles' angle
        // stays at the cutoff while the peak moves up, to the band's edge at 13500 cents.
        const double cutoffHz = 8.175999641418457 * std::exp2(fc / 1200.0);
        if (row >= 10 && cutoffHz < 0.28 * rate) {
          EXPECT_NEAR(1200 * std::log2(at / cutoffHz), 0, 40) << rate << " row " << row << " fc " << fc;
        }
      }
    }
  }
  SampleRate = savedRate;
  BuildFilterTables();
}

// Row 0 near the top of the band: where its stated poles would lift it above 0 Hz it goes on as
// the flattest low-pass, which lets 16 kHz through more as the cutoff rises, without a jump, and
// passes everything from the default cutoff 13500 cents on.
TEST(FilterTables, TheRowWithoutResonanceOpensSteadilyToTheDefaultCutoff) {
  test::EnsureTables();
  double previous = EntryGainDb(0, 11000, 16000);
  for (int fc = 11001; fc < kMinFilterFc + kFilterRowSize; ++fc) {
    const double db = EntryGainDb(0, fc, 16000);
    ASSERT_GE(db, previous - 1e-9) << fc;
    ASSERT_LT(db - previous, 0.05) << fc;
    previous = db;
  }
  EXPECT_LT(EntryGainDb(0, 12801, 16000), -6);  // 13.3 kHz
  for (const int fc : {13500, 13508}) {
    EXPECT_EQ(FilterCoefR[0][fc - kMinFilterFc], 0.0f);
    EXPECT_EQ(FilterCoefC[0][fc - kMinFilterFc], 1.0f);
  }
}

TEST(SynthSetup, WorkerCountFollowsPhysicalCores) {
  const struct {
    int cores;
    int workers;
  } cases[] = {{-1, 8}, {0, 1}, {1, 1}, {4, 4}, {8, 8}, {12, 8}, {65535, 8}};
  for (const auto& c : cases) EXPECT_EQ(WorkerCountForCores(c.cores), c.workers) << c.cores;
}

}  // namespace sv
