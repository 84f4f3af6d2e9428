/*
 * Turns the loaded song's lyrics into syllables, shows them in a karaoke view and marks them as
 * they are sung, while one edit panel sets the look of this window and of an attached second one.
 * Opening a song, or showing the window without lyrics, leads to CreateLyrics, which clears,
 * builds the list from the MIDI data or the MP3 tag, and gives each view its own copy to lay out.
 * During playback the message bus drives the syllable and chord methods, and Reset returns to the
 * start. The panel and the view are one pair of widgets, moved between this window and the host's
 * dock. The picture list and its combo box run in parallel: entry 0 means a solid colour, so
 * picture i sits at entry i + 1.
 */
#include "browser/lyrics_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "browser/combo_track_bar.h"
#include "browser/font_dialog.h"
#include "browser/frame_color_picker.h"
#include "browser/lyrics_form2.h"
#include "common/app_state.h"
#include "common/debug_out.h"
#include "common/file_names.h"
#include "common/ini_file.h"
#include "program/main_window_env.h"
#include "program/message_bus.h"
#include "program/program_state.h"
#include "program/settings_store.h"
#include "song/id3v2.h"
#include "song/midi_io.h"
#include "song/mp3_file.h"
#include "synth/engine.h"

namespace sv {

namespace {

constexpr double kSyncLimit = 1000;  // seconds either way
constexpr uint8_t kControllerLyrics = 176;

}  // namespace

TfLyrics::TfLyrics(const TEngine& engine, IKaraokeHost& host, TMyFontDialog& fontDialog, QWidget* parent)
    : QWidget(parent, Qt::Window), engine_(engine), host_(host), fontDialog_(fontDialog) {
  setObjectName("fLyrics");
  ownLayout_ = new QVBoxLayout(this);
  ownLayout_->setContentsMargins(4, 4, 4, 4);
  BuildPanel();
  layBotton = new TKaraokeView(this);
  layBotton->setObjectName("layBotton");
  // The view calls back here for each paint, so PaintLyrics decides for both windows whether the
  // background is a solid colour.
  layBotton->SetPainter([this](QPainter& p) { PaintLyrics(*layBotton, p); });
  ownLayout_->addWidget(layOptions);
  ownLayout_->addWidget(layBotton, 1);
  resize(900, 560);
  // Needs the panel and the view to exist already, because it ends in UpdateFontHints, which reads
  // layBotton's font.
  RetranslateUi();

  // Starting values for the view. ReadFormSettings hands this font family on to
  // ReadKaraokeSettings, so it has to be set before that call.
  layBotton->LTextHeight = 16;
  layBotton->Font.Name = layOptions->font().family().toStdString();
  layBotton->Font.Size = 20;
  ReadFormSettings();

  // Connected last, so that a message finds the panel, the view and the settings in place.
  TMessageBus& bus = MessageBus();
  connect(&bus, &TMessageBus::lyricIndex, this, &TfLyrics::ShowAsFG1);
  connect(&bus, &TMessageBus::midiChord, this, &TfLyrics::ShowChord);
  connect(&bus, &TMessageBus::mp3Chord, this, &TfLyrics::ShowMP3Chord);
  connect(&bus, &TMessageBus::resetKaraoke, this, &TfLyrics::Reset);
  connect(layBotton, &TKaraokeView::resized, this, &TfLyrics::FormResize);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FormFocusChanged(now); });
}

TfLyrics::~TfLyrics() {
  layBotton->LyricsList.clear();
  // Runs while the panel and the view still exist, since the check boxes and layBotton are what
  // gets saved.
  SaveSettings(ProgramSettings());
  if (!SaveProgramSettings()) DebugOut("?");
  // Docked panels go with this window, not later with the main window.
  if (!PanelsHere()) MovePanels(this);
}

