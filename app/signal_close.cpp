#include "app/signal_close.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <csignal>

#include "program/program_state.h"

namespace sv {
namespace {

int g_signalPipe[2] = {-1, -1};

// Only a write is safe in a signal handler; the GUI thread reads the byte.
extern "C" void OnCloseSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// A box's own Cancel, run by the box's event loop (a reject from inside its show would come
// before the loop exists).
void CancelLater(QDialog* box) { QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection); }

}  // namespace

TSignalCloser::TSignalCloser(QWidget* window) : window_(window) {
  steps_ = new QTimer(this);
  steps_->setInterval(20);
  connect(steps_, &QTimer::timeout, this, &TSignalCloser::Step);
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) return;
  notifier_ = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char buffer[16];
    while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    BeginEnding();
  });
  struct sigaction sa {};
  sa.sa_handler = OnCloseSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}

TSignalCloser::~TSignalCloser() {
  EndingBySignal = false;
  ::signal(SIGTERM, SIG_DFL);
  ::signal(SIGINT, SIG_DFL);
  if (ending_) qApp->removeEventFilter(this);
  for (int& fd : g_signalPipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void TSignalCloser::BeginEnding() {
  if (!ending_) {
    ending_ = true;
    // No one is there to answer "Save now?": the closing must not wait for an answer, and a
    // Cancel would refuse it. Nor to hear that a file being written is cut: it is given up.
    ArrChanged = false;
    EndingBySignal = true;
    qApp->installEventFilter(this);
    steps_->start();
  }
  Step();
}

bool TSignalCloser::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show)
    if (auto* box = qobject_cast<QDialog*>(watched); box != nullptr && box->isWindow()) CancelLater(box);
  return QObject::eventFilter(watched, event);
}

void TSignalCloser::Step() {
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  bool boxOpen = false;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QDialog*>(w);
    if (box == nullptr || !box->isVisible()) continue;
    CancelLater(box);
    boxOpen = true;
  }
  // The window closes from the message loop itself, never from inside a box's loop (the code
  // that opened the box goes on once its box returns), nor before the loop runs: events served
  // during the start (a long playlist is read meanwhile) would close it with an end of the loop
  // that no loop sees.
  if (boxOpen || QApplication::activeModalWidget() != nullptr || QThread::currentThread()->loopLevel() != 1) return;
  if (window_->close()) {
    steps_->stop();
    QCoreApplication::exit(0);
  }
}

}  // namespace sv
