#pragma once
// TfSoundFonts: the SoundFont chooser, the known SoundFonts plus an entry to open another file.
// It drops down under the button that opens it: the main window's menu button to choose the
// default SoundFont (modal), a channel strip's SoundFont button to choose that channel's. A choice
// closes it, as Esc does; so does "Open ...", whose file dialog follows.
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
  // Opens the chooser at a point: for a strip's channel (not modal) or as the default's drop-down.
  void ShowForChannel(int ch, const QPoint& topLeft);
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
