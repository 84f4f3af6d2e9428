/*
 * Brings calls from the sequencer's and the MP3 player's threads to the GUI thread, and ties a
 * follower to the sound device of a run. OpenDevice stops the previous follower and builds the
 * next one from the song, the new device and the engine's state; the start, pause, continue and
 * position calls then steer that object until EndFollower stops its thread. The sequencer's view
 * calls run on whichever thread makes them, with RunOnGuiThread as the way across. The MP3 host
 * queues its own calls without waiting, except for levels, which go straight into the shared
 * queue.
 */
#include "app/gui_render_host.h"

#include <QApplication>
#include <QThread>

#include "app/transport_controller.h"
#include "browser/level_queue.h"
#include "program/message_bus.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "program/queued_call.h"
#include "song/midi_io.h"
#include "synth/engine.h"
#include "synth/song_run.h"
#include "synth/synth_setup.h"

namespace sv {

TDeviceFactory DefaultDeviceFactory() {
  return [](int device, uint32_t rate, WaveResult& result) { return OpenWaveOut(device, rate, 2, 16, result); };
}

void RunOnGui(std::function<void()> f, bool wait) {
  // A wait on the GUI thread for a call queued to that same thread could not end, so f runs here
  // directly.
  if (QThread::currentThread() == qApp->thread()) {
    f();
    return;
  }
  if (wait)
    CallOnGui(qApp, std::move(f));
  else
    PostToGui(qApp, std::move(f));
}

TGuiRenderHost::TGuiRenderHost(TEngine& engine, ITransportView& view, TTransportController& transport,
                               TVolLevelQueue& levels, TDeviceFactory devices)
    : engine_(engine),
      view_(view),
      transport_(transport),
      levels_(levels),
      poster_(view, MessageBus()),
      devices_(std::move(devices)) {}

// Stops the follower's thread while the poster and the other members it works with still exist.
TGuiRenderHost::~TGuiRenderHost() { EndFollower(); }

void TGuiRenderHost::RunOnGuiThread(std::function<void()> f, bool wait) {
  // No thread waits for a call of this kind, so it is not counted in servingRun_.
  if (!wait) {
    RunOnGui(std::move(f), false);
    return;
  }
  RunOnGui(
      [this, f = std::move(f)] {
        // The count changes inside the queued function, thus on the GUI thread, and needs no lock.
        // It is a counter and not a flag because f can lead to another waited call before it
        // returns: the inner one takes it from 2 back to 1, and ServingRun stays true.
        ++servingRun_;
        try {
          f();
        } catch (...) {
          // Without this step an exception would leave ServingRun true for good.
          --servingRun_;
          throw;
        }
        --servingRun_;
      },
      true);
}

// This and the view calls below switch no thread themselves; they run on the caller's.
void TGuiRenderHost::SetProgress(int percent) { view_.SetProgress(static_cast<float>(percent)); }
void TGuiRenderHost::ShowWaitForm(int kind) { view_.ShowAniWaitForm(kind); }
void TGuiRenderHost::UpdateWaitForm(int percent) { view_.UpdateWaitForm(percent); }
void TGuiRenderHost::ShowStatus(const std::string& text) { view_.ShowStatus(LocalisedStatus(text)); }
void TGuiRenderHost::ShowWritingFile(const std::string& bareName) { view_.ShowWritingFile(bareName); }
void TGuiRenderHost::RenderEnded(bool toFile) { transport_.RenderEnded(toFile); }

// The follower of the run is made here, on the GUI thread while the run is set up, since its device
// is known now; the sequencer starts it from its own thread when its loop begins.
std::unique_ptr<IWaveOut> TGuiRenderHost::OpenDevice(int device, uint32_t rate, WaveResult& result) {
  // The old follower holds bare pointers to its song and device, so its thread has to end before
  // another device is opened.
  EndFollower();
  auto out = devices_(device, rate, result);
  if (out == nullptr || !MidiIO) return out;
  TFollowerSources src;
  src.Song = MidiIO.get();
  // The caller gets ownership of the device while the follower only borrows it: EndFollower must
  // come before the device is destroyed.
  src.Device = out.get();
  const TEngine& engine = engine_;
  src.BPMFactors = [&engine] { return RunBPMFactors(engine); };
  // Either sign ends the run for the follower: a requested stop, or a render thread that is gone.
  src.RunGoesOn = [&engine] { return !engine.StopPlaying.load() && engine.RenderThread.load() != nullptr; };
  src.Levels = &levels_;
  // A copy: SetSkipSilence called after this point counts from the next device opened.
  src.SkipSilenceStart = skipSilence_;
  src.SampleRate = OutputSampleRate();
  src.BlockSize = kBlockFrames;
  src.TempoFactor = engine_.TempoFactor.load();
  follower_ = std::make_unique<TRealTimeThread>(std::move(src), poster_);
  return out;
}

// There is no follower before the first device has been opened with a song loaded; this call and
// the steering calls below then do nothing.
void TGuiRenderHost::StartFollower() {
  if (follower_) follower_->Start();
}

void TGuiRenderHost::PauseFollower() {
  if (follower_) follower_->Pause();
}

void TGuiRenderHost::ContinueFollower() {
  if (follower_) follower_->Continue();
}

void TGuiRenderHost::FollowerGoToPos(int when) {
  if (follower_) follower_->GoToPos(when);
}

// The follower object stays until the next run replaces it: End only stops its thread.
void TGuiRenderHost::EndFollower() {
  // The thread ends first: if the pending posts were dropped before that, it could still add new
  // ones.
  if (follower_) follower_->End();
  poster_.DropPending();
}

bool TGuiRenderHost::FollowerRunning() { return follower_ && follower_->Running(); }

void TGuiRenderHost::ResetLyrics() { emit MessageBus().resetKaraoke(); }
void TGuiRenderHost::NoteStripsPlaying(bool on) { view_.NoteStripsPlaying(on); }

void TGuiRenderHost::SetChannelProgIndex(int channel, int index) { engine_.SoundFonts.SetProgIndex(channel, index); }

IPresetLookup* TGuiRenderHost::Presets() { return &engine_.PresetLookup; }

const IPresetZones* TGuiRenderHost::ZonesOf(RPresetData* preset) { return zones_.ZonesOf(preset); }

void TGuiRenderHost::ForgetZones() { zones_.Forget(); }

void TGuiMP3Host::PositionMs(float ms) {
  PostToGui(&gui_, [this, ms] {
    view_.SetProgressAudio(ms);
    emit MessageBus().mp3PositionMs(ms);
  });
}

// Runs on the caller's thread and queues no GUI event, unlike the other calls of this class.
void TGuiMP3Host::LevelSnapshot(const TVolLevel& level) { levels_.Push(level); }

void TGuiMP3Host::LyricIndex(int index) {
  PostToGui(&gui_, [index] { emit MessageBus().lyricIndex(index); });
}

void TGuiMP3Host::ShowChord(int index) {
  PostToGui(&gui_, [index] { emit MessageBus().mp3Chord(index); });
}

void TGuiMP3Host::ResetKaraoke() {
  PostToGui(&gui_, [] { emit MessageBus().resetKaraoke(); });
}

// lastPercent_ starts at -1, so even a first 0 is posted; the calls 0, 0, 1 post two events.
// Relaxed order is enough, since the percentage travels inside the queued call and the atomic
// guards no other data.
void TGuiMP3Host::Progress(int percent) {
  // A file is written far faster than it plays: only a new percentage is worth an event.
  if (lastPercent_.exchange(percent, std::memory_order_relaxed) == percent) return;
  PostToGui(&gui_, [this, percent] { view_.UpdateWaitForm(percent); });
}

// Queued and not waited for, so the player's thread can go on to its end while the transport
// reacts.
void TGuiMP3Host::PlaybackEnded() {
  PostToGui(&gui_, [this] { transport_.PlayThreadTerminated(); });
}

}  // namespace sv
