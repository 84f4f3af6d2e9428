#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "synth/controllers.h"
#include "synth/note_renderer.h"
#include "synth/tests/voice_fixture.h"

namespace sv {
namespace {

using test::MakeVoice;
using test::Rendered;
using test::RenderPiece;
using test::TestNote;

int LastNonZero(const std::vector<float>& b) {
  for (int i = static_cast<int>(b.size()) - 1; i >= 0; --i)
    if (b[i] != 0) return i;
  return -1;
}

class NoteRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetEngine(); }
  const std::vector<int16_t> ramp_{10, 20, 30, 40, 50};
  const std::vector<int16_t> flat_ = std::vector<int16_t>(64, 1000);
};

TEST_F(NoteRendererTest, OneShotEndsBeforeInterpolationReadsPastTheSample) {
  // Ratio 1 reads frames 0..3 (frame 4 would need frame 5); ratio 0.5 reaches frame 3.5.
  const struct {
    double ratio;
    int frames;
  } cases[] = {{1.0, 4}, {0.5, 8}, {2.0, 2}};
  for (const auto& c : cases) {
    TestNote note(0, 60, {MakeVoice(ramp_, c.ratio)});
    const auto r = RenderPiece(note, 32);
    EXPECT_TRUE(r.finished) << c.ratio;
    EXPECT_EQ(LastNonZero(r.L), c.frames - 1) << c.ratio;
    EXPECT_EQ(note.voice().WSize, 0u);
    EXPECT_EQ(note.nd->dWTRz, 0);
  }
  TestNote note(0, 60, {MakeVoice(ramp_)});
  const auto r = RenderPiece(note, 4);
  EXPECT_EQ(std::vector<float>(r.L.begin(), r.L.end()), (std::vector<float>{10, 20, 30, 40}));
}

TEST_F(NoteRendererTest, LoopWrapsToTheLoopStart) {
  auto v = MakeVoice(ramp_);
  v.WLoopType = 1;
  v.WSLoop = 1;
  v.WELoop = 3;
  TestNote note(0, 60, {v});
  const auto r = RenderPiece(note, 10);
  EXPECT_FALSE(r.finished);
  EXPECT_EQ(r.L, (std::vector<float>{10, 20, 30, 40, 20, 30, 40, 20, 30, 40}));
}

TEST_F(NoteRendererTest, LoopFromFrameZeroNeverReadsBeforeTheSample) {
  // A 4-frame heap sample: any read before it or past it is caught by the address sanitizer.
  const std::vector<int16_t> tiny{100, -100, 200, -200};
  for (double ratio : {0.7, 1.0, 2.5, 5.0, 9.3}) {
    auto v = MakeVoice(tiny, ratio);
    v.WLoopType = 1;
    v.WSLoop = 0;
    v.WELoop = 3;
    TestNote note(0, 60, {v});
    for (int piece = 0; piece < 20; ++piece) {
      const auto r = RenderPiece(note, 64);
      ASSERT_FALSE(r.finished);
      ASSERT_LE(note.voice().Wf >> 15, 4 + ratio) << ratio;  // at most one step past the loop end
      for (float y : r.L) ASSERT_TRUE(std::isfinite(y) && std::abs(y) <= 400) << ratio;
    }
  }
}

TEST_F(NoteRendererTest, ClampingKeepsZonePointsInsideTheSample) {
  auto v = MakeVoice(ramp_);
  v.WSize = 5000;  // a zone whose end offsets run past the data
  v.WLoopType = 1;
  v.WSLoop = 2;
  v.WELoop = 900;
  ClampVoiceToSample(v);
  EXPECT_EQ(v.WSize, 5u);
  EXPECT_EQ(v.WELoop, 4);
  EXPECT_EQ(v.WLoopType, 1);

  v.WSLoop = 7;  // starts past the data: no loop at all
  ClampVoiceToSample(v);
  EXPECT_EQ(v.WLoopType, 0);
}

TEST_F(NoteRendererTest, SampleModeThreePlaysOnAfterRelease) {
  for (uint8_t mode : {1, 3}) {
    auto v = MakeVoice(ramp_);
    v.WLoopType = mode;
    v.WSLoop = 1;
    v.WELoop = 3;
    v.WVolEnv.ReleaseStepS = 1.0f / 1000;  // a release far longer than the sample
    TestNote note(0, 60, {v});
    RenderPiece(note, 6);
    ReleaseNote(*note.nd, 0, false);
    const auto r = RenderPiece(note, 50);
    EXPECT_EQ(r.finished, mode == 3) << int(mode);
  }
}

