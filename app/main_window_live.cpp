// Live mode's views in the main window: the live buttons and Ctrl+Space, and what the live
// controller asks of the window (the live strips in place of the song's and the way back, the
// notification-area icon, the side buttons, the error box).
#include <QAction>
#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/chnl_effects_form.h"
#include "app/live_controller.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "app/options_frame.h"
#include "app/overview_box.h"
#include "common/user_dialogs.h"
#include "program/program_icons.h"
#include "program/program_state.h"

namespace sv {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// A MIDI socket: a ring with its notch and five pins.
QIcon MidiSocketIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kGold, 2.5));
  p.drawEllipse(QRectF(3, 3, 26, 26));
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  p.drawRect(QRectF(13.5, 1, 5, 4));
  for (int i = 0; i < 5; ++i) {
    const double a = (180.0 + 45.0 * i) * M_PI / 180.0;  // from the left round the lower half
    p.drawEllipse(QPointF(16 + 8 * std::cos(a), 17 - 8 * std::sin(a)), 2.2, 2.2);
  }
  return QIcon(pm);
}

}  // namespace

void TfSVMainWin2::CreateLiveViews() {
  btnPlayLive = TransportButton("btnPlayLive", QString(), nullptr);
  btnStopLive = TransportButton("btnStopLive", QString(), nullptr);
  btnPlayLive->setIcon(MidiSocketIcon());
  btnStopLive->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  auto* glow = new QGraphicsDropShadowEffect(btnStopLive);
  glow->setColor(kGold);
  glow->setBlurRadius(14);
  glow->setOffset(0, 0);
  btnStopLive->setGraphicsEffect(glow);
  // Beside the transport buttons, live-stop in the live button's place.
  auto* row = qobject_cast<QBoxLayout*>(layTransport->layout()->itemAt(0)->layout());
  for (QPushButton* b : {btnPlayLive, btnStopLive}) {
    b->setFixedWidth(34);
    row->addWidget(b);
  }
  btnStopLive->hide();
  connect(btnPlayLive, &QPushButton::clicked, this, [this] { live_->Start(); });
  connect(btnStopLive, &QPushButton::clicked, this, [this] { live_->Stop(); });

  LivePlayStop = TransportAction("LivePlayStop", QKeySequence(Qt::CTRL | Qt::Key_Space));
  connect(LivePlayStop, &QAction::triggered, this, [this] {
    if (LiveMode)
      live_->Stop();
    else if (btnPlayLive->isEnabled())
      btnPlayLive->click();
  });
  if (MasterControls != nullptr) connect(MasterControls, &TMasterControls::gainsChanged, this, [this] { live_->ApplyGains(); });
  if (Options != nullptr) connect(Options, &TframeOptions::midiInPortClicked, this, &TfSVMainWin2::EnableLiveControls);
  RetranslateLive();
  EnableLiveControls();
}

void TfSVMainWin2::RetranslateLive() {
  if (btnPlayLive == nullptr) return;
  //% "Play Live from MIDI Input"
  btnPlayLive->setToolTip(qtTrId("TfSVMainWin2.btnPlayLive.Hint"));
  //% "Stop live playback"
  btnStopLive->setToolTip(qtTrId("TfSVMainWin2.btnStopLive.Hint"));
}

void TfSVMainWin2::EnableLiveControls() {
  if (btnPlayLive == nullptr) return;
  const bool port = Options != nullptr && Options->Devices().MidiInDevice >= 0;
  btnPlayLive->setVisible(!LiveMode);
  btnStopLive->setVisible(LiveMode);
  // Without a port the button still answers: its click says what is missing.
  btnPlayLive->setEnabled(live_->CanStart());
  LivePlayStop->setEnabled(port || LiveMode);
}

// ---- What the live controller asks of the window ----

bool TfSVMainWin2::TransportBusy() const { return transport_->Busy(); }

std::optional<TLiveOptions> TfSVMainWin2::LiveOptions(bool listPorts) {
  if (Options == nullptr) return std::nullopt;
  if (listPorts) {
    Options->ListMidiPorts();
    EnableLiveControls();
  }
  return TLiveOptions{Options->MidiInPortCount(), Options->Devices(), Options->MidiInChnl1(), Options->TrayIcon(),
                      Options->StartAtLoad()};
}

