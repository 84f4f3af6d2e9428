#pragma once
// The painted controls of the mixer: the LED level meter (channel strips and master) and the
// volume fader with its two-scale rule.
#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>

#include "app/level_scales.h"

class QPainter;

namespace sv {

// 34 LEDs from the bottom: green, gold from LED 27, red from LED 31. A lit LED's hold counter
// becomes 5; an unlit one shows at counter x 0.2 opacity while FadeStep counts it down to 1.
// The meter repaints only when what it shows changes (a silent channel's meters stay as they
// are), from LEDs drawn once for its size.
class TLedMeter : public QWidget {
  Q_OBJECT

 public:
  // pitch: the distance of two LEDs; ledHeight: an LED's height.
  TLedMeter(double pitch, double ledHeight, QWidget* parent = nullptr);

  void SetLevel(float peak16);
  float Level() const { return level_; }
  void FadeStep();             // every counter above 1 one step down
  void ResetHolds(uint8_t v);  // every counter := v (0 hides the LEDs)
  void SetDark(bool dark);     // a muted channel: nothing drawn
  const std::array<uint8_t, kLedCount + 1>& Holds() const { return holds_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // What the LEDs show: each one's opacity step (5 lit, else its hold counter), and the dark flag.
  using TLook = std::array<uint8_t, kLedCount + 1>;
  TLook Look() const;
  void UpdateIfChanged();
  void RenderLeds(const QSize& pixels, double ratio);

  double pitch_, ledHeight_;
  float level_ = 0;
  bool dark_ = false;
  std::array<uint8_t, kLedCount + 1> holds_{};
  TLook shown_{};  // what the last paint drew
  bool painted_ = false;
  QPixmap leds_;  // every LED lit, on a transparent ground
};

// The fader: marks and labels of the linear (2.0 .. 0) or dB (6 .. -48) rule, the slot, the gold
// bar from the knob down to the bottom mark, the knob. It reports the mouse; the owner sets the
// position.
class TVolumeFader : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 54, kHeight = 199;
  explicit TVolumeFader(QWidget* parent = nullptr);

  void SetDbScale(bool db);
  bool DbScale() const { return db_; }
  void SetKnobY(int y);
  int KnobY() const { return knobY_; }
  void SetGlow(bool on);
  bool Glow() const { return glow_; }

 signals:
  void pressedAt(int y);
  void movedTo(int y);  // only while pressed
  void released();      // mouse up or leave

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool db_ = false;
  bool pressed_ = false;
  bool glow_ = false;
  int knobY_ = 98;
};

// The look of a slider: the dark slot from Top to Bottom at X, the gold bar from the knob to
// BarEnd, the knob of that width centred on KnobY (with its glow while it is held).
struct TSliderLook {
  double X, Top, Bottom, KnobY, BarEnd, KnobWidth;
};
void PaintSlider(QPainter& p, const TSliderLook& look, bool glow, bool enabled);

}  // namespace sv
