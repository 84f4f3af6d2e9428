// What a built voice sounds like against what the SoundFont asks for: the resonant low-pass near
// the top of the band and the length of table releases, measured on rendered output.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "synth/controllers.h"
#include "synth/engine.h"
#include "synth/note_store.h"
#include "synth/tests/fake_preset.h"
#include "synth/tests/voice_fixture.h"
#include "synth/voice_builder.h"
#include "synth/workers.h"

namespace sv {
namespace {

using test::FakePreset;

constexpr int kGenFc = 8, kGenQ = 9, kGenSampleModes = 54, kGenAttack = 34, kGenRelease = 38;

class VoiceSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetEngine();
    note_.Ctrl = kNoteOn;
    note_.Chnl = 0;
    note_.Note = 60;  // the root: one sample frame per output frame
    note_.Vel = 127;
    CreateWorkers(engine_, 1);
  }
  void TearDown() override {
    FreeAllWorkerNotes();
    EndWorkers();
  }

  // A looped sample of `audio` at the output rate, with the generators set on its zone.
  void UseLoopedSample(std::vector<int16_t> audio) {
    preset_ = FakePreset{};
    preset_.audio = std::move(audio);
    preset_.sample.NumSamples = static_cast<uint32_t>(preset_.audio.size());
    preset_.sample.Startloop = 0;
    preset_.sample.Endloop = preset_.sample.NumSamples;
    preset_.sample.SampleRate = static_cast<uint32_t>(SampleRate);
    Set(kGenSampleModes, 1);
    Set(kGenAttack, -12000);
  }
  void Set(int gen, int value) { FakePreset::Set(preset_.splits[0].gens, gen, value); }

  void Start() {
    note_.ND = nullptr;
    ASSERT_EQ(CreateWave(engine_, note_, true, &preset_, store_), 1);
    Workers[0]->AddNewNote(&note_);
  }
  // The left channel of the next `frames` frames, a block at a time.
  std::vector<float> Render(int frames) {
    std::vector<float> out;
    while (static_cast<int>(out.size()) < frames) {
      ClearWorkerBuffers();
      RenderPieceOnWorkers(0, kBlockFrames);
      out.insert(out.end(), Workers[0]->chnlBufL[0].begin(), Workers[0]->chnlBufL[0].end());
    }
    out.resize(static_cast<size_t>(frames));
    return out;
  }

  // The power spectrum of white noise through a zone with this cutoff and resonance.
  std::vector<double> NoiseSpectrum(int fc, int q);

  TEngine engine_;
  FakePreset preset_;
  TNoteStore store_;
  TrackDataRec note_;
};

void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        const auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Power per bin of a Hann-windowed stretch.
std::vector<double> PowerSpectrum(const std::vector<float>& x) {
  std::vector<std::complex<double>> a(x.size());
  for (size_t i = 0; i < x.size(); ++i)
    a[i] = x[i] * 0.5 * (1 - std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(x.size())));
  Fft(a);
  std::vector<double> p(x.size() / 2);
  for (size_t i = 0; i < p.size(); ++i) p[i] = std::norm(a[i]);
  return p;
}

std::vector<double> VoiceSoundTest::NoiseSpectrum(int fc, int q) {
  std::vector<int16_t> noise(1 << 16);
  uint32_t seed = 12345;
  for (auto& s : noise) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>(static_cast<int32_t>(seed >> 16) % 16001 - 8000);
  }
  UseLoopedSample(noise);
  Set(kGenFc, fc);
  Set(kGenQ, q);
  Start();
  Render(4096);  // past the attack
  const auto out = Render(1 << 15);
  FreeAllWorkerNotes();
  return PowerSpectrum(out);
}

// The power of a spectrum in a band 500 Hz wide around `hz`, against that of a reference.
double BandDb(const std::vector<double>& x, const std::vector<double>& reference, double hz) {
  const double binHz = static_cast<double>(SampleRate) / (2 * x.size());
  double a = 0, b = 0;
  for (auto k = static_cast<size_t>((hz - 250) / binHz); k <= static_cast<size_t>((hz + 250) / binHz); ++k) {
    a += x[k];
    b += reference[k];
  }
  return 10 * std::log10(a / b);
}

