#pragma once
// The "Create audio file" tab: format, encoder quality, destination, channel files, volume
// maximising, karaoke lyrics and the start of writing. The controls and their own enabling rules
// live here; the main window names the output and starts the writing.
#include <QFrame>
#include <QStringList>
#include <cstdint>
#include <string>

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
  int PlaylistIndex() const;  // -1 when none is chosen
  // The "dB level (0 = max)" chooser at a stored level (hundredths of a dB).
  void SetNormalizationLevel(int32_t hundredths);
  // The destination: the chosen folder (true) or the source's own.
  bool InFolder() const;
  void SetInFolder(bool inFolder);
  void ShowOutFileName(const std::string& fileName);
  // The channel files are offered for a MIDI song only: an MP3 has no channels of its own.
  void SetSaveChannelsEnabled(bool on);
  // The start button: the write's stop while writing, usable or not.
  void ShowNewPlay(bool writing, bool enabled);
  // The toggle that writes the chosen playlist, pressed while it is written.
  bool SavingPlaylist() const;
  void SetSavingPlaylist(bool on);
  bool SavePlaylistEnabled() const;
  void SetSavePlaylistEnabled(bool on);
  // The toggle clicked when it is usable (its key).
  void ClickSavePlaylist();

 signals:
  void formatChosen(int outputFormat);
  void playlistChosen(int index);
  void normalizationLevelChanged(int32_t hundredths);
  // The user's clicks on the destination's controls and the start buttons.
  void folderClicked();
  void inMidiFolderClicked();
  void inFolderClicked();
  void newPlayClicked();
  void savePlaylistAudioClicked();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();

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
};

}  // namespace sv
