#pragma once
// TLiveController: live mode's logic, without a widget: the start (the input port opened, the live
// run over the engine, each live channel on the default SoundFont with its preset looked up, and
// the song's strips, mutes, solo, presets, SoundFonts, volumes and pans set aside), the input's
// program changes and levels, the end (asked for, or because the input or the output failed) and
// the song's state given back. It reaches the windows through ILiveView and tells the engine's
// observer where the transport or a channel's preset changes.
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "program/device_lists.h"
#include "program/web_links.h"
#include "soundfont/sf2_model.h"
#include "synth/live_run.h"

namespace sv {

class IRenderHost;
class TEngine;
class TVolLevelQueue;

// What the options tab chose for live mode.
struct TLiveOptions {
  int MidiInPorts = 0;  // the input ports listed
  TDeviceChoice Devices;
  bool Chnl1Only = false;    // "Use MIDI channel 1 only"
  bool TrayIcon = false;     // live mode hides the window in the notification area
  bool StartAtLoad = false;  // "Start Live mode" when the program starts
};

// The side buttons live mode disables: files, tracks and packed SoundFonts.
struct TLiveSideButtons {
  bool Files = false, Tracks = false, SFVX = false;
  bool operator==(const TLiveSideButtons&) const = default;
};

// What live mode asks of the windows, on the GUI thread (the main window implements it).
class ILiveView {
 public:
  virtual ~ILiveView() = default;
  // A run of the song is being started or ended: live mode waits.
  virtual bool TransportBusy() const = 0;
  // The options' choices, none without the options tab; with listPorts the input ports are listed
  // anew first (and the live controls follow the list).
  virtual std::optional<TLiveOptions> LiveOptions(bool listPorts) = 0;
  // The error box.
  virtual void ShowLiveError(const QString& text) = 0;
  virtual TLiveSideButtons SideButtons() const = 0;
  virtual void EnableSideButtons(const TLiveSideButtons& enabled) = 0;
  // The overview and the options' device choice, hidden and off while live mode runs.
  virtual void ShowLiveMode(bool on) = 0;
  // The song's strips hidden, those of the first `channels` set aside (none in their place); the
  // channels' row width, for RestoreSongStrips.
  virtual int SetSongStripsAside(int channels) = 0;
  // The live strips of the first `channels` in place: the engine's mute and loudness, volume 1,
  // pan centred, the default SoundFont's name, "Not found" without a preset (the engine tells the
  // others); the row takes their width, the window grows to it.
  virtual void MakeLiveStrips(int channels) = 0;
  // The file label says where the notes come from, the channels' tab opens.
  virtual void ShowLiveChannels() = 0;
  // The window hidden in the notification area when there is one; whether it was.
  virtual bool HideInNotificationArea() = 0;
  // The live strips of the first `channels` freed, the song's back in place showing the engine's
  // volume and pan; then every song strip shown, the row at `width`, the meters dark.
  virtual void RestoreSongStrips(int channels, int width) = 0;
  // Live mode is over: what was retired meanwhile is freed, the file label shows the song, the
  // notification-area icon goes and a window hidden there shows again.
  virtual void LiveModeEnded(bool windowHid) = 0;
  // Levels were queued for the meters.
  virtual void ShowLiveLevels() = 0;
};

class TLiveController : private ILiveHost {
 public:
  // The engine, the view, the render host (the voices' zones, the output device) and the meters'
  // queue outlive the controller; midiIn makes the input port's reader, openUrl opens web pages.
  TLiveController(TEngine& engine, ILiveView& view, IRenderHost& render, TVolLevelQueue& levels,
                  std::function<std::unique_ptr<IMidiIn>()> midiIn, TUrlOpener openUrl);
  ~TLiveController() override;
  TLiveController(const TLiveController&) = delete;
  TLiveController& operator=(const TLiveController&) = delete;

  // The live button's state: nothing else plays and no MP3 is the song.
  bool CanStart() const;
  // btnPlayLiveClick: starts live mode unless it runs or the song's run does; no port (or none
  // chosen) and a port that does not open are told.
  void Start();
  // The program's start: live mode starts when "Start Live mode" is ticked and a port is chosen.
  void StartAtLoad();
  // StopLive: ends live mode and gives the song its strips, mutes, solo, presets, SoundFonts,
  // volumes and pans back, then tells why it ended (when it failed). A call while it runs (its
  // wait serves events) returns at once.
  void Stop();
  // The master volume and balance reach the live output.
  void ApplyGains();
  // The run while live mode plays.
  TLiveRun* Run() const { return run_.get(); }
  // The live run's calls, as its threads make them.
  ILiveHost& Host() { return *this; }

 private:
  // What live mode sets aside of a song channel besides its strip, mute and preset.
  struct TSavedChannel {
    TSf2Riff* SoundFont = nullptr;
    float Volume = 1;
    int Pan = 0;
  };
  // ILiveHost: the input's thread (programs) and the live thread (levels, the end).
  void LiveProgramChange(int chnl, int program) override;
  void LiveLevels(const TVolLevel& level) override;
  void LiveEnded(const std::string& reason) override;
  int LiveChannelCount() const { return MidiInChnl1Only ? 1 : kMidiChannels; }
  void SetLiveMode(bool on);
  // CreateLiveChannelStrips: the song's channels set aside, the live ones on the default SoundFont.
  void CreateLiveChannelStrips();
  void RestoreSongChannels();
  void ShowEndReason();

  TEngine& engine_;
  ILiveView& view_;
  IRenderHost& render_;
  TVolLevelQueue& levels_;
  std::function<std::unique_ptr<IMidiIn>()> midiIn_;
  TUrlOpener openUrl_;
  // The context of the calls queued to the GUI thread: those still queued go with the controller.
  QObject gui_;
  std::unique_ptr<TLiveRun> run_;
  bool MidiInChnl1Only = false;
  std::array<RPresetDataPtr, kMidiChannels> PresetsSaved{};
  std::array<bool, kMidiChannels> CMutedSaved{};
  std::array<TSavedChannel, kMidiChannels> saved_{};
  int savedSolo_ = -1;
  int savedChannelsWidth_ = 1;
  TLiveSideButtons sideButtons_;  // as they were before
  bool hidTheWindow_ = false;
  bool stopping_ = false;
  QString endReason_;  // the error box shown when live mode has ended
};

}  // namespace sv
