/*
 * Stores the full text and suffix apart and sets the label's visible text from them, again on each
 * resize. sizeHint measures the full text, so a text already cut does not shrink the room asked
 * for.
 */
#include "browser/elided_label.h"

#include <QResizeEvent>

namespace sv {

void TElidedLabel::SetFullText(const QString& text, const QString& suffix) {
  full_ = text;
  suffix_ = suffix;
  Elide();
}

QSize TElidedLabel::sizeHint() const {
  const QSize hint = QLabel::sizeHint();
  // What the label needs around its text, such as margins.
  const int extra = hint.width() - fontMetrics().horizontalAdvance(text());
  return {fontMetrics().horizontalAdvance(FullText()) + std::max(extra, 0), hint.height()};
}

QSize TElidedLabel::minimumSizeHint() const {
  const QSize hint = QLabel::minimumSizeHint();
  return {std::min(hint.width(), fontMetrics().horizontalAdvance(QString(8, 'x'))), hint.height()};
}

void TElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  laidOut_ = true;
  Elide();
}

void TElidedLabel::Elide() {
  const QFontMetrics fm = fontMetrics();
  const int room = contentsRect().width() - 2 * margin() - std::max(indent(), 0);
  const QString whole = full_ + suffix_;
  // Until a layout has given the label its room, there is nothing to cut it to.
  if (!laidOut_ || fm.horizontalAdvance(whole) <= room) {
    setText(whole);
    setToolTip(QString());
    return;
  }
  // The suffix's width is set aside first: room 100 and suffix 15 leave 85 for the name.
  setText(fm.elidedText(full_, Qt::ElideRight, std::max(room - fm.horizontalAdvance(suffix_), 0)) + suffix_);
  setToolTip(whole);
}

}  // namespace sv