// Creates the controls without texts. RetranslateUi fills the texts in later and finds the group
// box and the colour and sync captions by the object names given here, as they have no members;
// renaming one here means renaming it there.
void TfLyrics::BuildPanel() {
  layOptions = new QWidget(this);
  layOptions->setObjectName("layOptions");
  // A plain QWidget takes no focus from a click or Tab. With this, a click on an empty part of the
  // panel moves the focus and so reaches FormFocusChanged, which closes the foreground picker.
  layOptions->setFocusPolicy(Qt::StrongFocus);
  auto* rows = new QVBoxLayout(layOptions);
  rows->setContentsMargins(6, 4, 6, 4);
  rows->setSpacing(4);

  auto* first = new QHBoxLayout();
  cbShowSecond = new QCheckBox(layOptions);
  cbShowSecond->setObjectName("cbShowSecond");
  cbFullScreen2 = new QCheckBox(layOptions);
  cbFullScreen2->setObjectName("cbFullScreen2");
  // Usable only while the second window is shown: cbShowSecondChange switches it on and
  // SecondaryHidden switches it off.
  cbFullScreen2->setEnabled(false);
  auto* group = new QGroupBox(layOptions);
  group->setObjectName("grpEditWindow");
  auto* groupRow = new QHBoxLayout(group);
  groupRow->setContentsMargins(8, 2, 8, 2);
  // Radio buttons with the same parent exclude each other, so checking one in code also unchecks
  // the other.
  rbPrimary = new QRadioButton(group);
  rbPrimary->setObjectName("rbPrimary");
  rbSecondary = new QRadioButton(group);
  rbSecondary->setObjectName("rbSecondary");
  rbPrimary->setChecked(true);
  groupRow->addWidget(rbPrimary);
  groupRow->addWidget(rbSecondary);
  cbShowChords = new QCheckBox(layOptions);
  cbShowChords->setObjectName("cbShowChords");
  btnFont1 = new QPushButton(layOptions);
  btnFont1->setObjectName("btnFont1");
  btnFont2 = new QPushButton(layOptions);
  btnFont2->setObjectName("btnFont2");
  cbFloating = new QCheckBox(layOptions);
  cbFloating->setObjectName("cbFloating");
  cbShortChords = new QCheckBox(layOptions);
  cbShortChords->setObjectName("cbShortChords");
  cbLyricsFade = new QCheckBox(layOptions);
  cbLyricsFade->setObjectName("cbLyricsFade");
  cbLatency = new QCheckBox(layOptions);
  cbLatency->setObjectName("cbLatency");
  // These three are in no layout and would otherwise show up in the panel's corner. cbShortChords
  // still carries its setting from ReadFormSettings to SaveSettings.
  for (QCheckBox* hidden : {cbShortChords, cbLyricsFade, cbLatency}) hidden->hide();
  first->addWidget(cbShowSecond);
  first->addWidget(cbFullScreen2);
  first->addSpacing(8);
  first->addWidget(group);
  first->addSpacing(8);
  first->addWidget(cbShowChords);
  first->addStretch();
  first->addWidget(btnFont1);
  first->addWidget(btnFont2);
  first->addSpacing(8);
  first->addWidget(cbFloating);
  rows->addLayout(first);

  auto* second = new QHBoxLayout();
  // Adds a caption and its picker to the second row. The picker parameter is a reference so that
  // the member gets set; the handler copies the pointer, because the reference is gone by the time
  // a colour is picked.
  const auto addPicker = [&](TF_FrameColorPicker*& picker, const char* name, const char* label) {
    auto* caption = new QLabel(layOptions);
    caption->setObjectName(label);
    picker = new TF_FrameColorPicker(layOptions);
    picker->setObjectName(name);
    picker->HideAlpha = true;
    second->addWidget(caption);
    second->addWidget(picker);
    second->addSpacing(10);
    connect(picker, &TF_FrameColorPicker::colorPicked, this, [this, p = picker](const QColor& c) { ColorPicked(p, c); });
  };
  addPicker(pickForeground, "pickForeground", "laForeground");
  addPicker(pickBackground, "pickBackground", "laBackground");
  addPicker(pickPaintbox, "pickPaintbox", "laPaintbox");
  second->addStretch();
  rows->addLayout(second);

  auto* third = new QHBoxLayout();
  cbBkgImage = new QComboBox(layOptions);
  cbBkgImage->setObjectName("cbBkgImage");
  cbBkgImage->setMinimumWidth(180);
  // Entry 0 stands for no picture. It must exist before RetranslateUi, which sets its text by
  // index, and before any picture is added behind it.
  cbBkgImage->addItem(QString());
  btnAddImage = new QPushButton(layOptions);
  btnAddImage->setObjectName("btnAddImage");
  btnRemoveImg = new QPushButton(layOptions);
  btnRemoveImg->setObjectName("btnRemoveImg");
  auto* syncCaption = new QLabel(layOptions);
  syncCaption->setObjectName("laLyricsSync");
  spboxLyricsSync = new TComboTrackBar(-kSyncLimit, kSyncLimit, layOptions);
  spboxLyricsSync->setObjectName("spboxLyricsSync");
  spboxLyricsSync->setMinimumWidth(260);
  third->addWidget(cbBkgImage);
  third->addWidget(btnAddImage);
  third->addWidget(btnRemoveImg);
  third->addSpacing(16);
  third->addStretch();
  third->addWidget(syncCaption);
  third->addWidget(spboxLyricsSync);
  rows->addLayout(third);

  // The handlers answer the user only: the code sets these controls without them.
  connect(rbPrimary, &QRadioButton::clicked, this, &TfLyrics::rbPrimaryChange);
  connect(rbSecondary, &QRadioButton::clicked, this, &TfLyrics::rbPrimaryChange);
  connect(cbBkgImage, &QComboBox::activated, this, &TfLyrics::cbBkgImageChange);
  connect(btnAddImage, &QPushButton::clicked, this, &TfLyrics::btnAddImageClick);
  connect(btnRemoveImg, &QPushButton::clicked, this, &TfLyrics::btnRemoveImgClick);
  connect(btnFont1, &QPushButton::clicked, this, &TfLyrics::btnFont1Click);
  connect(btnFont2, &QPushButton::clicked, this, &TfLyrics::btnFont2Click);
  connect(cbShowChords, &QCheckBox::clicked, this, &TfLyrics::cbShowChordsChange);
  connect(cbShowSecond, &QCheckBox::clicked, this, &TfLyrics::cbShowSecondChange);
  connect(cbFullScreen2, &QCheckBox::clicked, this, &TfLyrics::cbFullScreen2Change);
  connect(cbFloating, &QCheckBox::clicked, this, &TfLyrics::cbFloatingChange);
}

