#include "program/transport_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>
#include <QWidget>
#include <algorithm>

#include "program/program_icons.h"

namespace sv {
namespace {

struct TCommandLook {
  const char* Name;
  QStyle::StandardPixmap Icon;
  bool Media;  // a transport picture (with the light silhouette when disabled)
  int Key;     // 0: none
};
constexpr TCommandLook kCommands[kTransportCommands] = {
    {"OpenMidi", QStyle::SP_DialogOpenButton, false, (Qt::CTRL | Qt::Key_O).toCombined()},
    {"OpenMP3", QStyle::SP_DialogOpenButton, false, 0},
    {"acPlaySong", QStyle::SP_MediaPlay, true, Qt::Key_Home},
    {"acStopSong", QStyle::SP_MediaStop, true, 0},
    {"PlayPause", QStyle::SP_MediaPause, true, (Qt::CTRL | Qt::Key_M).toCombined()},
    {"PlayPrev", QStyle::SP_MediaSkipBackward, true, (Qt::CTRL | Qt::Key_P).toCombined()},
    {"PlayNext", QStyle::SP_MediaSkipForward, true, (Qt::CTRL | Qt::Key_N).toCombined()},
    {"Rewind", QStyle::SP_MediaSeekBackward, true, 0},
    {"FastForward", QStyle::SP_MediaSeekForward, true, 0},
};

// A tool button drawn and sized as a push button with its text and icon: the main window's bar
// keeps the look of push buttons while its buttons show actions.
class TPushLookButton final : public QToolButton {
 public:
  explicit TPushLookButton(QWidget* parent) : QToolButton(parent) {
    setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed, QSizePolicy::PushButton));
  }
  QSize sizeHint() const override {
    const QStyleOptionButton option = Option();
    int w = 0, h = 0;
    if (!icon().isNull()) {
      w = option.iconSize.width() + 4;
      h = option.iconSize.height();
    }
    const QString shown = text().isEmpty() ? QStringLiteral("XXXX") : text();
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, shown);
    if (!text().isEmpty() || w == 0) w += textSize.width();
    if (!text().isEmpty() || h == 0) h = std::max(h, textSize.height());
    QStyleOptionButton sized = option;
    sized.rect.setSize(QSize(w, h));
    return style()->sizeFromContents(QStyle::CT_PushButton, &sized, QSize(w, h), this);
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, Option());
  }

 private:
  QStyleOptionButton Option() const {
    QStyleOptionButton option;
    option.initFrom(this);
    option.features = QStyleOptionButton::None;
    if (isDown()) option.state |= QStyle::State_Sunken;
    if (isChecked()) option.state |= QStyle::State_On;
    if (!isDown()) option.state |= QStyle::State_Raised;
    option.text = text();
    option.icon = icon();
    option.iconSize = iconSize();
    return option;
  }
};

}  // namespace

TTransportActions::TTransportActions(QWidget& window) : QObject(&window) {
  QStyle* style = window.style();
  for (int i = 0; i < kTransportCommands; ++i) {
    const TCommandLook& look = kCommands[i];
    auto* a = new QAction(this);
    a->setObjectName(look.Name);
    const QIcon icon = style->standardIcon(look.Icon);
    a->setIcon(look.Media ? TransportIcon(icon) : icon);
    if (look.Key != 0) a->setShortcut(QKeySequence(look.Key));
    // The keys belong to the main window: in the windows whose bars show these actions too, the
    // keys stay those windows' own.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window.addAction(a);
    actions_[static_cast<size_t>(i)] = a;
  }
  Action(TTransportCommand::Pause)->setCheckable(true);
  Action(TTransportCommand::Stop)->setVisible(false);  // nothing plays yet
  pause_ = Action(TTransportCommand::Pause)->icon();
  pauseGlowing_ = TransportIcon(style->standardIcon(QStyle::SP_MediaPause), true);
  Retranslate();
}

QToolButton* TTransportActions::Button(TTransportCommand command, const char* name, QWidget* parent,
                                       TButtonLook look) const {
  QToolButton* b = look == TButtonLook::ToolIcon ? new QToolButton(parent) : new TPushLookButton(parent);
  b->setObjectName(name);
  const bool withText = look == TButtonLook::PushText;
  b->setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  QAction* action = Action(command);
  QAction* stop = Action(TTransportCommand::Stop);
  b->setDefaultAction(action);
  // The button takes the action's text each time the action changes: an icon-only one holds none
  // (its tip names it). Play and stop take turns: stop shows while its action does.
  auto follow = [b, command, withText, stop] {
    if (!withText) b->setText(QString());
    if (command == TTransportCommand::Play) b->setVisible(!stop->isVisible());
    if (command == TTransportCommand::Stop) b->setVisible(stop->isVisible());
  };
  follow();
  connect(action, &QAction::changed, b, follow);
  if (command == TTransportCommand::Play) connect(stop, &QAction::changed, b, follow);
  return b;
}

void TTransportActions::Show(const TTransportOffer& offer) {
  Action(TTransportCommand::Open)->setEnabled(offer.CanOpen);
  Action(TTransportCommand::OpenMP3)->setEnabled(offer.CanOpen);
  Action(TTransportCommand::Play)->setEnabled(offer.CanPlay);
  Action(TTransportCommand::Stop)->setVisible(offer.Playing);
  Action(TTransportCommand::Stop)->setEnabled(offer.CanStop);
  for (TTransportCommand c : {TTransportCommand::Pause, TTransportCommand::Rewind, TTransportCommand::FastForward})
    Action(c)->setEnabled(offer.Seekable);
  Action(TTransportCommand::Previous)->setEnabled(offer.CanPlayPrev);
  Action(TTransportCommand::Next)->setEnabled(offer.CanPlayNext);
  QAction* pause = Action(TTransportCommand::Pause);
  pause->setChecked(offer.Paused);
  const QIcon& icon = offer.Paused ? pauseGlowing_ : pause_;
  if (pause->icon().cacheKey() != icon.cacheKey()) pause->setIcon(icon);
}

void TTransportActions::Retranslate() {
  //% "Open MIDI, Arrangement or MP3"
  Action(TTransportCommand::Open)->setText(qtTrId("TfSVMainWin2.btnOpenMidi"));
  //% "Open MP3 File"
  Action(TTransportCommand::OpenMP3)->setText(qtTrId("TfSVMainWin2.btnOpenMP3"));
  //% "Play"
  Action(TTransportCommand::Play)->setText(qtTrId("TfSVMainWin2.btnPlay"));
  //% "Stop"
  Action(TTransportCommand::Stop)->setText(qtTrId("TfSVMainWin2.btnStop"));
  //% "Pause"
  Action(TTransportCommand::Pause)->setText(qtTrId("TfSVMainWin2.btnPause.Hint"));
  //% "Previous song"
  Action(TTransportCommand::Previous)->setText(qtTrId("TfSVMainWin2.btnBackToStart.Hint"));
  //% "Next song"
  Action(TTransportCommand::Next)->setText(qtTrId("TfSVMainWin2.btnNextSong.Hint"));
  //% "Rewind - Keep CTRL down to go to start of song"
  Action(TTransportCommand::Rewind)->setText(qtTrId("TfSVMainWin2.btnFastBack.Hint"));
  //% "Fast forward - keep CTRL down to jump 10 bars"
  Action(TTransportCommand::FastForward)->setText(qtTrId("TfSVMainWin2.btnFastForw.Hint"));
}

}  // namespace sv
