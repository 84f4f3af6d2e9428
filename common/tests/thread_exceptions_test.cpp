/*
 * Checks that an exception reaches the installed sink on the thread that caught it, and that an
 * exception of the sink itself goes no further.
 */
#include "common/thread_exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace sv {
namespace {

TEST(ThreadExceptions, ReachTheSinkWithTheThreadsNameAndId) {
  std::vector<TThreadException> seen;
  // The sink holds a reference to seen and runs on the worker thread. The join below makes reading
  // the list afterwards free of races, and the sink has to be removed before seen goes out of
  // scope.
  SetThreadExceptionSink([&](const TThreadException& e) { seen.push_back(e); });
  uint64_t id = 0;
  std::thread([&] {
    id = CurrentThreadId();
    RunThreadBody("TWorker", [] { throw std::runtime_error("lost"); });
    try {
      throw 7;
    } catch (...) {
      ReportThreadException(std::current_exception(), "TOther");
    }
  }).join();
  SetThreadExceptionSink(nullptr);
  ReportThreadException(std::make_exception_ptr(1), "none");  // no sink: nothing happens
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].ThreadName, "TWorker");
  EXPECT_EQ(seen[0].ThreadId, id);
  EXPECT_NE(id, CurrentThreadId());
  EXPECT_THROW(std::rethrow_exception(seen[0].Error), std::runtime_error);
  EXPECT_EQ(seen[1].ThreadName, "TOther");
}

TEST(ThreadExceptions, ASinkThatThrowsDoesNotEndTheThread) {
  SetThreadExceptionSink([](const TThreadException&) { throw std::logic_error("sink"); });
  EXPECT_NO_THROW(ReportThreadException(std::make_exception_ptr(1), "T"));
  SetThreadExceptionSink(nullptr);
}

}  // namespace
}  // namespace sv
