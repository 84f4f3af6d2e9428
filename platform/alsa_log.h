#pragma once

namespace sv {

// Sends alsa-lib's own error lines to the debug output instead of stderr (once per process).
void RouteAlsaErrorsToDebugOutput();

}  // namespace sv
