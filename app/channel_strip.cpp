/*
 * Builds and runs the mixer strip of one channel, and at the end keeps the set of strips. A user's
 * action writes to the engine's per-channel values and then tells the host through ArrHasChanged.
 * Mute, preset and SoundFont changes come back as engine events, which a strip shows only while
 * the host has it in place on its channel. TChannelStripSet can hold two strips per channel, one
 * in place and one set aside, and Restore swaps the second back.
 */
#include "app/channel_strip.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <filesystem>
#include <utility>

#include "app/level_scales.h"
#include "app/meter_widgets.h"
#include "program/engine_events.h"
#include "program/program_icons.h"
#include "program/program_state.h"
#include "song/midi_io.h"
#include "synth/engine.h"

namespace sv {

namespace {
// Enough for single values such as a volume or a flag, which need no order relative to other data.
// The preset and SoundFont pointers are loaded and stored with the default, stronger order, so
// that what they point to is also seen as written.
constexpr auto kRelaxed = std::memory_order_relaxed;
}

// Qt takes a single & in a button's text as the mark of a shortcut key. "Bass & Drums" becomes
// "Bass && Drums" and is shown with one &.
QString ButtonText(const std::string& name) { return QString::fromStdString(name).replace("&", "&&"); }

// ch counts from 0. The strip keeps references to the host and its engine, so both must outlive
// it.
TChnlCtrlFrame::TChnlCtrlFrame(int ch, IChannelStripHost& host, QWidget* parent)
    : QFrame(parent), ch_(ch), host_(host), engine_(host.Engine()) {
  setObjectName(QString("ChnlCtrlFrame%1").arg(ch));
  setFixedSize(kWidth, kHeight);
  // In a style sheet selector the :: of a namespace is written as --, hence sv--TChnlCtrlFrame.
  setStyleSheet("sv--TChnlCtrlFrame { background: #1f3b3b; border: 1px solid #2f5f5f; border-radius: 6px; }");

  // Shown from 1 with two digits: channel 0 reads "Ch 01", channel 9 "Ch 10".
  txtChannel = new QLabel(QString::asprintf("Ch %.2d", ch + 1), this);
  txtChannel->setObjectName("txtChannel");
  txtChannel->setGeometry(4, 3, 88, 16);
  txtChannel->setAlignment(Qt::AlignCenter);
  txtChannel->setStyleSheet(QString("color: %1; font-weight: bold;").arg(kGold.name()));

  btnSoundFont = new QPushButton(this);
  btnSoundFont->setObjectName("btnSoundFont");
  btnSoundFont->setGeometry(3, 21, 90, 32);
  laSoundFont = new QLabel(btnSoundFont);  // the file name word-wrapped on the button
  laSoundFont->setObjectName("laSoundFont");
  laSoundFont->setTextFormat(Qt::PlainText);
  laSoundFont->setWordWrap(true);
  laSoundFont->setAlignment(Qt::AlignCenter);
  // The label covers the button, which cannot wrap text itself; clicks have to fall through to the
  // button below.
  laSoundFont->setAttribute(Qt::WA_TransparentForMouseEvents);
  laSoundFont->setGeometry(2, 1, 86, 30);
  QFont small = font();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  laSoundFont->setFont(small);

  btnPreset = new QPushButton(this);
  btnPreset->setObjectName("btnPreset");
  btnPreset->setGeometry(3, 56, 90, 24);
  btnPreset->setFont(small);

  laVolume = new QLabel("1.00", this);
  laVolume->setObjectName("laVolume");
  laVolume->setGeometry(0, 84, kWidth, 18);
  laVolume->setAlignment(Qt::AlignCenter);
  laVolume->setFont(small);

  rVolLeftLED = new TLedMeter(5.8, 4.8, this);
  rVolLeftLED->setGeometry(6, 107, 18, 199);
  rVolRightLED = new TLedMeter(5.8, 4.8, this);
  rVolRightLED->setGeometry(75, 107, 18, 199);
  im_LinScale = new TVolumeFader(this);
  im_LinScale->setObjectName("im_LinScale");
  im_LinScale->move(23, 107);

  cbMute = new QCheckBox("M", this);
  cbMute->setObjectName("cbMute");
  cbMute->setGeometry(8, 312, 40, 20);
  cbSolo = new QCheckBox("S", this);
  cbSolo->setObjectName("cbSolo");
  cbSolo->setGeometry(52, 312, 40, 20);
  cbLoudness = new QCheckBox(this);
  cbLoudness->setObjectName("cbLoudness");
  QFont tiny = font();
  tiny.setPointSizeF(tiny.pointSizeF() * 0.7);
  // "Loudness" and its amount share the row within the margins of the buttons above and below;
  // the box's text sits close to its mark.
  constexpr int kRowLeft = 3, kRowWidth = 90, kAmountWidth = 31, kGap = 2;
  // The box takes 90 - 31 - 2 = 57 pixels from 3 to 60, and the chooser starts at 3 + 90 - 31 = 62
  // and ends at 93, in line with the buttons.
  cbLoudness->setGeometry(kRowLeft, 336, kRowWidth - kAmountWidth - kGap, 22);
  cbLoudness->setFont(tiny);
  cbLoudness->setStyleSheet("QCheckBox { spacing: 1px; }");
  popLoudness = new QComboBox(this);
  popLoudness->setObjectName("popLoudness");
  popLoudness->setGeometry(kRowLeft + kRowWidth - kAmountWidth, 336, kAmountWidth, 22);
  popLoudness->setFont(tiny);
  popLoudness->setStyleSheet("QComboBox { padding-left: 3px; } QComboBox::drop-down { width: 10px; }");
  for (const char* item : kLoudnessItems) popLoudness->addItem(item);
  // The chooser is narrower than its texts: its list is as wide as they need, not cut to "...".
  popLoudness->view()->setMinimumWidth(popLoudness->view()->sizeHintForColumn(0) + 2 * popLoudness->view()->frameWidth());
  // Matches the unchecked box; SetLoudnessDisplay enables the chooser once the loudness is above
  // 0.
  popLoudness->setEnabled(false);
  btnFX = new QPushButton(this);
  btnFX->setObjectName("btnFX");
  btnFX->setGeometry(3, 362, 90, 24);
  btnPan0 = new QPushButton("Pan: 0", this);
  btnPan0->setObjectName("btnPan0");
  btnPan0->setGeometry(3, 388, 90, 22);
  btnPan0->setFont(small);
  tbPan = new QSlider(Qt::Horizontal, this);
  tbPan->setObjectName("tbPan");
  // The range also fits the int8_t in which the engine keeps the pan.
  tbPan->setRange(-50, 50);
  tbPan->setGeometry(6, 412, 84, 20);

  connect(im_LinScale, &TVolumeFader::pressedAt, this, &TChnlCtrlFrame::FaderAt);
  connect(im_LinScale, &TVolumeFader::movedTo, this, &TChnlCtrlFrame::FaderAt);
  connect(im_LinScale, &TVolumeFader::released, this, &TChnlCtrlFrame::FaderReleased);
  // The boxes and the chooser use clicked and activated, which code does not raise by setting
  // them, so showing an engine state does not write it back. The pan slider below uses
  // valueChanged, which does fire for changes from code.
  connect(cbMute, &QCheckBox::clicked, this, &TChnlCtrlFrame::cbMuteChange);
  connect(cbSolo, &QCheckBox::clicked, this, &TChnlCtrlFrame::cbSoloChange);
  connect(cbLoudness, &QCheckBox::clicked, this, &TChnlCtrlFrame::LoudnessChange);
  connect(popLoudness, &QComboBox::activated, this, &TChnlCtrlFrame::LoudnessChange);
  connect(tbPan, &QSlider::valueChanged, this, &TChnlCtrlFrame::tbPanChange);
  connect(btnPan0, &QPushButton::clicked, this, [this] { SetPanValue(0); });
  connect(btnSoundFont, &QPushButton::clicked, this, [this] { emit soundFontClicked(ch_); });
  connect(btnPreset, &QPushButton::clicked, this, [this] { emit presetClicked(ch_); });
  connect(btnFX, &QPushButton::clicked, this, [this] { emit effectsClicked(ch_); });
  const TEngineEvents& events = host.Events();
  connect(&events, &TEngineEvents::muteChanged, this, [this](int c) {
    if (c == ch_ && InPlace()) ShowMute();
  });
  connect(&events, &TEngineEvents::presetChanged, this, [this](int c) {
    if (c == ch_ && InPlace()) ShowPresetName(engine_.SoundFonts.ChnlPresets[ch_].load());
  });
  connect(&events, &TEngineEvents::soundFontChanged, this, [this](int c) {
    if (c != ch_ || !InPlace()) return;
    if (const TSf2Riff* sf = engine_.SoundFonts.ChnlSF2[ch_].load()) ShowSoundFontName(sf->FileName);
  });

  engine_.ChnlStrips[ch].Present.store(true, kRelaxed);
  engine_.ChnlStrips[ch].VSTEffsenabled.store(true, kRelaxed);
  RetranslateUi();
  // The scale goes first because SetVolumeValue reads VolScale. It puts the engine's old volume on
  // the fader, and the next line then sets the channel to 1, so creating a strip resets the volume
  // in the engine too.
  SetVolumeScale(VolumeDbScale ? 1 : 0);
  SetVolumeValue(1);
  // Called without the InPlace test, since the host cannot hold the strip while it is still being
  // built.
  ShowMute();
}

void TChnlCtrlFrame::RetranslateUi() {
  //% "Loudness"
  cbLoudness->setText(qtTrId("TChnlCtrlFrame.cbLoudness"));
  //% "\"Loudness\" acts as a smoothing function for sound peaks"
  cbLoudness->setToolTip(qtTrId("TChnlCtrlFrame.cbLoudness.Hint"));
  //% "Effects"
  btnFX->setText(qtTrId("TChnlCtrlFrame.btnFX"));
}

void TChnlCtrlFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QFrame::changeEvent(event);
}

