/*
 * Keeps one parameter row of a plug-in editor in step with a 0 to 1 value: ShowParameter sets the
 * controls silently, while a change by the user leaves through valueChanged.
 */
#include "app/vst_parameter_frame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include "common/rounding.h"

namespace sv {

TfParameter::TfParameter(QWidget* parent) : QFrame(parent) {
  setFixedSize(kWidth, kHeight);
  setObjectName("fParameter");
  // A Qt style sheet writes the namespace separator as two dashes, so this selects
  // sv::TfParameter.
  setStyleSheet("sv--TfParameter { background: #1f3b3b; border: 1px solid #2f5f5f; border-radius: 4px; }");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 3, 6, 3);
  grid->setVerticalSpacing(1);
  laP = new QLabel(this);
  laP->setObjectName("laP");
  laP->setTextFormat(Qt::PlainText);
  laV = new QLabel(this);
  laV->setObjectName("laV");
  laV->setTextFormat(Qt::PlainText);
  laV->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  TrackBar1 = new QSlider(Qt::Horizontal, this);
  TrackBar1->setObjectName("TrackBar1");
  TrackBar1->setRange(0, 1000);
  Switch1 = new QCheckBox(this);
  Switch1->setObjectName("Switch1");
  grid->addWidget(laP, 0, 0);
  grid->addWidget(laV, 0, 1);
  grid->addWidget(TrackBar1, 1, 0, 1, 2);
  grid->addWidget(Switch1, 1, 0, 1, 2);
  connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) { emit valueChanged(v / 1000.0f); });
  connect(Switch1, &QCheckBox::toggled, this, [this](bool on) { emit valueChanged(on ? 1.0f : 0.0f); });
}

void TfParameter::ShowParameter(const QString& name, const QString& valueText, float value, bool isSwitch) {
  // Without the blockers, setValue would send the rounded value back through valueChanged: 0.1234
  // sets the bar to 123 and would return as 0.123.
  const QSignalBlocker quietBar(TrackBar1);
  const QSignalBlocker quietSwitch(Switch1);
  laP->setText(name);
  ShowValueText(valueText);
  Switch1->setVisible(isSwitch);
  TrackBar1->setVisible(!isSwitch);
  if (isSwitch)
    Switch1->setChecked(value == 1.0f);
  else
    TrackBar1->setValue(RoundHalfEven(value * 1000.0));
}

void TfParameter::ShowValueText(const QString& valueText) { laV->setText(valueText); }

// isHidden tells the box's own setting, while isVisible would also be false whenever the window is
// not shown.
bool TfParameter::IsSwitch() const { return !Switch1->isHidden(); }

}  // namespace sv
