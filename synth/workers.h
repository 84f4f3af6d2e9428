#pragma once
// The synthesis workers: each owns a list of sounding notes and renders every voice of them into
// its own 16 per-channel stereo buffers, one piece of a block at a time, between its start and done
// events. The sequencer changes lists and voices only while every worker waits.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "common/records.h"
#include "platform/sync_event.h"
#include "synth/engine_state.h"
#include "synth/synth_tables.h"
#include "synth/voice_records.h"

namespace sv {

using TOutBufferArr = std::array<TStdSingleOutBuffer, kMidiChannels>;

class TPlayNotesV2 {
 public:
  explicit TPlayNotesV2(int id);  // starts the thread
  ~TPlayNotesV2();                // asks the thread to quit when it still runs, then joins it
  TPlayNotesV2(const TPlayNotesV2&) = delete;
  TPlayNotesV2& operator=(const TPlayNotesV2&) = delete;

  // Starts a note whose voices are built; called while the worker is idle.
  void AddNewNote(PTrackDataRec event);
  // Renders frames PieceStart..PieceEnd-1 of every note in the list, on the calling thread.
  void RenderNotes();
  void PackNotes();
  // The channels whose buffers this worker has rendered into since the last call (a channel not
  // named holds silence); called on the worker's own thread or while it waits.
  uint32_t TakeWrittenChannels();

  const int tid;
  std::vector<PTrackDataRec> zNotes;
  std::vector<PTrackDataRec> Finished;  // notes ended since the last recycling
  TOutBufferArr chnlBufL{}, chnlBufR{};

 private:
  void Execute();
  // Renders the notes of owner's list that no worker has claimed yet; true when one ended.
  bool RenderFrom(TPlayNotesV2& owner);
  // A worker's share of a piece: its own notes, then those the other workers have not reached.
  void RenderShare(int workers);
  friend void RenderPieceOnWorkers(uint16_t start, uint16_t end, void (*then)(int));
  uint32_t writtenChannels_ = ~0u;
  alignas(64) std::atomic<size_t> next_{0};  // the next unclaimed note of zNotes in this piece
  std::atomic<bool> quit_{false};  // this worker alone ends (its owner is destroyed)
  std::thread thread_;
};

extern std::array<std::unique_ptr<TPlayNotesV2>, kMaxWorkers> Workers;
extern std::array<SyncEvent, kMaxWorkers> WorkerStartEvents;
extern std::array<SyncEvent, kMaxWorkers> WorkerDoneEvents;
extern std::atomic<bool> WorkersQuit;
extern uint16_t PieceStart, PieceEnd;
extern float VoiceEndLevel;
extern int VoiceCount;

// Creates `count` workers (1..8), or ends them all: quit flag, start events, join.
void CreateWorkers(int count);
void EndWorkers();
int WorkerCount();
// Work shared by the workers: job(tid) runs once for every worker and returns when all are done.
// The calling thread runs worker 0's share itself (with no workers, job(-1)) while that worker
// sleeps: the caller would only wait otherwise, and one thread more than there are cores turns
// the waits for each other into lost time slices. Jobs run with denormals flushed on every
// thread, so a result never depends on which thread ran it.
using TWorkerJob = void (*)(int tid);
void RunOnWorkers(TWorkerJob job);
// Renders one piece on every worker and waits until all are done. With `then`, each worker runs
// it as soon as its own share of the piece is rendered, while the others may still render: a
// block's mixing starts without another round of wake-ups.
void RenderPieceOnWorkers(uint16_t start, uint16_t end, TWorkerJob then = nullptr);
// Zeroes every worker's channel buffers.
void ClearWorkerBuffers();

void UpdateVoiceGains(TNoteData& nd);
void StartPortamento(const TrackDataRec& event, WNoteWaveRec& v);
void CountActiveVoices();
void FreeAllWorkerNotes();
class TNoteStore;
// Hands the records of the notes that ended on the workers back to the song's store (between
// pieces, while the workers wait); those notes' ND become null.
void RecycleFinishedNotes(TNoteStore& store);

// Every sounding note (in a list, ND set, dWTRz above 0) of a channel (255: of all channels).
template <typename F>
void ForEachSoundingNote(int chnl, F&& f) {
  for (auto& w : Workers) {
    if (!w) continue;
    for (PTrackDataRec e : w->zNotes)
      if (e != nullptr && e->ND != nullptr && e->ND->dWTRz > 0 && (chnl == 255 || e->Chnl == chnl)) f(*e);
  }
}
bool ChannelHasSoundingNote(int chnl);

}  // namespace sv