// The height becomes a volume in the current scale, and SetVolumeValue places the knob again from
// that volume. Only this path, the user's, reports a change to the host.
void TChnlCtrlFrame::FaderAt(int y) {
  SetVolumeValue(FaderVolumeAt(y, VolScale != 0));
  im_LinScale->SetGlow(true);
  host_.ArrHasChanged();
}

void TChnlCtrlFrame::FaderReleased() { im_LinScale->SetGlow(false); }

// The one place that writes the volume: engine, text, knob and signal are updated together. The
// signal carries the given value limited to 0..2, so 2.5 is announced as 2. The host is not told
// of a change.
void TChnlCtrlFrame::SetVolumeValue(float v) {
  const TFaderPosition p = FaderPositionOf(v, VolScale != 0);
  engine_.cVolume[ch_].store(p.Volume, kRelaxed);
  laVolume->setText(QString::fromStdString(FaderText(p, VolScale != 0)));
  im_LinScale->SetKnobY(p.Y);
  emit volumeSet(ch_, std::clamp(v, 0.0f, 2.0f));
}

float TChnlCtrlFrame::Volume() const { return engine_.cVolume[ch_].load(kRelaxed); }

// 0 is the linear scale, anything else dB. Setting the same volume again redraws the knob and the
// text in the new scale, and also emits volumeSet.
void TChnlCtrlFrame::SetVolumeScale(int scale) {
  VolScale = scale;
  im_LinScale->SetDbScale(scale != 0);
  SetVolumeValue(Volume());
}

