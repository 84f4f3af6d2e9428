/*
 * Passes an exception from a thread's catch block to one sink shared by the whole program, and
 * keeps failures on that way from leaving the thread.
 */
#include "common/thread_exceptions.h"

#include <unistd.h>

#include <memory>
#include <mutex>

#include "common/debug_out.h"

namespace sv {
namespace {

std::mutex g_sinkMutex;
std::shared_ptr<const TThreadExceptionSink> g_sink;

}  // namespace

void SetThreadExceptionSink(TThreadExceptionSink sink) {
  auto installed = sink ? std::make_shared<const TThreadExceptionSink>(std::move(sink)) : nullptr;
  std::lock_guard lock(g_sinkMutex);
  g_sink = std::move(installed);
}

uint64_t CurrentThreadId() { return static_cast<uint64_t>(::gettid()); }

void ReportThreadException(std::exception_ptr error, const char* threadName) noexcept {
  try {
    std::shared_ptr<const TThreadExceptionSink> sink;
    {
      // The lock covers only the copy. Calling the sink under it would deadlock a sink that
      // installs another one, and the copied pointer keeps the sink alive if it is replaced during
      // the call.
      std::lock_guard lock(g_sinkMutex);
      sink = g_sink;
    }
    if (sink && error) (*sink)(TThreadException{std::move(error), threadName ? threadName : "", CurrentThreadId()});
  } catch (...) {
    DebugOut("An exception of a thread could not be reported");
  }
}

void RunThreadBody(const char* threadName, const std::function<void()>& body) noexcept {
  try {
    body();
  } catch (...) {
    DebugOutFmt("%s exception", threadName);
    ReportThreadException(std::current_exception(), threadName);
  }
}

}  // namespace sv
