/*
 * Draws the LED meter, the volume fader and the plain slider look that the fader uses. A meter's
 * setters change its level, hold counters or dark flag and then call UpdateIfChanged, which
 * compares the look due now with the one last painted and asks for a repaint only when they
 * differ. Its paintEvent stores that look and copies each LED from a prepared pixmap at the
 * opacity of its step. The fader keeps no value of its own: it sends mouse positions out as
 * signals and draws the knob where SetKnobY last put it.
 */
#include "app/meter_widgets.h"

#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "program/program_icons.h"
#include "program/program_state.h"

namespace sv {

TLedMeter::TLedMeter(double pitch, double ledHeight, QWidget* parent)
    : QWidget(parent), pitch_(pitch), ledHeight_(ledHeight) {
  // 1 is the resting value, so unlit LEDs are faintly visible from the start; 0 would leave them
  // out of the painting.
  holds_.fill(1);
  setAttribute(Qt::WA_OpaquePaintEvent);  // it fills itself: nothing under it is painted first
}

void TLedMeter::SetLevel(float peak16) {
  level_ = peak16;
  // Lit LEDs hold from now on, whether or not a paint comes before the next fade step; a dark
  // meter lights none.
  if (dark_) return UpdateIfChanged();
  const double level = MeterLevelOf(level_, VolumeDbScale);
  // A positive LedStep overrides the step that belongs to the scale. Look makes the same choice,
  // and the two must agree, or LEDs would hold that were never shown lit.
  const double step = LedStep > 0 ? LedStep : LedStepFor(VolumeDbScale);
  for (int i = 0; i < kLedCount; ++i)
    if (LedLit(i, level, step)) holds_[i] = 5;
  UpdateIfChanged();
}

void TLedMeter::FadeStep() {
  // A lit LED's counter runs 5, 4, 3, 2, 1 and stays at 1. A counter of 0 becomes 1 here, so LEDs
  // hidden by ResetHolds(0) return dimly at the next step.
  for (auto& h : holds_) h = h > 1 ? static_cast<uint8_t>(h - 1) : uint8_t{1};
  UpdateIfChanged();
}

void TLedMeter::ResetHolds(uint8_t v) {
  holds_.fill(v);
  UpdateIfChanged();
}

void TLedMeter::SetDark(bool dark) {
  dark_ = dark;
  UpdateIfChanged();
}

TLedMeter::TLook TLedMeter::Look() const {
  TLook look{};
  // The element after the last LED carries the dark flag, so a dark meter never compares equal to
  // one whose LEDs are merely all at 0.
  look[kLedCount] = dark_ ? 1 : 0;
  if (dark_) return look;
  const double level = MeterLevelOf(level_, VolumeDbScale);
  const double step = LedStep > 0 ? LedStep : LedStepFor(VolumeDbScale);
  for (int i = 0; i < kLedCount; ++i) look[i] = LedLit(i, level, step) ? 5 : std::min<uint8_t>(holds_[i], 5);
  return look;
}

void TLedMeter::UpdateIfChanged() {
  // Before the first paint shown_ is only zeros and says nothing about the screen, hence the test
  // of painted_.
  if (!painted_ || Look() != shown_) update();
}

// The pixmap is sized in device pixels, but with the ratio set the painter works in widget
// coordinates, the same ones paintEvent uses.
void TLedMeter::RenderLeds(const QSize& pixels, double ratio) {
  leds_ = QPixmap(pixels);
  leds_.setDevicePixelRatio(ratio);
  leds_.fill(Qt::transparent);
  QPainter p(&leds_);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const double h = height();
  for (int i = 0; i < kLedCount; ++i) {
    p.setBrush(i <= 26 ? QColor(0x7c, 0xfc, 0x00) : i <= 30 ? QColor(0xff, 0xd7, 0x00) : QColor(0xff, 0x00, 0x00));
    // LED 0 ends one unit above the widget's lower edge, and each further LED sits one pitch
    // higher.
    const double bottom = h - pitch_ * i - 1;
    p.drawRoundedRect(QRectF(2, bottom - ledHeight_, 14, ledHeight_), 1, 1);
  }
}

void TLedMeter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x33, 0x33, 0x1a));  // dark olive
  // Stored before the dark return, so that a dark meter too is remembered as painted and the next
  // change is noticed.
  shown_ = Look();
  painted_ = true;
  if (dark_) return;
  const double ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  // The ratio is tested besides the size, because a window moved to another screen can need its
  // LEDs drawn at another density.
  if (leds_.size() != pixels || leds_.devicePixelRatio() != ratio) RenderLeds(pixels, ratio);
  const double h = height();
  for (int i = 0; i < kLedCount; ++i) {
    if (shown_[i] == 5) holds_[i] = 5;  // lit (the scale may have changed since the level came)
    if (shown_[i] == 0) continue;
    // Steps 1 to 5 give opacities 0.2 to 1.0.
    p.setOpacity(std::min(shown_[i] * 0.2, 1.0));
    // The LED's own rows of the drawing made for this size, split from its neighbours' in the
    // middle of the gap: its antialiased edges stay as they were drawn.
    const double bottom = h - pitch_ * i - 1, half = (pitch_ - ledHeight_) / 2;
    // Both edges are rounded to whole device pixels, and one LED's top is the next one's bottom.
    // With h 100, pitch 5 and LED height 3, half is 1: LED 0 spans 95 to 99 + 1, and LED 1 ends at
    // 94 + 1 = 95.
    const double top = std::round((bottom - ledHeight_ - half) * ratio) / ratio;
    const QRectF box(2, top, 14, std::round((bottom + half) * ratio) / ratio - top);
    // The source rectangle counts in the pixmap's own pixels, hence the factor ratio; the target
    // stays in widget coordinates.
    p.drawPixmap(box, leds_, QRectF(box.topLeft() * ratio, box.size() * ratio));
  }
}

