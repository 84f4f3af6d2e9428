// The main window's commands: the master controls, the mute and screen shortcuts, help and
// about, and saving songs and arrangements.
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/about_form.h"
#include "app/audio_file_tab.h"
#include "app/channel_strip.h"
#include "app/languages.h"
#include "app/main_window.h"
#include "browser/files_tab_frame.h"
#include "app/master_controls.h"
#include "app/midi_save.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "app/save_midi_form.h"
#include "program/web_links.h"
#include "program/settings_store.h"
#include "browser/track_notes.h"
#include "common/app_state.h"
#include "common/debug_out.h"
#include "common/file_names.h"
#include "song/mp3_file.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "synth/engine.h"

namespace sv {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
// How long a window manager may take to put the window in full screen or out of it.
constexpr int kWindowManagerMs = 300;

// Ctrl+1 .. Ctrl+9, Ctrl+0, Ctrl+Q .. Ctrl+Y toggle channels 1 to 16.
constexpr Qt::Key kMuteKeys[16] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6,
                                   Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0, Qt::Key_Q, Qt::Key_W,
                                   Qt::Key_E, Qt::Key_R, Qt::Key_T, Qt::Key_Y};

bool IsShiftSpace(const QEvent* event) {
  const auto* k = static_cast<const QKeyEvent*>(event);
  return k->key() == Qt::Key_Space && k->modifiers() == Qt::ShiftModifier;
}

// Whether the widget that has the key takes it as input, as a text field takes a typed blank: it
// accepts the key's shortcut override, as Qt asks before any shortcut. A number box accepts it too,
// but drops the blanks around its number: it takes no blank.
bool TakenAsInput(QObject* target, const QKeyEvent& key) {
  if (qobject_cast<const QAbstractSpinBox*>(target) != nullptr && key.text().trimmed().isEmpty()) return false;
  QKeyEvent probe(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text());
  probe.ignore();
  QCoreApplication::sendEvent(target, &probe);
  return probe.isAccepted();
}

// The file dialog's filter of a MIDI save.
constexpr const char* kMidiSaveFilter = "MIDI file (*.mid);;Karaoke file (*.kar)";
constexpr const char* kArrSaveFilter = "Arrangement (*.svl)";

}  // namespace

