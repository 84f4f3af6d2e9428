// libFuzzer harness: any bytes read as a MIDI file (full and fast reading, then the tempo map and
// the bar arithmetic) must finish without a crash, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/debug_out.h"
#include "song/midi_io.h"
#include "song/tests/fuzz/memory_file.h"

namespace {

void Exercise(sv::TMidiIO& song) {
  song.GetSongLengthSec();
  int bar, beat, tick;
  song.GetBarBeatTick(song.lastNoteEnd, bar, beat, tick);
  song.GetBarBeat(song.FullStopWhen, bar, beat);
  song.GetWhenFromBarBeat(static_cast<uint16_t>(bar), static_cast<uint16_t>(beat));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (sv::SetDebugSink([](std::string_view) {}), true);
  (void)quiet;
  sv::fuzz::MemoryFile file(data, size);
  {
    sv::TMidiIO song;
    if (song.ReadFile(file.Path())) Exercise(song);
  }
  {
    sv::TMidiIO song;
    if (song.ReadFileFast(file.Path())) Exercise(song);
  }
  return 0;
}