// Runs at construction and again on every language change, so it only sets texts on existing
// controls and creates nothing.
void TfLyrics::RetranslateUi() {
  //% "Karaoke"
  setWindowTitle(qtTrId("TfLyrics.Caption"));
  //% "Show Secondary window"
  cbShowSecond->setText(qtTrId("TfLyrics.cbShowSecond"));
  //% "Fullscreen"
  cbFullScreen2->setText(qtTrId("TfLyrics.cbFullScreen2"));
  //% "Edit  window:"
  layOptions->findChild<QGroupBox*>("grpEditWindow")->setTitle(qtTrId("TfLyrics.grpEditWindow"));
  //% "Primary"
  rbPrimary->setText(qtTrId("TfLyrics.rbPrimary"));
  //% "Secondary"
  rbSecondary->setText(qtTrId("TfLyrics.rbSecondary"));
  //% "Show Chords"
  cbShowChords->setText(qtTrId("TfLyrics.cbShowChords"));
  //% "Primary font"
  btnFont1->setText(qtTrId("TfLyrics.btnFont1"));
  //% "Secondary font"
  btnFont2->setText(qtTrId("TfLyrics.btnFont2"));
  //% "Foreground text color"
  layOptions->findChild<QLabel*>("laForeground")->setText(qtTrId("TfLyrics.pickForeground"));
  //% "Background text color"
  layOptions->findChild<QLabel*>("laBackground")->setText(qtTrId("TfLyrics.pickBackground"));
  //% "Window background color"
  layOptions->findChild<QLabel*>("laPaintbox")->setText(qtTrId("TfLyrics.pickPaintbox"));
  //% "None (solid color)"
  cbBkgImage->setItemText(0, qtTrId("TfLyrics.cbBkgImage.None"));
  //% "Add Image"
  btnAddImage->setText(qtTrId("TfLyrics.btnAddImage"));
  //% "Remove"
  btnRemoveImg->setText(qtTrId("TfLyrics.btnRemoveImg"));
  //% "Sync Time Correction (sec)"
  layOptions->findChild<QLabel*>("laLyricsSync")->setText(qtTrId("TfLyrics.laLyricsSync"));
  //% "Value > 0: text earlier"
  spboxLyricsSync->setToolTip(qtTrId("TfLyrics.spboxLyricsSync.Hint"));
  //% "Floating Primary window"
  cbFloating->setText(qtTrId("TfLyrics.cbFloating"));
  //% "Short Chords"
  cbShortChords->setText(qtTrId("TfLyrics.cbShortChords"));
  //% "Fade text"
  cbLyricsFade->setText(qtTrId("TfLyrics.cbLyricsFade"));
  // The tips are put together from a text and a number, so they have to be rebuilt along with the
  // other texts.
  UpdateFontHints();
}

void TfLyrics::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

// ---- Settings ----

void TfLyrics::ReadFormSettings() {
  // A default-constructed ini stands in when ReadSettings is false, so both cases take the same
  // path below.
  const TIniFile none;
  const TKaraokeSettings s = ReadKaraokeSettings(ReadSettings ? ProgramSettings() : none, layBotton->Font.Name);
  layBotton->Colors = s.Colors;
  layBotton->Font = s.Font;
  {
    const QSignalBlocker block(cbFloating);
    cbFloating->setChecked(s.Floating);
  }
  autoFontSize_ = s.AutoFontSize;
  // The order matters. The user's pictures come first, because AddDataFolderImages skips files
  // already listed and a picture in both places thus stays a user picture that gets saved. The
  // current picture comes last, because SetBackgroundImage looks it up in the finished list and
  // would otherwise add it as a new one.
  for (const std::string& file : s.UserImages) AddImageItem(file, false, false);
  AddDataFolderImages();
  SetBackgroundImage(s.BkgImageFile);
  cbShowChords->setChecked(s.ShowChords);
  layBotton->ShowChords(s.ShowChords);
  cbShortChords->setChecked(s.ShowShort);
  // SetBackgroundImage leaves the picker alone when the result is neither None nor Shown, so its
  // state is settled here from BkgImage.
  pickPaintbox->setEnabled(BkgImage == 0);
  ShowColors(layBotton->Colors);
  UpdateFontHints();
}

// Lists the pictures pattern by pattern, sorted by name within each: b.jpg, a.svg and a.jpg come
// out as a.jpg, b.jpg, a.svg. A file counts as listed only if its full path text is equal to a
// stored one.
void TfLyrics::AddDataFolderImages() {
  const QDir data(QString::fromStdString(DataPath));
  for (const char* pattern : {"*.jpg", "*.svg"}) {
    for (const QString& name : data.entryList({pattern}, QDir::Files, QDir::Name)) {
      const std::string file = data.filePath(name).toStdString();
      const bool listed = std::any_of(bkgImages_.begin(), bkgImages_.end(), [&](const TBkgImage& b) { return b.File == file; });
      if (!listed) AddImageItem(file, true, false);
    }
  }
}

// The only place that adds pictures. It appends to the list and to the box together, which keeps
// picture i at entry i + 1.
void TfLyrics::AddImageItem(const std::string& file, bool dataFolder, bool withExtension) {
  bkgImages_.push_back({file, dataFolder});
  cbBkgImage->addItem(QString::fromStdString(withExtension ? FileNameOnly(file) : StripFileExtension(file)));
}

