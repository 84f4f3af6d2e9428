#pragma once
// TSongRun: one run of the loaded song as the program owns it: a MIDI song through the sequencer
// (synth/sequencer.h), or the engine's MP3 song through its player (synth/mp3_player.h), to the
// sound device or into audio files. It is made, steered and freed on the GUI thread; what it plays
// (the engine, the song, the host) outlives it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wave_out.h"
#include "synth/mp3_player_host.h"
#include "synth/render_host.h"

namespace sv {

class TEngine;
class TID3v2;
class TMidiIO;

// A write stopped before the song's end whose files were kept: each holds the part written.
struct TStoppedWrite {
  std::vector<std::string> FileNames;  // the mix first, then the channel files
  double Seconds = 0;                  // of audio in each file
};

class TSongRun {
 public:
  // A MIDI song: the run is prepared here and its thread started; it throws when the synth cannot
  // start. Its end is told to the host (RenderEnded); only then may the run be freed.
  static std::unique_ptr<TSongRun> PlayMidi(TEngine& engine, TMidiIO& song, IRenderHost& host,
                                            const TRenderOptions& options, bool toFile);
  // The engine's MP3 song played to the open device (at the song's rate).
  static std::unique_ptr<TSongRun> PlayMP3(TEngine& engine, IMP3PlayerHost& host, const TMP3PlayOptions& options,
                                           TMP3SyncTexts texts, std::unique_ptr<IWaveOut> device);
  // The engine's MP3 song written into the audio file that `output` names (its Output, OutFileName
  // and OutFileChosen; with SaveLyrics, an MP3 file gets the tag's synchronized lyrics at the end).
  // Null when the file cannot be created: failures then says why.
  static std::unique_ptr<TSongRun> WriteMP3(TEngine& engine, IMP3PlayerHost& host, const TMP3PlayOptions& options,
                                            const TRenderOptions& output, std::vector<TOutputFailure>& failures);
  // An MP3 run stops its threads and waits for them.
  ~TSongRun();
  TSongRun(const TSongRun&) = delete;
  TSongRun& operator=(const TSongRun&) = delete;

  bool IsMP3() const;
  // Asks a MIDI run to end; an MP3 run's threads end and are waited for (the host is told
  // PlaybackEnded on the way).
  void Stop();
  void Pause();
  void Resume();
  // A MIDI run's seek to a tick.
  void GoToWhen(int tick);
  // An MP3 run's position in ms.
  float PositionMs() const;
  // Whether the run writes audio files (else it plays to the device).
  bool WritesFile() const;
  // The mix file being written, empty when the run plays to the device.
  std::string MixFileName() const;
  // The output files that could not be written, and why (read after the end).
  std::vector<TOutputFailure> OutputFailures() const;
  // After the end of a write: the files it kept although it stopped before the song's end.
  std::optional<TStoppedWrite> StoppedWrite() const;
  // An MP3 written into a file, once its play thread has told its end: the file is completed,
  // with the tag's synchronized lyrics and chords when asked for.
  void FinishMP3File(const TID3v2* tag);

 private:
  struct TParts;
  explicit TSongRun(std::unique_ptr<TParts> parts);
  std::unique_ptr<TParts> parts_;
};

// The tempo-factor changes of the engine's MIDI run so far (the follower's view); none without one.
std::vector<TBPMFactor> RunBPMFactors(const TEngine& engine);

}  // namespace sv
