#include <gtest/gtest.h>
#include <pthread.h>

#include <QThreadPool>
#include <chrono>
#include <thread>

#include "platform/system_info.h"
#include "program/application.h"

namespace sv {
namespace {

pthread_key_t g_slowLastStep;

// A pool thread whose last step is slow, as that of a thread the system runs late.
void SlowLastStep(void*) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

}  // namespace

TEST(PoolThreads, TheEndWaitsForThreadsThatOutliveTheirPool) {
  ASSERT_EQ(pthread_key_create(&g_slowLastStep, SlowLastStep), 0);
  const int before = CountThreadsNamed(kQtPoolThreadName);
  {
    QThreadPool pool;
    pool.start([] { pthread_setspecific(g_slowLastStep, &g_slowLastStep); });
  }  // the pool waits until the work is done, not until its thread has ended
  EXPECT_EQ(CountThreadsNamed(kQtPoolThreadName), before + 1);
  {
    const TPoolThreadsEndFirst poolThreadsEndFirst;
  }
  EXPECT_EQ(CountThreadsNamed(kQtPoolThreadName), before);
  pthread_key_delete(g_slowLastStep);
}

}  // namespace sv
