/*
 * Turns an exception that reached the top of the program into a report the user can mail.
 * InstallCrashHandler fills the state in Module() and sets two entrances: the exception hook, and
 * a sink that queues engine-thread exceptions to the GUI thread. Both lead through Guarded to
 * ShowException, which collects the facts, puts the report into a hidden memo and runs the dialog.
 * btnSendClick later reads the memo back, writes it as text and zip in AppPath and hands the zip
 * to the mail transport. UninstallCrashHandler puts the earlier hook back, and a thread exception
 * still queued then is dropped.
 */
#include "app/exception_form.h"

#include "program/queued_call.h"
#include "song/mp3_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <cerrno>
#include <cstring>
#include <set>

#include "app/crash_report.h"
#include "app/exception_tracking.h"
#include "app/zip_archive.h"
#include "common/debug_out.h"
#include "common/user_dialogs.h"
#include "program/exception_hook.h"
#include "program/program_icons.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "program/pumped_call.h"
#include "program/settings_store.h"
#include "song/midi_io.h"

namespace sv {
namespace {

// Module state, GUI thread only.
struct TCrashModule {
  // Tells a first install from a repeated one; thread reports still queued after an uninstall see
  // false and return.
  bool installed = false;
  bool busy = false;
  TCrashReportEnv env;
  TExceptionHook standardHook;  // the hook before ours: the plain error box
  std::set<const void*> reportedAddresses;
  DateTime reportStartTime;
  uint64_t mainThreadId = 0;
};
TCrashModule& Module() {
  static TCrashModule m;
  return m;
}

// Creates the file, which must not exist yet, readable by the user only; false (and no file)
// when it cannot be written whole.
bool WriteNewPrivateFile(const std::string& path, std::string_view bytes) {
  // O_EXCL refuses a name that exists, and a symbolic link counts as existing, so nothing already
  // there is overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    DebugOutFmt("Cannot create %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part: of 10 bytes with 6 taken, the next pass offers 4 from offset 6. An
    // error or 0 ends the loop and leaves done short.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // close stands first so that it runs even after a short write; its own failure counts too, since
  // a delayed write error can show up there.
  const bool ok = ::close(fd) == 0 && done == bytes.size();
  if (!ok) {
    DebugOutFmt("Cannot write %s", path.c_str());
    ::unlink(path.c_str());
  }
  return ok;
}

// Runs a handler's work under the re-entry guard; what comes meanwhile gets the standard box.
void Guarded(const std::exception_ptr& error, const std::string& where, const std::function<void()>& show) {
  TCrashModule& m = Module();
  if (!error) return;
  if (m.busy) {
    if (m.standardHook) m.standardHook(error, where);
    return;
  }
  m.busy = true;
  // An exception that left show() would skip the reset of busy, and each later one would then get
  // only the standard box.
  try {
    show();
  } catch (...) {
    DebugOut("The crash report failed");
  }
  m.busy = false;
}

}  // namespace

TCrashReportEnv DefaultCrashReportEnv(const TMP3Song& song, std::function<QWidget*()> window) {
  TCrashReportEnv env;
  env.Now = [] { return std::chrono::system_clock::now(); };
  env.Computer = [] { return GetComputerInfo(); };
  env.MailSettings = [] { return ReadMailSettings(ProgramSettings()); };
  env.Mail = CreateSmtpTransport();
  env.Mp3File = [&song] { return song.MP3Loaded ? song.MP3FileName : std::string(); };
  env.Window = std::move(window);
  return env;
}

void InstallCrashHandler(TCrashReportEnv env) {
  TCrashModule& m = Module();
  m.env = std::move(env);
  m.reportStartTime = m.env.Now ? m.env.Now() : std::chrono::system_clock::now();
  m.reportedAddresses.clear();
  m.mainThreadId = CurrentThreadId();
  m.busy = false;
  StartExceptionTracking();
  // The queued call holds a copy of e, whose exception pointer keeps the thrown object and with it
  // the recorded stack until the GUI thread reads it. Without an application object the exception
  // gets no report.
  SetThreadExceptionSink([](const TThreadException& e) {
    // On the engine thread: the report is made on the GUI thread.
    if (QCoreApplication* app = QCoreApplication::instance())
      PostToGui(app, [e] { TExceptionForm::ExceptionThreadHandler(e); });
  });
  TExceptionHook previous = SetExceptionHook(&TExceptionForm::ExceptionHandler);
  // On a repeated install previous is ExceptionHandler itself. Kept as standardHook, it would send
  // an exception that comes while busy back into Guarded without end.
  if (!m.installed) m.standardHook = std::move(previous);
  m.installed = true;
}

void UninstallCrashHandler() {
  TCrashModule& m = Module();
  if (!m.installed) return;
  SetThreadExceptionSink(nullptr);
  SetExceptionHook(std::move(m.standardHook));
  StopExceptionTracking();
  m.reportedAddresses.clear();
  m.env = {};
  m.installed = false;
}

bool CrashFormBusy() { return Module().busy; }

TExceptionForm::TExceptionForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ExceptionForm");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kWidth, kHeight);
  auto* symbol = new QLabel(this);
  symbol->setPixmap(CircleSymbol(TCircleSymbol::Error, 48));
  symbol->setGeometry(16, 14, 48, 48);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  Label1->setGeometry(80, 12, kWidth - 96, 56);
  btnSend = new QPushButton(this);
  btnSend->setObjectName("btnSend");
  // With 410 by 116 the button lands at 274, 74: 16 from the right edge and 12 from the bottom.
  btnSend->setGeometry(kWidth - 16 - 120, kHeight - 12 - 30, 120, 30);
  btnSend->setDefault(true);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setVisible(false);
  connect(btnSend, &QPushButton::clicked, this, &TExceptionForm::btnSendClick);
  RetranslateUi();
}

