#pragma once
// A blocking network call made from the GUI thread: it runs on a worker thread while the GUI
// thread goes on handling its events (windows repaint, the wait popup moves), and the caller
// gets its result when it has ended.
#include <QCoreApplication>
#include <chrono>
#include <future>

namespace sv {

template <class F>
auto RunWhilePumping(F&& job) {
  auto done = std::async(std::launch::async, std::forward<F>(job));
  while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done.get();
}

}  // namespace sv