void TfSVMainWin2::ShowLiveError(const QString& text) { ShowInfoBox(text.toStdString(), true); }

TLiveSideButtons TfSVMainWin2::SideButtons() const {
  return {btnPlaylist->isEnabled(), btnTracksList->isEnabled(), btnSFVX->isEnabled()};
}

void TfSVMainWin2::EnableSideButtons(const TLiveSideButtons& enabled) {
  btnPlaylist->setEnabled(enabled.Files);
  btnTracksList->setEnabled(enabled.Tracks);
  btnSFVX->setEnabled(enabled.SFVX);
}

void TfSVMainWin2::ShowLiveMode(bool on) {
  if (Options != nullptr) Options->EnableDeviceChoice(!on);
  if (on)
    pbAllNotes->hide();
  else
    pbAllNotes->ShowPaintBox();
}

int TfSVMainWin2::SetSongStripsAside(int channels) {
  for (TChnlCtrlFrame* s : strips_)
    if (s != nullptr) s->hide();
  for (int i = 0; i < channels; ++i) strips_.SetAside(i);
  return layChannels->width();
}

void TfSVMainWin2::MakeLiveStrips(int channels) {
  const TSoundFontSet& fonts = engine_.SoundFonts;
  int x = 0;
  for (int i = 0; i < channels; ++i) {
    TChnlCtrlFrame* strip = CreateStrip(i, x);
    strip->setObjectName(QString("LCh%1").arg(i));
    strip->numProgs = 1;
    strip->SetVolumeValue(1);
    strip->SetPanValue(0);
    strip->SetLoudnessDisplay(engine_.Loudness(i));
    // Shown, not told: the note-strip rows keep the song's SoundFont names (they name the live
    // presets, which the strips show).
    strip->ShowSoundFontName(fonts.DefaultSf2File);
    if (fonts.ChnlPresets[i].load() == nullptr) strip->ShowPresetNotFound();
    x += strip->width();
  }
  layChannels->setFixedSize(std::max(x, 1), TChnlCtrlFrame::kHeight);
  if (x > width() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) resize(x, height());
}

void TfSVMainWin2::ShowLiveChannels() {
  ShowFileName();
  if (ActiveTab() != kTabMidiChannels) {
    btnChnlCtrl->setChecked(true);
    SideButtonClick(btnChnlCtrl);
  }
}

bool TfSVMainWin2::HideInNotificationArea() {
  // The window goes to the notification area only when there is one: else it had no way back.
  if (TrayIconAdded || !(env_.TrayAvailable ? env_.TrayAvailable() : QSystemTrayIcon::isSystemTrayAvailable()))
    return false;
  TrayIcon->show();
  TrayIconAdded = TrayIcon->isVisible();
  if (TrayIconAdded) hide();
  return TrayIconAdded;
}

void TfSVMainWin2::RestoreSongStrips(int channels, int width) {
  for (int i = 0; i < channels; ++i) {
    strips_.Restore(i);
    TChnlCtrlFrame* song = strips_[i];
    engine_.ChnlStrips[i].Present.store(song != nullptr, kRelaxed);
    if (song != nullptr) {
      song->SetVolumeValue(engine_.cVolume[i].load(kRelaxed));
      song->SetPanValue(engine_.cPan[i].load(kRelaxed));
    }
  }
  for (TChnlCtrlFrame* s : strips_)
    if (s != nullptr) s->show();
  layChannels->setFixedSize(width, TChnlCtrlFrame::kHeight);
  ResetVolLevels();
}

void TfSVMainWin2::LiveModeEnded(bool windowHid) {
  // What was retired during live mode goes now, the restored tables pointed away from it first.
  soundFonts_->FreeRetiredSoundFonts();
  ShowFileName();
  if (TrayIconAdded) {
    TrayIcon->hide();
    TrayIconAdded = false;
  }
  // Live mode may end by itself while the window sits in the notification area.
  if (windowHid && !isVisible()) show();
}

void TfSVMainWin2::ShowLiveLevels() {
  ShowVolLevels();
  if (LiveMode && ChnlEffectsForm != nullptr && ChnlEffectsForm->isVisible()) ChnlEffectsForm->CCTimer();
}

}  // namespace sv
