#pragma once
// TTransportActions: the transport's commands as one set of actions, shown by every transport bar
// (the main window's, the channel effects window's, the note strips'). A bar's button binds its
// command's action (setDefaultAction), so that its icon, tip, enabled and checked states follow the
// action, and the stop button shows while a song plays, the play button otherwise. The states are
// set here, in one place, as the transport offers them.
#include <QIcon>
#include <QObject>
#include <array>

class QAction;
class QToolButton;
class QWidget;

namespace sv {

enum class TTransportCommand { Open, OpenMP3, Play, Stop, Pause, Previous, Next, Rewind, FastForward };
inline constexpr int kTransportCommands = 9;

// How a bar's button looks: a tool button with the icon alone (the small bars), or a push button
// with the icon alone or with the action's text beside it (the main window's bar).
enum class TButtonLook { ToolIcon, PushIcon, PushText };

// What the transport offers now.
struct TTransportOffer {
  bool CanOpen = false;
  bool CanPlay = false;  // also while a song plays: it starts again
  bool Playing = false;  // stop shows in place of play
  bool CanStop = false;
  bool Seekable = false;  // pause, rewind and fast forward act
  bool Paused = false;
  bool CanPlayPrev = false, CanPlayNext = false;
};

class TTransportActions final : public QObject {
  Q_OBJECT

 public:
  // The actions are added to the window, where their keys act: Ctrl+O opens, Home plays (also
  // again while a song plays), Ctrl+M pauses, Ctrl+P and Ctrl+N go to the previous and next song.
  explicit TTransportActions(QWidget& window);

  QAction* Action(TTransportCommand command) const { return actions_[static_cast<size_t>(command)]; }
  // A new button of a bar, named `name`, that shows the command's action, the action's text as its
  // tip.
  QToolButton* Button(TTransportCommand command, const char* name, QWidget* parent,
                      TButtonLook look = TButtonLook::ToolIcon) const;
  // The actions as the transport offers them; the pause action glows gold while a song is held.
  void Show(const TTransportOffer& offer);
  // The actions' texts in the program's language.
  void Retranslate();

 private:
  std::array<QAction*, kTransportCommands> actions_{};
  QIcon pause_, pauseGlowing_;
};

}  // namespace sv
