#include "program/queued_call.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <condition_variable>
#include <deque>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
#define SV_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SV_THREAD_SANITIZER 1
#endif
#endif
#ifdef SV_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace sv {
namespace {

// A job's hand-over to a pool as the sanitizer is told of it: the sender releases what it wrote,
// the job acquires it before it reads anything, and its end is acquired by the wait for the pool.
char toPool, fromPool;

void Release([[maybe_unused]] char& token) {
#ifdef SV_THREAD_SANITIZER
  __tsan_release(&token);
#endif
}

void Acquire([[maybe_unused]] char& token) {
#ifdef SV_THREAD_SANITIZER
  __tsan_acquire(&token);
#endif
}

// What a caller that waits for its call waits on. It is notified under its lock: the caller's
// wait (and its end of the object) cannot come before the notification has returned.
class TDone {
 public:
  void Set() {
    std::lock_guard lock(mutex_);
    done_ = true;
    cond_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    cond_.wait(lock, [this] { return done_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cond_;
  bool done_ = false;
};

// The calls for the GUI thread wait in a list of their own under a lock the sanitizer sees; Qt's
// queue carries one event of Qt's own making for each, so that nothing the sender wrote passes
// through Qt (its event filters read every event).
struct TCall {
  QPointer<QObject> context;
  std::function<void()> f;
  TDone* done = nullptr;
};

QEvent::Type CallEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

class TCallReceiver : public QObject {
 public:
  void Send(TCall call) {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(std::move(call));
    }
    QCoreApplication::postEvent(this, QEvent(CallEventType()).clone());
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != CallEventType()) return QObject::event(e);
    TCall call;
    {
      std::lock_guard lock(mutex_);
      if (calls_.empty()) return true;
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    if (call.context) call.f();
    if (call.done != nullptr) call.done->Set();
    return true;
  }

 private:
  std::mutex mutex_;
  std::deque<TCall> calls_;
};

// Made by the first sender, whatever its thread, and given to the GUI thread.
TCallReceiver& Receiver() {
  static TCallReceiver* const receiver = [] {
    static TCallReceiver r;
    r.moveToThread(QCoreApplication::instance()->thread());
    return &r;
  }();
  return *receiver;
}

}  // namespace

void PostToGui(QObject* context, std::function<void()> f) {
  if (QCoreApplication::instance() == nullptr) return;
  Receiver().Send({context, std::move(f), nullptr});
}

void CallOnGui(QObject* context, std::function<void()> f) {
  const QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() == app->thread()) {
    if (context != nullptr) f();
    return;
  }
  TDone done;
  Receiver().Send({context, std::move(f), &done});
  done.Wait();
}

void StartInPool(QThreadPool& pool, std::function<void()> job) {
  QRunnable* run = QRunnable::create([job = std::move(job)] {
    Acquire(toPool);
    job();
    Release(fromPool);
  });
  Release(toPool);
  pool.start(run);
}

void WaitForPool(QThreadPool& pool) {
  pool.waitForDone();
  Acquire(fromPool);
}

}  // namespace sv
