#pragma once
// TSoundFontController: what the program does with its SoundFonts, without a widget. The default
// SoundFont and a channel's change (asking whether every channel follows the new default), list
// entries are opened, loaded, removed and retired (freed once nothing uses them and no run plays),
// the channels are looked up again, the standard GM SoundFont is refreshed, start-up chooses the
// default, and a packed SoundFont's decoded-sample cache is built (the other SoundFont commands
// wait meanwhile). It answers the SoundFont chooser and manager itself (ISoundFontHost), reaches
// the windows through ISoundFontViews, and tells the engine's observer each channel (or the
// default) whose SoundFont or preset it changed.
#include <string>
#include <vector>

#include "browser/soundfont_host.h"
#include "program/main_window_env.h"
#include "soundfont/sample_cache.h"
#include "soundfont/soundfont_list.h"

namespace sv {

// What the controller asks of the windows.
class ISoundFontViews {
 public:
  virtual ~ISoundFontViews() = default;
  // The open dialog: the chosen file, "" when it was cancelled.
  virtual std::string ChooseFile(const TOpenDialogRequest& request) = 0;
  // The SoundFont chooser is open as the default's drop-down: a file opened from it is the default.
  virtual bool ChoosingTheDefault() const = 0;
  // A yes/no question, its box that wide while it asks; true for Yes.
  virtual bool AskYesNo(const std::string& question, int boxWidth) = 0;
  // Play waits while a SoundFont changes (held only when nothing plays); the transport's change,
  // told to the engine's observer after each, shows the hold and the release.
  virtual void HoldPlay(bool held) = 0;
  // The default SoundFont's file beside the transport.
  virtual void ShowDefaultSoundFont(const std::string& file) = 0;
  // The cache build's wait popup over the window, whose commands wait; its progress; its end.
  // The build lets the window's events in (ProcessEvents) after each progress step.
  virtual void ShowCacheBuild(const std::string& file) = 0;
  virtual void ShowCacheProgress(int done, int count) = 0;
  virtual void ProcessEvents() = 0;
  virtual void HideCacheBuild() = 0;
  // A downloaded packed SoundFont is being installed.
  virtual bool DownloadRuns() const = 0;
  // Uninstalls the downloaded packed SoundFont of that GUID (asking first with askIf); false when
  // it was not uninstalled.
  virtual bool SFVXUninstall(const std::string& guid, bool askIf) = 0;
  virtual void ArrHasChanged() = 0;
  // SoundFonts were retired: the windows that show one of them let go of it.
  virtual void LetGoOfRetiredSoundFonts() = 0;
  // The last run's zones refer to the presets: they go before a SoundFont is freed.
  virtual void ForgetRunZones() = 0;
};

class TSoundFontController final : public ISoundFontHost {
 public:
  // The engine and the views outlive the controller.
  TSoundFontController(TEngine& engine, ISoundFontViews& views);
  TSoundFontController(const TSoundFontController&) = delete;
  TSoundFontController& operator=(const TSoundFontController&) = delete;

  // ---- Start-up ----
  // The set as at the program's start: the data folder's free packed GM SoundFont and standard GM
  // SoundFont opened when their files exist, the first of them the default.
  void OpenDataFolderSoundFonts(const std::string& dataPath);
  // The stored default SoundFont (opened when it is another) and alternative GM SoundFont.
  void TakeStoredSoundFonts(const std::string& defaultFile, const std::string& alternativeFile);
  // The alternative GM SoundFont's file as start-up knows it: the standard one's until one is stored.
  const std::string& AltGMFile() const;
  // The list of the data folder's packed SoundFonts and the stored external ones, then the
  // default: the stored one, the first listed, the standard GM SoundFont, else the one the user
  // chooses. False when there is none (the program ends).
  bool ListStartupSoundFonts(const std::string& dataPath, const std::vector<std::string>& externals);
  // Every SoundFont goes (the window's end).
  void ReleaseSoundFonts();

