#pragma once
// TRealTimeThread, the follower: while a MIDI song plays to the sound device it turns the device's
// sample position into the song position in ticks every 15 ms and hands the events that position
// passes to the windows (progress, programs, tempo, lyrics, chords, beats) and a level snapshot
// per block to the transport's level queue. Plain C++: what it hands over goes to a sink, which the program
// posts to the GUI thread; the follower never waits for the GUI thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sync_event.h"
#include "synth/render_host.h"

namespace sv {

class IWaveOut;
class TMidiIO;
class TVolLevelQueue;

// What the follower hands over, each with the epoch of the follower's position when it was met
// (a new epoch begins at every start and every GoToPos): the receiver drops hand-overs of an
// older epoch than the follower's current one. Epochs grow over every follower of the process,
// so a new follower's epoch is above every epoch of the ones before. Every call is made with the
// follower's lock held: an implementation only posts.
class IFollowerSink {
 public:
  virtual ~IFollowerSink() = default;
  // A new epoch begins (at the start, on the follower's thread; at GoToPos, on the caller's).
  virtual void NewEpoch(uint64_t /*epoch*/) {}
  virtual void Progress(float tick, uint64_t epoch) = 0;
  virtual void MidiProg(int channel, uint64_t epoch) = 0;
  virtual void MidiTempo(int tempo, uint64_t epoch) = 0;
  virtual void LyricIndex(int position, uint64_t epoch) = 0;
  virtual void Chord(int index, uint64_t epoch) = 0;
  virtual void Beat(uint64_t epoch) = 0;
};

// What the follower reads. The song, the device and the queue outlive the follower.
struct TFollowerSources {
  const TMidiIO* Song = nullptr;
  IWaveOut* Device = nullptr;           // the device the sequencer plays to
  // The sequencer's tempo-factor changes (TRender::BPMFactors); empty function: none.
  std::function<std::vector<TBPMFactor>()> BPMFactors;
  // True while the run goes on (StopPlaying not set, a sequencer exists). Called outside the
  // follower's lock; it takes no lock of its own. Empty function: the run goes on.
  std::function<bool()> RunGoesOn;
  TVolLevelQueue* Levels = nullptr;
  bool SkipSilenceStart = false;
  int SampleRate = 44100;
  int BlockSize = 2048;
  float TempoFactor = 1;                // in force when the run starts
};

class TRealTimeThread {
 public:
  static constexpr int kPollMs = 15;

  TRealTimeThread(TFollowerSources sources, IFollowerSink& sink);
  // Ends the thread (as End) and joins it.
  ~TRealTimeThread();
  TRealTimeThread(const TRealTimeThread&) = delete;
  TRealTimeThread& operator=(const TRealTimeThread&) = delete;

  // Sets the start position (skip silence) and starts polling on its own thread.
  void Start();
  // The pause gate: Pause holds the follower before its next poll, Continue releases it.
  void Pause();
  void Continue();
  // Repositions to a tick (called between Pause and Continue by the sequencer's seek).
  void GoToPos(int when);
  // Asks the thread to end (opens the gate), then joins it. Afterwards the follower touches no
  // device, song or sequencer. Safe to call more than once; never from a sink call.
  void End();
  // The thread was started and has not ended yet.
  bool Running() const;

  // Tests: the start-up steps and single poll cycles on the calling thread, without sleeping.
  // PollOnce does nothing while the gate is closed; false once the loop has ended.
  void StartWithoutThread();
  bool PollOnce();

  int FollowTick() const;
  double FollowTickF() const;
  uint64_t Epoch() const;

 private:
  void Begin();
  void Run();
  bool LoopGoesOn();  // the loop's condition, checked before each wait at the gate
  bool Cycle();       // one poll (steps 3 to 10); false when the loop is to end
  void Finish();      // the loop has ended: Pause, Continue and GoToPos no longer act
  void Dispatch(const TrackDataRec& e);
  bool SetTempo(int tempo);  // a tempo of 0 or less is not taken
  void ResetTempo();         // the song's first tempo
  // Steps the event cursor up to FollowTick, taking tempo changes and handing nothing over.
  void SkipToFollowTick();
  double BPMtFor(float factor) const;
  void NewEpochLocked();
  int LastEventIndex() const;

  TFollowerSources src_;
  IFollowerSink& sink_;
  mutable std::mutex mutex_;  // the position state; lock order: sequencer, follower, tempo factors, queue
  SyncEvent gate_{SyncEvent::Mode::ManualReset, true};  // set: run
  SyncEvent wake_{SyncEvent::Mode::ManualReset, false};  // ends the poll's sleep at End
  std::atomic<bool> terminate_{false};
  std::atomic<bool> running_{false};
  std::mutex threadMutex_;  // the thread handle: Start on the sequencer's thread, End on the GUI's
  std::thread thread_;
  // Position state (under mutex_).
  bool ended_ = false;  // the loop has ended or End was called
  uint64_t lastPos_ = 0;
  uint64_t lastSnapshotPos_ = 0;
  int mTempo_ = 500000;
  int eventNumr_ = 0;
  double fBPMt_ = 0;
  size_t bpmIndex_ = 0;
  int followTick_ = 0;
  double followTickF_ = 0;
  uint64_t epoch_ = 0;
  float samplesPerMs_ = 44.1f;
};

// The tick of the song's first note-on, 0 when it has none.
int FirstNoteOnTick(const TMidiIO& song);

// A new follower epoch, above every one handed out before (also for receivers that drop
// everything still queued).
uint64_t NewFollowerEpoch();

}  // namespace sv
