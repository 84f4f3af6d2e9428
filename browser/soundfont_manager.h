#pragma once
// TfRemoveSF2: the SoundFont manager. It lists every SoundFont of the list by its path; the user
// removes entries, expands or uninstalls packed SoundFonts again, picks the alternative GM
// SoundFont that fills in missing presets, and makes an entry the default by a double-click.
#include <QDialog>

#include "browser/soundfont_host.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace sv {

class TSf2Riff;
class TEngine;

// While a cache build or a download's install runs, the SoundFont commands (the manager's and the
// chooser's) are refused: the box says what runs. True when refused.
bool RefusedWhileSoundFontWorkRuns(const ISoundFontHost& host);

class TfRemoveSF2 : public QDialog {
  Q_OBJECT

 public:
  explicit TfRemoveSF2(ISoundFontHost& main, QWidget* parent = nullptr);

  // Enables the action buttons for the current item and names the alternative GM SoundFont.
  void UpdateRemoveButtons();
  // Loads the three texts the handlers show.
  static void UpdateStrings();

  void lbSoundFontsDblClick();
  void btnAllClick();
  void btnRemoveClick();
  void btnReinstallClick();
  void btnUninstallClick();
  void btnStandardClick();

  bool AllSelected = false;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FormShow();
  void RetranslateUi();
  // The path of the current item when it is selected, else "".
  std::string SelectedPath() const;
  // The group box: its caption text followed by the name of the alternative GM SoundFont.
  void ShowAlternative(const QString& none);
  // While a cache build or a download's install runs, the commands say the file is in use.
  bool RefusedWhileBusy();
  // Builds the packed SoundFont's cache with the manager's commands held.
  void BuildCache(TSf2Riff* sf);
  QListWidget* lbSoundFonts;
  QPushButton* btnRemove;
  QPushButton* btnReinstall;
  QPushButton* btnUninstall;
  QPushButton* btnAll;
  QPushButton* btnClose;
  QGroupBox* gbSTDSF2;
  QPushButton* btnStandard;
  QLabel* laStandard;
  ISoundFontHost& main_;
  TEngine& engine_;
};

}  // namespace sv
