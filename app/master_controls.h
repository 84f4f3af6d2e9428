#pragma once
// The master controls of the main window's top area: the volume fader with its "Lin" and "dB"
// rules, the balance, the loudness, the transposition and the tempo factor, and the row of the
// full-screen, help, about and language controls. They write the engine's master values
// (MasterVolume, BalanceL/BalanceR, Loudness of the master bus, MasterPitch, TempoFactor).
#include <QFrame>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace sv {

class TEngine;

class TVolumeFader;

// The scales' arithmetic. Transposition: knob centre y = 99 - 7.08 a; a press at y gives the
// truncated (99 - y) / 7.08. Tempo: knob y = 179 - 176 (x - 0.5) / 1.5; y gives
// (186 - y) / 176 x 1.5 + 0.5; the buttons step by 0.1, rounded to hundredths.
constexpr int kPitchTop = 13, kPitchBottom = 183, kPitchCentre = 99;
constexpr int kTempoTop = 10, kTempoBottom = 186;
int PitchKnobY(int semitones);
int PitchAt(int y);
int TempoKnobY(float factor);
float TempoAt(int y);
float TempoStep(float factor, bool up);
// The balance bar's value (-200..200, the pan v times 100) as the reset button shows it.
QString BalanceText(int barValue);

// A painted vertical scale with a knob and a line from its reference position to the knob. It
// reports presses and drags; a move without a press lights the knob while the pointer is on it.
class TKnobScale : public QWidget {
  Q_OBJECT

 public:
  TKnobScale(int top, int bottom, QWidget* parent = nullptr);
  void SetKnobY(int y);
  int KnobY() const { return knobY_; }
  void SetReferenceY(int y);
  void SetGlow(bool on);
  bool Glow() const { return glow_; }

 signals:
  void pressedAt(int y);
  void movedTo(int y);  // only while pressed
  void released();      // mouse up, or leaving while pressed

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int top_, bottom_;
  int knobY_, refY_;
  bool pressed_ = false;
  bool glow_ = false;
};

class TMasterControls : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300, kHeight = 329;
  // The engine outlives the controls.
  explicit TMasterControls(TEngine& engine, QWidget* parent = nullptr);

  void SetMasterVolume(float x);
  void SetTranspose(int semitones);
  void SetTempoFactor(float x);
  // The loudness box's tag value := |value|; the chooser's item of |value| ("%.1f"), item 0 when none.
  void SelectLoudnessItem(float value);
  // "Lin" (false) or "dB" (true): the rule, the meters' step and every channel strip's scale.
  void SetDbScale(bool db);
  // Every display from the engine's master values (a song or an arrangement was opened).
  void ShowEngineValues();
  // The loudness box and its amount from the master bus's Loudness.
  void ShowMasterLoudness();
  // The transposition and tempo panels: a MIDI song's, off for an MP3.
  void EnablePitchTempo(bool on);
  // The full-screen button's caption: "Normal Screen" while the window is in full screen.
  void ShowFullScreen(bool on);
  void SetFullScreenEnabled(bool on);
  bool SliderDragging() const { return dragging_; }
  // The about button's words, which title the about box.
  QString AboutCaption() const;
  // The language chooser filled in the current language, the current one chosen (no choice is announced).
  void ShowLanguages(int current);
  // The window's save buttons make the last row, in the font of the row above.
  void PlaceLastRow(const std::array<QPushButton*, 3>& buttons);

 signals:
  // A user's change of a value that arrangements store.
  void arrangementChanged();
  // The tempo factor changed: the BPM and length displays follow.
  void tempoChanged();
  // The master volume or the balance changed (live output takes its gains from them).
  void gainsChanged();
  // The faders' and meters' scale changed: the channel strips take it too.
  void dbScaleChanged(bool db);
  // The user's clicks on the last rows' buttons, and a language chosen.
  void fullScreenClicked();
  void helpClicked();
  void aboutClicked();
  void languageChosen(int index);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  TVolumeFader* im_LinScale;
  QPushButton* btnLin;
  QPushButton* btnDb;
  QLabel* laMasterVolume;
  QSlider* tbPan;
  QPushButton* btnPan0;
  QCheckBox* cbLoudness;
  QComboBox* popLoudness;
  TKnobScale* imPitch;
  QPushButton* btnPitchUp;
  QPushButton* btnPitchDown;
  QPushButton* btnPitchReset;
  QLabel* laPitch;
  TKnobScale* imTempo;
  QPushButton* btnTempoUp;
  QPushButton* btnTempoDown;
  QPushButton* btnTempoReset;
  QLabel* laTempo;
  QPushButton* btnFullScreen;
  QPushButton* btnHelp;
  QPushButton* btnAbout;
  QComboBox* cbLanguages;

  TEngine& engine_;
  void FaderAt(int y);
  void PitchDrag(int y);
  void TempoDrag(int y);
  void tbPanChange(int value);
  void LoudnessChange();
  void RetranslateUi();

  bool dragging_ = false;
  bool fullScreen_ = false;
};

}  // namespace sv
