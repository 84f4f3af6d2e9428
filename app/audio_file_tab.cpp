/*
 * Builds the controls for writing audio files and keeps their enabling rules. User actions leave
 * as signals; the owner answers with the Show and Set methods and reads the choices back through
 * FillOutputOptions, SaveLyrics and the small getters. Except for cbMaxLevel, the connections use
 * signals that setChecked and setCurrentIndex do not raise, so showing a state does not come back
 * as a user's choice. A control's own enabled state is kept apart from that of its group, because
 * SetOptionsEnabled switches whole groups.
 */
#include "app/audio_file_tab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/main_settings.h"
#include "synth/output/output_files.h"

namespace sv {
namespace {

// The entry at index 5 is only a starting text: EnableBitrateChoice replaces it with the top rate
// of the chosen format.
constexpr const char* kBitrates[] = {"64 kbs", "96 kbs", "128 kbs", "192 kbs", "256 kbs", "320 kbs"};
// Must match the radios added to ftype and the length of the array given to ShowFormats, which
// uses it as the loop bound.
constexpr int kFormats = 5;

// Creates a child widget that its parent will delete, and names it so that findChild and style
// sheets can reach it.
template <class T>
T* Named(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(name);
  return w;
}

}  // namespace

TAudioFileTab::TAudioFileTab(QWidget* parent) : QFrame(parent) {
  setObjectName("frAudioFile");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 4, 8, 4);
  grid->setVerticalSpacing(4);

  auto* formats = new QGroupBox(this);
  formats->setObjectName("gbFormat");
  auto* fl = new QVBoxLayout(formats);
  fl->setSpacing(2);
  ftype = new QButtonGroup(this);
  ftype->setObjectName("ftype");
  rbWAV = Named<QRadioButton>(formats, "rbWAV");
  rbMP3 = Named<QRadioButton>(formats, "rbMP3");
  rbMP4 = Named<QRadioButton>(formats, "rbMP4");
  rbOGG = Named<QRadioButton>(formats, "rbOGG");
  rbWMA = Named<QRadioButton>(formats, "rbWMA");
  const char* names[] = {"WAV", "MP3", "MP4", "OGG", "WMA"};
  // The ids count from 0 in the order of the list: WAV 0, MP3 1, MP4 2, OGG 3, WMA 4. They serve
  // as the output format numbers in formatChosen, ShowFormats and ShowFormatControls, so changing
  // the order here changes the meaning of the numbers there.
  int id = 0;
  for (QRadioButton* r : {rbWAV, rbMP3, rbMP4, rbOGG, rbWMA}) {
    r->setText(names[id]);
    ftype->addButton(r, id++);
    fl->addWidget(r);
  }
  grid->addWidget(formats, 0, 0, 2, 1);

  auto* quality = new QGroupBox(this);
  quality->setObjectName("gbQuality");
  auto* ql = new QGridLayout(quality);
  laVBR = Named<QLabel>(quality, "laVBR");
  cbVBRQuality = Named<QComboBox>(quality, "cbVBRQuality");
  // The items are added empty because RetranslateUi uses setItemText, which only changes items
  // that exist. Index 2, chosen next, becomes "Medium".
  for (int i = 0; i < 5; ++i) cbVBRQuality->addItem(QString());
  cbVBRQuality->setCurrentIndex(2);
  cbNotVBR = Named<QCheckBox>(quality, "cbNotVBR");
  cbBitrate = Named<QComboBox>(quality, "cbBitrate");
  for (const char* b : kBitrates) cbBitrate->addItem(b);
  // Index 2 is "128 kbs".
  cbBitrate->setCurrentIndex(2);
  ql->addWidget(laVBR, 0, 0);
  ql->addWidget(cbVBRQuality, 0, 1);
  ql->addWidget(cbNotVBR, 1, 0);
  ql->addWidget(cbBitrate, 1, 1);
  cbSaveLyrics = Named<QCheckBox>(quality, "cbSaveLyrics");
  ql->addWidget(cbSaveLyrics, 2, 0, 1, 2);
  grid->addWidget(quality, 0, 1);

