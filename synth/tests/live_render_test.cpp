// Live input: the callback's rules, the event ring, the order of a batch and the WASAPI fill.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/debug_out.h"
#include "common/rounding.h"
#include "common/testsupport/test_support.h"
#include "platform/midi_in.h"
#include "synth/controllers.h"
#include "synth/engine.h"
#include "synth/engine_state.h"
#include "synth/live_render.h"
#include "synth/mixer.h"
#include "synth/note_store.h"
#include "synth/tests/voice_fixture.h"
#include "synth/wasapi_binding.h"

namespace sv {
namespace {

// Classify calls the callback directly and starts no live thread, so program changes are the part
// of the host worth recording; the other two calls are ignored.
struct ProgramHost : ILiveHost {
  std::vector<std::pair<int, int>> changes;
  void LiveProgramChange(int chnl, int program) override { changes.emplace_back(chnl, program); }
  void LiveLevels(const TVolLevel&) override {}
  void LiveEnded(const std::string&) override {}
};

// ChnlBank lives outside engine_, so a fresh engine per test does not clear it. TearDown therefore
// repeats SetUp, so that banks chosen here do not leak into later tests.
class LiveInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The loop also zeroes the drum channel's bank, so 128 has to be written after it.
    for (auto& b : ChnlBank) b = 0;
    ChnlBank[kDrumChannel] = 128;
  }
  void TearDown() override { SetUp(); }
  // Sends one message through the input callback with a fresh ring and time stamp 77, and returns
  // what was queued, or nullopt if nothing was. More than one queued event for a single message
  // counts as a failure.
  std::optional<TMidiEvent> Classify(uint8_t status, uint8_t d1, uint8_t d2, bool chnl1Only = false) {
    TLiveEventRing ring;
    LiveMidiInMessage(engine_, PackShortMessage(status, d1, d2), 77, TLiveInputOptions{chnl1Only}, ring, &host_);
    std::vector<TMidiEvent> batch;
    ring.TakeAll(batch);
    EXPECT_LE(batch.size(), 1u);
    if (batch.empty()) return std::nullopt;
    return batch[0];
  }
  TEngine engine_;  // each test's own
  ProgramHost host_;
};

// The status byte splits into kind and zero-based channel: 0x93 is 0x90 (144) on channel 3. A note
// off is queued with velocity 3 whatever its release velocity was, and a note on with velocity 0
// becomes the same event. Data bytes are masked before the key is checked: 0xC0 becomes 0x40 and
// is queued, while 0xFF becomes 127 and is refused like a plain 127. Muting stops note ons but
// lets note offs through, so a key held when the channel was muted can still be released.
TEST_F(LiveInputTest, ClassifiesShortMessages) {
  engine_.ChnlMuted[5] = true;
  struct Case {
    const char* what;
    uint8_t status, d1, d2;
    bool chnl1Only;
    int ctrl;  // -1: nothing queued
    uint8_t chnl, note, vel;
  } cases[] = {
      {"note on", 0x93, 60, 100, false, 144, 3, 60, 100},
      {"velocity 0 is a note off", 0x90, 60, 0, false, 128, 0, 60, 3},
      {"note off", 0x81, 61, 64, false, 128, 1, 61, 3},
      {"key 0", 0x90, 0, 100, false, -1, 0, 0, 0},
      {"key 127", 0x90, 127, 100, false, -1, 0, 0, 0},
      {"muted channel", 0x95, 60, 100, false, -1, 0, 0, 0},
      {"muted channel's note off", 0x85, 60, 0, false, 128, 5, 60, 3},
      {"channel 2 with channel 1 only", 0x91, 60, 100, true, -1, 0, 0, 0},
      {"channel 1 with channel 1 only", 0x90, 60, 100, true, 144, 0, 60, 100},
      {"key pressure", 0xA2, 64, 90, false, 160, 2, 64, 90},
      {"controller", 0xB4, 7, 100, false, 176, 4, 7, 100},
      {"pitch bend", 0xE1, 0x11, 0x40, false, 224, 1, 0x11, 0x40},
      {"channel pressure", 0xD0, 90, 0, false, -1, 0, 0, 0},
      {"system message", 0xF8, 0, 0, false, -1, 0, 0, 0},
      {"data bytes masked to 7 bits", 0x90, 0xC0, 0xFF, false, 144, 0, 0x40, 0x7F},
      {"key 127 hidden in the top bit", 0x90, 0xFF, 100, false, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TMidiEvent> e = Classify(c.status, c.d1, c.d2, c.chnl1Only);
    // The remaining expected fields mean nothing for a message that queues no event, so the case
    // ends here.
    if (c.ctrl < 0) {
      EXPECT_FALSE(e.has_value());
      continue;
    }
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Ctrl, c.ctrl);
    EXPECT_EQ(e->Chnl, c.chnl);
    EXPECT_EQ(e->Note, c.note);
    EXPECT_EQ(e->Vel, c.vel);
    EXPECT_EQ(e->xClockTime, 77);
  }
}

