// The MP3 player over the fake device (its clock driven by the test) and over a float sink.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/testsupport/test_support.h"
#include "song/id3v2.h"
#include "synth/engine.h"
#include "synth/mp3_player.h"
#include "synth/synth_tables.h"

namespace sv {
namespace {

struct RecordingHost : IMP3PlayerHost {
  std::mutex m;
  std::vector<std::string> events;
  std::vector<float> positions;
  std::atomic<bool> ended{false};
  void Add(std::string s) {
    std::lock_guard<std::mutex> lock(m);
    events.push_back(std::move(s));
  }
  void PositionMs(float ms) override {
    std::lock_guard<std::mutex> lock(m);
    positions.push_back(ms);
  }
  void LevelSnapshot(const TVolLevel&) override {}
  void LyricIndex(int i) override { Add("lyric " + std::to_string(i)); }
  void ShowChord(int i) override { Add("chord " + std::to_string(i)); }
  void ResetKaraoke() override { Add("reset"); }
  void Progress(int) override {}
  void PlaybackEnded() override { ended = true; }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(m);
    return events;
  }
};

// A song of `frames` frames whose samples tell their frame index.
struct Song {
  std::vector<int16_t> pcm;
  TDecodedMP3 audio{};
  Song(uint64_t frames, uint32_t rate) : pcm(2 * frames) {
    for (uint64_t i = 0; i < frames; ++i) {
      pcm[2 * i] = static_cast<int16_t>(i % 30000);
      pcm[2 * i + 1] = static_cast<int16_t>(-static_cast<int>(i % 20000));
    }
    audio.Samples = pcm.data();
    audio.Count = frames;
    audio.Channels = 2;
    audio.SampleRate = rate;
  }
};

// Waits for `done`; with a device, its clock moves on by `stepMs` at each step.
bool WaitFor(const std::function<bool()>& done, FakeWaveOut* device = nullptr, uint32_t stepMs = 20) {
  return test::WaitUntil(done, test::kWaitTimeout, [device, stepMs] {
    if (device) device->AdvanceMs(stepMs);
  });
}

TEST(MP3Fade, FadeOutRampsToSilence) {
  TMP3Fade f;
  f.Setup(44100, 60, 0, 5);
  EXPECT_EQ(f.gain, 1);
  EXPECT_FLOAT_EQ(f.outStart, 55);
  EXPECT_EQ(f.outSamples, 220500);
  f.Step();
  EXPECT_EQ(f.gain, 1);  // not fading yet
  f.fadingOut = true;
  f.Step();
  EXPECT_FLOAT_EQ(f.gain, 1 - 1.0f / 220500);
  for (int i = 0; i < 230000; ++i) f.Step();
  EXPECT_GE(f.gain, 0);
  EXPECT_LT(f.gain, 1e-3);

  f.Setup(1000, 10, 0.5f, 0);
  EXPECT_EQ(f.gain, 0);
  for (int i = 0; i < 600; ++i) f.Step();
  EXPECT_NEAR(f.gain, 1, 1e-4);
}

class MP3PlayerTest : public ::testing::TestWithParam<uint64_t> {};

// Songs shorter than the three start buffers, with a short last block, and ending on a block
// boundary all reach the device whole, and the player ends by itself.
TEST_P(MP3PlayerTest, PlaysEveryFrameToTheDevice) {
  const int savedRate = SampleRate;
  Song song(GetParam(), 22050);
  RecordingHost host;
  auto device = std::make_unique<FakeWaveOut>();
  FakeWaveOut* fake = device.get();
  ASSERT_EQ(fake->Open(kWaveMapper, 22050, 2, 16), kWaveOk);
  TEngine engine;
  TMP3Player player(engine, song.audio, host, {}, {});
  player.Start(std::move(device), nullptr);
  EXPECT_EQ(SampleRate, 22050);
  ASSERT_TRUE(WaitFor([&] { return host.ended.load(); }, fake));
  const std::vector<uint8_t> played = fake->PlayedAudio();
  ASSERT_EQ(played.size(), song.pcm.size() * 2);
  EXPECT_EQ(std::memcmp(played.data(), song.pcm.data(), played.size()), 0);
  EXPECT_FALSE(player.Running());
  player.Stop();
  EXPECT_EQ(SampleRate, savedRate);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MP3PlayerTest, ::testing::Values(5000u, 20000u, 8192u));

struct FloatSink : IMP3BlockSink {
  std::vector<float> left, right;
  void WriteBlock(const float* l, const float* r) override {
    left.insert(left.end(), l, l + 2048);
    right.insert(right.end(), r, r + 2048);
  }
};

// Effects off, unity gain: the float file carries the decoded samples exactly; the last short
// block is zero-padded on each side, so the right side never slides into the left.
TEST(MP3PlayerFile, WritesTheDecodedSamplesAsFloats) {
  Song song(2048 * 2 + 300, 44100);
  RecordingHost host;
  FloatSink sink;
  TEngine engine;
  TMP3Player player(engine, song.audio, host, {}, {});
  player.Start(nullptr, &sink);
  ASSERT_TRUE(WaitFor([&] { return host.ended.load(); }));
  player.Stop();
  ASSERT_EQ(sink.left.size(), 3u * 2048);
  for (size_t i = 0; i < sink.left.size(); ++i) {
    const bool inSong = i < song.audio.Count;
    ASSERT_EQ(sink.left[i], inSong ? song.pcm[2 * i] : 0) << i;
    ASSERT_EQ(sink.right[i], inSong ? song.pcm[2 * i + 1] : 0) << i;
  }
}

struct HalvingEffects : IMP3Effects {
  bool on = true;
  int rate = 0;
  void SetRate(int r) override { rate = r; }
  bool On() const override { return on; }
  void Process(float* l, float* r, int frames) override {
    for (int i = 0; i < frames; ++i) {
      l[i] *= 0.5f;
      r[i] *= 0.5f;
    }
  }
};

// The master chain runs at the song's rate when switched on, after the gains.
TEST(MP3PlayerFile, MasterChainProcessesTheGainedBlock) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    Song song(3000, 32000);
    RecordingHost host;
    FloatSink sink;
    HalvingEffects effects;
    effects.on = on;
    TEngine engine;
    engine.MasterVolume = 2;
    engine.BalanceR = 0.5f;
    TMP3Player player(engine, song.audio, host, {}, {});
    player.SetEffects(&effects);
    player.Start(nullptr, &sink);
    ASSERT_TRUE(WaitFor([&] { return host.ended.load(); }));
    player.Stop();
    EXPECT_EQ(effects.rate, 32000);
    ASSERT_EQ(sink.left.size(), 2u * 2048);
    EXPECT_EQ(sink.left[1234], on ? 1234 : 2468);
    EXPECT_EQ(sink.right[1234], on ? -617 : -1234);
  }
}

