#pragma once
// TF_FrameColorPicker: a colour swatch that opens a drop-down palette when clicked. A click on the
// palette takes that pixel's colour and closes it; leaving the palette, Escape and HidePicker close
// it too. colorPicked is sent for the user's choice only.
#include <QColor>
#include <QFrame>
#include <QImage>
#include <QWidget>

class QAbstractButton;

namespace sv {

// A plain colour patch (the combo's swatch and the colour bar).
class TColorSwatch : public QWidget {
  Q_OBJECT

 public:
  explicit TColorSwatch(QWidget* parent = nullptr);
  QColor Color() const { return color_; }
  void SetColor(const QColor& c);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QColor color_ = Qt::white;
};

// The palette picture (195 x 123): hues from left to right, light to dark from top to bottom, a
// grey column at the right.
class TPaletteImage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 195;
  static constexpr int kHeight = 123;
  explicit TPaletteImage(QWidget* parent = nullptr);
  const QImage& Image() const { return image_; }

 signals:
  void pressedAt(QPointF pos);
  void left();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QImage image_;
};

// The drop-down panel: a popup (it takes the keyboard while open) that closes on Escape.
class TColorPickerPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TColorPickerPanel(QWidget* parent);

 signals:
  void escapePressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TF_FrameColorPicker : public QWidget {
  Q_OBJECT

 public:
  explicit TF_FrameColorPicker(QWidget* parent = nullptr);

  bool HideAlpha = false;
  QColor Color() const { return ComboColorBox->Color(); }
  // Shows the colour (no colorPicked).
  void SetColor(const QColor& c);
  void HidePicker();
  bool PickerOpen() const;

  void LayoutColorButtonClick();
  void ColorBoxImageMouseDown(QPointF pos);
  void FMXColorBoxClick();

 signals:
  void colorPicked(const QColor& color);

 private:
  void Take(const QColor& c);

  QWidget* LayoutColorPickerButton;
  TColorSwatch* ComboColorBox;
  QAbstractButton* LayoutColorButton;
  TColorPickerPanel* LayoutColorPickerColors;
  QWidget* RectangleColorBoxContainer;
  TColorSwatch* FMXColorBox;  // the colour bar
  TPaletteImage* ColorBoxImage;
};

}  // namespace sv