// Controller 0 is written to ChnlBank inside the callback and queues no event. The drum channel
// keeps 128, and the channel 1 filter applies before the bank is touched.
TEST_F(LiveInputTest, BankSelectActsAtOnceExceptOnTheDrumChannel) {
  EXPECT_FALSE(Classify(0xB2, 0, 5).has_value());
  EXPECT_EQ(ChnlBank[2], 5);
  EXPECT_FALSE(Classify(0xB9, 0, 5).has_value());
  EXPECT_EQ(ChnlBank[kDrumChannel], 128);
  EXPECT_FALSE(Classify(0xB3, 0, 8, true).has_value());  // channel 4 with channel 1 only
  EXPECT_EQ(ChnlBank[3], 0);
}

TEST_F(LiveInputTest, ProgramChangeGoesToTheHost) {
  EXPECT_FALSE(Classify(0xC4, 0x99, 0).has_value());
  EXPECT_FALSE(Classify(0xC1, 3, 0, true).has_value());
  // Only the first change arrives: its data byte 0x99 is masked to 0x19. The second is on channel
  // 2 and is stopped by the channel 1 filter.
  EXPECT_EQ(host_.changes, (std::vector<std::pair<int, int>>{{4, 0x19}}));
}

TEST(LiveEventRing, DropsWhatFindsItFull) {
  auto ring = std::make_unique<TLiveEventRing>();
  // Each event carries its index as its time, so the last event taken out shows which ones were
  // kept.
  for (int i = 0; i < kLiveEventSlots; ++i) ASSERT_TRUE(ring->Push(TMidiEvent{0, 144, 60, 1, i}));
  // A full ring refuses the new event and overwrites no older one: after the drain the last time
  // is kLiveEventSlots - 1, not -1.
  EXPECT_FALSE(ring->Push(TMidiEvent{0, 144, 61, 1, -1}));
  EXPECT_EQ(ring->Count(), kLiveEventSlots);
  std::vector<TMidiEvent> batch;
  EXPECT_EQ(ring->TakeAll(batch), kLiveEventSlots);
  EXPECT_EQ(batch.back().xClockTime, kLiveEventSlots - 1);
  EXPECT_EQ(ring->Count(), 0);
  // The ring wraps: the next event comes back alone.
  ASSERT_TRUE(ring->Push(TMidiEvent{2, 128, 62, 3, 5}));
  // The batch still holds the events of the first drain, so finding channel 2 at index 0 shows
  // that TakeAll replaces the vector's contents and does not append to them.
  EXPECT_EQ(ring->TakeAll(batch), 1);
  EXPECT_EQ(batch[0].Chnl, 2);
}

// Writes each event down as text, so that a test can compare order and arguments together. The
// live thread adds to the list while a test reads it, so a reader must hold callsMutex as long as
// that thread may run.
struct RecordingSink : ILiveEventSink {
  std::vector<std::string> calls;
  std::mutex callsMutex;
  void Add(std::string s) {
    std::lock_guard<std::mutex> lock(callsMutex);
    calls.push_back(std::move(s));
  }
  void ResetControllers(int c) override { Add("reset " + std::to_string(c)); }
  void NoteOff(int c, int k) override { Add("off " + std::to_string(c) + " " + std::to_string(k)); }
  void NoteOn(int c, int k, int v) override {
    Add("on " + std::to_string(c) + " " + std::to_string(k) + " " + std::to_string(v));
  }
  void KeyPressure(int c, int k, int p) override {
    Add("pressure " + std::to_string(c) + " " + std::to_string(k) + " " + std::to_string(p));
  }
  void Controller(int c, int n, int v) override {
    Add("cc " + std::to_string(c) + " " + std::to_string(n) + " " + std::to_string(v));
  }
  // std::to_string prints a float with six decimals, hence "0.750000" in the expected calls.
  void PitchBend(int c, float w) override { Add("bend " + std::to_string(c) + " " + std::to_string(w)); }
};

