// The "Create audio file" tab in the main window: the output name, the folder choice and the
// start of writing the current song.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/audio_file_tab.h"
#include "app/channel_strip.h"
#include "app/encoder_loaders.h"
#include "app/main_window.h"
#include "app/program_state.h"
#include "app/wait_popup.h"
#include "browser/files_tab_frame.h"
#include "common/debug_out.h"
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
  AudioFileTab->cbMaxLevel->setCurrentText(QString::fromStdString(NormalizationItemText(Settings.NormalizationLevel)));
  connect(AudioFileTab->cbMaxLevel, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { Settings.NormalizationLevel = NormalizationLevelOfItem(text.toStdString()); });
  connect(AudioFileTab, &TAudioFileTab::formatChosen, this, [this](int format) {
    OutputFormat = format;
    AudioFileTab->ShowFormatControls(format, SongHasMp3Lyrics());
    Show_txtOutFileName();
  });
  connect(AudioFileTab->btnFolder, &QPushButton::clicked, this, &TfSVMainWin2::btnFolderClick);
  connect(AudioFileTab->rbInMidiFolder, &QRadioButton::clicked, this, &TfSVMainWin2::rbInMidiFolder_Click);
  connect(AudioFileTab->btnNewPlay, &QPushButton::clicked, this, &TfSVMainWin2::btnNewPlayClick);
  btnSavePlaylistAudio = AudioFileTab->btnSavePlaylistAudio;
  connect(AudioFileTab->btnSavePlaylistAudio, &QPushButton::clicked, this, &TfSVMainWin2::btnSavePlaylistAudioClick);
  connect(AudioFileTab, &TAudioFileTab::playlistChosen, this, &TfSVMainWin2::cePlayListsOutChange);
  PlayAll = TransportAction("PlayAll", QKeySequence(Qt::CTRL | Qt::Key_L));
  connect(PlayAll, &QAction::triggered, this, [this] {
    if (btnSavePlaylistAudio->isEnabled()) btnSavePlaylistAudio->click();
  });
  // The chooser mirrors the file tab's: its names and the open playlist.
  if (tabFilesFrame1 != nullptr)
    connect(tabFilesFrame1, &TtabFilesFrame::playlistsChanged, this, [this](const QStringList& names, int index) {
      AudioFileTab->ShowPlaylists(names, index);
      EnablePlaylistAudio();
    });
  // Cancelling the written file also ends the playlist's writing.
  connect(WaitPopup, &TWaitPopup::cancelClicked, this, [this] { btnSavePlaylistAudio->setChecked(false); });
  // Opening the tab (by click or Alt+5) starts from the source's name again.
  connect(btnAudioFile, &QToolButton::toggled, this, [this](bool on) {
    if (!on) return;
    OutFileChosen = false;
    if (tabFilesFrame1 != nullptr && AudioFileTab->cePlayListsOut->currentIndex() >= 0) tabFilesFrame1->FileSource = fsPlayList;
    EnablePlaylistAudio();
    AudioFileTab->ShowFormats(FormatIndex(), OutputFormatAvailable.data());
    AudioFileTab->ShowFormatControls(FormatIndex(), SongHasMp3Lyrics());
    Show_txtOutFileName();
  });
  AudioFileTab->ShowFormats(FormatIndex(), OutputFormatAvailable.data());
  AudioFileTab->ShowFormatControls(FormatIndex(), SongHasMp3Lyrics());
  // The window grows to the page when it needs more than the tab's height.
  Tabs[kTabAudioFile]->setMinimumHeight(Tabs[kTabAudioFile]->minimumSizeHint().height());
}

bool TfSVMainWin2::SongHasMp3Lyrics() const {
  if (MidiIO) return MidiIO->LyricsNote < 255;
  return MP3Loaded && id3v2Tag_ && id3v2Tag_->SYLT.TextContent.has_value();
}

void TfSVMainWin2::Show_txtOutFileName() {
  if ((!MidiIO && !MP3Loaded) || AudioFileTab == nullptr) return;
  if (OutFileName.empty() || !AudioFileTab->rbInFolder->isChecked()) OutFileName = MidiIO ? MidiIO->Filename : MP3FileName;
  OutFileName = WithExtension(OutFileName);
  // A playlist is written into the folder chosen for it.
  if (btnSavePlaylistAudio != nullptr && btnSavePlaylistAudio->isChecked() && !OutFolder.empty())
    OutFileName = (fs::path(OutFolder) / fs::path(OutFileName).filename()).string();
  AudioFileTab->txtOutFileName->setText(QString::fromStdString(OutFileName));
  DebugOut("OutFileName=" + OutFileName);
}

void TfSVMainWin2::btnFolderClick() {
  if (!MidiIO && !MP3Loaded) return;
  OutFileName = WithExtension(MidiIO ? MidiIO->Filename : MP3FileName);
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
    AudioFileTab->rbInFolder->setChecked(true);
    OutFolder = fs::path(OutFileName).parent_path().string();
    // A chosen name is written as it stands, without a " (n)" of its own.
    OutFileChosen = true;
  }
  AudioFileTab->txtOutFileName->setText(QString::fromStdString(OutFileName));
}

void TfSVMainWin2::rbInMidiFolder_Click() {
  OutFileChosen = false;
  Show_txtOutFileName();
}

void TfSVMainWin2::btnNewPlayClick() {
  if (Playing) {
    btnStopClick();
    return;
  }
  Show_txtOutFileName();
  btnPlayClick(true);
}

void TfSVMainWin2::btnSavePlaylistAudioClick() {
  QAbstractButton* button = btnSavePlaylistAudio;
  if (tabFilesFrame1 == nullptr || tabFilesFrame1->Entries().empty()) {
    button->setChecked(false);
    return;
  }
  if (Playing) {
    button->setChecked(false);
    btnStopClick();
    return;
  }
  const std::vector<std::string> files = tabFilesFrame1->PlaylistFiles();
  if (!button->isChecked()) return;
  Show_txtOutFileName();
  OutFolder.clear();
  //% "Select output folder"
  const QString title = qtTrId("TfSVMainWin2.SelectOutputFolder");
  const QString start = QString::fromStdString(fs::path(files.front()).parent_path().string());
  const QString chosen = env_.FolderDialog ? env_.FolderDialog(title, start) : QString();
  if (chosen.isEmpty()) {
    button->setChecked(false);
    return;
  }
  OutFolder = chosen.toStdString();
  tabFilesFrame1->InitPlayFromPlaylist();
  tabFilesFrame1->FileSource = fsPlayList;
  btnPlaylist->setChecked(true);
  SideButtonClick(btnPlaylist);
  Show_txtOutFileName();
  btnPlayClick(true);
}

void TfSVMainWin2::cePlayListsOutChange(int index) {
  if (tabFilesFrame1 == nullptr) return;
  tabFilesFrame1->SelectPlaylistFromOut(index);
  EnablePlaylistAudio();
}

void TfSVMainWin2::EnablePlaylistAudio() {
  if (PlayAll == nullptr) return;
  const bool on = !LiveMode && tabFilesFrame1 != nullptr && AudioFileTab->cePlayListsOut->currentIndex() >= 0 &&
                  tabFilesFrame1->Entries().size() > 1;
  btnSavePlaylistAudio->setEnabled(on);
  PlayAll->setEnabled(on);
}

}  // namespace sv
