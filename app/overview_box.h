#pragma once
// The song overview box of the main window (pbAllNotes): the MIDI song's notes or the MP3's
// waveform. While a song plays it shows a snapshot of itself (imAllNotes) with the position line
// over it, so that the notes are not painted again at every step. A muted channel's notes leave
// it: at once, or while playing with the next snapshot half a second later.
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace sv {

class TEngine;
class TEngineEvents;
struct TBarGrid;

class TOverviewBox : public QWidget {
  Q_OBJECT

 public:
  // The engine (its mutes and MP3 song), its changes and the song's bar grid outlive the box.
  TOverviewBox(TEngineEvents& events, const TBarGrid& grid, QWidget* parent = nullptr);

  // Paints the current song into the snapshot and shows the snapshot.
  void TakeSnapshot();
  // Back to painting the song itself (a snapshot still to come is not taken).
  void ShowPaintBox();
  bool ShowsSnapshot() const { return snapshotShown_; }
  const QPixmap& Snapshot() const { return snapshot_; }
  void SetPositionFraction(double f);
  double PositionFraction() const { return position_; }
  // Paints what the box shows into a painter of its size.
  void PaintContent(QPainter& p);

 signals:
  // A click: the fraction of the song, and whether the snapshot was shown.
  void clicked(double fraction, bool onSnapshot);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void MutesChanged();
  const TEngine& engine_;
  const TBarGrid& grid_;
  QTimer retake_;  // the snapshot again after mutes changed while playing
  int LineX() const;              // the position line's x, whole pixels
  QRect LineRect(int x) const;    // what a line at x covers (its pen is 2 wide, antialiased)
  QPixmap snapshot_;
  bool snapshotShown_ = false;
  double position_ = 0;
};

// The playback position: a slide line, the elapsed part in gold and a mark.
class TPositionSlide : public QWidget {
  Q_OBJECT

 public:
  explicit TPositionSlide(QWidget* parent = nullptr);
  void SetFraction(double f);  // 0 resets
  double Fraction() const { return fraction_; }
  int MarkX() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_ = 0;
};

}  // namespace sv
