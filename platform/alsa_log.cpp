/*
 * Formats alsa-lib's error callbacks as single debug-output lines through a handler that is
 * installed once.
 */
#include "platform/alsa_log.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "common/debug_out.h"

namespace sv {
namespace {

void AlsaErrorLine(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  // Messages longer than 511 characters are cut, still terminated.
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  // An err of 0 carries no system reason, so nothing follows the text.
  DebugOutFmt("ALSA lib %s:%d:(%s) %s%s%s", file, line, function, text, err != 0 ? ": " : "",
              err != 0 ? snd_strerror(err) : "");
}

}  // namespace

void RouteAlsaErrorsToDebugOutput() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(AlsaErrorLine); });
}

}  // namespace sv
