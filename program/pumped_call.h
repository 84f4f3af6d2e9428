#pragma once
// A long call made from the GUI thread (a network request, a long playlist read): it runs on a
// thread of its own while the GUI thread goes on serving its events (windows repaint, the wait
// popup moves, timers and queued results run), and the caller gets its result when it has ended.
#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>

namespace sv {

// How often the GUI thread looks at its events while a job runs.
inline constexpr std::chrono::milliseconds kServeStep{10};

// What the GUI thread serves while a job runs, and when the job's result is no longer wanted.
struct TServing {
  // The user's input is served too; without it no click acts on what the result will replace.
  bool UserInput = true;
  // Once it holds (a newer request, the closing) the job is asked to stop and waited for, and
  // there is no result. Unset: the job always runs to its end.
  std::function<bool()> Superseded;
};

// Runs job(stop) on a thread of its own while the GUI thread serves its events as `serving` says.
// An exception of the job comes back here.
template <class F>
auto RunWhileServing(F job, const TServing& serving) -> std::optional<std::invoke_result_t<F&, std::stop_token>> {
  using R = std::invoke_result_t<F&, std::stop_token>;
  std::promise<R> promise;
  std::future<R> result = promise.get_future();
  std::jthread worker([&promise, &job](std::stop_token stop) {
    try {
      promise.set_value(job(stop));
    } catch (...) {
      promise.set_exception(std::current_exception());
    }
  });
  const auto served = serving.UserInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
  while (result.wait_for(kServeStep) != std::future_status::ready) {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents(served);
    if (serving.Superseded && serving.Superseded()) return std::nullopt;
  }
  return result.get();
}

// Serves the GUI thread's events until done() holds, looking again every `step`: a thread the
// caller waits for may need the GUI thread (a synchronised call) on its way out.
inline void ServeEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds step) {
  while (!done()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(step.count()));
    if (!done()) std::this_thread::sleep_for(step);
  }
}

// A call that nothing supersedes, the user's input served meanwhile: its result.
template <class F>
auto RunWhilePumping(F job) {
  return *RunWhileServing([&job](std::stop_token) { return job(); }, TServing{});
}

}  // namespace sv
