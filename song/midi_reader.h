#pragma once
// Steps of reading a Standard MIDI file that run on the whole song after the track loop
// (TMidiIO::ReadFile calls them in this order); each is also usable on its own.
#include "song/midi_io.h"

namespace sv {

// Splits the tracks of a format 1 song by channel: every track takes the events of its channel
// (in time order over all tracks); channels that no track takes become new tracks named
// "Split from" and the contributing track numbers (none beyond track 255).
void SeparateChannels(TMidiIO& song);

// Gives program 0 at tick 0 to each track with a channel and no program change, unless some
// track on that channel already sets a program at or before the channel's first note.
void InsertDefaultPrograms(TMidiIO& song);

// Moves events that trail more than three bars after the last note off back to that limit.
void PullBackLateEvents(TMidiIO& song);

}  // namespace sv
