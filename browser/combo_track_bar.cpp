/*
 * Keeps a slider and a number box on one value by having each control's change handler write the
 * other. User edits pass through those handlers and emit valueEdited once, while SetValue blocks
 * both and stays silent. The number box holds the value that Value returns; the slider is an
 * integer copy in hundredths.
 */
#include "browser/combo_track_bar.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>

#include "common/rounding.h"

namespace sv {
namespace {
constexpr double kBarSteps = 100;  // the bar moves in hundredths
}

TComboTrackBar::TComboTrackBar(double minimum, double maximum, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  TrackBar = new QSlider(Qt::Horizontal, this);
  TrackBar->setObjectName("TrackBar");
  TrackBar->setRange(RoundHalfEven(minimum * kBarSteps), RoundHalfEven(maximum * kBarSteps));
  TrackBar->setPageStep(100);
  NumberBox = new QDoubleSpinBox(this);
  NumberBox->setObjectName("NumberBox");
  NumberBox->setRange(minimum, maximum);
  NumberBox->setDecimals(2);
  NumberBox->setSingleStep(0.1);
  NumberBox->setMinimumWidth(86);
  row->addWidget(TrackBar, 1);
  row->addWidget(NumberBox);
  connect(TrackBar, &QSlider::valueChanged, this, [this](int v) {
    // Without the blocker the box's handler would run too, and one move would emit valueEdited
    // twice.
    const QSignalBlocker block(NumberBox);
    NumberBox->setValue(v / kBarSteps);
    emit valueEdited(Value());
  });
  connect(NumberBox, &QDoubleSpinBox::valueChanged, this, [this](double v) {
    const QSignalBlocker block(TrackBar);
    TrackBar->setValue(RoundHalfEven(v * kBarSteps));
    emit valueEdited(v);
  });
}

double TComboTrackBar::Value() const { return NumberBox->value(); }

void TComboTrackBar::SetValue(double value) {
  const QSignalBlocker blockBar(TrackBar);
  const QSignalBlocker blockBox(NumberBox);
  NumberBox->setValue(value);
  // Read back from the box, so its clamping and rounding apply: with maximum 5, 7 gives 500.
  TrackBar->setValue(RoundHalfEven(NumberBox->value() * kBarSteps));
}

}  // namespace sv
