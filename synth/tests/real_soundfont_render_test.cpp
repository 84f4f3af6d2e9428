// Notes of SoundFonts (a real General MIDI one, and small ones built here) rendered through the
// voice builder and the workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

#include "common/testsupport/test_support.h"
#include "soundfont/sf2_riff.h"
#include "soundfont/tests/sf2_builder.h"
#include "synth/controllers.h"
#include "synth/engine.h"
#include "synth/engine_state.h"
#include "synth/note_store.h"
#include "synth/sf2_preset_zones.h"
#include "synth/tests/voice_fixture.h"
#include "synth/voice_builder.h"
#include "synth/workers.h"

namespace sv {
namespace {

constexpr const char* kTimGM = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct ChordNote {
  int chnl, program, key;
};

class RealSoundFontRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::filesystem::exists(kTimGM)) return;
    cache_ = std::make_unique<test::TempDir>();
    riff_ = std::make_unique<TSf2Riff>(kTimGM, cache_->Path().string());
  }
  static void TearDownTestSuite() {
    riff_.reset();
    cache_.reset();
  }
  void SetUp() override {
    if (riff_ == nullptr) GTEST_SKIP() << kTimGM << " is not installed";
    ASSERT_TRUE(riff_->IsLoaded()) << riff_->ErrorText;
    test::ResetEngine();
  }
  void TearDown() override { EndWorkers(); }

  static RPresetDataPtr Preset(int program) {
    RPresetDataPtr p = nullptr;
    return riff_->GetRPresetData(0, static_cast<uint16_t>(program), p, false) ? p : nullptr;
  }

  // Renders the notes for `blocks` blocks on `workers` workers (note k on worker k mod workers) and
  // answers every channel's left and right output, channel by channel.
  std::vector<float> Render(const std::vector<ChordNote>& chord, int workers, int blocks) {
    CreateWorkers(engine_, workers);
    events_.assign(chord.size(), TrackDataRec{});
    for (size_t k = 0; k < chord.size(); ++k) {
      TrackDataRec& e = events_[k];
      e.Ctrl = kNoteOn;
      e.Chnl = static_cast<int8_t>(chord[k].chnl);
      e.Note = static_cast<uint8_t>(chord[k].key);
      e.Vel = 100;
      RPresetDataPtr preset = Preset(chord[k].program);
      EXPECT_NE(preset, nullptr) << chord[k].program;
      if (preset == nullptr) return {};
      const TSf2PresetZones zones(*preset);
      EXPECT_GT(CreateWave(engine_, e, true, &zones, store_), 0) << chord[k].key;
      Workers[k % static_cast<size_t>(workers)]->AddNewNote(&e);
    }
    const size_t perChannel = static_cast<size_t>(blocks) * kBlockFrames;
    std::vector<float> out(kMidiChannels * 2 * perChannel, 0);
    for (int b = 0; b < blocks; ++b) {
      ClearWorkerBuffers();
      // Pieces of unequal length, as the sequencer cuts blocks at event times.
      for (const auto& [start, end] : {std::pair{0, 700}, {700, 1500}, {1500, kBlockFrames}})
        RenderPieceOnWorkers(static_cast<uint16_t>(start), static_cast<uint16_t>(end));
      for (int w = 0; w < workers; ++w)
        for (int ch = 0; ch < kMidiChannels; ++ch)
          for (int m = 0; m < kBlockFrames; ++m) {
            const size_t at = b * static_cast<size_t>(kBlockFrames) + m;
            out[(2 * ch) * perChannel + at] += Workers[w]->chnlBufL[ch][m];
            out[(2 * ch + 1) * perChannel + at] += Workers[w]->chnlBufR[ch][m];
          }
      RecycleFinishedNotes(store_);
    }
    EndWorkers();
    return out;
  }

  static std::unique_ptr<test::TempDir> cache_;
  static std::unique_ptr<TSf2Riff> riff_;
  TEngine engine_;
  std::vector<TrackDataRec> events_;
  TNoteStore store_;
};

std::unique_ptr<test::TempDir> RealSoundFontRender::cache_;
std::unique_ptr<TSf2Riff> RealSoundFontRender::riff_;