void TfSVMainWin2::CreateCommandViews() {
  auto* box = new QVBoxLayout(layMasterControls);
  box->setContentsMargins(0, 0, 0, 0);
  MasterControls = new TMasterControls(engine_, layMasterControls);
  box->addWidget(MasterControls);
  connect(MasterControls, &TMasterControls::arrangementChanged, this, &TfSVMainWin2::ArrHasChanged);
  connect(MasterControls, &TMasterControls::tempoChanged, this, &TfSVMainWin2::ShowTempoDisplays);
  connect(MasterControls, &TMasterControls::dbScaleChanged, this, [this](bool db) {
    for (TChnlCtrlFrame* s : strips_)
      if (s != nullptr) s->SetVolumeScale(db ? 1 : 0);
  });
  MasterControls->SetDbScale(VolumeDbScale);

  TimerA = new QTimer(this);
  TimerA->setObjectName("TimerA");
  TimerA->setSingleShot(true);
  TimerA->setInterval(100);
  connect(TimerA, &QTimer::timeout, this, [this] {
    ExitFullscreen();
    RelayoutKaraoke();
  });
  connect(MasterControls, &TMasterControls::fullScreenClicked, this, &TfSVMainWin2::btnFullScreenClick);
  connect(MasterControls, &TMasterControls::helpClicked, this, [this] {
    if (about_) about_->GetHelpFile();
  });
  connect(MasterControls, &TMasterControls::aboutClicked, this, &TfSVMainWin2::btnAboutClick);

  for (int ch = 0; ch < 16; ++ch) {
    QAction* mute = TransportAction("ToggleChannelMute", QKeySequence(Qt::CTRL | kMuteKeys[ch]));
    mute->setObjectName(QString("MuteChannel%1").arg(ch + 1));
    connect(mute, &QAction::triggered, this, [this, ch] { ToggleChannelMute(ch); });
  }
  UnmuteAllAction = TransportAction("UnmuteAll", QKeySequence(Qt::CTRL | Qt::Key_Backspace));
  connect(UnmuteAllAction, &QAction::triggered, this, &TfSVMainWin2::UnmuteAll);
  connect(TransportAction("EnterFullScreen", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)), &QAction::triggered, this,
          &TfSVMainWin2::EnterFullScreen);
  connect(TransportAction("ExitFullscreen", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)), &QAction::triggered, this,
          &TfSVMainWin2::ExitFullscreen);

  SaveArr = TransportAction("SaveArr", QKeySequence(Qt::CTRL | Qt::Key_S));
  SaveArrAs = TransportAction("SaveArrAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  connect(SaveArr, &QAction::triggered, this, [this] { SaveArrExecute(false); });
  connect(SaveArrAs, &QAction::triggered, this, &TfSVMainWin2::SaveArrAsExecute);
  // The save buttons make the master controls' last row.
  btnSaveArr = TransportButton("btnSaveArr", QString(), SaveArr);
  btnSaveArrAs = TransportButton("btnSaveArrAs", QString(), SaveArrAs);
  btnSaveMidi = TransportButton("btnSaveMidi", QString(), nullptr);
  connect(btnSaveMidi, &QPushButton::clicked, this, &TfSVMainWin2::btnSaveMidiClick);
  MasterControls->PlaceLastRow({btnSaveArr, btnSaveArrAs, btnSaveMidi});

  songSaveHost_ = std::make_unique<TStripSaveHost>(engine_, strips_, [this](std::string& fileName, bool kar) {
    TOpenDialogRequest r;
    //% "Save MIDI file (without Arrangement)"
    r.Title = qtTrId("TfSVMainWin2.SaveMidiDialog");
    // An arrangement's song is offered under its name as a MIDI file: the arrangement's own file
    // is no place for MIDI data.
    r.Folder = QString::fromStdString(IsArrangementFileName(fileName) ? std::filesystem::path(fileName).replace_extension(".mid").string() : fileName);
    r.Filter = kar ? "Karaoke file (*.kar);;MIDI file (*.mid)" : kMidiSaveFilter;
    const QString chosen = env_.SaveDialog ? env_.SaveDialog(r) : QString();
    if (chosen.isEmpty()) return false;
    fileName = chosen.toStdString();
    return true;
  });
  arrSettings_.SetAskFileName([this](std::string& fileName) {
    TOpenDialogRequest r;
    //% "Save Arrangement (*.svl)"
    r.Title = qtTrId("TfSVMainWin2.SaveArr.Hint");
    r.Folder = QString::fromStdString(fileName);
    r.Filter = kArrSaveFilter;
    const QString chosen = env_.SaveDialog ? env_.SaveDialog(r) : QString();
    if (chosen.isEmpty()) return false;
    fileName = chosen.toStdString();
    return true;
  });
  connect(MasterControls, &TMasterControls::languageChosen, this, &TfSVMainWin2::SelectLanguage);
  UpdateStrings();
  qApp->installEventFilter(this);
  for (auto [logo, site] : {std::pair{imLogo, MakerSite()}, {imPartnerLogo, PartnerSite()}}) {
    logo->setToolTip(QString::fromStdString(site));
    if (!site.empty()) logo->setCursor(Qt::PointingHandCursor);
  }
  RetranslateCommands();
  EnableCommandStates();
}

void TfSVMainWin2::RetranslateCommands() {
  if (btnSaveArr == nullptr) return;
  //% "Save Arr"
  btnSaveArr->setText(qtTrId("TfSVMainWin2.btnSaveArr"));
  btnSaveArr->setToolTip(qtTrId("TfSVMainWin2.SaveArr.Hint"));
  //% "Save Arr As..."
  btnSaveArrAs->setText(qtTrId("TfSVMainWin2.SaveArrAs.Hint"));
  //% "Save MIDI file"
  btnSaveMidi->setText(qtTrId("TfSVMainWin2.btnSaveMidi"));
  //% "Enable all MIDI channels (except 4 if always muted) "
  UnmuteAllAction->setToolTip(qtTrId("TfSVMainWin2.UnmuteAll.Hint"));
}

void TfSVMainWin2::EnableCommandStates() {
  if (SaveArr == nullptr) return;
  const bool song = MidiIO != nullptr;
  SaveArr->setEnabled(song && !LiveMode);
  SaveArrAs->setEnabled(song && !LiveMode);
  btnSaveMidi->setEnabled(song && !LiveMode);
  UnmuteAllAction->setEnabled(song);
  // Playing closes the audio tab's way in.
  EnableAudioFileTab();
  btnAudioFile->setEnabled(!engine_.Playing && !LiveMode);
  if (btnChannelNotes != nullptr) btnChannelNotes->setEnabled(song || engine_.MP3Loaded);
}

