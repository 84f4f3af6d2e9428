/*
 * Runs the second karaoke window: it stacks a title, a TKaraokeView and a status bar, attaches
 * itself to the primary window and then loads its own colours, font, picture and placement.
 * Arranging the syllables is left to the primary window through LayoutLyrics, while singing,
 * resetting and clearing act directly on this view's LyricsList. Showing, resizing and switching
 * full screen restart Timer1, whose timeout asks for the new layout and updates the font size
 * label. On destruction the settings are written before the window detaches.
 */
#include "browser/lyrics_form2.h"

#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "browser/lyrics_form.h"
#include "common/debug_out.h"
#include "common/ini_file.h"
#include "program/message_bus.h"
#include "program/program_state.h"
#include "program/settings_store.h"
#include "synth/engine.h"

namespace sv {

TfLyrics2::TfLyrics2(TfLyrics& primary, QWidget* parent) : QWidget(parent, Qt::Window), primary_(primary) {
  setObjectName("fLyrics2");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  Text1 = new QLabel(this);
  Text1->setObjectName("Text1");
  // A title is shown letter for letter: with automatic detection a name such as "<i>One</i>" would
  // be taken as markup.
  Text1->setTextFormat(Qt::PlainText);
  Text1->setAlignment(Qt::AlignCenter);
  QFont title = Text1->font();
  title.setPointSizeF(28);
  Text1->setFont(title);
  column->addWidget(Text1);
  view_ = new TKaraokeView(this);
  view_->setObjectName("layLyrics");
  column->addWidget(view_, 1);

  StatusBar1 = new QWidget(this);
  StatusBar1->setObjectName("StatusBar1");
  auto* status = new QHBoxLayout(StatusBar1);
  status->setContentsMargins(6, 2, 6, 2);
  btnFullScreen = new QToolButton(StatusBar1);
  btnFullScreen->setObjectName("btnFullScreen");
  btnFullScreen->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
  btnExitFullScreen = new QToolButton(StatusBar1);
  btnExitFullScreen->setObjectName("btnExitFullScreen");
  btnExitFullScreen->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
  Button1 = new QPushButton(StatusBar1);
  Button1->setObjectName("Button1");
  laFontSize = new QLabel(StatusBar1);
  laFontSize->setObjectName("laFontSize");
  status->addWidget(btnFullScreen);
  status->addWidget(btnExitFullScreen);
  status->addWidget(Button1);
  status->addStretch();
  status->addWidget(laFontSize);
  column->addWidget(StatusBar1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  // Each start() begins the 50 ms anew, so a burst of resize events while the user drags the
  // border ends in one layout.
  Timer1->setSingleShot(true);
  Timer1->setInterval(50);
  connect(Timer1, &QTimer::timeout, this, &TfLyrics2::Timer1Timer);
  connect(btnFullScreen, &QToolButton::clicked, this, &TfLyrics2::btnFullScreenClick);
  connect(btnExitFullScreen, &QToolButton::clicked, this, &TfLyrics2::btnExitFullScreenClick);
  connect(Button1, &QPushButton::clicked, this, &TfLyrics2::Button1Click);
  connect(view_, &TKaraokeView::resized, this, [this] {
    if (isVisible()) Timer1->start();
  });
  resize(800, 500);
  RetranslateUi();
  primary_.AttachSecondary(this);
  FormCreate();
}

TfLyrics2::~TfLyrics2() {
  // The child widgets still exist here, as QWidget's destructor deletes them later, so FormDestroy
  // can read the view.
  FormDestroy();
  primary_.AttachSecondary(nullptr);
}

void TfLyrics2::RetranslateUi() {
  //% "Karaoke"
  setWindowTitle(qtTrId("TfLyrics.Caption"));
  //% "Enter full screen"
  btnFullScreen->setToolTip(qtTrId("TfLyrics2.btnFullScreen.Hint"));
  //% "Exit full screen"
  btnExitFullScreen->setToolTip(qtTrId("TfLyrics2.btnExitFullScreen.Hint"));
  //% "Reset"
  Button1->setText(qtTrId("TfLyrics2.Button1"));
  //% "Reset window position"
  Button1->setToolTip(qtTrId("TfLyrics2.Button1.Hint"));
  laFontSize->setText(FontSizeHint() + QString::number(view_->Font.Size));
}

void TfLyrics2::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

// ---- Settings ----

void TfLyrics2::FormCreate() {
  connect(&MessageBus(), &TMessageBus::lyricIndex, this, &TfLyrics2::LyricIndex);
  // With ReadSettings false the reader gets this empty file instead of the program's settings; the
  // primary window's colours and font are passed along either way.
  const TIniFile none;
  const TKaraoke2Settings s =
      ReadKaraoke2Settings(ReadSettings ? ProgramSettings() : none, primary_.View().Colors, primary_.View().Font);
  view_->Colors = s.Colors;
  view_->Font = s.Font;
  // FormDestroy does not store the text height, so it is taken from the primary window at each
  // creation.
  view_->LTextHeight = primary_.View().LTextHeight;
  autoFontSize_ = s.AutoFontSize;
  BkgImageFile = s.BkgImageFile;
  OpenImage(BkgImageFile);
  ApplyPositionSize(s.PositionSize);
  laFontSize->setText(FontSizeHint() + QString::number(view_->Font.Size));
}

void TfLyrics2::ApplyPositionSize(const std::string& text) {
  const TPositionSize p = ParsePositionSize(text);
  // A part that is not given keeps its current value: with Top alone, Left stays at x(). A stored
  // 0 counts as given, since the test asks whether the optional holds a value.
  if (p.Left || p.Top) move(p.Left.value_or(x()), p.Top.value_or(y()));
  if (!p.Width && !p.Height) return;
  // A size beyond the screen cannot be applied: it is cut to the screen's free area.
  const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  // Without a screen the room equals the wanted size, and the cut below has no effect. On a free
  // area of 1920 by 1040, a stored 2500 by 600 becomes 1920 by 600.
  const QSize room = s != nullptr ? s->availableGeometry().size() : QSize(p.Width.value_or(width()), p.Height.value_or(height()));
  resize(std::min(p.Width.value_or(width()), room.width()), std::min(p.Height.value_or(height()), room.height()));
}

void TfLyrics2::FormDestroy() {
  view_->LyricsList.clear();
  TKaraoke2Settings s;
  s.Colors = view_->Colors;
  s.Font = view_->Font;
  s.AutoFontSize = autoFontSize_;
  s.BkgImageFile = BkgImageFile;
  // In full screen the size from before is stored, so that the next window does not open as large
  // as the screen. Otherwise x() and y() include the frame, as move() expects, and the size
  // excludes it, as resize() expects.
  const QRect normal = isFullScreen() ? normalGeometry() : geometry();
  s.PositionSize = QString::asprintf("%d, %d, %d, %d", isFullScreen() ? normal.x() : x(), isFullScreen() ? normal.y() : y(),
                                     normal.width(), normal.height())
                       .toStdString();
  WriteKaraoke2Settings(ProgramSettings(), s);
  if (!SaveProgramSettings()) DebugOut("?");
}

// ---- Pictures, colours, font ----

void TfLyrics2::OpenImage(const std::string& fn) {
  // None clears the name and Shown replaces it. After Failed the former name stays, and it is what
  // FormDestroy writes.
  switch (view_->OpenPicture(fn)) {
    case TKaraokeView::TPicture::None:
      BkgImageFile.clear();
      break;
    case TKaraokeView::TPicture::Shown:
      BkgImageFile = fn;
      break;
    case TKaraokeView::TPicture::Failed:
      break;
  }
}

// BkgImg counts from 1, and 0 or less means no picture: 3 opens images[2]. A number past the end
// of the primary window's list changes nothing.
void TfLyrics2::cbBkgImageChange(int BkgImg) {
  if (BkgImg <= 0) {
    BkgImageFile.clear();
    view_->HidePicture();
    view_->Repaint();
    return;
  }
  const auto& images = primary_.BkgImages();
  if (static_cast<size_t>(BkgImg - 1) < images.size()) OpenImage(images[static_cast<size_t>(BkgImg - 1)].File);
}

void TfLyrics2::colbBackgroundChange(uint32_t color) {
  view_->Colors.Background = color;
  view_->Repaint();
}

void TfLyrics2::colbForegroundChange(uint32_t color) {
  view_->Colors.Foreground = color;
  view_->Repaint();
}

void TfLyrics2::colbPaintboxChange(uint32_t color) {
  view_->Colors.Paintbox = color;
  view_->Repaint();
}

void TfLyrics2::ChangeFont(const TKaraokeFont& font) {
  view_->Font = font;
  // A font changes the size of the syllables, so a repaint alone, as for the colours, would leave
  // them at their old places.
  primary_.LayoutLyrics(false);
}

// ---- The syllables ----

void TfLyrics2::Clear() {
  Text1->clear();  // a new song's lyrics bring their title
  view_->LyricsList.clear();
  view_->Repaint();
}

void TfLyrics2::Reset() {
  for (TLyrics& s : view_->LyricsList) s.fg = false;
  view_->SetChordTexts({}, {});
  view_->Repaint();
}

void TfLyrics2::ShowAsFG(int CT) {
  if (CT >= 0 && CT < static_cast<int>(view_->LyricsList.size())) view_->Sing(CT);
}

void TfLyrics2::LyricIndex(int position) {
  const int i = primary_.SyllableOfMessage(position);
  if (i >= 0) ShowAsFG(i);
}

void TfLyrics2::SetTitle(const QString& title) { Text1->setText(title); }

// ---- Window ----

void TfLyrics2::btnFullScreenClick() {
  if (isFullScreen()) return;
  // Full screen (not on top) on the screen the window lies on: the user moves it to the second
  // screen first.
  if (QWindow* w = windowHandle()) {
    // The screen is set before showFullScreen, because the window fills the screen it is assigned
    // to. windowHandle() is null until the native window exists.
    if (QScreen* s = QGuiApplication::screenAt(geometry().center())) w->setScreen(s);
  }
  showFullScreen();
  Timer1->start();
}

void TfLyrics2::btnExitFullScreenClick() {
  if (!isFullScreen()) return;
  showNormal();
  Timer1->start();
}

void TfLyrics2::Button1Click() {
  move(0, 0);
  primary_.LayoutLyrics(false);
}

void TfLyrics2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for example when a minimised window is
  // restored.
  if (event->spontaneous()) return;
  if (view_->LyricsList.empty() && !primary_.Engine().Playing) primary_.CreateLyrics();
  Timer1->start();
}

void TfLyrics2::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Minimising arrives as a spontaneous hide and is not reported; closing the window is.
  if (!event->spontaneous()) primary_.SecondaryHidden();
}

void TfLyrics2::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) Timer1->start();
}

void TfLyrics2::Timer1Timer() {
  // A direct call takes the place of a pending timeout, so the layout is not done twice. The label
  // follows the layout to show the size then in force.
  Timer1->stop();
  primary_.LayoutLyrics(false);
  laFontSize->setText(FontSizeHint() + QString::number(view_->Font.Size));
}

}  // namespace sv
