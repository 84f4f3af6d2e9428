// The main window's life: creation, the first show, the main timer's deferred start, closing.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <filesystem>

#include "app/about_form.h"
#include "program/exception_hook.h"
#include "app/file_association.h"
#include "app/help_files.h"
#include "app/main_effect_settings.h"
#include "app/options_frame.h"
#include "app/main_window.h"
#include "app/master_controls.h"
#include "app/overview_box.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "app/save_midi_form.h"
#include "app/select_folder_dlg.h"
#include "program/settings_store.h"
#include "app/version_update.h"
#include "browser/files_tab_frame.h"
#include "browser/sfvx_files_frame.h"
#include "common/app_state.h"
#include "common/debug_out.h"
#include "common/file_names.h"
#include "common/user_dialogs.h"
#include "platform/folders.h"
#include "platform/system_info.h"
#include "browser/level_queue.h"
#include "song/id3v2.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"
#include "synth/engine.h"
#include "synth/vst/vst_host.h"

namespace sv {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDemoSong = "33H_R&P.mid";
constexpr const char* kClearArgument = "/clear";

// The error_code form does not throw on a file system error: a missing or unreadable path simply
// counts as no folder.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

// The window is passed as a function and asked for at each use, so the environment can be built
// before the window exists.
TMainWindowEnv DefaultMainWindowEnv(const QStringList& arguments, std::function<TfSVMainWin2*()> window) {
  TMainWindowEnv env;
  env.Arguments = arguments;
  env.OpenDialog = [window](const TOpenDialogRequest& r) { return RunFileDialog(window(), r); };
  env.SaveDialog = [window](const TOpenDialogRequest& r) {
    return QFileDialog::getSaveFileName(window(), r.Title, r.Folder, r.Filter);
  };
  env.FolderDialog = [window](const QString& title, const QString& start) {
    TOpenDialogRequest r;
    r.Title = title;
    r.Folder = start;
    r.Kind = TDialogKind::Folder;
    return RunFileDialog(window(), r);
  };
  env.RunSaveMidi = [](TfSaveMidi& dialog) { return dialog.exec(); };
  env.DeviceLists = SystemDeviceLists();
  env.MoveFile = MoveFileAcrossFolders;
  TWaitPopupCalls popup;
  // The popup calls do nothing while there is no window.
  popup.Show = [window](int mode) {
    if (TfSVMainWin2* w = window()) w->ShowAniWaitForm(mode);
  };
  popup.Hide = [window] {
    if (TfSVMainWin2* w = window()) w->HideAniWaitForm();
  };
  env.Version = std::make_shared<TVersionCheck>(DefaultVersionCheckConfig(std::move(popup)));
  env.EncoderLoaders = DefaultEncoderLoaders();
  env.ShiftHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
  env.Now = [] { return std::chrono::system_clock::now(); };
  env.OpenUrl = DefaultUrlOpener();
  env.StartDetached = [](const QString& program, const QStringList& arguments, const QString& folder) {
    return QProcess::startDetached(program, arguments, folder);
  };
  return env;
}

// ---- Creation ----

void TfSVMainWin2::FormCreate() {
  // The steps build on each other: the second starts from the paths, Midifile and Language that
  // the first sets, and the third uses the language and SoundFont settings that the second has
  // read.
  RunGuarded("FormCreate 1", [this] { CreateFoldersAndSoundFonts(); });
  RunGuarded("FormCreate 2", [this] { ReadStartupSettings(); });
  RunGuarded("FormCreate 3", [this] { CreateSoundFontListAndEngine(); });
}

void TfSVMainWin2::CreateFoldersAndSoundFonts() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  // The square root of 32767 is about 181.02, which gives a step of about 6.96.
  LedStep = std::sqrt(32767.0f) / 26;
  TrayIconAdded = false;
  // The module state as at the program's start, whatever a window before this one left.
  ShowVersionInfo = true;
  NewVersionAvailable = false;
  ArrChanged = false;
  IsFullScreen = false;
  MuteChnl4 = false;
  OutputFormat = kFormatWav;

  DataPath = WithTrailingSlash(ProgramFolder());
  // A screen at 96 dpi gives 1.0, one at 192 dpi gives 0.5. Without a usable screen the factor
  // keeps its value.
  if (const QScreen* s = screen(); s != nullptr && s->logicalDotsPerInch() > 0)
    DpiFactor = static_cast<float>(96.0 / s->logicalDotsPerInch());

