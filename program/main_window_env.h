#pragma once
// What the main window takes from its surroundings: the command line, the file dialogs, the
// version check, the encoder loaders, the keyboard, the clock and the document opener. The main
// block passes the real ones; tests pass fakes.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/records.h"
#include "platform/midi_in.h"
#include "platform/wave_out.h"
#include "program/device_lists.h"
#include "program/encoder_loaders.h"
#include "program/version_check.h"
#include "program/web_links.h"

namespace sv {

class TEngine;
class TEngineEvents;
class TfInfo;
class TfSaveMidi;
// What a dialog chooses: one file, several files, or a folder.
enum class TDialogKind { OpenFile, OpenFiles, Folder };

struct TOpenDialogRequest {
  QString Title;
  QString Folder;
  QString Filter;  // Qt filter text: "Name (*.a *.b);;Other (*.c)"
  TDialogKind Kind = TDialogKind::OpenFile;
  QString SelectedFilter;  // the filter shown first (empty: the first)
  QString AcceptLabel;     // the OK button's text (empty: the dialog's own)
};
// The chosen file or folder (several files one a line), or an empty text when the dialog was
// cancelled. A save dialog takes the proposed file (with its folder) as Folder.
using TOpenDialog = std::function<QString(const TOpenDialogRequest&)>;
// The chosen folder (title, start folder), or an empty text when the dialog was cancelled.
using TFolderDialog = std::function<QString(const QString& title, const QString& start)>;

// Starts a program with its arguments in a working folder, detached, without a shell; false when
// it could not be started.
using TProcessStarter = std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;

struct TMainWindowEnv {
  // The engine the window drives (the main block's, or a test's); it outlives the window.
  TEngine* Engine = nullptr;
  // The engine's changes as signals (made beside the engine, observing it); it outlives the window.
  TEngineEvents* Events = nullptr;
  // The program's message box (made by the main block before any window); null: the boxes keep
  // their size.
  TfInfo* InfoBox = nullptr;
  QStringList Arguments;  // after the program's own name
  // The same arguments as the system's bytes (file names need not be UTF-8); when it does not
  // match Arguments (tests), the file names are Arguments encoded as Qt encodes file names.
  std::vector<std::string> ArgumentBytes;
  TOpenDialog OpenDialog;
  TOpenDialog SaveDialog;
  TFolderDialog FolderDialog;
  // Shows the MIDI save options modally; the window's result (6, 7, 2 or 14).
  std::function<int(TfSaveMidi&)> RunSaveMidi;
  std::shared_ptr<IVersionCheck> Version;
  TEncoderLoaders EncoderLoaders;
  std::function<bool()> ShiftHeld;
  std::function<DateTime()> Now;
  TUrlOpener OpenUrl;
  // Opens the sound device of a run (the real device, or the null device without sound).
  std::function<std::unique_ptr<IWaveOut>(int device, uint32_t rate, WaveResult& result)> OpenDevice;
  TProcessStarter StartDetached;  // the update script at closing
  TDeviceLists DeviceLists;       // the options' device names
  // Moves a cache file into the new folder; false when it could not be moved.
  std::function<bool(const std::string& from, const std::string& to)> MoveFile;
  // The MIDI input of live mode (unset: the ALSA sequencer's).
  std::function<std::unique_ptr<IMidiIn>()> CreateMidiIn;
  // Whether the desktop shows notification-area icons (unset: Qt's answer); live mode hides the
  // window in the notification area only then.
  std::function<bool()> TrayAvailable;
  // Runs a desktop tool of the PATH with its arguments and waits for it: the MIME and desktop
  // databases' updates once the arrangement file type is registered (unset: the real tools).
  std::function<void(const std::string& tool, const std::vector<std::string>& args)> RunTool;
};

}  // namespace sv