void TfLyrics::SaveSettings(TIniFile& here) const {
  TKaraokeSettings s;
  s.Colors = layBotton->Colors;
  s.Font = layBotton->Font;
  s.Floating = cbFloating->isChecked();
  s.AutoFontSize = autoFontSize_;
  // Every picture the user added, also those added after the data folder's.
  for (const TBkgImage& b : bkgImages_)
    if (!b.DataFolder) s.UserImages.push_back(b.File);
  s.BkgImageFile = BkgImageFile;
  // Asked of the primary view and not of cbShowChords, because that box shows the state of
  // whichever window is being edited.
  s.ShowChords = layBotton->ChordsShown();
  s.ShowShort = cbShortChords->isChecked();
  WriteKaraokeSettings(here, s);
}

// ---- Building ----

void TfLyrics::ScrollBothToTop() {
  layBotton->ScrollToTop();
  if (TKaraokeView* v = SecondaryView()) v->ScrollToTop();
}

void TfLyrics::PrepareLyrics(const std::string& songFile, bool chords) {
  ScrollBothToTop();
  if (secondary_ != nullptr) {
    secondary_->Clear();
    secondary_->SetTitle(QString::fromStdString(StripFileExtension(songFile)));
  }
  // A song with chords leaves the chord bars as they were; one without hides them in both windows.
  // The box is then set from the primary view, so it follows in either case.
  cbShowChords->setEnabled(chords);
  if (!chords) {
    layBotton->ShowChords(false);
    if (TKaraokeView* v = SecondaryView()) v->ShowChords(false);
  }
  cbShowChords->setChecked(layBotton->ChordsShown());
}

// Each view keeps its own list, since each is laid out for its own width and font. The primary
// view takes its copy first, because the parameter must not be read after the move. The layout
// call for the second window does nothing while that window is hidden.
void TfLyrics::TakeSyllables(TLyricsArray list) {
  layBotton->LyricsList = list;
  if (TKaraokeView* v = SecondaryView()) v->LyricsList = std::move(list);
  LayoutLyrics(true);
  LayoutLyrics(false);
}

void TfLyrics::CreateLyrics() {
  // Clearing before the checks means that a song without lyrics leaves both windows empty instead
  // of showing the previous song's text.
  Clear();
  if (engine_.MP3Loaded) {
    CreateMP3Lyrics();
    return;
  }
  // A LyricsNote of 255 marks a song as having no lyrics. It is also set below when the build
  // yields no syllables, so that later calls for the same song stop here.
  if (!MidiIO || MidiIO->LyricsNote == 255 || MidiIO->LyricsText.empty()) return;
  PrepareLyrics(MidiIO->Filename, !MidiIO->Chords.empty());
  TLyricsArray list = BuildMidiSyllables(*MidiIO);
  if (list.empty()) {
    host_.EnableLyricsButton(false);
    MidiIO->LyricsNote = 255;
    return;
  }
  TakeSyllables(std::move(list));
}

void TfLyrics::CreateMP3Lyrics() {
  // Cleared here as well, since this method is public and can be called without going through
  // CreateLyrics.
  Clear();
  TID3v2* tag = host_.ID3v2Tag();
  if (!engine_.MP3Loaded || tag == nullptr || !tag->SYLT.TextContent || tag->SYLT.TextContent->empty()) return;
  PrepareLyrics(engine_.MP3FileName, tag->SYLT.ChordsContent && !tag->SYLT.ChordsContent->empty());
  // Fills two things at once: the syllables to show, and in mp3Syllables_ the syllable number of
  // each tag entry, which SyllableOfMessage needs later.
  TLyricsArray list = BuildMP3Syllables(*tag->SYLT.TextContent, mp3Syllables_);
  if (list.empty()) {
    mp3Syllables_.clear();
    host_.EnableLyricsButton(false);
    ClearMP3Lyrics(*tag);
    return;
  }
  // From here on SyllableOfMessage goes through the mp3Syllables_ table. The flag is set only once
  // the list is known to hold something.
  mp3Lyrics_ = true;
  TakeSyllables(std::move(list));
}

// ---- Layout and painting ----

void TfLyrics::LayoutLyrics(bool primary) {
  TKaraokeView* view = primary ? layBotton : SecondaryView();
  // A hidden second window is not laid out, and there may be none attached at all.
  if (view == nullptr || (!primary && !secondary_->isVisible())) return;
  TQtLyricsMeasure measure;
  const TLyricsLayout r = LayoutSyllables(view->LyricsList, view->BoxWidth(), view->Font,
                                          primary ? autoFontSize_ : secondary_->AutoFontSize(), measure);
  // The size used by the layout is written back into the font, so with automatic sizing the view's
  // current width decides it. The tips are refreshed afterwards to show that size.
  view->Font.Size = r.FontSize;
  view->LTextHeight = r.LTextHeight;
  view->SetBoxHeight(r.BoxHeight);
  UpdateFontHints();
}

void TfLyrics::UpdateFontHints() {
  btnFont1->setToolTip(FontSizeHint() + QString::number(layBotton->Font.Size));
  if (TKaraokeView* v = SecondaryView()) btnFont2->setToolTip(FontSizeHint() + QString::number(v->Font.Size));
}

