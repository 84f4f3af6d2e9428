/*
 * Draws the song overview with its position line, and a separate bar for the playback position.
 * TOverviewBox paints the song directly until TakeSnapshot stores the picture in a pixmap; from
 * then on paintEvent copies the pixmap and adds the line, until ShowPaintBox goes back. Both
 * widgets take positions as fractions and ask for a repaint only when the resulting pixel changes.
 */
#include "app/overview_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "browser/song_overview.h"
#include "program/engine_events.h"
#include "program/program_icons.h"
#include "program/program_state.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "synth/engine.h"

namespace sv {

namespace {
constexpr int kRetakeMs = 500;
}

TOverviewBox::TOverviewBox(TEngineEvents& events, const TBarGrid& grid, QWidget* parent)
    : QWidget(parent), engine_(events.Engine()), grid_(grid) {
  setObjectName("pbAllNotes");
  setMinimumHeight(48);
  setCursor(Qt::PointingHandCursor);
  retake_.setSingleShot(true);
  retake_.setInterval(kRetakeMs);
  connect(&retake_, &QTimer::timeout, this, [this] {
    if (snapshotShown_) TakeSnapshot();
  });
  connect(&events, &TEngineEvents::muteChanged, this, &TOverviewBox::MutesChanged);
}

// Restarting the single-shot timer joins quick changes into one retake, 500 ms after the last. If
// it fires after ShowPaintBox, nothing is taken.
void TOverviewBox::MutesChanged() {
  if (engine_.Playing)
    retake_.start();
  else
    update();
}

void TOverviewBox::PaintContent(QPainter& p) {
  if (engine_.MP3Loaded)
    PaintMP3Waveform(p, size(), engine_);
  else if (MidiIO)
    PaintSongOverview(p, size(), *MidiIO, grid_, engine_);
  else
    p.fillRect(rect().adjusted(2, 1, -2, -1), Qt::black);
}

void TOverviewBox::TakeSnapshot() {
  snapshot_ = QPixmap(size());
  // A new pixmap's content is undefined, so it is cleared before painting.
  snapshot_.fill(Qt::transparent);
  QPainter p(&snapshot_);
  PaintContent(p);
  snapshotShown_ = true;
  update();
}

void TOverviewBox::ShowPaintBox() {
  snapshotShown_ = false;
  update();
}

// With a width of 400, the fractions 0.25 and 0.251 both round to x = 100 and nothing is painted;
// 0.26 gives 104 and repaints two strips.
void TOverviewBox::SetPositionFraction(double f) {
  const int before = LineX();
  position_ = f;
  // Only the snapshot shows the line; only the strips it leaves and enters are painted again.
  const int after = LineX();
  if (!snapshotShown_ || after == before) return;
  update(LineRect(before));
  update(LineRect(after));
}

int TOverviewBox::LineX() const { return static_cast<int>(std::lround(position_ * width())); }

QRect TOverviewBox::LineRect(int x) const { return QRect(x - 2, 0, 5, height()); }

void TOverviewBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (snapshotShown_ && !snapshot_.isNull())
    p.drawPixmap(0, 0, snapshot_);
  else
    PaintContent(p);
  if (snapshotShown_) {
    const int x = LineX();
    p.setPen(QPen(kGold, 2));
    p.drawLine(QPointF(x, 0), QPointF(x, height() - 1));
  }
}

// The fraction is not clamped: without a snapshot, in a box 410 wide, x = 202 gives 200 / 400 =
// 0.5 and x = 0 gives -0.005. With a snapshot any button counts, without one just the left.
void TOverviewBox::mouseReleaseEvent(QMouseEvent* event) {
  const double x = event->position().x();
  if (snapshotShown_) {
    emit clicked((x - 2) / std::max(1, width()), true);
  } else if (event->button() == Qt::LeftButton) {
    emit clicked((x - 2) / std::max(1, width() - 10), false);
  }
}

TPositionSlide::TPositionSlide(QWidget* parent) : QWidget(parent) {
  setObjectName("PositionSlide");
  setFixedHeight(16);
}

void TPositionSlide::SetFraction(double f) {
  const int before = MarkX();
  fraction_ = f;
  if (MarkX() != before) update();
}

// Keeps 10 pixels free at both ends, matching the drawn line: at a width of 220, fractions 0 to 1
// map to 10 to 210.
int TPositionSlide::MarkX() const { return static_cast<int>(fraction_ * (width() - 20)) + 10; }

void TPositionSlide::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double mid = height() / 2.0;
  p.setPen(QPen(QColor(0x10, 0x10, 0x10), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10, mid), QPointF(width() - 10, mid));
  const int x = MarkX();
  p.setPen(QPen(kGold, 4, Qt::SolidLine, Qt::RoundCap));
  if (x > 10) p.drawLine(QPointF(10, mid), QPointF(x, mid));
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
  p.setBrush(QColor(0xe0, 0xe0, 0xe0));
  p.drawEllipse(QPointF(x, mid), 6, 6);
}

}  // namespace sv
