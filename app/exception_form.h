#pragma once
// The crash report: an exception that reaches the program's top (an event handler, a guarded
// stretch, an engine thread's top-level catch) becomes a report of the program's state, the
// exception and the call stack recorded where it was thrown. TExceptionForm offers it; "Send
// report" zips it and mails it to the support address of the settings.
//
// One report per throwing code address and run (for the GUI thread and the engine threads alike); an exception without a recorded stack gives a
// debug line, no dialog; one that comes while a report is handled goes to the standard error box.
#include <QDialog>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "app/crash_mail.h"
#include "common/records.h"
#include "common/thread_exceptions.h"
#include "platform/system_info.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sv {

class TMP3Song;

// What the crash report takes from its surroundings; tests pass fixed ones.
struct TCrashReportEnv {
  std::function<DateTime()> Now;
  std::function<ComputerInfo()> Computer;
  std::function<TMailSettings()> MailSettings;
  std::shared_ptr<IMailTransport> Mail;
  std::function<std::string()> Mp3File;  // the loaded MP3 file's path; empty when none
  std::function<QWidget*()> Window;       // the main window the report opens over; null when none
};
// The clock, the machine, the program's settings, libcurl's SMTP, the song's MP3 file (the song
// outlives the handler) and the main window once it exists.
TCrashReportEnv DefaultCrashReportEnv(const TMP3Song& song, std::function<QWidget*()> window);

// Start and end of the program's main block: exception tracking, the thread exception sink, the
// exception hook, the start time and the list of reported addresses.
void InstallCrashHandler(TCrashReportEnv env);
void UninstallCrashHandler();

// Set while a report is being handled (GUI thread).
bool CrashFormBusy();

class TExceptionForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 410, kHeight = 116;

  explicit TExceptionForm(QWidget* parent = nullptr);

  // The exception hook of the program; also called by handlers that catch for themselves.
  static void ExceptionHandler(std::exception_ptr error, const std::string& where);
  // An engine thread's exception, on the GUI thread.
  static void ExceptionThreadHandler(const TThreadException& e);

  // Writes the report file and its zip in AppPath, mails the zip, tells the user, closes.
  void btnSendClick();

  uint64_t FThreadID = 0;
  int firstDetail = 0;  // the memo line where the stack starts; 0 when there is none

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  static void ShowException(const std::exception_ptr& error, const TThreadException* thread);
  void RetranslateUi();

  QLabel* Label1;
  QPushButton* btnSend;
  QPlainTextEdit* Memo1;  // the report (hidden)
};

}  // namespace sv
