#pragma once
// TfInfo: the program's own modal message box. One form serves every kind: plain messages with OK
// (information or error symbol) and questions with Yes/No or Yes/No/Cancel (question symbol).
// It is the program's IUserDialogs; a call from another thread runs on the GUI thread and waits.
#include <QDialog>
#include <functional>

#include "common/user_dialogs.h"

class QLabel;
class QPushButton;

namespace sv {

class TfInfo : public QDialog, public IUserDialogs {
  Q_OBJECT

 public:
  // The modal results of the buttons.
  enum : int { mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
  // The size for a message of up to four lines; a longer one makes the box taller.
  static constexpr int kWidth = 424, kHeight = 124;

  explicit TfInfo(QWidget* parent = nullptr);

  void ShowInfoBox(const std::string& text, bool isError) override;
  DialogResult ShowYesNo(const std::string& text) override;
  DialogResult ShowYesNoCancel(const std::string& text) override;
  // Wider while a long question is asked (500), back to kWidth afterwards. A text that needs more
  // widens the box further, up to the screen.
  void SetBoxWidth(int width);
  // The message shown last, as it was given (the box shows it in lines of its own).
  const QString& Message() const { return message_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  enum class Kind { Info, Error, YesNo, YesNoCancel };
  static QString TitleOf(Kind kind);
  int ShowModal(const std::string& text, Kind kind);
  int OnGuiThread(const std::function<int()>& f);
  void RetranslateUi();
  void LayoutButtons();
  // Sizes the box to the message and shows it in lines.
  void LayOutMessage();

  QLabel* txtInfo;
  QLabel* CircleInfo;
  QLabel* CircleError;
  QLabel* CircleWhat;
  QPushButton* btnOK;
  QPushButton* btnYes;
  QPushButton* btnNo;
  QPushButton* btnCancel;
  Kind kind_ = Kind::Info;
  bool inLoop_ = false;  // exec() is running (the box may already be closed)
  int boxWidth_ = kWidth;
  QString message_;
};

}  // namespace sv
