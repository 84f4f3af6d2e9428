#pragma once
// TfSVMainWin2: the main window. Its top area holds the master controls, the song's name, the
// default SoundFont, the transport and the song overview; below it the tab stack, whose pages the
// side buttons open (each page grows the window to its height).
//
// Its life cycle (creation, first show, the main timer's deferred start, closing) lives in
// main_window_lifecycle.cpp; the layout and the side buttons here.
#include <QMainWindow>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/channel_strip.h"
#include "app/effects_panel_host.h"
#include "app/live_controller.h"
#include "app/main_arrangement_settings.h"
#include "app/main_settings.h"
#include "app/soundfont_controller.h"
#include "app/transport_controller.h"
#include "program/transport_actions.h"
#include "program/main_window_env.h"
#include "program/startup_soundfonts.h"
#include "browser/elided_label.h"
#include "browser/song_overview.h"
#include "browser/track_notes.h"
#include "song/mp3_file.h"
#include "synth/engine.h"

class QAction;
class QCheckBox;
class QHBoxLayout;
class QKeySequence;
class QLabel;
class QScrollArea;
class QPushButton;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class QToolButton;

namespace sv {

class IKaraokeHost;
class TEngineEvents;
class TChnlEffectsForm;
class TFrameEffects;
class TfAbout;
class TfLyrics;
class TfLyrics2;
class TfSF2_Presets;
class TfTrackNotes;
class TfSoundFonts;
class TfRemoveSF2;
class TPresetsTreeForm;
class TfVSTPluginsForm;
class TIniFile;
struct TMainEffectPresetNames;
class IFilesTabHost;
class ISFVXHost;
class TFrameSFVXFiles;
class TID3v2;
class TLedMeter;
class TMasterControls;
class TAudioFileTab;
class TframeOptions;
struct TRenderOptions;
class TStripSaveHost;
class TMP3TagsForm;
class TMyFontDialog;
class TOverviewBox;
class TPositionSlide;
class TWaitPopup;
class TtabFilesFrame;

// The pages of the tab stack, as the settings number them.
enum TMainTab : int {
  kTabFiles = 0,
  kTabMainEffects = 1,
  kTabMidiChannels = 2,
  kTabAudioFile = 3,
  kTabSFVX = 4,
  kTabLyrics = 5,
  kTabOptions = 6,
  kTabCount = 7,
};

class TfSVMainWin2 : public QMainWindow,
                     public IChannelStripHost,
                     public ITransportView,
                     public IEffectsPanelHost,
                     private ILiveView,
                     public ITrackNotesHost {
  Q_OBJECT

 public:
  explicit TfSVMainWin2(TMainWindowEnv env, QWidget* parent = nullptr);
  ~TfSVMainWin2() override;

  // Creation: folders, SoundFonts, settings, engine values. Afterwards Terminated() tells whether
  // the program ends without showing the window (another instance, no SoundFont).
  void FormCreate();
  bool Terminated() const { return terminated_; }
  // The about box, created after the main window (the main block's order).
  void CreateForms();
  TfAbout* About() const { return about_.get(); }

  // The one-shot main timer ("MainTimer1"): tag 1 moves on after a song, tag 2 is the deferred
  // start, any other tag takes the overview snapshot. The handler may be called directly.
  void MainTimer1Timer();
  int TimerTag() const { return MainTimerTag; }
  void SetTimerTag(int tag) { MainTimerTag = tag; }

  // Side buttons: at most one pressed; the pressed one's page shows.
  void UpdateButtons(QToolButton* aButton);
  void SideButtonClick(QToolButton* button);
  QToolButton* SideButtonOfTab(int tab) const;
  // The tab whose button is pressed, -1 when none.
  int ActiveTab() const;
  // Opens the tab as a click on its side button does; its button enabled or not.
  void OpenTab(int tab);
  void SetTabEnabled(int tab, bool on);

  // ---- Opening songs (main_window_open.cpp) ----
  void OpenMidiExecute();
  void btnOpenMP3Click();
  // Whether an arrangement-named file is an arrangement; a file that is neither INI text nor MIDI
  // clears the name.
  static bool DetectArrangementFile(std::string& fileName);
  // Opens a MIDI, karaoke, arrangement or MP3 file; false when it was not opened.
  bool ReadMidiFile(const std::string& fileName);
  // The last opening was refused at the question whether to save the changed song, or while a
  // window edits the song: the song stays.
  bool SongKept() const { return songKept_; }
  // The file named on the command line (absolute, the system's bytes), empty when none is named.
  static std::string CommandLineFile(const TMainWindowEnv& env);
  // The deferred start's opening of the file named on the command line: a file that is not
  // opened says why (a missing file, a FIFO, a folder, a dangling link, an empty arrangement).
  void OpenCommandLineFile(const std::string& fileName);
  bool LoadMP3Song(const std::string& fileName);

 private:
  // A window that edits the loaded song is open (the opening runs in its event loop): the
  // opening is refused and the song kept.
  bool SongIsHeld();
  // Asks whether to save a changed arrangement first; false (the song kept) on Cancel.
  bool MayReplaceSong();
  bool songKept_ = false;

 public:
  // ---- Transport: its controls, progress, meters, wait popup (main_window_transport.cpp) ----
  // The transport's logic: play, pause, stop, seeks, the end of a run.
  TTransportController& Transport() const { return *transport_; }
  // The transport's commands, which every transport bar shows.
  TTransportActions& TransportActions() const override { return *transportActions_; }
  // The song's length as the transport shows it.
  QString SongLengthText() const;
  // The wait popup's bar at value of maximum.
  void SetWaitProgress(int value, int maximum);
  // IChannelStripHost: a preset change holds the song meanwhile.
  void PlayPauseExecute() override { transport_->PlayPauseExecute(); }
  void SetProgress(float position) override;
  void SetProgressAudio(float ms) override;
  void ShowMidiTempo(int tempo) override;
  void ShowSongTempo();
  void ShowMidiProg(int channel) override;
  void ShowVolLevels();
  void ResetVolLevels() override;
  void ShowAniWaitForm(int mode) override;
  void UpdateWaitForm(int percent) override;
  void HideAniWaitForm() override;
  void ShowStatus(const QString& text) override;
  void ShowWritingFile(const std::string& bareName) override;
  // Pending events, then one more or the idle processing.
  static void ProcessMessages();
  void NoteStripsPlaying(bool on) override;

  // IChannelStripHost
  void ArrHasChanged() override;
  // The strips of the channels that have notes, for the opened song.
  void CreateChannelStrips(bool arrangement);
  TChnlCtrlFrame* CreateStrip(int ch, int x);
  void FreeChannelStrips();
  // The strips in place and those live mode set aside.
  const TChannelStripSet& ChannelStrips() const { return strips_; }

  // ---- Effects: the master effects panel, the channel effects window, the VST plug-in dialog
  // (main_window_effects.cpp) ----
  void CreateEffectsViews();
  // Step 1 of the start-up loader: the master panel bound to the master bus.
  void BindMasterEffects();
  // After the loader: the master panel shows the values, selects the presets the loader named
  // and loads the stored master chain.
  void ShowMainEffectSettings(const TMainEffectPresetNames& names, const TIniFile& settings);
  // Before the plug-ins are freed: every editor window closes, the dialog's lists are stored.
  void CloseEffectsViews();
  TfVSTPluginsForm* PluginsForm() override { return fVSTPluginsForm; }
  TFrameEffects* MasterEffectsFrame() const { return FrameEffects1; }
  TChnlEffectsForm* ChannelEffects() const { return ChnlEffectsForm; }

 private:
  TChnlEffectsForm* ChnlEffectsForm = nullptr;
  TFrameEffects* FrameEffects1 = nullptr;
  TfVSTPluginsForm* fVSTPluginsForm = nullptr;

 public:
  TID3v2* ID3v2Tag() const { return id3v2Tag_.get(); }
  // Saves the arrangement under its name (asking for one with saveAs or for a MIDI file); false
  // when it was not saved.
  bool SaveArrExecute(bool saveAs = false);
  // A changed arrangement: the question whether to save it first; false when the user cancelled
  // or the save failed (whatever was to happen then does not).
  bool SaveChangedArrangement();
  // Section "Main Effects" onto the master bus.
  void LoadMainEffectSettings();
  void SelectLanguage(int index);
  void UpdateStrings();
  // Shows the song's name (or NoFileText) in the file label.
  void ShowFileName();

  IArrangementSettings& ArrangementSettings() override { return arrSettings_; }
  const TMainWindowEnv& Env() const { return env_; }
  TEngine& Engine() const override { return engine_; }
  TEngineEvents& Events() const override { return events_; }
  // The stored values as read, written back at closing; a test may prepare them before the show.
  const TMainSettings& StoredSettings() const { return Settings; }
  void SetStoredSettings(const TMainSettings& settings) { Settings = settings; }
  // The tray icon ("TrayIcon") is shown while the window is hidden in live mode.
  bool TrayIconShown() const { return TrayIconAdded; }

  // ---- Commands, master controls and saving (main_window_commands.cpp) ----
  // The master controls, the shortcuts, the save buttons and their hooks.
  void CreateCommandViews();
  void SetMasterVolume(float x);
  void SetTranspose(int semitones);
  void SetTempoFactor(float x);
  void SelectLoudnessItem(float value);
  void ToggleChannelMute(int ch);
  // Every strip unmuted but channel 4 while it is kept muted; the solos cleared.
  void UnmuteAll();
  void EnterFullScreen();
  void ExitFullscreen();
  void SetFullScreenState(bool on);
  void btnFullScreenClick();
  // After the full-screen button: the karaoke lines of the lyrics tab fit the new width.
  void RelayoutKaraoke();
  void btnAboutClick();
  void SaveArrAsExecute() { SaveArrExecute(true); }
  void btnSaveMidiClick();
  TMasterControls* MasterControlsFrame() const { return MasterControls; }

  // ---- Options (main_window_options.cpp) ----
  void CreateOptionsViews();
  // The options of a run: the options tab's, then the views' hook.
  void FillViewRenderOptions(TRenderOptions& options, bool toFile);
  // Moves the cache files and reopens the packed SoundFonts; false when not every file moved.
  bool MoveCacheFolder(const std::string& from, const std::string& to);
  TframeOptions* OptionsFrame() const { return Options; }

  // ---- The "Create audio file" tab (main_window_audio.cpp) ----
  void CreateAudioFileViews();
  void Show_txtOutFileName();
  void btnFolderClick();
  void rbInMidiFolder_Click();
  void btnNewPlayClick();
  // Writes every song of the chosen playlist into a folder the user picks (stop while playing).
  void btnSavePlaylistAudioClick();
  void cePlayListsOutChange(int index);
  // The playlist write is offered for a chosen playlist of more than one entry.
  void EnablePlaylistAudio();
  // A song was opened: its name beside it (or in the chosen folder) and its lyrics offer.
  void SongOpenedForAudio();
  // The tab follows the transport: its options only while stopped, its start button as the
  // writing's stop.
  void EnableAudioFileTab();
  TAudioFileTab* AudioFileFrame() const { return AudioFileTab; }
  // The file a run to a file writes, whether the user chose it, and the chosen folder.
  const std::string& OutputFileName() const { return OutFileName; }
  bool OutputFileChosen() const { return OutFileChosen; }
  const std::string& OutputFolder() const { return OutFolder; }
  void SetOutputFile(const std::string& fileName, bool chosen) {
    OutFileName = fileName;
    OutFileChosen = chosen;
  }
  // A song of the playlist being written did not open and was passed over; the write's end
  // names every such song.
  void NoteSongNotWritten(const std::string& fileName) { songsNotWritten_.push_back(fileName); }
  // ---- The channel-notes button and the MP3 tag viewer (main_window_tags.cpp) ----
  void CreateTagViews();
  // The note strips hidden when shown; else the loaded MP3's tags (modally) or the MIDI song's
  // note strips.
  void btnChannelNotesClick();
  void RetranslateTagViews();
  TMP3TagsForm* MP3TagsDialog() const { return MP3TagsForm; }

 private:
  TMainSettings Settings;  // the stored values as read, written back at closing
  QWidget* layTop;
  QHBoxLayout* layOpen;
  QWidget* layMasterControls;
  QWidget* layOverview;
  TOverviewBox* pbAllNotes;
  QScrollArea* ChannelsScroll;
  QWidget* layChannels;
  TElidedLabel* laFileName;
  QLabel* imLogo;         // the program's logo: the maker's web site
  QLabel* imPartnerLogo;  // the SoundFont partner's logo: its web site
  QPushButton* btnExit;
  QStackedWidget* TabControl1;
  std::array<QWidget*, kTabCount> Tabs{};
  QToolButton* btnOptions1;
  QToolButton* btnPlaylist;
  QToolButton* btnChnlCtrl;
  QToolButton* btnEffects;
  QToolButton* btnAudioFile;
  QToolButton* btnSFVX;
  QToolButton* btnLyrics;
  QToolButton* btnTracksList;
  QSystemTrayIcon* TrayIcon;
  bool TrayIconAdded = false;
  QString NoFileText;
  QTimer* MainTimer1;
  int MainTimerTag = 0;
  QAction* SaveArr = nullptr;
  QAction* SaveArrAs = nullptr;
  QAction* UnmuteAllAction = nullptr;
  QPushButton* btnSaveArr = nullptr;
  QPushButton* btnSaveArrAs = nullptr;
  QPushButton* btnSaveMidi = nullptr;
  QTimer* TimerA = nullptr;
  bool SaveMidiYesToAll = false;
  QAction* PlayAll = nullptr;
  std::string OutFileName;
  std::string OutFolder;
  bool OutFileChosen = false;
  std::vector<std::string> songsNotWritten_;  // of the playlist being written, not yet told
  // Tells the songs of the playlist write that were passed over, once.
  void TellSongsNotWritten();
  QPushButton* btnChannelNotes = nullptr;
  TMasterControls* MasterControls = nullptr;
  TframeOptions* Options = nullptr;
  TAudioFileTab* AudioFileTab = nullptr;
  TMP3TagsForm* MP3TagsForm = nullptr;

 public:
  // ---- File tab and playlists (main_window_files.cpp) ----
  // The file tab on its page. A window made without it (tests) plays no lists.
  void CreateFilesViews();
  void DestroyFilesViews();  // before the window's own controls go
  TtabFilesFrame* FilesTab() const { return tabFilesFrame1; }
  // The list row of the song beside the transport.
  void ShowTrackNumber(int number);

  // ---- Karaoke windows (main_window_karaoke.cpp) ----
  // The font dialog and both karaoke windows, their panels in the lyrics tab.
  void CreateKaraokeViews();
  // First show: the lyrics button, and the karaoke panels in the lyrics tab or the floating
  // window (which never opens as the lyrics tab: that tab becomes the file tab).
  void KaraokeFirstShow(int& tab);
  // The lyrics button while the karaoke window floats: shows that window; false when it does not float.
  bool ShowFloatingKaraoke();
  // A song was opened (also one without lyrics): the karaoke windows show its lyrics, or none.
  void KaraokeSongOpened();
  // Playback started: the lyrics from their start, the chords bar on the first chord.
  void KaraokeStartPlayback() override;
  QWidget* LyricsDock() const { return laLyricsForm; }  // the lyrics tab's area for the karaoke panels
  TfLyrics* Lyrics() const { return lyrics_.get(); }
  // The karaoke window's lyric and chord texts, for a run that saves synchronized lyrics.
  void FillKaraokeTexts(TRenderOptions& options) const;
  TfLyrics2* Lyrics2() const { return lyrics2_.get(); }

 private:
  QLabel* txtTrackNum = nullptr;  // the list row of the song
  std::unique_ptr<IFilesTabHost> FilesTabHost;
  QWidget* laLyricsForm = nullptr;  // the lyrics tab's area for the karaoke panels
  std::unique_ptr<TStripSaveHost> songSaveHost_;
  void EnableCommandStates();
  bool SongHasMp3Lyrics() const;
  std::string SongFileName() const;  // the loaded MIDI song's or MP3's
  void ShowTempoDisplays();
  void RetranslateCommands();
  void LanguageChanged();
  bool KaraokeFloats() const;  // the karaoke window floats instead of the lyrics tab
  std::unique_ptr<IKaraokeHost> karaokeHost_;
  std::unique_ptr<TMyFontDialog> fontDialog_;
  std::unique_ptr<TfLyrics> lyrics_;
  std::unique_ptr<TfLyrics2> lyrics2_;
  // ---- The file tab (main_window_files.cpp) ----
  // The first show, after the settings were read: the tab's folders, playlist and sorts.
  void InitFilesTab();
  // The closing: list play ends, a changed playlist may be saved, the background reads end.
  void CloseFilesTab();
  // The tab's values into the settings written at closing.
  void WriteFilesTabSettings();
  TtabFilesFrame* tabFilesFrame1 = nullptr;

 public:
  // ---- SoundFonts: the default SoundFont's row, the SoundFont and preset choosers
  // (main_window_soundfonts.cpp); their logic is the controller's ----
  TSoundFontController& SoundFontController() const { return *soundFonts_; }
  // The SoundFont manager, modal; a default SoundFont exists after it.
  void btnManageSFsClick();
  // A channel's SoundFont and preset changed: its strip and note row show them ("N/A" without a
  // preset).
  void ShowChannelSoundFont(int ch);
  void ShowPresetChooser(int ch);
  TfSoundFonts* SoundFontChooser() const { return sfChooser_.get(); }
  TfSF2_Presets* PresetPicker() const { return presetPicker_.get(); }
  TPresetsTreeForm* PresetsTree() const { return presetsTree_.get(); }
  TfRemoveSF2* SoundFontManager() const { return removeSF2_.get(); }

 private:
  class TSoundFontViews;
  // The controller and the views it asks, made with the window.
  void CreateSoundFontController();
  // The choosers, the buttons beside the default SoundFont, the strips' buttons and the picker of
  // the preset lookup.
  void CreateSoundFontViews();
  void RetranslateSoundFontViews();
  void btnChooseSF2Click();
  void btnMenuSF2Click();
  QHBoxLayout* laySoundFont = nullptr;  // the default SoundFont's row
  QPushButton* btnChooseSF2 = nullptr;
  QPushButton* btnMenuSF2 = nullptr;
  QPushButton* btnManageSFs = nullptr;
  // The controller outlives the choosers, which ask it.
  std::unique_ptr<ISoundFontViews> sfViews_;
  std::unique_ptr<TSoundFontController> soundFonts_;
  std::unique_ptr<TfSoundFonts> sfChooser_;
  std::unique_ptr<TfRemoveSF2> removeSF2_;
  std::unique_ptr<TfSF2_Presets> presetPicker_;
  std::unique_ptr<TPresetsTreeForm> presetsTree_;

 public:
  // ---- Note strips: the window of the song's channels (main_window_notestrips.cpp) ----
  void CreateNoteStripViews();
  TfTrackNotes* TrackNotes() const { return fTrackNotes; }
  // ITrackNotesHost: the strips of the song's channels.
  IChannelStrip* Strip(int channel) override;

  // ---- Packed-SoundFont downloads (main_window_sfvx.cpp) ----
  // The tab of the offered packed SoundFonts (offers from the program folder's sfvx-offers.ini).
  void CreateSFVXViews();
  TFrameSFVXFiles* SFVXFiles() const { return sfvxFiles_.get(); }
  // Takes the packed SoundFont of that GUID out of use everywhere and deletes its cache (askIf:
  // the user is asked first); false when nothing was uninstalled (also without the tab).
  virtual bool SFVXUninstall(const std::string& guid, bool askIf);

 private:
  class TSFVXHost;
  std::unique_ptr<ISFVXHost> sfvxHost_;
  std::unique_ptr<TFrameSFVXFiles> sfvxFiles_;

 signals:
  // A strip's buttons: the views that choose SoundFonts, presets and effects connect to these.
  void soundFontRequested(int ch);
  void presetRequested(int ch);
  void effectsRequested(int ch);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A Shift+Space press was swallowed: its Space release acts, even when Shift went up first.
  bool shiftSpaceDown_ = false;
  void BuildLayout();
  void BuildTransport();
  // A button of the main window bound to an action (enabled as the action is), and an action of
  // the window with a key.
  QPushButton* TransportButton(const char* name, const QString& text, QAction* action);
  QAction* TransportAction(const char* name, const QKeySequence& key);
  // A button of the transport's own bar, showing the command's action.
  QToolButton* TransportBarButton(TTransportCommand command, const char* name, TButtonLook look = TButtonLook::PushIcon);
  void EnableTransport();
  // ITransportView: what a run asks of the windows.
  void FillRenderOptions(TRenderOptions& options, bool toFile) override;
  const TID3v2* MP3Tag() const override;
  void ShowRunStarting() override;
  // The meters dark, their LEDs held `holds` steps.
  void DarkenMeters(int holds);
  void ShowPositionFraction(double fraction);
  void ScheduleNextSong() override;
  void ShowStopped() override;
  void RunReleased() override;
  void StopListPlay() override;
  bool PlayNextFromList() override;
  void EnableListItems() override;
  bool CanPlayNext() const override;
  bool CanPlayPrev() const override;
  void FileWritten() override;
  QToolButton* AddSideButton(QWidget* parent, const char* name, int tab, int extraHeight, int altKey);
  void RetranslateUi();
  int TabRoom(int width) const;
  void UpdateMinimumSize();

  // Creation, in its three guarded stretches.
  void CreateFoldersAndSoundFonts();
  void ReadStartupSettings();
  void CreateSoundFontListAndEngine();
  void FormShow();
  void DeferredStart();
  bool FormCloseQuery();
  void FormClose();
  void WriteSettings();
  void OpenDocument(const QUrl& url);
  // The packed-SoundFont button says why it is disabled while offline.
  void ShowSFVXButtonHint();
  void TrayIconActivated(int reason);

  // The MP3 module's length display.
  struct TMP3LengthView : IMP3View {
    QLabel* label = nullptr;
    void SetLengthText(const std::string& text) override;
  } mp3LengthView_;
  TMainWindowEnv env_;
  TEngine& engine_;
  TEngineEvents& events_;
  TBarGrid barGrid_;  // the song's, which the overview and the note strips show
  TChannelStripSet strips_;
  TfTrackNotes* fTrackNotes = nullptr;  // a window of its own, owned by this one
  // The note strips' row of a channel the song opened has notes on.
  void CreateNoteRow(int ch, int numNotes);
  std::unique_ptr<TTransportController> transport_;
  TTransportActions* transportActions_ = nullptr;  // a child of the window
  // The transport's bar, its progress displays, the status line, the meters and the wait popup.
  QWidget* layTransport;
  QToolButton* btnPlay;
  QToolButton* btnStop;
  QToolButton* btnPause;
  QToolButton* btnFastBack;
  QToolButton* btnFastForw;
  QToolButton* btnBackToStart;
  QToolButton* btnNextSong;
  QToolButton* btnOpenMidi;
  QToolButton* btnOpenMP3;
  TPositionSlide* PositionSlide;
  QLabel* txtPosition;
  QLabel* txtLength;
  QLabel* txtBPM;
  QLabel* laMode;
  QLabel* txtIndex;  // the status line
  TLedMeter* rMasterLeft;
  TLedMeter* rMasterRight;
  TWaitPopup* WaitPopup;
  float ElapsedSecs = 0;
  std::unique_ptr<TID3v2> id3v2Tag_;
  TMainArrangementSettings arrSettings_;
  std::unique_ptr<TfAbout> about_;
  bool terminated_ = false;
  bool formShown_ = false;
  bool closing_ = false;
  bool closed_ = false;
  QTimer* closeLater_;  // a close that came while the transport waited, once more
  QRect normalGeometry_;  // the place and size that full screen leaves and comes back to
  std::string commandLineFile_;  // the file named on the command line, opened at the deferred start

  // ---- Live mode (main_window_live.cpp) ----
 public:
  // Live mode's logic: its start and end, the input's programs and levels.
  TLiveController& Live() const { return *live_; }

 private:
  // The live buttons beside the transport and Ctrl+Space; after the options' views.
  void CreateLiveViews();
  // The live button and Ctrl+Space follow the chosen MIDI input port and the transport.
  void EnableLiveControls();
  void RetranslateLive();
  // ILiveView
  bool TransportBusy() const override;
  std::optional<TLiveOptions> LiveOptions(bool listPorts) override;
  void ShowLiveError(const QString& text) override;
  TLiveSideButtons SideButtons() const override;
  void EnableSideButtons(const TLiveSideButtons& enabled) override;
  void ShowLiveMode(bool on) override;
  int SetSongStripsAside(int channels) override;
  void MakeLiveStrips(int channels) override;
  void ShowLiveChannels() override;
  bool HideInNotificationArea() override;
  void RestoreSongStrips(int channels, int width) override;
  void LiveModeEnded(bool windowHid) override;
  void ShowLiveLevels() override;
  std::unique_ptr<TLiveController> live_;
  QPushButton* btnPlayLive = nullptr;
  QPushButton* btnStopLive = nullptr;
  QAction* LivePlayStop = nullptr;
};

// The environment of the program itself: Qt's file dialog, the maker's version site, the real
// libraries, the real keyboard, QProcess. `window` answers the main window once it exists (null
// before): the dialogs open over it and the update's download shows its wait popup.
TMainWindowEnv DefaultMainWindowEnv(const QStringList& arguments, std::function<TfSVMainWin2*()> window);

}  // namespace sv
