#pragma once
// TChnlEffectsForm: the effects window of one MIDI channel, opened modally by a strip's "Effects"
// button: the channel's effects panel, a transpose slider, a copy of the strip's fader with pan
// and loudness, the channel's controllers in the song, and a transport bar that shows the main
// window's transport actions. Volume, pan and loudness go through the strip; the window keeps
// only its channel.
#include <QDialog>
#include <QMetaObject>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTableView;
class QTimer;
class QToolButton;

namespace sv {

class IEffectsPanelHost;
class TCCGridModel;
class TChnlCtrlFrame;
class TFrameEffects;
class TPitchSlider;
class TVolumeFader;
class TEngine;
class TfSVMainWin2;

class TChnlEffectsForm : public QDialog {
  Q_OBJECT

 public:
  TChnlEffectsForm(TfSVMainWin2& main, IEffectsPanelHost& panelHost, QWidget* parent = nullptr);
  ~TChnlEffectsForm() override;

  // The strip's "Effects" button: binds the window to the channel and shows it modally; when it
  // closes, the strip takes back the VST list's expanded and checked states.
  void ShowForChannel(int ch);
  int Chnl() const { return chnl_; }
  // The bound channel's plug-in list shown again (its chain was replaced).
  void ShowVstChain();

  void SetPitchValue(int val);
  void SetVolumeValue(float val);
  // Refreshes the controller grid (live mode adds controllers while it is open).
  void CCTimer();
  // Whether the pitch slider acts: a song, a bound channel that does not play drums.
  bool PitchActive() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QWidget* BuildPitch();
  QWidget* BuildVolume();
  QWidget* BuildControllers();
  QWidget* BuildTransport();
  void RetranslateUi();
  TChnlCtrlFrame* Strip() const;
  // A pitch change by the user: the arrangement changed.
  void UserPitch(int val);
  void PitchPressed(int y);
  void PitchMoved(QPoint pos, bool pressed);
  void PitchReleased();
  void cbLoudnessChange();
  void popLoudnessChange();
  // The amount switched on or off as the box is, through the strip.
  void ApplyLoudness(float amount);
  void tbPanChange(int value);

  TfSVMainWin2& main_;
  TEngine& engine_;
  int chnl_ = -1;
  bool pitchPressed_ = false;
  TCCGridModel* ccModel_;
  QLabel* laPITCH_;
  QLabel* laVOLUME_;
  QMetaObject::Connection stripVolume_;
  TFrameEffects* FrameEffects;
  QLabel* laPitchVal;
  TPitchSlider* imPitchLevel;
  QToolButton* btnIncPitch;
  QToolButton* btnDecPitch;
  QPushButton* btnResetPitch;
  QLabel* laVolume;
  TVolumeFader* im_LinScale;
  QCheckBox* cbLoudness;
  QComboBox* popLoudness;
  QSlider* tbPan;
  QTableView* gridMidiCtrls;
  QPushButton* btnClose;
  QTimer* CC_Timer;
};

}  // namespace sv
