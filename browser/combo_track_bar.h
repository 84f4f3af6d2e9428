#pragma once
// A track bar with a number box beside it, both showing one value (seconds with two decimals).
#include <QWidget>

class QDoubleSpinBox;
class QSlider;

namespace sv {

class TComboTrackBar : public QWidget {
  Q_OBJECT

 public:
  TComboTrackBar(double minimum, double maximum, QWidget* parent = nullptr);

  double Value() const;
  // Sets both controls (no signal).
  void SetValue(double value);

 signals:
  // The user moved the bar or edited the number.
  void valueEdited(double value);

 private:
  QSlider* TrackBar;
  QDoubleSpinBox* NumberBox;
};

}  // namespace sv
