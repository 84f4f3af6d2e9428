// The file tab in the main window: its frame on the files page, the hooks the loader and the
// transport call, and what the tab asks of the window.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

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
  bool SongPlaying() const override { return w_.Engine().Playing.load(); }
  bool ReadMidiFile(const std::string& path) override { return w_.ReadMidiFile(path); }
  void StopPlayback() override { w_.Transport().StopPlayback(); }
  void PlaySong(bool toFile) override { w_.Transport().btnPlayClick(toFile); }
  void PressStop() override { w_.Transport().btnStopClick(); }
  QString LengthText() const override { return w_.SongLengthText(); }
  void ShowTrackNumber(int number) override { w_.txtTrackNum->setText(QString::asprintf("%.4d", number)); }
  void SetPrevSongEnabled(bool on) override { w_.TransportActions().Action(TTransportCommand::Previous)->setEnabled(on); }
  // The options frame holds the list-play boxes; without it, lists neither play on nor repeat.
  bool AutoPlay() const override { return w_.Options != nullptr && w_.Options->cbAutoPlay->isChecked(); }
  bool RepeatAll() const override { return w_.Options != nullptr && w_.Options->cbRepeatAll->isChecked(); }
  void SetListPlayBoxesEnabled(bool on) override {
    if (w_.Options == nullptr) return;
    w_.Options->cbAutoPlay->setEnabled(on);
    w_.Options->cbRepeatAll->setEnabled(on);
  }
  bool SavePlaylistAudio() const override { return w_.btnSavePlaylistAudio != nullptr && w_.btnSavePlaylistAudio->isChecked(); }
  void ReleaseSavePlaylistAudio() override {
    if (w_.btnSavePlaylistAudio != nullptr) w_.btnSavePlaylistAudio->setChecked(false);
  }
  QString OpenDialog(const TOpenDialogRequest& request) override {
    return w_.Env().OpenDialog ? w_.Env().OpenDialog(request) : QString();
  }
  void ProcessMessages() override { TfSVMainWin2::ProcessMessages(); }

 private:
  TfSVMainWin2& w_;
};

}  // namespace

void TfSVMainWin2::CreateFilesViews() {
  FilesTabHost = std::make_unique<TWindowFilesHost>(*this);
  tabFilesFrame1 = new TtabFilesFrame(*FilesTabHost, Tabs[kTabFiles]);
  tabFilesFrame1->strPlaying = qtTrId("TtabFilesFrame.strPlaying");  // again at each language change
  auto* page = new QVBoxLayout(Tabs[kTabFiles]);
  page->setContentsMargins(0, 0, 0, 0);
  page->addWidget(tabFilesFrame1);
  UpdateMinimumSize();

  TtabFilesFrame* tab = tabFilesFrame1;
  Views.FileTabListSource = [tab] { return tab->FileSource != fsNone; };
  Views.FileTabSelectedEntry = [tab] {
    const int row = tab->sgMidiFiles->SelectedRow();
    return row >= 0 && row < static_cast<int>(tab->Entries().size()) ? tab->Entries()[static_cast<size_t>(row)].Path
                                                                      : std::string();
  };
  Views.FileTabStopAll = [tab] { tab->StopAll(); };
  Views.FileTabCanPlayNext = [tab] { return tab->CanPlayNext(); };
  Views.FileTabCanPlayPrev = [tab] { return tab->CanPlayPrev(); };
  Views.FileTabPlayFromList = [tab] { return tab->PlayFromList(); };
  Views.FileTabPlayNextSong = [tab] { return tab->PlayNextSong(); };
  Views.FileTabPlayPrevSong = [tab] {
    tab->PlayPrevSong();
    return true;
  };
  Views.FileTabSetDuration = [tab](const std::string& file, const QString& length) { tab->SetDuration(file, length); };
  Views.FileTabFindMidiFileSource = [tab] { tab->FindMidiFileSource(true); };
  Views.FileTabEnableItems = [tab](bool on) {
    tab->EnableItems(on);
    tab->PlayFiles->setChecked(false);
    tab->PlayListFiles->setChecked(false);
  };
  Views.FileTabInit = [this, tab] {
    tab->TopDir = Settings.TopFolder;
    // A stored top folder that is gone was dropped with the settings: the tab shows the home
    // folder in its place.
    if (tab->TopDir.empty() && ReadSettings) tab->TopDir = ProgramSettings().ReadString(kFilesSection, "Top folder", "");
    tab->SelDir = Settings.SelectedFolder;
    tab->ExpFileSortMode = FileSortOf(Settings.ExplorerFileSortMode);
    tab->PListFileSortMode = FileSortOf(Settings.PlaylistFileSortMode);
    tab->Init(Settings.Playlist, Settings.PlaylistFile);
  };
  Views.FileTabClose = [tab] {
    tab->FileSource = fsNone;
    tab->ConfirmSavePlaylist();
    tab->Close();
  };
  Views.FileTabWriteSettings = [tab](TMainSettings& s) {
    tab->WriteSettings(s.TopFolder, s.SelectedFolder, s.Playlist, s.PlaylistFile, s.ExplorerFileSortMode, s.PlaylistFileSortMode);
  };
  Views.FileTabFileWritten = [tab] { tab->JamShellChangeNotifier1Change(); };
  // The playlist's editing follows the transport.
  connect(&events_, &TEngineEvents::transportChanged, tab, &TtabFilesFrame::UpdateActions);
}

void TfSVMainWin2::DestroyFilesViews() {
  // The hooks reach the tab: they go first.
  Views.FileTabListSource = nullptr;
  Views.FileTabStopAll = nullptr;
  Views.FileTabCanPlayNext = nullptr;
  Views.FileTabCanPlayPrev = nullptr;
  Views.FileTabPlayFromList = nullptr;
  Views.FileTabPlayNextSong = nullptr;
  Views.FileTabPlayPrevSong = nullptr;
  Views.FileTabSetDuration = nullptr;
  Views.FileTabFindMidiFileSource = nullptr;
  Views.FileTabEnableItems = nullptr;
  Views.FileTabInit = nullptr;
  Views.FileTabClose = nullptr;
  Views.FileTabWriteSettings = nullptr;
  Views.FileTabFileWritten = nullptr;
  delete tabFilesFrame1;
  tabFilesFrame1 = nullptr;
}

}  // namespace sv
