// The program's main block: the application, the message box, the single-instance test, the
// windows in their order, the message loop.
#include <QPointer>
#include <algorithm>
#include <memory>
#include <utility>

#include "app/about_form.h"
#include "app/exception_form.h"
#include "app/main_window.h"
#include "app/signal_close.h"
#include "common/user_dialogs.h"
#include "platform/folders.h"
#include "platform/single_instance.h"
#include "program/application.h"
#include "program/engine_events.h"
#include "program/info_form.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "soundfont/gm_soundfonts.h"
#include "soundfont/sf2_riff.h"
#include "synth/engine.h"

int main(int argc, char** argv) {
  using namespace sv;
  const TPoolThreadsEndFirst poolThreadsEndFirst;
  TSonavellApplication app(argc, argv);
  InitProgramModules();
  ApplyProgramStyle(app);
  InstallBaseTranslation(app);

  // The message box exists before any window: the single-instance test may need it.
  auto info = std::make_unique<TfInfo>();
  SetUserDialogs(info.get());
  SetSoundFontInfoBox([](std::string_view text) { ShowInfoBox(std::string(text), false); });

  // Taken here, before any window: two starts cannot both pass.
  if (IsAlreadyRunning()) return 0;
  // Without the marker a second start would not see this one: both would write the same settings
  // and playlists.
  if (const SingleInstanceMarker& marker = ProgramInstanceMarker(); !marker.Held()) {
    ShowInfoBox(InstanceLockUnusableText(marker).toStdString(), true);
    return 1;
  }

  SetUpDataFolder(ProgramFolder());

  // The main window once it exists: the crash report and the dialogs of its environment open over it.
  QPointer<TfSVMainWin2> mainWindow;
  const auto shownWindow = [&mainWindow] { return mainWindow.data(); };

  // From here on an exception that reaches the top is offered as a crash report.
  TEngine engine;
  InstallCrashHandler(DefaultCrashReportEnv(engine, shownWindow));

  int rc = 0;
  {
    TMainWindowEnv env = DefaultMainWindowEnv(QApplication::arguments().mid(1), shownWindow);
    TEngineEvents events(engine);
    env.Engine = &engine;
    env.Events = &events;
    env.InfoBox = info.get();
    env.ArgumentBytes.assign(argv + std::min(argc, 1), argv + argc);
    TfSVMainWin2 window(std::move(env));
    mainWindow = &window;
    window.FormCreate();
    if (!window.Terminated()) {
      window.CreateForms();
      TSignalCloser closer(&window);
      window.show();
      rc = QApplication::exec();
    }
  }
  UninstallCrashHandler();
  SetSoundFontInfoBox(nullptr);
  SetUserDialogs(nullptr);
  ProgramInstanceMarker().Release();
  return rc;
}
