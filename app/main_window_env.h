#pragma once
// What the main window takes from its surroundings: the command line, the file dialogs, the
// version check, the encoder loaders, the keyboard, the clock and the document opener. The main
// block passes the real ones; tests pass fakes.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/encoder_loaders.h"
#include "app/version_check.h"
#include "app/web_links.h"
#include "common/records.h"
#include "platform/wave_out.h"

namespace sv {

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
// cancelled.
using TOpenDialog = std::function<QString(const TOpenDialogRequest&)>;

// Starts a program with its arguments in a working folder, detached, without a shell; false when
// it could not be started.
using TProcessStarter = std::function<bool(const QString& program, const QStringList& arguments, const QString& folder)>;

struct TMainWindowEnv {
  QStringList Arguments;  // after the program's own name
  TOpenDialog OpenDialog;
  std::shared_ptr<IVersionCheck> Version;
  TEncoderLoaders EncoderLoaders;
  std::function<bool()> ShiftHeld;
  std::function<DateTime()> Now;
  TUrlOpener OpenUrl;
  // Opens the sound device of a run (the real device, or the null device without sound).
  std::function<std::unique_ptr<IWaveOut>(int device, uint32_t rate, WaveResult& result)> OpenDevice;
  TProcessStarter StartDetached;  // the update script at closing
};

// The program's own: Qt's file dialog, the maker's version site, the real libraries, the real
// keyboard, QProcess.
TMainWindowEnv DefaultMainWindowEnv(const QStringList& arguments);

}  // namespace sv