  AppPath = DefaultAppPath();
  std::error_code ec;
  fs::create_directories(AppPath, ec);
  DebugOutFmt("AppPath=%s", AppPath.c_str());
  SetSoundFontCacheFolder(AppPath);
  AppDataPath = WithTrailingSlash(XdgHome("DATA") + "/Sonavell64");
  // Either way both paths end up equal: the user's data folder if it exists, otherwise the
  // program's folder. The SoundFonts and the demo song below are looked for there, so this must be
  // settled first.
  if (IsFolder(AppDataPath))
    DataPath = AppDataPath;
  else
    AppDataPath = DataPath;

  // The file type points to the copy in the data folder when there is one, otherwise to the
  // program now running.
  const std::string ownProgram = AppDataPath + "sonavell64";
  RegisterArrangementFileType(XdgHome("DATA"),
                              IsExistingFile(ownProgram) ? ownProgram : QCoreApplication::applicationFilePath().toStdString(),
                              env_.RunTool ? env_.RunTool : TToolRunner(RunToolIfPresent));

  soundFonts_->OpenDataFolderSoundFonts(DataPath);

  setWindowTitle(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                 QString::fromStdString(" - Version " + ProgVersion));
  engine_.Playing = false;
  resize(width(), WindowBaseHeight);

  DocumentsPath = WithTrailingSlash(DocumentsFolder());
  // The SoundFont dialog starts where the program's SoundFonts lie, until one is chosen elsewhere.
  fonts.SF2Path = DataPath;
  // An empty name means there is no song to open; stored settings or a command line file may
  // replace it later.
  Midifile = IsExistingFile(DataPath + kDemoSong) ? DataPath + kDemoSong : std::string();
  CurrentTab = kNoTab;

  // Only the first argument is looked at, so the switch has no effect in a later place.
  const bool clear = !env_.Arguments.isEmpty() && env_.Arguments.first() == kClearArgument;
  // False makes the start use the defaults: the stored settings are not applied, and the external
  // SoundFonts and effect settings are passed on as empty.
  ReadSettings = !(clear || (env_.ShiftHeld && env_.ShiftHeld()));
  engine_.UseMIDIChorus = false;
  engine_.UseMIDIReverb = false;
  // The system's language holds until stored settings give another one.
  Language = SystemLanguageIndex();
}

void TfSVMainWin2::ReadStartupSettings() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  LoadProgramSettings();
  // Settings is filled with the current defaults before any reading, so it has usable values even
  // when the function returns early. The closing writes from this same record.
  Settings = TMainSettings{};
  Settings.AppPath = AppPath;
  Settings.Midifile = Midifile;
  Settings.StandardSf2File = soundFonts_->AltGMFile();
  Settings.SF2Path = fonts.SF2Path;
  Settings.Language = Language;
  if (!ReadSettings) return;
  // The system language is replaced by 0 for the reading and put back if the reading fails.
  Settings.Language = 0;
  TIniFile& ini = ProgramSettings();
  if (!ReadCreationSettings(ini, Settings)) {
    Settings.Language = Language;
    CurrentTab = kNoTab;
    return;
  }
  ApplyStoredPathRules(Settings, DataPath, fonts.StdGMFile);

  // The slash is added before comparing, so "/x/data" and "/x/data/" count as the same folder. A
  // different folder is created and the SoundFont cache moved to it, since the first step had set
  // the default one.
  if (WithTrailingSlash(Settings.AppPath) != AppPath && !Settings.AppPath.empty()) {
    AppPath = WithTrailingSlash(Settings.AppPath);
    std::error_code ec;
    fs::create_directories(AppPath, ec);
    SetSoundFontCacheFolder(AppPath);
  }
  Midifile = Settings.Midifile;
  soundFonts_->TakeStoredSoundFonts(Settings.DefaultSoundFont, Settings.StandardSf2File);
  fonts.SF2Path = Settings.SF2Path;
  OutputFormat = Settings.OutputFormat;
  // Any negative stored tab becomes kNoTab, for which the first show presses no button.
  CurrentTab = Settings.CurrentTab < 0 ? kNoTab : Settings.CurrentTab;
  Language = Settings.Language;
  MuteChnl4 = Settings.MuteChnl4;
  ShowVersionInfo = Settings.showVersionInfo;
  engine_.UseMIDIChorus = Settings.UseMIDIChorus;
  engine_.UseMIDIReverb = Settings.UseMIDIReverb;

  // The floor drops the time of day: 45000.75 becomes 45000, so all times of one day compare
  // equal.
  const double today = std::floor(DateTimeValue(env_.Now()));
  if (DailyVersionCheckDue(Settings.lastSF2Check, today)) {
    Settings.lastSF2Check = today;
    // The date is saved before the version is asked for, so it stays stored even if the request
    // fails.
    ini.WriteFloat(kFilesSection, "lastSF2Check", today);
    if (!SaveProgramSettings()) DebugOut("?");
    NewVersionAvailable = env_.Version->IsNewerVersionAvailable();
  }
}

