#include "synth/engine.h"
#include "synth/mixer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "common/testsupport/test_support.h"
#include "song/channel_tables.h"
#include "synth/controllers.h"
#include "synth/effects/mverb.h"
#include "synth/engine_state.h"
#include "synth/output/output_files.h"
#include "synth/tests/voice_fixture.h"
#include "synth/vst/vst_host.h"
#include "synth/workers.h"

namespace sv {
namespace {

// Each test starts from a clean engine (clean_engine.cpp): unity gains, no effects, no fades.
class MixerTest : public ::testing::Test {
 protected:
  void TearDown() override { EndWorkers(); }
  TEngine engine_;  // each test's own
};

TEST_F(MixerTest, WorkerBuffersAreSummedWithStripVolumeAndMutedChannelsAreDiscarded) {
  CreateWorkers(engine_, 2);
  engine_.cVolume[3] = 0.5f;
  engine_.ChnlMuted[2] = true;
  engine_.ChnlStrips[4].Present = false;
  for (auto& w : Workers) {
    if (!w) continue;
    for (int c : {2, 3, 4}) {
      w->chnlBufL[c].fill(100);
      w->chnlBufR[c].fill(-40);
    }
  }
  MixWorkerBuffers(engine_);
  EXPECT_FLOAT_EQ(MixBufL[3][0], 100.0f);  // two workers x 100 x 0.5
  EXPECT_FLOAT_EQ(MixBufR[3][kBlockSize - 1], -40.0f);
  for (int c : {2, 4}) {
    EXPECT_EQ(MixBufL[c][0], 0.0f) << c;
    EXPECT_EQ(MixBufR[c][0], 0.0f) << c;
  }
  // Nothing stays behind on the workers, so unmuting never releases stored sound.
  for (auto& w : Workers) {
    if (!w) continue;
    for (int c : {2, 3, 4}) EXPECT_EQ(w->chnlBufL[c][7], 0.0f) << c;
  }
}

TEST_F(MixerTest, ChannelBlocksSharedByTheWorkersMixAndGainEveryChannelOnce) {
  CreateWorkers(engine_, 8);
  engine_.ChnlMuted[6] = true;
  engine_.cVolume[9] = 0.25f;
  auto& vol = ChnlVolumeRamp[2];  // moves for eleven frames, then holds at 0.89
  vol.Active = true;
  vol.Value = 1;
  vol.Step = 0.01f;
  vol.Steps = 10;
  for (int w = 0; w < kMaxWorkers; ++w)
    for (int c = 0; c < kMidiChannels; ++c) {
      Workers[w]->chnlBufL[c].fill(static_cast<float>(c + 1));
      Workers[w]->chnlBufR[c].fill(-static_cast<float>(w + 1));
    }
  MixChannelBlocks(engine_, nullptr);
  for (int c = 0; c < kMidiChannels; ++c) {
    const float g = c == 6 ? 0 : c == 9 ? 0.25f : 1;
    // Eight workers of c + 1 on the left, -(1 + ... + 8) on the right; centre pan halves both.
    const float left = 0.5f * g * 8 * static_cast<float>(c + 1), right = -0.5f * g * 36;
    const float last = c == 2 ? 0.89f : 1;
    EXPECT_FLOAT_EQ(MixBufL[c][0], left) << c;
    EXPECT_FLOAT_EQ(MixBufL[c][kBlockSize - 1], last * left) << c;
    EXPECT_FLOAT_EQ(MixBufR[c][kBlockSize - 1], last * right) << c;
    EXPECT_FLOAT_EQ(ChnlPeakLevels[c].L, std::fabs(left)) << c;
    EXPECT_FLOAT_EQ(ChnlPeakLevels[c].R, std::fabs(right)) << c;
    for (int w = 0; w < kMaxWorkers; ++w) {
      EXPECT_EQ(Workers[w]->chnlBufL[c][100], 0.0f) << c << " " << w;
      EXPECT_EQ(Workers[w]->chnlBufR[c][kBlockSize - 1], 0.0f) << c << " " << w;
    }
  }
  EXPECT_FALSE(vol.Active);
}

TEST_F(MixerTest, ABlockSummedByEachWorkerAfterItsLastPieceMatchesTheMixerPass) {
  test::EnsureTables();
  std::vector<int16_t> sample(4096);
  for (size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<int16_t>(6000 * std::sin(i * 0.07));
  engine_.ChnlMuted[5] = true;
  engine_.cVolume[3] = 0.5f;
  engine_.ChnlPanShift[1] = 0.3f;
  const auto render = [&](bool split) {
    CreateWorkers(engine_, 8);
    std::vector<std::unique_ptr<test::TestNote>> notes;
    for (int k = 0; k < 24; ++k) {  // channels 0..5 only: the others stay silent
      notes.push_back(std::make_unique<test::TestNote>(k % 6, 40 + k, std::initializer_list<WNoteWaveRec>{
                                                                       test::MakeVoice(sample, 1 + k / 24.0)}));
      Workers[k % 8]->AddNewNote(&notes.back()->event);
    }
    std::vector<float> out;
    for (int block = 0; block < 2; ++block) {
      RenderPieceOnWorkers(0, 700);
      RenderPieceOnWorkers(700, 1500);
      if (split) {
        RenderPieceOnWorkers(1500, kBlockSize, ChannelBlocksJob(engine_));
        FinishChannelBlocks(engine_, nullptr);
      } else {
        RenderPieceOnWorkers(1500, kBlockSize);
        MixChannelBlocks(engine_, nullptr);
      }
      for (int c = 0; c < kMidiChannels; ++c) {
        out.insert(out.end(), MixBufL[c].begin(), MixBufL[c].end());
        out.insert(out.end(), MixBufR[c].begin(), MixBufR[c].end());
      }
    }
    for (auto& w : Workers)
      for (int c = 0; c < kMidiChannels; ++c) EXPECT_EQ(w->chnlBufL[c][kBlockSize - 1], 0.0f) << c;
    FreeAllWorkerNotes();
    EndWorkers();
    return out;
  };
  const auto whole = render(false), split = render(true);
  ASSERT_NO_FATAL_FAILURE(test::ExpectSameSound(whole, split, 1e-2, 1e9));
  for (int b = 0; b < 2; ++b)
    for (int c : {5, 6, 15}) {  // muted, silent
      const size_t row = (static_cast<size_t>(b) * kMidiChannels + c) * 2 * kBlockSize;
      EXPECT_EQ(split[row + 3], 0.0f) << c;
      EXPECT_EQ(split[row + kBlockSize + 3], 0.0f) << c;
    }
}

TEST_F(MixerTest, ABlockWithoutNotesStillMovesTheRampsAndSoundsTheReverbTails) {
  CreateWorkers(engine_, 2);
  PrepareEffectChains();
  MVerbs(3).Enabled = true;
  MVerbs(3).Mix = 0.5f;
  const auto block = [&] {
    RenderPieceOnWorkers(0, kBlockSize, ChannelBlocksJob(engine_));
    FinishChannelBlocks(engine_, nullptr);
    MixChannelsToMaster(engine_);
  };
  Workers[0]->chnlBufL[3].fill(1000);
  Workers[0]->chnlBufR[3].fill(1000);
  block();                        // the reverb takes a block of sound
  auto& vol = ChnlVolumeRamp[2];  // moves for eleven frames, then holds at 0.89
  vol.Active = true;
  vol.Value = 1;
  vol.Step = 0.01f;
  vol.Steps = 10;
  block();  // no note sounds
  EXPECT_FALSE(vol.Active);
  EXPECT_FLOAT_EQ(vol.Value, 0.89f);
  EXPECT_GT(std::fabs(MixBufL[0][100]), 1.0f);  // the tail
  EXPECT_GT(ChnlPeakLevels[3].L, 1.0f);
  EXPECT_EQ(ChnlPeakLevels[2].L, 0.0f);
  MVerbs(3).Mix = 0;
}

TEST_F(MixerTest, ChannelGainsLeaveSilenceAndNonNumbersOutOfThePeaks) {
  // Zeros stay exactly zero (no -0 from a negative gain's product) and a NaN is no peak.
  ChnlVolFactor[1] = -2;
  auto& l = MixBufL[1];
  l[1] = std::numeric_limits<float>::quiet_NaN();
  l[5] = 300;
  l[kBlockSize - 2] = -400;
  ApplyChannelGains(engine_, nullptr);
  EXPECT_TRUE(std::isnan(l[1]));
  EXPECT_FLOAT_EQ(l[5], -300.0f);
  EXPECT_FLOAT_EQ(l[kBlockSize - 2], 400.0f);
  EXPECT_FALSE(std::signbit(l[0]));
  EXPECT_FALSE(std::signbit(l[kBlockSize - 1]));
  EXPECT_FLOAT_EQ(ChnlPeakLevels[1].L, 400.0f);
  EXPECT_EQ(ChnlPeakLevels[1].R, 0.0f);
}

TEST_F(MixerTest, SaturationCurve) {
  struct Case {
    float amount, in, out;
  };
  // k = 2s/(1 - s) with s = amount + 0.2; x becomes (1 + k) x / (1 + k |x|).
  const Case cases[] = {
      {0.1f, 32767, 32767},         {0.1f, -32767, -32767},
      {0.1f, 16383.5f, 21298.55f},  // k = 0.857: 0.5 -> 0.65
      {0.3f, 16383.5f, 24575.25f},  // k = 2: 0.5 -> 0.75
      {0.5f, 3276.7f, 12660.0f},    // k = 4.667: 0.1 -> 0.3864
      // Beyond the panels' range (s = 1 divides by zero, s > 1 inverts): limited to 0.5.
      {0.8f, 3276.7f, 12660.0f},    {5.0f, 3276.7f, 12660.0f},
  };
  for (const Case& c : cases) {
    float l = c.in, r = -c.in;
    Saturate(&l, &r, 1, c.amount);
    EXPECT_NEAR(l, c.out, 2.0f) << c.amount << " " << c.in;
    EXPECT_NEAR(r, -c.out, 2.0f) << c.amount << " " << c.in;
  }
}

TEST_F(MixerTest, MidiReverbSendsCc91ShareAndBypassesTheBusReverb) {
  TMVerb& send = SendReverb();
  const bool sendWasOn = send.Enabled;
  const float sendMix = send.Mix;
  send.Enabled = true;
  send.Mix = 0.5f;
  MVerbs(1).Enabled = true;  // must not run while MIDI reverb control is on
  MVerbs(1).Mix = 0.5f;
  engine_.UseMIDIReverb = true;
  ChnlReverbLevel[1] = 64 / 256.0f;
  CreateWorkers(engine_, 1);
  std::vector<float> in(kBlockSize);
  for (int k = 0; k < kBlockSize; ++k) in[k] = 1000.0f * static_cast<float>(std::sin(k * 0.05));
  std::copy(in.begin(), in.end(), Workers[0]->chnlBufL[1].begin());
  std::copy(in.begin(), in.end(), Workers[0]->chnlBufR[1].begin());
  Workers[0]->chnlBufL[2].fill(10);  // no CC91: all dry

  PrepareEffectChains();
  MixWorkerBuffers(engine_);
  MixChannelsToMaster(engine_);
  const TStdSingleOutBuffer mixL = MixBufL[0];

  // The same reverb from its reset state on a quarter of the signal alone.
  PrepareEffectChains();
  std::vector<float> sendL(kBlockSize), sendR(kBlockSize);
  for (int k = 0; k < kBlockSize; ++k) sendL[k] = sendR[k] = 0.25f * in[k];
  send.Process(sendL.data(), sendR.data(), kBlockSize);
  bool reverbAddedSomething = false;
  for (int k = 0; k < kBlockSize; ++k) {
    EXPECT_NEAR(mixL[k] - sendL[k], 0.75f * in[k] + 10, 0.01) << k;
    reverbAddedSomething |= std::fabs(sendL[k] - 0.25f * in[k]) > 1;
  }
  EXPECT_TRUE(reverbAddedSomething);

  // Control off: the channel's own reverb runs instead.
  engine_.UseMIDIReverb = false;
  PrepareEffectChains();
  std::copy(in.begin(), in.end(), Workers[0]->chnlBufL[1].begin());
  MixWorkerBuffers(engine_);
  EXPECT_GT(std::fabs(MixBufL[1][kBlockSize - 1] - in[kBlockSize - 1]), 1);
  send.Enabled = sendWasOn;
  send.Mix = sendMix;
  MVerbs(1).Mix = 0;
}

TEST_F(MixerTest, ChannelGainsFollowRampsPanAndMeasurePeaks) {
  auto& vol = ChnlVolumeRamp[0];
  vol.Active = true;
  vol.Value = 1;
  vol.Step = 0.01f;
  vol.Steps = 10;
  MixBufL[0].fill(1000);
  MixBufR[0].fill(1000);
  engine_.ChnlPanShift[0] = 0.2f;  // L 0.5 -> 0.3, R 0.7
  ApplyChannelGains(engine_, nullptr);
  // The value before each frame's step applies; eleven steps then the ramp ends.
  EXPECT_FLOAT_EQ(MixBufL[0][0], 300.0f);
  EXPECT_NEAR(MixBufR[0][5], 700.0f * 0.95f, 1e-3);
  EXPECT_NEAR(MixBufR[0][kBlockSize - 1], 700.0f * 0.89f, 1e-3);
  EXPECT_FALSE(vol.Active);
  EXPECT_FLOAT_EQ(ChnlPeakLevels[0].L, 300.0f);
  EXPECT_FLOAT_EQ(ChnlPeakLevels[0].R, 700.0f);

  // A ramp that would go below 0 stops at 0 and keeps the rest of the block silent.
  auto& expr = ChnlExpressionRamp[1];
  expr.Active = true;
  expr.Value = 0.005f;
  expr.Step = 0.002f;
  expr.Steps = 100;
  MixBufL[1].fill(1000);
  ApplyChannelGains(engine_, nullptr);
  EXPECT_FALSE(expr.Active);
  EXPECT_EQ(expr.Value, 0.0f);
  EXPECT_EQ(MixBufL[1][3], 0.0f);

  // A pan ramp's new gains apply from the next block; the note-strip offset moves by 1/64 steps.
  auto& pan = ChnlPanRamp[2];
  pan.Active = true;
  pan.Pan = 0;
  pan.Step = 0.1f;
  pan.Steps = 4;  // five steps: Pan -0.5, all left
  ChnlPanOffset[3] = 16;
  MixBufL[2].fill(1000);
  MixBufR[3].fill(1000);
  ApplyChannelGains(engine_, nullptr);
  EXPECT_FLOAT_EQ(MixBufL[2][kBlockSize - 1], 500.0f);
  EXPECT_FLOAT_EQ(MixBufR[3][0], 750.0f);
  EXPECT_FLOAT_EQ(pan.LGain, 1.0f);
  MixBufL[2].fill(1000);
  ApplyChannelGains(engine_, nullptr);
  EXPECT_FLOAT_EQ(MixBufL[2][0], 1000.0f);
}

// The note-strip rows' volume and pan, set on the window's thread while another thread mixes
// block after block, reach the next block.
TEST_F(MixerTest, ARowsVolumeAndPanSetWhileBlocksAreMixedReachTheNextBlock) {
  ChnlMaxVolume[0] = 100;
  ChnlFirstPan[0] = 64;
  std::atomic<bool> stop{false};
  std::atomic<float> left{0}, right{0};
  std::thread mixing([&] {
    while (!stop.load(std::memory_order_relaxed)) {
      MixBufL[0].fill(1000);
      MixBufR[0].fill(1000);
      ApplyChannelGains(engine_, nullptr);
      left.store(MixBufL[0][0], std::memory_order_relaxed);
      right.store(MixBufR[0][0], std::memory_order_relaxed);
    }
  });
  const auto reaches = [&](float l, float r) {
    return test::WaitUntil([&] { return left.load(std::memory_order_relaxed) == l && right.load(std::memory_order_relaxed) == r; });
  };
  EXPECT_TRUE(reaches(500, 500));  // the centre: half on each side
  engine_.SetNoteRowVolume(0, 50);  // half the channel's largest volume
  EXPECT_TRUE(reaches(250, 250));
  engine_.SetNoteRowPan(0, 16);  // a quarter of the way to the right
  EXPECT_TRUE(reaches(125, 375));
  stop = true;
  mixing.join();
}

TEST_F(MixerTest, OutputBlockClipsAndRoundsHalfToEven) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const std::vector<std::pair<float, int16_t>> cases = {
      {2.5f, 2},      {3.5f, 4},        {-2.5f, -2},  {-3.5f, -4},  {32767.4f, 32767},
      {40000, 32767}, {-40000, -32768}, {1e30f, 32767}, {nan, 0},   {inf, 0},
      {-inf, 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) MixBufL[0][i] = MixBufR[0][i] = cases[i].first;
  std::vector<TShortStereoSample> out(kBlockSize);
  FillOutputBlock(engine_, out.data());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(out[i].Le, cases[i].second) << cases[i].first;
    EXPECT_EQ(out[i].Ri, cases[i].second) << cases[i].first;
  }
  EXPECT_FLOAT_EQ(PeakL, 1e30f);  // peaks measure before clipping; NaN and inf count as silence
}

TEST_F(MixerTest, MasterVolumeAndBalanceScaleTheOutput) {
  engine_.MasterVolume = 0.5f;
  engine_.BalanceL = 1.5f;
  engine_.BalanceR = 0.5f;
  MixBufL[0].fill(1000);
  MixBufR[0].fill(1000);
  std::vector<TShortStereoSample> out(kBlockSize);
  FillOutputBlock(engine_, out.data());
  EXPECT_EQ(out[9].Le, 750);
  EXPECT_EQ(out[9].Ri, 250);
  EXPECT_FLOAT_EQ(FileMaxL, 750.0f);
  MixBufL[0].fill(10);
  FillOutputBlock(engine_, out.data());
  EXPECT_FLOAT_EQ(PeakL, 7.5f);
  EXPECT_FLOAT_EQ(FileMaxL, 750.0f);  // the run's largest peak stays
}

TEST_F(MixerTest, FadeInRisesOverItsFramesAndFadeOutEndsSilent) {
  const int fadeFrames = 2 * 44100;
  Fades.FadeGain = 0;
  Fades.FadeInSamples = fadeFrames;
  Fades.FadeInStep = 1.0f / fadeFrames;
  std::vector<TShortStereoSample> out(kBlockSize);
  std::vector<int16_t> left;
  for (int b = 0; b < fadeFrames / kBlockSize + 2; ++b) {
    MixBufL[0].fill(10000);
    MixBufR[0].fill(10000);
    FillOutputBlock(engine_, out.data());
    for (const auto& s : out) left.push_back(s.Le);
  }
  EXPECT_EQ(left[0], 0);
  EXPECT_NEAR(left[fadeFrames / 2], 5000, 20);
  EXPECT_NEAR(left[fadeFrames - 1], 10000, 20);
  EXPECT_NEAR(left[fadeFrames + 500], 10000, 20);
  EXPECT_EQ(Fades.FadeInSamples, 0);

  Fades.FadingOut = true;
  Fades.FadeOutSamples = 1000;
  Fades.FadeOutStep = 1.0f / 500;  // reaches 0 half-way
  MixBufL[0].fill(10000);
  FillOutputBlock(engine_, out.data());
  EXPECT_NEAR(out[250].Le, 5000, 30);
  EXPECT_EQ(out[600].Le, 0);
  EXPECT_EQ(out[kBlockSize - 1].Le, 0);
  EXPECT_FALSE(Fades.FadingOut);
  FillOutputBlock(engine_, out.data());
  EXPECT_EQ(out[0].Le, 0);
}

TEST_F(MixerTest, TailPassRule) {
  struct Case {
    int quietFrom;  // first pass whose mean is below the threshold, -1 never
    int passes;
  };
  for (const Case c : {Case{0, 7}, Case{6, 7}, Case{10, 11}, Case{-1, 101}}) {
    int n = 0;
    const int passes = RunTailPasses([&] { return (c.quietFrom >= 0 && n++ >= c.quietFrom) ? 0.0f : 1.0f; });
    EXPECT_EQ(passes, c.passes) << c.quietFrom;
  }
}

// One probe plug-in (see plugins/probe_plugin.cpp) opened for real.
class MixerVstTest : public MixerTest {
 protected:
  void SetUp() override {
    MixerTest::SetUp();
    InitVSTHost(VSTHostInfo, 44100, kBlockSize);
    ASSERT_TRUE(plugin_.Open(TEST_PLUGIN_DIR "/testplug_probe.so", TDLLType::TINVALID, 0));
    counts_ = reinterpret_cast<void (*)(int32_t*, int32_t*)>(::dlsym(plugin_.FDLLHandle, "ProbeCounts"));
    ASSERT_NE(counts_, nullptr);
    plugin_.Enabled = true;
  }
  void TearDown() override {
    MixerTest::TearDown();
    plugin_.Close();
  }
  int32_t ProcessCalls() {
    int32_t p = 0, m = 0;
    counts_(&p, &m);
    return p;
  }
  int32_t MainsOff() {
    int32_t p = 0, m = 0;
    counts_(&p, &m);
    return m;
  }
  TVSTPlugin plugin_;
  void (*counts_)(int32_t*, int32_t*) = nullptr;
};

TEST_F(MixerVstTest, ChainRunsAtUnitScaleOnlyWhenEnabled) {
  ChnlVSTEffects(5).Add(&plugin_);
  MixBufL[5].fill(40000);  // beyond 1 at unit scale: clipped by the plug-in
  MixBufR[5].fill(-16000);
  ApplyChannelVstChain(5);
  EXPECT_NEAR(MixBufL[5][0], 32767.0f, 0.05);
  EXPECT_NEAR(MixBufR[5][kBlockSize - 1], -16000.0f, 0.05);

  // The strip's switch, and a list without an enabled plug-in, leave the block alone.
  const int32_t calls = ProcessCalls();
  MixBufL[5].fill(40000);
  engine_.ChnlStrips[5].VSTEffsenabled = false;
  MixWorkerBuffers(engine_);
  engine_.ChnlStrips[5].VSTEffsenabled = true;
  plugin_.Enabled = false;
  MixBufL[5].fill(40000);
  ApplyChannelVstChain(5);
  EXPECT_EQ(MixBufL[5][0], 40000.0f);
  EXPECT_EQ(ProcessCalls(), calls);

  // The master chain runs only with the panel's master switch on.
  plugin_.Enabled = true;
  ChnlVSTEffects(5).Clear();
  MixBufL[5].fill(0);
  ChnlVSTEffects(kMasterBus).Add(&plugin_);
  plugin_.SetParameter(0, 0.5f);  // adds a constant half scale
  MixBufL[3].fill(1000);
  MixChannelsToMaster(engine_);
  EXPECT_EQ(MixBufL[0][0], 1000.0f);
  engine_.MasterVSTEnabled = true;
  MixBufL[0].fill(0);  // row 0 now holds the last master mix
  MixChannelsToMaster(engine_);
  EXPECT_NEAR(MixBufL[0][0], 17383.5f, 0.05);
  plugin_.SetParameter(0, 0);
}

TEST_F(MixerVstTest, TailFlushRunsBetweenSevenAndOneHundredOnePasses) {
  struct Case {
    float tail, decay;
    int passes;
  };
  for (const Case c : {Case{0, 1, 7}, Case{0.5f, 1, 101}, Case{0.5f, 0.5f, 14}}) {
    ChnlVSTEffects(kMasterBus).Clear();
    ChnlVSTEffects(kMasterBus).Add(&plugin_);
    plugin_.SetParameter(0, c.tail);
    plugin_.SetParameter(1, c.decay);
    const int32_t before = ProcessCalls(), offBefore = MainsOff();
    FlushMasterVstTails();
    // Halving from 0.5: pass n has the mean 0.5^n, below 0.0002 first at pass 13.
    EXPECT_EQ(ProcessCalls() - before, c.passes) << c.tail << " " << c.decay;
    EXPECT_EQ(MainsOff() - offBefore, 1);
  }
  // Channel lists switch every plug-in off after the passes, enabled or not.
  ChnlVSTEffects(kMasterBus).Clear();
  ChnlVSTEffects(7).Add(&plugin_);
  plugin_.SetParameter(0, 0);
  const int32_t offBefore = MainsOff();
  plugin_.Enabled = false;
  FlushChannelVstTails();  // nothing enabled: no flush at all
  EXPECT_EQ(MainsOff(), offBefore);
  plugin_.Enabled = true;
  FlushChannelVstTails();
  EXPECT_EQ(MainsOff(), offBefore + 1);
}

TEST_F(MixerTest, FileBlocksCarryVolumeAndChannelFiles) {
  TOutputFiles files;
  files.Options.SaveChannels = true;
  ASSERT_NE(files.RawOut(2, true), nullptr);
  engine_.MasterVolume = 2;
  MixBufL[2].fill(100);
  MixBufR[2].fill(-100);
  ApplyChannelGains(engine_, &files);  // pan 0.5 / 0.5
  MixChannelsToMaster(engine_);
  ASSERT_TRUE(WriteMasterFileBlock(engine_, files));
  EXPECT_FLOAT_EQ(FileMaxL, 100.0f);

  auto readBack = [](TRawOutStream* raw) {
    std::vector<float> v(2 * kBlockSize);
    EXPECT_TRUE(raw->Rewind());
    EXPECT_EQ(raw->Read(v.data(), v.size()), v.size());
    return v;
  };
  const auto chnl = readBack(files.RawOut(2, false));
  EXPECT_FLOAT_EQ(chnl[0], 50.0f);
  EXPECT_FLOAT_EQ(chnl[kBlockSize], -50.0f);
  const auto mix = readBack(files.RawOut(kMasterBus, false));
  EXPECT_FLOAT_EQ(mix[kBlockSize - 1], 100.0f);
  EXPECT_FLOAT_EQ(mix[2 * kBlockSize - 1], -100.0f);
  EXPECT_EQ(files.RawOut(3, false), nullptr);  // no file is made for a channel by the mixer
}

}  // namespace
}  // namespace sv
