#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/sync_event.h"

namespace sv {
using namespace std::chrono_literals;

TEST(SyncEvent, AutoResetIsTakenByOneWait) {
  SyncEvent e(SyncEvent::Mode::AutoReset);
  EXPECT_FALSE(e.WaitFor(1ms));
  e.Set();
  e.Set();  // a second set before the wait is not counted twice
  EXPECT_TRUE(e.WaitFor(0ms));
  EXPECT_FALSE(e.IsSet());
  EXPECT_FALSE(e.WaitFor(1ms));
}

TEST(SyncEvent, ManualResetStaysSignalledUntilReset) {
  SyncEvent e(SyncEvent::Mode::ManualReset, true);
  EXPECT_TRUE(e.WaitFor(0ms));
  EXPECT_TRUE(e.WaitFor(0ms));
  e.Reset();
  EXPECT_FALSE(e.WaitFor(1ms));
}

TEST(SyncEvent, ManualResetReleasesEveryWaiter) {
  SyncEvent e(SyncEvent::Mode::ManualReset);
  std::atomic<int> woken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&] { e.Wait(); ++woken; });
  e.Set();
  for (auto& t : threads) t.join();
  EXPECT_EQ(woken.load(), 4);
}

TEST(SyncEvent, AutoResetWakesAWaitingThread) {
  SyncEvent start, done;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      start.Wait();
      done.Set();
    }
  });
  for (int i = 0; i < 100; ++i) {
    start.Set();
    ASSERT_TRUE(done.WaitFor(5s));
  }
  worker.join();
}

// Polling takes the event as a wait does: a set during the poll, a set long after it (asleep by
// then), and an auto-reset event left clear for the next wait.
TEST(SyncEvent, SpinWaitTakesTheEventWhetherPollingOrAsleep) {
  SyncEvent start, done;
  std::atomic<int> taken{0};
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) {
      start.SpinWait(i % 2 == 0 ? 1000us : 0us);
      ++taken;
      done.Set();
    }
  });
  for (int i = 0; i < 200; ++i) {
    if (i % 50 == 49) std::this_thread::sleep_for(5ms);  // past any poll: the worker sleeps
    start.Set();
    ASSERT_TRUE(done.WaitFor(5s));
    EXPECT_EQ(taken.load(), i + 1);
  }
  worker.join();
  EXPECT_FALSE(start.IsSet());
  start.Set();
  start.SpinWait(0us);
  EXPECT_FALSE(start.IsSet());
}

}  // namespace sv
