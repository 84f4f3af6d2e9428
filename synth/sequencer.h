#pragma once
// TRender: the thread that plays a loaded song through the synthesis workers, to the sound device
// or into audio files. It walks the song's merged event list, turns the tick distance between
// events into samples (tempo, tempo factor, the fraction carried), queues those samples in pieces
// of at most one block for the workers (who meet once a block), dispatches every event, mixes and
// outputs every full block, and hands its clean-up to the GUI thread when it ends.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sync_event.h"
#include "platform/wave_out.h"
#include "song/midi_io.h"
#include "soundfont/soundfont_set.h"
#include "synth/output/output_files.h"
#include "synth/output/pcm_buffer.h"
#include "synth/render_host.h"

namespace sv {

class TEngine;
class TRender;

constexpr float kVoiceEndLevelFew = 0.0005f;

// The level under which a voice ends, by the number of sounding voices.
float VoiceEndLevelFor(int voiceCount);

// Whole samples between two events: ticks x samplesPerTick, divided by a tempo factor other than 1
// (only the new distance: the carried fraction is already in output samples), rounded, with the
// rest carried in acc to the next event.
int SamplesToNextEvent(int32_t ticks, float samplesPerTick, float factor, double& acc);

class TRender {
 public:
  // Prepares a run on the GUI thread and starts the thread. The engine, the song and the host
  // outlive it.
  static std::unique_ptr<TRender> Create(TEngine& engine, TMidiIO& song, IRenderHost& host,
                                         const TRenderOptions& options, bool outToFile);
  // Joins the thread; call only after the host was told RenderEnded.
  ~TRender();
  TRender(const TRender&) = delete;
  TRender& operator=(const TRender&) = delete;

  // GUI thread: ask the run to end; seek to a tick; the transport's pause and resume.
  void Stop();
  void GoToWhen(int startNext);
  void Pause();
  void Resume();

  // The tempo-factor changes of this run (the follower's view).
  std::vector<TBPMFactor> BPMFactors() const;
  // The mix file of a file render (empty otherwise); set when the run starts.
  const std::string& MixFileName() const { return mixFileName_; }
  bool RenderingToFile() const { return files_.RenderingToFile; }
  // The output files that could not be written, and why (read after the run ended).
  const std::vector<TOutputFailure>& OutputFailures() const { return files_.Failures; }
  int64_t FramesOutput() const { return framesOutput_; }
  // The run went through to the song's end (a stop or a failure ends it before).
  bool ReachedSongEnd() const { return songEnded_; }
  // The output slots of a file render (read after the run ended).
  const TOutputFiles& Files() const { return files_; }
  // The lyrics captured for an MP3 mix (kept after they went into the file).
  const std::vector<TLyricsX>& CapturedLyrics() const { return capturedLyrics_; }

 private:
  TRender(TEngine& engine, TMidiIO& song, IRenderHost& host, const TRenderOptions& options, bool outToFile);
  void PrepareRendering();
  void CreateTempOutputs();
  void Execute();
  void Run();
  void TakeSeekRequest();
  bool RenderPending();
  void RenderPiece();
  void OutputBlock();
  void QueueDeviceBlock();
  bool WaitForHeader(const WaveHeader& h);
  void HandleEvent(TrackDataRec& e);
  void NoteOn(TrackDataRec& e);
  void ApplyProgramChange(const TrackDataRec& e);
  void CollectLyric(int i);
  void CollectChord(int i);
  void AddCaptured(std::vector<TLyricsX>& list, std::string text);
  bool AdvanceToNextEvent();
  void CheckFadeOut();
  // Seconds of the song left to play from the current event.
  double SecondsLeft() const;
  // Where a seek lands inside the fade-out, the fade stands as the position says.
  void FadeAsAtThisPosition();
  // The fade-out as a run starts it: armed, not begun.
  void ArmFadeOut();
  // Controllers, programs and pitch bend as at a run's start.
  void ResetChannelsToTheStart();
  // What a seek back resets besides the event walk: the fades and the channels.
  void RestartFromTheBeginning();
  void RenderStopped();

  TEngine& engine_;
  TMidiIO& song_;
  IRenderHost& host_;
  const TRenderOptions options_;
  const bool outToFile_;
  // The run's voices play samples of the SoundFonts: none is freed while the run lives.
  TSoundFontSet::TRunHold soundFonts_;
  TOutputFiles files_;
  std::string mixFileName_;
  // Set by the device as buffers finish, and by a stop or a seek: the render sleeps on it while
  // the ring is full (before the device, which may set it until it is gone).
  SyncEvent headerDone_{SyncEvent::Mode::AutoReset, false};
  std::unique_ptr<IWaveOut> waveOut_;
  std::array<WaveHeader, kRingBuffers> headers_;
  int ringIndex_ = 0;

  std::mutex cs_;  // a seek request and the device moves it makes

  // Render-thread state.
  std::atomic<int> nextEvent_{0};
  int lastEventIndex_ = -1;
  int shownPercent_ = -1;  // the wait popup's progress last handed to the GUI thread
  int32_t prevTick_ = 0;
  double acc_ = 0;
  int64_t songSamples_ = 0;  // output samples before the current event: SongTime without drift
  int pendingSamples_ = 0;
  int nextWorker_ = 0;
  float tickFactor_ = 0, samplesPerTick_ = 0;
  int startTempo_ = 500000;
  float factor_ = 1;
  double songPosSec_ = 0;  // song seconds at tempo factor 1, for the fade-out
  bool fadeOutBegun_ = false;
  bool lyricsMoved_ = false;
  float lyricTimeBase_ = 0;
  std::atomic<int64_t> framesOutput_{0};
  std::atomic<bool> songEnded_{false};
  std::vector<TLyricsX> capturedLyrics_;
  std::atomic<bool> seekAllowed_{true};
  bool useLyrics_ = false, useChords_ = false;
  bool keyPressureUsed_ = false;  // a key pressure came in this run
  // The channels' presets when the run started, where a seek back returns a channel whose program
  // the song changes.
  std::array<RPresetDataPtr, kMidiChannels> startPresets_{};
  // The CC93 choruses' mixes when the run started: a seek back replays the song's CC93 from there.
  std::array<std::array<float, 2>, kMidiChannels> startChorusMixes_{};

  // A seek recorded by the GUI thread, acted on by the render thread.
  std::atomic<bool> seeking_{false};
  bool seekBack_ = false;
  std::atomic<bool> seekRequested_{false};
  std::atomic<bool> endRequested_{false};  // a seek past the last event
  std::atomic<int32_t> seekTarget_{0};

  mutable std::mutex bpmMutex_;
  std::vector<TBPMFactor> bpmFactors_;

  std::thread thread_;
};

}  // namespace sv
