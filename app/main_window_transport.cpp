// The transport: play, pause, stop, the end of a song, seeks; the progress displays, the level
// meters and the wait popup.
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <thread>

#include "app/audio_file_tab.h"
#include "app/gui_render_host.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "app/meter_widgets.h"
#include "app/options_frame.h"
#include "app/overview_box.h"
#include "app/wait_popup.h"
#include "browser/files_tab_frame.h"
#include "browser/level_queue.h"
#include "common/app_state.h"
#include "common/debug_out.h"
#include "common/rounding.h"
#include "common/user_dialogs.h"
#include "program/program_icons.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "song/id3v2.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "synth/engine_state.h"
#include "synth/mixer.h"

namespace sv {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

// Waits until the condition holds, handling events every 50 ms (the sequencer's stop handler is a
// synchronised call that needs the GUI thread).
void PumpUntil(const std::function<bool()>& done) {
  while (!done()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

QString ClockText(double seconds) {
  const int s = RoundHalfEven(seconds);
  return QString::asprintf("%.2d:%.2d", s / 60, s % 60);
}

// A flag set while a wait runs, so that the commands cannot start another one meanwhile.
class TBusy {
 public:
  explicit TBusy(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~TBusy() { flag_ = was_; }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

void TfSVMainWin2::ProcessMessages() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

bool TfSVMainWin2::MP3Playing() const { return run_ && run_->IsMP3(); }
bool TfSVMainWin2::MidiRunning() const { return run_ && !run_->IsMP3(); }

void TfSVMainWin2::btnPlayClick(bool toFile) {
  if (transportBusy_ || LiveMode) return;
  const bool haveSong = (MidiIO && engine_.SoundFonts.DefaultSF2Riff.load() != nullptr) || engine_.MP3Loaded;
  if (!haveSong) return;
  if (engine_.Playing) StopPlayback();
  writingFile_ = toFile;
  rMasterLeft->SetLevel(0);
  rMasterRight->SetLevel(0);
  rMasterLeft->ResetHolds(1);
  rMasterRight->ResetHolds(1);
  ElapsedSecs = 0;
  engine_.Playing = true;
  MainTimerTag = 0;
  MainTimer1Timer();

  TRenderOptions options;
  options.SkipSilenceStart = Settings.SkipSilenceAtStart;
  options.FadeInSecs = static_cast<float>(Settings.FadeIn);
  options.FadeOutSecs = static_cast<float>(Settings.FadeOut);
  options.LyricsSyncSecs = static_cast<float>(arrSettings_.LyricsSync());
  for (int c = 0; c < kMidiChannels; ++c) options.StripMuted[c] = strips_[c] != nullptr && strips_[c]->Muted();
  FillViewRenderOptions(options, toFile);
  renderHost_->SetSkipSilence(options.SkipSilenceStart);

  bool reported = false;  // a failure the user was or will be told of
  if (engine_.MP3Loaded) {
    TMP3PlayOptions o;
    o.skipSilence = options.SkipSilenceStart;
    o.fadeInSec = options.FadeInSecs;
    o.fadeOutSec = options.FadeOutSecs;
    o.gainL = engine_.MasterVolume * engine_.BalanceL;
    o.gainR = engine_.MasterVolume * engine_.BalanceR;
    WaveResult result = kWaveOk;
    auto device = toFile ? nullptr : env_.OpenDevice(options.AudioOutDevice, engine_.MP3Data.SampleRate, result);
    if (toFile) {
      if (!StartMP3Writing(o, options)) {
        engine_.Playing = false;
        writingFile_ = false;
        reported = true;
      }
    } else if (device == nullptr) {
      engine_.Playing = false;
    } else {
      // The sequencer clears the stop flag of the last run as it starts; the MP3 player leaves it
      // to us, and a flag still set would refuse the overview's seeks.
      engine_.StopPlaying = false;
      run_ = TSongRun::PlayMP3(engine_, *mp3Host_, o, MP3SyncTextsOf(*id3v2Tag_), std::move(device));
      if (id3v2Tag_->SYLT.TextContent) KaraokeStartPlayback();
    }
  } else {
    for (int c = 0; c < kMidiChannels; ++c) {
      engine_.SoundFonts.PendingPresets[c] = kNoPendingPreset;
      if (strips_[c] != nullptr) strips_[c]->ResetVolumes();
    }
    try {
      renderEnded_ = false;
      run_ = TSongRun::PlayMidi(engine_, *MidiIO, *renderHost_, options, toFile);
      // A file that cannot be created is reported when the run has ended.
      reported = !run_->OutputFailures().empty();
    } catch (const std::exception& e) {
      DebugOutFmt("The synth did not start: %s", e.what());
    }
  }
  if (engine_.Playing) DebugOut("Playback started: " + (MidiIO ? MidiIO->Filename : engine_.MP3FileName));
  if (!engine_.Playing) {
    //% "Could not start the synth - unknown reason. Please try again"
    if (!reported) ShowInfoBox(qtTrId("strSynthError").toStdString(), true);
  } else if (MidiIO && MidiIO->LyricsNote < 255) {
    KaraokeStartPlayback();
  }
  EnableTransport();
  CallHook(Views.UpdatePlayButtons);
}

void TfSVMainWin2::PlayPauseExecute() {
  if (!run_) return;
  // The sequencer keeps Paused itself; the MP3 player leaves it to us.
  if (engine_.Paused) {
    run_->Resume();
    engine_.Paused = false;
  } else {
    run_->Pause();
    engine_.Paused = true;
    // Nothing sounds: the meters go dark instead of holding the last levels.
    ResetVolLevels();
  }
  btnPause->setChecked(engine_.Paused);
  ShowPauseGlow();
}

void TfSVMainWin2::ShowPauseGlow() {
  btnPause->setIcon(TransportIcon(style()->standardIcon(QStyle::SP_MediaPause), engine_.Paused));
}

void TfSVMainWin2::btnStopClick() {
  if (tabFilesFrame1) tabFilesFrame1->StopAll();
  if (MP3Playing()) {
    if (engine_.Paused) PlayPauseExecute();
    engine_.StopPlaying = true;
    StopPlayback();
    return;
  }
  if (!engine_.Playing) return;
  if (engine_.Paused) PlayPauseExecute();
  StopPlayback();
}

void TfSVMainWin2::StopPlayback() {
  if (!engine_.Playing && !run_) return;
  TBusy busy(transportBusy_);
  EnableTransport();
  if (engine_.Paused) PlayPauseExecute();
  engine_.StopPlaying = true;
  if (MidiRunning()) {
    run_->Stop();
    // Until this run's stop handler has run on this thread: the thread can be joined then.
    PumpUntil([this] { return renderEnded_; });
    run_.reset();
    soundFonts_->FreeRetiredSoundFonts();
  }
  if (MP3Playing()) {
    run_->Stop();
    PumpUntil([this] { return run_ == nullptr; });
  }
  // The follower has ended: what it queued for the meters is of no use any more.
  VolLevelQueue.Clear();
  engine_.Playing = false;
  // A write that was stopped is over too: its popup goes with it.
  if (writingFile_) HideAniWaitForm();
  writingFile_ = false;
  EnableTransport();
  CallHook(Views.UpdatePlayButtons);
}

void TfSVMainWin2::RenderEnded(bool toFile) {
  renderEnded_ = true;
  if (toFile && run_) writeFailures_ = run_->OutputFailures();
  MainTimerTag = 1;
  MainTimer1->start();
  if (toFile && tabFilesFrame1) tabFilesFrame1->JamShellChangeNotifier1Change();
}

void TfSVMainWin2::PlayThreadTerminated() {
  VolLevelQueue.Clear();
  FinishMP3Writing();
  run_.reset();
  engine_.Paused = false;
  engine_.Playing = false;
  engine_.PlaybackFinished = true;
  MainTimerTag = 1;
  MainTimer1->start();
}

void TfSVMainWin2::PlayNextSong1() {
  SetProgress(0);
  ResetVolLevels();
  if (MidiRunning()) {
    TBusy busy(transportBusy_);
    PumpUntil([this] { return renderEnded_; });
    run_.reset();
    soundFonts_->FreeRetiredSoundFonts();
  }
  // A write that failed ends a playlist's writing too: the next file would meet the same fault.
  if (writingFile_) HideAniWaitForm();
  if (ReportWriteFailures()) {
    if (tabFilesFrame1) tabFilesFrame1->StopAll();
  } else if (tabFilesFrame1 && tabFilesFrame1->PlayFromList() && tabFilesFrame1->PlayNextSong()) {
    return;
  }
  ShowSongTempo();
  writingFile_ = false;
  if (AudioFileTab != nullptr) AudioFileTab->SetSavingPlaylist(false);
  if (tabFilesFrame1) tabFilesFrame1->ListPlayOver();
  engine_.Paused = false;
  btnPause->setChecked(false);
  ShowPauseGlow();
  pbAllNotes->ShowPaintBox();
  EnableTransport();
  CallHook(Views.UpdatePlayButtons);
}

void TfSVMainWin2::EnableTransport() {
  const bool running = run_ != nullptr;
  const bool playing = engine_.Playing && running;
  const bool haveSong = (MidiIO && engine_.SoundFonts.DefaultSF2Riff.load() != nullptr) || engine_.MP3Loaded;
  const bool seekable = playing && !writingFile_ && !transportBusy_;
  btnPlay->setVisible(!playing);
  btnStop->setVisible(playing);
  btnPlay->setEnabled(haveSong && !transportBusy_ && !LiveMode);
  acPlaySong->setEnabled(btnPlay->isEnabled());
  btnStop->setEnabled(!transportBusy_);
  PlayPause->setEnabled(seekable);
  btnPause->setEnabled(seekable);
  btnFastBack->setEnabled(seekable);
  btnFastForw->setEnabled(seekable);
  PlayNext->setEnabled(seekable && !engine_.Paused && tabFilesFrame1 && tabFilesFrame1->CanPlayNext());
  PlayPrev->setEnabled(seekable && !engine_.Paused && tabFilesFrame1 && tabFilesFrame1->CanPlayPrev());
  btnNextSong->setEnabled(PlayNext->isEnabled());
  btnBackToStart->setEnabled(PlayPrev->isEnabled());
  OpenMidi->setEnabled(!LiveMode && !transportBusy_);
  btnOpenMidi->setEnabled(OpenMidi->isEnabled());
  btnOpenMP3->setEnabled(OpenMidi->isEnabled());
  // The SoundFont manager frees SoundFonts: not while a run or an MP3 song uses the window.
  if (btnManageSFs) btnManageSFs->setEnabled(!playing && !LiveMode && !engine_.MP3Loaded);
  if (Options) Options->EnableCacheFolderChoice(!engine_.Playing && !running && !LiveMode && !renderLive_);
  if (Options != nullptr) Options->EnablePlaybackOptions(!playing);
  // What only the synthesizer plays is off while an MP3 is the song.
  const bool synth = !engine_.MP3Loaded;
  if (MasterControls != nullptr) MasterControls->EnablePitchTempo(synth);
  if (btnMenuSF2 != nullptr) btnMenuSF2->setEnabled(synth);
  btnSFVX->setEnabled(synth && !Offline);
  if (AudioFileTab != nullptr) AudioFileTab->SetSaveChannelsEnabled(synth);
  EnableCommandStates();
  EnableLiveControls();
}

// The bar of the position the listener hears (the follower's), 1 before the first event.
static int HeardBar(TGuiRenderHost& host) {
  int bar = 1, beat = 1, tick = 0;
  const int when = host.FollowTick();
  if (MidiIO && when > 0) MidiIO->GetBarBeatTick(when, bar, beat, tick);
  return std::max(1, bar);
}

void TfSVMainWin2::RewindClick(bool ctrl) {
  if (!engine_.Playing || writingFile_ || transportBusy_) return;
  if (engine_.Paused) PlayPauseExecute();
  if (MP3Playing()) {
    const float pos = run_->PositionMs();
    engine_.MP3SeekQueue.Push(ctrl || engine_.MP3Length <= 0 ? 0.0f : std::max(0.0f, (pos - 2000) / engine_.MP3Length));
    return;
  }
  if (!run_ || !MidiIO) return;
  if (ctrl) {
    run_->GoToWhen(0);
    return;
  }
  const int bar = HeardBar(*renderHost_);
  if (bar >= 2) run_->GoToWhen(MidiIO->GetWhenFromBarBeat(static_cast<uint16_t>(std::max(1, bar - 10)), 1));
}

void TfSVMainWin2::FastForwardClick(bool ctrl) {
  if (!engine_.Playing || writingFile_ || transportBusy_) return;
  if (engine_.Paused) PlayPauseExecute();
  if (MP3Playing()) {
    const float pos = run_->PositionMs() + (ctrl ? 10000.0f : 2000.0f);
    engine_.MP3SeekQueue.Push(engine_.MP3Length <= 0 ? 1.0f : std::min(1.0f, pos / engine_.MP3Length));
    return;
  }
  if (!run_ || !MidiIO) return;
  const int bar = HeardBar(*renderHost_) + (ctrl ? 10 : 1);
  run_->GoToWhen(MidiIO->GetWhenFromBarBeat(static_cast<uint16_t>(std::min(bar, 65535)), 1));
}

void TfSVMainWin2::OverviewClick(double fraction, bool onSnapshot) {
  if (!engine_.Playing || engine_.StopPlaying || writingFile_ || transportBusy_) return;
  if (MP3Playing()) {
    if (onSnapshot) engine_.MP3SeekQueue.Push(static_cast<float>(std::clamp(fraction, 0.0, 1.0)));
    return;
  }
  if (!run_ || !MidiIO) return;
  const int target = RoundHalfEven(fraction * MidiIO->FullStopWhen);
  MidiIO->GetTimeArray();
  for (const TimeEventRec& e : MidiIO->LocalTimeEvents) {
    if (e.Start >= target) {
      run_->GoToWhen(e.Start);
      return;
    }
  }
}

void TfSVMainWin2::SetProgress(float position) {
  const bool song = MidiIO != nullptr;
  if (position != 0 && song && MidiIO->FullStopWhen > 0 && MidiIO->lastNoteEnd > 0) {
    ShowVolLevels();
    const double f = position / MidiIO->FullStopWhen;
    if (f > 1) return;
    PositionSlide->SetFraction(f);
    pbAllNotes->SetPositionFraction(f);
    ElapsedSecs = static_cast<float>(position / MidiIO->lastNoteEnd * MidiIO->SongLengthSec / engine_.TempoFactor);
    txtPosition->setText(ClockText(ElapsedSecs));
    CallHook(Views.NoteStripsSetPosition, position);
    return;
  }
  PositionSlide->SetFraction(0);
  pbAllNotes->SetPositionFraction(0);
  ElapsedSecs = 0;
  txtPosition->setText("00:00");
  if (song) txtLength->setText(LengthText(MidiIO->SongLengthSec / engine_.TempoFactor));
}

void TfSVMainWin2::SetProgressAudio(float ms) {
  if (ms == 0 || engine_.MP3Length <= 0) {
    PositionSlide->SetFraction(0);
    pbAllNotes->SetPositionFraction(0);
    txtPosition->setText("00:00");
    return;
  }
  ShowVolLevels();
  const double f = std::min(1.0, static_cast<double>(ms) / engine_.MP3Length);
  PositionSlide->SetFraction(f);
  pbAllNotes->SetPositionFraction(f);
  txtPosition->setText(ClockText(ms / 1000.0));
}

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
  txtBPM->setText(QString::asprintf("%.1f", engine_.TempoFactor * 60000000.0 / tempo));
}

void TfSVMainWin2::ShowMidiProg(int channel) {
  if (strips_[channel] == nullptr) return;
  RPresetDataPtr p = engine_.SoundFonts.ChnlPresets[channel].load();
  if (p == nullptr) return;
  strips_[channel]->ShowPresetName(p);
  CallHook(Views.NoteStripsShowPreset, channel, strips_[channel]->btnPreset->text());
}

void TfSVMainWin2::ShowVolLevels() {
  const bool running = MP3Playing() || ((run_ != nullptr || LiveMode) && !engine_.StopPlaying);
  if (!running) return;
  rMasterLeft->FadeStep();
  rMasterRight->FadeStep();
  const auto level = VolLevelQueue.Pop();
  if (!level) return;
  rMasterLeft->SetLevel(level->Vol_L);
  rMasterRight->SetLevel(level->Vol_R);
  if (!engine_.MP3Loaded)
    for (int c = 0; c < kMidiChannels; ++c)
      if (strips_[c] != nullptr) strips_[c]->ShowLevels(level->ChnlVolumes[c].Vol_L, level->ChnlVolumes[c].Vol_R);
}

void TfSVMainWin2::ResetVolLevels() {
  rMasterLeft->SetLevel(0);
  rMasterRight->SetLevel(0);
  rMasterLeft->ResetHolds(0);
  rMasterRight->ResetHolds(0);
  VolLevelQueue.Clear();
  if (!engine_.MP3Loaded)
    for (TChnlCtrlFrame* s : strips_)
      if (s != nullptr) s->ResetVolumes();
}

void TfSVMainWin2::ShowAniWaitForm(int mode) {
  std::string name;
  if (mode == TWaitPopup::kWriting && run_) name = run_->MixFileName();
  WaitPopup->ShowMode(mode, name);
}

void TfSVMainWin2::UpdateWaitForm(int percent) { WaitPopup->SetPercent(percent); }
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

void TfSVMainWin2::NoteStripsPlaying(bool on) { CallHook(Views.NoteStripsPlaying, on); }

void TfSVMainWin2::ArrHasChanged() {
  if (LiveMode || ArrChanged || !MidiIO) return;
  ArrChanged = true;
  ShowFileName();
}

}  // namespace sv
