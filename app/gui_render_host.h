#pragma once
// The transport's side of the sequencer (IRenderHost) and of the MP3 player (IMP3PlayerHost): calls
// from their threads reach the windows (ITransportView) and the transport on the GUI thread, the
// follower is created and steered here, presets come from the SoundFont list, voices from the
// SoundFont library's zones.
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

#include "browser/follower.h"
#include "browser/follower_poster.h"
#include "synth/mp3_player_host.h"
#include "synth/render_host.h"
#include "synth/preset_zones_cache.h"

namespace sv {

class ITransportView;
class TEngine;
class TTransportController;
class TVolLevelQueue;

// Opens the sound device a run plays to; tests give the null device or a fake.
using TDeviceFactory = std::function<std::unique_ptr<IWaveOut>(int device, uint32_t rate, WaveResult& result)>;
TDeviceFactory DefaultDeviceFactory();

// Runs f on the GUI thread: at once when called there, else queued (and, with wait, waited for).
void RunOnGui(std::function<void()> f, bool wait);

class TGuiRenderHost : public IRenderHost {
 public:
  // The engine, the view, the transport and the level queue outlive the host.
  TGuiRenderHost(TEngine& engine, ITransportView& view, TTransportController& transport, TVolLevelQueue& levels,
                 TDeviceFactory devices);
  ~TGuiRenderHost() override;

  void RunOnGuiThread(std::function<void()> f, bool wait) override;
  void SetProgress(int percent) override;
  void ShowWaitForm(int kind) override;
  void UpdateWaitForm(int percent) override;
  void ShowStatus(const std::string& text) override;
  void ShowWritingFile(const std::string& bareName) override;
  void RenderEnded(bool toFile) override;

  void StartFollower() override;
  void PauseFollower() override;
  void ContinueFollower() override;
  void FollowerGoToPos(int when) override;
  void EndFollower() override;
  bool FollowerRunning() override;

  void ResetLyrics() override;
  void NoteStripsPlaying(bool on) override;
  void SetChannelProgIndex(int channel, int index) override;
  IPresetLookup* Presets() override;
  const IPresetZones* ZonesOf(RPresetData* preset) override;
  std::unique_ptr<IWaveOut> OpenDevice(int device, uint32_t rate, WaveResult& result) override;

  // The zones of freed SoundFonts must go: called when no run plays.
  void ForgetZones();
  void SetSkipSilence(bool on) { skipSilence_ = on; }
  // The follower's position (what the listener hears), 0 without a follower.
  int FollowTick() const { return follower_ ? follower_->FollowTick() : 0; }
  // The GUI thread is inside a call that the run's thread waits for (its end, with the files it
  // completes): no wait for the run can end before that call has returned.
  bool ServingRun() const { return servingRun_ > 0; }

 private:
  TEngine& engine_;
  ITransportView& view_;
  TTransportController& transport_;
  TVolLevelQueue& levels_;
  TFollowerPoster poster_;
  TDeviceFactory devices_;
  bool skipSilence_ = false;
  int servingRun_ = 0;  // nested calls of the run being served (GUI thread)
  std::unique_ptr<TRealTimeThread> follower_;
  TPresetZonesCache zones_;
};

class TGuiMP3Host : public IMP3PlayerHost {
 public:
  TGuiMP3Host(ITransportView& view, TTransportController& transport, TVolLevelQueue& levels)
      : view_(view), transport_(transport), levels_(levels) {}
  void PositionMs(float ms) override;
  void LevelSnapshot(const TVolLevel& level) override;
  void LyricIndex(int index) override;
  void ShowChord(int index) override;
  void ResetKaraoke() override;
  void Progress(int percent) override;
  void PlaybackEnded() override;

 private:
  ITransportView& view_;
  TTransportController& transport_;
  TVolLevelQueue& levels_;
  // The context of the calls queued to the GUI thread: those still queued go with the host.
  QObject gui_;
  std::atomic<int> lastPercent_{-1};
};

}  // namespace sv