void TExceptionForm::RetranslateUi() {
  //% "%s - application error"
  setWindowTitle(FormatS(qtTrId("TExceptionForm.Caption"), QGuiApplication::applicationDisplayName()));
  //% "There was an error during the execution of this program. Please send this report for analysis."
  Label1->setText(qtTrId("TExceptionForm.Label1"));
  //% "Send report"
  btnSend->setText(qtTrId("TExceptionForm.btnSend"));
}

void TExceptionForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TExceptionForm::showEvent(QShowEvent* event) {
  const QWidget* main = Module().env.Window ? Module().env.Window() : nullptr;
  const QRect area = main != nullptr && main->isVisible() ? main->frameGeometry()
                     : screen() != nullptr                ? screen()->availableGeometry()
                                                          : QRect();
  // A 1000 by 800 window at 0, 0 has its centre at 499, 399 and the form has its own at 204, 57,
  // so the form moves to 295, 342.
  if (area.isValid()) move(area.center() - rect().center());
  QDialog::showEvent(event);
}

void TExceptionForm::ExceptionHandler(std::exception_ptr error, const std::string& where) {
  Guarded(error, where, [&] { ShowException(error, nullptr); });
}

// The address is marked before Guarded runs, so a repeat from a worker gives neither a report nor
// a standard box, even while busy.
void TExceptionForm::ExceptionThreadHandler(const TThreadException& e) {
  TCrashModule& m = Module();
  if (!m.installed) return;
  // An engine thread goes on after a failure (a worker's next piece may fail alike): one report
  // per code address for the threads as well.
  if (const void* address = ExceptionAddress(RecordedStack(e.Error));
      address != nullptr && !m.reportedAddresses.insert(address).second)
    return;
  Guarded(e.Error, e.ThreadName, [&] { ShowException(e.Error, &e); });
}