  auto* level = new QGroupBox(this);
  level->setObjectName("gbLevel");
  auto* ll = new QGridLayout(level);
  cbSaveChannels = Named<QCheckBox>(level, "cbSaveChannels");
  cbMaximize = Named<QCheckBox>(level, "cbMaximize");
  cbMaxLevel = Named<QComboBox>(level, "cbMaxLevel");
  // Filled before the connection below is made: the first item added to an empty chooser becomes
  // current, which would otherwise already announce a level.
  for (const char* item : NormalizationItems) cbMaxLevel->addItem(item);
  laMaxLevel = Named<QLabel>(level, "laMaxLevel");
  ll->addWidget(cbSaveChannels, 0, 0, 1, 3);
  ll->addWidget(cbMaximize, 1, 0);
  ll->addWidget(cbMaxLevel, 1, 1);
  ll->addWidget(laMaxLevel, 1, 2);
  ll->setColumnStretch(3, 1);
  grid->addWidget(level, 1, 1);

  auto* dest = new QGroupBox(this);
  dest->setObjectName("gbSaveIn");
  auto* dl = new QGridLayout(dest);
  rbInMidiFolder = Named<QRadioButton>(dest, "rbInMidiFolder");
  rbInFolder = Named<QRadioButton>(dest, "rbInFolder");
  // The two radios exclude each other because they share a parent, so checking this one is enough
  // to set the starting choice.
  rbInMidiFolder->setChecked(true);
  btnFolder = Named<QPushButton>(dest, "btnFolder");
  txtOutFileName = Named<QLabel>(dest, "txtOutFileName");
  // Keeps characters such as < in a file name from being read as markup.
  txtOutFileName->setTextFormat(Qt::PlainText);
  txtOutFileName->setWordWrap(true);
  dl->addWidget(rbInMidiFolder, 0, 0, 1, 2);
  dl->addWidget(rbInFolder, 1, 0);
  dl->addWidget(btnFolder, 1, 1);
  dl->addWidget(txtOutFileName, 2, 0, 1, 2);
  dl->setRowStretch(3, 1);  // the name stays under the choice it follows
  grid->addWidget(dest, 0, 2, 2, 1);

  auto* playlist = new QHBoxLayout();
  btnSavePlaylistAudio = Named<QPushButton>(this, "btnSavePlaylistAudio");
  btnSavePlaylistAudio->setCheckable(true);
  btnSavePlaylistAudio->setMinimumHeight(30);
  // Unusable until the owner calls SetSavePlaylistEnabled(true).
  btnSavePlaylistAudio->setEnabled(false);
  cePlayListsOut = Named<QComboBox>(this, "cePlayListsOut");
  cePlayListsOut->setMinimumWidth(160);
  playlist->addWidget(btnSavePlaylistAudio);
  playlist->addWidget(cePlayListsOut, 1);
  grid->addLayout(playlist, 2, 0, 1, 2);
  btnNewPlay = Named<QPushButton>(this, "btnNewPlay");
  btnNewPlay->setMinimumHeight(30);
  grid->addWidget(btnNewPlay, 2, 2);
  grid->setColumnStretch(2, 1);

  // The button's id goes straight out as the format number.
  connect(ftype, &QButtonGroup::idClicked, this, &TAudioFileTab::formatChosen);
  connect(cbNotVBR, &QCheckBox::clicked, this, &TAudioFileTab::cbNotVBRChange);
  connect(cePlayListsOut, &QComboBox::activated, this, &TAudioFileTab::playlistChosen);
  // Unlike the clicked and activated signals used around it, currentTextChanged also fires on
  // changes made by code, so SetNormalizationLevel announces the level whenever it moves the
  // chooser to another item.
  connect(cbMaxLevel, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { emit normalizationLevelChanged(NormalizationLevelOfItem(text.toStdString())); });
  connect(btnFolder, &QPushButton::clicked, this, &TAudioFileTab::folderClicked);
  connect(rbInMidiFolder, &QRadioButton::clicked, this, &TAudioFileTab::inMidiFolderClicked);
  connect(rbInFolder, &QRadioButton::clicked, this, &TAudioFileTab::inFolderClicked);
  connect(btnNewPlay, &QPushButton::clicked, this, &TAudioFileTab::newPlayClicked);
  connect(btnSavePlaylistAudio, &QPushButton::clicked, this, &TAudioFileTab::savePlaylistAudioClicked);
  RetranslateUi();
}

