/*
 * Checks the song length the reader computes against a second calculation that adds up the time
 * from one tempo change to the next. The length may run past the last note's end by up to one
 * beat, since the reader's map works in whole beats, but must not fall short of it. Songs without
 * a note end are passed over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/testsupport/test_support.h"
#include "song/midi_io.h"

namespace sv {
namespace {

// Seconds at a tick, computed straight from the tempo events of every track (all of which the
// sequencer plays), independently of the beat walk.
double SecondsAt(const TMidiIO& song, int64_t tick, double& tempoThere) {
  std::vector<std::pair<int64_t, int32_t>> tempi;
  for (int t = 1; t <= song.numMiditracks; ++t)
    for (const auto& e : song.TrackInfo[static_cast<size_t>(t)].Data)
      if (e->Ctrl == kMeta && e->Note == 0x51 && e->Tempo > 0) tempi.emplace_back(e->When, e->Tempo);
  // Stable, so changes at one tick keep track order and the later track's tempo holds from there.
  std::stable_sort(tempi.begin(), tempi.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  double seconds = 0, tempo = song.MidiTempo;
  int64_t at = 0;
  for (const auto& [when, value] : tempi) {
    if (when >= tick) break;
    seconds += (when - at) * tempo * 1e-6 / song.PPQN;
    at = when;
    tempo = value;
  }
  tempoThere = tempo;
  return seconds + (tick - at) * tempo * 1e-6 / song.PPQN;
}

TEST(SongLength, AgreesWithTheLastNoteEndWithinOneBeat) {
  SV_REQUIRE_SHARED_TESTDATA();
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"midi", "bench"})
    for (const auto& f : std::filesystem::directory_iterator(test::SharedTestData() / folder))
      if (f.path().extension() == ".mid") files.push_back(f.path());
  files.push_back(test::SourceDir() / "data" / "33H_R&P.mid");
  for (const auto& file : files) {
    TMidiIO song;
    ASSERT_TRUE(song.ReadFile(file.string())) << file;
    if (song.lastNoteEnd == 0) continue;
    double tempo = 0;
    const double expected = SecondsAt(song, song.lastNoteEnd, tempo);
    // Tempo is microseconds per quarter note: 500000 with BeatSize 8 gives 0.5 x 4 / 8 = 0.25 s.
    const double beat = tempo * 1e-6 * 4.0 / song.BeatSize;
    EXPECT_GE(song.SongLengthSec, expected - 1e-3) << file;
    EXPECT_LE(song.SongLengthSec, expected + beat + 1e-3) << file;
  }
}

}  // namespace
}  // namespace sv
