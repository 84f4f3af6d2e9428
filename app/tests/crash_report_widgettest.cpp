// The crash dialog: exceptions of event handlers and of the sequencer's thread reach it with the
// stack of their throw; the report is zipped and mailed, or kept when it cannot be sent.
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/exception_form.h"
#include "app/tests/main_window_test_support.h"
#include "common/debug_out.h"
#include "platform/wave_out.h"
#include "program/exception_hook.h"
#include "program/program_state.h"
#include "program/tests/net_fixtures.h"
#include "song/midi_io.h"
#include "synth/sequencer.h"
#include "synth/tests/null_render_host.h"

using namespace sv;
using namespace sv::test;
namespace fs = std::filesystem;

// Exported (the widget tests export their functions): the report's stack names them.
__attribute__((noinline)) void ThrowFromTheClickedButton() { throw std::runtime_error("Clicked into a fault"); }
// This message already ends in a dot, and the report of the sequencer's thread is expected to show
// just that one.
__attribute__((noinline)) void ThrowFromTheFollowerStart() { throw std::logic_error("No follower today."); }
// Kept apart from the other two functions, so that tests can raise a second exception from a
// different place. Not inlining it leaves it a frame of its own on the stack.
__attribute__((noinline)) void ThrowForTheReport() { throw std::out_of_range("Index 7"); }

namespace {

// Watches for crash dialogs; each one's report is kept, then the action runs (default: close).
class TCrashDialogs : public QObject {
 public:
  // Runs while the dialog is still open and has to close it, directly or by its Send button,
  // because the code that raised the exception is waiting inside the dialog.
  std::function<void(TExceptionForm&)> Action;
  std::vector<QString> Reports;

  TCrashDialogs() {
    // A modal dialog runs its own event loop, in which this timer still fires. That lets the
    // watcher work while the test itself is blocked in the call that opened the dialog.
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* form = qobject_cast<TExceptionForm*>(QApplication::activeModalWidget());
      if (form == nullptr || !form->isVisible() || form->property("seen").toBool()) return;
      // Marked before the action runs: the action may open a message box, whose event loop lets
      // the timer fire again, and the same form would otherwise be recorded twice.
      form->setProperty("seen", true);
      // The text is taken before the action, which may close the form.
      Reports.push_back(Child<QPlainTextEdit>(*form, "Memo1")->toPlainText());
      if (Action)
        Action(*form);
      else
        form->reject();
    });
    timer_.start(10);
  }

 private:
  // Declared last and so destroyed first, before the reports and the action that its slot uses.
  QTimer timer_;
};

// Records the mail it is given and what the report's files look like meanwhile.
struct TFakeMail : IMailTransport {
  // Looks into the directory during the call, because the report's files exist there just while
  // the mail is under way; after a successful send they are gone.
  bool Send(const TMailSettings& account, const TOutgoingMail& mail) override {
    Account = account;
    Mail = mail;
    for (const auto& e : fs::directory_iterator(AppPath)) {
      struct stat st {};
      ::stat(e.path().c_str(), &st);
      // The mask drops the file type from the mode and leaves the permission bits, so a file for
      // its owner alone appears as 0600.
      FilesWhileSending[e.path().filename().string()] = st.st_mode & 07777;
    }
    return Result;
  }
  bool Result = true;
  TMailSettings Account;
  TOutgoingMail Mail;
  std::map<std::string, unsigned> FilesWhileSending;
};

// The same moment for each report, so file names and dates can be compared as fixed text. mktime
// reads the fields as local time, which keeps the expected 07:08:09 independent of the machine's
// time zone.
DateTime FixedNow() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  // Months count from 0, so 2 is March.
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  // A negative value lets mktime find out itself whether daylight saving time applies.
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TMailSettings Account(int port = 2525) {
  TMailSettings a;
  a.Recipient = "help@maker.test";
  a.SenderName = "Tester";
  a.SenderAddress = "tester@home.test";
  a.Server = "127.0.0.1";
  a.Port = port;
  a.UserName = "tester";
  a.Password = "secret";
  return a;
}