void TfSVMainWin2::CreateSoundFontListAndEngine() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  // A negative language falls back to the system's. It must be selected before UpdateStrings
  // fetches the texts.
  if (Language < 0) Language = SystemLanguageIndex();
  SelectLanguage(Language);
  UpdateStrings();

  if (!soundFonts_->ListStartupSoundFonts(
          DataPath, ReadSettings ? ReadExternalSoundFonts(ProgramSettings()) : std::vector<std::string>{})) {
    // Without a startup SoundFont list the engine setup below is skipped, and terminated_ makes
    // FormShow return at once.
    terminated_ = true;
    return;
  }

  engine_.MasterVolume = 1;
  engine_.MasterPitch = 0;
  engine_.TempoFactor = 1;
  MVerbs(kArrMasterBus).Enabled = false;
  engine_.SetLoudness(kArrMasterBus, -0.1f);
  InitEqualizers(true);

  LoadEncoderLibraries(env_.EncoderLoaders, ProgramFolder());
  SetDecoderLibraryFolder(ProgramFolder());
  engine_.MP3View = &mp3LengthView_;

  // An existing file takes the place of the stored song. The name is kept in commandLineFile_ even
  // when the file is missing, and the deferred start then still tries to open it.
  commandLineFile_ = CommandLineFile(env_);
  if (IsExistingFile(commandLineFile_)) Midifile = commandLineFile_;
  DebugOut("DefaultSf2File is now " + fonts.DefaultSf2File);
}

void TfSVMainWin2::LoadMainEffectSettings() {
  // The empty file stands in when the stored settings are to be ignored, so loading and showing
  // take the same path in both cases.
  const TIniFile none;
  const TIniFile& ini = ReadSettings ? ProgramSettings() : none;
  BindMasterEffects();
  // The sv:: is needed because the member of the same name hides the free function. The load runs
  // before the panel is filled, as its result is an argument of the call.
  ShowMainEffectSettings(sv::LoadMainEffectSettings(ini, arrSettings_), ini);
  if (MasterControls != nullptr) MasterControls->ShowMasterLoudness();
}

// ---- First show ----

void TfSVMainWin2::showEvent(QShowEvent* event) {
  // Qt sends this event each time the window is shown again; FormShow itself sees to it that its
  // work is done once.
  QMainWindow::showEvent(event);
  FormShow();
}

void TfSVMainWin2::FormShow() {
  if (terminated_ || formShown_) return;
  int tab = CurrentTab;
  // This comes before a button is chosen because it may change the tab and sets whether the lyrics
  // button is enabled.
  KaraokeFirstShow(tab);
  if (tab == kTabSFVX && Offline) tab = kTabFiles;
  // A tab outside 0 to kTabCount - 1, or one without a button, leaves the window with no tab
  // opened here.
  if (QToolButton* b = tab >= 0 && tab < kTabCount ? SideButtonOfTab(tab) : nullptr) {
    // setChecked does not emit clicked, so the click handler is called by hand to open the page.
    b->setChecked(true);
    SideButtonClick(b);
  }
  formShown_ = true;
  soundFonts_->ExtractSFVX(engine_.SoundFonts.DefaultSF2Riff.load());
  if (ReadSettings) {
    ReadFirstShowSettings(ProgramSettings(), Settings);
    // Full screen comes back to the stored width.
    if (Settings.WinWidth > 0 && !Settings.wsMaximized) resize(Settings.WinWidth, height());
    if (Settings.Fullscreen)
      SetFullScreenState(true);
    else if (Settings.wsMaximized)
      setWindowState(windowState() | Qt::WindowMaximized);
  }
  // The options list their ports and devices with the names just read.
  if (Options != nullptr) Options->Init();
  IsFullScreen = windowState().testFlag(Qt::WindowFullScreen);
  if (MasterControls != nullptr) MasterControls->ShowFullScreen(IsFullScreen);
  InitFilesTab();
  // Tag 2 leaves the slow part of the start to the timer, so this function can return and the
  // window can be drawn first.
  MainTimerTag = 2;
  MainTimer1->start();
}

// ---- Main timer ----

