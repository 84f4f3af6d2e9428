// Live mode in the main window: the live buttons and Ctrl+Space, the live strips in place of the
// song's, the live renderer over the engine, the notification-area icon, and the way back to the
// song when live mode ends.
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/chnl_effects_form.h"
#include "app/gui_render_host.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "app/options_frame.h"
#include "app/overview_box.h"
#include "browser/level_queue.h"
#include "common/app_state.h"
#include "common/user_dialogs.h"
#include "platform/folders.h"
#include "program/program_icons.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "synth/controllers.h"
#include "synth/engine_state.h"
#include "synth/mixer.h"
#include "synth/synth_setup.h"
#include "synth/voice_builder.h"

namespace sv {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
// Where a user without an instrument learns to make a virtual MIDI port to play into.
constexpr const char* kVirtualPortPage = "https://www.alsa-project.org/main/index.php/Matrix:Module-virmidi";
constexpr auto kLiveStopStep = std::chrono::milliseconds(5);
constexpr uint16_t kLowestProgram = 65535;  // GetRPresetData: the bank's lowest program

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
  connect(btnPlayLive, &QPushButton::clicked, this, &TfSVMainWin2::btnPlayLiveClick);
  connect(btnStopLive, &QPushButton::clicked, this, &TfSVMainWin2::StopLive);

  LivePlayStop = TransportAction("LivePlayStop", QKeySequence(Qt::CTRL | Qt::Key_Space));
  connect(LivePlayStop, &QAction::triggered, this, [this] {
    if (LiveMode)
      StopLive();
    else if (btnPlayLive->isEnabled())
      btnPlayLive->click();
  });
  if (MasterControls != nullptr) connect(MasterControls, &TMasterControls::gainsChanged, this, &TfSVMainWin2::ApplyLiveGains);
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
  btnPlayLive->setEnabled(!LiveMode && !engine_.Playing && !transport_->Busy() && !engine_.MP3Loaded);
  LivePlayStop->setEnabled(port || LiveMode);
}

void TfSVMainWin2::StartLiveAtLoad() {
  if (Options != nullptr && Options->StartAtLoad() && Options->Devices().MidiInDevice >= 0 && btnPlayLive->isEnabled())
    btnPlayLive->click();
}

// ---- Starting ----

void TfSVMainWin2::btnPlayLiveClick() {
  // A run of the sequencer shares the engine: live mode waits until it has stopped.
  if (LiveMode || engine_.Playing || transport_->Busy() || Options == nullptr) return;
  Options->ListMidiPorts();
  EnableLiveControls();
  if (Options->MidiInPortCount() == 0) {
    //% "No MIDI input ports are available. At least one port is needed to play from: a virtual MIDI port can be installed. Its web page opens when you press OK."
    ShowInfoBox(qtTrId("strNoMidiInPorts").toStdString(), true);
    OpenWebSite(env_.OpenUrl, HttpsOrEmpty(kVirtualPortPage));
    return;
  }
  const TDeviceChoice& devices = Options->Devices();
  if (devices.MidiInDevice < 0) {
    //% "You need to select an input port"
    ShowInfoBox(qtTrId("IDS_31").toStdString(), true);
    return;
  }

  LiveMode = true;
  liveSideButtons_ = {btnPlaylist->isEnabled(), btnTracksList->isEnabled(), btnSFVX->isEnabled()};
  for (QToolButton* b : {btnPlaylist, btnTracksList, btnSFVX}) b->setEnabled(false);
  pbAllNotes->hide();
  Options->EnableDeviceChoice(false);
  engine_.NotifyTransportChanged();

  CreateLiveChannelStrips();
  ShowFileName();
  if (ActiveTab() != kTabMidiChannels) {
    btnChnlCtrl->setChecked(true);
    SideButtonClick(btnChnlCtrl);
  }
  // The window goes to the notification area only when there is one: else it had no way back.
  if (Options->TrayIcon() && !TrayIconAdded &&
      (env_.TrayAvailable ? env_.TrayAvailable() : QSystemTrayIcon::isSystemTrayAvailable())) {
    TrayIcon->show();
    TrayIconAdded = TrayIcon->isVisible();
    if (TrayIconAdded) {
      liveHidTheWindow_ = true;
      hide();
    }
  }

  liveEngine_ = std::make_unique<TLiveEngine>(
      engine_, TLiveEngine::MixToMaster{},
      [this](TrackDataRec& note, TNoteStore& store) {
        return CreateWave(engine_, note, true, transport_->RenderHost().ZonesOf(engine_.SoundFonts.ChnlPresets[note.Chnl].load()),
                          store);
      },
      [this](int chnl) { engine_.ApplyPendingLivePreset(chnl); });
  renderLive_ = std::make_unique<TRenderLive>(
      engine_, env_.CreateMidiIn ? env_.CreateMidiIn() : CreateAlsaMidiIn(),
      [this](int device, uint32_t rate, WaveResult& result) { return transport_->RenderHost().OpenDevice(device, rate, result); },
      *liveEngine_, *this);
  ApplyLiveGains();
  TLiveSetup setup;
  setup.midiInDevice = devices.MidiInDevice;
  setup.input.chnl1Only = MidiInChnl1Only;
  setup.useWasapi = devices.UseWASAPI;
  setup.wasapiDevice = static_cast<unsigned>(std::max(0, devices.WASAPIDevice));
  setup.audioOutDevice = WaveOutDeviceOf(devices.AudioOutDevice);
  setup.libraryFolder = ProgramFolder();
  setup.sampleRate = OutputSampleRate();
  engine_.StopPlaying = false;
  if (!renderLive_->Start(setup)) {
    //% "The MIDI input port \"%s\" could not be opened."
    liveEndReason_ = FormatS(qtTrId("strLiveStartError"), QString::fromStdString(devices.MidiInPortName));
    StopLive();
    return;
  }
  EnableLiveControls();
}