// Controller 121 stands fourth in the batch but reaches the sink first, as a reset and not as a
// "cc" call. Handled in its place, it would also undo the controller 7 change sent before it. The
// bend's high data byte 96 gives 96 / 128 = 0.75, where 0.5 is the centre.
TEST(LiveBatch, ResetAllControllersActsFirstThenTheRestInOrder) {
  std::vector<TMidiEvent> batch = {
      {1, 144, 60, 100, 0}, {1, 160, 60, 50, 1}, {1, 176, 7, 90, 2},
      {1, 176, 121, 0, 3},  {1, 224, 0, 96, 4},  {1, 128, 60, 3, 5},
  };
  RecordingSink sink;
  HandleLiveEvents(batch, sink);
  EXPECT_EQ(sink.calls, (std::vector<std::string>{"reset 1", "on 1 60 100", "pressure 1 60 50", "cc 1 7 90",
                                                  "bend 1 0.750000", "off 1 60"}));
}

// Fills each block with its own ordinal, so the buffer shows which call wrote which samples.
// Frames are interleaved stereo, two samples each; Render is static and finds its object through
// the self pointer.
struct CountingRenderer {
  std::vector<uint32_t> blocks;
  static void Render(int16_t* out, uint32_t frames, void* self) {
    auto* r = static_cast<CountingRenderer*>(self);
    r->blocks.push_back(frames);
    for (uint32_t i = 0; i < 2 * frames; ++i) out[i] = static_cast<int16_t>(r->blocks.size());
  }
};

TEST(LiveFill, WritesEveryFrameTheDeviceAsksFor) {
  std::vector<int16_t> buffer(2 * 4196, -1);
  CountingRenderer r;
  // 4196 frames split into 2048 + 2048 + 100: the last call asks only for the remainder, so the
  // renderer must accept a short block.
  FillLiveOutput(buffer.data(), 4196, true, &CountingRenderer::Render, &r);
  EXPECT_EQ(r.blocks, (std::vector<uint32_t>{2048, 2048, 100}));
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[2 * 2048], 2);
  EXPECT_EQ(buffer.back(), 3);

  std::fill(buffer.begin(), buffer.end(), -1);
  // With the flag false the renderer is not called, and the block count stays at 3. The requested
  // 4096 frames become zeros and the sample just past them keeps its -1, so nothing is written
  // beyond the request.
  FillLiveOutput(buffer.data(), 4096, false, &CountingRenderer::Render, &r);
  EXPECT_EQ(r.blocks.size(), 3u);
  EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 2 * 4096, 0), 2 * 4096);
  EXPECT_EQ(buffer[2 * 4096], -1);
}


// Stands in for both the engine and its event sink. The fields are atomic because the live thread
// writes them while the test thread polls them.
struct EngineFake : ILiveRenderer, RecordingSink {
  std::atomic<int> blocks{0}, shortBlocks{0};
  std::atomic<int> policy{-1};  // how the live thread is scheduled
  std::atomic<bool> fail{false};  // the block throws
  ILiveEventSink& Events() override { return *this; }
  void RenderBlock(float* left, float* right, int frames) override {
    if (fail) throw std::runtime_error("block failed");
    // Pid 0 means the calling thread, so this must be asked here, on the live thread itself.
    policy = sched_getscheduler(0);
    for (int i = 0; i < frames; ++i) {
      // The left side rises by one per frame and so reveals a shifted or repeated frame; the right
      // side lies below the 16-bit range.
      left[i] = 1000.4f + static_cast<float>(i);
      right[i] = -70000;  // clamped
    }
    if (frames < kBlockFrames) ++shortBlocks;
    // Counted last: a test that sees the new block count also sees the policy and short-block
    // count stored before it.
    ++blocks;
  }
};

// The live thread makes these calls, so the mutex guards both the snapshot and the reason. The
// starting text "(running)" keeps "not ended yet" apart from an end reported with an empty reason.
struct LiveHostFake : ILiveHost {
  std::atomic<int> levels{0};
  std::mutex m;
  std::string ended = "(running)";
  void LiveProgramChange(int, int) override {}
  void LiveLevels(const TVolLevel& level) override {
    std::lock_guard<std::mutex> lock(m);
    last = level;
    // Raised after the snapshot is stored, so a test that sees levels above 0 gets a delivered
    // snapshot from Last().
    ++levels;
  }
  void LiveEnded(const std::string& reason) override {
    std::lock_guard<std::mutex> lock(m);
    ended = reason;
  }
  TVolLevel Last() {
    std::lock_guard<std::mutex> lock(m);
    return last;
  }
  TVolLevel last;
  std::string Ended() {
    std::lock_guard<std::mutex> lock(m);
    return ended;
  }
};

