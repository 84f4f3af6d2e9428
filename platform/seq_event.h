#pragma once
// The ALSA sequencer's events as MIDI short messages.
#include <alsa/asoundlib.h>

#include <cstdint>

namespace sv {

// Note on and off, key pressure, controller, program, channel pressure and pitch bend become
// status | data1 << 8 | data2 << 16. Other events, and values outside the MIDI ranges, give false.
bool SeqEventToShortMessage(const snd_seq_event_t& event, uint32_t& message);

}  // namespace sv