// The master fader and balance reach a playing song at its next block, as they reach a MIDI song.
TEST(MP3PlayerDevice, MasterVolumeAndBalanceFollowTheControlsWhilePlaying) {
  Song song(44100, 44100);
  for (size_t i = 0; i < song.pcm.size(); i += 2) song.pcm[i] = 8000, song.pcm[i + 1] = -8000;
  RecordingHost host;
  auto device = std::make_unique<FakeWaveOut>();
  FakeWaveOut* fake = device.get();
  ASSERT_EQ(fake->Open(kWaveMapper, 44100, 2, 16), kWaveOk);
  TEngine engine;
  TMP3Player player(engine, song.audio, host, {}, {});
  player.Start(std::move(device), nullptr);
  ASSERT_TRUE(WaitFor([&] { return player.PeakL() > 0; }));  // the first block went out at unity
  engine.MasterVolume = 0.5f;
  engine.SetMasterBalance(1);  // left 0.5, right 1.5
  ASSERT_TRUE(WaitFor([&] { return host.ended.load(); }, fake));
  const std::vector<uint8_t> played = fake->PlayedAudio();
  player.Stop();
  ASSERT_EQ(played.size(), song.pcm.size() * 2);
  std::vector<int16_t> pcm(played.size() / 2);
  std::memcpy(pcm.data(), played.data(), played.size());
  EXPECT_EQ(pcm[0], 8000);
  EXPECT_EQ(pcm[1], -8000);
  EXPECT_EQ(pcm[pcm.size() - 2], 2000);
  EXPECT_EQ(pcm.back(), -6000);
}

