#include "program/info_form.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "program/program_icons.h"
#include "program/queued_call.h"

namespace sv {

namespace {

constexpr int kButtonWidth = 80, kButtonHeight = 28, kButtonGap = 10, kIconSize = 48;
// The text's room: its left edge, what is left of the box at its right, its top, its least height.
constexpr int kTextLeft = 80, kTextRight = 15, kTextTop = 12, kTextHeight = 67;
// Below the text: the row of buttons and the margins around it.
constexpr int kBelowText = TfInfo::kHeight - kTextTop - kTextHeight;

// The pieces of a paragraph that stay on one line: words, and a quoted text (a file's path with its
// blanks and "/") as a whole.
QStringList UnbrokenPieces(const QString& paragraph) {
  QStringList pieces{QString()};
  bool quoted = false;
  for (const QChar c : paragraph) {
    if (c == '"') quoted = !quoted;
    if (c == ' ' && !quoted) {
      pieces.back() += c;  // the blank ends its word
      pieces << QString();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

// The longest start of the piece that fits the width, cut after a "/" when one is there; at least
// one character.
int FittingStart(const QString& piece, const QFontMetrics& fm, int width) {
  int fits = 1;
  while (fits < piece.size() && fm.horizontalAdvance(piece.left(fits + 1)) <= width) ++fits;
  const int slash = piece.lastIndexOf('/', fits - 1);
  return slash > 0 && fits < piece.size() ? slash + 1 : fits;
}

// The message in lines of at most `width` pixels, broken only between its pieces; a piece wider
// than that (wider than the screen) is cut.
QStringList MessageLines(const QString& message, const QFontMetrics& fm, int width) {
  QStringList lines;
  for (const QString& paragraph : message.split('\n')) {
    QString line;
    for (QString piece : UnbrokenPieces(paragraph)) {
      while (fm.horizontalAdvance((line + piece).trimmed()) > width) {
        if (!line.trimmed().isEmpty()) {
          lines << line.trimmed();
          line.clear();
          continue;
        }
        const int cut = FittingStart(piece, fm, width);
        lines << piece.left(cut);
        piece.remove(0, cut);
      }
      line += piece;
    }
    lines << line.trimmed();
  }
  return lines;
}

QLabel* Symbol(QWidget* parent, const char* name, TCircleSymbol s) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setPixmap(CircleSymbol(s, kIconSize));
  l->setGeometry(16, 16, kIconSize, kIconSize);
  return l;
}

}  // namespace

TfInfo::TfInfo(QWidget* parent) : QDialog(parent) {
  setObjectName("fInfo");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kDarkSlate);
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);

  txtInfo = new QLabel(this);
  txtInfo->setObjectName("txtInfo");
  txtInfo->setTextFormat(Qt::PlainText);
  txtInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  txtInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
  CircleInfo = Symbol(this, "CircleInfo", TCircleSymbol::Info);
  CircleError = Symbol(this, "CircleError", TCircleSymbol::Error);
  CircleWhat = Symbol(this, "CircleWhat", TCircleSymbol::Question);

  auto button = [this](const char* name, int result) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setFixedSize(kButtonWidth, kButtonHeight);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
  };
  btnOK = button("btnOK", mrOk);
  btnYes = button("btnYes", mrYes);
  btnNo = button("btnNo", mrNo);
  btnCancel = button("btnCancel", mrCancel);
  RetranslateUi();
  SetBoxWidth(kWidth);
}

// The title names the kind of box, in the words of the desktop.
QString TfInfo::TitleOf(Kind kind) {
  switch (kind) {
    case Kind::Error:
      //% "Error"
      return qtTrId("TfInfo.CaptionError");
    case Kind::YesNo:
    case Kind::YesNoCancel:
      //% "Question"
      return qtTrId("TfInfo.CaptionQuestion");
    case Kind::Info:
      break;
  }
  //% "Information"
  return qtTrId("TfInfo.Caption");
}

void TfInfo::RetranslateUi() {
  setWindowTitle(TitleOf(kind_));
  //% "OK"
  btnOK->setText(qtTrId("TfInfo.btnOK"));
  //% "Yes"
  btnYes->setText(qtTrId("TfInfo.btnYes"));
  //% "No"
  btnNo->setText(qtTrId("TfInfo.btnNo"));
  //% "Cancel"
  btnCancel->setText(qtTrId("TfInfo.btnCancel"));
}

void TfInfo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TfInfo::SetBoxWidth(int width) {
  boxWidth_ = width;
  LayOutMessage();
}