void TfLyrics::PaintLyrics(const TKaraokeView& view, QPainter& painter) const {
  // The view is told apart by its address. The primary window goes by its box entry, the second
  // one by its picture file name, where an empty name means a solid colour.
  const bool solid = &view == layBotton ? BkgImage == 0 : secondary_ == nullptr || secondary_->BkgImageFile.empty();
  view.Paint(painter, solid);
}

// ---- Singing ----

int TfLyrics::SyllableOfMessage(int position) const {
  // Positions count from 1 and syllables from 0. For MIDI, position 1 gives syllable 0. For MP3
  // the tag entry is looked up: with the table {0, -1, 1}, position 3 gives syllable 1, position 2
  // gives -1 for an empty entry, and position 4 is past the end and gives -1 too.
  if (position < 1) return -1;
  if (!mp3Lyrics_) return position - 1;
  const size_t entry = static_cast<size_t>(position - 1);
  return entry < mp3Syllables_.size() ? mp3Syllables_[entry] : -1;
}

void TfLyrics::ShowAsFG1(int position) {
  const int i = SyllableOfMessage(position);
  // A syllable already marked fg is passed over, so a repeated message does not count its line in
  // CurrLine a second time.
  if (i < 0 || i >= static_cast<int>(layBotton->LyricsList.size()) || layBotton->LyricsList[static_cast<size_t>(i)].fg) return;
  ShowAsFG(i);
}

void TfLyrics::ShowAsFG(int n) {
  if (n < 0 || n >= static_cast<int>(layBotton->LyricsList.size())) return;
  layBotton->Sing(n);
  // CurrLine moves on once for each syllable sung that starts a line, not for every syllable.
  if (MidiIO && layBotton->LyricsList[static_cast<size_t>(n)].nl) ++MidiIO->CurrLine;
}

int TfLyrics::LyricCount() const { return static_cast<int>(layBotton->LyricsList.size()); }

// An index out of range gives an empty text here and false in LyricStartsLine, so a caller can ask
// about the neighbours of the first and last syllable without checking.
std::string TfLyrics::LyricText(int i) const {
  const TLyricsArray& list = layBotton->LyricsList;
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].text : std::string();
}

bool TfLyrics::LyricStartsLine(int i) const {
  const TLyricsArray& list = layBotton->LyricsList;
  return i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<size_t>(i)].nl;
}

// ---- Chords ----

std::string TfLyrics::FormatChordName(int chord) const {
  if (!MidiIO || chord < 0 || chord >= static_cast<int>(MidiIO->Chords.size())) return {};
  // The name is made anew on each call from the current master pitch and language, so a change of
  // either shows from the next chord on. The sv:: prefix is needed because the member of the same
  // name would otherwise hide the free function.
  return sv::FormatChordName(*MidiIO->Chords[static_cast<size_t>(chord)], engine_.MasterPitch.load(), Language.load());
}

// A null coming pointer means the coming chords keep their text. The second window then copies
// both texts from the primary one, so the two always agree after this call.
void TfLyrics::ShowChordTexts(const QString& chord, const QString* coming) {
  layBotton->SetChordTexts(chord, coming != nullptr ? *coming : layBotton->ComingText());
  if (TKaraokeView* v = SecondaryView()) v->SetChordTexts(layBotton->ChordText(), layBotton->ComingText());
}

void TfLyrics::ShowChord(int n) {
  if (!MidiIO) return;
  const int count = static_cast<int>(MidiIO->Chords.size());
  // Valid numbers run from -1 to count - 1. With four chords, -1 keeps the current chord text and
  // lists what comes first, 3 is the last chord and changes only the current text, and -2 or 4 is
  // ignored.
  if (count == 0 || n >= count || n < -1) return;
  const QString chord = n >= 0 ? QString::fromStdString(FormatChordName(n)) : layBotton->ChordText();
  // The last chord has no coming ones: the coming chords stay as they are.
  if (n == count - 1) {
    ShowChordTexts(chord, nullptr);
    return;
  }
  const QString coming = QString::fromStdString(ComingChords(n, count, [this](int i) { return FormatChordName(i); }));
  ShowChordTexts(chord, &coming);
}

// Follows the same numbering as ShowChord, but shows the tag's texts as they stand: they do not
// pass through FormatChordName, so master pitch and language do not change them.
void TfLyrics::ShowMP3Chord(int n) {
  TID3v2* tag = host_.ID3v2Tag();
  if (tag == nullptr || !tag->SYLT.ChordsContent) return;
  const TMP3LyricsList& chords = *tag->SYLT.ChordsContent;
  const int count = static_cast<int>(chords.size());
  if (count == 0 || n >= count || n < -1) return;
  const QString chord = n >= 0 ? QString::fromStdString(chords[static_cast<size_t>(n)].Text) : layBotton->ChordText();
  if (n == count - 1) {
    ShowChordTexts(chord, nullptr);
    return;
  }
  const QString coming =
      QString::fromStdString(ComingChords(n, count, [&](int i) { return chords[static_cast<size_t>(i)].Text; }));
  ShowChordTexts(chord, &coming);
}

// ---- Start, reset, clear ----

