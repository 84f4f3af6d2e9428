#pragma once
// What the file tab asks of the main window: the loaded song, opening and playing it, the
// transport's displays, the options' list-play boxes, the audio tab's save-playlist-audio toggle
// and the file dialogs. The main window answers through a small adapter; tests give a fake.
#include <QString>
#include <string>

#include "program/main_window_env.h"

namespace sv {

// What opening a song came to: opened, kept by the user (Cancel to saving the changed one), or not
// opened (the file is no song).
enum class TSongOpen { Opened, Kept, Failed };

class IFilesTabHost {
 public:
  virtual ~IFilesTabHost() = default;

  // The loaded song's path (the MP3 file's while one is loaded); empty when none is loaded.
  virtual std::string LoadedSong() const = 0;
  // A song plays (or is being written to a file).
  virtual bool SongPlaying() const = 0;
  // Opens a song as the open command does.
  virtual TSongOpen ReadMidiFile(const std::string& path) = 0;
  // Stops playback and waits for it (at once when nothing plays).
  virtual void StopPlayback() = 0;
  // The play command: normal playback, or writing the song to an audio file.
  virtual void PlaySong(bool toFile) = 0;
  // The stop command (it ends list play through the tab's StopAll).
  virtual void PressStop() = 0;
  // The song length display ("m:ss").
  virtual QString LengthText() const = 0;
  // The track number display: the 1-based row of the list's song.
  virtual void ShowTrackNumber(int number) = 0;
  virtual void SetPrevSongEnabled(bool on) = 0;

  // The options' "Always play file after opened" and "repeat all" boxes.
  virtual bool AutoPlay() const = 0;
  virtual bool RepeatAll() const = 0;
  // Both boxes are enabled together.
  virtual void SetListPlayBoxesEnabled(bool on) = 0;
  // The audio tab's toggle that writes every song of the playlist to audio files.
  virtual bool SavePlaylistAudio() const = 0;
  virtual void ReleaseSavePlaylistAudio() = 0;

  // The open-file and folder dialogs; the chosen path (several files one a line), empty when
  // cancelled.
  virtual QString OpenDialog(const TOpenDialogRequest& request) = 0;
  // Lets pending events run (long commands keep the window alive).
  virtual void ProcessMessages() = 0;
};

}  // namespace sv
