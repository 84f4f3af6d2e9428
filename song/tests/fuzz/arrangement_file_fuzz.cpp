// libFuzzer harness for whole arrangement files (.svl): any bytes read as a file with the main
// settings, the bus effects, the strips' data and the tracks; then the song is walked as a player
// would. A reader that amplifies its input is caught by the run's memory limit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/debug_out.h"
#include "song/midi_io.h"
#include "song/tests/arrangement_fake_settings.h"
#include "song/tests/fuzz/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (sv::SetDebugSink([](std::string_view) {}), true);
  (void)quiet;
  sv::fuzz::MemoryFile file(data, size);
  sv::test::FakeArrangementSettings settings;
  sv::TMidiIO song;
  if (!song.ReadArr(settings, file.Path())) return 0;
  song.GetSongLengthSec();
  int bar, beat, tick;
  song.GetBarBeatTick(song.lastNoteEnd, bar, beat, tick);
  song.GetWhenFromBarBeat(static_cast<uint16_t>(bar), static_cast<uint16_t>(beat));
  return 0;
}
