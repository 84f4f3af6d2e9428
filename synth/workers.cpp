#include "synth/workers.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/debug_out.h"
#include "common/rounding.h"
#include "common/thread_exceptions.h"
#include "synth/controllers.h"
#include "synth/modulators.h"
#include "synth/note_renderer.h"
#include "synth/note_store.h"

namespace sv {

// The events come first so that they outlive workers still running at process exit.
std::array<SyncEvent, kMaxWorkers> WorkerStartEvents;
std::array<SyncEvent, kMaxWorkers> WorkerDoneEvents;
std::array<std::unique_ptr<TPlayNotesV2>, kMaxWorkers> Workers;
std::atomic<bool> WorkersQuit{false};
uint16_t PieceStart = 0, PieceEnd = 0;
float VoiceEndLevel = 0.05f;
int VoiceCount = 0;

namespace {
// Pieces follow each other within microseconds while a song renders: waking a sleeping thread
// for each costs more than polling a little.
constexpr std::chrono::microseconds kHandOverSpin{100};
int SharingWorkers = 1;  // the workers of the current piece, which take notes from each other
TWorkerJob CurrentJob = nullptr;  // set before the start events, which publish it
TWorkerJob PieceThen = nullptr;  // what follows the current piece on each worker
}  // namespace

namespace {

// Denormal results in the filter and envelope tails would slow the render loop many times over.
constexpr unsigned kFlushDenormalBits = 0x8040;  // FTZ | DAZ
void FlushDenormals() {
#if defined(__SSE2__)
  _mm_setcsr(_mm_getcsr() | kFlushDenormalBits);
#endif
}

// A job on a worker: an exception ends the job, never the worker.
void RunReporting(TWorkerJob job, int tid) {
  try {
    job(tid);
  } catch (const std::exception& e) {
    DebugOut(std::string("TPlayNotesV2.Execute error ") + e.what());
    ReportThreadException(std::current_exception(), "TPlayNotesV2");
  } catch (...) {
    DebugOut("TPlayNotesV2.Execute error unknown exception");
    ReportThreadException(std::current_exception(), "TPlayNotesV2");
  }
}

// A job's share on the calling thread, under the workers' floating-point mode.
void RunHereFlushed(TWorkerJob job, int tid) {
#if defined(__SSE2__)
  // The caller's own mode comes back however the job ends.
  struct TRestoreMode {
    const unsigned saved = _mm_getcsr();
    ~TRestoreMode() { _mm_setcsr(saved); }
  } restore;
  _mm_setcsr(restore.saved | kFlushDenormalBits);
#endif
  job(tid);
}

bool ValidChannel(int chnl) { return chnl >= 0 && chnl < kMidiChannels; }

}  // namespace

TPlayNotesV2::TPlayNotesV2(int id) : tid(id) {
  Finished.reserve(1024);  // rarely grows while rendering
  thread_ = std::thread([this] { Execute(); });
}

TPlayNotesV2::~TPlayNotesV2() {
  if (!thread_.joinable()) return;
  quit_ = true;
  WorkerStartEvents[tid].Set();
  thread_.join();
}

void TPlayNotesV2::Execute() {
  FlushDenormals();
  for (;;) {
    WorkerStartEvents[tid].SpinWait(kHandOverSpin);
    if (WorkersQuit || quit_) {
      WorkerDoneEvents[tid].Set();
      break;
    }
    if (CurrentJob != nullptr) RunReporting(CurrentJob, tid);
    WorkerDoneEvents[tid].Set();
    if (WorkersQuit || quit_) break;
  }
  zNotes.clear();
}

uint32_t TPlayNotesV2::TakeWrittenChannels() { return std::exchange(writtenChannels_, 0); }

void TPlayNotesV2::PackNotes() { std::erase(zNotes, nullptr); }

void TPlayNotesV2::AddNewNote(PTrackDataRec event) {
  if (event == nullptr || event->ND == nullptr || !ValidChannel(event->Chnl)) return;
  PackNotes();
  zNotes.push_back(event);
  const int ch = event->Chnl;
  TNoteData& nd = *event->ND;

  if (ChnlPortaOn[ch] && ChnlPortaLastNote[ch] > 0) {
    nd.PortaNote = static_cast<int8_t>(ChnlPortaLastNote[ch]);
  } else if (ChnlPortaControl[ch] > 0) {
    nd.PortaNote = static_cast<int8_t>(ChnlPortaControl[ch] & 127);
    ChnlPortaControl[ch] = 0;
  } else {
    nd.PortaNote = 0;
  }
  ChnlPortaLastNote[ch] = event->Note;

  nd.WKeyState = KEY_DOWN;
  nd.WCount = 0;
  nd.dWTRz = nd.nWTRz;
  const auto tune = static_cast<float>(ChnlFineTune[ch] * SemitoneRatio(ChnlCoarseTune[ch]));
  for (int i = 0; i < nd.nWTRz; ++i) {
    WNoteWaveRec& v = nd.WTRz[i];
    StartPortamento(*event, v);
    v.WModEnvIx = v.WVolEnvIx = 0;
    v.WModEnv.Envelope = 0;
    v.WVolEnv.CountStep = v.WVolEnv.AttackStep;
    v.WTuneFactor = tune;
    v.WBendFactor = v.WFineModFactor = 1;
    v.WFilterFc = v.WFilterFc0;
    v.WFilterFcNew = 0;
    v.Wf = 0;
    v.WVibLFOTick = 0;
    v.WVibLFO = 0;
    SetFilterCoefficients(v, v.WFilterFc);
    v.WlpFilter.history_0 = v.WlpFilter.history_1 = v.WlpFilter.history_01 = v.WlpFilter.history_11 = 0;
    UpdateVoicePitch(v);
  }
  UpdateVoiceGains(nd);
  NoteStartedOn(ch);
  // A key starts at full pressure: a pressure of 0 sent while nothing sounded must not mute the key
  // for the rest of the song.
  if (event->Note < 128) KeyPressure[ch][event->Note] = TKeyPressureRamp{};
  InitControllerModulators(nd, ch);
  if (ChnlNrpnCutoff[ch] < 128) ApplyNrpnCutoff(nd, ch);
  if (ChnlNrpnResonance[ch] < 128) ApplyNrpnResonance(nd, ch);
}

void TPlayNotesV2::RenderNotes() {
  next_ = 0;
  if (RenderFrom(*this)) PackNotes();
}

bool TPlayNotesV2::RenderFrom(TPlayNotesV2& owner) {
  const int start = std::min<int>(PieceStart, kBlockFrames);
  const int end = std::clamp<int>(PieceEnd, start, kBlockFrames);
  const size_t count = owner.zNotes.size();
  bool ended = false;
  for (size_t k; (k = owner.next_.fetch_add(1, std::memory_order_relaxed)) < count;) {
    PTrackDataRec& e = owner.zNotes[k];
    if (e == nullptr || e->ND == nullptr || e->ND->dWTRz <= 0) continue;
    const int ch = e->Chnl;
    writtenChannels_ |= 1u << ch;
    if (RenderNotePiece(*e, chnlBufL[ch].data(), chnlBufR[ch].data(), start, end, VoiceEndLevel)) {
      // Counted and unlisted first: should the hand-over below throw, the note is not left
      // sounding in the strip's count nor listed without voices.
      PTrackDataRec finished = e;
      e = nullptr;
      ended = true;
      NoteEndedOn(ch);
      Finished.push_back(finished);
    }
  }
  return ended;
}

void TPlayNotesV2::RenderShare(int workers) {
  // Own notes first, then whatever the others have not claimed yet: the round-robin hand-out of
  // notes takes no account of their voices or lengths, and a piece lasts as long as its slowest
  // worker.
  for (int k = 0; k < workers; ++k) {
    TPlayNotesV2* owner = Workers[(tid + k) % workers].get();
    if (owner != nullptr) RenderFrom(*owner);
  }
}

void UpdateVoiceGains(TNoteData& nd) {
  for (int i = 0; i < nd.nWTRz; ++i) {
    WNoteWaveRec& v = nd.WTRz[i];
    v.WVolumeL = v.WLpan * v.WAttenuation;
    v.WVolumeR = v.WRpan * v.WAttenuation;
  }
}

void StartPortamento(const TrackDataRec& event, WNoteWaveRec& v) {
  v.WPortamentoCount0 = 0;
  v.WPortamentoFactor = 1;
  v.WPortamentoShift = 0;
  const int ch = event.Chnl;
  const int portaNote = event.ND != nullptr ? event.ND->PortaNote : 0;
  if (portaNote < 1 || !ValidChannel(ch) || ChnlPortaRate[ch] <= 0) return;
  const double c = (portaNote - v.WOriginKey) * static_cast<double>(v.WscaleTuning) + v.WKeyShift;
  double a = c != 0 ? std::exp2(-100 * c / 1200) : 1;
  if (v.WiCorrection != 0) a *= std::exp2(-v.WiCorrection / 1200.0);
  if (!(a > 0)) return;
  const int n = RoundHalfEven(SampleRate * static_cast<double>(ChnlPortaRate[ch]) * std::abs(portaNote - event.Note));
  v.WPortamentoCount0 = static_cast<uint32_t>(std::max(n, 0));
  if (n <= 0) return;
  a *= v.WfSampleRate;
  if (a == 0 || !(v.WShiftFactor0 > 0)) {
    v.WPortamentoCount0 = 0;
    return;
  }
  // The voice starts at the source key's ratio and moves linearly to its own over n frames.
  v.WPortamentoFactor = static_cast<float>(1 / a / v.WShiftFactor0);
  v.WPortamentoShift = (1 - v.WPortamentoFactor) / static_cast<float>(n);
}

void CreateWorkers(int count) {
  EndWorkers();
  WorkersQuit = false;
  for (int i = 0; i < kMaxWorkers; ++i) {
    WorkerStartEvents[i].Reset();
    WorkerDoneEvents[i].Reset();
  }
  count = std::clamp(count, 1, kMaxWorkers);
  for (int i = 0; i < count; ++i) Workers[i] = std::make_unique<TPlayNotesV2>(i);
}

void EndWorkers() {
  WorkersQuit = true;
  for (auto& w : Workers) w.reset();
  for (int i = 0; i < kMaxWorkers; ++i) WorkerDoneEvents[i].Reset();
  WorkersQuit = false;
}

int WorkerCount() {
  return static_cast<int>(std::count_if(Workers.begin(), Workers.end(), [](const auto& w) { return w != nullptr; }));
}

void RunOnWorkers(TWorkerJob job) {
  const int count = WorkerCount();
  CurrentJob = job;
  for (int i = 1; i < count; ++i) WorkerStartEvents[i].Set();
  const auto waitAll = [count] {
    for (int i = 1; i < count; ++i) WorkerDoneEvents[i].SpinWait(kHandOverSpin);
  };
  try {
    RunHereFlushed(job, count > 0 ? 0 : -1);
  } catch (...) {
    waitAll();  // nothing may change under a running worker, not even on the way out
    throw;
  }
  waitAll();
}

void RenderPieceOnWorkers(uint16_t start, uint16_t end, TWorkerJob then) {
  PieceStart = start;
  PieceEnd = end;
  const int count = WorkerCount();
  if (count == 0) return;
  SharingWorkers = count;
  for (int i = 0; i < count; ++i) Workers[i]->next_ = 0;
  PieceThen = then;
  RunOnWorkers(
      [](int tid) {
        // A failed render still hands on what it rendered.
        RunReporting([](int t) { Workers[t]->RenderShare(SharingWorkers); }, tid);
        if (PieceThen != nullptr) PieceThen(tid);
      });
  // Ended notes leave gaps in whichever list they came from; closed here, where no worker runs.
  for (int i = 0; i < count; ++i) Workers[i]->PackNotes();
}

void ClearWorkerBuffers() {
  for (auto& w : Workers) {
    if (!w) continue;
    for (auto& b : w->chnlBufL) b.fill(0);
    for (auto& b : w->chnlBufR) b.fill(0);
  }
}

bool ChannelHasSoundingNote(int chnl) {
  bool any = false;
  ForEachSoundingNote(chnl, [&](TrackDataRec&) { any = true; });
  return any;
}

void CountActiveVoices() {
  int count = 0;
  for (auto& w : Workers) {
    if (!w) continue;
    for (PTrackDataRec e : w->zNotes) {
      if (e == nullptr || e->ND == nullptr || e->ND->dWTRz <= 0) continue;
      for (int i = 0; i < e->ND->nWTRz; ++i) count += e->ND->WTRz[i].WSize > 0 ? 1 : 0;
    }
    w->PackNotes();
  }
  VoiceCount = count;
}

void FreeAllWorkerNotes() {
  for (auto& w : Workers) {
    if (!w) continue;
    try {
      for (PTrackDataRec e : w->zNotes) {
        if (e == nullptr || e->ND == nullptr || e->ND->dWTRz <= 0) continue;
        ReleaseModulatorArrays(*e->ND);
        // The strips count only notes that still sound.
        NoteEndedOn(e->Chnl);
      }
    } catch (const std::exception& e) {
      DebugOut(std::string("FreeAllWorkerNotes error ") + e.what());
    }
    w->zNotes.clear();
    w->Finished.clear();
  }
}

void RecycleFinishedNotes(TNoteStore& store) {
  for (auto& w : Workers) {
    if (!w) continue;
    for (PTrackDataRec e : w->Finished) store.Recycle(*e);
    w->Finished.clear();
  }
}

}  // namespace sv