// Waits for `done`; with a device, its clock plays a block at each step.
bool Eventually(const std::function<bool()>& done, FakeWaveOut* device = nullptr) {
  // The device pointer is copied when the wait begins, so a caller passing wave_ must have started
  // live mode first. With null the device clock stands still, which some tests rely on.
  return test::WaitUntil(done, test::kWaitTimeout, [device] {
    if (device) device->AdvanceFrames(2048);
  });
}

class LiveThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto midi = std::make_unique<FakeMidiIn>();
    // Ownership moves into live_ below; this plain pointer stays behind so that tests can inject
    // messages and errors.
    midi_ = midi.get();
    live_ = std::make_unique<TRenderLive>(
        engine_, std::move(midi),
        [this](int, uint32_t rate, WaveResult& result) -> std::unique_ptr<IWaveOut> {
          // Read when the device is opened, not when the fixture is built, so a test may still
          // clear giveDevice_ before Start.
          if (!giveDevice_) {
            result = kWaveNoDriver;
            return nullptr;
          }
          auto device = std::make_unique<FakeWaveOut>();
          result = device->Open(kWaveMapper, rate, 2, 16);
          wave_ = device.get();
          return device;
        },
        renderer_, host_);
  }
  FakeMidiIn* midi_ = nullptr;
  FakeWaveOut* wave_ = nullptr;
  bool giveDevice_ = true;
  TEngine engine_;
  EngineFake renderer_;
  LiveHostFake host_;
  // Declared last and so destroyed first: its thread may still call renderer_ and host_, and its
  // device opener uses this fixture.
  std::unique_ptr<TRenderLive> live_;
};

TEST_F(LiveThreadTest, InputReachesTheEngineAndBlocksReachTheDevice) {
  live_->SetGains(0.5f, 1);
  // Both values are spoiled on purpose, so that the checks after Start prove it resets the channel
  // state.
  ChnlBank[kDrumChannel] = 3;
  ChnlPitchWheel[4] = 0.9f;
  ASSERT_TRUE(live_->Start(TLiveSetup{}));
  ASSERT_NE(wave_, nullptr);
  EXPECT_EQ(ChnlBank[kDrumChannel], 128);  // the channel state starts clean
  EXPECT_EQ(ChnlPitchWheel[4], 0.5f);
  // With the clock held, the thread fills the four buffers and waits for one: both messages then
  // arrive before its next batch, so they are handled together.
  ASSERT_TRUE(Eventually([&] { return renderer_.blocks >= 4; }));
  EXPECT_TRUE(midi_->Inject(0x90, 60, 100, 5));
  EXPECT_TRUE(midi_->Inject(0xB0, 121, 0, 6));
  ASSERT_TRUE(Eventually(
      [&] {
        std::lock_guard<std::mutex> lock(renderer_.callsMutex);
        // One block is 2048 frames x 2 channels x 2 bytes = 8192 bytes; six blocks reach past the
        // four queued before the input arrived.
        return renderer_.calls.size() >= 2 && wave_->PlayedAudio().size() >= 6 * 8192;
      },
      wave_));
  // The reset was sent second but comes first, which holds only because both messages fell into
  // one batch.
  EXPECT_EQ(renderer_.calls[0], "reset 0");
  EXPECT_EQ(renderer_.calls[1], "on 0 60 100");
  EXPECT_GT(host_.levels, 0);
  // The snapshot measures after the gain: the block's largest left sample is its last, 1000.4 +
  // 2047 = 3047.4, and half of that is 1523.7.
  EXPECT_FLOAT_EQ(host_.Last().Vol_L, (1000.4f + 2047) * 0.5f);
  const std::vector<uint8_t> played = wave_->PlayedAudio();
  std::vector<int16_t> expected;
  // The fake's ramp restarts with each block, hence the modulo. The first left sample is 500.2,
  // rounded to 500.
  for (int i = 0; i < 6 * 2048; ++i) {
    expected.push_back(static_cast<int16_t>(RoundHalfEven((1000.4f + static_cast<float>(i % 2048)) * 0.5f)));
    expected.push_back(-32768);  // clamped
  }
  EXPECT_EQ(std::memcmp(played.data(), expected.data(), 6 * 8192), 0);
  live_->Stop();  // returns although the device never drains
  EXPECT_FALSE(live_->Running());
  EXPECT_FALSE(midi_->Inject(0x90, 61, 100));  // the input is closed
}