// The format names and the bitrates are fixed texts and not set here. The destination box is no
// member and is found by its object name, so "gbSaveIn" must stay the same here, in the
// constructor and in SetOptionsEnabled.
void TAudioFileTab::RetranslateUi() {
  //% "VBR Quality preset:"
  laVBR->setText(qtTrId("TfSVMainWin2.laVBR"));
  //% "Low"
  cbVBRQuality->setItemText(0, qtTrId("TfSVMainWin2.cbVBRQuality.Low"));
  //% "Normal"
  cbVBRQuality->setItemText(1, qtTrId("TfSVMainWin2.cbVBRQuality.Normal"));
  //% "Medium"
  cbVBRQuality->setItemText(2, qtTrId("TfSVMainWin2.cbVBRQuality.Medium"));
  //% "High"
  cbVBRQuality->setItemText(3, qtTrId("TfSVMainWin2.cbVBRQuality.High"));
  //% "Very high"
  cbVBRQuality->setItemText(4, qtTrId("TfSVMainWin2.cbVBRQuality.VeryHigh"));
  //% "Not VBR but Bitrate:"
  cbNotVBR->setText(qtTrId("TfSVMainWin2.cbNotVBR"));
  //% "The same folders as the source file (source name -> file name)"
  rbInMidiFolder->setText(qtTrId("TfSVMainWin2.rbInMidiFolder"));
  //% "In the folder:"
  rbInFolder->setText(qtTrId("TfSVMainWin2.rbInFolder"));
  //% "Choose folder and file name"
  btnFolder->setText(qtTrId("TfSVMainWin2.btnFolder"));
  //% "Save audio for each MIDI channel separately"
  cbSaveChannels->setText(qtTrId("TfSVMainWin2.cbSaveChannels"));
  //% "Maximize volume level"
  cbMaximize->setText(qtTrId("TfSVMainWin2.cbMaximize"));
  //% " dB level (0 = max)"
  laMaxLevel->setText(qtTrId("TfSVMainWin2.laMaxLevel"));
  //% "Save file with Karaoke lyrics"
  cbSaveLyrics->setText(qtTrId("TfSVMainWin2.cbSaveLyrics"));
  //% "Save In"
  findChild<QGroupBox*>("gbSaveIn")->setTitle(qtTrId("TfSVMainWin2.gbSaveIn"));
  //% "Save current file only"
  btnNewPlay->setText(qtTrId("TfSVMainWin2.btnNewPlay"));
  //% "Save all files in selected Playlist:"
  btnSavePlaylistAudio->setText(qtTrId("TfSVMainWin2.btnSavePlaylistAudio"));
}

void TAudioFileTab::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // The quality chooser keeps its choice through the new item texts.
    const int quality = cbVBRQuality->currentIndex();
    RetranslateUi();
    cbVBRQuality->setCurrentIndex(quality);
  }
  QFrame::changeEvent(event);
}

// The array is indexed by format number. Only the radios change here; the encoder controls follow
// through ShowFormatControls.
void TAudioFileTab::ShowFormats(int outputFormat, const bool available[5]) {
  for (int f = 0; f < kFormats; ++f) ftype->button(f)->setEnabled(available[f]);
  // A number without a radio, such as 5, gives null and leaves the earlier choice checked.
  if (QAbstractButton* r = ftype->button(outputFormat)) r->setChecked(true);
}

// MP3 (1) and OGG (3) offer rates up to 320 kbs, WMA (4) up to 384 kbs.
void TAudioFileTab::ShowFormatControls(int outputFormat, bool lyrics) {
  switch (outputFormat) {
    case 1:
    case 3:
      EnableBitrateChoice("320 kbs");
      break;
    case 4:
      EnableBitrateChoice("384 kbs");
      break;
    default:
      // WAV has no encoder settings; MP4 only the VBR quality.
      const bool mp4 = outputFormat == 2;
      laVBR->setEnabled(mp4);
      cbVBRQuality->setEnabled(mp4);
      cbBitrate->setEnabled(false);
      cbNotVBR->setEnabled(false);
      break;
  }
  // Only the enabled state changes. The check mark stays for a later MP3 with lyrics, and
  // SaveLyrics reports false in the meantime.
  cbSaveLyrics->setEnabled(outputFormat == 1 && lyrics);
}

void TAudioFileTab::EnableBitrateChoice(const QString& topItem) {
  // The list type is spelled out because the pointers have different classes. Everything is
  // enabled first; cbNotVBRChange below then switches off whichever of the two choosers is not in
  // use, so it has to come last.
  for (QWidget* w : std::initializer_list<QWidget*>{cbVBRQuality, cbBitrate, cbNotVBR, laVBR}) w->setEnabled(true);
  // Changing the text keeps the index: a selected "320 kbs" becomes "384 kbs" when the format
  // changes from MP3 to WMA.
  cbBitrate->setItemText(5, topItem);
  cbNotVBRChange();
}

// Exactly one of the two choosers is left usable: the bitrate when the box is checked, the VBR
// preset when it is not.
void TAudioFileTab::cbNotVBRChange() {
  cbBitrate->setEnabled(cbNotVBR->isChecked());
  cbVBRQuality->setEnabled(!cbNotVBR->isChecked());
}

