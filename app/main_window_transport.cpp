// The main window's side of the transport (app/transport_controller.h holds its logic): the
// states of the transport's controls, the progress displays, the level meters, the wait popup and
// what a run asks of the windows.
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/audio_file_tab.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "app/meter_widgets.h"
#include "app/options_frame.h"
#include "app/overview_box.h"
#include "app/wait_popup.h"
#include "browser/files_tab_frame.h"
#include "browser/track_notes.h"
#include "common/app_state.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "song/midi_io.h"

namespace sv {
namespace {

QString ClockText(double seconds) {
  const int s = RoundHalfEven(seconds);
  return QString::asprintf("%.2d:%.2d", s / 60, s % 60);
}

}  // namespace

void TfSVMainWin2::ProcessMessages() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void TfSVMainWin2::EnableTransport() {
  // Every transport bar follows the actions.
  const TTransportOffer offer = transport_->Offer();
  transportActions_->Show(offer);
  const bool running = transport_->Running();
  // The SoundFont manager frees SoundFonts: not while a run or an MP3 song uses the window.
  if (btnManageSFs) btnManageSFs->setEnabled(!offer.Playing && !LiveMode && !engine_.MP3Loaded);
  if (Options != nullptr) {
    Options->EnableCacheFolderChoice(!engine_.Playing && !running && !LiveMode);
    Options->EnablePlaybackOptions(!offer.Playing);
  }
  // What only the synthesizer plays is off while an MP3 is the song.
  const bool synth = !engine_.MP3Loaded;
  if (MasterControls != nullptr) MasterControls->EnablePitchTempo(synth);
  if (btnMenuSF2 != nullptr) btnMenuSF2->setEnabled(synth);
  btnSFVX->setEnabled(synth && !Offline);
  if (AudioFileTab != nullptr) AudioFileTab->SetSaveChannelsEnabled(synth);
  EnableCommandStates();
  EnableLiveControls();
}

void TfSVMainWin2::SetProgress(float position) {
  const bool song = MidiIO != nullptr;
  if (position != 0 && song && MidiIO->FullStopWhen > 0 && MidiIO->lastNoteEnd > 0) {
    ShowVolLevels();
    const double f = position / MidiIO->FullStopWhen;
    if (f > 1) return;
    ShowPositionFraction(f);
    // The clock the song's length is measured by (ticks are not all as long under tempo changes).
    ElapsedSecs = static_cast<float>(MidiIO->SecondsAt(position) / engine_.TempoFactor);
    txtPosition->setText(ClockText(ElapsedSecs));
    if (fTrackNotes != nullptr) fTrackNotes->SetPosition(position);
    return;
  }
  ShowPositionFraction(0);
  ElapsedSecs = 0;
  txtPosition->setText("00:00");
  if (song) txtLength->setText(LengthText(MidiIO->SongLengthSec / engine_.TempoFactor));
}

void TfSVMainWin2::SetProgressAudio(float ms) {
  if (ms == 0 || engine_.MP3Length <= 0) {
    ShowPositionFraction(0);
    txtPosition->setText("00:00");
    return;
  }
  ShowVolLevels();
  ShowPositionFraction(std::min(1.0, static_cast<double>(ms) / engine_.MP3Length));
  txtPosition->setText(ClockText(ms / 1000.0));
}

// The position slider and the overview's marker at a fraction of the song.
void TfSVMainWin2::ShowPositionFraction(double fraction) {
  PositionSlide->SetFraction(fraction);
  pbAllNotes->SetPositionFraction(fraction);
}

QString TfSVMainWin2::SongLengthText() const { return txtLength->text(); }

// Stopped: the tempo the song starts with (the follower showed the tempo of where it stopped);
// an MP3 has none.
void TfSVMainWin2::ShowSongTempo() {
  if (MidiIO)
    ShowMidiTempo(MidiIO->MidiTempo);
  else
    txtBPM->clear();
}

void TfSVMainWin2::ShowMidiTempo(int tempo) {
  if (tempo <= 0) return;
  txtBPM->setText(QString::fromStdString(FloatToStrUser(engine_.TempoFactor * 60000000.0 / tempo, 1)));
}

// The follower has reached the program change: the strip and its row show the preset now.
void TfSVMainWin2::ShowMidiProg(int channel) {
  if (channel < 0 || channel >= kMidiChannels || engine_.SoundFonts.ChnlPresets[channel].load() == nullptr) return;
  engine_.NotifyPresetChanged(channel);
}

void TfSVMainWin2::ShowVolLevels() {
  if (!transport_->Sounding() && !(LiveMode && !engine_.StopPlaying)) return;
  rMasterLeft->FadeStep();
  rMasterRight->FadeStep();
  const auto level = transport_->VolLevelQueue().Pop();
  if (!level) return;
  rMasterLeft->SetLevel(level->Vol_L);
  rMasterRight->SetLevel(level->Vol_R);
  if (!engine_.MP3Loaded)
    for (int c = 0; c < kMidiChannels; ++c)
      if (strips_[c] != nullptr) strips_[c]->ShowLevels(level->ChnlVolumes[c].Vol_L, level->ChnlVolumes[c].Vol_R);
}

void TfSVMainWin2::ResetVolLevels() {
  DarkenMeters(0);
  transport_->VolLevelQueue().Clear();
}

void TfSVMainWin2::DarkenMeters(int holds) {
  rMasterLeft->SetLevel(0);
  rMasterRight->SetLevel(0);
  rMasterLeft->ResetHolds(holds);
  rMasterRight->ResetHolds(holds);
  if (!engine_.MP3Loaded)
    for (TChnlCtrlFrame* s : strips_)
      if (s != nullptr) s->ResetVolumes();
}

void TfSVMainWin2::ShowAniWaitForm(int mode) {
  WaitPopup->ShowMode(mode, mode == TWaitPopup::kWriting ? transport_->WritingFileName() : std::string());
}

void TfSVMainWin2::UpdateWaitForm(int percent) { WaitPopup->SetPercent(percent); }
void TfSVMainWin2::SetWaitProgress(int value, int maximum) { WaitPopup->SetProgress(value, maximum); }
void TfSVMainWin2::HideAniWaitForm() { WaitPopup->hide(); }
// The end of a write ("Finalizing.... Wait") is told in the wait popup, which goes with the write.
void TfSVMainWin2::ShowStatus(const QString& text) {
  WaitPopup->SetText(text);
  ProcessMessages();
}

void TfSVMainWin2::ShowWritingFile(const std::string& bareName) {
  WaitPopup->SetText(FormatS(qtTrId("strlaWritingFile"), QString::fromStdString(bareName)) + qtTrId("strlaPleaseWait"));
  ProcessMessages();
}

// ---- What a run asks of the windows ----

void TfSVMainWin2::FillRenderOptions(TRenderOptions& options, bool toFile) {
  options.SkipSilenceStart = Settings.SkipSilenceAtStart;
  options.FadeInSecs = static_cast<float>(Settings.FadeIn);
  options.FadeOutSecs = static_cast<float>(Settings.FadeOut);
  options.LyricsSyncSecs = static_cast<float>(arrSettings_.LyricsSync());
  for (int c = 0; c < kMidiChannels; ++c) options.StripMuted[c] = strips_[c] != nullptr && strips_[c]->Muted();
  FillViewRenderOptions(options, toFile);
}

const TID3v2* TfSVMainWin2::MP3Tag() const { return id3v2Tag_.get(); }

void TfSVMainWin2::ShowRunStarting() {
  DarkenMeters(1);
  ElapsedSecs = 0;
  MainTimerTag = 0;
  MainTimer1Timer();
}

void TfSVMainWin2::ScheduleNextSong() {
  MainTimerTag = 1;
  MainTimer1->start();
}

void TfSVMainWin2::ShowStopped() {
  ShowSongTempo();
  if (AudioFileTab != nullptr) AudioFileTab->SetSavingPlaylist(false);
  pbAllNotes->ShowPaintBox();
  // Told once the transport shows that it has stopped.
  QMetaObject::invokeMethod(this, [this] { TellSongsNotWritten(); }, Qt::QueuedConnection);
}

void TfSVMainWin2::RunReleased() { soundFonts_->FreeRetiredSoundFonts(); }
void TfSVMainWin2::StopListPlay() {
  if (tabFilesFrame1) tabFilesFrame1->StopAll();
}
bool TfSVMainWin2::PlayNextFromList() { return tabFilesFrame1 && tabFilesFrame1->PlayFromList() && tabFilesFrame1->PlayNextSong(); }
void TfSVMainWin2::EnableListItems() {
  if (tabFilesFrame1) tabFilesFrame1->ListPlayOver();
}
bool TfSVMainWin2::CanPlayNext() const { return tabFilesFrame1 && tabFilesFrame1->CanPlayNext(); }
bool TfSVMainWin2::CanPlayPrev() const { return tabFilesFrame1 && tabFilesFrame1->CanPlayPrev(); }
void TfSVMainWin2::FileWritten() {
  if (tabFilesFrame1) tabFilesFrame1->JamShellChangeNotifier1Change();
}

void TfSVMainWin2::ArrHasChanged() {
  if (LiveMode || ArrChanged || !MidiIO) return;
  ArrChanged = true;
  ShowFileName();
}

}  // namespace sv