// The GUI changes the master gains while the thread plays, then asks it to stop and goes on with
// its own events until it has: the blocks after the change carry the new gains, and the input stays
// open until Stop.
TEST_F(LiveThreadTest, GainsSetWhilePlayingAndAStopRequest) {
  ASSERT_TRUE(live_->Start(TLiveSetup{}));
  ASSERT_TRUE(Eventually([&] { return wave_->PlayedAudio().size() >= 2 * 8192; }, wave_));
  std::thread([&] { live_->SetGains(0.25f, 1); }).join();
  // Returns the first left sample of a played block, or 0 if the device has not played that far; 0
  // cannot be confused with a played value, which is 1000 or 250 here.
  auto firstLeft = [&](size_t block) {
    const std::vector<uint8_t> played = wave_->PlayedAudio();
    int16_t v = 0;
    if ((block + 1) * 8192 <= played.size()) std::memcpy(&v, played.data() + block * 8192, 2);
    return v;
  };
  size_t changed = 0;
  ASSERT_TRUE(Eventually([&] {
    // Looks for the first block at the new gain and keeps its index. It must not be block 0, which
    // was rendered before the change. Finding none returns false, and the wait then moves the
    // clock on by another block.
    for (size_t b = 0; b * 8192 < wave_->PlayedAudio().size(); ++b)
      if (firstLeft(b) == 250) return (changed = b) > 0;
    return false;
  }, wave_));
  EXPECT_EQ(firstLeft(0), 1000);
  ASSERT_TRUE(Eventually([&] { return firstLeft(changed + 1) != 0; }, wave_));
  EXPECT_EQ(firstLeft(changed + 1), 250);  // RoundHalfEven(1000.4 x 0.25)

  // RequestStop ends only the thread; closing the input port is left to Stop, as the two Inject
  // results show.
  live_->RequestStop();
  ASSERT_TRUE(Eventually([&] { return !live_->Running(); }, wave_));
  EXPECT_TRUE(midi_->Inject(0x90, 60, 100));  // ignored, but the port is still open
  live_->Stop();
  EXPECT_FALSE(midi_->Inject(0x90, 60, 100));
}

TEST_F(LiveThreadTest, TheLiveThreadRunsInRealTimeWhereTheSystemGrantsIt) {
  bool mayRealTime = false;  // what this process may ask for, tried on a thread of its own
  std::thread([&] {
    sched_param param{};
    // Asks for the highest priority because a system may grant SCHED_FIFO only up to a limit.
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    mayRealTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
  }).join();
  ASSERT_TRUE(live_->Start(TLiveSetup{}));
  ASSERT_TRUE(Eventually([&] { return renderer_.blocks >= 1; }));
  live_->Stop();
  // Without the right to real time the thread keeps the ordinary policy and live mode still plays.
  EXPECT_EQ(renderer_.policy, mayRealTime ? SCHED_FIFO : SCHED_OTHER);
}

// With no input and a device that never drains, the thread sleeps in 2 ms steps on a queued
// buffer: a stop ends it within a block, not after the device.
TEST_F(LiveThreadTest, StopWithoutInputEndsWithinABlock) {
  ASSERT_TRUE(live_->Start(TLiveSetup{}));
  ASSERT_TRUE(Eventually([&] { return renderer_.blocks >= 4; }));  // all four buffers queued
  // A fifth block would need a buffer back from the device, whose clock nobody advances here, so
  // the count must stay at four.
  EXPECT_TRUE(test::HoldsFor([&] { return renderer_.blocks == 4; }, std::chrono::milliseconds(20)))
      << renderer_.blocks.load() << " blocks: the device holds the thread";
  const auto t0 = std::chrono::steady_clock::now();
  live_->Stop();
  // A generous bound: a thread waiting for the device would never return at all.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  EXPECT_FALSE(live_->Running());
}

TEST_F(LiveThreadTest, LevelSnapshotsCarryTheChannelPeaks) {
  // The fake renderer never touches the peaks, so planted values come through unchanged. They are
  // global and are zeroed at the end for the tests that follow.
  ChnlPeakLevels[6].L = 1234;
  ChnlPeakLevels[6].R = 55;
  ASSERT_TRUE(live_->Start(TLiveSetup{}));
  ASSERT_TRUE(Eventually([&] { return host_.levels > 0; }, wave_));
  // Stopping first means no later snapshot can replace the one being checked.
  live_->Stop();
  const TVolLevel level = host_.Last();
  EXPECT_EQ(level.ChnlVolumes[6].Vol_L, 1234);
  EXPECT_EQ(level.ChnlVolumes[6].Vol_R, 55);
  EXPECT_EQ(level.ChnlVolumes[5].Vol_L, 0);
  ChnlPeakLevels[6].L = ChnlPeakLevels[6].R = 0;
}