void TAudioFileTab::FillOutputOptions(int outputFormat, TOutputOptions& o) const {
  o.OutputFormat = outputFormat;
  // isEnabledTo the parent looks at the box's own state and ignores a disabled group. With
  // isEnabled, a checked box would read as off as soon as SetOptionsEnabled(false) has disabled
  // gbLevel.
  o.SaveChannels = cbSaveChannels->isEnabledTo(cbSaveChannels->parentWidget()) && cbSaveChannels->isChecked();
  o.VBRPreset = cbVBRQuality->currentIndex();
  o.NotVBR = cbNotVBR->isChecked();
  // Passed as text and not as an index, because index 5 means 320 or 384 kbs depending on the
  // format.
  o.BitrateText = cbBitrate->currentText().toStdString();
  o.MaximizeVolume = cbMaximize->isChecked();
  o.MaxLevelText = cbMaxLevel->currentText().toStdString();
}

void TAudioFileTab::ShowPlaylists(const QStringList& names, int index) {
  // Holds back the chooser's signals until the method returns, so the refill is not taken for a
  // choice.
  const QSignalBlocker block(cePlayListsOut);
  cePlayListsOut->clear();
  cePlayListsOut->addItems(names);
  // Set explicitly, since the first item added to an empty chooser selects itself. With three
  // names, index 2 is kept and index 3 becomes -1, none chosen.
  cePlayListsOut->setCurrentIndex(index < cePlayListsOut->count() ? index : -1);
}

int TAudioFileTab::PlaylistIndex() const { return cePlayListsOut->currentIndex(); }

// The chooser is not editable, so a text that matches no item leaves the selection as it was.
void TAudioFileTab::SetNormalizationLevel(int32_t hundredths) {
  cbMaxLevel->setCurrentText(QString::fromStdString(NormalizationItemText(hundredths)));
}

bool TAudioFileTab::InFolder() const { return rbInFolder->isChecked(); }

// Checks the wanted radio instead of unchecking the other, which an exclusive pair would not
// allow. No clicked signal follows.
void TAudioFileTab::SetInFolder(bool inFolder) { (inFolder ? rbInFolder : rbInMidiFolder)->setChecked(true); }

void TAudioFileTab::ShowOutFileName(const std::string& fileName) { txtOutFileName->setText(QString::fromStdString(fileName)); }

void TAudioFileTab::SetSaveChannelsEnabled(bool on) { cbSaveChannels->setEnabled(on); }

// Text and usability are independent, so a "Stop" can be shown while it cannot be pressed.
void TAudioFileTab::ShowNewPlay(bool writing, bool enabled) {
  //% "Stop"
  btnNewPlay->setText(writing ? qtTrId("TfSVMainWin2.btnStop") : qtTrId("TfSVMainWin2.btnNewPlay"));
  btnNewPlay->setEnabled(enabled);
}

bool TAudioFileTab::SavingPlaylist() const { return btnSavePlaylistAudio->isChecked(); }
// setChecked raises no clicked signal, so the owner can release the button without
// savePlaylistAudioClicked being sent.
void TAudioFileTab::SetSavingPlaylist(bool on) { btnSavePlaylistAudio->setChecked(on); }
bool TAudioFileTab::SavePlaylistEnabled() const { return btnSavePlaylistAudio->isEnabled(); }
void TAudioFileTab::SetSavePlaylistEnabled(bool on) { btnSavePlaylistAudio->setEnabled(on); }

// click() flips the toggle and raises clicked, so a key press takes the same path as the mouse.
void TAudioFileTab::ClickSavePlaylist() {
  if (btnSavePlaylistAudio->isEnabled()) btnSavePlaylistAudio->click();
}

// The two start buttons are left out on purpose of the call: they stay under ShowNewPlay and
// SetSavePlaylistEnabled, so "Stop" can work while the options are off.
void TAudioFileTab::SetOptionsEnabled(bool on) {
  // The groups are switched as a whole, so that each control keeps its own state inside them.
  for (const char* group : {"gbFormat", "gbQuality", "gbLevel", "gbSaveIn"}) findChild<QGroupBox*>(group)->setEnabled(on);
  // Stands outside the four groups, so it is switched by itself.
  cePlayListsOut->setEnabled(on);
}

// The box's own state: its group is disabled while the file is written.
bool TAudioFileTab::SaveLyrics() const {
  return cbSaveLyrics->isEnabledTo(cbSaveLyrics->parentWidget()) && cbSaveLyrics->isChecked();
}

}  // namespace sv
