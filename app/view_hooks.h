#pragma once
// The main window's calls into views that their own windows provide (the mini transports' play
// buttons, a run's options). Each view sets its hooks when it is created; a hook
// that is not set does nothing (or answers false).
#include <QString>
#include <functional>
#include <string>

namespace sv {

struct TViewHooks {
  // The play buttons of the channel effects window and the note strips follow the transport.
  std::function<void()> UpdatePlayButtons;

  // The options the transport copies at each start.
  std::function<void(struct TRenderOptions& options, bool toFile)> FillRenderOptions;
};

template <class F, class... A>
void CallHook(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

template <class... A>
bool AskHook(const std::function<bool(A...)>& hook, A... args) {
  return hook && hook(args...);
}

}  // namespace sv
