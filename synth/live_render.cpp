/*
 * Turns MIDI arriving at an input port into sound while it is played. The input callback filters
 * each message and pushes it into a ring with one writer and one reader. The thread of TRenderLive
 * empties that ring before each block, passes the batch to the engine side and converts the
 * rendered floats to 16-bit stereo for WASAPI or waveOut. TLiveEngine is that engine side: it owns
 * the note records, while its single worker lists them by raw pointer. Start opens the devices
 * before the thread runs, and Stop joins the thread before closing them.
 */
#include "synth/live_render.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "common/debug_out.h"
#include "common/records.h"
#include "common/rounding.h"
#include "common/thread_exceptions.h"
#include "synth/controllers.h"
#include "synth/engine.h"
#include "synth/engine_state.h"
#include "synth/mixer.h"
#include "synth/note_store.h"
#include "synth/synth_tables.h"
#include "synth/thread_priority.h"
#include "synth/voice_builder.h"
#include "synth/voice_records.h"
#include "synth/workers.h"

namespace sv {

bool TLiveEventRing::Push(const TMidiEvent& event) {
  // Both counters only grow and the slot is the count modulo 10000. With 10003 written and 4 read,
  // 9999 events wait, so one more fits and goes to slot 3.
  const uint64_t w = written_.load(std::memory_order_relaxed);
  if (w - read_.load(std::memory_order_acquire) >= kLiveEventSlots) return false;
  slots_[w % kLiveEventSlots] = event;
  // The release store comes after the slot is filled, so a consumer that sees the new count also
  // sees the event.
  written_.store(w + 1, std::memory_order_release);
  return true;
}

int TLiveEventRing::TakeAll(std::vector<TMidiEvent>& batch) {
  batch.clear();
  const uint64_t r = read_.load(std::memory_order_relaxed);
  const uint64_t w = written_.load(std::memory_order_acquire);
  for (uint64_t i = r; i < w; ++i) batch.push_back(slots_[i % kLiveEventSlots]);
  // Handing the slots back must wait until they are copied: from here on the producer may
  // overwrite them.
  read_.store(w, std::memory_order_release);
  return static_cast<int>(w - r);
}

int TLiveEventRing::Count() const {
  return static_cast<int>(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
}

void LiveMidiInMessage(const TChannelControls& channels, uint32_t message, uint32_t timeMs,
                       const TLiveInputOptions& options, TLiveEventRing& ring, ILiveHost* host) {
  // The status is the lowest byte: 0x643C90 is a note-on (0x90) on channel index 0 with key 60
  // (0x3C) and velocity 100 (0x64).
  const uint8_t status = message & 0xFF;
  if (status < 0x80 || status >= 0xF0) return;  // running status or system messages
  const uint8_t kind = status & 0xF0;
  const uint8_t c = status & 0x0F;
  // Outside bytes index tables of 128 entries: only their 7 data bits count.
  const uint8_t data1 = (message >> 8) & 0x7F;
  const uint8_t data2 = (message >> 16) & 0x7F;
  if (options.chnl1Only && c != 0) return;

  TMidiEvent e;
  e.Chnl = c;
  e.Note = data1;
  e.Vel = data2;
  e.xClockTime = static_cast<int32_t>(timeMs);
  switch (kind) {
    case 0x90:
      // Keys 0 and 127 never start a note; a message dropped here does not reach the velocity test
      // below.
      if (channels.ChnlMuted[c].load(std::memory_order_relaxed) || data1 == 0 || data1 == 127) return;
      if (data2 != 0) {
        e.Ctrl = kLiveNoteOn;
        break;
      }
      [[fallthrough]];  // velocity 0 is a note off
    case 0x80:
      e.Ctrl = kLiveNoteOff;
      e.Vel = 3;
      break;
    case 0xA0:
      e.Ctrl = kLiveKeyPressure;
      break;
    case 0xB0:
      // Controller 0 is stored here on the callback thread and not queued, so it can take effect
      // ahead of notes still waiting in the ring.
      if (data1 == 0) {
        if (c != kDrumChannel) ChnlBank[c].store(data2, std::memory_order_relaxed);
        return;
      }
      e.Ctrl = kLiveController;
      break;
    case 0xC0:
      if (host) host->LiveProgramChange(c, data1);
      return;
    case 0xE0:
      e.Ctrl = kLivePitchBend;
      break;
    default:  // channel pressure
      return;
  }
  ring.Push(e);
}

void HandleLiveEvents(std::vector<TMidiEvent>& batch, ILiveEventSink& sink) {
  constexpr uint8_t kResetAllControllers = 121;
  // Resets run in a pass of their own and are marked consumed, so the second pass skips them. A
  // batch of note-on, controller 7, controller 121 acts as reset, note-on, controller 7.
  for (TMidiEvent& e : batch) {
    if (e.Ctrl == kLiveController && e.Note == kResetAllControllers) {
      sink.ResetControllers(e.Chnl);
      e.Ctrl = kLiveConsumed;
    }
  }
  for (const TMidiEvent& e : batch) {
    switch (e.Ctrl) {
      case kLiveNoteOff:
        sink.NoteOff(e.Chnl, e.Note);
        break;
      case kLiveNoteOn:
        sink.NoteOn(e.Chnl, e.Note, e.Vel);
        break;
      case kLiveKeyPressure:
        sink.KeyPressure(e.Chnl, e.Note, e.Vel);
        break;
      case kLiveController:
        sink.Controller(e.Chnl, e.Note, e.Vel);
        break;
      case kLivePitchBend:
        // The two 7-bit halves form 0..16383: the centre, MSB 64 and LSB 0, gives 8192 / 16384 =
        // 0.5, and the top stays just below 1.
        sink.PitchBend(e.Chnl, static_cast<float>(e.Vel * 128 + e.Note) / 16384.0f);
        break;
      default:
        break;
    }
  }
}

void FillLiveOutput(int16_t* buffer, uint32_t frames, bool playing, LiveBlockRenderer render, void* context) {
  if (!playing || render == nullptr) {
    std::memset(buffer, 0, static_cast<size_t>(frames) * 4);
    return;
  }
  // A request of 5000 frames is rendered as 2048, 2048 and 904; the offset counts two samples per
  // frame.
  for (uint32_t done = 0; done < frames;) {
    const uint32_t n = std::min<uint32_t>(frames - done, kBlockFrames);
    render(buffer + 2 * static_cast<size_t>(done), n, context);
    done += n;
  }
}

namespace {

constexpr int kLiveBuffers = 4;
// The running live thread, for the WASAPI fill callback.
std::atomic<TRenderLive*> g_renderLive{nullptr};

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

TRenderLive::TRenderLive(TEngine& engine, std::unique_ptr<IMidiIn> midiIn, WaveOutOpener openWaveOut,
                         ILiveRenderer& renderer, ILiveHost& host)
    : engine_(engine),
      midiIn_(std::move(midiIn)),
      openWaveOut_(std::move(openWaveOut)),
      renderer_(renderer),
      host_(host) {}

TRenderLive::~TRenderLive() { Stop(); }

void TRenderLive::SetGains(float left, float right) {
  gainL_.store(left, std::memory_order_relaxed);
  gainR_.store(right, std::memory_order_relaxed);
}

bool TRenderLive::Start(const TLiveSetup& setup) {
  Stop();
  setup_ = setup;
  // The callback captures this object, so the port must be closed before the object goes. Messages
  // that come before running_ is set, or after the thread has ended, are ignored.
  const MidiResult opened = midiIn_->Open(setup.midiInDevice, [this](uint32_t message, uint32_t timeMs) {
    if (running_.load(std::memory_order_acquire))
      LiveMidiInMessage(engine_, message, timeMs, setup_.input, ring_, &host_);
  });
  if (opened != kMidiOk) {
    if (opened == kMidiAllocated) DebugOut("midiInOpen error: device already allocated");
    else DebugOutFmt("midiInOpen error: %u", opened);
    return false;
  }
  const MidiResult started = midiIn_->Start();
  if (started != kMidiOk) {
    DebugOutFmt("Could NOT start MidiIn port: midiInStart error: %u", started);
    // started_ is still false here, so Shutdown would not close the port; it has to be done on the
    // spot.
    midiIn_->Close();
    return false;
  }

  // The engine starts from a clean channel state (drums on channel 10) with no voices.
  VoiceCount = 0;
  VoiceEndLevel = 0.0005f;
  ResetChannelControllers(-1);
  for (TLastControllerValue& v : LastControllerValue) v.Chnl = 255;

  // Output: WASAPI when chosen and it opens, else the four waveOut buffers.
  if (setup_.useWasapi) {
    if (!LoadWasapiLibrary(setup_.libraryFolder) || !wasapi_.Open(setup_.wasapiDevice, setup_.sampleRate)) {
      DebugOut("Could not open WASAPI");
      // Clearing the choice makes the next test open waveOut instead.
      setup_.useWasapi = false;
    }
  }
  if (!setup_.useWasapi) {
    WaveResult result = kWaveOk;
    waveOut_ = openWaveOut_ ? openWaveOut_(setup_.audioOutDevice, static_cast<uint32_t>(setup_.sampleRate), result)
                            : nullptr;
    if (waveOut_) {
      waveOut_->SetDoneEvent(&wake_);
      // The headers point into pcm_, so it must not be resized while they are in use. Buffer 1
      // starts at frame 2048, and each length is 8192 bytes.
      pcm_.assign(static_cast<size_t>(kLiveBuffers) * kBlockFrames, TShortStereoSample{});
      for (int i = 0; i < kLiveBuffers; ++i) {
        headers_[i].Data = &pcm_[static_cast<size_t>(i) * kBlockFrames];
        headers_[i].BufferLength = kBlockFrames * 4;
        headers_[i].Flags = 0;
        waveOut_->PrepareHeader(headers_[i]);
      }
    } else {
      // No return here: the thread still starts, finds no output and reports the end through the
      // host.
      DebugOutFmt("waveOutOpen error: %u", result);
    }
  }
  started_ = true;
  // The Stop at the top left stop_ set, so it has to be cleared before the thread starts.
  stop_ = false;
  maxLevelL_ = maxLevelR_ = 0;
  addNewVolLevels_ = 0;
  // A position at the end of carry_ means it is empty, so the first request renders a new block.
  carryPos_ = kBlockFrames;
  running_.store(true, std::memory_order_release);
  g_renderLive = this;
  thread_ = std::thread([this] { Execute(); });
  return true;
}

void TRenderLive::Execute() {
  RaiseOwnPriority(TRenderPace::Device);  // paced by the device like the sequencer's playback
  DebugOut("--- TRenderLive.Execute ");
  // Stays false when the loops end because of a requested stop, so the host hears LiveEnded only
  // for a failure. After an exception the reason stays empty, as the exception is reported
  // separately.
  bool endedByItself = false;
  std::string reason;
  try {
    if (wasapi_.IsOpen()) {
      RunWasapi();
    } else if (waveOut_) {
      RunWaveOut();
    } else {
      // Nothing would pace the thread: end live mode and say why.
      endedByItself = true;
      reason = "No audio output could be opened";
    }
  } catch (const std::exception& e) {
    DebugOutFmt("TRenderLive exception: %s", e.what());
    ReportThreadException(std::current_exception(), "TRenderLive");
    endedByItself = true;
  } catch (...) {
    DebugOut("TRenderLive exception");
    ReportThreadException(std::current_exception(), "TRenderLive");
    endedByItself = true;
  }
  // Live mode ends as well, as on the input's end (told first, so that whoever sees the thread
  // stopped also finds why).
  if (endedByItself) host_.LiveEnded(reason);
  running_.store(false, std::memory_order_release);
}

void TRenderLive::RunWasapi() {
  wasapi_.Start();
  while (!stop_) {
    while (!stop_ && wasapi_.Idle(&TRenderLive::WasapiFill) == 1) {
      // The counter starts at 0, so the first pass sends levels at once, and after that every
      // 101st does.
      if (--addNewVolLevels_ < 0) {
        QueueLevels();
        addNewVolLevels_ = 100;
      }
    }
    SleepMs(1);
  }
}

void TRenderLive::WasapiFill(int32_t, void* buffer, uint32_t frames) {
  TRenderLive* self = g_renderLive.load(std::memory_order_acquire);
  const bool playing = self && self->running_.load(std::memory_order_acquire) && !self->stop_;
  FillLiveOutput(static_cast<int16_t*>(buffer), frames, playing,
                 [](int16_t* out, uint32_t n, void* context) {
                   static_cast<TRenderLive*>(context)->ServeFrames(out, static_cast<int>(n));
                 },
                 self);
}

void TRenderLive::RunWaveOut() {
  int index = 0;
  while (!stop_) {
    PlayBlock(reinterpret_cast<int16_t*>(headers_[index].Data), kBlockFrames);
    waveOut_->Write(headers_[index]);
    index = (index + 1) % kLiveBuffers;
    while (!stop_ && (headers_[index].Flags.load() & kWaveHdrInQueue)) wake_.Wait();
    // Levels go out with the first block and then with every fifth, about every 0.23 s at 44100
    // Hz.
    if (--addNewVolLevels_ < 0) {
      QueueLevels();
      addNewVolLevels_ = 4;
    }
  }
}

void TRenderLive::ServeFrames(int16_t* out, int frames) {
  while (frames > 0) {
    // Blocks are rendered whole and handed out in parts. With requests of 882 frames, one block
    // serves 882, 882 and 284, and the third request takes its other 598 from the next block.
    if (carryPos_ >= kBlockFrames) {
      PlayBlock(carry_.data(), kBlockFrames);
      carryPos_ = 0;
    }
    const int n = std::min(frames, kBlockFrames - carryPos_);
    std::memcpy(out, carry_.data() + 2 * static_cast<size_t>(carryPos_), static_cast<size_t>(n) * 4);
    out += 2 * static_cast<size_t>(n);
    frames -= n;
    carryPos_ += n;
  }
}

void TRenderLive::PlayBlock(int16_t* out, int frames) {
  // Events act before the block is rendered, so timing is as fine as one block; an event arriving
  // after this point waits for the next one.
  if (ring_.Count() > 0) {
    ring_.TakeAll(batch_);
    HandleLiveEvents(batch_, renderer_.Events());
  }
  // The buffers must start at zero because MixThroughMixer adds to them; their size limits frames
  // to kBlockFrames.
  std::array<float, kBlockFrames> left{}, right{};
  renderer_.RenderBlock(left.data(), right.data(), frames);
  LiveFinalOutput(left.data(), right.data(), out, frames);
}

void TRenderLive::LiveFinalOutput(const float* left, const float* right, int16_t* out, int frames) {
  const float gl = gainL_.load(std::memory_order_relaxed), gr = gainR_.load(std::memory_order_relaxed);
  maxLevelL_ = maxLevelR_ = 0;
  for (int i = 0; i < frames; ++i) {
    const float l = left[i] * gl, r = right[i] * gr;
    // The peak is taken after the gain but before the clamp: a sample of 20000 at gain 2 shows as
    // 40000 while 32767 is written.
    maxLevelL_ = std::max(maxLevelL_, std::abs(l));
    maxLevelR_ = std::max(maxLevelR_, std::abs(r));
    out[2 * i] = static_cast<int16_t>(RoundHalfEven(std::clamp(l, -32768.0f, 32767.0f)));
    out[2 * i + 1] = static_cast<int16_t>(RoundHalfEven(std::clamp(r, -32768.0f, 32767.0f)));
  }
}

void TRenderLive::QueueLevels() {
  TVolLevel level;
  level.Vol_L = maxLevelL_;
  level.Vol_R = maxLevelR_;
  for (int c = 0; c < kMidiChannels; ++c) {
    level.ChnlVolumes[c].Vol_L = ChnlPeakLevels[c].L.load(std::memory_order_relaxed);
    level.ChnlVolumes[c].Vol_R = ChnlPeakLevels[c].R.load(std::memory_order_relaxed);
  }
  host_.LiveLevels(level);
}

void TRenderLive::Stop() {
  // stop_ is set before the wake-up so that the woken thread sees it. LiveEnded runs on the live
  // thread, so a host must not call Stop from there: the thread would join itself.
  stop_ = true;
  wake_.Set();
  if (thread_.joinable()) thread_.join();
  Shutdown();
}

void TRenderLive::Shutdown() {
  if (!started_) return;
  started_ = false;
  running_.store(false, std::memory_order_release);
  TRenderLive* self = this;
  // Clears the pointer only if it still names this object; a failed exchange overwrites its first
  // argument, hence the local copy.
  g_renderLive.compare_exchange_strong(self, nullptr);
  if (midiIn_) {
    midiIn_->Stop();
    midiIn_->Close();  // the callback has returned and is not called again
  }
  wasapi_.Close();
  if (waveOut_) {
    // The device lets go of wake_ first; Reset then takes the buffers out of the queue, since a
    // queued header cannot be unprepared.
    waveOut_->SetDoneEvent(nullptr);
    waveOut_->Reset();
    for (WaveHeader& h : headers_) waveOut_->UnprepareHeader(h);
    waveOut_->Close();
    waveOut_.reset();
  }
  DebugOut("TRenderLive.RenderStopped");
}

namespace {

constexpr int kMaxLiveVoices = 250;  // a note-on beyond this many sounding voices is dropped

}  // namespace

TLiveEngine::TLiveEngine(TEngine& engine, MixToMaster mix, VoiceBuilder build, PendingPresetHook pending)
    : engine_(engine),
      mix_(mix ? std::move(mix)
               : MixToMaster([this](float* l, float* r, int frames) { MixThroughMixer(l, r, frames); })),
      build_(std::move(build)),
      pending_(std::move(pending)),
      store_(std::make_unique<TNoteStore>()),
      savedWorkers_(NumWorkers),
      soundFonts_(engine.SoundFonts.HoldForRun()) {
  // Saved before the effect chains are prepared, for the destructor to write back. savedWorkers_
  // has likewise taken NumWorkers before it becomes 1 below.
  for (int bus = kMasterBus; bus < kMidiChannels; ++bus) LiveSavedLoudness[BusSlot(bus)] = Loudness(bus);
  PrepareEffectChains();
  for (TPeakPair& p : ChnlPeakLevels) p.L = p.R = 0;
  NumWorkers = 1;
  CreateWorkers(engine, 1);
}

TLiveEngine::~TLiveEngine() {
  ReleaseChannelNotes(255, false);
  FreeAllWorkerNotes();
  EndWorkers();
  // The records go only after the worker has ended, because its list holds raw pointers to them.
  // The hold on the SoundFonts is a member and so outlasts this whole body.
  notes_.clear();
  for (int bus = kMasterBus; bus < kMidiChannels; ++bus) Loudness(bus) = LiveSavedLoudness[BusSlot(bus)];
  NumWorkers = savedWorkers_;
}

void TLiveEngine::MixThroughMixer(float* left, float* right, int frames) {
  MixChannelBlocks(engine_, nullptr);
  MixChannelsToMaster(engine_);
  // Index 0 of the mix buffers is the master block, and no more than kBlockSize frames are read
  // from it.
  const int n = std::clamp(frames, 0, kBlockSize);
  for (int i = 0; i < n; ++i) {
    left[i] += MixBufL[0][i];
    right[i] += MixBufR[0][i];
  }
}

void TLiveEngine::ResetControllers(int chnl) { ResetChannelControllers(chnl); }

void TLiveEngine::NoteOff(int chnl, int key) {
  ForEachSoundingNote(chnl, [&](TrackDataRec& e) {
    // Each sounding record of this key that is still held is released, so a key struck twice
    // without a note-off releases both.
    if (e.Note == key && e.ND->dWTRz >= 1 && e.ND->WKeyState == KEY_DOWN) ReleaseNote(*e.ND, chnl, true);
  });
}

void TLiveEngine::NoteOn(int chnl, int key, int velocity) {
  if (VoiceCount > kMaxLiveVoices) return;
  engine_.PauseEvent.Wait();  // the GUI may be changing the presets
  // The pending preset must be applied before build_, which picks the voices from the channel's
  // preset.
  if (pending_) pending_(chnl);
  auto note = std::make_unique<TrackDataRec>();
  note->Ctrl = kNoteOn;
  note->Note = static_cast<uint8_t>(key);
  note->Vel = static_cast<uint8_t>(velocity);
  note->Chnl = static_cast<int8_t>(chnl);
  if (build_ && build_(*note, *store_) > 0 && note->ND != nullptr) {
    SetControllerRamp(ChnlPressureRamp[chnl], chnl, 127, 1.0f, true);
    // Cutting the exclusive class comes before the new note joins the worker's list.
    if (note->ND->WExclusiveClass != 0) CutExclusiveClass(note->ND->WExclusiveClass, chnl);
    Workers[0]->AddNewNote(note.get());
    // Moving the unique_ptr leaves the record at its address, so the worker's pointer stays valid
    // even when the vector grows.
    notes_.push_back(std::move(note));
    return;
  }
  if (ChnlPortaOn[chnl]) ChnlPortaLastNote[chnl] = GlideSourceKey(engine_, chnl, key);
  store_->Recycle(*note);
}

void TLiveEngine::KeyPressure(int chnl, int key, int pressure) { SetKeyPressure(chnl, key, pressure); }

void TLiveEngine::Controller(int chnl, int ctrl, int value) { HandleController(engine_, chnl, ctrl, value); }

void TLiveEngine::PitchBend(int chnl, float wheel) {
  ChnlPitchWheel[chnl] = wheel;
  ApplyPitchBend(chnl);
}

// Notes of a channel muted while they sound end at once.
void TLiveEngine::DropMutedNotes() {
  for (auto& w : Workers) {
    if (!w) continue;
    for (PTrackDataRec& e : w->zNotes) {
      if (e == nullptr || !engine_.ChnlMuted[e->Chnl].load(std::memory_order_relaxed)) continue;
      if (e->ND != nullptr) {
        if (e->ND->dWTRz > 0) engine_.NoteEndedOn(e->Chnl);
        ReleaseModulatorArrays(*e->ND);
        store_->Recycle(*e);
      }
      // Emptied entries stay as null until PackNotes runs after the loop, so the list is not
      // reshaped while it is walked.
      e = nullptr;
    }
    w->PackNotes();
  }
}

// A record whose voices were handed back to the store is no longer in any worker list.
void TLiveEngine::FreeEndedRecords() {
  RecycleFinishedNotes(*store_);
  // Depends on recycling having set ND to null; a record that still has its voices is kept.
  std::erase_if(notes_, [](const std::unique_ptr<TrackDataRec>& n) { return n->ND == nullptr; });
}

void TLiveEngine::RenderBlock(float* left, float* right, int frames) {
  // The level rises with the voice count: 0.0005 up to 10 voices, 0.0055 at 11, 0.05 at 100, and
  // at most 0.5.
  VoiceEndLevel = VoiceCount <= 10 ? 0.0005f : std::min(VoiceCount * 0.0005f, 0.5f);
  ClearWorkerBuffers();
  RenderPieceOnWorkers(0, static_cast<uint16_t>(frames));
  // Muted and finished notes are removed once the worker has rendered, so its list does not change
  // during rendering.
  DropMutedNotes();
  FreeEndedRecords();
  if (mix_) mix_(left, right, frames);
  AdvanceKeyPressure(frames);
  CountActiveVoices();
}

}  // namespace sv
