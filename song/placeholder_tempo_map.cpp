// Minimal tempo map so that the analysis links; removed when the tempo map lands.
#include "song/midi_io.h"

namespace sv {

int TMidiIO::GetTimeArray() { return LocalLastEvent; }
float TMidiIO::GetSongLengthSec() { return 0; }
void TMidiIO::GetBarBeatTick(int, int& bar, int& beat, int& tick) { bar = 1, beat = 1, tick = 0; }
void TMidiIO::GetBarBeat(int, int& bar, int& beat) { bar = 1, beat = 1; }
int TMidiIO::GetWhenFromBarBeat(uint16_t, uint16_t) { return 0; }
int TMidiIO::GetWhenFromBarBeat(double, double) { return 0; }
int TMidiIO::GetBeatsPerBar(int) { return BarSize; }
int TMidiIO::GetBeatSize(uint32_t) { return BeatSize; }

}  // namespace sv
