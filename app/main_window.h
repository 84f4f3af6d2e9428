#pragma once
// TfSVMainWin2: the main window. Its top area holds the master controls, the song's name, the
// default SoundFont, the transport and the song overview; below it the tab stack, whose pages the
// side buttons open (each page grows the window to its height).
//
// Its life cycle (creation, first show, the main timer's deferred start, closing) lives in
// main_window_lifecycle.cpp; the layout and the side buttons here.
#include <QMainWindow>
#include <array>
#include <memory>
#include <string>

#include "app/main_arrangement_settings.h"
#include "app/main_settings.h"
#include "app/main_window_env.h"
#include "app/startup_soundfonts.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class QToolButton;

namespace sv {

class TfAbout;

// The pages of the tab stack, as the settings number them.
enum TMainTab : int {
  kTabFiles = 0,
  kTabMainEffects = 1,
  kTabMidiChannels = 2,
  kTabAudioFile = 3,
  kTabSFVX = 4,
  kTabLyrics = 5,
  kTabOptions = 6,
  kTabCount = 7,
};

class TfSVMainWin2 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfSVMainWin2(TMainWindowEnv env, QWidget* parent = nullptr);
  ~TfSVMainWin2() override;

  // Creation: folders, SoundFonts, settings, engine values. Afterwards Terminated() tells whether
  // the program ends without showing the window (another instance, no SoundFont).
  void FormCreate();
  bool Terminated() const { return terminated_; }
  // The about box, created after the main window (the main block's order).
  void CreateForms();
  TfAbout* About() const { return about_.get(); }

  // The one-shot main timer: tag 1 moves on after a song, tag 2 is the deferred start, any other
  // tag takes the overview snapshot. The handler may be called directly.
  QTimer* MainTimer1;
  int MainTimerTag = 0;
  void MainTimer1Timer();

  // Side buttons: at most one pressed; the pressed one's page shows.
  void UpdateButtons(QToolButton* aButton);
  void SideButtonClick(QToolButton* button);
  QToolButton* SideButtonOfTab(int tab) const;
  // The tab whose button is pressed, -1 when none.
  int ActiveTab() const;

  // Lets the user choose a SoundFont file; the loaded SoundFont or nullptr.
  TSf2Riff* OpenSf2Dlg(std::string& currSF2, bool setDef);
  // Opens a MIDI song or arrangement into MidiIO.
  void ReadMidiFile(const std::string& fileName);
  // Saves the arrangement under its name; false when it was not saved.
  bool SaveArrExecute();
  // Section "Main Effects" onto the master bus.
  void LoadMainEffectSettings();
  void SelectLanguage(int index);
  void UpdateStrings();
  // Shows the song's name (or NoFileText) in the file label.
  void ShowFileName();

  IArrangementSettings& ArrangementSettings() { return arrSettings_; }
  const TMainWindowEnv& Env() const { return env_; }
  TMainSettings Settings;  // the stored values as read, written back at closing

  QWidget* layTop;
  QWidget* layMasterControls;
  QWidget* layTransport;
  QWidget* layOverview;
  QLabel* laFileName;
  QPushButton* btnChooseSF2;
  QPushButton* btnExit;
  QStackedWidget* TabControl1;
  std::array<QWidget*, kTabCount> Tabs{};
  QToolButton* btnOptions1;
  QToolButton* btnPlaylist;
  QToolButton* btnChnlCtrl;
  QToolButton* btnEffects;
  QToolButton* btnAudioFile;
  QToolButton* btnSFVX;
  QToolButton* btnLyrics;
  QToolButton* btnTracksList;
  QSystemTrayIcon* TrayIcon;
  bool TrayIconAdded = false;
  QString NoFileText;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildLayout();
  QToolButton* AddSideButton(QWidget* parent, const char* name, int tab, int extraHeight, int altKey);
  void RetranslateUi();
  void UpdateMinimumSize();

  // Creation, in its three guarded stretches.
  void CreateFoldersAndSoundFonts();
  void ReadStartupSettings();
  void CreateSoundFontListAndEngine();
  bool ChooseDefaultSoundFont(bool& asked);
  bool TakeDefaultSoundFont(const std::string& path);
  void ReleaseSoundFonts();
  void FormShow();
  void DeferredStart();
  bool FormCloseQuery();
  void FormClose();
  void WriteSettings();
  void OpenDocument(const QUrl& url);
  void TrayIconActivated(int reason);

  TMainWindowEnv env_;
  TMainArrangementSettings arrSettings_;
  TLooseSoundFonts looseSoundFonts_;
  std::unique_ptr<TfAbout> about_;
  bool terminated_ = false;
  bool formShown_ = false;
  bool closing_ = false;
  bool closed_ = false;
  std::string altGMFile_;  // the alternative GM SoundFont's path
};

extern TfSVMainWin2* fSVMainWin2;

}  // namespace sv