void TfLyrics::StartPlayback() {
  // Comes first because it empties the chord texts. The -1 calls below keep the current chord
  // text, so they show an empty current chord with only the coming ones.
  Reset();
  TID3v2* tag = host_.ID3v2Tag();
  if (MidiIO && !MidiIO->Chords.empty()) {
    ShowChord(-1);
  } else if (engine_.MP3Loaded && tag != nullptr && tag->SYLT.ChordsContent && !tag->SYLT.ChordsContent->empty()) {
    ShowMP3Chord(-1);
  } else {
    const QString none;
    //% "None"
    ShowChordTexts(qtTrId("TfLyrics.laChord.None"), &none);
  }
  // Has to follow Reset, which enables the box. The correction thus stays locked during playback
  // until the next Reset.
  spboxLyricsSync->setEnabled(false);
}

// Goes back to the state before singing. The syllables and their layout stay; the sung marks, the
// chord texts and the scroll position are reset. Clear is the one that drops the lyrics
// themselves.
void TfLyrics::Reset() {
  for (TLyrics& s : layBotton->LyricsList) s.fg = false;
  if (secondary_ != nullptr) secondary_->Reset();
  layBotton->SetChordTexts({}, {});
  ScrollBothToTop();
  spboxLyricsSync->setEnabled(true);
  layBotton->Repaint();
}

void TfLyrics::Clear() {
  pickForeground->setEnabled(true);
  pickBackground->setEnabled(true);
  layBotton->LyricsList.clear();
  // The table and the flag belong to the list and go with it. Left behind, they would send a MIDI
  // song's positions through the previous MP3's table.
  mp3Syllables_.clear();
  mp3Lyrics_ = false;
  layBotton->Repaint();
  if (secondary_ != nullptr) secondary_->Clear();
}

// ---- Background pictures ----

void TfLyrics::SetBackgroundImage(const std::string& file) {
  // There are three outcomes: None returns to the solid colour, Shown selects the picture and
  // lists it if it is new, and anything else changes nothing.
  const TKaraokeView::TPicture picture = layBotton->OpenPicture(file);
  if (picture == TKaraokeView::TPicture::None) {
    const QSignalBlocker block(cbBkgImage);
    cbBkgImage->setCurrentIndex(0);
    BkgImage = 0;
    BkgImageFile.clear();
    pickPaintbox->setEnabled(true);
    return;
  }
  // BkgImage and BkgImageFile still describe the earlier picture here, and cbBkgImageChange
  // compares the file name to notice that.
  if (picture != TKaraokeView::TPicture::Shown) return;
  auto it = std::find_if(bkgImages_.begin(), bkgImages_.end(), [&](const TBkgImage& b) { return b.File == file; });
  if (it == bkgImages_.end()) {
    // A file not yet listed is entered as a user picture, so SaveSettings will store it. Adding
    // may move the vector's storage, which is why the iterator is taken again afterwards.
    AddImageItem(file, false, true);
    it = bkgImages_.end() - 1;
  }
  {
    const QSignalBlocker block(cbBkgImage);
    // Entry 0 is the solid colour, so the third picture, at position 2, is entry 3.
    cbBkgImage->setCurrentIndex(static_cast<int>(it - bkgImages_.begin()) + 1);
  }
  BkgImageFile = file;
  BkgImage = static_cast<int16_t>(cbBkgImage->currentIndex());
  pickPaintbox->setEnabled(false);
}

// ---- Edit panel ----

bool TfLyrics::EditsPrimary() const { return !rbSecondary->isChecked() || secondary_ == nullptr; }

// Null while no second window is attached, so callers test the result. Ask for it each time
// instead of keeping it, since the window can detach.
TKaraokeView* TfLyrics::SecondaryView() const { return secondary_ != nullptr ? &secondary_->View() : nullptr; }

void TfLyrics::ShowColors(const TKaraokeColors& colors) {
  pickForeground->SetColor(QColor::fromRgba(colors.Foreground));
  pickBackground->SetColor(QColor::fromRgba(colors.Background));
  pickPaintbox->SetColor(QColor::fromRgba(colors.Paintbox));
}

// Loads the panel's chord box, picture box and colour pickers from the window chosen for editing.
// It changes only the panel, not the windows.
void TfLyrics::rbPrimaryChange() {
  const TKaraokeView* view = EditsPrimary() ? layBotton : SecondaryView();
  int picture = BkgImage;
  if (!EditsPrimary()) {
    // The second window keeps only a file name, so its entry has to be searched for in the list.
    // An empty name, or one not listed, gives entry 0.
    const auto it = std::find_if(bkgImages_.begin(), bkgImages_.end(),
                                 [&](const TBkgImage& b) { return !secondary_->BkgImageFile.empty() && b.File == secondary_->BkgImageFile; });
    picture = it == bkgImages_.end() ? 0 : static_cast<int>(it - bkgImages_.begin()) + 1;
  }
  {
    const QSignalBlocker blockChords(cbShowChords);
    const QSignalBlocker blockImage(cbBkgImage);
    cbShowChords->setChecked(view->ChordsShown());
    cbBkgImage->setCurrentIndex(picture);
  }
  ShowColors(view->Colors);
  pickPaintbox->setEnabled(picture == 0);
}

