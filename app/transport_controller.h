#pragma once
// TTransportController: the transport's logic, without a widget: a song played (a MIDI run or the
// MP3 player, to the sound device or into an audio file), paused and resumed, stopped, followed by
// the next song of a list, rewound and fast-forwarded, a click on the overview, the end of a run
// and the busy flag while the GUI thread waits for one. It owns the run, the run's hosts and the
// level snapshots on their way to the meters; it reaches the windows through ITransportView and
// tells the engine's observer when the transport has changed.
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/gui_render_host.h"
#include "browser/follower_poster.h"
#include "browser/level_queue.h"
#include "program/transport_actions.h"
#include "synth/song_run.h"

namespace sv {

class TEngine;
class TID3v2;

// What the transport shows and asks of the windows, on the GUI thread (the main window implements
// it): the follower's displays and the MP3 position, the meters, the wait popup and its status
// text, the options a run copies, the karaoke start, the overview and the file tab's list play.
class ITransportView : public IFollowerDisplays {
 public:
  // The options of a run, copied from the windows as it starts.
  virtual void FillRenderOptions(TRenderOptions& options, bool toFile) = 0;
  // The loaded MP3's tag (its synchronized lyrics and chords); null before an MP3 was opened.
  virtual const TID3v2* MP3Tag() const = 0;
  // A run starts: the meters dark, the elapsed time at 0 and the overview's snapshot taken (a
  // pending move to the next song is dropped).
  virtual void ShowRunStarting() = 0;
  // The meters dark and what was queued for them dropped.
  virtual void ResetVolLevels() = 0;
  virtual void SetProgressAudio(float ms) = 0;
  // The wait popup (its modes: app/wait_popup.h).
  virtual void ShowAniWaitForm(int mode) = 0;
  virtual void UpdateWaitForm(int percent) = 0;
  virtual void HideAniWaitForm() = 0;
  virtual void ShowStatus(const QString& text) = 0;
  virtual void ShowWritingFile(const std::string& bareName) = 0;
  // Any thread: the note strips' bars as a run starts (true) and ends.
  virtual void NoteStripsPlaying(bool on) = 0;
  virtual void KaraokeStartPlayback() = 0;
  // The end of a run is followed 500 ms later by PlayNextSong1.
  virtual void ScheduleNextSong() = 0;
  // Stopped for good: the song's own tempo, the overview's picture, the playlist write released.
  virtual void ShowStopped() = 0;
  // A MIDI run has gone: what was retired while it played may be freed.
  virtual void RunReleased() = 0;
  // The file tab: its list play stopped; the list's next song played (false when the list has
  // none to play); its items enabled again; whether it has a next or previous song.
  virtual void StopListPlay() = 0;
  virtual bool PlayNextFromList() = 0;
  virtual void EnableListItems() = 0;
  virtual bool CanPlayNext() const = 0;
  virtual bool CanPlayPrev() const = 0;
  // A song was written into a file (the folder's list is read again).
  virtual void FileWritten() = 0;
};

class TTransportController {
 public:
  // The engine and the view outlive the controller; devices opens the sound device a run plays to.
  TTransportController(TEngine& engine, ITransportView& view, TDeviceFactory devices);
  ~TTransportController();
  TTransportController(const TTransportController&) = delete;
  TTransportController& operator=(const TTransportController&) = delete;

