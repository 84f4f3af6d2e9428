/*
 * Shows and controls one channel of the track list: its SoundFont and preset names, volume, pan,
 * mute, solo and a bar of its notes. Volume and pan edits go straight to the engine, while mute,
 * solo and size clicks go through the owner. Engine changes come back through its event signals,
 * and the owner's reference is kept, so the owner must outlive the row. Values set by the program
 * must not be sent back as if the user had entered them, which is why the setters avoid the
 * signals that the slots listen to.
 */
#include "browser/track_control_frame.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "browser/track_notes.h"
#include "common/file_names.h"
#include "program/engine_events.h"
#include "song/channel_tables.h"
#include "soundfont/sf2_riff.h"
#include "synth/engine.h"

namespace sv {
namespace {

constexpr QRgb kBottomLineColor = 0xFF5F9EA0;
constexpr int kBarMinimum = 10;  // the bar's maximum while playing starts there and grows by it

// Blocking the signals keeps setValue from emitting valueChanged, which would write the value back
// to the engine. The earlier blocking state is restored rather than simply switched off, so a
// caller's own block survives.
void SetQuietly(QSpinBox* box, int value) {
  const bool blocked = box->blockSignals(true);
  box->setValue(value);
  box->blockSignals(blocked);
}

}  // namespace

TTrackControlFrame1::TTrackControlFrame1(TfTrackNotes& owner, int chnl, QWidget* parent)
    : QFrame(parent), chnl(static_cast<uint8_t>(chnl)), owner_(owner) {
  setObjectName(QString("ChnlControlFrame%1").arg(chnl));
  setFixedSize(kWidth, kHeight);
  QFont f = font();
  f.setPointSize(10);
  setFont(f);

  btnChnl = new QPushButton(this);
  btnChnl->setObjectName("btnChnl");
  btnChnl->setGeometry(3, 3, 40, 22);
  laSoundFont = new QLabel(this);
  laSoundFont->setObjectName("laSoundFont");
  laSoundFont->setGeometry(48, 3, 258, 22);
  // Names come from files; plain text keeps characters that look like markup from being rendered
  // as such.
  laSoundFont->setTextFormat(Qt::PlainText);

  laVolume = new QLabel(this);
  laVolume->setGeometry(4, 29, 50, 22);
  cbtVol = new QSpinBox(this);
  cbtVol->setObjectName("cbtVol");
  cbtVol->setRange(0, 127);
  cbtVol->setGeometry(54, 29, 52, 22);
  laPan = new QLabel(this);
  laPan->setGeometry(112, 29, 30, 22);
  cbtPan = new QSpinBox(this);
  cbtPan->setObjectName("cbtPan");
  cbtPan->setRange(-64, 63);
  cbtPan->setGeometry(142, 29, 52, 22);
  btnMute = new QPushButton(this);
  btnMute->setObjectName("btnMute");
  btnMute->setCheckable(true);
  btnMute->setGeometry(200, 29, 52, 22);
  btnSolo = new QPushButton(this);
  btnSolo->setObjectName("btnSolo");
  btnSolo->setCheckable(true);
  btnSolo->setGeometry(254, 29, 52, 22);

  laMidiPreset = new QLabel(this);
  laMidiPreset->setGeometry(4, 54, 80, 22);
  laPreset = new QLabel(this);
  laPreset->setObjectName("laPreset");
  laPreset->setGeometry(86, 54, 220, 22);
  laPreset->setTextFormat(Qt::PlainText);

  pbNumNotes = new QProgressBar(this);
  pbNumNotes->setObjectName("pbNumNotes");
  pbNumNotes->setOrientation(Qt::Vertical);
  pbNumNotes->setTextVisible(false);
  // The bar ends a few pixels above the line that paintEvent draws along the bottom edge.
  pbNumNotes->setGeometry(kWidth - 16, 3, 12, kHeight - 8);
  pbNumNotes->setRange(0, 0);

  connect(btnChnl, &QPushButton::clicked, this, &TTrackControlFrame1::btnChnlClick);
  // The slots use clicked, not toggled: setChecked does not emit clicked, so ShowMute can update
  // the buttons without calling the owner.
  connect(btnMute, &QPushButton::clicked, this, &TTrackControlFrame1::btnMuteClick);
  connect(btnSolo, &QPushButton::clicked, this, &TTrackControlFrame1::btnSoloClick);
  connect(cbtVol, &QSpinBox::valueChanged, this, &TTrackControlFrame1::cbtVolChange);
  connect(cbtPan, &QSpinBox::valueChanged, this, &TTrackControlFrame1::cbtPanChange);
  const TEngineEvents& events = owner.Events();
  // The signal carries a channel number and reaches every row, so each one filters for its own.
  // The member is written this->chnl because the constructor's parameter has the same name.
  connect(&events, &TEngineEvents::muteChanged, this, [this](int c) {
    if (c == this->chnl) ShowMute();
  });
  connect(&events, &TEngineEvents::soundFontChanged, this, [this](int c) {
    if (c != this->chnl) return;
    // The pointer is loaded once, so the null check and the use see the same value; with none
    // loaded the old name stays.
    if (const TSf2Riff* sf = owner_.Engine().SoundFonts.ChnlSF2[this->chnl].load()) SetFilename(sf->FileName);
  });
  RetranslateUi();
  ShowCaption();
  ShowMute();
}

void TTrackControlFrame1::RetranslateUi() {
  //% "Toggle track size"
  btnChnl->setToolTip(qtTrId("TTrackControlFrame1.btnChnl.Hint"));
  //% "Volume"
  laVolume->setText(qtTrId("TTrackControlFrame1.laVolume"));
  //% "Pan"
  laPan->setText(qtTrId("TTrackControlFrame1.laPan"));
  //% "MIDI Preset"
  laMidiPreset->setText(qtTrId("TTrackControlFrame1.laMidiPreset"));
  //% "Mute"
  btnMute->setText(qtTrId("TTrackControlFrame1.btnMute"));
  //% "Solo"
  btnSolo->setText(qtTrId("TTrackControlFrame1.btnSolo"));
  // A progress bar that has not been given a value reports -1, which the cast would turn into
  // 4294967295 notes; it is shown as 0.
  ShowNotesHint(static_cast<uint32_t>(pbNumNotes->value() < 0 ? 0 : pbNumNotes->value()));
}

void TTrackControlFrame1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QFrame::changeEvent(event);
}