void TfLyrics::ColorPicked(TF_FrameColorPicker* picker, const QColor& color) {
  const bool primary = EditsPrimary();
  // Works on a copy: slot points into it, so the window keeps its colours until the new set has
  // passed the check.
  TKaraokeColors colors = primary ? layBotton->Colors : secondary_->View().Colors;
  uint32_t* slot = picker == pickForeground ? &colors.Foreground : picker == pickBackground ? &colors.Background : &colors.Paintbox;
  const uint32_t argb = color.rgba();
  const uint32_t current = *slot;
  *slot = argb;
  // The three colours of a window stay distinct.
  if (!DistinctColors(colors)) {
    // Choosing for the text the colour that the background already has is refused, and the picker
    // goes back to the previous text colour.
    picker->SetColor(QColor::fromRgba(current));
    return;
  }
  if (primary) {
    layBotton->Colors = colors;
    layBotton->Repaint();
  } else if (picker == pickForeground) {
    secondary_->colbForegroundChange(argb);
  } else if (picker == pickBackground) {
    secondary_->colbBackgroundChange(argb);
  } else {
    secondary_->colbPaintboxChange(argb);
  }
}

void TfLyrics::cbBkgImageChange() {
  const int index = cbBkgImage->currentIndex();
  if (!EditsPrimary()) {
    secondary_->cbBkgImageChange(index);
    pickPaintbox->setEnabled(index == 0);
    return;
  }
  if (index <= 0) {
    // A solid colour is stored as no picture, as the second window does.
    BkgImage = 0;
    BkgImageFile.clear();
    layBotton->HidePicture();
  } else {
    // Suppose entry 2 is shown and the picture of entry 3 cannot be opened: BkgImageFile still
    // names the file of entry 2, the comparison below differs, and the box returns to 2.
    const int16_t before = BkgImage;
    SetBackgroundImage(bkgImages_[static_cast<size_t>(index - 1)].File);
    // A picture that could not be opened leaves the one before.
    if (BkgImageFile != bkgImages_[static_cast<size_t>(index - 1)].File) {
      BkgImage = before;
      const QSignalBlocker block(cbBkgImage);
      cbBkgImage->setCurrentIndex(before);
    }
  }
  pickPaintbox->setEnabled(BkgImage == 0);
  layBotton->Repaint();
}

void TfLyrics::btnAddImageClick() {
  // Remembered before anything is hidden, because hiding the second window hands the panel back to
  // the primary one and would lose the user's choice of target.
  const bool primary = EditsPrimary();
  const bool secondShown = secondary_ != nullptr && secondary_->isVisible();
  // The dialog would open under a second window on the same screen.
  const bool hideSecond = secondShown && secondary_->screen() == layOptions->screen();
  if (hideSecond) secondary_->hide();
  TOpenDialogRequest request;
  //% "Select background image"
  request.Title = qtTrId("TfLyrics.OpenDialog1");
  request.Folder = QString::fromStdString(DataPath);
  request.Filter = "All supported (*.jpg *.png *.svg)";
  const std::string file = host_.OpenFile(request).toStdString();
  if (!file.empty()) {
    if (primary)
      SetBackgroundImage(file);
    else
      secondary_->OpenImage(file);
  }
  if (hideSecond) {
    secondary_->show();
    // Hiding the window unticked the box and disabled the full-screen box, so both are restored
    // once it is shown again.
    const QSignalBlocker block(cbShowSecond);
    cbShowSecond->setChecked(true);
    cbFullScreen2->setEnabled(true);
  }
  (primary ? rbPrimary : rbSecondary)->setChecked(true);
  // Checking a radio button in code does not emit clicked, so the panel is reloaded by hand for
  // the window that got the picture.
  rbPrimaryChange();
}

void TfLyrics::btnRemoveImgClick() {
  const int index = cbBkgImage->currentIndex();
  if (index <= 0) return;
  // Entry 1 is the first picture, hence index - 1. The list and the box lose the same item, which
  // keeps them in step. The file stays on disk, so a picture from the data folder is listed again
  // at the next start.
  bkgImages_.erase(bkgImages_.begin() + (index - 1));
  {
    const QSignalBlocker block(cbBkgImage);
    cbBkgImage->removeItem(index);
    cbBkgImage->setCurrentIndex(0);
  }
  BkgImage = 0;
  BkgImageFile.clear();
  layBotton->HidePicture();
  pickPaintbox->setEnabled(true);
  layBotton->Repaint();
}

void TfLyrics::btnFont1Click() {
  fontDialog_.Select(layBotton->Font, autoFontSize_);
  // Any result other than 1 leaves both the font and the automatic sizing as they were.
  if (fontDialog_.exec() != 1) return;
  layBotton->Font = fontDialog_.ChosenFont();
  autoFontSize_ = fontDialog_.AutoFontSize();
  LayoutLyrics(true);
}

void TfLyrics::btnFont2Click() {
  if (secondary_ == nullptr) return;
  fontDialog_.Select(secondary_->View().Font, secondary_->AutoFontSize());
  if (fontDialog_.exec() != 1) return;
  // Set before the font, because LayoutLyrics reads this flag from the second window and a layout
  // following the font change should already use the new value.
  secondary_->SetAutoFontSize(fontDialog_.AutoFontSize());
  secondary_->ChangeFont(fontDialog_.ChosenFont());
}

void TfLyrics::cbShowChordsChange() {
  if (TKaraokeView* view = EditsPrimary() ? layBotton : SecondaryView()) view->ShowChords(cbShowChords->isChecked());
}

