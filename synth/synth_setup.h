#pragma once
// What the program asks of the synthesizer's set-up (synth/synth_tables.h holds the tables): the
// tables built once as the program starts, and the output rate in force, which the follower and
// live mode take.
namespace sv {

// Builds every table with this machine's physical core count, limited to the processors this
// process may use (module initialisation).
void InitSynthTables();
// The output rate now (an MP3 song sets its own while it plays).
int OutputSampleRate();

}  // namespace sv
