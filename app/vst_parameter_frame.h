#pragma once
// TfParameter: one generic parameter row of the plug-in editor window for a plug-in without an
// editor of its own: the name, a track bar of 0..1000 or a switch, and the value text.
#include <QFrame>

class QCheckBox;
class QLabel;
class QSlider;

namespace sv {

class TfParameter : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kWidth = 182, kHeight = 52;
  explicit TfParameter(QWidget* parent = nullptr);

  // Shows a parameter: a switch (on only at exactly 1.0) or the track bar at value x 1000; no
  // change signal runs.
  void ShowParameter(const QString& name, const QString& valueText, float value, bool isSwitch);
  void ShowValueText(const QString& valueText);
  bool IsSwitch() const;

 signals:
  // The user's change: the parameter's new value (track bar / 1000, switch 1 or 0).
  void valueChanged(float value);

 private:
  QLabel* laP;
  QSlider* TrackBar1;
  QLabel* laV;
  QCheckBox* Switch1;
};

}  // namespace sv
