#pragma once
// The main window's calls into views that their own windows provide (note strips, file tab,
// karaoke, effects panel, master displays). Each view sets its hooks when it is created; a hook
// that is not set does nothing (or answers false).
#include <QString>
#include <functional>
#include <string>

namespace sv {

struct TViewHooks {
  // The note strips window.
  std::function<void()> NoteStripsReset;
  std::function<void(int ch, int numNotes)> NoteStripsCreateRow;
  std::function<void()> NoteStripsFinalize;
  std::function<void(float tick)> NoteStripsSetPosition;
  std::function<void(bool on)> NoteStripsPlaying;
  std::function<void(int ch, const QString& preset)> NoteStripsShowPreset;
  std::function<void(int ch, const std::string& soundFont)> NoteStripsShowSoundFont;
  std::function<void(int ch, bool muted)> NoteStripsShowMute;
  std::function<void()> NoteStripsRepaint;
  std::function<void()> NoteStripsToggle;  // the channel-notes button: hide when shown, else show

  // The file tab.
  std::function<bool()> FileTabListSource;  // the song was opened by list playback
  std::function<void()> FileTabStopAll;
  std::function<bool()> FileTabCanPlayNext;
  std::function<bool()> FileTabCanPlayPrev;
  std::function<bool()> FileTabPlayFromList;
  std::function<bool()> FileTabPlayNextSong;
  std::function<bool()> FileTabPlayPrevSong;
  std::function<void(const std::string& file, const QString& length)> FileTabSetDuration;
  std::function<void()> FileTabFindMidiFileSource;
  std::function<std::string()> FileTabSelectedEntry;  // the playlist entry selected; empty for none
  std::function<void(bool on)> FileTabEnableItems;
  std::function<void()> FileTabInit;        // the first show, after the settings were read
  std::function<void()> FileTabClose;       // the closing: list play ends, changes may be saved
  std::function<void(struct TMainSettings& settings)> FileTabWriteSettings;  // the tab's values
  std::function<void()> FileTabFileWritten;  // a song was written to a file: the tree is rebuilt

  // The karaoke windows.
  std::function<void()> KaraokeCreateLyrics;
  std::function<void()> KaraokeCreateMP3Lyrics;
  std::function<void()> KaraokeStartPlayback;
  std::function<void()> KaraokeResetSync;  // the sync value back to 0 (a song is opened)
  std::function<bool()> KaraokeFloating;   // the karaoke window floats instead of the lyrics tab

  // The packed-SoundFont tab: Uninstall takes the packed SoundFont of that GUID out of use
  // everywhere and deletes its cache (askIf: the user is asked first; false when nothing was
  // uninstalled); the closing aborts a download and waits for it.
  std::function<bool(const std::string& guid, bool askIf)> SFVXUninstall;
  std::function<void()> SFVXClose;

  // The effects panel: "<Arrangement>" items go when another song is opened.
  std::function<void()> EffectsRemoveArrangementItems;
  // The master displays (loudness box, pitch and tempo panels) follow the opened song.
  std::function<void()> MasterDisplaysChanged;
};

template <class F, class... A>
void CallHook(const F& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

template <class... A>
bool AskHook(const std::function<bool(A...)>& hook, A... args) {
  return hook && hook(args...);
}

}  // namespace sv