// The frequency of the strongest component between lo and hi Hz: a Hann-windowed spectrum scanned
// in 0.05 Hz steps, the peak refined by a parabola through its neighbours. The fine steps cover only
// the surroundings of the strongest step of a scan in quarter bins: the window's main lobe is four
// bins wide and its side lobes 31 dB down, so this finds the fine step a scan of the whole range
// finds, at a fraction of its cost.
double PeakFrequency(const std::vector<double>& x, double rate, double lo, double hi) {
  const double step = 0.05;
  std::vector<double> w(x.size());
  for (size_t i = 0; i < x.size(); ++i)
    w[i] = x[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(x.size() - 1)));
  const auto magnitude = [&](double f) {
    const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * f / rate);
    std::complex<double> phasor = 1, sum = 0;
    for (double v : w) {
      sum += v * phasor;
      phasor *= turn;
    }
    return std::abs(sum);
  };
  const double coarse = rate / static_cast<double>(x.size()) / 4;
  double centre = lo, top = -1;
  for (double f = lo; f <= hi; f += coarse)
    if (const double v = magnitude(f); v > top) {
      top = v;
      centre = f;
    }
  // On the grid of the whole range's fine steps, two coarse steps either side.
  const size_t first = static_cast<size_t>(std::max(0.0, std::floor((centre - 2 * coarse - lo) / step)));
  const size_t last = static_cast<size_t>(std::floor((std::min(hi, centre + 2 * coarse) - lo) / step));
  std::vector<double> m;
  for (size_t k = first; k <= last; ++k) m.push_back(magnitude(lo + static_cast<double>(k) * step));
  const size_t i = static_cast<size_t>(std::max_element(m.begin(), m.end()) - m.begin());
  const double at = static_cast<double>(first + i);
  if (i == 0 || i + 1 == m.size()) return lo + at * step;
  const double a = m[i - 1], b = m[i], c = m[i + 1];
  return lo + (at + 0.5 * (a - c) / (a - 2 * b + c)) * step;
}

// Two notes of one channel with the portamento on at its slowest, each alone on the workers (the
// first is gone when the second starts): the pitch in semitones of a MIDI key (69 = 440 Hz) of the
// first note after `at` frames and of the second at its start, both over 2048 frames within lo..hi Hz.
struct TGlidePitches {
  double first, glideStart;
};
TGlidePitches RenderGlide(TEngine& engine, RPresetDataPtr preset, int from, int to, double lo, double hi,
                          size_t at = 0) {
  TNoteStore store;
  const TSf2PresetZones zones(*preset);
  CreateWorkers(engine, 1);
  HandleController(engine, 0, 65, 127);
  HandleController(engine, 0, 5, 127);  // about 1.3 s per semitone
  const auto play = [&](int key, size_t skip) {
    TrackDataRec e;
    e.Ctrl = kNoteOn;
    e.Chnl = 0;
    e.Note = static_cast<uint8_t>(key);
    e.Vel = 100;
    EXPECT_GT(CreateWave(engine, e, true, &zones, store), 0) << key;
    Workers[0]->AddNewNote(&e);
    std::vector<double> x;
    while (x.size() < skip + kBlockFrames) {
      ClearWorkerBuffers();
      RenderPieceOnWorkers(0, kBlockFrames);
      for (int m = 0; m < kBlockFrames; ++m) x.push_back(double{Workers[0]->chnlBufL[0][m]} + Workers[0]->chnlBufR[0][m]);
    }
    FreeAllWorkerNotes();
    x.erase(x.begin(), x.begin() + static_cast<ptrdiff_t>(skip));
    x.resize(kBlockFrames);
    return 69 + 12 * std::log2(PeakFrequency(x, SampleRate, lo, hi) / 440);
  };
  TGlidePitches p{};
  p.first = play(from, at);
  p.glideStart = play(to, at);
  EndWorkers();
  return p;
}

