/*
 * Builds a dialog of four check boxes and four buttons. The caller sets the boxes with
 * ShowChanges, runs the dialog, and reads the ticks back with Chosen. Each button ends the dialog
 * with its own TResult, and Chosen does not look at that result, so the caller has to check it
 * first.
 */
#include "app/save_midi_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/midi_save.h"

namespace sv {

TfSaveMidi::TfSaveMidi(QWidget* parent) : QDialog(parent) {
  setObjectName("fSaveMidi");
  auto* column = new QVBoxLayout(this);
  laText = new QLabel(this);
  laText->setObjectName("laText");
  laText->setWordWrap(true);
  laText->setMinimumWidth(360);
  column->addWidget(laText);
  // The list holds the addresses of the member pointers, so the loop fills the members themselves.
  // The boxes stay disabled until ShowChanges enables them.
  for (auto [box, name] : {std::pair{&cbTranspose, "cbTranspose"}, {&cbVolume, "cbVolume"}, {&cbPan, "cbPan"},
                           {&cbProgram, "cbProgram"}}) {
    *box = new QCheckBox(this);
    (*box)->setObjectName(name);
    (*box)->setEnabled(false);
    column->addWidget(*box);
  }
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  for (auto [name, result] : {std::pair{"btnYes", kYes}, {"btnNo", kNo}, {"btnCancel", kCancel}, {"btnYesToAll", kYesToAll}}) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    // Escape does not come through here: QDialog then ends with its own Rejected, 0.
    connect(b, &QPushButton::clicked, this, [this, result = result] { done(result); });
    buttons->addWidget(b);
  }
  column->addLayout(buttons);
  // Has to come last, since it looks the buttons up by object name and uses them without a null
  // check.
  RetranslateUi();
}

void TfSaveMidi::ShowChanges(const TSongChanges& found) {
  const std::pair<QCheckBox*, bool> boxes[] = {
      {cbTranspose, found.Transpose}, {cbVolume, found.Volume}, {cbPan, found.Pan}, {cbProgram, found.Programs}};
  // Both states are set for each box, so a second call also clears what an earlier one ticked. A
  // disabled box is unticked, and Chosen reports false for it.
  for (auto [box, on] : boxes) {
    box->setEnabled(on);
    box->setChecked(on);
  }
}

TSongChanges TfSaveMidi::Chosen() const {
  // The values are matched by position, so their order must follow that of TSongChanges.
  return {cbTranspose->isChecked(), cbVolume->isChecked(), cbPan->isChecked(), cbProgram->isChecked()};
}

void TfSaveMidi::RetranslateUi() {
  //% "Save MIDI file"
  setWindowTitle(qtTrId("TfSaveMidi.Caption"));
  //% "You have changed items that can be saved in the MIDI file. Choose what you want to do with these."
  laText->setText(qtTrId("TfSaveMidi.Label1"));
  //% "Transpose notes?"
  cbTranspose->setText(qtTrId("TfSaveMidi.cbTranspose"));
  //% "Save changes to CC 7 Volume?"
  cbVolume->setText(qtTrId("TfSaveMidi.cbVolume"));
  //% "Save changes to CC 10 Pan"
  cbPan->setText(qtTrId("TfSaveMidi.cbPan"));
  //% "Save changes to MIDI Programs?"
  cbProgram->setText(qtTrId("TfSaveMidi.cbProgram"));
  //% "Yes"
  findChild<QPushButton*>("btnYes")->setText(qtTrId("TfSaveMidi.btnYes"));
  //% "No"
  findChild<QPushButton*>("btnNo")->setText(qtTrId("TfSaveMidi.btnNo"));
  //% "Cancel"
  findChild<QPushButton*>("btnCancel")->setText(qtTrId("TfSaveMidi.btnCancel"));
  //% "Yes to All"
  findChild<QPushButton*>("btnYesToAll")->setText(qtTrId("TfSaveMidi.btnYesToAll"));
}

void TfSaveMidi::changeEvent(QEvent* event) {
  // Qt sends LanguageChange when a translator is installed or removed. Only texts are replaced;
  // the ticks stay.
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

}  // namespace sv