void TChnlCtrlFrame::SetPanValue(int pan) {
  tbPan->setValue(pan);
  // setValue raises valueChanged only when the value differs, so the handler is called directly to
  // bring the engine and the button in line in any case. It reads the slider back because that
  // limits the range: 80 becomes 50.
  tbPanChange(tbPan->value());
}

int TChnlCtrlFrame::Pan() const { return engine_.cPan[ch_].load(kRelaxed); }

void TChnlCtrlFrame::tbPanChange(int value) {
  engine_.cPan[ch_].store(static_cast<int8_t>(value), kRelaxed);
  engine_.SetChannelPanValue(ch_, static_cast<int8_t>(value));
  btnPan0->setText(QString::fromStdString(PanText(value)));
  host_.ArrHasChanged();
}

// Puts the meters to 0 at once, without the gradual fall of FadeLevels.
void TChnlCtrlFrame::ResetVolumes() {
  NewVolLevel_L = NewVolLevel_R = 0;
  rVolLeftLED->SetLevel(0);
  rVolRightLED->SetLevel(0);
  rVolLeftLED->ResetHolds(1);
  rVolRightLED->ResetHolds(1);
}

void TChnlCtrlFrame::ShowLevels(float left, float right) {
  NewVolLevel_L = left;
  NewVolLevel_R = right;
  // The fade step comes before the new levels, so it works on what the previous call left.
  rVolLeftLED->FadeStep();
  rVolRightLED->FadeStep();
  rVolLeftLED->SetLevel(left);
  rVolRightLED->SetLevel(right);
}

