// The "Create audio file" tab in the main window: the output name, the folder choice and the
// start of writing the current song.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/audio_file_tab.h"
#include "app/channel_strip.h"
#include "app/main_window.h"
#include "app/wait_popup.h"
#include "browser/files_tab_frame.h"
#include "common/debug_out.h"
#include "common/user_dialogs.h"
#include "program/encoder_loaders.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "song/id3v2.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"

namespace sv {
namespace fs = std::filesystem;
namespace {

constexpr const char* kExtensions[] = {".wav", ".mp3", ".m4a", ".ogg", ".wma"};
constexpr const char* kFilters[] = {"WAV files (*.wav)", "MP3 files (*.mp3)", "MP4 files (*.m4a)", "OGG3 files (*.ogg)",
                                    "WMA files (*.wma)"};

int FormatIndex() { return OutputFormat >= 0 && OutputFormat < kOutputFormatCount ? OutputFormat : 0; }

std::string WithExtension(const std::string& name) {
  return fs::path(name).replace_extension(kExtensions[FormatIndex()]).string();
}

}  // namespace

void TfSVMainWin2::CreateAudioFileViews() {
  auto* page = new QVBoxLayout(Tabs[kTabAudioFile]);
  page->setContentsMargins(0, 0, 0, 0);
  AudioFileTab = new TAudioFileTab(Tabs[kTabAudioFile]);
  page->addWidget(AudioFileTab);
  AudioFileTab->SetNormalizationLevel(Settings.NormalizationLevel);
  connect(AudioFileTab, &TAudioFileTab::normalizationLevelChanged, this,
          [this](int32_t hundredths) { Settings.NormalizationLevel = hundredths; });
  connect(AudioFileTab, &TAudioFileTab::formatChosen, this, [this](int format) {
    OutputFormat = format;
    AudioFileTab->ShowFormatControls(format, SongHasMp3Lyrics());
    Show_txtOutFileName();
  });
  connect(AudioFileTab, &TAudioFileTab::folderClicked, this, &TfSVMainWin2::btnFolderClick);
  connect(AudioFileTab, &TAudioFileTab::inMidiFolderClicked, this, &TfSVMainWin2::rbInMidiFolder_Click);
  connect(AudioFileTab, &TAudioFileTab::inFolderClicked, this, &TfSVMainWin2::Show_txtOutFileName);
  connect(AudioFileTab, &TAudioFileTab::newPlayClicked, this, &TfSVMainWin2::btnNewPlayClick);
  connect(AudioFileTab, &TAudioFileTab::savePlaylistAudioClicked, this, &TfSVMainWin2::btnSavePlaylistAudioClick);
  connect(AudioFileTab, &TAudioFileTab::playlistChosen, this, &TfSVMainWin2::cePlayListsOutChange);
  PlayAll = TransportAction("PlayAll", QKeySequence(Qt::CTRL | Qt::Key_L));
  connect(PlayAll, &QAction::triggered, AudioFileTab, &TAudioFileTab::ClickSavePlaylist);
  // The chooser mirrors the file tab's: its names and the open playlist.
  if (tabFilesFrame1 != nullptr)
    connect(tabFilesFrame1, &TtabFilesFrame::playlistsChanged, this, [this](const QStringList& names, int index) {
      AudioFileTab->ShowPlaylists(names, index);
      EnablePlaylistAudio();
    });
  // Cancelling the written file also ends the playlist's writing.
  connect(WaitPopup, &TWaitPopup::cancelClicked, this, [this] { AudioFileTab->SetSavingPlaylist(false); });
  // Opening the tab (by click or Alt+5) starts from the source's name again.
  connect(btnAudioFile, &QToolButton::toggled, this, [this](bool on) {
    if (!on) return;
    OutFileChosen = false;
    if (tabFilesFrame1 != nullptr && AudioFileTab->PlaylistIndex() >= 0) tabFilesFrame1->FileSource = fsPlayList;
    EnablePlaylistAudio();
    AudioFileTab->ShowFormats(FormatIndex(), OutputFormatAvailable.data());
    AudioFileTab->ShowFormatControls(FormatIndex(), SongHasMp3Lyrics());
    Show_txtOutFileName();
  });
  AudioFileTab->ShowFormats(FormatIndex(), OutputFormatAvailable.data());
  AudioFileTab->ShowFormatControls(FormatIndex(), SongHasMp3Lyrics());
}

std::string TfSVMainWin2::SongFileName() const { return MidiIO ? MidiIO->Filename : engine_.MP3FileName; }

bool TfSVMainWin2::SongHasMp3Lyrics() const {
  if (MidiIO) return MidiIO->LyricsNote < 255;
  return engine_.MP3Loaded && id3v2Tag_ && id3v2Tag_->SYLT.TextContent.has_value();
}

void TfSVMainWin2::Show_txtOutFileName() {
  if ((!MidiIO && !engine_.MP3Loaded) || AudioFileTab == nullptr) return;
  const bool inFolder = AudioFileTab->InFolder();
  if (OutFileName.empty() || !inFolder) {
    OutFileName = SongFileName();
    // Songs opened after a choice go into the chosen folder under their own names.
    if (inFolder && !OutFolder.empty()) OutFileName = (fs::path(OutFolder) / fs::path(OutFileName).filename()).string();
  }
  OutFileName = WithExtension(OutFileName);
  // A playlist is written into the folder chosen for it.
  if (AudioFileTab->SavingPlaylist() && !OutFolder.empty())
    OutFileName = (fs::path(OutFolder) / fs::path(OutFileName).filename()).string();
  AudioFileTab->ShowOutFileName(OutFileName);
  DebugOut("OutFileName=" + OutFileName);
}

void TfSVMainWin2::SongOpenedForAudio() {
  OutFileName.clear();
  OutFileChosen = false;
  if (AudioFileTab != nullptr) {
    AudioFileTab->ShowFormatControls(FormatIndex(), SongHasMp3Lyrics());
    // An MP3 has no channels of its own to write apart.
    AudioFileTab->SetSaveChannelsEnabled(MidiIO != nullptr);
  }
  Show_txtOutFileName();
}

void TfSVMainWin2::btnFolderClick() {
  if (!MidiIO && !engine_.MP3Loaded) return;
  const std::string shown = OutFileName;
  OutFileName = WithExtension(SongFileName());
  const fs::path name(OutFileName);
  TOpenDialogRequest r;
  //% "Choose folder and file name"
  r.Title = qtTrId("TfSVMainWin2.btnFolder");
  r.Folder = QString::fromStdString(
      ((OutFolder.empty() ? name.parent_path() : fs::path(OutFolder)) / name.filename()).string());
  r.Filter = kFilters[FormatIndex()];
  const QString chosen = env_.SaveDialog ? env_.SaveDialog(r) : QString();
  if (!chosen.isEmpty()) {
    OutFileName = chosen.toStdString();
    AudioFileTab->SetInFolder(true);
    OutFolder = fs::path(OutFileName).parent_path().string();
    // A chosen name is written as it stands, without a " (n)" of its own.
    OutFileChosen = true;
    AudioFileTab->ShowOutFileName(OutFileName);
    return;
  }
  // Cancelled: the name shown before stays, and so does the numbering of existing files.
  OutFileChosen = false;
  OutFileName = shown;
  Show_txtOutFileName();
}

void TfSVMainWin2::rbInMidiFolder_Click() {
  OutFileChosen = false;
  Show_txtOutFileName();
}

void TfSVMainWin2::btnNewPlayClick() {
  // While a write is under way (until its hand-over to a list's next song) the button is its stop.
  if (engine_.Playing || transport_->WritingFile()) {
    transport_->btnStopClick();
    return;
  }
  Show_txtOutFileName();
  transport_->btnPlayClick(true);
  // The chosen name was for this write: a later one does not replace what it wrote.
  OutFileChosen = false;
}

void TfSVMainWin2::btnSavePlaylistAudioClick() {
  if (tabFilesFrame1 == nullptr || tabFilesFrame1->Entries().empty()) {
    AudioFileTab->SetSavingPlaylist(false);
    return;
  }
  if (engine_.Playing) {
    AudioFileTab->SetSavingPlaylist(false);
    transport_->btnStopClick();
    return;
  }
  const std::vector<std::string> files = tabFilesFrame1->PlaylistFiles();
  if (!AudioFileTab->SavingPlaylist()) return;
  Show_txtOutFileName();
  OutFolder.clear();
  //% "Select output folder"
  const QString title = qtTrId("TfSVMainWin2.SelectOutputFolder");
  const QString start = QString::fromStdString(fs::path(files.front()).parent_path().string());
  const QString chosen = env_.FolderDialog ? env_.FolderDialog(title, start) : QString();
  if (chosen.isEmpty()) {
    AudioFileTab->SetSavingPlaylist(false);
    return;
  }
  OutFolder = chosen.toStdString();
  OutFileChosen = false;
  songsNotWritten_.clear();
  // A changed song the user kept, or a list without a song that opens, starts no writing.
  if (!tabFilesFrame1->InitPlayFromPlaylist()) {
    AudioFileTab->SetSavingPlaylist(false);
    TellSongsNotWritten();
    return;
  }
  tabFilesFrame1->FileSource = fsPlayList;
  btnPlaylist->setChecked(true);
  SideButtonClick(btnPlaylist);
  Show_txtOutFileName();
  transport_->btnPlayClick(true);
}

void TfSVMainWin2::TellSongsNotWritten() {
  if (songsNotWritten_.empty()) return;
  //% "These songs of the playlist could not be opened and were not written:"
  QStringList lines{qtTrId("strSongsNotWritten")};
  for (const std::string& f : songsNotWritten_) lines << QuotedPath(f);
  // Cleared first: the box serves events, and the songs are told once.
  songsNotWritten_.clear();
  ShowInfoBox(lines.join('\n').toStdString(), true);
}

void TfSVMainWin2::cePlayListsOutChange(int index) {
  if (tabFilesFrame1 == nullptr) return;
  tabFilesFrame1->SelectPlaylistFromOut(index);
  EnablePlaylistAudio();
}

void TfSVMainWin2::EnablePlaylistAudio() {
  if (PlayAll == nullptr) return;
  // While a playlist is written the button is its stop; ordinary playback does not offer it.
  const bool on = !LiveMode && tabFilesFrame1 != nullptr && AudioFileTab->PlaylistIndex() >= 0 &&
                  tabFilesFrame1->Entries().size() > 1 && (!engine_.Playing || AudioFileTab->SavingPlaylist());
  AudioFileTab->SetSavePlaylistEnabled(on);
  PlayAll->setEnabled(on);
}

void TfSVMainWin2::EnableAudioFileTab() {
  if (AudioFileTab == nullptr) return;
  const bool writing = transport_->WritingFile();
  AudioFileTab->ShowNewPlay(writing, writing || (!engine_.Playing && (MidiIO || engine_.MP3Loaded) && !LiveMode));
  AudioFileTab->SetOptionsEnabled(!engine_.Playing);
  EnablePlaylistAudio();
}

}  // namespace sv
