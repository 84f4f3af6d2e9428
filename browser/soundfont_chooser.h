#pragma once
// TfSoundFonts: the SoundFont chooser, the known SoundFonts plus an entry to open another file.
// As a drop-down under the main window's menu button it chooses the default SoundFont; from a
// channel strip it chooses that channel's SoundFont and stays open for the next choice.
#include <QDialog>

#include "browser/soundfont_host.h"

class QListWidget;

namespace sv {

class TEngine;

// The chooser's height: items of itemHeight under the caption, within the screen below its top.
int SoundFontChooserHeight(int items, int itemHeight, int captionHeight, int top, int screenHeight);

class TfSoundFonts : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kItemHeight = 20;

  explicit TfSoundFonts(ISoundFontHost& main, QWidget* parent = nullptr);

  int chnl = -1;  // -1: the default SoundFont, else the channel
  // Refills the list and sizes the window; called before it shows.
  void SetHeight();
  // Opens the chooser for a strip's channel (not modal) or as the default's drop-down at a point.
  void ShowForChannel(int ch);
  void ShowAsMenu(const QPoint& topLeft);
  void ApplySoundFontChoice();
  // The chooser was last opened as the default's drop-down (not for a channel).
  bool AsMenu() const { return asMenu_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void lbSFontsClick();
  void RetranslateUi();
  QListWidget* lbSFonts;
  ISoundFontHost& main_;
  TEngine& engine_;
  bool asMenu_ = false;
};

}  // namespace sv
