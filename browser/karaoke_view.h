#pragma once
// The lyrics view of a karaoke window (the primary window's layBotton, the second window's body):
// the chords bar above the scroll box whose paint box lies over the background picture, and the
// state the layout and the painting of that window use (syllables, font, colours, line height).
#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

#include "browser/karaoke_layout.h"
#include "browser/karaoke_settings.h"

class QLabel;
class QPainter;
class QScrollArea;

namespace sv {

QFont KaraokeQFont(const TKaraokeFont& font);
// The prefix of the font size hints of both windows, in the current language ("Font size = ").
QString FontSizeHint();

// Measures with the font's metrics (Qt point sizes; the height of "H" is the font's height).
class TQtLyricsMeasure : public ILyricsMeasure {
 public:
  void SetFont(const TKaraokeFont& font) override;
  double TextWidth(const std::string& text) override;
  double TextHeight() override;

 private:
  QFont font_;
};

// The paint box: its paint event asks the owner to paint.
class TLyricsPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit TLyricsPaintBox(QWidget* parent);
  std::function<void(QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TKaraokeView : public QWidget {
  Q_OBJECT

 public:
  explicit TKaraokeView(QWidget* parent = nullptr);

  TLyricsArray LyricsList;
  float LTextHeight = 16;
  TKaraokeFont Font;
  TKaraokeColors Colors;

  // A background picture: a missing file (or none) hides imBackground; a JPEG, PNG or SVG file is
  // shown stretched over the area, or the user is told "Could not open image" and nothing changes.
  enum class TPicture { None, Failed, Shown };
  TPicture OpenPicture(const std::string& file);
  // The paint box's height for the laid-out lines (at least the visible height).
  void SetBoxHeight(float height);
  void ScrollToTop();
  // Scrolls vertically to y (the horizontal position stays).
  void ScrollTo(int y);
  void SetChordTexts(const QString& chord, const QString& coming);
  QString ChordText() const;   // the current chord
  QString ComingText() const;  // the coming chords
  // The chords bar above the lyrics.
  bool ChordsShown() const;
  void ShowChords(bool on);
  // A solid colour in place of the picture.
  void HidePicture();
  // The paint box: who paints it, its width (the lines' room), a repaint.
  void SetPainter(std::function<void(QPainter&)> paint);
  int BoxWidth() const;
  void Repaint();
  // Marks syllable i sung: scrolls to it when it lies below the first line, repaints.
  void Sing(int i);
  // Paints the syllables; solid fills the box with the window colour first (no picture).
  void Paint(QPainter& painter, bool solid) const;

 signals:
  // The visible width of the paint box changed: the owner lays the lyrics out again.
  void resized();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* paChords;
  QLabel* laChord;   // the current chord
  QLabel* laChords;  // the coming chords
  QLabel* imBackground;
  QScrollArea* VertScrollBox1;
  TLyricsPaintBox* pbLyrics;
};

}  // namespace sv
