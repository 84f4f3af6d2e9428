#pragma once
// The "Create audio file" tab: format, encoder quality, destination, channel files, volume
// maximising, karaoke lyrics and the start of writing. The controls and their own enabling rules
// live here; the main window names the output and starts the writing.
#include <QFrame>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace sv {

struct TOutputOptions;

class TAudioFileTab : public QFrame {
  Q_OBJECT

 public:
  explicit TAudioFileTab(QWidget* parent = nullptr);

  // The radios of the formats that can be written are enabled; the chosen format's is checked.
  void ShowFormats(int outputFormat, const bool available[5]);
  // The controls of the chosen format; lyrics: the song has lyrics an MP3 can carry.
  void ShowFormatControls(int outputFormat, bool lyrics);
  // Enables the encoder controls with topItem as the sixth bitrate (the selection kept).
  void EnableBitrateChoice(const QString& topItem);
  void cbNotVBRChange();
  // The encoder, channel and volume choices of a file render.
  void FillOutputOptions(int outputFormat, TOutputOptions& o) const;
  bool SaveLyrics() const;
  // The format, quality, level, destination and playlist choices (not while a song plays).
  void SetOptionsEnabled(bool on);
  // The playlist chooser takes the file tab's names and index (without announcing a choice).
  void ShowPlaylists(const QStringList& names, int index);

  QButtonGroup* ftype;
  QRadioButton* rbWAV;
  QRadioButton* rbMP3;
  QRadioButton* rbMP4;
  QRadioButton* rbOGG;
  QRadioButton* rbWMA;
  QLabel* laVBR;
  QComboBox* cbVBRQuality;
  QCheckBox* cbNotVBR;
  QComboBox* cbBitrate;
  QRadioButton* rbInMidiFolder;
  QRadioButton* rbInFolder;
  QPushButton* btnFolder;
  QLabel* txtOutFileName;
  QCheckBox* cbSaveChannels;
  QCheckBox* cbMaximize;
  QComboBox* cbMaxLevel;
  QLabel* laMaxLevel;
  QCheckBox* cbSaveLyrics;
  QPushButton* btnNewPlay;
  QPushButton* btnSavePlaylistAudio;  // a toggle: pressed while a playlist is written
  QComboBox* cePlayListsOut;

 signals:
  void formatChosen(int outputFormat);
  void playlistChosen(int index);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
};

}  // namespace sv
