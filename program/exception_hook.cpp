/*
 * Keeps one replaceable hook for the process and sends caught exceptions to it, with a default
 * that logs and shows the text.
 */
#include "program/exception_hook.h"

#include "common/debug_out.h"
#include "common/user_dialogs.h"

namespace sv {
namespace {

void DefaultHook(std::exception_ptr error, const std::string& where) {
  const std::string text = ExceptionText(error);
  DebugOutFmt("Exception in %s: %s", where.c_str(), text.c_str());
  ShowInfoBox(text, true);
}

// Being a local static, the hook is set up on first use, whatever the order of static
// initialisation.
TExceptionHook& CurrentHook() {
  static TExceptionHook hook = DefaultHook;
  return hook;
}

}  // namespace

TExceptionHook SetExceptionHook(TExceptionHook hook) {
  TExceptionHook previous = std::move(CurrentHook());
  CurrentHook() = hook ? std::move(hook) : TExceptionHook(DefaultHook);
  return previous;
}

std::string ExceptionText(std::exception_ptr error) {
  try {
    // Rethrowing is the way to look inside an exception_ptr; a null one must not be rethrown and
    // falls through to the last line.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown exception";
}

void HandleException(std::exception_ptr error, const std::string& where) noexcept {
  try {
    CurrentHook()(error, where);
  } catch (...) {
    DebugOutFmt("Exception while reporting an exception in %s", where.c_str());
  }
}

}  // namespace sv
