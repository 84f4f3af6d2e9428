// sonavell-songinfo FILE: reads a MIDI, karaoke or RIFF MIDI file and prints one line per track
// and a summary line. Exit 0 on success, 1 with the reader's reason on failure.
#include <cstdio>
#include <string>

#include "common/debug_out.h"
#include "song/midi_io.h"

namespace {

int CountNoteOns(const sv::TrackInfoRec& track) {
  int n = 0;
  for (const auto& e : track.Data) n += e->Ctrl == sv::kNoteOn;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sonavell-songinfo FILE\n");
    return 2;
  }
  sv::TMidiIO song;
  bool ok;
  {
    sv::DebugCapture quiet;  // the reader's reason is reported below, not on the debug channel
    ok = song.ReadFile(argv[1]);
  }
  if (!ok) {
    std::fprintf(stderr, "sonavell-songinfo: %s\n", song.ReadError.c_str());
    return 1;
  }
  int notes = 0;
  for (int t = 1; t <= song.numMiditracks; ++t) {
    const auto& track = song.TrackInfo[static_cast<size_t>(t)];
    const int n = CountNoteOns(track);
    notes += n;
    const std::string channel = track.MidiChnl >= 0 ? std::to_string(track.MidiChnl + 1) : "-";
    std::printf("track=%d name=\"%s\" channel=%s notes=%d\n", t, track.TrName.c_str(), channel.c_str(), n);
  }
  std::printf("format=%d ppqn=%d tracks=%d notes=%d length=%.2f lyrics=%d chords=%d\n", song.FileFormat, song.PPQN,
              song.numMiditracks, notes, static_cast<double>(song.GetSongLengthSec()), song.NumLines,
              static_cast<int>(song.Chords.size()));
  return 0;
}
