#pragma once
// Exceptions that end the work of an engine thread (sequencer, workers, live and MP3 threads): the
// thread's top-level catch writes its debug line and hands the exception here as well, so that
// the program can report it. Until a sink is installed nothing more happens.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace sv {

struct TThreadException {
  std::exception_ptr Error;
  std::string ThreadName;
  uint64_t ThreadId = 0;  // the kernel's id of the thread
};

// Called on the thread that caught the exception; it must hand over and return soon.
using TThreadExceptionSink = std::function<void(const TThreadException& e)>;

// Installs the sink; an empty one removes it.
void SetThreadExceptionSink(TThreadExceptionSink sink);

// From the catch block of a thread: the exception and the thread's name. Never throws.
void ReportThreadException(std::exception_ptr error, const char* threadName) noexcept;

// Runs the body of a thread that has no catch of its own: an exception leaving it is written to
// the debug output and reported.
void RunThreadBody(const char* threadName, const std::function<void()>& body) noexcept;

// The kernel's id of the calling thread.
uint64_t CurrentThreadId();

}  // namespace sv
