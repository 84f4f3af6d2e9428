#pragma once
// Exception tracking: the program's own __cxa_throw records the call stack of every throw while
// tracking runs and keeps it with the thrown object until that object is destroyed, so whoever
// holds the exception later (a top-level catch on any thread, a queued report) can ask for it.
// An exception that was made without a throw (std::make_exception_ptr) has no stack.
#include <exception>
#include <string>
#include <vector>

namespace sv {

void StartExceptionTracking();
void StopExceptionTracking();

// The return addresses from the throwing function outwards; empty when none was recorded.
std::vector<void*> RecordedStack(const std::exception_ptr& error);

// The frame that threw: the first one outside the C++ runtime (its libraries and the standard
// library's code compiled into the program); nullptr for an empty stack.
void* ExceptionAddress(const std::vector<void*>& stack);

// One frame as the report shows it: address, module and offset in it, function and offset in it
// ("[0x00005581c0de1234] sonavell64 +0x1234 sv::TfFoo::Bar() +0x1c").
std::string FormatStackFrame(void* address);

// The exception's dynamic class, demangled ("std::runtime_error"); "unknown" for an exception
// that is no std::exception.
std::string ExceptionClassName(const std::exception_ptr& error);

}  // namespace sv
