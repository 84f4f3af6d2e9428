// The "Create audio file" tab in the main window: the output name, the folder choice and the
// start of writing the current song.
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
  // Opening the tab (by click or Alt+5) starts from the source's name again.
  connect(btnAudioFile, &QToolButton::toggled, this, [this](bool on) {
    if (!on) return;
    OutFileChosen = false;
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
  if (!MidiIO && !MP3Loaded) return;
  if (OutFileName.empty() || !AudioFileTab->rbInFolder->isChecked()) OutFileName = MidiIO ? MidiIO->Filename : MP3FileName;
  OutFileName = WithExtension(OutFileName);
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

}  // namespace sv