void TChnlCtrlFrame::FadeLevels() {
  rVolLeftLED->FadeStep();
  rVolRightLED->FadeStep();
}

// Display only: the check mark and the darkened meters change, the engine does not. cbMuteChange
// is the way to the engine.
void TChnlCtrlFrame::SetMuted(bool muted) {
  cbMute->setChecked(muted);
  rVolLeftLED->SetDark(muted);
  rVolRightLED->SetDark(muted);
}

void TChnlCtrlFrame::SetSolo(bool solo) { cbSolo->setChecked(solo); }
bool TChnlCtrlFrame::Muted() const { return cbMute->isChecked(); }
bool TChnlCtrlFrame::Solo() const { return cbSolo->isChecked(); }

// True while the host names this very strip for the channel, not just one with the same number.
bool TChnlCtrlFrame::InPlace() const { return host_.Strip(ch_) == this; }

void TChnlCtrlFrame::ShowMute() {
  SetMuted(engine_.ChnlMuted[ch_].load(kRelaxed));
  // The engine keeps a single solo channel number, so no more than one strip shows as solo.
  SetSolo(engine_.SoloChnl.load(kRelaxed) == ch_);
}

// The strips, the note-strip rows and the overview follow the engine's change.
void TChnlCtrlFrame::cbMuteChange() {
  engine_.SetMute(ch_, cbMute->isChecked());
  host_.ArrHasChanged();
}

void TChnlCtrlFrame::cbSoloChange() {
  // The wanted state goes along with the channel, so checking and unchecking take the same path.
  engine_.SetSolo(ch_, cbSolo->isChecked(), StripChannels(host_), MuteChnl4);
  host_.ArrHasChanged();
}

void TChnlCtrlFrame::LoudnessChange() {
  const float amount = LoudnessItemAmount(popLoudness->currentIndex());
  // The sign carries on or off and the size keeps the chosen amount: an item worth 2 gives 2 when
  // checked and -2 when not.
  SetLoudness(cbLoudness->isChecked() ? amount : -amount);
}

void TChnlCtrlFrame::SetLoudness(float loudness) {
  engine_.SetLoudness(ch_, loudness);
  SetLoudnessDisplay(loudness);
  host_.ArrHasChanged();
}

// Zero and negative values show the box unchecked and the chooser disabled. No signal leads back
// to LoudnessChange from here.
void TChnlCtrlFrame::SetLoudnessDisplay(float loudness) {
  cbLoudness->setChecked(loudness > 0);
  popLoudness->setEnabled(loudness > 0);
  popLoudness->setCurrentIndex(LoudnessItemIndex(loudness));
}

void TChnlCtrlFrame::ShowPresetName(RPresetDataPtr preset) {
  const QString name = preset != nullptr ? QString::fromStdString(preset->PresetName) : QString("N/A");
  // Long names are cut with an ellipsis; the hint shows the whole name.
  const QString shown = btnPreset->fontMetrics().elidedText(name, Qt::ElideRight, btnPreset->width() - 8);
  btnPreset->setToolTip(name);
  // The & is doubled only after the cut: doubled earlier, it would count twice in the width and a
  // pair could be split. The signal gets the full name without doubling.
  SetPresetText(QString(shown).replace("&", "&&"), name);
}

void TChnlCtrlFrame::ShowPresetNotFound() {
  //% "Not found"
  const QString text = qtTrId("TfSVMainWin2.PresetNotFound");
  SetPresetText(text, text);
}

// The button gets the text made to fit, listeners of presetShown the plain name.
void TChnlCtrlFrame::SetPresetText(const QString& shown, const QString& name) {
  btnPreset->setText(shown);
  emit presetShown(ch_, name);
}

QPoint TChnlCtrlFrame::PresetPopupPos() const { return mapToGlobal(QPoint(0, btnPreset->geometry().bottom())); }
QPoint TChnlCtrlFrame::SoundFontPopupPos() const {
  return btnSoundFont->mapToGlobal(QPoint(0, btnSoundFont->height()));
}

