#include <gtest/gtest.h>

#include <cmath>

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
  // At 13508 cents (w about 2.85) the pole radius of row 0 is about 0.084.
  EXPECT_NEAR(std::sqrt(FilterCoefR[0][kFilterRowSize - 1]), 0.084, 1e-3);
  // c = p^2 + 1 - 2 cos(w) p: recover w at 1500 cents (about 0.00277).
  const double p = std::sqrt(FilterCoefR[0][0]);
  const double w = std::acos((p * p + 1 - FilterCoefC[0][0]) / (2 * p));
  EXPECT_NEAR(w, 0.00277, 2e-5);
  // A higher resonance row gives a larger pole radius.
  for (int j = 1; j < kFilterRows; ++j) ASSERT_GT(FilterCoefR[j][6000], FilterCoefR[j - 1][6000]) << j;
}

TEST(SynthSetup, WorkerCountFollowsPhysicalCores) {
  const struct {
    int cores;
    int workers;
  } cases[] = {{-1, 8}, {0, 1}, {1, 1}, {4, 4}, {8, 8}, {12, 8}, {65535, 8}};
  for (const auto& c : cases) EXPECT_EQ(WorkerCountForCores(c.cores), c.workers) << c.cores;
}

}  // namespace sv
