/*
 * Runs the window that edits one channel, bound by ShowForChannel to that channel's strip. Volume,
 * pan and loudness set by the user go to the strip; the strip's volumeSet signal comes back to
 * SetVolumeValue, which moves the fader here. Pitch takes another path: SetPitchValue writes it to
 * the strip and the engine itself, and UserPitch adds the report that the arrangement changed. The
 * setters work on chnl_, so the channel has to be bound before they are called. While the window
 * is visible a timer has the controller grid read the channel tables again.
 */
#include "app/chnl_effects_form.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/channel_strip.h"
#include "app/effects_frame.h"
#include "app/level_scales.h"
#include "app/main_window.h"
#include "app/meter_widgets.h"
#include "app/pitch_slider.h"
#include "common/common_names.h"
#include "program/program_icons.h"
#include "program/program_state.h"
#include "program/transport_actions.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "synth/engine.h"

namespace sv {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr int kMaxPitch = 12;
constexpr int kPitchTop = 13, kPitchBottom = 183;  // a press counts between these

// A panel's heading in capitals. The font's ascent ends below the marks over capitals such as "Ö"
// or "É": the label is as tall as their ink, the same in every language.
QLabel* Heading(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setAlignment(Qt::AlignCenter);
  const QFontMetrics fm = l->fontMetrics();
  const QRect ink = fm.tightBoundingRect(QString::fromUtf8("ÄÖÜÂÊÎÔÛÁÉÍÓÚÀÈÌÒÙÇÑ"));
  // ink.top() is negative above the baseline and ink.bottom() is inclusive, hence the sign and the
  // +1. With an ascent of 12 and ink reaching 15 above the baseline, beyond is 3 and the label
  // becomes 6 taller than the font; the 0 keeps it from getting smaller than the font when the ink
  // fits.
  const int beyond = std::max({0, -ink.top() - fm.ascent(), ink.bottom() + 1 - fm.descent()});
  l->setMinimumHeight(fm.height() + 2 * beyond);  // centred: as much room below as above
  return l;
}

}  // namespace

// The channel's controllers in the order they first appear in the song: number, name, first value.
class TCCGridModel : public QAbstractTableModel {
 public:
  explicit TCCGridModel(QObject* parent) : QAbstractTableModel(parent) {}

  // The model keeps only the channel number and reads the channel tables on each call, so a reset
  // is enough to make the view ask again for rows and values. A reset also clears the view's
  // selection.
  void Bind(int channel) {
    beginResetModel();
    channel_ = channel;
    endResetModel();
  }
  // The row count is read again: live mode adds controllers.
  void Refresh() { Bind(channel_); }

  int rowCount(const QModelIndex& parent) const override {
    // A valid parent means a cell's children, which a flat table does not have. An unbound channel
    // gives an empty grid, and the cap keeps the rows within the number of tabled controllers.
    if (parent.isValid() || !IsMidiChannel(channel_)) return 0;
    return std::min<int>(ChnlCCCount[channel_], kTabledControllers);
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !IsMidiChannel(channel_)) return {};
    const TChnlCCValues& values = ChnlCCValues[channel_];
    // The table is indexed by controller number while rows follow Order, so the row is found by
    // search: if entry 7 has Order 0, row 0 shows 7, its name and its value. A row that no entry
    // claims stays blank.
    for (int i = 0; i < kTabledControllers; ++i) {
      if (values[i].Order != index.row()) continue;
      if (index.column() == 0) return i;
      if (index.column() == 1) return QString::fromLatin1(CCNames[i]);
      return values[i].Value;
    }
    return {};
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    //% "CC#"
    if (section == 0) return qtTrId("TChnlEffectsForm.colCC");
    //% "Name"
    if (section == 1) return qtTrId("TChnlEffectsForm.colName");
    //% "Value"
    return qtTrId("TChnlEffectsForm.colValue");
  }

 private:
  // No channel yet: rowCount gives 0 and data gives nothing until Bind is called.
  int channel_ = -1;
};

