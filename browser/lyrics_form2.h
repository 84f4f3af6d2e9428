#pragma once
// TfLyrics2 ("Karaoke"): the second karaoke window, meant for a second screen or full
// screen. It shows the primary window's syllables with its own colours, font, picture and chords
// bar; the primary window builds, lays out and paints them. Keeps section "Karaoke2".
#include <QWidget>
#include <cstdint>
#include <string>

#include "browser/karaoke_settings.h"
#include "browser/karaoke_view.h"

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace sv {

class TfLyrics;

class TfLyrics2 : public QWidget {
  Q_OBJECT

 public:
  // Attaches itself to the primary window and reads section "Karaoke2" (unless ReadSettings is
  // false); hidden until the user shows it.
  explicit TfLyrics2(TfLyrics& primary, QWidget* parent = nullptr);
  // Writes section "Karaoke2" to the program's settings.
  ~TfLyrics2() override;

  void OpenImage(const std::string& fn);
  void Clear();
  void Reset();
  void ShowAsFG(int CT);
  void colbBackgroundChange(uint32_t color);
  void colbForegroundChange(uint32_t color);
  void colbPaintboxChange(uint32_t color);
  void ChangeFont(const TKaraokeFont& font);
  void cbBkgImageChange(int BkgImg);
  void btnFullScreenClick();
  void btnExitFullScreenClick();
  void Button1Click();
  void Timer1Timer();
  void SetTitle(const QString& title);

  TKaraokeView& View() { return *view_; }
  // The font size follows the window's width (the font dialog's check box).
  bool AutoFontSize() const { return autoFontSize_; }
  void SetAutoFontSize(bool on) { autoFontSize_ = on; }
  std::string BkgImageFile;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  void FormCreate();
  void FormDestroy();
  void ApplyPositionSize(const std::string& text);
  void LyricIndex(int position);

  QWidget* StatusBar1;
  QToolButton* btnFullScreen;
  QToolButton* btnExitFullScreen;
  QPushButton* Button1;
  QLabel* laFontSize;
  QLabel* Text1;  // the song's title
  QTimer* Timer1;
  TfLyrics& primary_;
  TKaraokeView* view_;
  bool autoFontSize_ = true;
};

}  // namespace sv