// Scale tuning 50 (half a semitone per key) on two zones with roots 48 and 60, each over a sine
// sample at its root's pitch: key 54 sounds at 51 and key 56 at 58. A glide from 54 to 56 starts at
// the 51 that sounded (from the second zone's root that key would be 57; with the reciprocal of the
// scale, 48).
TEST(Sf2GlideRender, AGlideOnAScaleTunedPresetStartsAtThePitchThePreviousNoteSounded) {
  test::ResetEngine();
  test::Sf2Builder b;
  const auto sine = [](const char* name, uint8_t key) {
    test::BSample s;
    s.name = name;
    for (int i = 0; i < 2000; ++i) s.frames.push_back(static_cast<int16_t>(10000 * std::sin(2 * std::numbers::pi * i / 100)));
    s.key = key;
    s.rate = static_cast<uint32_t>(std::lrint(100 * 440 * std::exp2((key - 69) / 12.0)));  // 100 frames a period
    s.loopStart = 0;
    s.loopEnd = 2000;
    return s;
  };
  b.samples = {sine("Low", 48), sine("High", 60)};
  b.insts.push_back({"Half steps",
                     {{{test::Range(43, 0, 54), {56, 50}, {54, 1}, {53, 0}}, {}},
                      {{test::Range(43, 55, 127), {56, 50}, {54, 1}, {53, 1}}, {}}}});
  b.presets.push_back({"Half steps", 0, 0, {{{{41, 0}}, {}}}});
  test::TempDir dir;
  test::WriteWholeFile(dir.Path() / "half.sf2", b.Build());
  TSf2Riff riff((dir.Path() / "half.sf2").string(), dir.Path().string());
  ASSERT_TRUE(riff.IsLoaded()) << riff.ErrorText;
  RPresetDataPtr preset = nullptr;
  ASSERT_TRUE(riff.GetRPresetData(0, 0, preset, false));
  TEngine engine;
  const TGlidePitches p = RenderGlide(engine, preset, 54, 56, 120, 240);
  EXPECT_NEAR(p.first, 51, 0.05);
  EXPECT_NEAR(p.glideStart, 51, 0.15);
}

TEST_F(RealSoundFontRender, AGlideOnAScaleTunedPresetStartsAtThePitchThePreviousNoteSounded) {
  // The melodic toms: scale tuning 50 on every zone of one sample; keys 54 and 56 lie in two zones.
  RPresetDataPtr toms = Preset(117);
  ASSERT_NE(toms, nullptr);
  const TGlidePitches p = RenderGlide(engine_, toms, 54, 56, 110, 260, 256);
  EXPECT_NEAR(p.glideStart, p.first, 0.15);
}

TEST_F(RealSoundFontRender, PianoKey69SoundsAt440Hz) {
  const int blocks = 20;  // about 0.93 s
  const std::vector<float> out = Render({{0, 0, 69}}, 1, blocks);
  ASSERT_FALSE(out.empty());
  const size_t perChannel = static_cast<size_t>(blocks) * kBlockFrames;
  // Half a second after the attack, both sides of channel 1.
  const size_t from = static_cast<size_t>(SampleRate / 5), count = static_cast<size_t>(SampleRate / 2);
  std::vector<double> x(count);
  double energy = 0;
  for (size_t i = 0; i < count; ++i) {
    x[i] = double{out[from + i]} + out[perChannel + from + i];
    energy += x[i] * x[i];
  }
  ASSERT_GT(energy / static_cast<double>(count), 1.0) << "the note is silent";
  const double f = PeakFrequency(x, SampleRate, 400, 480);
  EXPECT_NEAR(1200 * std::log2(f / 440), 0, 1.0) << f << " Hz";
}

TEST_F(RealSoundFontRender, EightWorkersRenderTheSameChordAsOne) {
  // Piano, strings (looped, with a filter) and a second piano voicing on another channel.
  const std::vector<ChordNote> chord = {{0, 0, 60},  {0, 0, 64},  {0, 0, 67},  {1, 48, 48}, {1, 48, 55},
                                        {1, 48, 72}, {2, 0, 76},  {2, 0, 84},  {0, 0, 72},  {1, 48, 60}};
  const std::vector<float> one = Render(chord, 1, 8);
  const std::vector<float> eight = Render(chord, 8, 8);
  ASSERT_FALSE(one.empty());
  ASSERT_EQ(one.size(), eight.size());
  float peak = 0;
  for (float v : one) peak = std::max(peak, std::abs(v));
  ASSERT_GT(peak, 100.0f) << "the chord is silent";
  for (size_t i = 0; i < one.size(); ++i) ASSERT_NEAR(one[i], eight[i], 1e-5f * peak) << i;
}

}  // namespace
}  // namespace sv