TChnlEffectsForm::TChnlEffectsForm(TfSVMainWin2& main, IEffectsPanelHost& panelHost, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      main_(main),
      engine_(main.Engine()) {
  setObjectName("ChnlEffectsForm");
  setFixedSize(1270, 376);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(6);
  FrameEffects = new TFrameEffects(panelHost, false, this);
  row->addWidget(FrameEffects, 0, Qt::AlignTop);
  auto* right = new QVBoxLayout();
  auto* controls = new QHBoxLayout();
  controls->setSpacing(6);
  controls->addWidget(BuildPitch());
  controls->addWidget(BuildVolume());
  controls->addWidget(BuildControllers(), 1);
  right->addLayout(controls, 1);
  right->addWidget(BuildTransport());
  row->addLayout(right, 1);

  // Only set up here; showEvent starts it and hideEvent stops it, so a hidden window does not
  // refresh its grid.
  CC_Timer = new QTimer(this);
  CC_Timer->setObjectName("CC_Timer");
  CC_Timer->setInterval(250);
  connect(CC_Timer, &QTimer::timeout, this, &TChnlEffectsForm::CCTimer);
  // Has to follow the builders: they create the labels and buttons without their translated texts,
  // and this call uses those pointers.
  RetranslateUi();
}

TChnlEffectsForm::~TChnlEffectsForm() = default;

QWidget* TChnlEffectsForm::BuildPitch() {
  auto* pa = new QFrame(this);
  pa->setObjectName("paPitch");
  pa->setFrameShape(QFrame::StyledPanel);
  pa->setFixedWidth(76);
  auto* v = new QVBoxLayout(pa);
  v->setContentsMargins(4, 4, 4, 4);
  v->setSpacing(3);
  laPITCH_ = Heading(pa, "laPITCH");
  laPitchVal = new QLabel("0", pa);
  laPitchVal->setObjectName("laPitchVal");
  laPitchVal->setAlignment(Qt::AlignCenter);
  laPitchVal->setStyleSheet(QString("color: %1; font-weight: bold;").arg(kGold.name()));
  btnIncPitch = new QToolButton(pa);
  btnIncPitch->setObjectName("btnIncPitch");
  btnIncPitch->setArrowType(Qt::UpArrow);
  imPitchLevel = new TPitchSlider(pa);
  imPitchLevel->setObjectName("imPitchLevel");
  btnDecPitch = new QToolButton(pa);
  btnDecPitch->setObjectName("btnDecPitch");
  btnDecPitch->setArrowType(Qt::DownArrow);
  btnResetPitch = new QPushButton(pa);
  btnResetPitch->setObjectName("btnResetPitch");
  v->addWidget(laPITCH_);
  v->addWidget(laPitchVal);
  v->addWidget(btnIncPitch, 0, Qt::AlignHCenter);
  v->addWidget(imPitchLevel, 0, Qt::AlignHCenter);
  v->addWidget(btnDecPitch, 0, Qt::AlignHCenter);
  v->addWidget(btnResetPitch);
  v->addStretch();

  connect(imPitchLevel, &TPitchSlider::pressedAt, this, &TChnlEffectsForm::PitchPressed);
  connect(imPitchLevel, &TPitchSlider::movedTo, this, &TChnlEffectsForm::PitchMoved);
  connect(imPitchLevel, &TPitchSlider::releasedOrLeft, this, &TChnlEffectsForm::PitchReleased);
  connect(btnIncPitch, &QToolButton::clicked, this, [this] {
    // The limit is tested before the step: at 11 a click gives 12, at 12 it does nothing.
    if (Strip() != nullptr && Strip()->cPitch < kMaxPitch) UserPitch(Strip()->cPitch + 1);
  });
  connect(btnDecPitch, &QToolButton::clicked, this, [this] {
    // The mirror of the upper limit: -11 still steps to -12, and -12 stays.
    if (Strip() != nullptr && Strip()->cPitch >= -kMaxPitch + 1) UserPitch(Strip()->cPitch - 1);
  });
  connect(btnResetPitch, &QPushButton::clicked, this, [this] { UserPitch(0); });
  return pa;
}

QWidget* TChnlEffectsForm::BuildVolume() {
  auto* pa = new QFrame(this);
  pa->setObjectName("paVolume");
  pa->setFrameShape(QFrame::StyledPanel);
  pa->setFixedWidth(112);
  auto* v = new QVBoxLayout(pa);
  v->setContentsMargins(4, 4, 4, 4);
  v->setSpacing(3);
  laVOLUME_ = Heading(pa, "laVOLUME");
  laVolume = new QLabel("1.00", pa);
  laVolume->setObjectName("laVolume");
  laVolume->setAlignment(Qt::AlignCenter);
  QFont small = laVolume->font();
  small.setPixelSize(10);
  laVolume->setFont(small);
  im_LinScale = new TVolumeFader(pa);
  im_LinScale->setObjectName("im_LinScale");
  auto* loud = new QVBoxLayout();
  loud->setSpacing(2);
  cbLoudness = new QCheckBox(pa);
  cbLoudness->setObjectName("cbLoudness");
  cbLoudness->setFont(small);
  popLoudness = new QComboBox(pa);
  popLoudness->setObjectName("popLoudness");
  popLoudness->setFont(small);
  // The items are added in the order of kLoudnessItems, because popLoudnessChange and showEvent
  // convert between amount and item by index.
  for (const char* item : kLoudnessItems) popLoudness->addItem(item);
  popLoudness->setEnabled(false);
  loud->addWidget(cbLoudness);
  loud->addWidget(popLoudness, 0, Qt::AlignHCenter);
  tbPan = new QSlider(Qt::Horizontal, pa);
  tbPan->setObjectName("tbPan");
  tbPan->setRange(-50, 50);
  v->addWidget(laVOLUME_);
  v->addWidget(laVolume);
  v->addWidget(im_LinScale, 0, Qt::AlignHCenter);
  v->addLayout(loud);
  v->addWidget(tbPan);
  v->addStretch();

  // The fader acts through the strip, which has the same geometry: the same y, the same volume.
  connect(im_LinScale, &TVolumeFader::pressedAt, this, [this](int y) {
    // The knob is not moved here. The strip takes the position, and its volumeSet signal,
    // connected in ShowForChannel, brings the resulting volume back to SetVolumeValue.
    if (TChnlCtrlFrame* strip = Strip()) strip->FaderAt(y);
    im_LinScale->SetGlow(true);
  });
  connect(im_LinScale, &TVolumeFader::movedTo, this, [this](int y) {
    if (TChnlCtrlFrame* strip = Strip()) strip->FaderAt(y);
  });
  connect(im_LinScale, &TVolumeFader::released, this, [this] {
    if (TChnlCtrlFrame* strip = Strip()) strip->FaderReleased();
    im_LinScale->SetGlow(false);
  });
  // clicked and activated are not emitted by setChecked or setCurrentIndex, so showEvent can fill
  // these two controls without running their handlers. The pan slider's valueChanged is emitted by
  // setValue as well, which is why showEvent blocks it.
  connect(cbLoudness, &QCheckBox::clicked, this, &TChnlEffectsForm::cbLoudnessChange);
  connect(popLoudness, &QComboBox::activated, this, &TChnlEffectsForm::popLoudnessChange);
  connect(tbPan, &QSlider::valueChanged, this, &TChnlEffectsForm::tbPanChange);
  return pa;
}

QWidget* TChnlEffectsForm::BuildControllers() {
  auto* r = new QFrame(this);
  r->setObjectName("rCCs");
  auto* v = new QVBoxLayout(r);
  v->setContentsMargins(0, 0, 0, 0);
  ccModel_ = new TCCGridModel(this);
  gridMidiCtrls = new QTableView(r);
  gridMidiCtrls->setObjectName("gridMidiCtrls");
  // The model goes in before the columns are sized: without it the header has no sections to which
  // a width or resize mode could apply.
  gridMidiCtrls->setModel(ccModel_);
  gridMidiCtrls->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridMidiCtrls->setSelectionMode(QAbstractItemView::SingleSelection);
  gridMidiCtrls->verticalHeader()->hide();
  gridMidiCtrls->verticalHeader()->setDefaultSectionSize(20);
  gridMidiCtrls->horizontalHeader()->setStretchLastSection(false);
  QFont small = gridMidiCtrls->font();
  small.setPixelSize(11);
  gridMidiCtrls->setFont(small);
  gridMidiCtrls->horizontalHeader()->setFont(small);
  gridMidiCtrls->setColumnWidth(0, 34);
  // The name column takes the width left over by the fixed number and value columns; stretching
  // the last section is turned off above so that the value column keeps its 40 pixels.
  gridMidiCtrls->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  gridMidiCtrls->setColumnWidth(2, 40);
  v->addWidget(gridMidiCtrls);
  return r;
}

QWidget* TChnlEffectsForm::BuildTransport() {
  auto* bar = new QWidget(this);
  bar->setObjectName("layTransport");
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(3);
  using C = TTransportCommand;
  const std::pair<C, const char*> buttons[] = {{C::Previous, "btnBackToStart"}, {C::Rewind, "btnFastBack"},
                                               {C::Play, "btnPlay"},           {C::Stop, "btnStop"},
                                               {C::Pause, "btnPause"},         {C::FastForward, "btnFastForw"},
                                               {C::Next, "btnNextSong"}};
  for (auto [command, name] : buttons) {
    // The main window's transport actions supply the buttons, so no handlers are connected here;
    // the form only sizes and places them.
    QToolButton* b = main_.TransportActions().Button(command, name, bar);
    b->setMinimumSize(32, 28);
    h->addWidget(b);
  }
  h->addStretch();
  btnClose = new QPushButton(bar);
  btnClose->setObjectName("btnClose");
  h->addWidget(btnClose);
  // accept() hides the dialog and emits finished, on which ShowForChannel's handler stores the VST
  // list's states. A plain hide() would skip that.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  return bar;
}

void TChnlEffectsForm::RetranslateUi() {
  //% "PITCH"
  laPITCH_->setText(qtTrId("TChnlEffectsForm.laPITCH"));
  //% "Reset"
  btnResetPitch->setText(qtTrId("TChnlEffectsForm.btnResetPitch"));
  //% "VOLUME"
  laVOLUME_->setText(qtTrId("TChnlEffectsForm.laVOLUME"));
  //% "Loudness"
  cbLoudness->setText(qtTrId("TChnlCtrlFrame.cbLoudness"));
  //% "\"Loudness\" acts as a smoothing function for sound peaks"
  cbLoudness->setToolTip(qtTrId("TChnlCtrlFrame.cbLoudness.Hint"));
  //% "Close (ESC)"
  btnClose->setText(qtTrId("TChnlEffectsForm.btnClose"));
  // The constructor calls this before a channel is bound, when there is no number to show.
  // Channels count from 0 inside and from 1 in the title: chnl_ 0 reads as 1.
  if (chnl_ >= 0) {
    //% "Effects for MIDI channel"
    setWindowTitle(qtTrId("idCaption") + " " + QString::number(chnl_ + 1));
  }
}

void TChnlEffectsForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

// Looked up at each use instead of being kept, because a strip can be deleted or replaced while
// this window lives on. The result is null for an unbound channel or one without a strip, so
// callers test it.
TChnlCtrlFrame* TChnlEffectsForm::Strip() const { return main_.ChannelStrips()[chnl_]; }

// Copies the strip's state into the window and then shows it. It returns while the window is still
// open, so the VST states go back to the strip later, through the finished signal. A channel
// without a strip leaves the window as it was.
void TChnlEffectsForm::ShowForChannel(int ch) {
  TChnlCtrlFrame* strip = main_.ChannelStrips()[ch];
  if (strip == nullptr) return;
  FrameEffects->SetAllValues(ch);
  // Set before the two setters below: both find the channel and its strip through chnl_ and would
  // otherwise act on the channel shown last.
  chnl_ = ch;
  SetPitchValue(strip->cPitch);
  SetVolumeValue(strip->Volume());
  ccModel_->Bind(ch);
  FrameEffects->SetVstExpanded(strip->VSTEffsexpanded);
  FrameEffects->SetVstChecked(engine_.ChnlStrips[ch].VSTEffsenabled.load(kRelaxed));
  // Drops the connection of the previous showing. Without this, reopening on the same strip would
  // call SetVolumeValue twice per change, and an earlier strip would stay connected.
  disconnect(stripVolume_);
  stripVolume_ = connect(strip, &TChnlCtrlFrame::volumeSet, this, [this](int c, float v) {
    if (c == chnl_) SetVolumeValue(v);
  });
  // The strip is the context object, so if it is deleted while the window is open the connection
  // goes with it and the captured pointer is not used. Single-shot, because each showing makes its
  // own connection with its own ch.
  connect(
      this, &QDialog::finished, strip,
      [this, strip, ch] {
        strip->VSTEffsexpanded = FrameEffects->VstExpanded();
        engine_.ChnlStrips[ch].VSTEffsenabled.store(FrameEffects->VstChecked(), kRelaxed);
      },
      Qt::SingleShotConnection);
  // Modality has to be set before show(); changing it on a visible window has no effect until it
  // is hidden and shown again.
  setModal(true);
  show();
  raise();
  activateWindow();
}

void TChnlEffectsForm::ShowVstChain() {
  if (IsMidiChannel(chnl_)) FrameEffects->SetChnlVSTs();
}

bool TChnlEffectsForm::PitchActive() const {
  if (!MidiIO || !IsMidiChannel(chnl_)) return false;
  // Channels count from 0 here. kDrumChannel is ruled out regardless of the song, 10 and 8 only
  // when the song's flags say they play drums: with Ch8PlaysDrums false, channel 8 can be
  // transposed.
  const bool drums = chnl_ == kDrumChannel || (chnl_ == 10 && MidiIO->Ch10PlaysDrums) || (chnl_ == 8 && MidiIO->Ch8PlaysDrums);
  return !drums;
}

void TChnlEffectsForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Run again on showing because the title carries the number of the channel just bound.
  RetranslateUi();
  CC_Timer->start();
  // Not simply !PitchActive(), which is also true without a song. In that case the slider stays
  // enabled, though PitchPressed ignores presses on it.
  const bool drums = MidiIO && IsMidiChannel(chnl_) && !PitchActive();
  imPitchLevel->setEnabled(!drums);
  btnResetPitch->setEnabled(!drums);
  if (TChnlCtrlFrame* strip = Strip()) {
    // The strip shows the channel's loudness the same way: ticked when positive, its amount.
    const float loudness = engine_.Loudness(chnl_);
    // setValue would otherwise run tbPanChange and send the strip's own pan back to it as if the
    // user had moved the slider.
    const QSignalBlocker quietPan(tbPan);
    cbLoudness->setChecked(loudness > 0);
    popLoudness->setCurrentIndex(LoudnessItemIndex(loudness));
    popLoudness->setEnabled(loudness > 0);
    tbPan->setValue(strip->Pan());
  }
  CCTimer();
}