void TfSVMainWin2::CreateLiveChannelStrips() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  for (TChnlCtrlFrame* s : strips_)
    if (s != nullptr) s->hide();
  engine_.ClearChannelCCValues();
  MidiInChnl1Only = Options != nullptr && Options->MidiInChnl1();
  liveSavedSolo_ = engine_.SoloChnl.load();
  engine_.SetSoloChannel(-1);
  liveSavedChannelsWidth_ = layChannels->width();

  TSf2Riff* sf = fonts.DefaultSF2Riff.load();
  int x = 0;
  for (int i = 0; i < LiveChannelCount(); ++i) {
    CMutedSaved[i] = engine_.ChnlMuted[i].load(kRelaxed);
    PresetsSaved[i] = fonts.ChnlPresets[i].load();
    liveSaved_[i] = {fonts.ChnlSF2[i].load(), engine_.cVolume[i].load(kRelaxed), engine_.cPan[i].load(kRelaxed)};
    // Every live channel plays the default SoundFont.
    fonts.ChnlSF2[i] = sf;
    RPresetDataPtr preset = nullptr;
    if (sf != nullptr &&
        !sf->GetRPresetData(ChnlBank[i].load(kRelaxed), engine_.ChnlProg[i].load(kRelaxed), preset, false))
      sf->GetRPresetData(ChnlBank[i].load(kRelaxed), kLowestProgram, preset, false);
    fonts.ChnlPresets[i] = preset;

    // The song's strip keeps showing the song's mute; the live one shows the live channel's.
    strips_.SetAside(i);
    engine_.SetChannelMuted(i, i == 3 && MuteChnl4);
    TChnlCtrlFrame* strip = CreateStrip(i, x);
    strip->setObjectName(QString("LCh%1").arg(i));
    strip->numProgs = 1;
    strip->SetVolumeValue(1);
    strip->SetPanValue(0);
    strip->SetLoudnessDisplay(Loudness(i).load(kRelaxed));
    // Shown, not told: the note-strip rows keep the song's SoundFont names (they name the live
    // presets, which the strips show).
    strip->ShowSoundFontName(fonts.DefaultSf2File);
    if (preset != nullptr)
      engine_.NotifyPresetChanged(i);
    else
      strip->ShowPresetNotFound();
    x += strip->width();
  }
  layChannels->setFixedSize(std::max(x, 1), TChnlCtrlFrame::kHeight);
  if (x > width() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) resize(x, height());
}

// ---- What the live side calls ----

// The input's thread: the engine takes the program, the display follows on the GUI thread.
void TfSVMainWin2::LiveProgramChange(int chnl, int program) {
  if (engine_.LiveProgramChange(chnl, program))
    QMetaObject::invokeMethod(
        this, [this, chnl] { ShowMidiProg(chnl); }, Qt::QueuedConnection);
}