TEST_F(LiveThreadTest, NoOutputEndsLiveModeWithTheReason) {
  giveDevice_ = false;
  // Start succeeds even without an output; the failure arrives through the host, and Running turns
  // false. Calling Stop after the thread has ended by itself is allowed.
  ASSERT_TRUE(live_->Start(TLiveSetup{}));
  ASSERT_TRUE(Eventually([&] { return !live_->Running(); }));
  EXPECT_EQ(host_.Ended(), "No audio output could be opened");
  EXPECT_EQ(renderer_.blocks, 0);
  live_->Stop();
}

// The thread ends by itself after an exception: the host is told, without a reason of its own.
TEST_F(LiveThreadTest, AnExceptionEndsLiveMode) {
  renderer_.fail = true;
  ASSERT_TRUE(live_->Start(TLiveSetup{}));
  ASSERT_TRUE(Eventually([&] { return !live_->Running(); }));
  EXPECT_EQ(host_.Ended(), "");
  live_->Stop();
}

// An input that cannot be opened makes Start itself return false, unlike a missing output. One
// error has a text of its own; the other is reported by number.
TEST_F(LiveThreadTest, InputPortErrorsAreReported) {
  DebugCapture capture;
  midi_->FailNextOpen(kMidiAllocated);
  EXPECT_FALSE(live_->Start(TLiveSetup{}));
  EXPECT_TRUE(capture.Contains("midiInOpen error: device already allocated"));
  midi_->FailNextOpen(kMidiBadDeviceId);
  EXPECT_FALSE(live_->Start(TLiveSetup{}));
  EXPECT_TRUE(capture.Contains("midiInOpen error: 2"));
  EXPECT_FALSE(live_->Running());
}

// Runs the live thread against the WASAPI library's fake backend, chosen through environment
// variables. They belong to the whole process, so TearDown removes them.
class LiveWasapiTest : public LiveThreadTest {
 protected:
  void SetUp() override {
    // A skip returns before the base SetUp has created live_, which is why TearDown tests the
    // pointer.
    if (!std::filesystem::exists(folder_ / kWasapiLibraryName)) GTEST_SKIP() << "libwasapi.so not built";
    setenv("SONAVELL_WASAPI_BACKEND", "fake", 1);
    setenv("SONAVELL_WASAPI_FAKE_ENDPOINTS", "Speakers", 1);
    setenv("SONAVELL_WASAPI_FAKE_CONSUME", "1000", 1);
    LiveThreadTest::SetUp();
  }
  void TearDown() override {
    // The thread has to end before the library is unloaded, since it may still be running the
    // library's code.
    if (live_) live_->Stop();
    UnloadWasapiLibrary();
    for (const char* n : {"SONAVELL_WASAPI_BACKEND", "SONAVELL_WASAPI_FAKE_ENDPOINTS", "SONAVELL_WASAPI_FAKE_CONSUME"})
      unsetenv(n);
  }
  TLiveSetup Setup(unsigned device) {
    TLiveSetup s;
    s.useWasapi = true;
    s.wasapiDevice = device;
    s.libraryFolder = folder_.string();
    return s;
  }
  // Resolves to the folder of the running test binary. As a member initializer it is ready before
  // SetUp looks for the library there.
  std::filesystem::path folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path();
};

// The device takes fewer frames a call than a block holds: the engine still renders whole blocks.
TEST_F(LiveWasapiTest, RendersWholeBlocksIntoTheWasapiStream) {
  ASSERT_TRUE(live_->Start(Setup(0)));
  EXPECT_TRUE(live_->UsingWasapi());
  // Still null, so the waveOut opener was not called.
  EXPECT_EQ(wave_, nullptr);
  ASSERT_TRUE(Eventually([&] { return renderer_.blocks > 3; }));
  EXPECT_EQ(renderer_.shortBlocks, 0);
  live_->Stop();
  EXPECT_FALSE(live_->UsingWasapi());
}

TEST_F(LiveWasapiTest, StopWithoutInputEndsAtOnce) {
  ASSERT_TRUE(live_->Start(Setup(0)));
  ASSERT_TRUE(Eventually([&] { return renderer_.blocks > 3; }));
  const auto t0 = std::chrono::steady_clock::now();
  live_->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));  // generous: 1 ms polls
  EXPECT_FALSE(live_->Running());
}

