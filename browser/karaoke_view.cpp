/*
 * Builds the lyrics area of a karaoke window and keeps it sized, scrolled and painted. The chords
 * bar sits on top; below it a picture label and a transparent scroll box share one grid cell.
 * Viewport resizes pass through eventFilter, which fits the paint box and emits resized so that
 * the owner can lay the lines out again and report their height through SetBoxHeight. Painting
 * goes from the paint box's event to the function given to SetPainter; Paint draws LyricsList
 * there, in colours chosen by the marks that Sing sets.
 */
#include "browser/karaoke_view.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "common/file_names.h"
#include "common/rounding.h"
#include "common/user_dialogs.h"
#include "program/startup_soundfonts.h"

namespace sv {
namespace {

QLabel* ChordLabel(QWidget* parent, const char* name, const char* color) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  // Plain text shows a chord name as it stands, even if it holds characters that would pass for
  // markup.
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setPointSizeF(18);
  l->setFont(f);
  l->setStyleSheet(QString("color: %1").arg(color));
  return l;
}

}  // namespace

QFont KaraokeQFont(const TKaraokeFont& font) {
  QFont f(QString::fromStdString(font.Name));
  // Qt refuses a point size of zero or less, so a size of 0 or -3 becomes 1.
  f.setPointSizeF(std::max(1.0f, font.Size));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  return f;
}

QString FontSizeHint() {
  //% "Font size"
  return qtTrId("Font_size") + " = ";
}

// Call this before measuring, or the default font is measured. Paint builds its font with
// KaraokeQFont too, so the widths measured for the layout match the painted ones.
void TQtLyricsMeasure::SetFont(const TKaraokeFont& font) { font_ = KaraokeQFont(font); }

double TQtLyricsMeasure::TextWidth(const std::string& text) {
  return QFontMetricsF(font_).horizontalAdvance(QString::fromStdString(text));
}

double TQtLyricsMeasure::TextHeight() { return QFontMetricsF(font_).height(); }

TLyricsPaintBox::TLyricsPaintBox(QWidget* parent) : QWidget(parent) { setObjectName("pbLyrics"); }

void TLyricsPaintBox::paintEvent(QPaintEvent*) {
  // Until SetPainter has run there is nothing to call, and invoking an empty std::function would
  // throw.
  if (!OnPaint) return;
  QPainter painter(this);
  OnPaint(painter);
}

TKaraokeView::TKaraokeView(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  paChords = new QWidget(this);
  paChords->setObjectName("paChords");
  auto* chords = new QHBoxLayout(paChords);
  chords->setContentsMargins(8, 2, 8, 2);
  chords->setSpacing(12);
  auto* caption = new QLabel(paChords);
  caption->setObjectName("laChordsCaption");
  //% "Chords:"
  caption->setText(qtTrId("TfLyrics.laChordsCaption"));
  laChord = ChordLabel(paChords, "laChord", "coral");
  laChords = ChordLabel(paChords, "laChords", "peru");
  // The fixed minimum keeps the coming chords in place while the current chord changes between
  // short and long names.
  laChord->setMinimumWidth(90);
  // Ignoring the text's width lets a long row of coming chords be cut off instead of forcing the
  // window wider.
  laChords->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  chords->addWidget(caption);
  chords->addWidget(laChord);
  chords->addWidget(laChords, 1);
  column->addWidget(paChords);

  // The picture fills the area behind the transparent scroll box; the paint box scrolls over it.
  auto* area = new QWidget(this);
  auto* stack = new QGridLayout(area);
  stack->setContentsMargins(0, 0, 0, 0);
  imBackground = new QLabel(area);
  imBackground->setObjectName("imBackground");
  imBackground->setScaledContents(true);
  // A label normally asks for its pixmap's size. Ignored here, so a large picture can't push the
  // window apart; it is scaled to the cell instead.
  imBackground->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  imBackground->setMinimumSize(1, 1);
  imBackground->hide();
  VertScrollBox1 = new QScrollArea(area);
  VertScrollBox1->setObjectName("VertScrollBox1");
  VertScrollBox1->setFrameShape(QFrame::NoFrame);
  VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Scrolled by the singing and the wheel: a bar that comes and goes would change the width the
  // lines are fitted to while they are laid out.
  VertScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  VertScrollBox1->setStyleSheet("QScrollArea { background: transparent; }");
  VertScrollBox1->viewport()->setAutoFillBackground(false);
  VertScrollBox1->viewport()->installEventFilter(this);
  pbLyrics = new TLyricsPaintBox(VertScrollBox1);
  pbLyrics->resize(400, 200);
  VertScrollBox1->setWidget(pbLyrics);
  // The scroll box fills the widget it takes with the window's grey: the picture must show through.
  pbLyrics->setAutoFillBackground(false);
  // The scroll area must leave the paint box's size alone, because eventFilter and SetBoxHeight
  // set it.
  VertScrollBox1->setWidgetResizable(false);
  stack->addWidget(imBackground, 0, 0);
  stack->addWidget(VertScrollBox1, 0, 0);
  VertScrollBox1->raise();
  column->addWidget(area, 1);
}

