#pragma once
// A label for texts that may be longer than its room (song and file names, folder paths): the text
// is shown whole when it fits, else cut with an ellipsis, and then the hint holds the whole text.
// A suffix (a mark after a name) is never cut.
#include <QLabel>

namespace sv {

class TElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;

  void SetFullText(const QString& text, const QString& suffix = {});
  QString FullText() const { return full_ + suffix_; }
  // The whole text's room is asked for; a layout may give less, and the text is cut instead.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();

  QString full_, suffix_;
  bool laidOut_ = false;
};

}  // namespace sv
