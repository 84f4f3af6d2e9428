#include "browser/follower.h"

#include <algorithm>
#include <exception>

#include "browser/level_queue.h"
#include "common/debug_out.h"
#include "common/rounding.h"
#include "platform/wave_out.h"
#include "song/midi_io.h"
#include "synth/mix_levels.h"

namespace sv {

namespace {

constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaChord = 0x7F;
constexpr uint8_t kSysExChord = 0xF1;
constexpr uint8_t kLyricsInController = kController;  // LyricsNote 176: lyrics in controller 31
constexpr uint8_t kLyricController = 31;
constexpr int kDefaultTempo = 500000;

std::atomic<uint64_t> lastEpoch{0};

}  // namespace

uint64_t NewFollowerEpoch() { return ++lastEpoch; }

int FirstNoteOnTick(const TMidiIO& song) {
  for (PTrackDataRec e : song.MEvents.L)
    if (e->Ctrl == kNoteOn) return e->When;
  return 0;
}

TRealTimeThread::TRealTimeThread(TFollowerSources sources, IFollowerSink& sink)
    : src_(std::move(sources)), sink_(sink) {}

TRealTimeThread::~TRealTimeThread() { End(); }

void TRealTimeThread::Start() {
  std::lock_guard handle(threadMutex_);
  if (terminate_ || thread_.joinable()) return;
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

void TRealTimeThread::StartWithoutThread() { Begin(); }

int TRealTimeThread::LastEventIndex() const { return src_.Song->MEvents.Count() - 1; }

bool TRealTimeThread::SetTempo(int tempo) {
  // Every poll divides by the tempo: a 0 from a damaged file would throw the position to infinity.
  if (tempo <= 0) return false;
  mTempo_ = tempo;
  return true;
}

void TRealTimeThread::ResetTempo() {
  mTempo_ = kDefaultTempo;
  SetTempo(src_.Song->MidiTempo);
}

void TRealTimeThread::SkipToFollowTick() {
  const TMidiIO& song = *src_.Song;
  const int last = LastEventIndex();
  for (; eventNumr_ < last && song.MEvents.Get(eventNumr_)->When < followTick_; ++eventNumr_) {
    const TrackDataRec& e = *song.MEvents.Get(eventNumr_);
    if (e.Ctrl == kMeta && e.Note == kMetaTempo) SetTempo(e.Tempo);
  }
  followTickF_ = followTick_;
}

double TRealTimeThread::BPMtFor(float factor) const {
  // The sequencer renders a factor of 0 or less at factor 1.
  return src_.Song->PPQN * 1000.0 * (factor > 0 ? factor : 1.0f);
}

void TRealTimeThread::NewEpochLocked() {
  epoch_ = NewFollowerEpoch();
  sink_.NewEpoch(epoch_);
}

void TRealTimeThread::Begin() {
  std::lock_guard lock(mutex_);
  NewEpochLocked();
  eventNumr_ = 0;
  followTick_ = 0;
  followTickF_ = 0;
  ResetTempo();
  // FullStopWhen is fixed when the song is opened; the follower only reads the song.
  if (src_.SkipSilenceStart) {
    // The sequencer skips the same silence: device position 0 is the first note.
    followTick_ = FirstNoteOnTick(*src_.Song);
    SkipToFollowTick();
  }
  fBPMt_ = BPMtFor(src_.TempoFactor);
  if (src_.Device) src_.Device->Restart();
  lastPos_ = 0;
  lastSnapshotPos_ = 0;
  bpmIndex_ = 0;
  samplesPerMs_ = static_cast<float>(src_.SampleRate) / 1000.0f;
}

void TRealTimeThread::Run() {
  try {
    Begin();
    while (LoopGoesOn()) {
      gate_.Wait();  // a paused follower holds here, outside its lock
      if (terminate_) break;
      if (wake_.WaitFor(std::chrono::milliseconds(kPollMs))) break;  // End came during the sleep
      if (!Cycle()) break;
    }
  } catch (const std::exception& ex) {
    DebugOut(std::string("Follower: ") + ex.what());
  } catch (...) {
    DebugOut("Follower: unknown exception");
  }
  Finish();
}

bool TRealTimeThread::LoopGoesOn() {
  if (terminate_) return false;
  if (src_.RunGoesOn && !src_.RunGoesOn()) return false;
  std::lock_guard lock(mutex_);
  return !ended_ && eventNumr_ < LastEventIndex();
}

void TRealTimeThread::Finish() {
  std::lock_guard lock(mutex_);
  ended_ = true;
  running_ = false;
}

bool TRealTimeThread::PollOnce() {
  if (!LoopGoesOn()) {
    Finish();
    return false;
  }
  if (!gate_.IsSet()) return true;
  if (!Cycle()) {
    Finish();
    return false;
  }
  return true;
}

bool TRealTimeThread::Cycle() {
  std::lock_guard lock(mutex_);
  // End sets terminate under this lock: from then on the device, the song and the sequencer are
  // not touched again.
  if (terminate_ || ended_) return false;
  const TMidiIO& song = *src_.Song;
  const int last = LastEventIndex();
  if (eventNumr_ >= last) return false;

  uint64_t pos = lastPos_;
  if (src_.Device) src_.Device->GetPosition(pos);
  if (pos < lastPos_) lastPos_ = pos;  // the device was reset
  const double elapsedMs = static_cast<double>(pos - lastPos_) / samplesPerMs_;

  // A position that went back after a reset wraps the difference: a snapshot at once.
  if (pos - lastSnapshotPos_ >= static_cast<uint64_t>(src_.BlockSize)) {
    lastSnapshotPos_ = pos;
    if (src_.Levels) {
      TVolLevel level;
      level.Vol_L = PeakL;
      level.Vol_R = PeakR;
      for (int ch = 0; ch < kMidiChannels; ++ch)
        level.ChnlVolumes[static_cast<size_t>(ch)] = {ChnlPeakLevels[static_cast<size_t>(ch)].L,
                                                      ChnlPeakLevels[static_cast<size_t>(ch)].R};
      src_.Levels->Push(level);
    }
    sink_.Progress(static_cast<float>(followTickF_), epoch_);
  }
  lastPos_ = pos;

  // At most one tempo-factor change a poll, in list order; a seek does not rewind the index.
  if (src_.BPMFactors) {
    const std::vector<TBPMFactor> factors = src_.BPMFactors();
    if (bpmIndex_ < factors.size() && factors[bpmIndex_].When <= followTick_) {
      fBPMt_ = BPMtFor(factors[bpmIndex_].F);
      ++bpmIndex_;
    }
  }

  followTickF_ += fBPMt_ * elapsedMs / mTempo_;
  followTick_ = RoundHalfEven(followTickF_);

  while (eventNumr_ < last && song.MEvents.Get(eventNumr_)->When < followTick_) {
    Dispatch(*song.MEvents.Get(eventNumr_));
    if (terminate_) break;
    ++eventNumr_;
  }
  return eventNumr_ < last && !terminate_;
}

void TRealTimeThread::Dispatch(const TrackDataRec& e) {
  const uint8_t lyricsNote = src_.Song->LyricsNote;
  switch (e.Ctrl) {
    case kController:
      if (lyricsNote == kLyricsInController && e.Note == kLyricController && e.LyricPos > 0)
        sink_.LyricIndex(e.LyricPos, epoch_);
      break;
    case kProgram:
      sink_.MidiProg(e.Chnl, epoch_);
      break;
    case kSysEx:
      if (e.Note == kSysExChord) sink_.Chord(e.Tempo, epoch_);
      break;
    case kBeat:
      sink_.Beat(epoch_);
      break;
    case kMeta:
      if (e.Note == kMetaTempo) {
        if (SetTempo(e.Tempo)) sink_.MidiTempo(mTempo_, epoch_);
      } else if (e.Note == kMetaChord && e.Vel == 1) {
        sink_.Chord(e.Tempo, epoch_);
      } else if (e.Note == lyricsNote && e.Vel == 0 && e.LyricPos != 0) {
        sink_.LyricIndex(e.LyricPos, epoch_);
      }
      break;
    default:
      break;
  }
}

void TRealTimeThread::Pause() {
  std::lock_guard lock(mutex_);
  if (!ended_) gate_.Reset();
}

void TRealTimeThread::Continue() {
  std::lock_guard lock(mutex_);
  if (!ended_) gate_.Set();
}

void TRealTimeThread::GoToPos(int when) {
  std::lock_guard lock(mutex_);
  if (ended_) return;
  const TMidiIO& song = *src_.Song;
  const int count = song.MEvents.Count();
  NewEpochLocked();
  followTickF_ = when;
  followTick_ = when;
  lastPos_ = 0;
  if (eventNumr_ < count && when < song.MEvents.Get(eventNumr_)->When) {
    eventNumr_ = 0;
    ResetTempo();
    // The sequencer skips silence again only up to the song's first note.
    if (src_.SkipSilenceStart) followTick_ = std::max(when, FirstNoteOnTick(song));
  } else if (src_.Device) {
    src_.Device->GetPosition(lastPos_);
  }
  SkipToFollowTick();
}

void TRealTimeThread::End() {
  {
    std::lock_guard lock(mutex_);
    terminate_ = true;
    ended_ = true;
    gate_.Set();  // a held follower sees the end
    wake_.Set();
  }
  std::lock_guard handle(threadMutex_);
  if (thread_.joinable()) thread_.join();
  running_ = false;
}

bool TRealTimeThread::Running() const { return running_; }

int TRealTimeThread::FollowTick() const {
  std::lock_guard lock(mutex_);
  return followTick_;
}

double TRealTimeThread::FollowTickF() const {
  std::lock_guard lock(mutex_);
  return followTickF_;
}

uint64_t TRealTimeThread::Epoch() const {
  std::lock_guard lock(mutex_);
  return epoch_;
}

}  // namespace sv
