#pragma once
// Live rendering: MIDI from an input port played through the engine in real time. The input's
// callback thread classifies short messages and queues them in a single-producer single-consumer
// ring; the live thread takes everything queued at the start of each block.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/records.h"
#include "platform/midi_in.h"
#include "platform/sync_event.h"
#include "synth/effects/effect_buses.h"
#include "synth/engine_state.h"
#include "synth/live_run.h"
#include "platform/wave_out.h"
#include "soundfont/soundfont_set.h"
#include "synth/wasapi_binding.h"

namespace sv {

struct TMidiEvent {
  uint8_t Chnl = 0;   // 0..15
  uint8_t Ctrl = 0;   // 128 note off, 144 note on, 160 key pressure, 176 controller, 224 pitch bend, 0 consumed
  uint8_t Note = 0;   // key, controller number or pitch-bend LSB
  uint8_t Vel = 0;    // velocity, pressure, controller value or pitch-bend MSB; 3 for note offs
  int32_t xClockTime = 0;  // ms since the port started
};

constexpr uint8_t kLiveNoteOff = 128, kLiveNoteOn = 144, kLiveKeyPressure = 160, kLiveController = 176,
                  kLivePitchBend = 224, kLiveConsumed = 0;
constexpr int kLiveEventSlots = 10000;

// The callback appends, the live thread takes: an event that finds the ring full is dropped.
class TLiveEventRing {
 public:
  bool Push(const TMidiEvent& event);  // producer only; false when dropped
  // Consumer only: appends every queued event to `batch` (cleared first) and returns their number.
  int TakeAll(std::vector<TMidiEvent>& batch);
  int Count() const;  // events queued and not yet taken

 private:
  std::array<TMidiEvent, kLiveEventSlots> slots_{};
  std::atomic<uint64_t> written_{0};  // producer's count of events queued
  std::atomic<uint64_t> read_{0};     // consumer's count of events taken
};

// The input callback's rules for one short message (status | data1 << 8 | data2 << 16). Data bytes
// are taken as 7 bits. Note, key pressure, controller and pitch-bend events are queued (a note-on
// of a channel the channels mute is dropped); a bank select sets ChnlBank at once (not on channel
// 10); a program change goes to the host.
void LiveMidiInMessage(const TChannelControls& channels, uint32_t message, uint32_t timeMs,
                       const TLiveInputOptions& options, TLiveEventRing& ring, ILiveHost* host);

// What the live thread does with a batch of events; the engine implements it.
class ILiveEventSink {
 public:
  virtual ~ILiveEventSink() = default;
  virtual void ResetControllers(int chnl) = 0;
  virtual void NoteOff(int chnl, int key) = 0;
  virtual void NoteOn(int chnl, int key, int velocity) = 0;
  virtual void KeyPressure(int chnl, int key, int pressure) = 0;
  virtual void Controller(int chnl, int ctrl, int value) = 0;
  virtual void PitchBend(int chnl, float wheel) = 0;  // (MSB x 128 + LSB) / 16384
};

// One batch: every controller 121 (reset all controllers) acts first, then the rest in order.
void HandleLiveEvents(std::vector<TMidiEvent>& batch, ILiveEventSink& sink);

// Renders one block of up to 2048 frames into `out` (interleaved 16-bit stereo).
using LiveBlockRenderer = void (*)(int16_t* out, uint32_t frames, void* context);

// The WASAPI fill: every frame the device asks for is written, silence while not playing and as
// many blocks of at most 2048 frames as it takes otherwise.
void FillLiveOutput(int16_t* buffer, uint32_t frames, bool playing, LiveBlockRenderer render, void* context);

// The engine side of live mode: a batch's events and one block of the master mix.
class ILiveRenderer {
 public:
  virtual ~ILiveRenderer() = default;
  virtual ILiveEventSink& Events() = 0;
  // Renders `frames` (at most 2048) of the master mix at 16-bit scale, effects applied.
  virtual void RenderBlock(float* left, float* right, int frames) = 0;
};

class TEngine;
class TNoteStore;

// The engine side of live mode over one worker: note records owned here, voices built with the
// channel's preset, controllers through the channel state. The effect chains are prepared for
// SampleRate and the 17 saturation amounts saved when it is made, and restored when it ends.
class TLiveEngine : public ILiveRenderer, private ILiveEventSink {
 public:
  using MixToMaster = std::function<void(float* left, float* right, int frames)>;
  // Builds a note's voices (the voice builder with the channel's preset); returns how many.
  using VoiceBuilder = std::function<int(TrackDataRec& note, TNoteStore& store)>;
  // Applies a preset choice still pending for the channel (made on the GUI).
  using PendingPresetHook = std::function<void(int chnl)>;