  // Plays the loaded song from its start (again, when one plays), to the device or into the audio
  // file the windows name; a song that cannot start is told to the user. Playing to the device
  // while a write is under way ends the write and the list it writes.
  void btnPlayClick(bool toFile = false);
  // Pauses the run, or resumes a paused one.
  void PlayPauseExecute();
  // The user's stop: the list play ends too.
  void btnStopClick();
  // Ends the run (and its pause) and waits for it, serving the GUI thread's events meanwhile; a
  // write that was stopped takes its popup with it, also one whose next song is still to come.
  // Asked while the run's end is served, it only asks: that end's hand-over completes the stop.
  void StopPlayback();
  // The MP3 song is let go: its play thread, playing or writing, is stopped and waited for before
  // its audio and the tag's lyric lists are released. Nothing happens unless an MP3 is loaded.
  void UnloadMP3(TID3v2& tag);
  // Back to ten bars before the bar the listener hears (ctrl: to the start), two seconds of an MP3.
  void RewindClick(bool ctrl);
  // On by a bar (ctrl: ten), two seconds of an MP3 (ctrl: ten).
  void FastForwardClick(bool ctrl);
  // A click on the overview at a fraction of its width: a MIDI run goes to the first time event
  // from there, an MP3 to that place of the waveform (onSnapshot).
  void OverviewClick(double fraction, bool onSnapshot);
  // After a run's end: the next song of the list, or the transport stopped; both wait while a
  // window holds the song (TSongHold).
  void PlayNextSong1();
  // The ends of runs, on the GUI thread: the sequencer's stop handler has run; the MP3 player's
  // play thread has ended.
  void RenderEnded(bool toFile);
  void PlayThreadTerminated();

  // A wait for a run, or the end of one, is under way: no command starts another.
  bool Busy() const { return busy_ || Finishing(); }
  // The GUI thread serves the end of a run (the sequencer's stop handler, an MP3 file's completion)
  // and lets events in while it completes the files: a wait for that run cannot end in there.
  bool Finishing() const;
  // A run lives (it may be ending).
  bool Running() const { return run_ != nullptr; }
  bool MP3Playing() const { return run_ && run_->IsMP3(); }
  bool WritingFile() const { return writingFile_; }
  // Levels come for the meters: an MP3 plays, or a MIDI run that is not stopping.
  bool Sounding() const;
  const TSongRun* Run() const { return run_.get(); }
  // What the transport offers now (the actions show it).
  TTransportOffer Offer() const;
  // Play is not offered while held (a SoundFont changes); the next change told shows the release.
  void HoldPlay(bool held) { playHeld_ = held; }
  // The file the wait popup names while a run writes; empty otherwise.
  std::string WritingFileName() const { return run_ ? run_->MixFileName() : std::string(); }

  // The level snapshots of the follower, the MP3 player and live mode, oldest first.
  TVolLevelQueue& VolLevelQueue() { return volLevelQueue_; }
  TGuiRenderHost& RenderHost() { return *renderHost_; }
  // What the write that just ended left is shown, once: the files that failed, or the file that
  // holds only part of the song (the write was stopped); false when there is nothing to tell.
  bool ReportWriteEnd();
  // Samples that a SoundFont's memory bound left out of the runs are shown, each once.
  void ReportSampleShortfalls();

 private:
  bool HaveSong() const;
  // A run plays that no file is written by and no stop or start waits for: seeks may go to it.
  bool CanSeek() const;
  // CanSeek, with a paused song resumed first.
  bool BeginSeek();
  bool MidiRunning() const { return run_ && !run_->IsMP3(); }
  void StartMP3(const TRenderOptions& options, bool toFile, bool& reported);
  void StartMidi(const TRenderOptions& options, bool toFile, bool& reported);
  // Ends a MIDI run whose end was asked for: its stop handler, then its thread.
  void ReleaseMidiRun();
  void Changed();

  TEngine& engine_;
  ITransportView& view_;
  TDeviceFactory devices_;
  TVolLevelQueue volLevelQueue_;
  std::unique_ptr<TGuiRenderHost> renderHost_;
  std::unique_ptr<TGuiMP3Host> mp3Host_;
  std::unique_ptr<TSongRun> run_;
  std::vector<TOutputFailure> writeFailures_;  // of the write that just ended, not yet shown
  std::optional<TStoppedWrite> stoppedWrite_;  // likewise
  bool busy_ = false;
  bool finishingMP3_ = false;  // an MP3 write's file is being completed
  bool renderEnded_ = true;  // the current run's stop handler has run
  bool writingFile_ = false;
  bool playHeld_ = false;
};

}  // namespace sv
