/*
 * Shows a colour in a swatch and offers a popup palette to change it. A press on the palette or on
 * the bar below it ends in Take, which updates both swatches, closes the popup and then sends
 * colorPicked; SetColor alone does just the first of these steps. The small widgets hold no
 * picking logic: they turn mouse and key events into signals, which the TF_FrameColorPicker
 * constructor connects to its methods. Whether the picker is open is not stored but read from the
 * popup's visibility.
 */
#include "browser/frame_color_picker.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/rounding.h"

namespace sv {
namespace {

constexpr int kBarHeight = 16;
constexpr int kGreyColumnX = 180;

// Picks read their colour back from this picture, so what is painted here is what can be chosen.
// RGB32 stores no alpha, so a colour picked from it is opaque.
QImage MakePalette() {
  QImage image(TPaletteImage::kWidth, TPaletteImage::kHeight, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    // Dividing by height - 1 makes the first row exactly 1.0 (white) and the last exactly 0.0
    // (black). With 123 rows, row 61 gives 0.5, the pure hue.
    const double light = 1.0 - static_cast<double>(y) / (image.height() - 1);
    for (int x = 0; x < image.width(); ++x) {
      // 180 columns cover the hue circle in steps of 2 degrees: x = 60 gives 1/3, green. The hue
      // stays below 1.0, which would be red again. Columns 180 to 194 are grey.
      const QColor c = x < kGreyColumnX ? QColor::fromHslF(static_cast<float>(x) / kGreyColumnX, 1.0f, static_cast<float>(light))
                                        : QColor::fromRgbF(static_cast<float>(light), static_cast<float>(light), static_cast<float>(light));
      image.setPixelColor(x, y, c);
    }
  }
  return image;
}

}  // namespace

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent) { setMinimumSize(24, 16); }

void TColorSwatch::SetColor(const QColor& c) {
  color_ = c;
  update();
}

void TColorSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // drawRect with a one-pixel pen reaches one pixel past the rectangle's right and bottom edges,
  // so 3 is taken off there against 2 at the left and top. At a width of 24 the frame covers
  // columns 2 to 21, leaving two free on both sides.
  const QRect r = rect().adjusted(2, 2, -3, -3);
  p.fillRect(r, color_);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(r);
}

void TColorSwatch::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
}

TPaletteImage::TPaletteImage(QWidget* parent) : QWidget(parent), image_(MakePalette()) {
  setObjectName("ColorBoxImage");
  setFixedSize(kWidth, kHeight);
  setCursor(Qt::CrossCursor);
}

void TPaletteImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void TPaletteImage::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pressedAt(event->position());
}

void TPaletteImage::leaveEvent(QEvent*) { emit left(); }

TColorPickerPanel::TColorPickerPanel(QWidget* parent) : QFrame(parent, Qt::Popup) {
  setObjectName("LayoutColorPickerColors");
  // A click on the picker's button while the panel is open only closes it.
  setAttribute(Qt::WA_NoMouseReplay);
}

void TColorPickerPanel::keyPressEvent(QKeyEvent* event) {
  // The panel does not hide itself; its owner does so on escapePressed. Returning here keeps the
  // key from the base class.
  if (event->key() == Qt::Key_Escape) {
    emit escapePressed();
    return;
  }
  QFrame::keyPressEvent(event);
}

