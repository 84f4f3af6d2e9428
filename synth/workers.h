#pragma once
// The synthesis workers: each worker slot owns a list of sounding notes and 16 per-channel stereo
// buffers. A piece of a block is handed out as tasks, one per note: whichever thread is running
// takes the next note not yet taken (its own slot's first) and renders it into its own buffers, so
// a worker that has lost its processor holds up nothing but the note it is rendering. The calling
// thread works as slot 0. The sequencer changes lists and voices only between pieces.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "common/records.h"
#include "synth/engine_state.h"
#include "synth/synth_tables.h"
#include "synth/voice_records.h"

namespace sv {

using TOutBufferArr = std::array<TStdSingleOutBuffer, kMidiChannels>;

// Frames From..To-1 of a block.
struct TFrameSpan {
  uint16_t From = 0, To = kBlockFrames;
};

class TPlayNotesV2 {
 public:
  // Slots above 0 start their thread; the notes are counted in the channels' note counters.
  TPlayNotesV2(int id, TChannelControls& channels);
  ~TPlayNotesV2();                // asks the thread to quit when it still runs, then joins it
  TPlayNotesV2(const TPlayNotesV2&) = delete;
  TPlayNotesV2& operator=(const TPlayNotesV2&) = delete;

  // Starts a note whose voices are built; called while no piece is rendered.
  void AddNewNote(PTrackDataRec event);
  // Renders frames PieceStart..PieceEnd-1 of every note in the list, on the calling thread.
  void RenderNotes();
  void PackNotes();
  // The channels whose buffers this slot has rendered into since the last call (a channel not
  // named holds silence) and, for each named, the frames written (the rest hold silence); called
  // by whoever hands this slot's buffers on.
  uint32_t TakeWrittenChannels(std::array<TFrameSpan, kMidiChannels>& spans);

  const int tid;
  TChannelControls& Channels;
  std::vector<PTrackDataRec> zNotes;
  std::vector<PTrackDataRec> Finished;  // notes ended since the last recycling
  TOutBufferArr chnlBufL{}, chnlBufR{};

 private:
  friend class TWorkerPool;
  void Execute();
  // Renders note k of `owner`'s list into this slot's buffers; true when the note ended.
  bool RenderNote(TPlayNotesV2& owner, size_t k);
  uint32_t writtenChannels_ = ~0u;
  std::array<TFrameSpan, kMidiChannels> written_;  // of the channels named in writtenChannels_
  std::atomic<bool> quit_{false};  // this worker alone ends (its owner is destroyed)
  std::thread thread_;
};

extern std::array<std::unique_ptr<TPlayNotesV2>, kMaxWorkers> Workers;
extern std::atomic<bool> WorkersQuit;
extern uint16_t PieceStart, PieceEnd;
extern float VoiceEndLevel;
extern int VoiceCount;

// Creates `count` worker slots (1..8; slot 0 is the calling thread) counting their notes in the
// channels' note counters, or ends them all.
void CreateWorkers(TChannelControls& channels, int count);
void EndWorkers();
// The worker threads leave their loops (the end of a run); EndWorkers joins them.
void QuitWorkers();
int WorkerCount();
// The slots that take part in the pieces now (1..WorkerCount()): as many as there are processors
// this process can get, measured while it renders. The rest sleep; their notes are taken by the
// others.
int ActiveWorkerCount();
// Fixes the number of slots taking part (0: follow the processors again); for tests and benchmarks.
void FixActiveWorkers(int count);

// Work shared by the running threads: task(tid, i) runs once for every i in 0..count-1, on slot
// `tid`'s thread, and RunTasks returns when all are done. Tasks run with denormals flushed on
// every thread, so a result never depends on which thread ran it; an exception ends its task.
using TWorkerTask = void (*)(int tid, int index);
void RunTasks(int count, TWorkerTask task);
// What follows a slot's share of a piece: then(tid) runs once for every slot, on the slot's own
// thread as soon as it has no more of the piece to take, or on the caller's for a slot that took
// no part.
using TWorkerJob = void (*)(int tid);
// Renders one piece of every slot's notes and waits until all are done.
void RenderPieceOnWorkers(uint16_t start, uint16_t end, TWorkerJob then = nullptr);
// Zeroes every worker's channel buffers.
void ClearWorkerBuffers();

void UpdateVoiceGains(TNoteData& nd);
void StartPortamento(const TrackDataRec& event, WNoteWaveRec& v);
void CountActiveVoices();
void FreeAllWorkerNotes();
class TNoteStore;
// Hands the records of the notes that ended on the workers back to the song's store (between
// pieces); those notes' ND become null.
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