void TfSVMainWin2::LiveLevels(const TVolLevel& level) {
  transport_->VolLevelQueue().Push(level);
  QMetaObject::invokeMethod(
      this,
      [this] {
        ShowVolLevels();
        if (LiveMode && ChnlEffectsForm != nullptr && ChnlEffectsForm->isVisible()) ChnlEffectsForm->CCTimer();
      },
      Qt::QueuedConnection);
}

void TfSVMainWin2::LiveEnded(const std::string& reason) {
  QMetaObject::invokeMethod(
      this,
      [this, reason] {
        //% "Live playback has ended: %s"
        if (!reason.empty()) liveEndReason_ = FormatS(qtTrId("strLiveEnded"), QString::fromStdString(reason));
        // A stop that is running already shows the reason when it has ended.
        StopLive();
        if (!stoppingLive_) ShowLiveEndReason();
      },
      Qt::QueuedConnection);
}

void TfSVMainWin2::ApplyLiveGains() {
  if (renderLive_)
    renderLive_->SetGains(engine_.MasterVolume * engine_.BalanceL, engine_.MasterVolume * engine_.BalanceR);
}

void TfSVMainWin2::ShowLiveEndReason() {
  if (liveEndReason_.isEmpty()) return;
  const QString text = std::exchange(liveEndReason_, QString());
  ShowInfoBox(text.toStdString(), true);
}

// ---- Ending ----

void TfSVMainWin2::StopLive() {
  if (!LiveMode || stoppingLive_) return;
  stoppingLive_ = true;
  engine_.StopPlaying = true;
  if (renderLive_) {
    // The live thread's calls to this window are queued: they run while it ends.
    renderLive_->RequestStop();
    while (renderLive_->Running()) {
      std::this_thread::sleep_for(kLiveStopStep);
      ProcessMessages();
    }
    renderLive_->Stop();
    renderLive_.reset();
  }
  liveEngine_.reset();

  if (Options != nullptr) Options->EnableDeviceChoice(true);
  const std::array<QToolButton*, 3> sideButtons{btnPlaylist, btnTracksList, btnSFVX};
  for (size_t b = 0; b < sideButtons.size(); ++b) sideButtons[b]->setEnabled(liveSideButtons_[b]);
  pbAllNotes->ShowPaintBox();

  // No thread runs now: the song's strips, mutes, presets and SoundFonts come back.
  for (int i = 0; i < LiveChannelCount(); ++i) {
    engine_.SoundFonts.ChnlPresets[i] = PresetsSaved[i];
    engine_.SoundFonts.ChnlSF2[i] = liveSaved_[i].SoundFont;
    strips_.Restore(i);
    engine_.SetChannelMuted(i, CMutedSaved[i]);
    TChnlCtrlFrame* song = strips_[i];
    engine_.ChnlStrips[i].Present.store(song != nullptr, kRelaxed);
    if (song != nullptr) {
      song->SetVolumeValue(liveSaved_[i].Volume);
      song->SetPanValue(liveSaved_[i].Pan);
    } else {
      engine_.cVolume[i].store(liveSaved_[i].Volume, kRelaxed);
      engine_.cPan[i].store(static_cast<int8_t>(liveSaved_[i].Pan), kRelaxed);
      engine_.SetChannelPanValue(i, static_cast<int8_t>(liveSaved_[i].Pan));
    }
  }
  engine_.SetSoloChannel(liveSavedSolo_);
  for (TChnlCtrlFrame* s : strips_)
    if (s != nullptr) s->show();
  if (MidiIO) MidiIO->GetCCValues();
  layChannels->setFixedSize(liveSavedChannelsWidth_, TChnlCtrlFrame::kHeight);
  ResetVolLevels();

  LiveMode = false;
  // What was retired during live mode goes now, the restored tables pointed away from it first.
  soundFonts_->FreeRetiredSoundFonts();
  ShowFileName();
  if (TrayIconAdded) {
    TrayIcon->hide();
    TrayIconAdded = false;
  }
  // Live mode may end by itself while the window sits in the notification area.
  if (std::exchange(liveHidTheWindow_, false) && !isVisible()) show();
  engine_.NotifyTransportChanged();
  stoppingLive_ = false;
  ShowLiveEndReason();
}

}  // namespace sv
