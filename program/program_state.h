#pragma once
// The program's module-level state that its windows share: the version, the folders, the loaded
// song and the flags of start-up and closing. GUI thread only; the engine's values live in the
// engine's own headers.
#include <atomic>
#include <memory>
#include <string>

namespace sv {

class TMidiIO;

// The program's version, four numbers ("1.0.0.0").
extern const std::string ProgVersion;

// Folders, each with a trailing separator. DataPath: the data folder (SoundFonts, demo song,
// playlists, update files); AppPath: the decoded-sample cache; AppDataPath: the per-user data
// folder, or DataPath when that does not exist.
extern std::string DataPath, AppPath, AppDataPath, DocumentsPath;

extern std::string Midifile;            // the song to open at start, later the last opened one
extern std::unique_ptr<TMidiIO> MidiIO;  // the loaded MIDI song or arrangement, null when none

// A window that edits the loaded song holds it while its own event loop runs (the modal preset
// list, a channel's SoundFont choice, the save dialogs): timers and lists serve their events
// meanwhile, but nothing replaces or frees the song, and a list's next song waits until the last
// hold has ended. GUI thread only.
class TSongHold {
 public:
  TSongHold() { ++holds_; }
  ~TSongHold() { --holds_; }
  TSongHold(const TSongHold&) = delete;
  TSongHold& operator=(const TSongHold&) = delete;
  static bool Held() { return holds_ > 0; }

 private:
  static inline int holds_ = 0;
};

constexpr int kNoTab = 255;
extern int CurrentTab;                 // the tab to open at the first show, kNoTab for none
extern bool ReadSettings;              // false when started with "/clear" or Shift held
extern bool NewVersionAvailable;       // the version check found a newer version
extern bool ShowVersionInfo;           // open the version notes once (after an update)
extern bool IsFullScreen;
extern bool ArrChanged;                // the arrangement changed since it was opened or saved
extern bool MuteChnl4;                 // channel 4 starts muted
extern bool LiveMode;                  // live mode plays the MIDI input
// A signal ends the program: no one is there to be told that an audio file being written holds
// only part of its song, so the write gives it up (read by the conversion of the files).
extern std::atomic<bool> EndingBySignal;
extern float DpiFactor;                // 96 / the screen's logical DPI
extern float LedStep;                  // level step between two LEDs of the meters
extern bool VolumeDbScale;             // the faders and meters show decibels (the "dB" button)

// The main window's client height with every tab closed.
constexpr int WindowBaseHeight = 345;

}  // namespace sv
