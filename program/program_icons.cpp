/*
 * Paints the pictures with QPainter, in sizes derived from the ones asked for. The painting
 * functions start from a transparent pixmap made by Blank. ProgramIcon and ProgramLogo share
 * PaintMark, while TransportIcon recolours the pictures of an icon handed to it, through
 * Silhouette. No picture is kept between calls, and QPixmap needs the GUI application to exist
 * first.
 */
#include "program/program_icons.h"

#include <QFont>
#include <algorithm>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace sv {
namespace {

// An eighth note on a round badge: the program's mark.
void PaintMark(QPainter& p, const QRectF& r) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(0x3a, 0x7b, 0xbf));
  g.setColorAt(1, QColor(0x1b, 0x2f, 0x5e));
  p.setPen(QPen(kGold, r.width() / 24));
  p.setBrush(g);
  // The stroke straddles the outline, so the inset keeps it within r: at width 48 the pen is 2
  // wide and its outer edge lies 1 inside.
  p.drawEllipse(r.adjusted(r.width() / 24, r.width() / 24, -r.width() / 24, -r.width() / 24));
  // The note is laid out in sixteenths of the width around the centre. At 64, u is 4: the head is
  // centred at (26, 44) and the stem runs from y 12 to 44, overlapping the head's right side.
  const double u = r.width() / 16;
  const QPointF c = r.center();
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  p.drawEllipse(QPointF(c.x() - 1.5 * u, c.y() + 3 * u), 2.2 * u, 1.6 * u);
  p.drawRect(QRectF(c.x() + 0.4 * u, c.y() - 5 * u, 0.9 * u, 8 * u));
  QPainterPath flag;
  flag.moveTo(c.x() + 1.3 * u, c.y() - 5 * u);
  flag.cubicTo(c.x() + 4 * u, c.y() - 3 * u, c.x() + 4.5 * u, c.y() - 1 * u, c.x() + 3 * u, c.y() + 0.5 * u);
  // Returns to the stem's right edge, 1.3 u from the centre; filling closes the path along the
  // stem.
  flag.cubicTo(c.x() + 3.5 * u, c.y() - 1.5 * u, c.x() + 2.5 * u, c.y() - 2.5 * u, c.x() + 1.3 * u, c.y() - 3 * u);
  p.drawPath(flag);
}

QPixmap Blank(int w, int h) {
  QPixmap pm(w, h);
  // A new pixmap's pixels are uninitialised, so they must be cleared before painting.
  pm.fill(Qt::transparent);
  return pm;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 64}) {
    QPixmap pm = Blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    PaintMark(p, QRectF(0, 0, size, size));
    icon.addPixmap(pm);
  }
  return icon;
}

QPixmap ProgramLogo(int width, int height) {
  QPixmap pm = Blank(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The mark stays round in an oblong: 200 x 100 gives a square of 90 at (55, 5).
  const double s = std::min(width, height) * 0.9;
  PaintMark(p, QRectF((width - s) / 2, (height - s) / 2, s, s));
  return pm;
}

QPixmap PartnerLogo(int width, int height) {
  QPixmap pm = Blank(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(1, 1, width - 2, height - 2);
  p.setPen(QPen(kGold, 1.5));
  p.setBrush(QColor(0x24, 0x3b, 0x3b));
  p.drawRoundedRect(r, 8, 8);
  // Three keys of a keyboard beside the words.
  const double kh = r.height() * 0.6, kw = kh / 3.2, top = r.top() + (r.height() - kh) / 2;
  for (int i = 0; i < 3; ++i) {
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + 10 + i * kw, top, kw, kh));
  }
  p.setBrush(Qt::black);
  // Black keys sit centred on the two borders between the white ones, so they are painted after
  // them.
  for (int i = 1; i < 3; ++i) p.drawRect(QRectF(r.left() + 10 + i * kw - kw / 3, top, kw * 2 / 3, kh * 0.6));
  // A strip as low as a text line holds the words on one line.
  const bool oneLine = width >= 4 * height;
  QFont f = p.font();
  f.setBold(true);
  // At least 1, as Qt refuses a pixel size of 0. A 200 x 40 strip gives 38 * 0.4, cut to 15.
  f.setPixelSize(std::max(1, static_cast<int>(r.height() * (oneLine ? 0.4 : 0.28))));
  p.setFont(f);
  p.setPen(kGold);
  // The words start 6 pixels after the last key and end 4 before the frame.
  p.drawText(QRectF(r.left() + 16 + 3 * kw, r.top(), r.width() - 20 - 3 * kw, r.height()),
             Qt::AlignVCenter | Qt::AlignLeft, oneLine ? "SoundFont Partner" : "SoundFont\nPartner");
  return pm;
}

QPixmap CircleSymbol(TCircleSymbol symbol, int size) {
  QPixmap pm = Blank(size, size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor fill = symbol == TCircleSymbol::Info    ? QColor(0x5f, 0x9e, 0xa0)
                      : symbol == TCircleSymbol::Error ? QColor(0xd0, 0x20, 0x20)
                                                       : QColor(0x80, 0x00, 0x80);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  p.setPen(QPen(kGold, size / 9.0, Qt::SolidLine, Qt::RoundCap));
  const QPointF c(size / 2.0, size / 2.0);
  const double a = size * 0.24;
  // The cross is two strokes, so it needs no font and returns before the text part.
  if (symbol == TCircleSymbol::Error) {
    p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
    p.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
    return pm;
  }
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(static_cast<int>(size * 0.62));
  p.setFont(f);
  p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, symbol == TCircleSymbol::Info ? "i" : "?");
  return pm;
}

namespace {

QPixmap Silhouette(const QPixmap& picture, const QColor& color) {
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  // SourceIn keeps the picture's alpha and replaces its colour, so soft edges survive; a
  // translucent colour multiplies in, 110 on a half-opaque pixel giving about 55.
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(image.rect(), color);
  p.end();
  return QPixmap::fromImage(image);
}

}  // namespace

QIcon TransportIcon(const QIcon& styleIcon, bool glowing) {
  QIcon icon;
  for (const int size : {16, 24, 32}) {
    const QPixmap picture = styleIcon.pixmap(size, size);
    icon.addPixmap(glowing ? Silhouette(picture, kGold) : picture, QIcon::Normal);
    // Without a pixmap for Disabled, Qt would derive a greyed one from Normal.
    icon.addPixmap(Silhouette(picture, QColor(200, 200, 200, 110)), QIcon::Disabled);
  }
  return icon;
}

}  // namespace sv