void TfInfo::LayOutMessage() {
  const QFontMetrics fm = txtInfo->fontMetrics();
  const int least = boxWidth_ - kTextLeft - kTextRight;
  const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  const int most = std::max(least, (s != nullptr ? s->availableGeometry().width() : 1024) - kTextLeft - kTextRight - 40);
  // As wide as the widest piece needs, so that a path stays on its line; the lines then fill it.
  int wanted = least;
  for (const QString& paragraph : message_.split('\n'))
    for (const QString& piece : UnbrokenPieces(paragraph)) wanted = std::max(wanted, fm.horizontalAdvance(piece.trimmed()));
  txtInfo->setText(MessageLines(message_, fm, std::min(wanted, most)).join('\n'));
  // The label's own measure of its lines (its text layout may take a pixel more).
  const int width = std::max(least, txtInfo->sizeHint().width());
  // Every line shows (a list of files, say): the box grows downwards, up to the screen.
  int height = std::max(kTextHeight, txtInfo->sizeHint().height());
  if (s != nullptr) height = std::max(kTextHeight, std::min(height, s->availableGeometry().height() - kTextTop - kBelowText));
  txtInfo->setGeometry(kTextLeft, kTextTop, width, height);
  setFixedSize(kTextLeft + width + kTextRight, kTextTop + height + kBelowText);
  LayoutButtons();
}

// The row of visible buttons, centred at the bottom, kButtonGap apart.
void TfInfo::LayoutButtons() {
  std::vector<QPushButton*> shown;
  for (QPushButton* b : {btnOK, btnYes, btnNo, btnCancel})
    if (!b->isHidden()) shown.push_back(b);
  const int total = static_cast<int>(shown.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  int x = (width() - total) / 2;
  for (QPushButton* b : shown) {
    b->move(x, height() - kButtonHeight - 10);
    x += kButtonWidth + kButtonGap;
  }
}

void TfInfo::showEvent(QShowEvent* event) {
  // Centred on the window that is active (the main window), else on the screen.
  const QWidget* over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
  const QRect area = over && over != this && over->isVisible() ? over->frameGeometry()
                     : screen()                               ? screen()->availableGeometry()
                                                              : QRect();
  if (area.isValid()) move(area.center() - rect().center());
  QDialog::showEvent(event);
}

int TfInfo::OnGuiThread(const std::function<int()>& f) {
  int result = mrCancel;
  CallOnGui(this, [&] { result = f(); });
  return result;
}

namespace {
// A box of this kind is showing: another request waits for it to close.
bool ABoxIsShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TfInfo*>(w) != nullptr && w->isVisible()) return true;
  return false;
}
}  // namespace

int TfInfo::ShowModal(const std::string& text, Kind kind) {
  return OnGuiThread([&] {
    // Asked from an event handled inside an open box's loop (a timer, another thread): wait for
    // that box to close. Its loop stays on the stack until this returns, so the request is then
    // asked in a form of its own.
    while (ABoxIsShown()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (inLoop_) {
      TfInfo next(parentWidget());
      return next.ShowModal(text, kind);
    }
    const bool question = kind == Kind::YesNo || kind == Kind::YesNoCancel;
    kind_ = kind;
    setWindowTitle(TitleOf(kind));
    btnOK->setVisible(!question);
    btnYes->setVisible(question);
    btnNo->setVisible(question);
    btnCancel->setVisible(kind == Kind::YesNoCancel);
    CircleInfo->setVisible(kind == Kind::Info);
    CircleError->setVisible(kind == Kind::Error);
    CircleWhat->setVisible(question);
    message_ = QString::fromStdString(text);
    LayOutMessage();
    // Return answers OK, or Yes to a question; Esc is Cancel.
    for (QPushButton* b : {btnOK, btnYes, btnNo, btnCancel}) b->setDefault(false);
    QPushButton* main = question ? btnYes : btnOK;
    main->setDefault(true);
    main->setFocus();
    if (kind == Kind::YesNoCancel) {
      raise();
      activateWindow();
    }
    inLoop_ = true;
    const int r = exec();
    inLoop_ = false;
    return r == QDialog::Rejected ? static_cast<int>(mrCancel) : r;
  });
}

void TfInfo::ShowInfoBox(const std::string& text, bool isError) { ShowModal(text, isError ? Kind::Error : Kind::Info); }

namespace {
DialogResult ResultOf(int r) {
  return r == TfInfo::mrYes ? DialogResult::Yes : r == TfInfo::mrNo ? DialogResult::No : DialogResult::Cancel;
}
}  // namespace

DialogResult TfInfo::ShowYesNo(const std::string& text) { return ResultOf(ShowModal(text, Kind::YesNo)); }

DialogResult TfInfo::ShowYesNoCancel(const std::string& text) { return ResultOf(ShowModal(text, Kind::YesNoCancel)); }

}  // namespace sv
