/*
 * Paints a knob entirely from two stored values, the angle and the glow. The setters only store
 * and ask for a repaint; paintEvent then draws from back to front: glow, dial, scale, travelled
 * arc and pointer. Angles grow clockwise from the start, whereas Qt counts them counterclockwise,
 * so they are subtracted or negated.
 */
#include "app/knob_widget.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "app/effect_knobs.h"
#include "program/program_icons.h"

namespace sv {
namespace {
constexpr double kStartDegrees = 225;  // angle 0 points to the lower left
constexpr double kDial = 32;
}  // namespace

TEffectKnob::TEffectKnob(QWidget* parent) : QWidget(parent) {
  setFixedSize(kSize, kSize);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TEffectKnob::SetAngle(double degrees) {
  // The painting relies on this range: a larger angle would draw the gold arc past the end of the
  // scale.
  angle_ = std::clamp(degrees, 0.0, kKnobMaxAngle);
  update();
}

void TEffectKnob::SetGlow(bool on) {
  glow_ = on;
  update();
}

void TEffectKnob::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(width() / 2.0, height() / 2.0);
  const QRectF dial(c.x() - kDial / 2, c.y() - kDial / 2, kDial, kDial);
  if (glow_) {
    // The radius is 20 pixels and the fade starts at 0.7 of it, 14 pixels out. The dial drawn
    // later covers the first 16, so only the fading rim shows.
    QRadialGradient g(c, kSize / 2.0);
    g.setColorAt(0.7, QColor(0xff, 0xd7, 0x00, 150));
    g.setColorAt(1.0, QColor(0xff, 0xd7, 0x00, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, kSize / 2.0, kSize / 2.0);
  }
  QRadialGradient body(c - QPointF(5, 6), kDial * 0.75);
  body.setColorAt(0, QColor(0x70, 0x78, 0x7c));
  body.setColorAt(1, QColor(0x1c, 0x20, 0x22));
  p.setBrush(body);
  p.setPen(QPen(QColor(0x5f, 0x9e, 0xa0), 1.2));
  p.drawEllipse(dial);

  // The scale's whole travel, then the part turned so far.
  const QRectF arc = dial.adjusted(3, 3, -3, -3);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x10, 0x10, 0x10), 2.5, Qt::SolidLine, Qt::FlatCap));
  // drawArc takes sixteenths of a degree, and a negative span runs clockwise: 225 degrees become
  // 3600, a travel of 270 becomes -4320.
  p.drawArc(arc, static_cast<int>(kStartDegrees * 16), static_cast<int>(-kKnobMaxAngle * 16));
  p.setPen(QPen(kGold, 2.5, Qt::SolidLine, Qt::FlatCap));
  p.drawArc(arc, static_cast<int>(kStartDegrees * 16), static_cast<int>(-angle_ * 16));

  // Angle 135 gives 90 degrees, so the tip lies 10 pixels straight above the centre. The sine is
  // negated because y grows downwards on the screen.
  const double rad = (kStartDegrees - angle_) * M_PI / 180;
  const QPointF tip = c + QPointF(std::cos(rad), -std::sin(rad)) * (kDial / 2 - 6);
  p.setPen(QPen(QColor(0xf0, 0xf0, 0xf0), 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, tip);
}

}  // namespace sv
