#pragma once
// TPitchSlider: the transpose slider of the channel effects window, painted: a scale of -12..+12
// semitones around the centre line (y 99, 7.08 pixels a semitone), the gold bar from the centre
// line to the marker, and the marker with its glow. It reports the mouse; the window decides.
#include <QWidget>

namespace sv {

// The slider's geometry: the centre line and the pixels of one semitone.
constexpr int kPitchCentreY = 99;
constexpr double kPitchPixelsPerSemitone = 7.08;
// The semitones of a pointer at y: (99 - y) / 7.08, truncated toward zero.
int PitchAtY(double y);

class TPitchSlider : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 57, kHeight = 201, kMarkerHeight = 12;
  explicit TPitchSlider(QWidget* parent = nullptr);

  // Places the marker and the bar for a transposition.
  void SetValue(int semitones);
  double MarkerY() const { return markerY_; }
  bool OverMarker(const QPointF& pos) const;
  void SetGlow(bool on);
  bool Glow() const { return glow_; }

 signals:
  void pressedAt(int y);
  void movedTo(QPoint pos, bool pressed);
  void releasedOrLeft();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  double markerY_ = kPitchCentreY;
  bool glow_ = false;
  bool pressed_ = false;
};

}  // namespace sv