void TfSVMainWin2::MainTimer1Timer() {
  // The tag chooses the work: 1 plays the next song, 2 runs the deferred start, anything else
  // takes a snapshot of the notes if a song is loaded. The timer is stopped first, so each start
  // gives one step. The tag is cleared before the work, so a tag set during it is not overwritten.
  MainTimer1->stop();
  switch (MainTimerTag) {
    case 1:
      MainTimerTag = 0;
      transport_->PlayNextSong1();
      break;
    case 2:
      MainTimerTag = 0;
      if (!terminated_) RunGuarded("deferred start", [this] { DeferredStart(); });
      break;
    default:
      if (MidiIO || engine_.MP3Loaded) pbAllNotes->TakeSnapshot();
      break;
  }
}

void TfSVMainWin2::DeferredStart() {
  env_.Version->FetchLatestVersionInfo();
  // The request pumps events: the window may have been closed meanwhile.
  if (closing_ || closed_) return;
  // Tested only after the request above, with the SFVX button and the web functions switched off
  // together.
  if (Offline) {
    btnSFVX->setEnabled(false);
    if (sfvxFiles_) sfvxFiles_->DisableWebFunctions();
  }
  ShowSFVXButtonHint();
  engine_.InitVSTHost(44100, 2048);
  // A command line file goes before the remembered song. With neither, the effect settings are
  // still loaded so that the panel shows its values.
  if (!commandLineFile_.empty()) {
    OpenCommandLineFile(commandLineFile_);
  } else if (IsExistingFile(Midifile)) {
    // An MP3 needs no SoundFont, but a MIDI file is read only when the default one is loaded. The
    // effect settings are loaded before the MP3 is opened.
    if (IsMp3FileName(Midifile)) {
      LoadMainEffectSettings();
      LoadMP3Song(Midifile);
    } else if (engine_.SoundFonts.DefaultSF2Riff.load() != nullptr)
      ReadMidiFile(Midifile);
  } else {
    LoadMainEffectSettings();
  }
  if (tabFilesFrame1) tabFilesFrame1->FindMidiFileSource(true);
  if (ShowVersionInfo) {
    OpenDocument(VersionNotesDocument({DataPath, ProgramFolder(), MakerSite(), Offline}));
    // Cleared so that the notes are opened once; the closing stores false as well.
    ShowVersionInfo = false;
  }
  live_->StartAtLoad();
}

void TfSVMainWin2::OpenDocument(const QUrl& url) {
  // Notes that were not installed are no news to tell at start.
  if (url.isEmpty())
    DebugOutFmt("%s is not installed", kVersionNotesFile);
  else
    OpenDocumentOrExplain(env_.OpenUrl, url, kVersionNotesFile);
}

// ---- Closing ----

void TfSVMainWin2::closeEvent(QCloseEvent* event) {
  // The closing runs once; a close that arrives while it runs (its waits pump events) is refused.
  if (closed_ || closing_ || soundFonts_->ExtractingSF2Riff() != nullptr) {
    // After a finished closing the event is accepted; during a closing or a SoundFont extraction
    // it is refused.
    closed_ ? event->accept() : event->ignore();
    return;
  }
  // Closing stops the run and waits for it. Inside the end of a run (a stop handler that completes
  // its files serves events) that wait could never end, and inside another wait for the run the
  // window would be closed under the code that waits: the close comes again once that is over.
  if (transport_->Busy()) {
    event->ignore();
    closeLater_->start();
    return;
  }
  // Set for the whole closing, including its questions and waits. DeferredStart looks at it too
  // and gives up when its request returns into a closing window.
  closing_ = true;
  const bool ok = FormCloseQuery();
  if (ok) {
    FormClose();
    // Set before closing_ is cleared, so after a finished closing there is no moment at which both
    // are false and a second one could begin.
    closed_ = true;
  }
  closing_ = false;
  ok ? event->accept() : event->ignore();
}

// Stops the sound before asking about the arrangement. The answer decides whether the window
// closes, but after Cancel the playback stays stopped.
bool TfSVMainWin2::FormCloseQuery() {
  if (LiveMode) {
    live_->Stop();
  } else if (engine_.Playing || transport_->Running()) {
    if (tabFilesFrame1) tabFilesFrame1->StopAll();
    transport_->StopPlayback();
    // The window goes before the end-of-song step would tell of a write cut short.
    transport_->ReportWriteEnd();
  } else if (id3v2Tag_) {
    UnloadMP3(engine_, *id3v2Tag_);
  }
  return SaveChangedArrangement();
}

