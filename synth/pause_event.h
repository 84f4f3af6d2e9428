#pragma once
// The gate that holds the renderer (manual reset, signalled): the GUI resets it to pause a song or
// while it changes the presets of live mode, and sets it again to let the renderer go on.
#include "platform/sync_event.h"

namespace sv {

extern SyncEvent PauseEvent;

}  // namespace sv