TEST_F(NoteRendererTest, LinearAttackThenReleaseFromTheCurrentLevel) {
  auto v = MakeVoice(flat_);
  v.WLoopType = 1;
  v.WSLoop = 0;
  v.WELoop = 63;
  v.WVolEnv.Attack = 100;
  v.WVolEnv.AttackStep = -1;
  v.WVolEnv.AttackStepS = 0.01f;
  v.WVolEnv.ReleaseStepS = 0;  // table release
  v.WVolEnv.ReleaseStep = 4;
  TestNote note(0, 60, {v});
  const auto a = RenderPiece(note, 50);
  EXPECT_NEAR(a.L[0], 10, 0.01);
  EXPECT_NEAR(a.L[49], 500, 0.1);
  // Released halfway up the attack: the release starts near 0.5, not at full level.
  ReleaseNote(*note.nd, 0, false);
  EXPECT_EQ(note.nd->WKeyState, KEY_UP);
  const auto r = RenderPiece(note, 2000);
  EXPECT_LE(*std::max_element(r.L.begin(), r.L.end()), 500.1f);
  EXPECT_GT(r.L[0], 400);
}

TEST_F(NoteRendererTest, ReleasedBeforeSoundingReleasesFromFullLevel) {
  auto v = MakeVoice(flat_);
  v.WLoopType = 1;
  v.WELoop = 63;
  v.WVolEnv.Attack = 1000;
  v.WVolEnv.AttackStep = -1;
  v.WVolEnv.AttackStepS = 0.001f;
  TestNote note(0, 60, {v});
  ReleaseNote(*note.nd, 0, false);
  const auto r = RenderPiece(note, 8);
  EXPECT_NEAR(r.L[0], 1000 * (1 - 1.0f / 441), 0.01);
}

TEST_F(NoteRendererTest, DecayEndsTheVoiceAtTheEndLevelWithTheKeyHeld) {
  auto v = MakeVoice(flat_);
  v.WLoopType = 1;
  v.WELoop = 63;
  v.WVolEnv.Sustain = 0.001f;
  v.WVolEnv.DecayStep = 1;
  TestNote note(0, 60, {v});
  const auto r = RenderPiece(note, 2048, 0.3f);
  EXPECT_TRUE(r.finished);
  const int last = LastNonZero(r.L);
  ASSERT_GT(last, 0);
  EXPECT_GE(r.L[last], 300 * 0.97);
  EXPECT_LT(r.L[last] * DecayTable[2] / DecayTable[0], 300);
}

TEST_F(NoteRendererTest, FilterHasUnityGainAtDc) {
  for (int row : {0, 10, 20}) {  // sharper rows ring for longer than a test should wait
    auto v = MakeVoice(flat_);
    v.WLoopType = 1;
    v.WELoop = 63;
    SelectFilterRows(v, row);
    SetFilterCoefficients(v, 6000);
    TestNote note(0, 60, {v});
    Rendered r;
    for (int piece = 0; piece < 40; ++piece) r = RenderPiece(note, 2048);
    EXPECT_NEAR(r.L.back(), 1000, 1) << row;
  }
}

TEST_F(NoteRendererTest, KeyPressureScalesAndZeroSilences) {
  auto v = MakeVoice(flat_);
  v.WLoopType = 1;
  v.WELoop = 63;
  TestNote note(2, 64, {v});
  KeyPressure[2][64].Current = 0.25f;
  EXPECT_NEAR(RenderPiece(note, 4).L[3], 250, 0.01);
  KeyPressure[2][64].Current = 0;
  const auto silent = RenderPiece(note, 64);
  EXPECT_EQ(*std::max_element(silent.L.begin(), silent.L.end()), 0.0f);
  EXPECT_FALSE(silent.finished);
}

TEST_F(NoteRendererTest, PanGainsFeedEachSide) {
  auto v = MakeVoice(flat_);
  v.WLoopType = 1;
  v.WELoop = 63;
  v.WVolumeL = 0.25f;
  v.WVolumeR = 0;
  TestNote note(0, 60, {v});
  const auto r = RenderPiece(note, 4);
  EXPECT_NEAR(r.L[3], 250, 0.01);
  EXPECT_EQ(r.R[3], 0.0f);
}

TEST_F(NoteRendererTest, VibratoModulatesThePhaseIncrement) {
  auto v = MakeVoice(flat_);
  v.WLoopType = 1;
  v.WELoop = 63;
  v.WdelayVibLFO = 0;
  v.WVibLFOfactor = 1u << 16;  // one sine entry per sample
  v.WVibLFOToPitch = 1200;
  TestNote note(0, 60, {v});
  RenderPiece(note, 500);  // sine entry 499, just before the quarter period
  EXPECT_NEAR(note.voice().WcShiftFactor, 32768 * std::pow(2.0, std::sin(2 * M_PI * 499 / 1999)), 2);
}