void TChnlEffectsForm::hideEvent(QHideEvent* event) {
  CC_Timer->stop();
  // Ends a drag whose release may not arrive once the window is hidden. If pitchPressed_ stayed
  // set, mere hovering at the next showing would change the pitch.
  PitchReleased();
  QDialog::hideEvent(event);
}

void TChnlEffectsForm::CCTimer() {
  if (IsMidiChannel(chnl_)) ccModel_->Refresh();
}

void TChnlEffectsForm::SetPitchValue(int val) {
  // A value out of range is dropped, not clamped: 13 leaves the pitch as it is.
  if (val < -kMaxPitch || val > kMaxPitch || !IsMidiChannel(chnl_)) return;
  // The strip's copy is what ShowForChannel reads when the window is opened again, so it has to
  // change together with the engine's value.
  if (TChnlCtrlFrame* strip = Strip()) strip->cPitch = static_cast<int8_t>(val);
  engine_.cPitch[chnl_].store(static_cast<int8_t>(val), kRelaxed);
  laPitchVal->setText(QString::number(val));
  imPitchLevel->SetValue(val);
}

void TChnlEffectsForm::UserPitch(int val) {
  if (!IsMidiChannel(chnl_) || val < -kMaxPitch || val > kMaxPitch) return;
  // Read before SetPitchValue overwrites it. A drag that stays on the same step, or a reset at 0,
  // then does not mark the arrangement as changed.
  const int before = engine_.cPitch[chnl_].load(kRelaxed);
  SetPitchValue(val);
  if (val != before) main_.ArrHasChanged();
}