void TTrackControlFrame1::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  p.fillRect(0, height() - 2, width(), 2, QColor::fromRgba(kBottomLineColor));
}

void TTrackControlFrame1::ShowNotesHint(uint32_t notes) {
  //% "%d notes"
  pbNumNotes->setToolTip(qtTrId("TTrackControlFrame1.pbNumNotes.Hint").replace("%d", QString::number(notes)));
}

// The total is kept in num_notes because playing reuses the bar for another count, and
// StartStopPlaying needs the total to restore it.
void TTrackControlFrame1::SetNumNotes(uint32_t notes) {
  num_notes = notes;
  pbNumNotes->setRange(0, static_cast<int>(notes));
  pbNumNotes->setValue(static_cast<int>(notes));
  ShowNotesHint(notes);
}

void TTrackControlFrame1::ShowVolumePan(int volume, int pan) {
  SetQuietly(cbtVol, volume);
  SetQuietly(cbtPan, pan);
}

void TTrackControlFrame1::SetPresetName(const QString& name) {
  presetName_ = name;
  laPreset->setText(name);
  ShowCaption();
}

void TTrackControlFrame1::SetFilename(const std::string& fn) {
  const std::string name = FileNameOnly(fn);
  // An empty file name leaves the previous SoundFont name in place.
  if (!name.empty()) soundFontName_ = QString::fromStdString(name);
  ShowCaption();
}

void TTrackControlFrame1::ShowCaption() {
  // Channels count from 0 inside and from 1 on screen: channel 0 reads "- 1" when full and "+ 1"
  // when compact.
  const QString number = QString::number(chnl + 1);
  btnChnl->setText((compact ? "+ " : "- ") + number);
  // A compact row has no room for the preset label: its name joins the SoundFont's.
  laSoundFont->setText(compact ? soundFontName_ + " / " + presetName_ : soundFontName_);
}

void TTrackControlFrame1::SetCompact(bool on) {
  // The flag is set first because ShowCaption chooses its texts by it. The controls are neither
  // hidden nor moved; what lies below the new height is clipped.
  compact = on;
  setFixedHeight(RowHeight());
  ShowCaption();
}

void TTrackControlFrame1::SetMuted(bool muted) { btnMute->setChecked(muted); }
void TTrackControlFrame1::SetSolo(bool solo) { btnSolo->setChecked(solo); }
bool TTrackControlFrame1::Muted() const { return btnMute->isChecked(); }

void TTrackControlFrame1::ShowMute() {
  const TEngine& engine = owner_.Engine();
  SetMuted(engine.ChnlMuted[chnl].load(std::memory_order_relaxed));
  // The engine holds one solo channel number, so with SoloChnl at 3 the button is down only in the
  // row of channel 3.
  SetSolo(engine.SoloChnl.load(std::memory_order_relaxed) == chnl);
}

// Starting empties the bar and gives it the small range 0 to 10; stopping shows it full again at
// the song's total.
void TTrackControlFrame1::StartStopPlaying(bool how) {
  const int notes = static_cast<int>(num_notes);
  pbNumNotes->setRange(0, how ? kBarMinimum : notes);
  pbNumNotes->setValue(how ? 0 : notes);
}

void TTrackControlFrame1::ShowNotesPlaying() {
  const int started = owner_.Engine().notes_started[chnl].load(std::memory_order_relaxed);
  // The maximum must grow before the value is set, since a progress bar ignores values outside its
  // range. From 10, the 11th note raises it to 21, and the 22nd to 32.
  if (started > pbNumNotes->maximum()) pbNumNotes->setMaximum(started + kBarMinimum);
  pbNumNotes->setValue(started);
  ShowNotesHint(static_cast<uint32_t>(started));
}

void TTrackControlFrame1::btnChnlClick() {
  // The row takes its new height before the owner is told that the rows changed.
  SetCompact(!compact);
  owner_.RowsChanged();
}

// A checkable button has already flipped when clicked arrives, so isChecked gives the state the
// user wants.
void TTrackControlFrame1::btnMuteClick() { owner_.RowMuteClick(chnl, btnMute->isChecked()); }
void TTrackControlFrame1::btnSoloClick() { owner_.RowSoloClick(chnl, btnSolo->isChecked()); }

void TTrackControlFrame1::cbtVolChange(int value) { owner_.Engine().SetNoteRowVolume(chnl, value); }

void TTrackControlFrame1::cbtPanChange(int value) { owner_.Engine().SetNoteRowPan(chnl, value); }

}  // namespace sv