bool TKaraokeView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == VertScrollBox1->viewport() && event->type() == QEvent::Resize) {
    const QSize viewport = VertScrollBox1->viewport()->size();
    // The width has to equal the viewport's, the height only has to reach it. A 400 x 900 box in a
    // viewport that becomes 500 x 300 turns into 500 x 900 and resized goes out; a viewport of 400
    // x 300 changes nothing. Growth in height alone also emits resized.
    if (pbLyrics->width() != viewport.width() || pbLyrics->height() < viewport.height()) {
      pbLyrics->resize(viewport.width(), std::max(pbLyrics->height(), viewport.height()));
      emit resized();
    }
  }
  // The event is only observed: the base class returns false, so the viewport still handles its
  // own resize.
  return QWidget::eventFilter(watched, event);
}

TKaraokeView::TPicture TKaraokeView::OpenPicture(const std::string& file) {
  if (file.empty() || !IsExistingFile(file)) {
    imBackground->hide();
    pbLyrics->update();
    return TPicture::None;
  }
  QImageReader reader(QString::fromStdString(file));
  // Turns a photo upright according to the orientation stored in it; like the scaled size, it must
  // be set before read().
  reader.setAutoTransform(true);
  // A drawing has no pixels of its own: drawn as large as the screen, it stays sharp when stretched.
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr && LowerFileExt(file) == ".svg")
    reader.setScaledSize(screen->size());
  const QImage image = reader.read();
  if (image.isNull()) {
    //% "Could not open image"
    ShowInfoBox(qtTrId("TfLyrics.ImageError").toStdString(), false);
    return TPicture::Failed;
  }
  imBackground->setPixmap(QPixmap::fromImage(image));
  imBackground->show();
  pbLyrics->update();
  return TPicture::Shown;
}

void TKaraokeView::SetBoxHeight(float height) {
  // Rounding up keeps a fraction of the last line from being cut: 300.2 gives 301. In a viewport
  // 480 high the box still gets 480, so it covers the visible area.
  const int h = static_cast<int>(std::ceil(height));
  pbLyrics->resize(VertScrollBox1->viewport()->width(), std::max(h, VertScrollBox1->viewport()->height()));
  pbLyrics->update();
}

void TKaraokeView::ScrollToTop() { VertScrollBox1->verticalScrollBar()->setValue(0); }

// The hidden bar still scrolls, and it limits y to its range. That range follows the paint box's
// height, so SetBoxHeight has to come before a scroll into newly laid-out lines.
void TKaraokeView::ScrollTo(int y) { VertScrollBox1->verticalScrollBar()->setValue(y); }

void TKaraokeView::SetChordTexts(const QString& chord, const QString& coming) {
  laChord->setText(chord);
  laChords->setText(coming);
}

QString TKaraokeView::ChordText() const { return laChord->text(); }

QString TKaraokeView::ComingText() const { return laChords->text(); }

// isHidden tells whether the bar itself was switched off; isVisible would also be false while the
// window is not on screen.
bool TKaraokeView::ChordsShown() const { return !paChords->isHidden(); }

void TKaraokeView::ShowChords(bool on) { paChords->setVisible(on); }

void TKaraokeView::HidePicture() { imBackground->hide(); }

void TKaraokeView::SetPainter(std::function<void(QPainter&)> paint) { pbLyrics->OnPaint = std::move(paint); }

int TKaraokeView::BoxWidth() const { return pbLyrics->width(); }

void TKaraokeView::Repaint() { pbLyrics->update(); }

// i must be a valid index into LyricsList; it is not checked here.
void TKaraokeView::Sing(int i) {
  TLyrics& s = LyricsList[static_cast<size_t>(i)];
  s.fg = true;
  // Leaves one line of context above the sung one: with a line height of 16, a syllable at y 48
  // scrolls to 32. At y 16 or less the view stays where it is.
  if (s.post.y - LTextHeight > 0) ScrollTo(RoundHalfEven(s.post.y - LTextHeight));
  pbLyrics->update();
}

// With no syllables nothing is drawn, not even the solid colour. Without solid the box is left
// unfilled, so the picture behind it shows through.
void TKaraokeView::Paint(QPainter& painter, bool solid) const {
  if (LyricsList.empty()) return;
  if (solid) painter.fillRect(pbLyrics->rect(), QColor::fromRgba(Colors.Paintbox));
  const QFont font = KaraokeQFont(Font);
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const TLyrics& s : LyricsList) {
    // Colors.Background is the text colour of syllables not yet sung; the window's own colour is
    // Colors.Paintbox.
    painter.setPen(QColor::fromRgba(s.fg ? Colors.Foreground : Colors.Background));
    const QString text = QString::fromStdString(PaintedText(s));
    const QRectF box(s.post.x, s.post.y, metrics.horizontalAdvance(text), metrics.height());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
  }
}

}  // namespace sv
