#pragma once
// TTrackControlFrame1: the left part of one note-strip row: the channel's SoundFont and preset,
// volume and pan of the row, mute and solo, and a bar counting the notes played. It shows the
// engine's mute, solo and SoundFont of the channel as they change; its window names the preset.
#include <QFrame>
#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace sv {

class TfTrackNotes;

class TTrackControlFrame1 : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kWidth = 328, kHeight = 80, kCompactHeight = 28;

  TTrackControlFrame1(TfTrackNotes& owner, int chnl, QWidget* parent);

  bool compact = false;
  uint8_t chnl = 0;
  uint32_t num_notes = 0;

  int RowHeight() const { return compact ? kCompactHeight : kHeight; }
  // The song's note count: the bar full, its hint the count.
  void SetNumNotes(uint32_t notes);
  // The song's values of the channel, shown without running the handlers.
  void ShowVolumePan(int volume, int pan);
  void SetPresetName(const QString& name);
  void SetFilename(const std::string& fn);
  // The program's mute and solo state (no handler runs).
  void SetMuted(bool muted);
  void SetSolo(bool solo);
  bool Muted() const;
  // Playback starts (true) or ends: the note counter from 0; at the end the bar full again.
  void StartStopPlaying(bool how);
  // The notes started since playback began, on the bar.
  void ShowNotesPlaying();
  // Compact or expanded (the channel button's toggle without the repaint).
  void SetCompact(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void btnChnlClick();
  void btnMuteClick();
  void btnSoloClick();
  void cbtVolChange(int value);
  void cbtPanChange(int value);
  // The engine's mute and solo of the channel.
  void ShowMute();
  void ShowNotesHint(uint32_t notes);
  void ShowCaption();
  void RetranslateUi();

  TfTrackNotes& owner_;
  QPushButton* btnChnl;
  QLabel* laSoundFont;
  QLabel* laVolume;
  QSpinBox* cbtVol;
  QLabel* laPan;
  QSpinBox* cbtPan;
  QLabel* laMidiPreset;
  QLabel* laPreset;
  QPushButton* btnMute;
  QPushButton* btnSolo;
  QProgressBar* pbNumNotes;
  QString soundFontName_;  // the label's tag: the SoundFont's file name
  QString presetName_;
};

}  // namespace sv
