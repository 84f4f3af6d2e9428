/*
 * Paints the transpose slider and reports the mouse as signals. SetValue is the one place that
 * moves the marker, and paintEvent draws the bar to wherever it stands. The mouse handlers leave
 * the marker alone: they emit positions, which PitchAtY can turn into semitones.
 */
#include "app/pitch_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "app/meter_widgets.h"
#include "common/rounding.h"

namespace sv {

namespace {
constexpr double kSlotX = 41;
}

// The result is not limited to the scale: y 91 gives 8 / 7.08 = 1, but y 0 gives 13. Truncation
// makes 0 cover almost 7.08 pixels on both sides of the centre.
int PitchAtY(double y) { return Truncate((kPitchCentreY - y) / kPitchPixelsPerSemitone); }

TPitchSlider::TPitchSlider(QWidget* parent) : QWidget(parent) {
  setFixedSize(kWidth, kHeight);
  // Without tracking, Qt sends moves only while a button is held, and movedTo could not report
  // hovering.
  setMouseTracking(true);
}

void TPitchSlider::SetValue(int semitones) {
  // Higher pitches lie further up, at a smaller y: +12 gives 99 - 84.96 = 14.04.
  markerY_ = kPitchCentreY - semitones * kPitchPixelsPerSemitone;
  update();
}

bool TPitchSlider::OverMarker(const QPointF& pos) const {
  return std::abs(pos.y() - markerY_) <= kMarkerHeight / 2.0 && std::abs(pos.x() - kSlotX) <= 10;
}

void TPitchSlider::SetGlow(bool on) {
  glow_ = on;
  update();
}

void TPitchSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = font();
  f.setPixelSize(9);
  p.setFont(f);
  const QColor mark(0xc8, 0xd0, 0xd0);
  for (int s = -12; s <= 12; ++s) {
    const double y = kPitchCentreY - s * kPitchPixelsPerSemitone;
    const bool labelled = s % 6 == 0;
    p.setPen(QPen(mark, labelled ? 1.2 : 0.6));
    p.drawLine(QPointF(labelled ? 23 : 26, y), QPointF(30, y));
    if (labelled)
      p.drawText(QRectF(0, y - 6, 21, 12), Qt::AlignRight | Qt::AlignVCenter, s > 0 ? QString("+%1").arg(s) : QString::number(s));
  }
  // The gold bar from the centre line to the marker.
  PaintSlider(p, {kSlotX, 13, 185, markerY_, kPitchCentreY, 20}, glow_, isEnabled());
}

void TPitchSlider::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  emit pressedAt(static_cast<int>(event->position().y()));
}

// A leave clears pressed_ just as a release does, so later moves count as hovering until the next
// press.
void TPitchSlider::mouseMoveEvent(QMouseEvent* event) { emit movedTo(event->position().toPoint(), pressed_); }

void TPitchSlider::mouseReleaseEvent(QMouseEvent*) {
  pressed_ = false;
  emit releasedOrLeft();
}

void TPitchSlider::leaveEvent(QEvent*) {
  pressed_ = false;
  emit releasedOrLeft();
}

}  // namespace sv