void TChnlEffectsForm::PitchPressed(int y) {
  // A press outside 13..183 does not start a drag.
  if (!PitchActive() || y < kPitchTop || y > kPitchBottom) return;
  pitchPressed_ = true;
  imPitchLevel->setCursor(Qt::SizeVerCursor);
  UserPitch(PitchAtY(y));
}

// Whether this is a drag is decided by pitchPressed_, not by the signal's flag, so a press that
// began outside the range does not turn into a drag on moving inside. Without a drag the marker
// only glows under the pointer.
void TChnlEffectsForm::PitchMoved(QPoint pos, bool) {
  if (!PitchActive()) return;
  // No range check while dragging: values beyond +-12 are ignored by SetPitchValue.
  if (pitchPressed_)
    UserPitch(PitchAtY(pos.y()));
  else
    imPitchLevel->SetGlow(imPitchLevel->OverMarker(pos));
}

void TChnlEffectsForm::PitchReleased() {
  pitchPressed_ = false;
  imPitchLevel->SetGlow(false);
  imPitchLevel->unsetCursor();
}

// Reached from the strip's volumeSet and from ShowForChannel. It does not call the strip, so one
// change does not set off another signal and a loop.
void TChnlEffectsForm::SetVolumeValue(float val) {
  if (Strip() == nullptr) return;
  const bool db = Strip()->VolScale != 0;
  const TFaderPosition p = FaderPositionOf(std::clamp(val, 0.0f, 2.0f), db);
  // The engine gets the volume that belongs to the knob's position, not val itself, so sound, knob
  // and text agree. A val of 2.5 is handled as 2.0.
  engine_.cVolume[chnl_].store(p.Volume, kRelaxed);
  im_LinScale->SetDbScale(db);
  im_LinScale->SetKnobY(p.Y);
  laVolume->setText(QString::fromStdString(FaderText(p, db)));
}

// The amount is the one the strip's chooser holds: the magnitude of the channel's loudness.
void TChnlEffectsForm::cbLoudnessChange() { ApplyLoudness(std::fabs(engine_.Loudness(chnl_))); }

// The window's amount is the strip's: the same item, the same loudness.
void TChnlEffectsForm::popLoudnessChange() { ApplyLoudness(LoudnessItemAmount(popLoudness->currentIndex())); }

void TChnlEffectsForm::ApplyLoudness(float amount) {
  TChnlCtrlFrame* strip = Strip();
  if (strip == nullptr) return;
  // The sign is the switch and the magnitude the amount. With 0.5, unticking stores -0.5; ticking
  // again takes the magnitude and restores 0.5, so the amount survives being switched off.
  strip->SetLoudness(cbLoudness->isChecked() ? amount : -amount);
  popLoudness->setEnabled(cbLoudness->isChecked());
}

void TChnlEffectsForm::tbPanChange(int value) {
  if (TChnlCtrlFrame* strip = Strip()) strip->SetPanValue(value);
}

}  // namespace sv