TF_FrameColorPicker::TF_FrameColorPicker(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  LayoutColorPickerButton = new QWidget(this);
  LayoutColorPickerButton->setObjectName("LayoutColorPickerButton");
  auto* stack = new QGridLayout(LayoutColorPickerButton);
  stack->setContentsMargins(0, 0, 0, 0);
  ComboColorBox = new TColorSwatch(LayoutColorPickerButton);
  ComboColorBox->setObjectName("ComboColorBox");
  ComboColorBox->setMinimumSize(70, 24);
  auto* button = new QPushButton(QString::fromUtf8("\u25BE"), LayoutColorPickerButton);
  button->setObjectName("LayoutColorButton");
  button->setFlat(true);
  button->setStyleSheet("QPushButton { background: transparent; border: none; text-align: right; padding-right: 6px; }");
  LayoutColorButton = button;
  // Both widgets share one grid cell, so the transparent button lies over the swatch and takes its
  // clicks. raise keeps it on top.
  stack->addWidget(ComboColorBox, 0, 0);
  stack->addWidget(button, 0, 0);
  button->raise();
  outer->addWidget(LayoutColorPickerButton);

  LayoutColorPickerColors = new TColorPickerPanel(this);
  LayoutColorPickerColors->setObjectName("LayoutColorPickerColors");
  auto* panel = new QVBoxLayout(LayoutColorPickerColors);
  panel->setContentsMargins(0, 0, 0, 0);
  RectangleColorBoxContainer = new QWidget(LayoutColorPickerColors);
  RectangleColorBoxContainer->setObjectName("RectangleColorBoxContainer");
  auto* container = new QVBoxLayout(RectangleColorBoxContainer);
  container->setContentsMargins(0, 0, 0, 0);
  container->setSpacing(0);
  ColorBoxImage = new TPaletteImage(RectangleColorBoxContainer);
  FMXColorBox = new TColorSwatch(RectangleColorBoxContainer);
  FMXColorBox->setObjectName("FMXColorBox");
  FMXColorBox->setFixedSize(TPaletteImage::kWidth, kBarHeight);
  container->addWidget(ColorBoxImage);
  container->addWidget(FMXColorBox);
  panel->addWidget(RectangleColorBoxContainer);
  LayoutColorPickerColors->hide();

  connect(button, &QPushButton::clicked, this, &TF_FrameColorPicker::LayoutColorButtonClick);
  connect(ColorBoxImage, &TPaletteImage::pressedAt, this, &TF_FrameColorPicker::ColorBoxImageMouseDown);
  connect(ColorBoxImage, &TPaletteImage::left, this, &TF_FrameColorPicker::HidePicker);
  connect(FMXColorBox, &TColorSwatch::clicked, this, &TF_FrameColorPicker::FMXColorBoxClick);
  connect(LayoutColorPickerColors, &TColorPickerPanel::escapePressed, this, &TF_FrameColorPicker::HidePicker);
}

void TF_FrameColorPicker::SetColor(const QColor& c) {
  // The two swatches must hold the same colour: Color() reads this one, while a click on the bar
  // takes the other's.
  ComboColorBox->SetColor(c);
  FMXColorBox->SetColor(c);
}

bool TF_FrameColorPicker::PickerOpen() const { return LayoutColorPickerColors->isVisible(); }

void TF_FrameColorPicker::HidePicker() {
  // Several signals lead here, and a call while the panel is closed does nothing.
  if (PickerOpen()) LayoutColorPickerColors->hide();
}

void TF_FrameColorPicker::LayoutColorButtonClick() {
  if (PickerOpen()) {
    HidePicker();
    return;
  }
  // HideAlpha is read at each opening, so a change shows the next time the panel opens. The panel
  // is 123 pixels high without the bar and 139 with it.
  FMXColorBox->setVisible(!HideAlpha);
  LayoutColorPickerColors->setFixedSize(TPaletteImage::kWidth, TPaletteImage::kHeight + (HideAlpha ? 0 : kBarHeight));
  // The popup is a window of its own, so its place is given in screen coordinates: just under this
  // widget's lower left corner.
  LayoutColorPickerColors->move(mapToGlobal(QPoint(0, height())));
  LayoutColorPickerColors->show();
  LayoutColorPickerColors->raise();
}

void TF_FrameColorPicker::ColorBoxImageMouseDown(QPointF pos) {
  const QImage& image = ColorBoxImage->Image();
  // Rounding can step past the last pixel: 194.7 becomes 195, which the clamp brings back to 194,
  // so pixelColor stays inside the image.
  const int x = std::clamp(RoundHalfEven(pos.x()), 0, image.width() - 1);
  const int y = std::clamp(RoundHalfEven(pos.y()), 0, image.height() - 1);
  Take(image.pixelColor(x, y));
}

// Picks the colour already shown: it stays the same, but colorPicked is still sent.
void TF_FrameColorPicker::FMXColorBoxClick() { Take(FMXColorBox->Color()); }

void TF_FrameColorPicker::Take(const QColor& c) {
  // The signal goes last, so that a slot finds the new value in Color() and the popup closed.
  SetColor(c);
  HidePicker();
  emit colorPicked(c);
}

}  // namespace sv