// The SoundFont's resonant low-pass: two poles, its peak `peakDb` above the gain at 0 Hz at the
// cutoff; as an analog response 1 / |1 - x^2 + j x / Q| with x = f / cutoff.
double StandardLowPassPower(double f, double cutoff, double peakDb) {
  const double peak = std::pow(10.0, peakDb / 20);
  double lo = 0.7072, hi = 1000;  // the Q whose peak Q / sqrt(1 - 1 / (4 Q^2)) is `peak`
  for (int i = 0; i < 100; ++i) {
    const double q = (lo + hi) / 2;
    (q / std::sqrt(1 - 1 / (4 * q * q)) > peak ? hi : lo) = q;
  }
  const double x = f / cutoff;
  return 1 / ((1 - x * x) * (1 - x * x) + (x / lo) * (x / lo));
}

TEST_F(VoiceSoundTest, ResonantLowPassAtTheTopCutoffFollowsTheStandardAbove10kHz) {
  // The hi-hats of common drum kits: white noise through cutoff 13500 cents (19.9 kHz) with a
  // resonance of 100 cB. The resonance lifts the top of the band towards its 10 dB peak, and the
  // voice's output gain for that resonance, 10^(-100/500), lowers all of it; nothing else may.
  // Rendered once through that zone and once without resonance (which passes the sample as it is).
  const auto plain = NoiseSpectrum(13500, 0), resonant = NoiseSpectrum(13500, 100);

  const double binHz = static_cast<double>(SampleRate) / (1 << 15);
  const double cutoff = 8.176 * std::exp2(13500 / 1200.0);
  const double outputGainDb = -100 / 500.0 * 20;
  for (int f = 10000; f <= 20000; f += 1000) {
    double standard = 0;
    int bins = 0;
    for (auto k = static_cast<size_t>((f - 250) / binHz); k <= static_cast<size_t>((f + 250) / binHz); ++k, ++bins)
      standard += StandardLowPassPower(static_cast<double>(k) * binHz, cutoff, 10);
    const double standardDb = 10 * std::log10(standard / bins) + outputGainDb;
    EXPECT_NEAR(BandDb(resonant, plain, f), standardDb, 2.0) << f << " Hz";
  }
}

TEST_F(VoiceSoundTest, ALowPassWithoutResonanceFallsAboveHighCutoffs) {
  // White noise through cutoffs of 8.4, 10.5 and 13.3 kHz without resonance, against the default
  // cutoff 13500 cents, which passes the sample as it is. The band falls from below the cutoff on
  // and is more than 6 dB down at 16 kHz; it never rises above the gain at 0 Hz.
  const auto plain = NoiseSpectrum(13500, 0);
  for (const int fc : {12006, 12392, 12801}) {  // 8.4, 10.5, 13.3 kHz
    const auto filtered = NoiseSpectrum(fc, 0);
    double previous = 0.1;
    for (const int hz : {1000, 4000, 8000, 12000, 16000, 20000}) {
      const double db = BandDb(filtered, plain, hz);
      EXPECT_LT(db, previous) << fc << " cents, " << hz << " Hz";
      previous = db;
    }
    EXPECT_LT(BandDb(filtered, plain, 16000), -6) << fc << " cents";
    EXPECT_GT(BandDb(filtered, plain, 1000), -0.2) << fc << " cents";
  }
}

TEST_F(VoiceSoundTest, TableReleaseLastsTheZonesReleaseTime) {
  // A held note at full level, released: the release table falls to silence within the release
  // time, each of its DecayTableEnd entries lasting whole samples (at most one short of an exact
  // share). It used to take one sample more per entry: 18 % too long at 125 ms.
  const struct {
    int timecents;
    double seconds;
  } cases[] = {{-3600, 0.125}, {-2400, 0.25}, {-1200, 0.5}};
  for (const auto& c : cases) {
    UseLoopedSample(std::vector<int16_t>(1000, 10000));
    Set(kGenRelease, c.timecents);
    Start();
    Render(4096);
    ReleaseNote(*note_.ND, 0, true);
    const auto out = Render(static_cast<int>(SampleRate * c.seconds * 1.5));
    int silentFrom = 0;
    while (silentFrom < static_cast<int>(out.size()) && out[static_cast<size_t>(silentFrom)] != 0) ++silentFrom;
    const double n = SampleRate * c.seconds;
    EXPECT_GE(silentFrom, n - DecayTableEnd) << c.timecents;
    EXPECT_LE(silentFrom, n + n / DecayTableEnd) << c.timecents;
    FreeAllWorkerNotes();
  }
}

}  // namespace
}  // namespace sv