// Leading silence is skipped to the block that crosses the level threshold, and the lyrics
// offset is that block's time.
TEST(MP3PlayerFile, SkipSilenceStartsAtTheLoudBlock) {
  Song song(44100, 44100);
  std::fill(song.pcm.begin(), song.pcm.begin() + 2 * 10000, int16_t{1});
  RecordingHost host;
  FloatSink sink;
  TMP3PlayOptions options;
  options.skipSilence = true;
  TEngine engine;
  TMP3Player player(engine, song.audio, host, options, {});
  player.Start(nullptr, &sink);
  ASSERT_TRUE(WaitFor([&] { return host.ended.load(); }));
  EXPECT_EQ(player.LyricsOffset(), 8192 * 1000 / 44100 + 1);  // 185.76 ms
  player.Stop();
  ASSERT_FALSE(sink.left.empty());
  EXPECT_EQ(sink.left[0], 1);  // frame 8192 still lies in the quiet start
  EXPECT_EQ(sink.left[10000 - 8192], 10000 % 30000);
}

TEST(MP3PlayerLyrics, EntriesFollowThePositionAndASeekToTheStartResets) {
  Song song(44100 * 4, 44100);
  RecordingHost host;
  auto device = std::make_unique<FakeWaveOut>();
  FakeWaveOut* fake = device.get();
  ASSERT_EQ(fake->Open(kWaveMapper, 44100, 2, 16), kWaveOk);
  TID3v2 tag;
  tag.SYLT.TextContent = TMP3LyricsList{{"one", 0}, {"two", 50}, {"three", 3000}};
  tag.SYLT.ChordsContent = TMP3LyricsList{{"Am", 10}};
  TEngine engine;
  TMP3Player player(engine, song.audio, host, {}, MP3SyncTextsOf(tag));
  player.Start(std::move(device), nullptr);
  auto has = [&](const std::string& e) {
    const auto events = host.Events();
    return std::find(events.begin(), events.end(), e) != events.end();
  };
  ASSERT_TRUE(WaitFor([&] { return has("lyric 2") && has("chord 0"); }, fake, 5));
  EXPECT_FALSE(has("lyric 3"));
  EXPECT_GE(player.Position(), 50);  // the second entry was reached
  player.GoToPos(0);
  ASSERT_TRUE(WaitFor([&] { return has("reset"); }, fake, 5));
  // After the reset the lyrics start again from the first entry.
  ASSERT_TRUE(WaitFor([&] {
    const auto events = host.Events();
    const auto reset = std::find(events.begin(), events.end(), "reset");
    return std::find(reset, events.end(), "lyric 1") != events.end();
  }, fake, 5));
  player.Stop();  // returns while the device still holds queued blocks
  EXPECT_TRUE(host.ended);
}


// Pause holds the device until Continu; a forward seek moves the offset and keeps the lyric index.
TEST(MP3PlayerDevice, PauseHoldsTheDeviceAndASeekForwardKeepsTheLyrics) {
  Song song(44100 * 10, 44100);
  RecordingHost host;
  auto device = std::make_unique<FakeWaveOut>();
  FakeWaveOut* fake = device.get();
  ASSERT_EQ(fake->Open(kWaveMapper, 44100, 2, 16), kWaveOk);
  TMP3SyncTexts texts;
  texts.lyricTimes = {0};
  TEngine engine;
  TMP3Player player(engine, song.audio, host, {}, texts);
  player.Start(std::move(device), nullptr);
  ASSERT_TRUE(WaitFor([&] { return !host.Events().empty(); }, fake, 5));
  player.Pause();
  ASSERT_TRUE(WaitFor([&] { return fake->IsPaused(); }, fake, 5));  // taken before the next block
  player.Continu();
  ASSERT_TRUE(WaitFor([&] { return !fake->IsPaused(); }, fake, 5));
  player.GoToPos(0.5f);
  ASSERT_TRUE(WaitFor([&] { return player.LyricsOffset() > 4000; }, fake, 5));
  EXPECT_EQ(host.Events(), std::vector<std::string>{"lyric 1"});  // no reset, no repeat
  player.Stop();
}

}  // namespace
}  // namespace sv