TVolumeFader::TVolumeFader(QWidget* parent) : QWidget(parent) {
  setFixedSize(kWidth, kHeight);
  setMouseTracking(false);
}

void TVolumeFader::SetDbScale(bool db) {
  db_ = db;
  update();
}

void TVolumeFader::SetKnobY(int y) {
  knobY_ = y;
  update();
}

void TVolumeFader::SetGlow(bool on) {
  glow_ = on;
  update();
}

namespace {

struct TMark {
  int lin, db;
  const char* linText;
  const char* dbText;
};
// The rule's marks: linear y, dB y and the labels of the labelled ones.
constexpr TMark kMarks[] = {{8, 8, "2.0", "6"},    {30, 28, nullptr, nullptr},  {53, 50, "1.5", "-6"},
                            {76, 69, nullptr, nullptr}, {98, 90, "1.0", "-18"}, {121, 108, nullptr, nullptr},
                            {142, 129, "0.5", "-30"}, {166, 149, nullptr, nullptr}, {188, 188, "0", "-48"}};
// The knob, 16 wide, covers x 37 to 53 around the slot, within the widget's width of 54.
constexpr int kSlotX = 45;

}  // namespace

void TVolumeFader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = font();
  f.setPixelSize(9);
  p.setFont(f);
  const QColor markColour(0xc8, 0xd0, 0xd0);
  for (const TMark& m : kMarks) {
    const int y = db_ ? m.db : m.lin;
    p.setPen(QPen(markColour, 1));
    // The added 0.5 centres the one-pixel line on a pixel row, so antialiasing doesn't smear it
    // over two.
    p.drawLine(QPointF(20, y + 0.5), QPointF(38, y + 0.5));
    if (const char* t = db_ ? m.dbText : m.linText)
      p.drawText(QRectF(0, y - 6, 19, 12), Qt::AlignRight | Qt::AlignVCenter, t);
  }
  if (db_) {
    p.drawLine(QPointF(20, 168.5), QPointF(38, 168.5));  // the -48 dB line
    // The label column is 19 pixels: a wider "0 dB" is narrowed to it rather than cut off.
    const QString zero = "0 dB";
    const double width = QFontMetricsF(f).horizontalAdvance(zero);
    // The rectangle is as wide as the text, so scaling brings its right edge to x 19, where the
    // other labels end: width 25 gives 19 / 25 = 0.76. The restore keeps the slider below from
    // being narrowed too.
    p.save();
    if (width > 19) p.scale(19 / width, 1);
    p.drawText(QRectF(0, 16, std::max(19.0, width), 12), Qt::AlignRight | Qt::AlignVCenter, zero);
    p.restore();
  }
  // The gold bar from the knob down.
  PaintSlider(p, {kSlotX, kFaderTop, kFaderBottom, static_cast<double>(knobY_), kFaderBottom, 16}, glow_, true);
}

// Paints from back to front: slot, gold bar, glow, knob. The knob hides the bar's start, and
// BarEnd may lie on either side of KnobY.
void PaintSlider(QPainter& p, const TSliderLook& s, bool glow, bool enabled) {
  p.setPen(QPen(QColor(0x10, 0x10, 0x10), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(s.X, s.Top), QPointF(s.X, s.Bottom));
  p.setPen(QPen(kGold, 3, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(s.X, s.KnobY), QPointF(s.X, s.BarEnd));
  const QRectF knob(s.X - s.KnobWidth / 2, s.KnobY - 6, s.KnobWidth, 12);
  if (glow) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd7, 0x00, 90));
    p.drawRoundedRect(knob.adjusted(-3, -3, 3, 3), 5, 5);
  }
  QLinearGradient g(knob.topLeft(), knob.bottomLeft());
  g.setColorAt(0, enabled ? QColor(0xe8, 0xe8, 0xe8) : QColor(0x90, 0x90, 0x90));
  g.setColorAt(1, QColor(0x80, 0x80, 0x80));
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
  p.setBrush(g);
  p.drawRoundedRect(knob, 3, 3);
  p.drawLine(QPointF(knob.left() + 2, s.KnobY + 0.5), QPointF(knob.right() - 2, s.KnobY + 0.5));
}

void TVolumeFader::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  setCursor(Qt::SizeVerCursor);
  emit pressedAt(static_cast<int>(event->position().y()));
}

void TVolumeFader::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_) emit movedTo(static_cast<int>(event->position().y()));
}

void TVolumeFader::mouseReleaseEvent(QMouseEvent*) {
  pressed_ = false;
  unsetCursor();
  emit released();
}

// Leaving ends a drag as a mouse up does; with pressed_ cleared, moves send no movedTo until the
// next press.
void TVolumeFader::leaveEvent(QEvent*) {
  if (!pressed_) return;
  pressed_ = false;
  unsetCursor();
  emit released();
}

}  // namespace sv
