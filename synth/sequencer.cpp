#include "synth/sequencer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/debug_out.h"
#include "common/rounding.h"
#include "common/thread_exceptions.h"
#include "synth/controllers.h"
#include "synth/effects/chorus.h"
#include "synth/effects/equalizer.h"
#include "synth/engine.h"
#include "synth/engine_state.h"
#include "synth/mixer.h"
#include "synth/note_store.h"
#include "synth/preset_lookup.h"
#include "synth/synth_tables.h"
#include "synth/thread_priority.h"
#include "synth/voice_builder.h"
#include "synth/workers.h"

namespace sv {

namespace {

constexpr int kSongEndStatus = kSongEnd;

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Events whose channel byte is 128..254 were disabled by the analysis.
bool IsDisabled(const TrackDataRec& e) { return e.Chnl < kNoChannel; }

// Entry i of a snapshot list, the empty value outside it.
template <typename T>
T EntryOf(const std::vector<T>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? T(list[static_cast<size_t>(i)]) : T{};
}

}  // namespace

float VoiceEndLevelFor(int voiceCount) {
  return voiceCount < 11 ? kVoiceEndLevelFew : std::min(0.0003f * static_cast<float>(voiceCount), 0.3f);
}

int SamplesToNextEvent(int32_t ticks, float samplesPerTick, float factor, double& acc) {
  double add = static_cast<double>(ticks) * samplesPerTick;
  if (factor > 0 && factor != 1) add /= factor;
  acc += add;
  if (!(acc > 0)) return 0;
  const int n = RoundHalfEven(acc);
  acc -= n;
  return n;
}

std::unique_ptr<TRender> TRender::Create(TEngine& engine, TMidiIO& song, IRenderHost& host,
                                         const TRenderOptions& options, bool outToFile) {
  std::unique_ptr<TRender> r(new TRender(engine, song, host, options, outToFile));
  engine.RenderThread = r.get();
  engine.StopPlaying = false;
  engine.EndReached = false;
  engine.Paused = false;
  WorkersQuit = false;
  engine.SoundStarted = !options.SkipSilenceStart;
  PieceStart = 0;
  r->PrepareRendering();
  TRender* self = r.get();
  r->thread_ = std::thread([self] {
    RaiseOwnPriority(self->outToFile_ ? TRenderPace::File : TRenderPace::Device);
    self->Execute();
  });
  return r;
}

TRender::TRender(TEngine& engine, TMidiIO& song, IRenderHost& host, const TRenderOptions& options, bool outToFile)
    : engine_(engine),
      song_(song),
      host_(host),
      options_(options),
      outToFile_(outToFile),
      soundFonts_(engine.SoundFonts.HoldForRun()) {}

TRender::~TRender() {
  if (thread_.joinable()) thread_.join();
  TRender* self = this;
  engine_.RenderThread.compare_exchange_strong(self, nullptr);
}

void TRender::PrepareRendering() {
  engine_.Playing = true;
  PrepareEffectChains();
  nextWorker_ = 0;
  VoiceCount = 0;
  VoiceEndLevel = kVoiceEndLevelFew;
  startTempo_ = song_.MidiTempo;
  if (song_.PPQN <= 0) {
    DebugOut("Render: the song has no time division");
    engine_.Playing = false;
  }
  tickFactor_ = song_.PPQN > 0 ? static_cast<float>(1e-6 / song_.PPQN * SampleRate) : 0;
  samplesPerTick_ = static_cast<float>(startTempo_) * tickFactor_;
  ResetChannelsToTheStart();
  for (int c = 0; c < kMidiChannels; ++c) {
    startPresets_[c] = engine_.SoundFonts.ChnlPresets[c];
    startChorusMixes_[c] = {MidiChorusEngines(c).Chorus1Mix, MidiChorusEngines(c).Chorus2Mix};
    engine_.ChnlMuted[c] = engine_.ChnlStrips[c].Present && options_.StripMuted[c];
  }
  host_.NoteStripsPlaying(true);
  PeakL = PeakR = FileMaxL = FileMaxR = 0;
  pendingSamples_ = 0;
  nextEvent_ = 0;
  host_.SetProgress(0);
  if (!outToFile_ && engine_.Playing) {
    WaveResult result = kWaveOk;
    waveOut_ = host_.OpenDevice(options_.AudioOutDevice, static_cast<uint32_t>(SampleRate), result);
    if (waveOut_ == nullptr) {
      DebugOutFmt("Render: the sound device cannot be opened (%u)", result);
      engine_.Playing = false;
    } else {
      waveOut_->SetDoneEvent(&headerDone_);
    }
  }
  if (engine_.Playing) {
    files_.RenderingToFile = false;
    lastEventIndex_ = song_.MEvents.Count() - 1;
    nextEvent_ = 0;
    for (int c = 0; c < kMidiChannels; ++c) {
      MixBufL[c].fill(0);
      MixBufR[c].fill(0);
    }
    OutPcmBuffer.fill({});
    if (waveOut_) {
      for (int i = 0; i < kRingBuffers; ++i) {
        headers_[i].Data = &OutPcmBuffer[static_cast<size_t>(i) * kBlockSize];
        headers_[i].BufferLength = kBlockBytes;
        headers_[i].Flags = 0;
        waveOut_->PrepareHeader(headers_[i]);
      }
    }
    ringIndex_ = 0;
  }
  CreateWorkers(engine_, NumWorkers);
  engine_.PauseEvent.Set();
  if (outToFile_ && engine_.Playing) CreateTempOutputs();

  // Fades (device output only; the mixer applies them).
  Fades = {};
  if (options_.FadeInSecs > 0) {
    const float rate = static_cast<float>(SampleRate);
    Fades.FadeInStep = 1 / (rate * options_.FadeInSecs);
    Fades.FadeInSamples = RoundHalfEven(rate * options_.FadeInSecs);
    Fades.FadeGain = 0;
  }
  ArmFadeOut();
  if (!outToFile_) {
    const int e = RoundHalfEven(1000.0 * options_.LyricsSyncSecs);
    if (e != 0) {
      song_.MoveLyrics(-e);
      lyricsMoved_ = true;
    }
  }
}

void TRender::ResetChannelsToTheStart() {
  ResetChannelControllers(-1);
  for (auto& v : LastControllerValue) v.Chnl = 255;
  for (int c = 0; c < kMidiChannels; ++c) host_.SetChannelProgIndex(c, 0);
}

void TRender::ArmFadeOut() {
  fadeOutBegun_ = false;
  Fades.FadingOut = false;
  if (options_.FadeOutSecs <= 0) return;
  const float rate = static_cast<float>(SampleRate);
  Fades.FadeOutStep = 1 / (rate * options_.FadeOutSecs);
  Fades.FadeOutSamples = RoundHalfEven(rate * options_.FadeOutSecs);
}

void TRender::CreateTempOutputs() {
  files_.Options = options_.Output;
  files_.Song = &song_;
  files_.Presets = host_.Presets();
  files_.SampleRate = SampleRate;
  files_.OutFileName = options_.OutFileName;
  files_.OutFileChosen = options_.OutFileChosen;
  files_.SoundStarted = engine_.SoundStarted;
  const std::string ext = OutputExtension(options_.Output.OutputFormat);
  // Without the mix file (or its temporary float file) the run cannot start.
  if (!files_.OpenOutputFile(song_.Filename, kMasterBus, ext) || files_.RawOut(kMasterBus, true) == nullptr) {
    files_.RenderingToFile = false;
    engine_.Playing = false;
    return;
  }
  mixFileName_ = files_.Slot(kMasterBus).FileName;
  files_.CurOutFileName = mixFileName_;
  if (!options_.Output.SaveChannels) return;
  for (int c = 0; c < kMidiChannels; ++c) {
    if (!engine_.ChannelAudible(c)) continue;
    if (files_.OpenOutputFile(song_.Filename, c, ext))
      files_.RawOut(c, true);
    else
      files_.RenderingToFile = true;  // a channel file that fails leaves the mix going
  }
}

void TRender::Execute() {
  try {
    Run();
  } catch (const std::exception& ex) {
    DebugOut(std::string("Render error ") + ex.what());
    ReportThreadException(std::current_exception(), "TRender");
  } catch (...) {
    DebugOut("Render error");
    ReportThreadException(std::current_exception(), "TRender");
  }
  engine_.StopPlaying = true;
  QuitWorkers();
  DebugOutFmt("LastPolyphonyMax=%d", engine_.MaxVoices.load());
  host_.RunOnGuiThread([this] { RenderStopped(); }, true);
}

void TRender::Run() {
  if (!engine_.Playing || engine_.StopPlaying || engine_.EndReached) return;
  engine_.PlaybackFinished = false;
  factor_ = engine_.TempoFactor;
  engine_.MaxVoices = 0;
  keyPressureUsed_ = false;
  nextEvent_ = 0;
  pendingSamples_ = 0;
  prevTick_ = 0;
  acc_ = 0;
  songSamples_ = 0;
  engine_.SongTime = 0;
  songPosSec_ = 0;
  ChnlPortaLastNote.fill(0);
  lastEventIndex_ = song_.MEvents.Count() - 1;
  shownPercent_ = -1;
  for (auto& p : ChnlPeakLevels) p.L = p.R = 0;
  files_.RenderLyrics.clear();
  files_.RenderChords.clear();
  useLyrics_ = outToFile_ && options_.Output.OutputFormat == 1 && options_.SaveLyrics && !song_.LyricsText.empty();
  useChords_ = useLyrics_ && !song_.Chords.empty();
  if (outToFile_) {
    files_.CurOutFileName = mixFileName_;
    host_.RunOnGuiThread([this] { host_.ShowWaitForm(1); }, false);
  } else {
    host_.StartFollower();
  }
  seekAllowed_ = true;

  while (lastEventIndex_ >= nextEvent_ && !engine_.StopPlaying) {
    engine_.PauseEvent.Wait();
    if (engine_.StopPlaying || endRequested_) break;
    TakeSeekRequest();
    if (seeking_) {
      if (seekBack_) {
        songSamples_ = 0;
        engine_.SongTime = 0;
        songPosSec_ = 0;
        ChnlPortaLastNote.fill(0);
        seekBack_ = false;
        ringIndex_ = 0;
        nextEvent_ = 0;
        pendingSamples_ = 0;
        prevTick_ = 0;
        acc_ = 0;
        samplesPerTick_ = static_cast<float>(startTempo_) * tickFactor_;
        FreeAllWorkerNotes();
        RestartFromTheBeginning();
      }
      // A note at the target itself sounds: the seek ends at the first event there.
      if (song_.MEvents.Get(nextEvent_)->When < seekTarget_) {
        pendingSamples_ = 0;  // nothing is rendered while skipping forward
      } else {
        seeking_ = false;
        SettleChannelRamps();  // the controllers passed stand where they would after playing
        FadeAsAtThisPosition();
      }
    } else if (engine_.SoundStarted && pendingSamples_ > 0) {
      if (!RenderPending()) continue;  // a seek came in meanwhile
    }
    TrackDataRec& e = *song_.MEvents.Get(nextEvent_);
    if (!IsDisabled(e)) {
      e.AbsTime = engine_.SongTime;
      CheckFadeOut();
      if (e.Ctrl == kSongEndStatus) {
        songEnded_ = true;
        break;
      }
      HandleEvent(e);
    }
    if (!AdvanceToNextEvent()) {
      songEnded_ = true;
      break;
    }
  }
  if (lastEventIndex_ < nextEvent_) songEnded_ = true;
}

void TRender::RestartFromTheBeginning() {
  // The song plays its end again: a fade-out that had begun starts over from full level (a fade-in
  // still rising goes on as it was).
  if (fadeOutBegun_ && Fades.FadeInSamples == 0) Fades.FadeGain = 1;
  ArmFadeOut();
  // The replay up to the target sets the channels as the song does from its start.
  ResetChannelsToTheStart();
  for (int c = 0; c < kMidiChannels; ++c) {
    if (!song_.ChnlProgs[c].empty()) engine_.SoundFonts.ChnlPresets[c] = startPresets_[c];
    MidiChorusEngines(c).setChorusMix(startChorusMixes_[c][0], startChorusMixes_[c][1]);
  }
}

void TRender::TakeSeekRequest() {
  std::lock_guard lock(cs_);
  if (!seekRequested_.exchange(false)) return;
  // The notes end here, where the workers wait, never under a running worker.
  ReleaseChannelNotes(255, false);
  const int32_t target = seekTarget_;
  seekBack_ = target < song_.MEvents.Get(nextEvent_)->When;
  if (seekBack_) engine_.SoundStarted = !options_.SkipSilenceStart;
  seeking_ = true;
}

double TRender::SecondsLeft() const {
  // Song time against song time: the rest of the song, as long as it plays at the current factor.
  const float f = factor_ > 0 ? factor_ : 1;
  return (song_.SongLengthSec - songPosSec_) / f;
}

void TRender::CheckFadeOut() {
  // While a seek skips forward nothing sounds: where it lands decides the fade.
  if (Fades.FadeOutSamples <= 0 || fadeOutBegun_ || seeking_) return;
  if (SecondsLeft() <= options_.FadeOutSecs) {
    Fades.FadingOut = true;
    fadeOutBegun_ = true;
  }
}

void TRender::FadeAsAtThisPosition() {
  if (options_.FadeOutSecs <= 0) return;
  const double left = SecondsLeft();
  // Before the fade-out the song plays on at full level; it fades when it gets there.
  if (left > options_.FadeOutSecs) return;
  // Inside it the gain is the one the position has, falling to silence at the song's end. The
  // mixer fades the block from its first frame: the frames of it before this event count too.
  const int frames = RoundHalfEven(std::max(left, 0.0) * SampleRate) + PieceStart;
  const float gain = std::min(1.0f, static_cast<float>(frames) * Fades.FadeOutStep);
  // A fade-in still rising ends here, never above the level it had reached.
  if (Fades.FadeInSamples > 0) {
    Fades.FadeInSamples = 0;
    Fades.FadeGain = std::min(Fades.FadeGain, gain);
  } else {
    Fades.FadeGain = gain;
  }
  Fades.FadeOutSamples = frames;
  Fades.FadingOut = true;
  fadeOutBegun_ = true;
}

bool TRender::RenderPending() {
  while (!engine_.StopPlaying && pendingSamples_ >= 1) {
    if (seekRequested_ || endRequested_) return false;
    RenderPiece();
  }
  return true;
}

void TRender::RenderPiece() {
  const int n = std::min(pendingSamples_, kBlockSize - PieceStart);
  const uint16_t end = static_cast<uint16_t>(PieceStart + n);
  pendingSamples_ -= n;
  VoiceEndLevel = VoiceEndLevelFor(VoiceCount);
  const bool full = end == kBlockSize;
  // The notes render the block's pieces when an event reaches them or when it is full; while key
  // pressure is in use (which the notes read from the shared ramps) every piece at once.
  QueuePiece(PieceStart, end);
  if (full || keyPressureUsed_) {
    // A full block's channels are mixed by the workers straight after its last piece; then,
    // unless they share the channel steps, they have nothing to do until the next block.
    RenderQueuedPieces(full ? ChannelBlocksJob(engine_) : nullptr, full && !ChannelBlocksShared(engine_));
  }
  // Until a key pressure comes every ramp stands still.
  if (keyPressureUsed_) AdvanceKeyPressure(n);
  RecycleFinishedNotes(NoteStoreOf(song_));
  if (full) {
    OutputBlock();
    PieceStart = 0;
    CountActiveVoices();
    engine_.MaxVoices = std::max(engine_.MaxVoices.load(), VoiceCount);
  } else {
    PieceStart = end;
  }
}

void TRender::OutputBlock() {
  FinishChannelBlocks(engine_, outToFile_ ? &files_ : nullptr);
  MixChannelsToMaster(engine_);
  RestWorkers();  // until the next block
  framesOutput_ += kBlockSize;
  if (outToFile_) {
    if (!WriteMasterFileBlock(engine_, files_)) {
      DebugOut("Render: the temporary output file cannot be written");
      engine_.StopPlaying = true;
    }
  } else {
    QueueDeviceBlock();
  }
}

bool TRender::WaitForHeader(const WaveHeader& h) {
  // Paced by the device; a stop or a seek ends the wait (a paused or stuck device would hold it).
  // Both set the event, so the thread sleeps until something changes.
  while ((h.Flags & kWaveHdrInQueue) != 0) {
    if (engine_.StopPlaying || seekRequested_ || endRequested_) return false;
    headerDone_.Wait();
  }
  return true;
}

void TRender::QueueDeviceBlock() {
  // A buffer still queued (a seek while paused left the ring full) is never overwritten.
  if (!WaitForHeader(headers_[ringIndex_])) return;
  FillOutputBlock(engine_, &OutPcmBuffer[static_cast<size_t>(ringIndex_) * kBlockSize]);
  waveOut_->Write(headers_[ringIndex_]);
  ringIndex_ = (ringIndex_ + 1) % kRingBuffers;
  WaitForHeader(headers_[ringIndex_]);
}

void TRender::HandleEvent(TrackDataRec& e) {
  const int ch = e.Chnl;
  const bool channel = IsMidiChannel(ch);
  switch (e.Ctrl) {
    case kNoteOff:
      if (seeking_ || !channel) break;
      ForEachListedNote(ch, [&](TrackDataRec& n) {
        if (n.Note == e.Note && n.Trck == e.Trck) ReleaseNote(*n.ND, ch, true);
      });
      break;
    case kNoteOn:
      NoteOn(e);
      break;
    case kPolyPressure:
      if (!channel) break;
      if (!keyPressureUsed_) {
        keyPressureUsed_ = true;
        RenderQueuedPieces();  // the notes have sounded up to here without pressure
      }
      SetKeyPressure(ch, e.Note, e.Vel);
      break;
    case kController:
      if (useLyrics_ && song_.LyricsNote == kController && e.LyricPos > 0) {
        CollectLyric(e.LyricPos - 1);
      } else if (channel) {
        HandleController(engine_, e);
        if (!ChnlPortaOn[ch] || ChnlPortaTime[ch] == 0) ChnlPortaLastNote[ch] = 0;
      }
      break;
    case kProgram:
      if (!channel) break;
      host_.SetChannelProgIndex(ch, e.NLength);
      ApplyProgramChange(e);
      break;
    case kChannelPressure:
      if (channel) SetChannelPressure(ch, e.Note);
      break;
    case kPitchBend:
      if (channel) SetPitchWheel(ch, e.Tempo);
      break;
    case kSysEx:
      if (e.Note == 241 && useChords_) CollectChord(e.Tempo);
      break;
    case kBeat:
      if (outToFile_ && lastEventIndex_ > 0) {
        // A synchronised call costs the render thread a round trip to the GUI thread; the popup's
        // percent changes at most 101 times in a song of thousands of beats.
        const int percent = static_cast<int>(static_cast<int64_t>(nextEvent_) * 100 / lastEventIndex_);
        if (percent != shownPercent_) {
          shownPercent_ = percent;
          host_.RunOnGuiThread([this, percent] { host_.UpdateWaitForm(percent); }, true);
        }
      }
      break;
    case kMeta:
      if (e.Note == 0x51) {
        samplesPerTick_ = static_cast<float>(e.Tempo) * tickFactor_;
      } else if (e.Note == song_.LyricsNote && useLyrics_ && e.LyricPos > 0) {
        CollectLyric(e.LyricPos - 1);
      } else if (e.Note == 127 && e.Vel == 1 && useChords_) {
        CollectChord(e.Tempo);
      }
      break;
    default:
      break;
  }
}

void TRender::NoteOn(TrackDataRec& e) {
  if (!engine_.SoundStarted) {
    lyricTimeBase_ = engine_.SongTime;
    engine_.SoundStarted = true;
    files_.SoundStarted = true;
  }
  const int ch = e.Chnl;
  if (seeking_ || !IsMidiChannel(ch) || engine_.ChnlMuted[ch]) return;
  engine_.PauseEvent.Wait();
  const IPresetZones* zones = host_.ZonesOf(engine_.SoundFonts.ChnlPresets[ch]);
  if (CreateWave(engine_, e, true, zones, NoteStoreOf(song_)) > 0) {
    SetControllerRamp(ChnlPressureRamp[ch], ch, 127, 1.0f, false);
    if (e.ND->WExclusiveClass != 0) CutExclusiveClass(e.ND->WExclusiveClass, ch);
    // Notes go round the slots taking part; those of a slot that no longer does are taken by the rest.
    const int count = ActiveWorkerCount();
    if (nextWorker_ >= count) nextWorker_ = 0;
    Workers[nextWorker_]->AddNewNote(&e);
    if (count > 1) nextWorker_ = (nextWorker_ + 1) % count;
    if (e.When == song_.lastNoteWhen) {
      seekAllowed_ = false;
      DebugOut("stopping");
    }
  } else if (ChnlPortaOn[ch]) {
    ChnlPortaLastNote[ch] = GlideSourceKey(engine_, ch, e.Note);
  }
}

void TRender::ApplyProgramChange(const TrackDataRec& e) {
  const int ch = e.Chnl;
  auto& progs = song_.ChnlProgs[ch];
  if (e.NLength < 0 || static_cast<size_t>(e.NLength) >= progs.size()) return;
  TArrProg& entry = progs[static_cast<size_t>(e.NLength)];
  RPresetDataPtr p = entry.P.load();
  if (p == nullptr && host_.Presets() != nullptr)
    p = entry.SetIfNone(host_.Presets()->LookupChannelPreset(ch, entry.Bank, entry.Prst, false));
  if (p != nullptr) engine_.SoundFonts.ChnlPresets[ch] = p;
}

void TRender::AddCaptured(std::vector<TLyricsX>& list, std::string text) {
  const double ms = (engine_.SongTime - lyricTimeBase_) * 1000.0;
  list.push_back({std::move(text), static_cast<uint32_t>(std::max(0, RoundHalfEven(ms)))});
}

void TRender::CollectLyric(int i) {
  std::string text = EntryOf(options_.LyricTexts, i);
  if (EntryOf(options_.LyricLineStarts, i)) text = "\n" + text;
  AddCaptured(files_.RenderLyrics, std::move(text));
}

void TRender::CollectChord(int i) {
  if (i < 0 || static_cast<size_t>(i) >= song_.Chords.size()) return;
  const TChord& chord = *song_.Chords[static_cast<size_t>(i)];
  if (chord.nn1 < 0 || chord.nn1 > 11) return;
  std::string text = EntryOf(options_.ChordTexts, i);
  if (!text.empty()) AddCaptured(files_.RenderChords, std::move(text));
}

bool TRender::AdvanceToNextEvent() {
  if (nextEvent_ >= lastEventIndex_) return false;
  ++nextEvent_;
  const TrackDataRec& next = *song_.MEvents.Get(nextEvent_);
  const int32_t t = next.When;
  pendingSamples_ = 0;
  if (t > prevTick_) {
    const int32_t ticks = t - prevTick_;
    prevTick_ = t;
    songPosSec_ += ticks * static_cast<double>(samplesPerTick_) / SampleRate;
    const float f = engine_.TempoFactor;
    if (f != factor_) {
      std::lock_guard lock(bpmMutex_);
      bpmFactors_.push_back({f, t});
      factor_ = f;
    }
    pendingSamples_ = SamplesToNextEvent(ticks, samplesPerTick_, factor_, acc_);
    songSamples_ += pendingSamples_;
    engine_.SongTime = static_cast<float>(static_cast<double>(songSamples_) / SampleRate);
  }
  if (next.Ctrl == kSongEndStatus) engine_.EndReached = true;
  return true;
}

void TRender::Stop() {
  try {
    if (engine_.EndReached || engine_.RenderThread.load() != this) return;
    engine_.PauseEvent.Set();
    host_.EndFollower();
    engine_.StopPlaying = true;
    headerDone_.Set();
  } catch (const std::exception& ex) {
    DebugOut(std::string("Render stop ") + ex.what());
  }
}

void TRender::GoToWhen(int startNext) {
  if (song_.MEvents.Count() == 0 || !seekAllowed_ || engine_.EndReached || outToFile_ || !engine_.Playing ||
      engine_.StopPlaying)
    return;
  std::lock_guard lock(cs_);
  if (song_.MEvents.Get(song_.MEvents.Count() - 1)->When < startNext) {
    endRequested_ = true;  // the run ends; the event walk never passes its last event
    headerDone_.Set();
    engine_.PauseEvent.Set();
    return;
  }
  const bool back = startNext < song_.MEvents.Get(nextEvent_)->When;
  if (!engine_.Paused) {
    if (waveOut_) {
      waveOut_->Pause();
      waveOut_->Reset();
    }
    host_.PauseFollower();
    engine_.PauseEvent.Reset();
  }
  seekTarget_ = startNext;
  seekRequested_ = true;
  headerDone_.Set();
  host_.FollowerGoToPos(startNext);
  if (song_.LyricsNote != 255 && back) host_.ResetLyrics();
  if (!engine_.Paused) {
    if (waveOut_) waveOut_->Restart();
    if (host_.FollowerRunning()) {
      host_.ContinueFollower();
      SleepMs(500);
    }
    engine_.PauseEvent.Set();
  }
}

void TRender::Pause() {
  if (engine_.Paused || !engine_.Playing) return;
  engine_.Paused = true;
  engine_.PauseEvent.Reset();
  if (waveOut_) waveOut_->Pause();
  host_.PauseFollower();
}

void TRender::Resume() {
  if (!engine_.Paused) return;
  engine_.Paused = false;
  if (waveOut_) waveOut_->Restart();
  host_.ContinueFollower();
  engine_.PauseEvent.Set();
}

std::vector<TBPMFactor> TRender::BPMFactors() const {
  std::lock_guard lock(bpmMutex_);
  return bpmFactors_;
}

void TRender::RenderStopped() {
  engine_.StopPlaying = true;
  try {
    host_.EndFollower();
    if (files_.RenderingToFile) {
      host_.ShowStatus("Finalizing.... Wait");
      capturedLyrics_ = files_.RenderLyrics;
      files_.FileMaxL = FileMaxL;
      files_.FileMaxR = FileMaxR;
      files_.FinishAll([this](const std::string& bareName) {
        std::string shown = bareName;
        std::replace(shown.begin(), shown.end(), '&', '@');
        host_.ShowWritingFile(shown);
      });
    }
    host_.ResetLyrics();
    engine_.Playing = false;
    FlushMasterVstTails();
    FlushChannelVstTails();
  } catch (const std::exception& ex) {
    DebugOut(std::string("RenderStopped ") + ex.what());
  }
  samplesPerTick_ = static_cast<float>(startTempo_) * tickFactor_;
  {
    std::lock_guard lock(bpmMutex_);
    bpmFactors_.clear();
  }
  for (int b = kMasterBus; b < kMidiChannels; ++b) Equalizers(b).DestroyBands();
  host_.NoteStripsPlaying(false);
  // Joined before anything they use goes away.
  EndWorkers();
  if (waveOut_) {
    waveOut_->SetDoneEvent(nullptr);
    waveOut_->Reset();
    for (auto& h : headers_) waveOut_->UnprepareHeader(h);
    SleepMs(100);
    if (waveOut_->Close() == kWaveStillPlaying) {
      waveOut_->Reset();
      SleepMs(500);
      waveOut_->Close();
    }
    waveOut_.reset();
  }
  if (lyricsMoved_) {
    song_.MoveLyricsBack();
    lyricsMoved_ = false;
  }
  engine_.EndReached = false;
  engine_.PlaybackFinished = true;
  TRender* self = this;
  engine_.RenderThread.compare_exchange_strong(self, nullptr);
  host_.RenderEnded(outToFile_);
}

}  // namespace sv
