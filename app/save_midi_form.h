#pragma once
// TfSaveMidi: which of the user's changes a MIDI save writes into the events. Its boxes are
// enabled and ticked by the caller for the changes it found; the window ends with the result of
// its button.
#include <QDialog>

class QCheckBox;
class QLabel;

namespace sv {

class TfSaveMidi : public QDialog {
  Q_OBJECT

 public:
  enum TResult { kYes = 6, kNo = 7, kCancel = 2, kYesToAll = 14 };
  explicit TfSaveMidi(QWidget* parent = nullptr);

  QLabel* laText;
  QCheckBox* cbTranspose;
  QCheckBox* cbVolume;
  QCheckBox* cbPan;
  QCheckBox* cbProgram;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
};

}  // namespace sv