TEST_F(NoteRendererTest, TableReleaseEndsOnItsLastStepAfterTheSilentTail) {
  // Released a few entries above the table's zero tail: the release sounds down to the tail, is
  // silent on it, and the voice ends on the step past the table's last entry, whatever the pieces.
  // Each entry lasts kStep frames; the level the release starts from, the kStep - 1 before the first.
  constexpr int kFrom = 1070, kStep = 3;
  const int sounding = kStep - 1 + (DecayTableSilentFrom - kFrom - 1) * kStep;  // frames before the tail
  const int frames = kStep - 1 + (kDecayTableSize - 1 - kFrom) * kStep;          // frames before the end
  for (const int piece : {2048, 7}) {
    auto v = MakeVoice(flat_);
    v.WLoopType = 1;
    v.WELoop = 63;
    v.WVolEnv.Envelop = DecayTable[kFrom];
    v.WVolEnv.ReleaseStep = kStep;
    v.WVolEnv.ReleaseStepS = 0;
    TestNote note(0, 60, {v});
    note.nd->WCount = 100;
    ReleaseNote(*note.nd, 0, false);
    ASSERT_EQ(note.voice().WVolEnvIx, kFrom);
    std::vector<float> out;
    for (int done = 0; done < frames;) {
      const auto r = RenderPiece(note, std::min(piece, frames - done));
      ASSERT_FALSE(r.finished) << piece << " at " << done;
      out.insert(out.end(), r.L.begin(), r.L.end());
      done += static_cast<int>(r.L.size());
    }
    EXPECT_EQ(LastNonZero(out), sounding - 1) << piece;
    EXPECT_TRUE(RenderPiece(note, 1).finished) << piece;
  }
}