TEST_F(LiveWasapiTest, AFailedOpenFallsBackToWaveOut) {
  DebugCapture capture;
  ASSERT_TRUE(live_->Start(Setup(7)));  // no such endpoint
  EXPECT_TRUE(capture.Contains("Could not open WASAPI"));
  EXPECT_FALSE(live_->UsingWasapi());
  EXPECT_NE(wave_, nullptr);
}


// Drives a real TLiveEngine from the test thread, one block at a time. VoiceCount is global and
// some tests force it, so it is cleared on both sides.
class LiveEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetEngine();
    VoiceCount = 0;
  }
  void TearDown() override { VoiceCount = 0; }
  // The first callback replaces the mixer and sums worker 0's channel buffers straight into the
  // output. The second builds a one-voice note, or returns 0 without acquiring a record. The third
  // notes which channel was asked about at each note on.
  std::unique_ptr<TLiveEngine> MakeEngine() {
    return std::make_unique<TLiveEngine>(
        engine_,
        [](float* left, float* right, int frames) {
          for (int c = 0; c < kMidiChannels; ++c)
            for (int i = 0; i < frames; ++i) {
              left[i] += Workers[0]->chnlBufL[c][i];
              right[i] += Workers[0]->chnlBufR[c][i];
            }
        },
        [this](TrackDataRec& note, TNoteStore& store) {
          // Counted before the failure branch, so built_ tells "the builder was never asked" from
          // "the builder failed".
          ++built_;
          if (failBuild_) return 0;
          PNoteData nd = store.Acquire(note);
          nd->nWTRz = 1;
          nd->WTRz[0] = test::MakeVoice(sample_);
          nd->WExclusiveClass = exclusiveClass_;
          return 1;
        },
        [this](int chnl) { pendingAsked_.push_back(chnl); });
  }
  // Renders one full block and adds up the left side's magnitudes, so 0 means complete silence.
  // Each call also moves the engine on by a block.
  float RenderSum(TLiveEngine& engine) {
    std::array<float, 2048> l{}, r{};
    engine.RenderBlock(l.data(), r.data(), 2048);
    float sum = 0;
    for (float v : l) sum += std::abs(v);
    return sum;
  }
  TEngine engine_;
  std::vector<int16_t> sample_ = std::vector<int16_t>(40000, 8000);
  int built_ = 0;
  bool failBuild_ = false;
  uint8_t exclusiveClass_ = 0;
  std::vector<int> pendingAsked_;
};

TEST_F(LiveEngineTest, NotesSoundUntilReleasedAndTheirRecordsAreFreed) {
  // Live mode works with one worker; the engine's destructor ends it and puts the earlier worker
  // count back.
  const uint16_t saved = NumWorkers;
  {
    auto engine = MakeEngine();
    EXPECT_EQ(NumWorkers, 1);
    EXPECT_EQ(WorkerCount(), 1);
    engine->Events().NoteOn(2, 60, 100);
    EXPECT_EQ(pendingAsked_, std::vector<int>{2});
    EXPECT_EQ(engine->NoteRecords(), 1u);
    EXPECT_GT(RenderSum(*engine), 0);
    EXPECT_EQ(VoiceCount, 1);
    engine->Events().NoteOff(2, 61);  // another key: still sounding
    EXPECT_GT(RenderSum(*engine), 0);
    engine->Events().NoteOff(2, 60);
    // A released voice may need a few blocks to fade, and its record goes only then. The bound
    // keeps a note that never ends from hanging the test.
    for (int i = 0; i < 5 && engine->NoteRecords() > 0; ++i) RenderSum(*engine);
    EXPECT_EQ(engine->NoteRecords(), 0u);
    EXPECT_EQ(RenderSum(*engine), 0);
  }
  EXPECT_EQ(WorkerCount(), 0);
  EXPECT_EQ(NumWorkers, saved);
}

TEST_F(LiveEngineTest, MutedChannelNotesEndAtOnce) {
  auto engine = MakeEngine();
  engine->Events().NoteOn(3, 64, 90);
  engine->Events().NoteOn(4, 64, 90);
  // Muted after both notes have started, so it is the next rendered block that ends the channel 3
  // note and frees its record; channel 4 plays on.
  engine_.ChnlMuted[3] = true;
  RenderSum(*engine);
  EXPECT_EQ(engine->NoteRecords(), 1u);
  EXPECT_EQ(engine_.notes_playing[3], 0);
  EXPECT_EQ(engine_.notes_playing[4], 1);
}

