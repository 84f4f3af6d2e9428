/*
 * Drives the wave output devices through open, prepare, write, playback, reset and close. The fake
 * device moves only when a test advances its clock, so positions, flags and played bytes are
 * compared exactly. The null device runs on a thread against the steady clock and is held to time
 * bounds instead. The chooser and ALSA tests accept whatever sound setup the machine has. A device
 * queues pointers to headers, so each buffer here has to outlive its time in the queue.
 */
#include "platform/wave_out.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <numeric>
#include <thread>

#include "common/debug_out.h"
#include "common/testsupport/test_support.h"
#include "platform/sync_event.h"

namespace sv {
namespace {

using namespace std::chrono_literals;

// A 16-bit stereo buffer whose bytes count up, so that played audio shows which frames went out.
struct Buffer {
  // A frame is 4 bytes, and the byte values wrap after 255. A different first value makes
  // neighbouring buffers distinguishable, and extraBytes adds a tail shorter than a frame.
  explicit Buffer(size_t frames, uint8_t first = 0, size_t extraBytes = 0) : bytes(frames * 4 + extraBytes) {
    bytes.reserve(1);  // an empty buffer still has an address
    std::iota(bytes.begin(), bytes.end(), first);
    header.Data = bytes.data();
    header.BufferLength = static_cast<uint32_t>(bytes.size());
  }
  bool InQueue() const { return header.Flags & kWaveHdrInQueue; }
  bool Done() const { return header.Flags & kWaveHdrDone; }
  std::vector<uint8_t> bytes;
  // The atomic in the header makes Buffer neither copyable nor movable, which is why the rings
  // hold unique_ptrs. It also keeps a queued header at a fixed address.
  WaveHeader header;
};

// Meant for an open device: on a closed one the check fails and 0 is returned.
uint64_t Position(IWaveOut& out) {
  uint64_t pos = 0;
  EXPECT_EQ(out.GetPosition(pos), kWaveOk);
  return pos;
}

TEST(FakeWaveOut, OpenErrors) {
  struct Case {
    const char* name;
    int device;
    uint32_t rate;
    uint16_t channels, bits;
    WaveResult expected;
  };
  // The fake accepts the mapper and index 0, so 1 is the first index it refuses.
  const std::vector<Case> cases = {
      {"mapper", kWaveMapper, 44100, 2, 16, kWaveOk},   {"device 0", 0, 48000, 1, 8, kWaveOk},
      {"no such device", 1, 44100, 2, 16, kWaveBadDeviceId}, {"three channels", 0, 44100, 3, 16, kWaveBadFormat},
      {"24 bits", 0, 44100, 2, 24, kWaveBadFormat},    {"rate too low", 0, 1000, 2, 16, kWaveBadFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWaveOut out;
    EXPECT_EQ(out.Open(c.device, c.rate, c.channels, c.bits), c.expected);
    EXPECT_EQ(out.IsOpen(), c.expected == kWaveOk);
  }

  FakeWaveOut out;
  out.FailNextOpen(kWaveAllocated);
  EXPECT_EQ(out.Open(kWaveMapper, 44100), kWaveAllocated);
  EXPECT_EQ(out.Open(kWaveMapper, 44100), kWaveOk) << "only the next open fails";
  EXPECT_EQ(out.Open(kWaveMapper, 44100), kWaveAllocated) << "already open";
  EXPECT_EQ(out.Close(), kWaveOk);

  Buffer b(16);
  uint64_t pos;
  // The device was closed above, so each of these calls must be refused, a second close included.
  EXPECT_EQ(out.PrepareHeader(b.header), kWaveInvalidHandle);
  EXPECT_EQ(out.Write(b.header), kWaveInvalidHandle);
  EXPECT_EQ(out.Pause(), kWaveInvalidHandle);
  EXPECT_EQ(out.Reset(), kWaveInvalidHandle);
  EXPECT_EQ(out.GetPosition(pos), kWaveInvalidHandle);
  EXPECT_EQ(out.Close(), kWaveInvalidHandle);
}

TEST(FakeWaveOut, BuffersPlayInOrderAsTheClockAdvances) {
  FakeWaveOut out;
  ASSERT_EQ(out.Open(kWaveMapper, 44100), kWaveOk);
  Buffer a(2048, 0), b(2048, 1), c(2048, 2);
  EXPECT_EQ(out.Write(a.header), kWaveUnprepared);
  for (Buffer* x : {&a, &b, &c}) {
    ASSERT_EQ(out.PrepareHeader(x->header), kWaveOk);
    // Write has to clear this flag, or a caller that polls for done would take the buffer back
    // before it played.
    x->header.Flags |= kWaveHdrDone;  // left over from an earlier round
    ASSERT_EQ(out.Write(x->header), kWaveOk);
    EXPECT_TRUE(x->InQueue());
    EXPECT_FALSE(x->Done());
  }
  EXPECT_EQ(out.Write(a.header), kWaveStillPlaying);
  EXPECT_EQ(out.UnprepareHeader(a.header), kWaveStillPlaying);

  out.AdvanceFrames(1000);
  EXPECT_EQ(Position(out), 1000u);
  EXPECT_TRUE(a.InQueue());
  // 1000 + 4000 = 5000 frames: a ends at 2048 and b at 4096, so c is 904 frames in and still
  // queued.
  out.AdvanceFrames(4000);
  EXPECT_EQ(Position(out), 5000u);
  EXPECT_TRUE(a.Done() && b.Done());
  EXPECT_FALSE(a.InQueue() || b.InQueue());
  EXPECT_TRUE(c.InQueue());

  std::vector<uint8_t> expected(a.bytes);
  expected.insert(expected.end(), b.bytes.begin(), b.bytes.end());
  expected.insert(expected.end(), c.bytes.begin(), c.bytes.begin() + (5000 - 4096) * 4);
  EXPECT_EQ(out.PlayedAudio(), expected);

  // Running dry: the clock goes on, the position stops at what was queued.
  out.AdvanceFrames(10000);
  // Three buffers of 2048 frames make 6144, although the clock was advanced by 15000.
  EXPECT_EQ(Position(out), 6144u);
  EXPECT_TRUE(c.Done());
  EXPECT_EQ(out.Close(), kWaveOk);
}

TEST(FakeWaveOut, PauseRestartAndTheClockInMilliseconds) {
  FakeWaveOut out;
  ASSERT_EQ(out.Open(kWaveMapper, 44100), kWaveOk);
  // 8820 frames last 200 ms at 44100 Hz, so each 100 ms step plays half of the buffer.
  Buffer a(8820);
  ASSERT_EQ(out.PrepareHeader(a.header), kWaveOk);
  ASSERT_EQ(out.Write(a.header), kWaveOk);
  out.AdvanceMs(100);
  EXPECT_EQ(Position(out), 4410u);
  ASSERT_EQ(out.Pause(), kWaveOk);
  // Time that passes during a pause is dropped, not owed: the step after the restart ends at
  // exactly 8820.
  out.AdvanceMs(100);
  EXPECT_EQ(Position(out), 4410u) << "paused";
  ASSERT_EQ(out.Restart(), kWaveOk);
  out.AdvanceMs(100);
  EXPECT_EQ(Position(out), 8820u);
  EXPECT_TRUE(a.Done());
}

TEST(FakeWaveOut, ResetReturnsQueuedBuffersAndCloseWaitsForIt) {
  FakeWaveOut out;
  ASSERT_EQ(out.Open(kWaveMapper, 44100), kWaveOk);
  std::vector<std::unique_ptr<Buffer>> ring;
  for (int i = 0; i < 4; ++i) {
    ring.push_back(std::make_unique<Buffer>(2048));
    ASSERT_EQ(out.PrepareHeader(ring.back()->header), kWaveOk);
    ASSERT_EQ(out.Write(ring.back()->header), kWaveOk);
  }
  // The first buffer is finished and the second is 952 frames in, so three are still queued when
  // the close is tried.
  out.AdvanceFrames(3000);
  ASSERT_EQ(out.Pause(), kWaveOk);
  EXPECT_EQ(out.Close(), kWaveStillPlaying);
  EXPECT_TRUE(out.IsOpen());

  // The partly played second buffer comes back as done as well, just like the two that never
  // started.
  ASSERT_EQ(out.Reset(), kWaveOk);
  for (const auto& b : ring) {
    EXPECT_TRUE(b->Done());
    EXPECT_FALSE(b->InQueue());
  }
  EXPECT_EQ(Position(out), 0u);
  EXPECT_TRUE(out.IsPaused()) << "a reset keeps a paused device paused";

  // The close order of the players: reset, unprepare, close.
  for (const auto& b : ring) {
    EXPECT_EQ(out.UnprepareHeader(b->header), kWaveOk);
    EXPECT_FALSE(b->header.Flags & kWaveHdrPrepared);
  }
  EXPECT_EQ(out.Close(), kWaveOk);
  EXPECT_FALSE(out.IsOpen());
}

// The player sleeps on the done event while its ring is full: every way a buffer leaves the queue
// (played, returned by a reset) must set it, or the player sleeps on for good.
TEST(FakeWaveOut, TheDoneEventIsSetWheneverBuffersLeaveTheQueue) {
  FakeWaveOut out;
  SyncEvent done;
  ASSERT_EQ(out.Open(kWaveMapper, 44100), kWaveOk);
  out.SetDoneEvent(&done);
  Buffer a(100), b(100);
  for (Buffer* x : {&a, &b}) {
    ASSERT_EQ(out.PrepareHeader(x->header), kWaveOk);
    ASSERT_EQ(out.Write(x->header), kWaveOk);
  }
  out.AdvanceFrames(50);
  EXPECT_FALSE(done.IsSet()) << "half a buffer played";
  out.AdvanceFrames(50);
  EXPECT_TRUE(a.Done());
  // This wait also takes the auto-reset event, so the next check can pass only if the reset sets
  // it again.
  EXPECT_TRUE(done.WaitFor(0ms)) << "a buffer played out";
  ASSERT_EQ(out.Reset(), kWaveOk);
  EXPECT_TRUE(b.Done());
  EXPECT_TRUE(done.WaitFor(0ms)) << "a buffer returned by the reset";
  ASSERT_EQ(out.Reset(), kWaveOk);
  EXPECT_FALSE(done.IsSet()) << "a reset of an empty queue finishes nothing";
  // The event was declared after the device and is destroyed first, so the device must drop its
  // pointer before that.
  out.SetDoneEvent(nullptr);
  EXPECT_EQ(out.Close(), kWaveOk);
}

TEST(FakeWaveOut, ATrailingPartOfAFrameIsNotPlayed) {
  FakeWaveOut out;
  ASSERT_EQ(out.Open(kWaveMapper, 44100), kWaveOk);
  // Three frames and 2 bytes make 14 bytes, of which 12 can be played.
  Buffer a(3, 0, 2);
  Buffer empty(0);
  Buffer b(1, 100);
  for (Buffer* x : {&a, &empty, &b}) {
    ASSERT_EQ(out.PrepareHeader(x->header), kWaveOk);
    ASSERT_EQ(out.Write(x->header), kWaveOk);
  }
  // All three frames go to a, yet the empty buffer behind it finishes in the same call; b stays
  // queued because it still holds a whole frame.
  out.AdvanceFrames(3);
  EXPECT_TRUE(a.Done());
  EXPECT_TRUE(empty.Done()) << "an empty buffer needs no time";
  out.AdvanceFrames(1);
  EXPECT_EQ(Position(out), 4u);
  const std::vector<uint8_t> played = out.PlayedAudio();
  // Four whole frames are 16 bytes. The 2 odd bytes of a are left out, so b starts at byte 12.
  ASSERT_EQ(played.size(), 16u);
  EXPECT_EQ(played[12], 100);
}

TEST(FakeWaveOut, ARingOfBuffersPacedByTheTestClock) {
  // The players' pattern: fill the next ring buffer, write it, wait while the one after is queued.
  FakeWaveOut out;
  ASSERT_EQ(out.Open(kWaveMapper, 44100), kWaveOk);
  constexpr int kBlocks = 10, kRing = 4, kFrames = 256;
  std::vector<std::unique_ptr<Buffer>> ring;
  for (int i = 0; i < kRing; ++i) {
    ring.push_back(std::make_unique<Buffer>(kFrames));
    ASSERT_EQ(out.PrepareHeader(ring.back()->header), kWaveOk);
  }
  std::atomic<bool> finished{false};
  // The player thread writes while the test thread moves the clock, so this also runs the queue
  // from two threads.
  std::thread player([&] {
    for (int block = 0; block < kBlocks; ++block) {
      Buffer& b = *ring[block % kRing];
      while (b.InQueue()) std::this_thread::sleep_for(100us);
      // The buffer may be refilled only once it is out of the queue, because the device reads the
      // caller's bytes while it plays them.
      std::fill(b.bytes.begin(), b.bytes.end(), static_cast<uint8_t>(block));
      out.Write(b.header);
    }
    finished = true;
  });
  // The player can finish with up to four blocks still queued, so the clock has to go on until all
  // 2560 frames are played.
  while (!finished || Position(out) < kBlocks * kFrames) {
    // Steps of 100 do not divide a block of 256, so some of them cross from one buffer into the
    // next. Steps that find the queue empty add nothing to the audio, which keeps the result
    // independent of thread timing.
    out.AdvanceFrames(100);
    std::this_thread::sleep_for(50us);
  }
  player.join();
  std::vector<uint8_t> expected;
  for (int block = 0; block < kBlocks; ++block) expected.insert(expected.end(), kFrames * 4, static_cast<uint8_t>(block));
  EXPECT_EQ(out.PlayedAudio(), expected);
  EXPECT_EQ(out.Close(), kWaveOk);
}

TEST(NullWaveOut, PlaysInRealTime) {
  // Timed from before the open: the device's clock may credit the moments between its last step
  // and a write, and on a loaded machine a late step makes those many milliseconds.
  const auto start = std::chrono::steady_clock::now();
  auto out = CreateNullWaveOut();
  ASSERT_EQ(out->Open(kWaveMapper, 44100), kWaveOk);
  Buffer a(4410), b(4410);  // 100 ms each
  for (Buffer* x : {&a, &b}) {
    ASSERT_EQ(out->PrepareHeader(x->header), kWaveOk);
    ASSERT_EQ(out->Write(x->header), kWaveOk);
  }
  ASSERT_TRUE(test::WaitUntil([&] { return a.Done(); }));
  // The bound leaves 10 ms of slack below the 100 ms that the buffer lasts.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms) << "not faster than real time";

  ASSERT_EQ(out->Pause(), kWaveOk);
  // Buffer a is finished, so the position is at least 4410; whatever lies above that belongs to b.
  const uint64_t held = Position(*out);
  EXPECT_GE(held, 4410u);
  EXPECT_TRUE(test::HoldsFor([&] { return Position(*out) == held; }, 30ms)) << "paused at " << held;
  ASSERT_EQ(out->Restart(), kWaveOk);
  ASSERT_TRUE(test::WaitUntil([&] { return b.Done(); }));
  // The device sets the done flag shortly before it raises the position, but under one lock, so
  // this read waits for the full count.
  EXPECT_EQ(Position(*out), 8820u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 190ms) << "the second buffer plays after the first";

  ASSERT_EQ(out->PrepareHeader(a.header), kWaveOk);
  // The write clears the done flag of the first round, so the check after the reset sees a new
  // one.
  ASSERT_EQ(out->Write(a.header), kWaveOk);
  ASSERT_EQ(out->Reset(), kWaveOk);
  EXPECT_TRUE(a.Done());
  EXPECT_EQ(Position(*out), 0u);
  EXPECT_EQ(out->Close(), kWaveOk);
}

// The null device sleeps while paused: the time it slept is not played when it goes on.
TEST(NullWaveOut, APauseIsNotPlayedAfterwards) {
  auto out = CreateNullWaveOut();
  ASSERT_EQ(out->Open(kWaveMapper, 44100), kWaveOk);
  SyncEvent done;
  out->SetDoneEvent(&done);
  Buffer a(44100);  // 1 s
  // Pausing before the write means that no frame can be taken before the restart.
  ASSERT_EQ(out->Pause(), kWaveOk);
  ASSERT_EQ(out->PrepareHeader(a.header), kWaveOk);
  ASSERT_EQ(out->Write(a.header), kWaveOk);
  // If these 300 ms were credited later, the restart would jump ahead by about 13230 frames.
  EXPECT_TRUE(test::HoldsFor([&] { return Position(*out) == 0; }, 300ms)) << "a paused device plays nothing";
  const auto restarted = std::chrono::steady_clock::now();
  ASSERT_EQ(out->Restart(), kWaveOk);
  // Never ahead of the clock since the restart (a step's rounding aside).
  EXPECT_TRUE(test::HoldsFor(
      [&] {
        // The position is read before the time, so a delay between the two only widens the bound.
        // The 0.01 s allowance is 441 frames.
        const uint64_t pos = Position(*out);
        const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - restarted).count();
        return pos <= static_cast<uint64_t>((since + 0.01) * 44100);
      },
      200ms));
  ASSERT_EQ(out->Reset(), kWaveOk);
  EXPECT_TRUE(done.IsSet());
  out->SetDoneEvent(nullptr);
  EXPECT_EQ(out->Close(), kWaveOk);
}

TEST(WaveOutChooser, FallsBackToTheNullDevice) {
  DebugCapture capture;
  // Starts as an error, so the kWaveOk below must have been written by the call.
  WaveResult result = kWaveError;
  auto out = OpenWaveOut(kWaveMapper, 44100, 2, 16, result);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(result, kWaveOk);
  Buffer a(441);
  ASSERT_EQ(out->PrepareHeader(a.header), kWaveOk);
  ASSERT_EQ(out->Write(a.header), kWaveOk);
  EXPECT_TRUE(test::WaitUntil([&] { return a.Done(); })) << "ALSA or the null device plays the buffer";
  EXPECT_EQ(out->Close(), kWaveOk);

  // A refused format returns null even for the default device, where other errors lead to the null
  // device.
  EXPECT_EQ(OpenWaveOut(kWaveMapper, 44100, 5, 16, result), nullptr);
  EXPECT_EQ(result, kWaveBadFormat);
  EXPECT_EQ(OpenWaveOut(9999, 44100, 2, 16, result), nullptr) << "a chosen device does not fall back";
  EXPECT_EQ(result, kWaveBadDeviceId);
}

TEST(AlsaWaveOut, PlaysThroughAnAlsaDevice) {
  // ALSA's own discarding device stands in for a sound card; without it the test cannot run.
  auto out = CreateAlsaWaveOut("null");
  if (out->Open(kWaveMapper, 44100) != kWaveOk) GTEST_SKIP() << "no ALSA device opens here";
  std::vector<std::unique_ptr<Buffer>> ring;
  for (int i = 0; i < 4; ++i) {
    ring.push_back(std::make_unique<Buffer>(2048));
    ASSERT_EQ(out->PrepareHeader(ring.back()->header), kWaveOk);
    ASSERT_EQ(out->Write(ring.back()->header), kWaveOk);
  }
  EXPECT_TRUE(test::WaitUntil([&] { return ring.back()->Done(); }));
  // Only an upper bound is checked: 8192 frames were queued, and the position need not have
  // reached that when the last buffer is done.
  EXPECT_LE(Position(*out), 4u * 2048);
  ASSERT_EQ(out->Pause(), kWaveOk);
  ASSERT_EQ(out->Restart(), kWaveOk);
  // Buffers finish in order, so ring[0] is free by now, and it is still prepared and needs no
  // second PrepareHeader.
  ASSERT_EQ(out->Write(ring[0]->header), kWaveOk);
  ASSERT_EQ(out->Reset(), kWaveOk);
  // Holds whether the buffer played out before the reset or was returned by it.
  EXPECT_TRUE(ring[0]->Done());
  EXPECT_EQ(Position(*out), 0u);
  for (const auto& b : ring) EXPECT_EQ(out->UnprepareHeader(b->header), kWaveOk);
  EXPECT_EQ(out->Close(), kWaveOk);
  // The device was closed, so the open gets as far as the device index, which is beyond any list
  // expected here.
  EXPECT_EQ(out->Open(7777, 44100), kWaveBadDeviceId);
}

}  // namespace
}  // namespace sv
