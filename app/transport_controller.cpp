#include "app/transport_controller.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/wait_popup.h"
#include "common/debug_out.h"
#include "common/rounding.h"
#include "common/user_dialogs.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "program/pumped_call.h"
#include "song/id3v2.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "synth/engine.h"

namespace sv {
namespace {

// How often a wait for a run looks again (the sequencer's stop handler is a synchronised call).
constexpr std::chrono::milliseconds kRunWaitStep{50};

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

// The bar of the position the listener hears (the follower's), 1 before the first event.
int HeardBar(const TGuiRenderHost& host) {
  int bar = 1, beat = 1, tick = 0;
  const int when = host.FollowTick();
  if (MidiIO && when > 0) MidiIO->GetBarBeatTick(when, bar, beat, tick);
  return std::max(1, bar);
}

}  // namespace

TTransportController::TTransportController(TEngine& engine, ITransportView& view, TDeviceFactory devices)
    : engine_(engine),
      view_(view),
      devices_(std::move(devices)),
      renderHost_(std::make_unique<TGuiRenderHost>(engine, view, *this, volLevelQueue_, devices_)),
      mp3Host_(std::make_unique<TGuiMP3Host>(view, *this, volLevelQueue_)) {}

TTransportController::~TTransportController() = default;

bool TTransportController::HaveSong() const {
  return (MidiIO && engine_.SoundFonts.DefaultSF2Riff.load() != nullptr) || engine_.MP3Loaded;
}

bool TTransportController::Sounding() const { return MP3Playing() || (run_ != nullptr && !engine_.StopPlaying); }

void TTransportController::Changed() { engine_.NotifyTransportChanged(); }

bool TTransportController::Finishing() const { return renderHost_->ServingRun() || finishingMP3_; }

void TTransportController::btnPlayClick(bool toFile) {
  if (Busy() || LiveMode || !HaveSong()) return;
  // Playing to the device ends a write under way (between two songs of a list too) and the list
  // it writes.
  if (writingFile_ && !toFile) {
    view_.StopListPlay();
    StopPlayback();
    view_.ShowStopped();
  }
  if (engine_.Playing) StopPlayback();
  // A write stopped just before (by opening this song) is told before the next run starts.
  ReportWriteEnd();
  writingFile_ = toFile;
  engine_.Playing = true;
  view_.ShowRunStarting();

  TRenderOptions options;
  view_.FillRenderOptions(options, toFile);
  renderHost_->SetSkipSilence(options.SkipSilenceStart);
  bool reported = false;  // a failure the user was or will be told of
  if (engine_.MP3Loaded)
    StartMP3(options, toFile, reported);
  else
    StartMidi(options, toFile, reported);
  if (engine_.Playing) DebugOut("Playback started: " + (MidiIO ? MidiIO->Filename : engine_.MP3FileName));
  if (!engine_.Playing) {
    //% "Could not start the synth - unknown reason. Please try again"
    if (!reported) ShowInfoBox(qtTrId("strSynthError").toStdString(), true);
  } else if (MidiIO && MidiIO->LyricsNote < 255) {
    view_.KaraokeStartPlayback();
  }
  Changed();
}

void TTransportController::StartMP3(const TRenderOptions& options, bool toFile, bool& reported) {
  TMP3PlayOptions o;
  o.skipSilence = options.SkipSilenceStart;
  o.fadeInSec = options.FadeInSecs;
  o.fadeOutSec = options.FadeOutSecs;
  if (toFile) {
    run_ = TSongRun::WriteMP3(engine_, *mp3Host_, o, options, writeFailures_);
    if (run_) {
      view_.ShowAniWaitForm(TWaitPopup::kWriting);
    } else {
      // Told by the end-of-song hand-over, as for a MIDI song, which also ends a playlist's writing.
      view_.ScheduleNextSong();
      engine_.Playing = false;
      writingFile_ = false;
      reported = true;
    }
    return;
  }
  WaveResult result = kWaveOk;
  auto device = devices_(options.AudioOutDevice, engine_.MP3Data.SampleRate, result);
  if (device == nullptr) {
    engine_.Playing = false;
    return;
  }
  // The sequencer clears the stop flag of the last run as it starts; the MP3 player leaves it to
  // us, and a flag still set would refuse the overview's seeks.
  engine_.StopPlaying = false;
  const TID3v2* tag = view_.MP3Tag();
  run_ = TSongRun::PlayMP3(engine_, *mp3Host_, o, tag ? MP3SyncTextsOf(*tag) : TMP3SyncTexts{}, std::move(device));
  if (tag && tag->SYLT.TextContent) view_.KaraokeStartPlayback();
}

void TTransportController::StartMidi(const TRenderOptions& options, bool toFile, bool& reported) {
  for (auto& pending : engine_.SoundFonts.PendingPresets) pending = kNoPendingPreset;
  try {
    renderEnded_ = false;
    run_ = TSongRun::PlayMidi(engine_, *MidiIO, *renderHost_, options, toFile);
    // A file that cannot be created is reported when the run has ended.
    reported = !run_->OutputFailures().empty();
  } catch (const std::exception& e) {
    // Nothing plays nor is written: the user is told so.
    renderEnded_ = true;
    engine_.Playing = false;
    writingFile_ = false;
    DebugOutFmt("The synth did not start: %s", e.what());
  }
}

void TTransportController::PlayPauseExecute() {
  if (!run_) return;
  // The sequencer keeps Paused itself; the MP3 player leaves it to us.
  if (engine_.Paused) {
    run_->Resume();
    engine_.Paused = false;
  } else {
    run_->Pause();
    engine_.Paused = true;
    // Nothing sounds: the meters go dark instead of holding the last levels.
    view_.ResetVolLevels();
  }
  Changed();
}

void TTransportController::btnStopClick() {
  view_.StopListPlay();
  // StopPlayback resumes a paused run first; an MP3's play thread may outlive the playing flag, and
  // a write goes on until its hand-over to the next song.
  if (engine_.Playing || MP3Playing() || writingFile_) StopPlayback();
  ReportSampleShortfalls();
}

void TTransportController::ReleaseMidiRun() {
  // Until this run's stop handler has run on this thread: the thread can be joined then.
  ServeEventsUntil([this] { return renderEnded_; }, kRunWaitStep);
  run_.reset();
  view_.RunReleased();
}

void TTransportController::StopPlayback() {
  if (!engine_.Playing && !run_ && !writingFile_) return;
  // The run's end lies below this call: it goes on once this call has returned, and its hand-over
  // (PlayNextSong1) releases the run. The stop flag is already set for it.
  if (Finishing()) return;
  {
    TBusy busy(busy_);
    Changed();
    if (engine_.Paused) PlayPauseExecute();
    engine_.StopPlaying = true;
    if (MidiRunning()) {
      run_->Stop();
      ReleaseMidiRun();
    }
    if (MP3Playing()) {
      run_->Stop();
      ServeEventsUntil([this] { return run_ == nullptr; }, kRunWaitStep);
    }
    // The follower has ended: what it queued for the meters is of no use any more.
    volLevelQueue_.Clear();
    engine_.Playing = false;
    // A write that was stopped is over too: its popup goes with it.
    if (writingFile_) view_.HideAniWaitForm();
    writingFile_ = false;
  }
  // Told once the wait is over, so that the commands offer what a stopped transport can do.
  Changed();
}

void TTransportController::UnloadMP3(TID3v2& tag) {
  if (!engine_.MP3Loaded) return;
  // The play thread copies from the audio until it has ended.
  if (MP3Playing()) StopPlayback();
  sv::UnloadMP3(engine_, tag);
}

void TTransportController::RenderEnded(bool toFile) {
  renderEnded_ = true;
  if (toFile && run_) {
    writeFailures_ = run_->OutputFailures();
    stoppedWrite_ = run_->StoppedWrite();
  }
  view_.ScheduleNextSong();
  if (toFile) view_.FileWritten();
}

void TTransportController::PlayThreadTerminated() {
  volLevelQueue_.Clear();
  // The MP3's file is completed (with its lyrics when asked) once its play thread has ended.
  if (run_ && run_->WritesFile()) {
    TBusy finishing(finishingMP3_);
    view_.ShowStatus("Finalizing.... Wait");
    run_->FinishMP3File(view_.MP3Tag());
    writeFailures_ = run_->OutputFailures();
    stoppedWrite_ = run_->StoppedWrite();
    view_.FileWritten();
  }
  run_.reset();
  engine_.Paused = false;
  engine_.Playing = false;
  engine_.PlaybackFinished = true;
  view_.ScheduleNextSong();
}

void TTransportController::PlayNextSong1() {
  // A window that edits the song is open: the next song (or the stop) comes when it has closed.
  if (TSongHold::Held()) {
    view_.ScheduleNextSong();
    return;
  }
  view_.SetProgress(0);
  view_.ResetVolLevels();
  if (MidiRunning()) {
    TBusy busy(busy_);
    ReleaseMidiRun();
  }
  // A write that failed ends a playlist's writing too: the next file would meet the same fault.
  if (writingFile_) view_.HideAniWaitForm();
  const bool told = ReportWriteEnd();
  ReportSampleShortfalls();
  if (told) {
    view_.StopListPlay();
  } else if (view_.PlayNextFromList()) {
    return;
  }
  writingFile_ = false;
  view_.ShowStopped();
  view_.EnableListItems();
  engine_.Paused = false;
  Changed();
}

bool TTransportController::CanSeek() const { return engine_.Playing && !writingFile_ && !busy_; }

bool TTransportController::BeginSeek() {
  if (!CanSeek()) return false;
  if (engine_.Paused) PlayPauseExecute();
  return true;
}

void TTransportController::RewindClick(bool ctrl) {
  if (!BeginSeek()) return;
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

void TTransportController::FastForwardClick(bool ctrl) {
  if (!BeginSeek()) return;
  if (MP3Playing()) {
    const float pos = run_->PositionMs() + (ctrl ? 10000.0f : 2000.0f);
    engine_.MP3SeekQueue.Push(engine_.MP3Length <= 0 ? 1.0f : std::min(1.0f, pos / engine_.MP3Length));
    return;
  }
  if (!run_ || !MidiIO) return;
  const int bar = HeardBar(*renderHost_) + (ctrl ? 10 : 1);
  run_->GoToWhen(MidiIO->GetWhenFromBarBeat(static_cast<uint16_t>(std::min(bar, 65535)), 1));
}

void TTransportController::OverviewClick(double fraction, bool onSnapshot) {
  // An MP3 seeks only from its waveform image.
  if (engine_.StopPlaying || (MP3Playing() && !onSnapshot) || !BeginSeek()) return;
  if (MP3Playing()) {
    engine_.MP3SeekQueue.Push(static_cast<float>(std::clamp(fraction, 0.0, 1.0)));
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

TTransportOffer TTransportController::Offer() const {
  TTransportOffer o;
  o.Playing = engine_.Playing && run_ != nullptr;
  o.Paused = engine_.Paused;
  o.CanOpen = !LiveMode && !Busy();
  o.CanPlay = HaveSong() && !Busy() && !LiveMode && !playHeld_;
  o.CanStop = !Busy();
  o.Seekable = run_ != nullptr && CanSeek();
  o.CanPlayNext = o.Seekable && !o.Paused && view_.CanPlayNext();
  o.CanPlayPrev = o.Seekable && !o.Paused && view_.CanPlayPrev();
  return o;
}

bool TTransportController::ReportWriteEnd() {
  if (writeFailures_.empty() && !stoppedWrite_) return false;
  QStringList lines;
  for (const TOutputFailure& f : writeFailures_)
    //% "Cannot write to file %s."
    lines << FormatS(qtTrId("strCannotWriteFile"), QString::fromStdString(f.FileName)) + " " + QString::fromStdString(f.Reason);
  if (stoppedWrite_) {
    const std::vector<std::string>& kept = stoppedWrite_->FileNames;
    const QString length = LengthText(stoppedWrite_->Seconds);
    if (kept.size() == 1) {
      //% "Writing was stopped before the end of the song: \"%1\" holds only its first %2."
      lines << qtTrId("strWriteStopped").arg(QString::fromStdString(kept.front()), length);
    } else {
      //% "Writing was stopped before the end of the song: these files hold only its first %1:"
      lines << qtTrId("strWriteStoppedFiles").arg(length);
      for (const std::string& f : kept) lines << QuotedPath(f);
    }
  }
  const bool failed = !writeFailures_.empty();
  // Cleared first: the box serves events, and the report is given once.
  writeFailures_.clear();
  stoppedWrite_.reset();
  ShowInfoBox(lines.join('\n').toStdString(), failed);
  return true;
}

void TTransportController::ReportSampleShortfalls() {
  const std::vector<TSampleShortfall> shortfalls = engine_.SoundFonts.TakeSampleShortfalls();
  if (shortfalls.empty()) return;
  QStringList lines;
  for (const TSampleShortfall& s : shortfalls)
    //% "%1 samples of \"%2\" were not loaded: their audio would take more than the %3 MB of memory that this SoundFont may use."
    lines << qtTrId("strSamplesNotLoaded")
                 .arg(s.Samples)
                 .arg(QString::fromStdString(std::filesystem::path(s.FileName).filename().string()))
                 .arg(QLocale().toString(static_cast<double>(s.BudgetBytes) / (1 << 20), 'f', 1));
  ShowInfoBox(lines.join('\n').toStdString(), false);
}

}  // namespace sv