void TfLyrics::cbShowSecondChange() {
  if (secondary_ == nullptr) return;
  if (!cbShowSecond->isChecked()) {
    secondary_->hide();
    // This may run a second time through the window's hide event. It only sets fixed states, so
    // repeating it changes nothing.
    SecondaryHidden();
    return;
  }
  secondary_->show();
  // Brings over the current texts, so the chord bar does not have to wait for the next chord
  // message.
  secondary_->View().SetChordTexts(layBotton->ChordText(), layBotton->ComingText());
  cbFullScreen2->setEnabled(true);
}

void TfLyrics::SongOpened() {
  CreateLyrics();
  // Its hide event unticks the box and hands the edit panel back to the primary window.
  if (layBotton->LyricsList.empty() && secondary_ != nullptr && secondary_->isVisible()) secondary_->hide();
}

void TfLyrics::SecondaryHidden() {
  {
    const QSignalBlocker block(cbShowSecond);
    cbShowSecond->setChecked(false);
  }
  cbFullScreen2->setEnabled(false);
  // setChecked does not emit clicked, so the handler is called directly to load the primary
  // window's values into the panel.
  rbPrimary->setChecked(true);
  rbPrimaryChange();
}

void TfLyrics::cbFullScreen2Change() {
  if (secondary_ == nullptr) return;
  if (cbFullScreen2->isChecked())
    secondary_->btnFullScreenClick();
  else
    secondary_->btnExitFullScreenClick();
}

// ---- Floating ----

bool TfLyrics::Floating() const { return cbFloating->isChecked(); }

// Goes by where the panel really is and not by cbFloating, since the box already has its new state
// before the widgets are moved.
bool TfLyrics::PanelsHere() const { return layOptions->parentWidget() == this; }

void TfLyrics::MovePanels(QWidget* target) {
  // Without a target or a layout the panels stay where they are. The target's layout must be a
  // QBoxLayout, because the cast below is unchecked.
  if (target == nullptr || target->layout() == nullptr) return;
  auto* column = static_cast<QBoxLayout*>(target == this ? ownLayout_ : target->layout());
  column->addWidget(layOptions);
  column->addWidget(layBotton, 1);
  // Qt hides a widget when it gets a new parent, so both are shown explicitly after the move.
  layOptions->show();
  layBotton->show();
}

void TfLyrics::DockPanels() { MovePanels(host_.LyricsDock()); }

void TfLyrics::cbFloatingChange() {
  if (cbFloating->isChecked()) {
    // The panels move in before the window is shown, so that it does not open empty.
    MovePanels(this);
    host_.EnableLyricsButton(false);
    host_.LeaveLyricsTab();
    show();
    return;
  }
  // FormHide has already docked the panels when it calls this method, so they are moved only if
  // still here.
  if (PanelsHere()) MovePanels(host_.LyricsDock());
  host_.EnableLyricsButton(true);
  layOptions->setFocus();
  // Must come after the panels are docked: the hide event runs FormHide, which then finds them
  // gone and returns instead of calling back into this method.
  hide();
  // The dock may be wider or narrower than the window was, so the lines are broken again for the
  // new width.
  LayoutLyrics(true);
  host_.ShowLyricsTab();
}

void TfLyrics::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TfLyrics::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A spontaneous hide comes from the window system, for instance on minimising. The window still
  // floats then, so the panels must not be docked.
  if (!event->spontaneous()) FormHide();
}

void TfLyrics::FormHide() {
  // With the panels already docked there is nothing to do. Otherwise the user closed the floating
  // window, which is treated like unticking the Floating box.
  if (!PanelsHere()) return;
  {
    const QSignalBlocker block(cbFloating);
    cbFloating->setChecked(false);
  }
  MovePanels(host_.LyricsDock());
  cbFloatingChange();
}

void TfLyrics::FormShow() {
  const bool song = MidiIO != nullptr || engine_.MP3Loaded;
  // During playback the follower reads the lyric positions: the song's opening built the list.
  if (song && !engine_.Playing && layBotton->LyricsList.empty()) CreateLyrics();
  cbShortChords->setEnabled(MidiIO && !MidiIO->Chords.empty() && MidiIO->LyricsNote != kControllerLyrics);
}

void TfLyrics::FormResize() {
  // While canChange is false, a resize keeps the present layout and font size.
  if (canChange) LayoutLyrics(true);
}

void TfLyrics::FormFocusChanged(QWidget* now) {
  // A null widget means that nothing in the application has the focus, as when it is deactivated,
  // and the picker then stays open. It also stays open while the focus moves among its own child
  // widgets.
  if (now != nullptr && now != pickForeground && !pickForeground->isAncestorOf(now)) pickForeground->HidePicker();
}

// ---- Sync and the second window ----

double TfLyrics::LyricsSync() const { return spboxLyricsSync->Value(); }

void TfLyrics::SetLyricsSync(double seconds) { spboxLyricsSync->SetValue(seconds); }

void TfLyrics::AttachSecondary(TfLyrics2* secondary) {
  secondary_ = secondary;
  // The callback reads secondary_ when it paints, not the pointer passed in here, so the second
  // window must have stopped painting before it detaches with nullptr. The pointer is not owned.
  if (secondary_ != nullptr) secondary_->View().SetPainter([this](QPainter& p) { PaintLyrics(secondary_->View(), p); });
  UpdateFontHints();
}

}  // namespace sv