TEST_F(LiveEngineTest, NoteOnsBeyond250VoicesAndFailedBuildsLeaveNothing) {
  auto engine = MakeEngine();
  // 251 voices are over the limit and the note is refused before the builder is asked. At exactly
  // 250 the builder still runs.
  VoiceCount = 251;
  engine->Events().NoteOn(0, 60, 100);
  EXPECT_EQ(built_, 0);
  VoiceCount = 250;
  failBuild_ = true;
  ChnlPortaOn[0] = true;
  engine->Events().NoteOn(0, 62, 100);
  EXPECT_EQ(built_, 1);
  EXPECT_EQ(engine->NoteRecords(), 0u);
  EXPECT_EQ(ChnlPortaLastNote[0], 62);  // the next note glides from here
}

TEST_F(LiveEngineTest, ControllersAndPitchBendReachTheChannelState) {
  auto engine = MakeEngine();
  engine->Events().PitchBend(5, 0.75f);
  EXPECT_EQ(ChnlPitchWheel[5], 0.75f);
  // Controller 64 is the sustain pedal; 127 presses it and the reset lifts it again.
  engine->Events().Controller(5, 64, 127);
  EXPECT_TRUE(ChnlSustain[5]);
  engine->Events().ResetControllers(5);
  EXPECT_FALSE(ChnlSustain[5]);
  EXPECT_EQ(ChnlPitchWheel[5], 0.5f);
}

// The engine with its default mix: the mixer's channel gains, peaks and master block.
TEST_F(LiveEngineTest, TheMixerRoadReachesTheMasterBlockWithChannelPeaks) {
  // The empty first callback selects the default mix. The last one is empty too, and NoteOn works
  // without it.
  TLiveEngine engine(engine_, {},
                     [this](TrackDataRec& note, TNoteStore& store) {
                       PNoteData nd = store.Acquire(note);
                       nd->nWTRz = 1;
                       nd->WTRz[0] = test::MakeVoice(sample_);
                       return 1;
                     },
                     {});
  engine.Events().NoteOn(7, 60, 100);
  std::array<float, 2048> l{}, r{};
  engine.RenderBlock(l.data(), r.data(), 2048);
  float sum = 0;
  for (float v : l) sum += std::abs(v);
  EXPECT_GT(sum, 0);
  // Row 0 of the mix buffers holds the master mix once the block is done.
  EXPECT_EQ(l[100], MixBufL[0][100]);
  EXPECT_GT(ChnlPeakLevels[7].L, 0);
  EXPECT_EQ(ChnlPeakLevels[8].L, 0);
  // A short device request gets only its frames.
  std::array<float, 2048> shortL{}, shortR{};
  engine.RenderBlock(shortL.data(), shortR.data(), 100);
  EXPECT_NE(shortL[99], 0);
  EXPECT_EQ(shortL[100], 0);
}

TEST_F(LiveEngineTest, EndingRestoresTheSaturationOfEveryBus) {
  Loudness(kMasterBus) = 0.25f;
  Loudness(15) = -0.3f;
  {
    auto engine = MakeEngine();
    // The engine keeps the values found at construction and puts them back at destruction, so
    // these live changes vanish: bus 15 goes from 0.5 back to -0.3, and bus 2, which was not set
    // beforehand, returns to -0.1.
    Loudness(kMasterBus) = -0.1f;  // changed on the panels while live
    Loudness(15) = 0.5f;
    Loudness(2) = 0.4f;
  }
  EXPECT_EQ(Loudness(kMasterBus), 0.25f);
  EXPECT_EQ(Loudness(15), -0.3f);
  EXPECT_EQ(Loudness(2), -0.1f);
  Loudness(kMasterBus) = Loudness(15) = -0.1f;
}

TEST_F(LiveEngineTest, NoteOnsWaitWhileTheGuiHoldsTheGate) {
  auto engine = MakeEngine();
  engine_.PauseEvent.Reset();
  // NoteOn blocks while the event is reset, so it needs a thread of its own.
  std::thread live([&] { engine->Events().NoteOn(1, 60, 100); });
  EXPECT_TRUE(test::HoldsFor([&] { return built_ == 0; }, std::chrono::milliseconds(30))) << "the gate is shut";
  // Must come before the join, which would otherwise wait forever for a thread held at the gate.
  engine_.PauseEvent.Set();
  live.join();
  EXPECT_EQ(built_, 1);
}

}  // namespace
}  // namespace sv