bool TfSVMainWin2::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (t == QEvent::LayoutRequest && watched == TabControl1) UpdateMinimumSize();
  if (t == QEvent::MouseButtonRelease && (watched == imLogo || watched == imPartnerLogo)) {
    OpenWebSite(env_.OpenUrl, watched == imLogo ? MakerSite() : PartnerSite());
    return true;
  }
  if ((t == QEvent::Show || t == QEvent::Hide) && fTrackNotes != nullptr &&
      watched == static_cast<QObject*>(fTrackNotes)) {
    btnTracksList->setChecked(t == QEvent::Show);
    btnTracksList->graphicsEffect()->setEnabled(t == QEvent::Show);
  }
  // Shift+Space acts on the Space key's release anywhere in the window but in a field that types it;
  // its press is swallowed so that a focused button does not take it as a click. The release acts
  // when Shift went up first too, as it does when the keys are let go in any order.
  if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
    auto* w = qobject_cast<QWidget*>(watched);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (t == QEvent::KeyPress && key.key() == Qt::Key_Space && !IsShiftSpace(event)) shiftSpaceDown_ = false;
    const bool chord = IsShiftSpace(event) || (t == QEvent::KeyRelease && shiftSpaceDown_ && key.key() == Qt::Key_Space);
    if (chord && w != nullptr && w->window() == this && !TakenAsInput(w, key)) {
      if (t == QEvent::KeyPress) shiftSpaceDown_ = true;
      if (t == QEvent::KeyRelease && !key.isAutoRepeat()) {
        shiftSpaceDown_ = false;
        if (LiveMode)
          live_->Stop();
        else if (engine_.Playing)
          transport_->btnStopClick();
        else if (btnPlay->isEnabled())
          transport_->btnPlayClick();
      }
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Master controls ----

void TfSVMainWin2::SetMasterVolume(float x) {
  if (MasterControls != nullptr) MasterControls->SetMasterVolume(x);
}
void TfSVMainWin2::SetTranspose(int semitones) {
  if (MasterControls != nullptr) MasterControls->SetTranspose(semitones);
}
void TfSVMainWin2::SetTempoFactor(float x) {
  if (MasterControls != nullptr) MasterControls->SetTempoFactor(x);
}
void TfSVMainWin2::SelectLoudnessItem(float value) {
  if (MasterControls != nullptr) MasterControls->SelectLoudnessItem(value);
}

void TfSVMainWin2::ShowTempoDisplays() {
  if (!MidiIO) return;
  ShowMidiTempo(MidiIO->MidiTempo);
  const double e = engine_.Playing ? ElapsedSecs : 0;
  txtLength->setText(LengthText((MidiIO->SongLengthSec - e) / engine_.TempoFactor.load(kRelaxed) + e));
}

// ---- Mutes ----

// The strips, the note-strip rows and the overview follow the engine's mutes.
void TfSVMainWin2::ToggleChannelMute(int ch) {
  if (strips_[ch] != nullptr) engine_.SetChannelMuted(ch, !engine_.ChnlMuted[ch].load(kRelaxed));
}

void TfSVMainWin2::UnmuteAll() {
  const TChannelSet strips = StripChannels(*this);
  if (strips.none()) return;
  engine_.UnmuteAll(strips, MuteChnl4);
  ArrHasChanged();
}

// ---- Full screen, help, about ----

void TfSVMainWin2::EnterFullScreen() {
  IsFullScreen = true;
  MasterControls->ShowFullScreen(true);
  SetFullScreenState(true);
}

void TfSVMainWin2::ExitFullscreen() {
  TimerA->stop();
  SetFullScreenState(false);
  IsFullScreen = false;
  MasterControls->ShowFullScreen(false);
  MasterControls->SetFullScreenEnabled(true);
}

// The window state is a wish to the window manager, and without one nothing on screen changes: when
// the window has not taken the screen (or given it back) a moment later, it places itself. (Qt's own
// record of the normal geometry follows the state it reads back from the window, which then never
// changes.)
void TfSVMainWin2::SetFullScreenState(bool on) {
  const QScreen* s = screen();
  if (on && s != nullptr && geometry() != s->geometry()) normalGeometry_ = geometry();
  setWindowState(on ? windowState() | Qt::WindowFullScreen
                    : windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
  QTimer::singleShot(kWindowManagerMs, this, [this, on] {
    const QScreen* now = screen();
    if (now == nullptr || on != IsFullScreen) return;
    if (on && geometry() != now->geometry()) setGeometry(now->geometry());
    if (!on && geometry() == now->geometry() && normalGeometry_.isValid()) setGeometry(normalGeometry_);
  });
}

void TfSVMainWin2::btnFullScreenClick() {
  if (!IsFullScreen) {
    EnterFullScreen();
    RelayoutKaraoke();
    return;
  }
  // Leaving waits for the click to finish: the window's state changes outside the handler.
  MasterControls->SetFullScreenEnabled(false);
  TimerA->start();
}

void TfSVMainWin2::btnAboutClick() {
  if (!about_) return;
  // The button's words as they stand ("About Sonavell64"), as a desktop's about box is titled.
  about_->setWindowTitle(MasterControls->AboutCaption());
  NewVersionAvailable = false;
  about_->exec();
}

// ---- Languages ----

void TfSVMainWin2::SelectLanguage(int index) {
  Language = index;
  // The windows retranslate on the change event that follows; LanguageChanged ends the switch.
  InstallLanguage(index);
}

void TfSVMainWin2::LanguageChanged() {
  RetranslateUi();
  RetranslateCommands();
  RetranslateTagViews();
  RetranslateSoundFontViews();
  RetranslateLive();
  UpdateStrings();
}

void TfSVMainWin2::UpdateStrings() {
  NoFileText = StrNoFileLoadedYet();
  //% "Playing ..."
  if (tabFilesFrame1 != nullptr) tabFilesFrame1->strPlaying = qtTrId("TtabFilesFrame.strPlaying");
  ShowFileName();
  if (MasterControls != nullptr) MasterControls->ShowLanguages(Language.load());
}

// ---- Saving ----

bool TfSVMainWin2::SaveArrExecute(bool saveAs) {
  const TSongHold hold;  // the save dialog serves events while the song writes itself
  if (!MidiIO || !MidiIO->SaveArr(arrSettings_, saveAs, MidiIO->Filename)) return false;
  ArrChanged = false;
  ShowFileName();
  Midifile = MidiIO->Filename;
  ProgramSettings().WriteString(kFilesSection, "Midifile", Midifile);
  if (!SaveProgramSettings()) DebugOut("?");
  return true;
}

void TfSVMainWin2::btnSaveMidiClick() {
  const TSongHold hold;  // the changes and file dialogs serve events while the song writes itself
  if (!MidiIO || LiveMode) return;
  TSongChanges write = DetectSongChanges(engine_, *MidiIO, strips_);
  if (write.Any() && !SaveMidiYesToAll) {
    TfSaveMidi dialog(this);
    dialog.ShowChanges(write);
    const int result = env_.RunSaveMidi ? env_.RunSaveMidi(dialog) : TfSaveMidi::kCancel;
    SaveMidiYesToAll = result == TfSaveMidi::kYesToAll;
    if (result != TfSaveMidi::kYes && result != TfSaveMidi::kNo && result != TfSaveMidi::kYesToAll) return;
    if (result == TfSaveMidi::kNo)
      write = {};
    else
      write = dialog.Chosen();
  }
  const bool saved = MidiIO->SaveFile(*songSaveHost_, true, write.Transpose, write.Volume, write.Pan, write.Programs, true);
  ShowFileName();
  if (!saved) return;
  // What went into the events is reset on the strips, so that it is not applied twice.
  for (int ch = 0; ch < kMidiChannels; ++ch) {
    TChnlCtrlFrame* s = strips_[ch];
    if (write.Transpose) {
      engine_.cPitch[ch].store(0, kRelaxed);
      if (s != nullptr) s->cPitch = 0;
    }
    if (s == nullptr) continue;
    if (write.Volume && s->Volume() != 1.0f) s->SetVolumeValue(1);
    if (write.Pan && StripPanIsSaved(engine_, ch)) s->SetPanValue(0);
  }
  if (write.Transpose) SetTranspose(0);
  engine_.ClearNoteRowMix(write.Volume, write.Pan);
}

}  // namespace sv
