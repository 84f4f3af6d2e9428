#pragma once
// TframeOptions: the "Options" tab: the devices (MIDI input of live mode, the standard audio out
// device, the WASAPI endpoint of live output), the test tone, the channel and playback options
// and the folder of the decoded-sample cache. Its boxes write the stored values (TMainSettings)
// as they change, so that closing stores them and the transport reads them.
#include <QFrame>
#include <QElapsedTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/wave_out.h"
#include "program/device_lists.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

namespace sv {

class TEngine;

struct TMainSettings;
struct TRenderOptions;

// The port a live start uses: a port whose lower-case name starts with "sonavell" (the last one)
// unless a saved name is listed; else the saved name's entry, else entry 0. The chosen index
// (-1 without ports) and its name.
struct TPortChoice {
  int Index = -1;
  std::string Name;
};
TPortChoice ChooseMidiInPort(const std::vector<std::string>& ports, const std::string& savedName);

// The test tone's samples: frame n of round(5000 sin(n / e)), e from 24 times 0.99999 a frame.
class TTestTone {
 public:
  void Fill(int16_t* stereo, int frames);

 private:
  double e_ = 24;
  uint64_t n_ = 0;
};

class TframeOptions : public QFrame {
  Q_OBJECT

 public:
  using TOpenDevice = std::function<std::unique_ptr<IWaveOut>(int device, uint32_t rate, WaveResult& result)>;
  using TFolderAsk = std::function<QString(const QString& title, const QString& start)>;
  TframeOptions(TEngine& engine, TMainSettings& settings, TDeviceLists lists, TOpenDevice openDevice,
                TFolderAsk askFolder, QWidget* parent = nullptr);
  ~TframeOptions() override;

  // The first show: the lists, the WASAPI choice, the boxes from the stored values.
  void Init();
  void ListMidiPorts();
  void ListAudioPorts();
  void GetWASAPIDevices();
  void SelectWASAPI();
  // An arrangement's CC93 / CC91 switches: the boxes show them, which applies and stores them.
  void SetMidiEffects(bool chorus, bool reverb);
  // The options of a run: skipping silence, the fades, the device.
  void FillRenderOptions(TRenderOptions& options) const;
  // Live mode on or off: the device lists and the test button are usable only without it.
  void EnableDeviceChoice(bool on);
  // The cache folder moves only while no run plays: the move reopens the packed SoundFonts.
  void EnableCacheFolderChoice(bool on);
  // Playing or not: skipping silence, the fades, the device list and the test tone apply to a
  // run at its start, so they are usable only between runs.
  void EnablePlaybackOptions(bool on);
  bool ToneRunning() const { return toneTimer_ != nullptr && toneDevice_ != nullptr; }
  const TDeviceChoice& Devices() const { return devices_; }
  int MidiInPortCount() const;
  // The live boxes: the first channel only, the notification area, the start with the program.
  bool MidiInChnl1() const;
  bool TrayIcon() const;
  bool StartAtLoad() const;
  // The boxes of list playback: playing on after a song, and from the start after the last one.
  bool AutoPlay() const;
  bool RepeatAll() const;
  void SetListPlayBoxesEnabled(bool on);

  // The cache folder has moved: the main window reopens the packed SoundFonts; false on failure.
  std::function<bool(const std::string& oldFolder, const std::string& newFolder)> MoveCacheFolder;

  void btnPlayAllClick();
  void btnSelectFolderClick();
  void btnTestPlaybackClick();
  void cbChnl4MutedChange();
  void cbWASAP1Click(bool checked);
  void lbAudioOutClick();
  void lbMidiInClick();
  void lbWASAPIPortsClick();

 signals:
  // "Keep MIDI Channel 4 muted" was ticked or unticked (MuteChnl4 holds the box).
  void chnl4MutedChanged();
  void unmuteAllClicked();
  // A MIDI input port was clicked in its list.
  void midiInPortClicked();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QGroupBox* gbMIDIIn;
  QCheckBox* cbWASAP1;
  QListWidget* lbWASAPIPorts;
  QLabel* Label2;
  QListWidget* lbMidiIn;
  QCheckBox* cbMidiInChnl1;
  QCheckBox* cbTrayIcon;
  QCheckBox* cbStartAtLoad;
  QGroupBox* gbChannelOptions;
  QPushButton* btnPlayAll;
  QCheckBox* cbCC91Reverb;
  QCheckBox* cbCC93Chorus;
  QCheckBox* cbChnl4Muted;
  QGroupBox* gbMIDIPlayback;
  QCheckBox* cbSkipSilenceStart;
  QSpinBox* spinFadeIn;
  QSpinBox* spinFadeOut;
  QLabel* Label1;
  QLabel* Label3;
  QCheckBox* cbAutoPlay;
  QCheckBox* cbRepeatAll;
  QGroupBox* gbStdOutPort;
  QListWidget* lbAudioOut;
  QPushButton* btnTestPlayback;
  QGroupBox* gbSFVXFolder;
  QLineEdit* txtSFVXFolder;
  QPushButton* btnSelectFolder;

  TEngine& engine_;
  void RetranslateUi();
  void ShowCacheFolder(const std::string& folder);
  void ToneTick();
  void EndTone();
  void EnableLockedControls();

  TMainSettings& settings_;
  TDeviceLists lists_;
  TOpenDevice openDevice_;
  TFolderAsk askFolder_;
  TDeviceChoice devices_;
  // The test tone: ten buffers queued in turn on the device.
  static constexpr int kToneBuffers = 10, kToneFrames = 2048;
  std::unique_ptr<IWaveOut> toneDevice_;
  std::array<std::vector<int16_t>, kToneBuffers> toneData_;
  std::array<WaveHeader, kToneBuffers> toneHeaders_{};
  int toneTurn_ = 0;
  TTestTone tone_;
  QElapsedTimer toneClock_;
  QTimer* toneTimer_ = nullptr;
  bool liveLocked_ = false, playLocked_ = false;
};

}  // namespace sv
