#pragma once
// Where an exception that reaches the program's top (an event handler, a guarded start-up
// stretch, the deferred start) goes. The default writes a debug line and shows the error box;
// the crash report replaces it.
#include <exception>
#include <functional>
#include <string>

namespace sv {

// where: a short name of the place that caught it ("notify", "FormCreate 1", ...).
using TExceptionHook = std::function<void(std::exception_ptr error, const std::string& where)>;

// Installs the hook; an empty one restores the default. Returns the previous hook.
TExceptionHook SetExceptionHook(TExceptionHook hook);

// Hands the exception to the hook; nothing escapes, whatever the hook does.
void HandleException(std::exception_ptr error, const std::string& where) noexcept;

// The exception's text: what() of a std::exception, "unknown exception" otherwise.
std::string ExceptionText(std::exception_ptr error);

// Runs f; an exception leaving it goes to HandleException and the caller goes on.
template <class F>
void RunGuarded(const std::string& where, F&& f) noexcept {
  try {
    f();
  } catch (...) {
    HandleException(std::current_exception(), where);
  }
}

}  // namespace sv
