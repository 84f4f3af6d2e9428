// libFuzzer harness for whole arrangement files (.svl): any bytes read as a file with the main
// settings, the bus effects, the strips' data and the tracks; every value read lies in the range
// of its control; then the song is walked as a player would. A reader that amplifies its input is
// caught by the run's memory limit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/debug_out.h"
#include "common/path_limits.h"
#include "song/arrangement_ranges.h"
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
  using namespace sv::arr_range;
  const auto& m = settings.master;
  bool in = MasterPitch.Holds(m.Pitch) && Volume.Holds(m.Volume) && MasterPan.Holds(m.Pan) &&
            TempoFactor.Holds(m.TempoFactor) && LyricsSync.Holds(settings.lyricsSync);
  for (const auto& b : settings.buses) {
    const auto& c = b.compressor;
    in = in && ReverbMix.Holds(b.reverb.Mix) && Loudness.Holds(b.loudness) && ChorusMix.Holds(b.chorus.Chorus1Mix) &&
         ChorusMix.Holds(b.chorus.Chorus2Mix) && ChorusRate.Holds(b.chorus.Chorus1Fq) &&
         ChorusRate.Holds(b.chorus.Chorus2Fq) && PreGain.Holds(c.PreGain) && Threshold.Holds(c.Threshold) &&
         Knee.Holds(c.Knee) && Ratio.Holds(c.Ratio) && AttackRelease.Holds(c.Attack) && AttackRelease.Holds(c.Release);
    for (int32_t gain : b.equalizer.Gains) in = in && EqGain.Holds(gain);
    for (const auto& v : b.vst) in = in && sv::IsPathLength(v.FileName);
  }
  for (const auto& d : song.ChData)
    in = in && Volume.Holds(d.cVolume) && StripPan.Holds(d.cPan) && StripPitch.Holds(d.cPitch) && d.MuteSolo <= 2 &&
         sv::IsPathLength(d.SoundFont);
  if (!in) __builtin_trap();
  song.GetSongLengthSec();
  int bar, beat, tick;
  song.GetBarBeatTick(song.lastNoteEnd, bar, beat, tick);
  song.GetWhenFromBarBeat(static_cast<uint16_t>(bar), static_cast<uint16_t>(beat));
  return 0;
}
