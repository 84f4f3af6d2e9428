// The file tab in the main window: its frame on the files page, its start and closing, and what
// the tab asks of the window.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/audio_file_tab.h"
#include "app/main_window.h"
#include "app/options_frame.h"
#include "browser/files_tab_frame.h"
#include "browser/files_tab_host.h"
#include "program/engine_events.h"
#include "program/program_state.h"
#include "program/settings_store.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"

namespace sv {
namespace {

class TWindowFilesHost : public IFilesTabHost {
 public:
  explicit TWindowFilesHost(TfSVMainWin2& w) : w_(w) {}

  std::string LoadedSong() const override {
    if (MidiIO) return MidiIO->Filename;
    return w_.Engine().MP3Loaded ? w_.Engine().MP3FileName : std::string();
  }
  // A write goes on between two songs of a list too, until its hand-over to the next one.
  bool SongPlaying() const override { return w_.Engine().Playing.load() || w_.Transport().WritingFile(); }
  TSongOpen ReadMidiFile(const std::string& path) override {
    if (w_.ReadMidiFile(path)) return TSongOpen::Opened;
    if (w_.SongKept()) return TSongOpen::Kept;
    // The playlist's write passes over a song that does not open.
    if (SavePlaylistAudio()) w_.NoteSongNotWritten(path);
    return TSongOpen::Failed;
  }
  void StopPlayback() override { w_.Transport().StopPlayback(); }
  void PlaySong(bool toFile) override { w_.Transport().btnPlayClick(toFile); }
  void PressStop() override { w_.Transport().btnStopClick(); }
  QString LengthText() const override { return w_.SongLengthText(); }
  void ShowTrackNumber(int number) override { w_.ShowTrackNumber(number); }
  void SetPrevSongEnabled(bool on) override { w_.TransportActions().Action(TTransportCommand::Previous)->setEnabled(on); }
  // The options frame holds the list-play boxes; without it, lists neither play on nor repeat.
  bool AutoPlay() const override { return w_.OptionsFrame() != nullptr && w_.OptionsFrame()->AutoPlay(); }
  bool RepeatAll() const override { return w_.OptionsFrame() != nullptr && w_.OptionsFrame()->RepeatAll(); }
  void SetListPlayBoxesEnabled(bool on) override {
    if (w_.OptionsFrame() != nullptr) w_.OptionsFrame()->SetListPlayBoxesEnabled(on);
  }
  bool SavePlaylistAudio() const override { return w_.AudioFileFrame() != nullptr && w_.AudioFileFrame()->SavingPlaylist(); }
  void ReleaseSavePlaylistAudio() override {
    if (w_.AudioFileFrame() != nullptr) w_.AudioFileFrame()->SetSavingPlaylist(false);
  }
  QString OpenDialog(const TOpenDialogRequest& request) override {
    return w_.Env().OpenDialog ? w_.Env().OpenDialog(request) : QString();
  }
  void ProcessMessages() override { TfSVMainWin2::ProcessMessages(); }

 private:
  TfSVMainWin2& w_;
};

}  // namespace

void TfSVMainWin2::ShowTrackNumber(int number) { txtTrackNum->setText(QString::asprintf("%.4d", number)); }

void TfSVMainWin2::CreateFilesViews() {
  FilesTabHost = std::make_unique<TWindowFilesHost>(*this);
  tabFilesFrame1 = new TtabFilesFrame(*FilesTabHost, Tabs[kTabFiles]);
  tabFilesFrame1->strPlaying = qtTrId("TtabFilesFrame.strPlaying");  // again at each language change
  auto* page = new QVBoxLayout(Tabs[kTabFiles]);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(tabFilesFrame1);
  UpdateMinimumSize();
  // The playlist's editing follows the transport.
  connect(&events_, &TEngineEvents::transportChanged, tabFilesFrame1, &TtabFilesFrame::UpdateActions);
}

void TfSVMainWin2::DestroyFilesViews() {
  delete tabFilesFrame1;
  tabFilesFrame1 = nullptr;
}

void TfSVMainWin2::InitFilesTab() {
  TtabFilesFrame* tab = tabFilesFrame1;
  if (tab == nullptr) return;
  tab->TopDir = Settings.TopFolder;
  // A stored top folder that is gone was dropped with the settings: the tab shows the home
  // folder in its place.
  if (tab->TopDir.empty() && ReadSettings) tab->TopDir = ProgramSettings().ReadString(kFilesSection, "Top folder", "");
  tab->SelDir = Settings.SelectedFolder;
  tab->ExpFileSortMode = FileSortOf(Settings.ExplorerFileSortMode);
  tab->PListFileSortMode = FileSortOf(Settings.PlaylistFileSortMode);
  tab->Init(Settings.Playlist, Settings.PlaylistFile);
}

void TfSVMainWin2::CloseFilesTab() {
  if (tabFilesFrame1 == nullptr) return;
  tabFilesFrame1->FileSource = fsNone;
  tabFilesFrame1->ConfirmSavePlaylist();
  tabFilesFrame1->Close();
}

void TfSVMainWin2::WriteFilesTabSettings() {
  if (tabFilesFrame1 == nullptr) return;
  TMainSettings& s = Settings;
  tabFilesFrame1->WriteSettings(s.TopFolder, s.SelectedFolder, s.Playlist, s.PlaylistFile, s.ExplorerFileSortMode,
                                s.PlaylistFileSortMode);
}

}  // namespace sv