  // mix: the worker's channel buffers into the master block; MixThroughMixer when empty. The
  // engine outlives it.
  TLiveEngine(TEngine& engine, MixToMaster mix, VoiceBuilder build, PendingPresetHook pending);
  ~TLiveEngine() override;  // ends the worker, frees the notes, restores NumWorkers
  TLiveEngine(const TLiveEngine&) = delete;
  TLiveEngine& operator=(const TLiveEngine&) = delete;

  ILiveEventSink& Events() override { return *this; }
  void RenderBlock(float* left, float* right, int frames) override;
  size_t NoteRecords() const { return notes_.size(); }

 private:
  void ResetControllers(int chnl) override;
  void NoteOff(int chnl, int key) override;
  void NoteOn(int chnl, int key, int velocity) override;
  void KeyPressure(int chnl, int key, int pressure) override;
  void Controller(int chnl, int ctrl, int value) override;
  void PitchBend(int chnl, float wheel) override;
  // The mixer's road: channel chains, channel gains and peaks, the master mix and its chain; the
  // first `frames` of the master block are added to left and right.
  void MixThroughMixer(float* left, float* right, int frames);
  void DropMutedNotes();
  void FreeEndedRecords();

  TEngine& engine_;
  MixToMaster mix_;
  VoiceBuilder build_;
  PendingPresetHook pending_;
  std::unique_ptr<TNoteStore> store_;
  std::vector<std::unique_ptr<TrackDataRec>> notes_;
  uint16_t savedWorkers_;
  std::array<float, kNumBuses> LiveSavedLoudness{};
  // The notes play samples of the SoundFonts: none is freed while the engine lives.
  TSoundFontSet::TRunHold soundFonts_;
};

using WaveOutOpener = std::function<std::unique_ptr<IWaveOut>(int device, uint32_t rate, WaveResult& result)>;

// The live thread: MIDI input through the engine to WASAPI (exclusive, 20 ms buffers) or to four
// 2048-frame waveOut buffers.
class TRenderLive {
 public:
  // The engine outlives it.
  TRenderLive(TEngine& engine, std::unique_ptr<IMidiIn> midiIn, WaveOutOpener openWaveOut, ILiveRenderer& renderer,
              ILiveHost& host);
  ~TRenderLive();
  TRenderLive(const TRenderLive&) = delete;
  TRenderLive& operator=(const TRenderLive&) = delete;

  // Opens the input and the output and starts the thread; false when the input port fails.
  bool Start(const TLiveSetup& setup);
  // Asks the thread to end after its block and returns at once: Running() turns false when it has
  // (the caller may handle its own events meanwhile); Stop then closes input and output.
  void RequestStop() {
    stop_.store(true);
    wake_.Set();
  }
  // Ends the thread and closes input and output (StopLive).
  void Stop();
  bool Running() const { return running_.load(std::memory_order_acquire); }
  bool UsingWasapi() const { return wasapi_.IsOpen(); }
  // Master volume x balance, taken by every following block (any thread).
  void SetGains(float left, float right);

  // The WASAPI fill callback (it carries no user pointer: it reaches the running live thread).
  static void WasapiFill(int32_t deviceIndex, void* buffer, uint32_t frames);

 private:
  void Execute();
  void RunWaveOut();
  void RunWasapi();
  // One block: the queued events, the engine's block, the final 16-bit output.
  void PlayBlock(int16_t* out, int frames);
  // The WASAPI road: the mixer's chains and ramps always advance by a whole block, so whole blocks
  // are rendered and the frames a device call did not take wait for its next call.
  void ServeFrames(int16_t* out, int frames);
  void LiveFinalOutput(const float* left, const float* right, int16_t* out, int frames);
  void QueueLevels();
  void Shutdown();

  TEngine& engine_;
  std::unique_ptr<IMidiIn> midiIn_;
  WaveOutOpener openWaveOut_;
  ILiveRenderer& renderer_;
  ILiveHost& host_;
  TLiveSetup setup_;
  TLiveEventRing ring_;
  std::vector<TMidiEvent> batch_;
  // Set by the device as buffers finish, and by a stop: the thread sleeps on it while the next
  // buffer is queued (before the device, which may set it until it is gone).
  SyncEvent wake_{SyncEvent::Mode::AutoReset, false};
  std::unique_ptr<IWaveOut> waveOut_;
  std::array<WaveHeader, 4> headers_;
  std::vector<TShortStereoSample> pcm_;  // the four waveOut buffers
  TWasapiStream wasapi_;
  std::array<int16_t, 2 * kBlockFrames> carry_{};
  int carryPos_ = kBlockFrames;  // the next frame of carry_ to hand out
  std::thread thread_;
  std::atomic<bool> stop_{false}, running_{false};
  bool started_ = false;  // input open: Stop has something to close
  std::atomic<float> gainL_{1}, gainR_{1};
  float maxLevelL_ = 0, maxLevelR_ = 0;
  int addNewVolLevels_ = 0;
};

}  // namespace sv
