#pragma once
// The main window's calls into views that their own windows provide (note strips, a run's
// options). Each view sets its hooks when it is created; a hook
// that is not set does nothing (or answers false).
#include <QString>
#include <functional>
#include <string>

namespace sv {

struct TViewHooks {
  // The note strips window.
  std::function<void()> NoteStripsReset;
  std::function<void(int ch, int numNotes)> NoteStripsCreateRow;
  std::function<void()> NoteStripsFinalize;
  std::function<void(float tick)> NoteStripsSetPosition;
  std::function<void(bool on)> NoteStripsPlaying;
  std::function<void(int ch, const QString& preset)> NoteStripsShowPreset;
  std::function<void(int ch, const std::string& soundFont)> NoteStripsShowSoundFont;
  std::function<void()> NoteStripsToggle;  // the channel-notes button: hide when shown, else show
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
