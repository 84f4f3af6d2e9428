// removed when the analysis lands
#include "song/midi_io.h"

namespace sv {

// SaveFile calls AnalyzeTracks and BuildEventList after each successful save; with these empty
// bodies the calls link and change nothing.
void TMidiIO::AnalyzeTracks(bool, int, bool) {}
void TMidiIO::GetCCValues() {}
void TMidiIO::BuildEventList() {}
void TMidiIO::CollectLyrics(int, int) {}
void TMidiIO::AddLyric(PTrackDataRec, const std::string&) {}
void TMidiIO::ConvertSysExLyrics() {}
void TMidiIO::MoveLyrics(int) {}
void TMidiIO::MoveLyricsBack() {}

}  // namespace sv