void TChnlCtrlFrame::ShowSoundFontName(const std::string& path) {
  // Only the last part of the path is shown: "banks/piano.sf2" gives "piano.sf2".
  laSoundFont->setText(QString::fromStdString(std::filesystem::path(path).filename().string()));
}

// selRow is a row in the channel's list of program changes. There are three paths: live mode
// leaves a request for the engine, a row without an entry changes just the current preset, and a
// row with an entry changes the song's list and, if it is the current row, the sounding preset
// too.
void TChnlCtrlFrame::ChangePreset(RPresetDataPtr selP, int selRow) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  if (selP == nullptr) return;
  const int current = LiveMode ? 0 : fonts.ChnlProgIndex[ch_].load(kRelaxed);
  // A change to a row already passed leaves the button alone: with row 3 current, an edit of row 1
  // is not shown.
  if (selRow >= current) ShowPresetName(selP);
  if (LiveMode) {
    // Bank and preset are packed into one value so that a reader never sees the new bank with the
    // old preset.
    fonts.PendingPresets[ch_].store(
        PackPendingPreset(static_cast<uint8_t>(selP->Bank), static_cast<uint8_t>(selP->Preset)));
    return;
  }
  // A channel with notes and no program change has no list entry: only its current preset changes.
  if (!MidiIO || MidiIO->ChnlProgs[ch_].empty() || selRow >= static_cast<int>(MidiIO->ChnlProgs[ch_].size())) {
    if (fonts.ChnlPresets[ch_].load() == selP) return;
    host_.ArrHasChanged();
    // Stored before the notification, because the strip's handler reads the preset back from the
    // engine to show its name.
    fonts.ChnlPresets[ch_].store(selP);
    engine_.NotifyPresetChanged(ch_);
    return;
  }
  TArrProg& entry = MidiIO->ChnlProgs[ch_][static_cast<size_t>(selRow)];
  // An entry without a preset takes the channel's current one, so the comparison below can tell
  // whether the choice changes anything.
  if (entry.P == nullptr) entry.P = fonts.ChnlPresets[ch_].load();
  if (entry.P == selP) return;
  // Reported only now, so choosing the same preset again does not count as a change.
  host_.ArrHasChanged();
  const bool isCurrent = selRow == current;
  // Pause for the change, and resume only a pause of our own: a user's pause stays.
  ownPause_ = isCurrent && engine_.Playing && !engine_.Paused;
  // PlayPauseExecute is used both to pause and to resume, so it must run here only when the song
  // is really playing.
  if (ownPause_) host_.PlayPauseExecute();
  entry.Bank = static_cast<uint8_t>(selP->Bank);
  entry.Prst = static_cast<uint8_t>(selP->Preset);
  // Looked up again by bank and number for this channel, so the entry holds the preset the lookup
  // gives and not necessarily selP itself.
  entry.P = LookupChannelPreset(engine_.SoundFonts, static_cast<uint8_t>(ch_), entry.Bank, entry.Prst, true);
  if (isCurrent) {
    fonts.ChnlPresets[ch_].store(entry.P);
    engine_.NotifyPresetChanged(ch_);
  }
  // Paused is tested again: if playing has already resumed, another call would pause it.
  if (ownPause_ && engine_.Paused) host_.PlayPauseExecute();
  ownPause_ = false;
}

// Does not delete a strip already in the slot; Free or SetAside has to come first. A channel out
// of range is ignored, as in the other methods of the set.
void TChannelStripSet::Put(int ch, TChnlCtrlFrame* strip) {
  if (Valid(ch)) chnlCtrls_[static_cast<size_t>(ch)] = strip;
}

void TChannelStripSet::Free(int ch) {
  // An empty slot gives a null pointer, and deleting that does nothing.
  if (Valid(ch)) delete chnlCtrls_[static_cast<size_t>(ch)].data();
}

void TChannelStripSet::SetAside(int ch) {
  if (!Valid(ch)) return;
  savedChnlCtrls_[static_cast<size_t>(ch)] = chnlCtrls_[static_cast<size_t>(ch)];
  chnlCtrls_[static_cast<size_t>(ch)] = nullptr;
}

void TChannelStripSet::Restore(int ch) {
  if (!Valid(ch)) return;
  Free(ch);
  chnlCtrls_[static_cast<size_t>(ch)] = std::exchange(savedChnlCtrls_[static_cast<size_t>(ch)], nullptr);
}

}  // namespace sv
