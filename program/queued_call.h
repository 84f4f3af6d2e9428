#pragma once
// Calls handed from one thread to another: to the GUI thread from the engine's threads and the
// views' workers, and jobs to a thread pool. Qt's event queue and pool order what the sender wrote
// before the call runs, but with locks of Qt's own that the thread sanitizer cannot see (Qt is not
// built with it). Every hand-over made here is told to the sanitizer, so that a call's own data is
// not taken for a race while what the threads really share without order still is.
#include <QObject>
#include <functional>

class QThreadPool;

namespace sv {

// f() later on the GUI thread, unless the context (an object of the GUI thread) is gone by then.
void PostToGui(QObject* context, std::function<void()> f);
// f() on the GUI thread, the caller waiting until it has run or the context is gone; at once when
// the caller is the GUI thread.
void CallOnGui(QObject* context, std::function<void()> f);

// job() on a thread of the pool.
void StartInPool(QThreadPool& pool, std::function<void()> job);
// Waits until every job of the pool has ended.
void WaitForPool(QThreadPool& pool);

}  // namespace sv
