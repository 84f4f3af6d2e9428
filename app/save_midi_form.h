#pragma once
// TfSaveMidi: which of the user's changes a MIDI save writes into the events. Its boxes are
// enabled and ticked for the changes the caller found; the window ends with the result of its
// button.
#include <QDialog>

class QCheckBox;
class QLabel;

namespace sv {

struct TSongChanges;

class TfSaveMidi : public QDialog {
  Q_OBJECT

 public:
  enum TResult { kYes = 6, kNo = 7, kCancel = 2, kYesToAll = 14 };
  explicit TfSaveMidi(QWidget* parent = nullptr);
  // The boxes of the changes found are enabled and ticked, the others not.
  void ShowChanges(const TSongChanges& found);
  // The changes whose boxes are ticked.
  TSongChanges Chosen() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QLabel* laText;
  QCheckBox* cbTranspose;
  QCheckBox* cbVolume;
  QCheckBox* cbPan;
  QCheckBox* cbProgram;

  void RetranslateUi();
};

}  // namespace sv