// True means the caller may go on. Yes returns the result of the saving, so a save that does not
// succeed keeps the window open just as Cancel does.
bool TfSVMainWin2::SaveChangedArrangement() {
  if (!MidiIO || !ArrChanged) return true;
  switch (ShowYesNoCancel(StrArrChangedSave().toStdString())) {
    case DialogResult::Cancel:
      return false;
    case DialogResult::Yes:
      return SaveArrExecute();
    case DialogResult::No:
      // The mark goes with the song, once it has been replaced: an opening that fails keeps both.
      return true;
  }
  return true;
}

void TfSVMainWin2::FormClose() {
  if (sfvxFiles_) sfvxFiles_->AbortAndWait();
  if (TrayIconAdded) TrayIcon->hide();
  TrayIconAdded = false;
  // The playlist question comes before WriteSettings, which reads the file tab's folders and
  // playlist and so stores the state after the answer.
  CloseFilesTab();
  live_->Stop();
  transport_->StopPlayback();
  // An error while writing is only logged, so the rest of the closing still runs.
  try {
    WriteSettings();
  } catch (...) {
    DebugOut("?");
  }
  FreeChannelStrips();
  MidiIO.reset();
  transport_->VolLevelQueue().Clear();
  // The plug-in editors must be deleted while the VST host still exists, so this goes before
  // FreeVSTHost.
  CloseEffectsViews();
  FreeVSTHost();
  // The version is asked for again only if the start did not already find a newer one.
  if (!NewVersionAvailable) NewVersionAvailable = env_.Version->IsNewerVersionAvailable();
  if (NewVersionAvailable) {
    const QString question = FormatS(StrNewVersionFound(), QString::fromStdString(env_.Version->LatestVersion())) + StrProceed();
    // The download begins only after a Yes, and nothing below runs unless it succeeds.
    if (ShowYesNo(question.toStdString()) == DialogResult::Yes && env_.Version->DownloadUpdatePackage()) {
      // The next start shows the version notes; the script of the verified package installs.
      ProgramSettings().WriteBool(kOptionsSection, "showVersionInfo", true);
      if (!SaveProgramSettings()) DebugOut("?");
      std::error_code ec;
      fs::remove(DataPath + "sonavell64.bak", ec);
      const std::string script = env_.Version->UpdateScript();
      // The script's path is passed as one argument, so spaces in it need no quoting. It runs
      // detached in the data folder and can outlive the program; a failed start is only logged.
      if (!script.empty() && env_.StartDetached &&
          !env_.StartDetached("/bin/sh", {QString::fromStdString(script)}, QString::fromStdString(DataPath)))
        DebugOutFmt("The update script %s could not be started", script.c_str());
    }
  }
}

// Gathers the live values into Settings first and writes them afterwards, so fields not set here
// keep what was read or set earlier.
void TfSVMainWin2::WriteSettings() {
  TSoundFontSet& fonts = engine_.SoundFonts;
  Settings.CurrentTab = ActiveTab();
  Settings.Language = Language;
  Settings.OutputFormat = OutputFormat;
  Settings.MuteChnl4 = MuteChnl4;
  Settings.showVersionInfo = false;
  Settings.UseMIDIChorus = engine_.UseMIDIChorus;
  Settings.UseMIDIReverb = engine_.UseMIDIReverb;
  // Without a window manager the window's state does not say full screen: the window only covers
  // the screen. Full screen keeps the width that the window comes back to.
  Settings.Fullscreen = IsFullScreen;
  Settings.wsMaximized = windowState().testFlag(Qt::WindowMaximized);
  // A window 1000 wide that covers a 1920 wide screen stores 1000, if its normal geometry is
  // known. A maximized window leaves the earlier stored width untouched.
  if (!Settings.wsMaximized)
    Settings.WinWidth = Settings.Fullscreen && normalGeometry_.isValid() ? normalGeometry_.width() : width();
  // The name comes from the SoundFont actually loaded; with none loaded an empty name replaces the
  // stored one.
  Settings.StandardSf2File = fonts.AltGMRiff.load() != nullptr ? fonts.AltGMRiff.load()->FileName : std::string();
  Settings.SF2Path = fonts.SF2Path;
  WriteFilesTabSettings();
  TIniFile& ini = ProgramSettings();
  WriteClosingSettings(Settings, ini);
  WriteExternalSoundFonts(fonts.ExternalSoundFonts, ini);
  if (!SaveProgramSettings()) DebugOut("?");
}

}  // namespace sv