// Really throws and catches, since a stack is recorded at the throw; an exception from
// std::make_exception_ptr has none, as a test below shows. The result is null if f does not throw.
std::exception_ptr Thrown(void (*f)()) {
  try {
    f();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// The program around a sequencer run: the GUI thread by queued calls, the paced null device, and
// a follower that fails to start on the render thread.
class TFailingHost : public TNullRenderHost {
 public:
  void RunOnGuiThread(std::function<void()> f, bool wait) override {
    // With wait the caller is blocked until the GUI thread has run f, so such a call must come
    // from another thread: on the GUI thread itself it would wait for itself for ever.
    QMetaObject::invokeMethod(qApp, std::move(f), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
  }
  void RenderEnded(bool) override { ended = true; }
  void StartFollower() override { ThrowFromTheFollowerStart(); }
  // The result is reported in both cases. A device that does not open is destroyed on return, and
  // the caller gets null.
  std::unique_ptr<IWaveOut> OpenDevice(int device, uint32_t rate, WaveResult& result) override {
    auto d = CreateNullWaveOut();
    result = d->Open(device, rate);
    return result == kWaveOk ? std::move(d) : nullptr;
  }
  // Atomic because the test polls it while the sequencer's run may set it from its own thread.
  std::atomic<bool> ended{false};
};

}  // namespace

// Qt Test runs the private slots as tests, except init and cleanup, which it calls around each of
// them.
class CrashReportTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TTestHome> home_;
  std::shared_ptr<TFakeMail> mail_;
  std::string host_ = "box";

  // Replaces clock, computer, settings and mail, so a report depends on the test alone.
  void Install(std::shared_ptr<IMailTransport> transport, TMailSettings account) {
    TCrashReportEnv env;
    env.Now = FixedNow;
    // host_ is read when the report is made, not here, so a test can still change it after init
    // has installed the handler.
    env.Computer = [this] { return ComputerInfo{host_, "tester", "Debian GNU/Linux 12 (bookworm)", "6.1.0-18-amd64"}; };
    env.MailSettings = [account] { return account; };
    env.Mail = std::move(transport);
    InstallCrashHandler(std::move(env));
  }

 private slots:
  void init() {
    home_ = std::make_unique<TTestHome>();
    // The trailing slash is needed: the tests append file names to AppPath directly.
    AppPath = (home_->Home() / "cache" / "Phonaris").string() + "/";
    fs::create_directories(AppPath);
    mail_ = std::make_shared<TFakeMail>();
    host_ = "box";
    Install(mail_, Account());
  }
  // The handler's functions refer to this object and to the test's mail, so it is removed after
  // each test. The loaded song goes too, or later reports would name it as playing.
  void cleanup() {
    UninstallCrashHandler();
    MidiIO.reset();
  }

  void aThrowInAClickedSlotIsReportedOnce() {
    QPushButton button("Fail");
    QObject::connect(&button, &QPushButton::clicked, [] { ThrowFromTheClickedButton(); });
    button.show();
    TCrashDialogs dialogs;
    dialogs.Action = [](TExceptionForm& form) {
      QCOMPARE(form.size(), QSize(TExceptionForm::kWidth, TExceptionForm::kHeight));
      QCOMPARE(form.windowTitle(), QString("Sonavell64 - application error"));
      QVERIFY(!Child<QPlainTextEdit>(form, "Memo1")->isVisible());
      QVERIFY(form.firstDetail > 0);
      SaveScreen(&form, "crash_report");
      form.reject();
    };
    // The click returns after the dialog has been closed, so the report can be checked at once.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(dialogs.Reports.size(), size_t(1));
    const QString report = dialogs.Reports[0];
    QVERIFY2(report.contains("Exception class: std::runtime_error\nException message: Clicked into a fault.\n"
                             "Exception address: 0x"),
             qPrintable(report));
    QVERIFY2(report.contains("Exception stack\n"), qPrintable(report));
    QVERIFY2(report.contains("ThrowFromTheClickedButton()"), qPrintable(report));
    QVERIFY(report.contains("OS version = Debian GNU/Linux 12 (bookworm), 6.1\nException date : 2024-03-05 07:08:09"));
    // If the flag stayed set, the next exception would be treated as one that comes while the
    // dialog is open.
    QVERIFY(!CrashFormBusy());
    // The same code fails again: no second report in this run.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(dialogs.Reports.size(), size_t(1));
  }

  // make_exception_ptr creates the exception without passing through a recorded throw, so there is
  // no stack to report and a debug line takes the dialog's place.
  void anExceptionWithoutAStackShowsNoDialog() {
    TCrashDialogs dialogs;
    DebugCapture debug;
    HandleException(std::make_exception_ptr(std::runtime_error("made, not thrown")), "test");
    // 200 ms covers about twenty ticks of the watcher, time enough to notice a dialog that opened
    // after all.
    QVERIFY(HoldsWhilePumping([&] { return dialogs.Reports.empty(); }, 200));
    QVERIFY(debug.Contains("No stack recorded for the exception std::runtime_error: made, not thrown"));
  }

  void anExceptionWhileTheDialogIsOpenGetsTheStandardBox() {
    TCrashDialogs dialogs;
    QString seen;
    dialogs.Action = [&seen](TExceptionForm& form) {
      // The answer has to be arranged first, because the next call does not return until the box
      // is closed.
      AnswerNextBox("btnOK", &seen);
      HandleException(Thrown(ThrowFromTheClickedButton), "meanwhile");
      form.reject();
    };
    HandleException(Thrown(ThrowForTheReport), "test");
    QCOMPARE(dialogs.Reports.size(), size_t(1));
    // The box shows the bare message, without the dot that the report adds.
    QCOMPARE(seen, QString("Clicked into a fault"));
  }

  void aSequencerThreadsExceptionReachesTheDialog() {
    WriteFixtureSong(home_->Home() / "song.mid");
    TMidiIO song;
    QVERIFY(song.ReadFile((home_->Home() / "song.mid").string()));
    TFailingHost host;
    TCrashDialogs dialogs;
    TEngine engine;
    // Declared after the song, host and engine it is given, so it is destroyed before them even
    // when a check leaves the test early.
    std::unique_ptr<TRender> render = TRender::Create(engine, song, host, TRenderOptions{}, false);
    // Both are awaited: the run has to end in spite of the exception, and the dialog has to appear
    // on the GUI thread.
    QVERIFY(WaitFor([&] { return host.ended && !dialogs.Reports.empty(); }));
    render.reset();
    const QString report = dialogs.Reports[0];
    // The comparison stops before the thread's number, which differs from run to run.
    QVERIFY2(report.contains("Exception class: std::logic_error\nException message: No follower today.\nThread: TRender (ID "),
             qPrintable(report));
    QVERIFY2(report.contains("ThrowFromTheFollowerStart()"), qPrintable(report));
    QVERIFY(!report.contains("Exception address"));
  }

  void aThreadThatFailsAgainAtTheSamePlaceIsReportedOnce() {
    TCrashDialogs dialogs;
    // The join blocks the GUI thread, so no dialog can open meanwhile. A thread body that waited
    // for the dialog to close would hang here; the report has to be queued instead.
    std::thread([] {
      for (int i = 0; i < 3; ++i) RunThreadBody("TPlayNotesV2", ThrowFromTheFollowerStart);
    }).join();
    QVERIFY(WaitFor([&] { return !dialogs.Reports.empty(); }));
    // The first report has already arrived; the further 300 ms give the other two failures time to
    // show a dialog if they were not recognised as repeats.
    QVERIFY(HoldsWhilePumping([&] { return dialogs.Reports.size() == 1; }, 300));
    QVERIFY(dialogs.Reports[0].contains("Thread: TPlayNotesV2 (ID "));
  }

  void sendingZipsAndMailsTheReport() {
    // The slashes must be gone from the file names below, or the report would be written to
    // another directory.
    host_ = "a/../b";
    TCrashDialogs dialogs;
    QString seen;
    dialogs.Action = [&seen](TExceptionForm& form) {
      // Arranged before the click, since the box with the result opens while the click is still
      // being handled.
      AnswerNextBox("btnOK", &seen);
      Child<QPushButton>(form, "btnSend")->click();
    };
    WriteFixtureSong(home_->Home() / "song.mid");
    MidiIO = std::make_unique<TMidiIO>();
    QVERIFY(MidiIO->ReadFile((home_->Home() / "song.mid").string()));
    HandleException(Thrown(ThrowForTheReport), "test");
    QCOMPARE(dialogs.Reports.size(), size_t(1));
    QCOMPARE(seen, QString("Thanks for your cooperation!"));

    const std::string name = "a..b_2024-03-05_07;08;09";
    // While the mail is sent, the text and its zip both exist, and neither can be read by other
    // users.
    QCOMPARE(mail_->FilesWhileSending, (std::map<std::string, unsigned>{{name + ".txt", 0600}, {name + ".zip", 0600}}));
    // After a successful send nothing is left behind.
    QVERIFY(fs::is_empty(AppPath));
    const TOutgoingMail& m = mail_->Mail;
    QCOMPARE(m.From, std::string("tester@home.test"));
    QCOMPARE(m.To, std::vector<std::string>{"help@maker.test"});
    QCOMPARE(mail_->Account.Password, std::string("secret"));
    QVERIFY(m.Text.find("\r\nTo: \"support\" <help@maker.test>\r\n") != std::string::npos);
    // Position 0: the mail begins with this header, without a line break before it.
    QVERIFY(m.Text.find("From: \"Tester\" <tester@home.test>\r\n") == 0);
    QVERIFY(m.Text.find("\r\nSubject: SVL " + ProgVersion + "\r\n") != std::string::npos);
    QVERIFY(m.Text.find("\r\n\r\nSonavell\r\ntester\r\n") != std::string::npos);
    // One attachment: the zip, whose one deflated entry is the report file.
    const size_t at = m.Text.find("Content-Transfer-Encoding: base64\r\n");
    QVERIFY(at != std::string::npos);
    QVERIFY(m.Text.find("Content-Transfer-Encoding: base64", at + 1) == std::string::npos);
    QVERIFY(m.Text.find("filename=\"" + name + ".zip\"") != std::string::npos);
    const size_t data = m.Text.find("\r\n\r\n", at) + 4;
    const QByteArray encoded = QByteArray::fromStdString(m.Text.substr(data, m.Text.find("\r\n--", data) - data));
    std::map<std::string, int> methods;
    // Also returns each entry's compression method, so the test can tell a compressed entry from a
    // merely stored one.
    const auto entries = ReadZip(QByteArray::fromBase64(encoded).toStdString(), &methods);
    QCOMPARE(entries.size(), size_t(1));
    QCOMPARE(methods.at(name + ".txt"), 8);  // deflate
    const std::string file = entries.at(name + ".txt");
    QVERIFY(file.find("= Report written 2024-03-05 07:08:09") != std::string::npos);
    // The file contains the dialog's text word for word, so the user could see in the details
    // everything that the report says about the fault.
    QVERIFY(file.find(dialogs.Reports[0].toStdString()) != std::string::npos);
    QVERIFY(file.find("Playing = " + MidiIO->Filename + "\n") != std::string::npos);
  }

  void aReportThatCannotBeSentIsKept() {
    TPlainSmtpServer server;
    // init has installed the fake mail; it makes way for the real transport, which talks to a
    // server in this process.
    UninstallCrashHandler();
    Install(CreateSmtpTransport(), Account(server.Port()));
    TCrashDialogs dialogs;
    QString seen;
    dialogs.Action = [&seen](TExceptionForm& form) {
      AnswerNextBox("btnOK", &seen);
      Child<QPushButton>(form, "btnSend")->click();
    };
    HandleException(Thrown(ThrowForTheReport), "test");
    QCOMPARE(dialogs.Reports.size(), size_t(1));
    const std::string zip = AppPath + "box_2024-03-05_07;08;09.zip";
    // The message names the full path, so the user can find the report and pass it on by hand.
    QCOMPARE(seen, QString::fromStdString("The report could not be sent. It is kept in " + zip));
    QVERIFY(fs::exists(zip));
    // Just the zip is kept; the text file it was made from is removed even when sending fails.
    QVERIFY(!fs::exists(AppPath + "box_2024-03-05_07;08;09.txt"));
    // The refusal comes before login and before any part of the mail has been sent.
    for (const std::string& c : server.Commands())
      for (const char* verb : {"AUTH", "MAIL", "RCPT", "DATA"}) QVERIFY2(c.rfind(verb, 0) != 0, c.c_str());
  }
};

// Supplies the program's main function. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
SV_WIDGET_TEST_MAIN(CrashReportTest)
#include "crash_report_widgettest.moc"
