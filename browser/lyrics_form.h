#pragma once
// TfLyrics ("Karaoke"): the karaoke window. It lays out the song's syllables in centred
// lines, colours each one when the lyric-index message says it is sung, scrolls with the singing
// and shows the current and the coming chords. It owns the edit panel of both karaoke windows and
// keeps section "Karaoke". Its panels (layOptions, layBotton) live in the main window's lyrics tab,
// or in this window while it floats.
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "browser/karaoke_settings.h"
#include "browser/karaoke_view.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace sv {

class TEngine;

class TComboTrackBar;
class TF_FrameColorPicker;
class TID3v2;
class TIniFile;
class TMyFontDialog;
class TfLyrics2;
struct TOpenDialogRequest;

// What the karaoke window needs of the main window.
class IKaraokeHost {
 public:
  virtual ~IKaraokeHost() = default;
  // The lyrics tab's area that holds the panels while the window does not float (laLyricsForm).
  virtual QWidget* LyricsDock() = 0;
  virtual void EnableLyricsButton(bool on) = 0;
  // The window floats: the lyrics tab gives way to the file tab when it is open.
  virtual void LeaveLyricsTab() = 0;
  // Presses the lyrics button and opens the lyrics tab.
  virtual void ShowLyricsTab() = 0;
  // The loaded MP3's tag; nullptr when none was read.
  virtual TID3v2* ID3v2Tag() = 0;
  // The open dialog; an empty text when cancelled.
  virtual QString OpenFile(const TOpenDialogRequest& request) = 0;
};

// A background picture the user can choose.
struct TBkgImage {
  std::string File;
  bool DataFolder = false;  // found in the data folder (not stored with the settings)
};

class TfLyrics : public QWidget {
  Q_OBJECT

 public:
  // Reads section "Karaoke" of the program's settings (unless ReadSettings is false) and adds the
  // data folder's pictures.
  // The engine outlives the window.
  TfLyrics(const TEngine& engine, IKaraokeHost& host, TMyFontDialog& fontDialog, QWidget* parent = nullptr);
  const TEngine& Engine() const { return engine_; }
  // Saves section "Karaoke" to the program's settings.
  ~TfLyrics() override;

  void CreateLyrics();
  void CreateMP3Lyrics();
  void StartPlayback();
  void Reset();
  void Clear();
  void ShowAsFG(int n);
  // The lyric-index message: the 1-based position of the syllable sung.
  void ShowAsFG1(int position);
  void ShowChord(int n);
  void ShowMP3Chord(int n);
  void SaveSettings(TIniFile& here) const;
  void LayoutLyrics(bool primary);
  void PaintLyrics(const TKaraokeView& view, QPainter& painter) const;
  std::string FormatChordName(int chord) const;
  void SetBackgroundImage(const std::string& file);

  // The syllable of a lyric-index message (MIDI: the position; MP3: the tag entry), -1 for none.
  int SyllableOfMessage(int position) const;
  // For the sequencer: syllable i's text and whether it starts a line.
  int LyricCount() const;
  std::string LyricText(int i) const;
  bool LyricStartsLine(int i) const;

  // The font size follows the window's width (the font dialog's check box).
  bool AutoFontSize() const { return autoFontSize_; }

  // The sync box, in seconds (> 0: text earlier).
  double LyricsSync() const;
  void SetLyricsSync(double seconds);
  bool Floating() const;
  // Puts the panels into the main window's lyrics tab.
  void DockPanels();

  // The second window attaches itself when it is created and detaches when it goes.
  void AttachSecondary(TfLyrics2* secondary);
  TfLyrics2* Secondary() const { return secondary_; }
  // The second window was hidden: the panel edits the primary window again.
  void SecondaryHidden();
  // A song was opened: CreateLyrics; without lyrics the second window, with nothing to show,
  // closes (in full screen it has no frame to close it by, and the lyrics tab that holds its
  // box is disabled).
  void SongOpened();

  TKaraokeView& View() { return *layBotton; }
  const std::vector<TBkgImage>& BkgImages() const { return bkgImages_; }

  // Fields.
  bool canChange = true;
  int16_t BkgImage = 0;
  std::string BkgImageFile;

  // Handlers.
  void rbPrimaryChange();
  void cbBkgImageChange();
  void btnAddImageClick();
  void btnRemoveImgClick();
  void btnFont1Click();
  void btnFont2Click();
  void cbShowChordsChange();
  void cbShowSecondChange();
  void cbFullScreen2Change();
  void cbFloatingChange();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildPanel();
  void RetranslateUi();
  void ReadFormSettings();
  void AddDataFolderImages();
  void AddImageItem(const std::string& file, bool dataFolder, bool withExtension);
  void ColorPicked(TF_FrameColorPicker* picker, const QColor& color);
  void ShowColors(const TKaraokeColors& colors);
  void ShowChordTexts(const QString& chord, const QString* coming);
  void StartChords();
  void ScrollBothToTop();
  // What both builds do first (the windows at the top, the second window's title, the chords
  // bars) and last (both windows get the syllables, laid out).
  void PrepareLyrics(const std::string& songFile, bool chords);
  void TakeSyllables(TLyricsArray list);
  void UpdateFontHints();
  void MovePanels(QWidget* target);
  bool PanelsHere() const;
  void FormShow();
  void FormHide();
  void FormResize();
  void FormFocusChanged(QWidget* now);
  bool EditsPrimary() const;
  TKaraokeView* SecondaryView() const;

  // The edit panel (in the lyrics tab, or here while the window floats).
  QWidget* layOptions;
  QCheckBox* cbShowSecond;
  QCheckBox* cbFullScreen2;
  QRadioButton* rbPrimary;
  QRadioButton* rbSecondary;
  QCheckBox* cbShowChords;
  QPushButton* btnFont1;
  QPushButton* btnFont2;
  TF_FrameColorPicker* pickForeground;
  TF_FrameColorPicker* pickBackground;
  TF_FrameColorPicker* pickPaintbox;
  QComboBox* cbBkgImage;
  QPushButton* btnAddImage;
  QPushButton* btnRemoveImg;
  TComboTrackBar* spboxLyricsSync;
  QCheckBox* cbFloating;
  QCheckBox* cbShortChords;  // hidden, without effect
  QCheckBox* cbLyricsFade;   // hidden, without effect
  QCheckBox* cbLatency;      // hidden, without effect
  // The view.
  TKaraokeView* layBotton;

  const TEngine& engine_;
  IKaraokeHost& host_;
  TMyFontDialog& fontDialog_;
  TfLyrics2* secondary_ = nullptr;
  QVBoxLayout* ownLayout_;
  std::vector<TBkgImage> bkgImages_;
  // MP3 lyrics: the syllable of each tag entry, -1 for an empty entry (empty for MIDI lyrics).
  std::vector<int> mp3Syllables_;
  bool mp3Lyrics_ = false;
  bool autoFontSize_ = true;
};

}  // namespace sv
