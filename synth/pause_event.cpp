/*
 * Defines the shared gate, open from the start, so waits pass until a reset.
 */
#include "synth/pause_event.h"

namespace sv {

SyncEvent PauseEvent(SyncEvent::Mode::ManualReset, true);

}  // namespace sv
