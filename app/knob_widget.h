#pragma once
// TEffectKnob: one rotary knob of the effects panel, painted: a dial turned by 0..270 degrees
// (from lower left through the top to lower right) with its travelled arc in gold, and a gold
// glow while its effect is on. It takes no mouse input: the panel drives the drags.
#include <QWidget>

namespace sv {

class TEffectKnob : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 40;  // the 32-pixel dial and room for the glow
  explicit TEffectKnob(QWidget* parent = nullptr);

  double Angle() const { return angle_; }
  void SetAngle(double degrees);
  bool Glow() const { return glow_; }
  void SetGlow(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double angle_ = 0;
  bool glow_ = false;
};

}  // namespace sv
