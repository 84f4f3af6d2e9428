/*
 * Checks a three-band stereo equaliser through its filters, its stored gains and Process. A test
 * makes the object, Init gives it its channel, and CreateBands builds the filters for a sample
 * rate; gains may be set before or after that. Once filters exist, a new gain is only stored and
 * reaches them in the next Process call, so the tests read the filters' gain on both sides of such
 * a call.
 */
#include "synth/effects/equalizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "synth/effects/effect_buses.h"
#include "synth/effects/tests/signal_helpers.h"

namespace sv {
namespace {

using test::Db;
using test::FillSine;

struct Stereo {
  TStdSingleOutBuffer L{}, R{};
};

// Divides by kBlockFrames, so it fits only a full block; the squares are summed in double to keep
// small samples from being lost.
double Rms(const TStdSingleOutBuffer& b) {
  double sum = 0;
  for (float v : b) sum += double(v) * v;
  return std::sqrt(sum / kBlockFrames);
}

std::unique_ptr<TEqualizer3> NewEqualizer(int8_t channel = 0) {
  auto eq = std::make_unique<TEqualizer3>();
  eq->Init(channel);
  return eq;
}

// At 0 dB the numerator and denominator coefficients are equal and cancel, so each filter hands
// its input through.
TEST(EqualizerTest, ZeroDecibelsPassesBitExact) {
  auto eq = NewEqualizer();
  eq->CreateBands(44100);
  for (int i = 0; i < 3; ++i) {
    const auto& c = eq->fEQsL[i]->Coefficients();
    EXPECT_DOUBLE_EQ(c.b1, c.a1);
    EXPECT_DOUBLE_EQ(c.b2, c.a2);
    EXPECT_NEAR(c.b0, 1, 1e-15);
  }
  Stereo in;
  unsigned seed = 7;
  for (int i = 0; i < kBlockFrames; ++i) {
    // The unsigned product wraps by definition, so the noise repeats in each run. The upper 16
    // bits less 32768 give -32768..32767, scaled to about -29491..29490.
    seed = seed * 1664525u + 1013904223u;
    in.L[i] = static_cast<float>(static_cast<int>(seed >> 16) - 32768) * 0.9f;
    in.R[i] = -0.5f * in.L[i];
  }
  Stereo out = in;
  // Three calls in a row also cover the filter state that one block leaves to the next.
  for (int n = 0; n < 3; ++n) eq->Process(out.L, out.R, kBlockFrames);
  EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);
}

TEST(EqualizerTest, SixDecibelsAtEachBandCentre) {
  for (int rate : {44100, 48000}) {
    for (int band = 0; band < 3; ++band) {
      SCOPED_TRACE(::testing::Message() << rate << " Hz, band " << band);
      auto eq = NewEqualizer();
      eq->SetGain(band, 6);
      eq->CreateBands(rate);
      // The table's centres hold for 44100 Hz and move with the rate: 1000 there would become
      // about 1088.4 at 48000.
      const double centre = rate * kEqualizerCentres[static_cast<std::size_t>(band)] / 44100;
      EXPECT_NEAR(eq->fEQsL[band]->Frequency(), centre, 1e-9);
      double inRms = 0, outRms = 0;
      for (long n = 0; n < 12; ++n) {
        Stereo b;
        // The start frame continues the sine's phase across blocks; a jump at each boundary would
        // add energy away from the centre.
        FillSine(b.L.data(), kBlockFrames, centre, rate, 3000, n * kBlockFrames);
        b.R = b.L;
        // Process overwrites its input, so the input level has to be taken first.
        const double rmsIn = Rms(b.L);
        eq->Process(b.L, b.R, kBlockFrames);
        if (n >= 4) {  // past the filters' settling
          inRms += rmsIn;
          outRms += Rms(b.R);
        }
      }
      EXPECT_NEAR(Db(outRms / inRms), 6, 0.2);
    }
  }
}

TEST(EqualizerTest, GainsReachTheFiltersAtABlockBoundary) {
  auto eq = NewEqualizer();
  eq->SetGain(-1, 6);  // no filters yet: only the stored gains
  for (const auto& g : eq->Gains) EXPECT_EQ(g, 6);
  eq->SetGain(3, -9);  // beyond the bands: nothing
  EXPECT_EQ(eq->Gains[2], 6);

  eq->CreateBands(44100);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(eq->fEQsR[i]->Gain(), 6);

  eq->SetGain(1, -12);
  EXPECT_DOUBLE_EQ(eq->fEQsL[1]->Gain(), 6) << "the running block keeps its coefficient set";
  Stereo b;
  eq->Process(b.L, b.R, kBlockFrames);
  EXPECT_DOUBLE_EQ(eq->fEQsL[1]->Gain(), -12);
  EXPECT_DOUBLE_EQ(eq->fEQsR[1]->Gain(), -12);
  // GainSpeed is 10^(dB/40), the square root of the amplitude ratio: -12 dB gives about 0.501.
  EXPECT_NEAR(eq->fEQsL[1]->GainSpeed(), std::pow(10, -12.0 / 40), 1e-6);

  // The filters stay in place; their gains fall to 0 only in the Process call that follows.
  eq->ClearBands();
  eq->Process(b.L, b.R, kBlockFrames);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(eq->fEQsL[i]->Gain(), 0);

  // Given gains win over the stored ones; building again replaces the filters.
  const TGains3 gains{3, -4, 5};
  eq->CreateBands(48000, &gains);
  eq->CreateBands(48000);
  EXPECT_EQ(eq->Gains[1], -4);
  EXPECT_DOUBLE_EQ(eq->fEQsL[2]->Gain(), 5);
  eq->DestroyBands();
  EXPECT_FALSE(eq->HasBands());
  eq->Process(b.L, b.R, kBlockFrames);  // without filters: nothing to do
}

TEST(EqualizerTest, FilterParameterEdges) {
  TSimplePeakFilter filter;
  EXPECT_NEAR(filter.W0(), 2 * M_PI * 1000 / 44100, 1e-12);
  EXPECT_NE(filter.Coefficients().a1, 0);  // computed at creation
  filter.SetFrequency(8000);
  EXPECT_NEAR(filter.W0(), 1.14, 0.005);
  // 22000 Hz would give 3.135, so W0 is held at 3.1, just below pi.
  filter.SetFrequency(22000);
  EXPECT_DOUBLE_EQ(filter.W0(), 3.1);
  filter.SetFrequency(-5);
  EXPECT_DOUBLE_EQ(filter.Frequency(), 1);
  filter.SetBandwidth(0);
  EXPECT_DOUBLE_EQ(filter.Bandwidth(), 0.01);
  // 10^(-400/40) would be 1e-10, but an exact 0 is expected; the loop below checks that the
  // coefficients made from it still give finite output.
  filter.SetGain(-400);
  EXPECT_DOUBLE_EQ(filter.GainSpeed(), 0);
  for (double x : {1.0, -1.0, 0.0}) EXPECT_TRUE(std::isfinite(filter.ProcessSample(x)));
}

TEST(EqualizerTest, ModuleInitialisation) {
  InitEqualizers(true);
  for (int bus = kMasterBus; bus < kMidiChannels; ++bus) {
    EXPECT_EQ(Equalizers(bus).MidiChnl, bus);
    EXPECT_EQ(Equalizers(bus).nbands, 3);
  }
  Equalizers(-1).SetGain(0, 4);
  Equalizers(5).SetGain(0, 4);
  Equalizers(5).Enabled = true;
  InitEqualizers(false);  // a MIDI file opened: the master keeps its settings
  EXPECT_EQ(Equalizers(-1).Gains[0], 4);
  EXPECT_EQ(Equalizers(5).Gains[0], 0);
  EXPECT_FALSE(Equalizers(5).Enabled);
  EXPECT_THROW(Equalizers(17), std::out_of_range);
}

}  // namespace
}  // namespace sv
