#pragma once
// TChnlCtrlFrame: the mixer column of one MIDI channel: volume fader with its rule, two LED meters,
// pan, mute and solo, loudness with its amount, and the buttons of the channel's SoundFont, preset
// and effects. It writes the engine's channel values (cVolume, cPan, ChnlMuted, SoloChnl,
// Loudness, ChnlStrips); check boxes and the amount chooser act only on the user's input. While it
// stands in its channel's place it shows the engine's mute, solo, preset and SoundFont of the
// channel as they change.
#include <QFrame>
#include <QPointer>
#include <array>

#include "browser/channel_strips.h"
#include "soundfont/sf2_model.h"
#include "synth/engine.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace sv {

class TEngineEvents;
class TLedMeter;
class TVolumeFader;

// What a strip needs of the window that holds it (the other strips among it).
class IChannelStripHost : public virtual IChannelStrips {
 public:
  virtual ~IChannelStripHost() = default;
  virtual void ArrHasChanged() = 0;
  virtual void PlayPauseExecute() = 0;
  // The engine whose channel the strip controls, and its changes.
  virtual TEngine& Engine() const = 0;
  virtual TEngineEvents& Events() const = 0;
};

class TChnlCtrlFrame : public QFrame, public IChannelStrip {
  Q_OBJECT

 public:
  static constexpr int kWidth = 96, kHeight = 436;

  TChnlCtrlFrame(int ch, IChannelStripHost& host, QWidget* parent = nullptr);

  int Ch() const { return ch_; }
  int VolScale = 0;  // 0 linear, 1 dB
  int numProgs = 1;
  float NewVolLevel_L = 0, NewVolLevel_R = 0;
  bool VSTEffsexpanded = false;
  int8_t cPitch = 0;

  void SetVolumeValue(float v);
  float Volume() const;
  // The fader pressed or dragged at y (the channel effects window's fader, of the same geometry,
  // passes its own positions here).
  void FaderAt(int y);
  void FaderReleased();
  void SetPanValue(int pan);
  int Pan() const;
  void SetVolumeScale(int scale);
  void ResetVolumes();
  // A level snapshot of the channel: the meters take it and fade one step.
  void ShowLevels(float left, float right);
  void FadeLevels();
  // Program-side state changes (no handler runs).
  void SetMuted(bool muted);
  void SetSolo(bool solo);
  bool Muted() const;
  bool Solo() const;
  void SetLoudnessDisplay(float loudness);
  // The channel's loudness (its sign the switch), shown, and the arrangement changed.
  void SetLoudness(float loudness);
  // The preset's name ("N/A" for none), or that the live channel's preset was not found.
  void ShowPresetName(RPresetDataPtr preset);
  void ShowPresetNotFound();
  void ShowSoundFontName(const std::string& path);
  // The preset tree popup's choice for program-list row selRow.
  void ChangePreset(RPresetDataPtr selP, int selRow) override;
  // Where the preset tree opens: under the preset button, in global coordinates.
  QPoint PresetPopupPos() const;
  // Where the SoundFont chooser drops down: under the SoundFont button, in global coordinates.
  QPoint SoundFontPopupPos() const;

 signals:
  void soundFontClicked(int ch);
  void presetClicked(int ch);
  void effectsClicked(int ch);
  void volumeSet(int ch, float volume);  // the channel effects window mirrors it
  void presetShown(int ch, const QString& name);  // the channel's note-strip row names it too

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void cbMuteChange();
  void cbSoloChange();
  // A song strip set aside in live mode keeps what it showed of the song: only the strip in its
  // channel's place shows the engine's changes.
  bool InPlace() const;
  // The engine's mute and solo of the channel.
  void ShowMute();
  void SetPresetText(const QString& shown, const QString& name);
  void LoudnessChange();
  void tbPanChange(int value);
  void RetranslateUi();

  int ch_;
  IChannelStripHost& host_;
  TEngine& engine_;
  bool ownPause_ = false;
  // Controls, named as the form names them.
  QLabel* txtChannel;
  QPushButton* btnSoundFont;
  QLabel* laSoundFont;
  QPushButton* btnPreset;
  QLabel* laVolume;
  TVolumeFader* im_LinScale;
  TLedMeter* rVolLeftLED;
  TLedMeter* rVolRightLED;
  QCheckBox* cbMute;
  QCheckBox* cbSolo;
  QCheckBox* cbLoudness;
  QComboBox* popLoudness;
  QPushButton* btnFX;
  QPushButton* btnPan0;
  QSlider* tbPan;
};

// The main window's channel strips by channel: those in place (the loaded song's, null where a
// channel has none, or live mode's) and, in live mode, the song's set aside. The channel layout
// owns the widgets; a strip deleted with it drops out of the set.
class TChannelStripSet {
 public:
  // The strip in place; nullptr for none or a channel outside 0..15.
  TChnlCtrlFrame* operator[](int ch) const { return Valid(ch) ? chnlCtrls_[static_cast<size_t>(ch)].data() : nullptr; }
  // The song's strip set aside in live mode, or nullptr.
  TChnlCtrlFrame* Saved(int ch) const { return Valid(ch) ? savedChnlCtrls_[static_cast<size_t>(ch)].data() : nullptr; }
  // The strip takes the channel's place (the one there was freed or set aside).
  void Put(int ch, TChnlCtrlFrame* strip);
  // The strip in place is deleted.
  void Free(int ch);
  // Live mode: the strip in place is set aside, none takes its place yet.
  void SetAside(int ch);
  // The end of live mode: the strip in place is deleted and the one set aside is back.
  void Restore(int ch);
  // The strips in place, by channel (null where none).
  auto begin() const { return chnlCtrls_.begin(); }
  auto end() const { return chnlCtrls_.end(); }

 private:
  static bool Valid(int ch) { return ch >= 0 && ch < kMidiChannels; }
  std::array<QPointer<TChnlCtrlFrame>, kMidiChannels> chnlCtrls_, savedChnlCtrls_;
};

// A name as a button shows it: every "&" doubled.
QString ButtonText(const std::string& name);

}  // namespace sv