void TExceptionForm::ShowException(const std::exception_ptr& error, const TThreadException* thread) {
  TCrashModule& m = Module();
  const std::vector<void*> stack = RecordedStack(error);
  TReportFacts f;
  f.ClassName = ExceptionClassName(error);
  f.Message = ExceptionText(error);
  if (stack.empty()) {
    DebugOutFmt("No stack recorded for the exception %s: %s", f.ClassName.c_str(), f.Message.c_str());
    return;
  }
  f.Address = ExceptionAddress(stack);
  // ExceptionThreadHandler has already inserted a thread's address; testing it again here would
  // drop the thread's report.
  if (thread == nullptr && !m.reportedAddresses.insert(f.Address).second) return;

  f.ProgVersion = ProgVersion;
  f.ProgramFile = QCoreApplication::applicationFilePath().toStdString();
  if (MidiIO) f.SongFile = MidiIO->Filename;
  if (m.env.Mp3File) f.Mp3File = m.env.Mp3File();
  if (m.env.Computer) f.Computer = m.env.Computer();
  f.Now = LocalDateParts(m.env.Now ? m.env.Now() : std::chrono::system_clock::now());
  f.Started = LocalDateParts(m.reportStartTime);
  f.OfThread = thread != nullptr;
  if (thread != nullptr) {
    f.ThreadName = thread->ThreadName;
    f.ThreadId = thread->ThreadId;
  }
  for (void* frame : stack) f.StackLines.push_back(FormatStackFrame(frame));
  const TReportText report = BuildReportLines(f);

  TExceptionForm form;
  form.FThreadID = thread != nullptr ? thread->ThreadId : m.mainThreadId;
  // FirstDetail 0 means no stack part: all lines then count as the head, and the dialog is not
  // opened.
  const auto stackStart = report.Lines.begin() + (report.FirstDetail > 0 ? report.FirstDetail : report.Lines.size());
  for (auto it = report.Lines.begin(); it != stackStart; ++it) form.Memo1->appendPlainText(QString::fromStdString(*it));
  form.firstDetail = 0;
  if (stackStart != report.Lines.end()) {
    form.Memo1->setUpdatesEnabled(false);
    // blockCount counts memo lines, so a message with line breaks is counted right. After 5 head
    // lines it is 5, the zero-based number of the first stack line; 3 stack lines make it 8, and 5
    // < 8 lets the dialog open.
    form.firstDetail = form.Memo1->blockCount();
    for (auto it = stackStart; it != report.Lines.end(); ++it) form.Memo1->appendPlainText(QString::fromStdString(*it));
    form.Memo1->setUpdatesEnabled(true);
  }
  form.Memo1->moveCursor(QTextCursor::Start);
  if (form.firstDetail > 0 && form.firstDetail < form.Memo1->blockCount()) form.exec();
}

void TExceptionForm::btnSendClick() {
  TCrashModule& m = Module();
  // Off at once: a second click during the sending would start the same work again.
  btnSend->setEnabled(false);
  const TDateParts now = LocalDateParts(m.env.Now ? m.env.Now() : std::chrono::system_clock::now());
  const ComputerInfo computer = m.env.Computer ? m.env.Computer() : ComputerInfo{};
  const std::string name = ReportFileName(computer.HostName, now);
  const std::string textFile = AppPath + name;
  // Cuts a four-character extension: a name like a.txt becomes a.zip.
  const std::string zipName = name.substr(0, name.size() - 4) + ".zip";
  const std::string zipFile = AppPath + zipName;
  const std::string report = ReportFileHeader(now) + Memo1->toPlainText().toStdString() + "\n";

  // Zipped from memory, not from the written file; the || chain below creates the zip file only
  // when the text file was written and the zipping succeeded.
  const std::optional<std::string> zip = ZipOfOneFile(name, report);
  if (!WriteNewPrivateFile(textFile, report) || !zip || !WriteNewPrivateFile(zipFile, *zip)) {
    ::unlink(textFile.c_str());
    //% "The report could not be written in %s"
    ShowInfoBox(FormatS(qtTrId("TExceptionForm.NotWritten"), QString::fromStdString(AppPath)).toStdString(), true);
    accept();
    return;
  }

  const TMailSettings account = m.env.MailSettings ? m.env.MailSettings() : TMailSettings{};
  TReportMailContent mailContent;
  mailContent.Subject = "SVL " + ProgVersion;
  mailContent.Body = "Sonavell\r\n" + computer.UserName;
  mailContent.AttachmentName = zipName;
  mailContent.Attachment = *zip;
  mailContent.Date = m.env.Now ? m.env.Now() : std::chrono::system_clock::now();
  const TOutgoingMail mail = BuildReportMail(account, mailContent);
  // An own reference keeps the transport alive through the sending even if env is replaced or
  // cleared meanwhile.
  std::shared_ptr<IMailTransport> transport = m.env.Mail;
  const bool sent = transport && RunWhilePumping([&] { return transport->Send(account, mail); });

  ::unlink(textFile.c_str());
  if (sent) {
    ::unlink(zipFile.c_str());
    //% "Thanks for your cooperation!"
    ShowInfoBox(qtTrId("TExceptionForm.Thanks").toStdString(), false);
  } else {
    //% "The report could not be sent. It is kept in %s"
    ShowInfoBox(FormatS(qtTrId("TExceptionForm.NotSent"), QString::fromStdString(zipFile)).toStdString(), true);
  }
  accept();
}

}  // namespace sv