  // ---- ISoundFontHost ----
  TEngine& Engine() const override { return engine_; }
  // Lets the user choose a SoundFont file (setDef: the default); the loaded SoundFont, the
  // default for a file without samples, or nullptr.
  TSf2Riff* OpenSf2Dlg(std::string& currSF2, bool setDef) override;
  // A file without samples stays unloaded and answers the default SoundFont.
  TSf2Riff* LoadListedSoundFont(PSF2Files entry) override;
  // A new default SoundFont, stored in the settings; all: for every channel (asking when some
  // channel has its own).
  void ChangeDefSF2(TSf2Riff* fn, bool all) override;
  // A channel's SoundFont (forChnl -1: SF2ChooserChnl); whether a preset came back.
  bool ChangeChnlSF2(TSf2Riff* fn, int forChnl) override;
  // The packed SoundFont's cache, built under the wait popup when it is missing or older than the
  // file (force: always).
  void ExtractSFVX(TSf2Riff* sfvx, bool force = false) override;
  // A cache build or a download's install under way: the SoundFont commands wait.
  TSoundFontWork SoundFontWork() const override;
  // Drops the entries whose file is gone (the default's stays: it plays on from its open file).
  void PruneSoundFontList() override;
  // Takes the entry of that path out of the list and the stored external SoundFonts; its
  // SoundFont is retired.
  void RemoveListedSoundFont(const std::string& path) override;
  // The standard GM SoundFont: dropped when it has no presets, opened when its file exists.
  void RefreshStandardGM() override;
  bool SFVXUninstall(const std::string& guid, bool askIf) override { return views_.SFVXUninstall(guid, askIf); }
  void ArrHasChanged() override { views_.ArrHasChanged(); }

  // ---- Retiring ----
  // Retires a SoundFont of the set: it leaves the list, every table is pointed away from it and
  // the channels that used it are looked up again; it is freed once nothing uses it and no run
  // plays.
  void RetireSoundFont(TSf2Riff* sf);
  bool HoldsRetiredSoundFonts() const;
  // The windows let go of the retired SoundFonts; then, unless a run plays, every table is pointed
  // away from them again (a program change that raced the retiring may have picked one) and those
  // nothing uses are freed.
  void FreeRetiredSoundFonts();
  // The SoundFont manager opens: entries without a path go first.
  void DropUnnamedEntries();

  // ---- Songs and packed SoundFonts ----
  // An arrangement's SoundFont for the channel: its listed SoundFont (an entry without samples
  // goes, the default plays the channel), or the first of the default, alternative and standard
  // GM SoundFont when the file is gone.
  void ApplyChannelSoundFont(int ch, const std::string& soundFont);
  // A fresh cache and the list entry, for a packed file (opened here) or an opened SoundFont.
  TSf2Riff* ExtractSFVXFile(const std::string& filename);
  // The SoundFont that stands in for an uninstalled packed one: the free packed GM SoundFont when
  // its file exists and it has another GUID, else the standard GM SoundFont when its file exists;
  // opened. Null when neither.
  TSf2Riff* ReplacementSoundFont(const std::string& guid);
  // The packed SoundFont being expanded, null when no cache builds.
  TSf2Riff* ExtractingSF2Riff() const { return extracting_; }
  TCacheBuildHooks CacheHooks;  // the build's clock and a progress observer (tests)

 private:
  // The cache of a packed SoundFont that was opened and checked.
  void ExtractValidSFVXFile(TSf2Riff* f);
  void ApplyNewDefaultSoundFont(TSf2Riff* fn, bool all);
  void ApplyChannelSoundFont(int ch, TSf2Riff* fn);
  // Looks the channel's program entries (or its current preset, never asking) up again in its
  // SoundFont chain; a missing preset of an entry is asked of `asking` (null: never asked).
  RPresetDataPtr ReresolveChannel(int ch, IPresetPicker* asking);
  // The channel's new preset made current and told.
  void SetChannelPreset(int ch, RPresetDataPtr preset);
  // Takes the entry out of the list and retires its SoundFont (when loaded).
  void RetireListedEntry(const std::string& path);
  // Points the globals, channel tables and the song's program entries away from the SoundFont.
  void PointTablesAway(const TSf2Riff* old);
  // The file's SoundFont when it has samples becomes the default (opened when no one has it open).
  bool TakeDefaultSoundFont(const std::string& path);
  bool ChooseDefaultSoundFont(bool& asked);

  TEngine& engine_;
  ISoundFontViews& views_;
  TSf2Riff* extracting_ = nullptr;
  std::string altGMFile_;  // the alternative GM SoundFont's path
};

}  // namespace sv
