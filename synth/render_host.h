#pragma once
// What the sequencer needs of the program around it: the GUI thread (synchronised and queued
// calls), the main window's progress, wait popup and end notification, the follower thread, the
// karaoke display's reset, the note strips, the preset lookup and the voices' view of a preset, and
// the sound device. The GUI implements it; tools and tests implement it with small classes of their own.
#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/records.h"
#include "platform/wave_out.h"
#include "synth/output/output_files.h"

namespace sv {

class IPresetLookup;
class IPresetZones;
struct RPresetData;

// The options a run reads, copied on the GUI thread when it starts.
struct TRenderOptions {
  bool SkipSilenceStart = false;  // "skip the silence at the start"
  float FadeInSecs = 0;
  float FadeOutSecs = 0;
  float LyricsSyncSecs = 0;       // the karaoke window's lyric delay
  bool SaveLyrics = false;        // synchronized lyrics into an MP3 mix
  int AudioOutDevice = kWaveMapper;
  std::array<bool, kMidiChannels> StripMuted{};  // the strips' mute boxes
  TOutputOptions Output;          // format and channel files of a file render
  std::string OutFileName;        // the chosen output name; empty: beside the song
  bool OutFileChosen = false;
  // For synchronized lyrics: the karaoke window's text of each of the song's lyrics and whether it
  // starts a line, and its text of each chord (empty where it shows none). A lyric or chord beyond
  // them has no text.
  std::vector<std::string> LyricTexts;
  std::vector<bool> LyricLineStarts;
  std::vector<std::string> ChordTexts;
};

// A tempo-factor change noticed by the sequencer, applied by the follower from tick When on.
struct TBPMFactor {
  float F = 1;
  int32_t When = 0;
};

class IRenderHost {
 public:
  virtual ~IRenderHost() = default;

  // Runs f on the GUI thread; with wait, returns when it has run (a synchronised call).
  virtual void RunOnGuiThread(std::function<void()> f, bool wait) = 0;

  // Main window (GUI thread).
  virtual void SetProgress(int percent) = 0;
  virtual void ShowWaitForm(int kind) = 0;
  virtual void UpdateWaitForm(int percent) = 0;
  virtual void ShowStatus(const std::string& text) = 0;  // the status line ("Finalizing.... Wait")
  // The wait popup's "Writing file" text for a file name without folder.
  virtual void ShowWritingFile(const std::string& bareName) = 0;
  // The run has ended and its clean-up is done: the transport moves on (next song or stopped).
  virtual void RenderEnded(bool toFile) = 0;

  // The follower thread that drives the displays.
  virtual void StartFollower() = 0;
  virtual void PauseFollower() = 0;
  virtual void ContinueFollower() = 0;
  virtual void FollowerGoToPos(int when) = 0;
  virtual void EndFollower() = 0;
  virtual bool FollowerRunning() = 0;

  // Karaoke: the reset of the display.
  virtual void ResetLyrics() = 0;

  // The note strips' playing state.
  virtual void NoteStripsPlaying(bool on) = 0;

  // The channel's current entry in the song's program-change list (the strips show it).
  virtual void SetChannelProgIndex(int channel, int index) = 0;

  virtual IPresetLookup* Presets() = 0;
  // The voice builder's view of a preset; nullptr when it has none.
  virtual const IPresetZones* ZonesOf(RPresetData* preset) = 0;

  // Opens the sound device; nullptr with the result code when it cannot.
  virtual std::unique_ptr<IWaveOut> OpenDevice(int device, uint32_t rate, WaveResult& result) = 0;
};

// A host without windows or a device (tools, tests): the window, follower, lyrics and strip calls
// do nothing and no device opens; what runs on "the GUI thread", the presets and the zones are the
// host's own.
class TWindowlessRenderHost : public IRenderHost {
 public:
  void SetProgress(int) override {}
  void ShowWaitForm(int) override {}
  void UpdateWaitForm(int) override {}
  void ShowStatus(const std::string&) override {}
  void ShowWritingFile(const std::string&) override {}
  void RenderEnded(bool) override {}
  void StartFollower() override {}
  void PauseFollower() override {}
  void ContinueFollower() override {}
  void FollowerGoToPos(int) override {}
  void EndFollower() override {}
  bool FollowerRunning() override { return false; }
  void ResetLyrics() override {}
  void NoteStripsPlaying(bool) override {}
  void SetChannelProgIndex(int, int) override {}
  std::unique_ptr<IWaveOut> OpenDevice(int, uint32_t, WaveResult& result) override {
    result = kWaveNoDriver;
    return nullptr;
  }
};

// A GUI-thread stand-in for hosts without a GUI: calls from other threads wait in a queue until
// the owning thread pumps it.
class TCallQueue {
 public:
  // Queues f; with wait, blocks until the owning thread has run it.
  void Post(std::function<void()> f, bool wait);
  // Runs every queued call; returns how many ran.
  int Pump();
  // Waits up to ms for a queued call, then pumps.
  int PumpFor(int ms);

 private:
  struct Call {
    std::function<void()> f;
    bool done = false;
  };
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<Call>> calls_;
};

}  // namespace sv