// Long pieces take the renderer's shortcut through frames where only the mod envelope, the cutoff
// it drives and the LFOs to pitch and volume move; pieces of 4 frames never do. Both must give the
// same sound and the same voice.
TEST_F(NoteRendererTest, LongAndShortPiecesRenderTheSame) {
  std::vector<int16_t> wave(2500);
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = static_cast<int16_t>(8000 * std::sin(0.37 * i) + 900 * std::cos(2.1 * i));
  struct TLfos {
    int16_t vibToPitch = 0;
    uint32_t vibFactor = 977;  // ticking, not to pitch, unless vibToPitch says so
    int16_t modToVolume = 0, modToPitch = 0, modToCutoff = 0;
    uint32_t modFactor = 0;
  };
  const auto voice = [&](int32_t releaseStep, bool looped, int16_t envToCutoff, const TLfos& lfo) {
    auto v = MakeVoice(wave, 1.37);  // without the loop it ends inside the piece
    v.WLoopType = looped ? 1 : 0;
    v.WSLoop = 40;
    v.WELoop = 290;
    SelectFilterRows(v, 3);
    v.WFilterFc = v.WFilterFc0 = 7000;
    SetFilterCoefficients(v, v.WFilterFc);
    v.WlpFilter.defined = true;
    v.WVolEnv.Envelop = 1;
    v.WVolEnv.Sustain = 0.2f;
    v.WVolEnv.Attack = 3;
    v.WVolEnv.Hold = 50;
    v.WVolEnv.DecayStep = 12;  // decay steps far enough apart for quiet runs between them
    v.WVolEnv.CountStep = 12;
    v.WVolEnv.ReleaseStep = releaseStep;
    v.WVolEnv.ReleaseStepS = 0;
    v.WModEnvToFilterFc = envToCutoff;
    v.WModEnv.Envelope = 1;
    v.WModEnv.Sustain = 0.3f;
    v.WModEnv.Attack = 2;
    v.WModEnv.Hold = 60;  // the mod decay begins after its hold, whatever the pieces
    v.WModEnv.DecayDec = 1.0f / 900;
    v.WModEnv.ReleaseDec = 1.0f / 1300;
    v.WdelayVibLFO = 100;
    v.WVibLFOfactor = lfo.vibFactor;
    v.WVibLFOToPitch = lfo.vibToPitch;
    v.WdelayModLFO = 300;
    v.WModLFOfactor = lfo.modFactor;
    v.WModLFOToVolume = lfo.modToVolume;
    v.WModLFOToPitch = lfo.modToPitch;
    v.WModLFOToFilterFc = lfo.modToCutoff;
    return v;
  };
  const TKeyStates states[] = {KEY_DOWN, KEY_UP};
  const struct {
    int32_t releaseStep;
    int16_t envToCutoff;  // both directions, and a depth that moves the cutoff every few frames
    TLfos lfo;            // LFOs stepping every few frames and every few dozen
  } cases[] = {{3, -3000, {}},
               {25, 9600, {}},
               {-5, 20, {}},
               {25, 9600, {.vibToPitch = 40, .vibFactor = 20000}},
               {25, 0, {.vibToPitch = 25, .vibFactor = 900, .modToVolume = 60, .modToPitch = -30, .modFactor = 700}},
               {-5, -3000, {.modToVolume = 80, .modFactor = 30000}},
               {25, 20, {.vibToPitch = 15, .vibFactor = 9000, .modToPitch = 20, .modToCutoff = 500, .modFactor = 1500}}};
  for (const TKeyStates ks : states) {
    for (const auto& [step, envToCutoff, lfo] : cases) {
      for (const bool looped : {true, false}) {
        TestNote whole(0, 60, {voice(step, looped, envToCutoff, lfo)}), pieces(0, 60, {voice(step, looped, envToCutoff, lfo)});
        whole.nd->WKeyState = pieces.nd->WKeyState = ks;
        // A bend halfway sets the increment from the voice's pitch alone, as between two pieces.
        constexpr int kFrames = 2048, kBendAt = 1000;
        const auto bend = [](TestNote& note) {
          note.voice().WBendFactor = 1.06f;
          UpdateVoicePitch(note.voice());
        };
        std::vector<float> wl(kFrames), wr(kFrames), pl(kFrames), pr(kFrames);
        RenderNotePiece(whole.event, wl.data(), wr.data(), 0, kBendAt, 0.01f, ks);
        bend(whole);
        RenderNotePiece(whole.event, wl.data(), wr.data(), kBendAt, kFrames, 0.01f, ks);
        for (int f = 0; f < kFrames; f += 4) {
          if (f == kBendAt) bend(pieces);
          RenderNotePiece(pieces.event, pl.data(), pr.data(), f, f + 4, 0.01f, ks);
        }
        const std::string at = std::to_string(ks) + "/" + std::to_string(step) + "/" + std::to_string(envToCutoff) + "/" +
                               std::to_string(lfo.vibFactor) + "/" + std::to_string(lfo.modFactor) + (looped ? "/loop" : "/one-shot");
        EXPECT_EQ(wl, pl) << at;
        EXPECT_EQ(wr, pr) << at;
        EXPECT_NE(LastNonZero(wl), -1) << at;
        const WNoteWaveRec &a = whole.voice(), &b = pieces.voice();
        EXPECT_EQ(a.WSize, b.WSize) << at;
        if (!looped) {
          EXPECT_EQ(a.WSize, 0u) << at;  // an ended voice's state no longer matters
          continue;
        }
        EXPECT_EQ(a.Wf, b.Wf) << at;
        EXPECT_EQ(a.WVolEnv.CountStep, b.WVolEnv.CountStep) << at;
        EXPECT_EQ(a.WVolEnv.Envelop, b.WVolEnv.Envelop) << at;
        EXPECT_EQ(a.WModEnv.Envelope, b.WModEnv.Envelope) << at;
        EXPECT_EQ(a.WVibLFOTick, b.WVibLFOTick) << at;
        EXPECT_EQ(a.WVibLFO, b.WVibLFO) << at;
        EXPECT_EQ(a.WModLFOTick, b.WModLFOTick) << at;
        EXPECT_EQ(a.WModLFO, b.WModLFO) << at;
        EXPECT_EQ(a.WVolumeModLFOValue, b.WVolumeModLFOValue) << at;
        EXPECT_EQ(a.WcShiftFactor, b.WcShiftFactor) << at;
        EXPECT_EQ(a.WFilterFcNew, b.WFilterFcNew) << at;
        EXPECT_EQ(a.WlpFilter.history_1, b.WlpFilter.history_1) << at;
      }
    }
  }
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST(PhaseIncrement, ExtremeRatiosAreHeldInRange) {
  EXPECT_EQ(PhaseIncrement(1.0), 32768);
  EXPECT_EQ(PhaseIncrement(0.5), 16384);
  EXPECT_EQ(PhaseIncrement(1e6), INT32_MAX);  // would overflow the 32-bit increment
  EXPECT_EQ(PhaseIncrement(-2.0), 0);
  EXPECT_EQ(PhaseIncrement(std::nan("")), 0);

  // A looping voice at such a ratio still reads only inside its loop.
  const std::vector<int16_t> tiny{1, 2, 3, 4, 5, 6};
  auto v = test::MakeVoice(tiny, 1e6);
  v.WLoopType = 1;
  v.WSLoop = 2;
  v.WELoop = 5;
  test::TestNote note(0, 60, {v});
  for (int piece = 0; piece < 4; ++piece) ASSERT_FALSE(test::RenderPiece(note, 2048).finished);
}

}  // namespace
}  // namespace sv
