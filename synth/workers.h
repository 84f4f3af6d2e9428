#pragma once
// The synthesis workers: each worker slot owns a list of sounding notes and 16 per-channel stereo
// buffers. The sequencer queues the pieces of a block (the frames between two events) rather than
// rendering each at once: a note renders the pieces queued for it when an event is about to reach
// it (on the sequencer's thread, before the event changes or reads it) and otherwise when the
// block is full. Then the block is handed out as tasks, one per note, each rendering the note's
// pieces one by one: whichever thread is running takes the next note not yet taken (its own
// slot's first) and renders it into its own buffers, so the threads meet once a block, not at
// every event of the song, and a worker that has lost its processor holds up nothing but the note
// it is rendering. The calling thread works as slot 0. Lists and voices change only between
// hand-outs, on the calling thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <utility>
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

// A piece of the block: its frames and the level under which a decaying voice ends in it.
struct TQueuedPiece {
  uint16_t From = 0, To = 0;
  float VoiceEndLevel = 0.05f;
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
  // Renders the queued pieces note k of `owner`'s list has not rendered, into this slot's buffers;
  // true when the note ended.
  bool CatchUp(TPlayNotesV2& owner, size_t k);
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
  // Renders pieces of note k of `owner`'s list into this slot's buffers, the first being piece
  // `first` of the queue; true when the note ended.
  bool RenderNote(TPlayNotesV2& owner, size_t k, std::span<const TQueuedPiece> pieces, int first);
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
// shared false: the caller runs every task itself, in order (work too light to hand out).
void RunTasks(int count, TWorkerTask task, bool shared = true);
// The workers' next job is far off (the caller has work of its own first): they sleep at once
// instead of spinning for it. The next job wakes them.
void RestWorkers();
// What follows a slot's share of a hand-out: then(tid) runs once for every slot, on the slot's own
// thread as soon as it has no more of the hand-out to take, or on the caller's for a slot that
// took no part.
using TWorkerJob = void (*)(int tid);
// Queues frames start..end-1 of the block, with the current VoiceEndLevel, for every note sounding
// now; a note renders them when an event reaches it (ForEachSoundingNote) or at RenderQueuedPieces.
void QueuePiece(uint16_t start, uint16_t end);
bool PiecesQueued();
// Renders every note's queued pieces on the workers, waits until all are done and empties the queue.
// restAfter: the workers' next job is far off, they sleep as soon as they are through (RestWorkers).
void RenderQueuedPieces(TWorkerJob then = nullptr, bool restAfter = false);
// Renders one piece of every slot's notes and waits until all are done.
void RenderPieceOnWorkers(uint16_t start, uint16_t end, TWorkerJob then = nullptr);
// Zeroes every worker's channel buffers.
void ClearWorkerBuffers();

void UpdateVoiceGains(TNoteData& nd);
// fromSounded: cents from the note's pitch to the one the note it glides from sounded at (none: the
// glide starts at the source key's pitch through the voice's zone).
void StartPortamento(const TrackDataRec& event, WNoteWaveRec& v, std::optional<int32_t> fromSounded);
void CountActiveVoices();
void FreeAllWorkerNotes();
class TNoteStore;
// Hands the records of the notes that ended on the workers back to the song's store (between
// pieces); those notes' ND become null.
void RecycleFinishedNotes(TNoteStore& store);

// Notes of one channel rendered out of their list order would sum into its buffer in another
// order: with one slot (whose sums are kept exactly) a channel's notes catch up together.
bool CatchUpWholeChannels();
void CatchUpChannel(int chnl);
// Renders the queued pieces note k of a slot's list lags behind, on the calling thread into slot
// 0's buffers, as a worker would (denormals flushed, an exception ends only this); true when the
// note ended.
bool CatchUpNote(TPlayNotesV2& owner, size_t k);

// Every sounding note (in a list, ND set, dWTRz above 0) of a channel (255: of all channels) that
// `wanted` picks, each brought up to the queued pieces first. `wanted` sees a note that may lag
// behind: it reads only what rendering leaves alone (key, track, key state, exclusive class,
// modulator lists). Only the notes picked are rendered ahead of the block's hand-out.
template <typename Wanted, typename F>
void ForEachSoundingNote(int chnl, Wanted&& wanted, F&& f) {
  const bool queued = PiecesQueued();
  const bool wholeChannel = queued && CatchUpWholeChannels();
  if (wholeChannel) CatchUpChannel(chnl);  // a note that ended in it is out of its list now
  for (auto& w : Workers) {
    if (!w) continue;
    for (size_t k = 0; k < w->zNotes.size(); ++k) {
      PTrackDataRec e = w->zNotes[k];
      if (e == nullptr || e->ND == nullptr || (chnl != 255 && e->Chnl != chnl) || !wanted(std::as_const(*e))) continue;
      if (queued && !wholeChannel && CatchUpNote(*w, k)) continue;  // it ended in the pieces it lagged behind
      if (e->ND->dWTRz > 0) f(*e);
    }
  }
}
template <typename F>
void ForEachSoundingNote(int chnl, F&& f) {
  ForEachSoundingNote(chnl, [](const TrackDataRec&) { return true; }, std::forward<F>(f));
}

// Every note in a list (ND set) of a channel (255: of all channels), as far behind the queued
// pieces as it is: for changes that wait for the note's rendering (ChangeKeyState). A note that
// ends before its rendering gets there drops them, as an ended note is never reached.
template <typename F>
void ForEachListedNote(int chnl, F&& f) {
  for (auto& w : Workers) {
    if (!w) continue;
    for (PTrackDataRec e : w->zNotes)
      if (e != nullptr && e->ND != nullptr && (chnl == 255 || e->Chnl == chnl)) f(*e);
  }
}

// A release or cut asked for by the sequencer: the key state is `state` from now on; the voices
// take the change (ReleaseVoices, CutVoices) at once when the note has rendered every queued
// piece, else when its rendering reaches the sequencer's position.
void ChangeKeyState(TNoteData& nd, TKeyStates state, TKeyChangeKind kind);
bool ChannelHasSoundingNote(int chnl);

}  // namespace sv
