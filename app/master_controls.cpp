/*
 * Runs the panel for the engine's master values (volume, balance, loudness, pitch and tempo) and
 * passes a few window commands on as signals. A knob scale reports the y of the mouse, a
 * conversion function turns it into a value, and a setter stores that value in the engine and
 * brings knob and text in line with it. ShowEngineValues goes the other way: it reads the engine
 * and sends the values through the same setters. The conversions and the setters' limits must
 * therefore agree.
 */
#include "app/master_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

#include "app/languages.h"
#include "app/level_scales.h"
#include "app/meter_widgets.h"
#include "program/program_icons.h"
#include "program/program_state.h"
#include "app/main_arrangement_settings.h"
#include "common/number_text.h"
#include "song/arrangement_settings.h"
#include "synth/engine.h"

namespace sv {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
// Pixels for one semitone: 12 semitones take 84.96, so the whole range covers about 170 pixels.
constexpr double kPitchStep = 7.08;
// The y of the slowest tempo, 0.5, which is the lower end of the knob's path in spite of the name.
constexpr int kTempoKnobTop = 179;
constexpr const char* kTagProperty = "svTag";

QPushButton* SmallButton(QWidget* parent, const char* name, const QRect& r) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  b->setGeometry(r);
  QFont f = b->font();
  f.setPointSizeF(f.pointSizeF() * 0.85);
  b->setFont(f);
  return b;
}

QLabel* SmallLabel(QWidget* parent, const char* name, const QRect& r, Qt::Alignment align = Qt::AlignCenter) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setGeometry(r);
  l->setAlignment(align);
  QFont f = l->font();
  f.setPointSizeF(f.pointSizeF() * 0.85);
  l->setFont(f);
  return l;
}

}  // namespace

// y grows downwards, so a higher pitch is subtracted: +1 lies 7 pixels above the centre and +12
// lies 85 above it.
int PitchKnobY(int semitones) { return static_cast<int>(std::lround(kPitchCentre - kPitchStep * semitones)); }

// The cast cuts towards zero, so the zone for 0 reaches to both sides of the centre: 7 pixels
// above it still give 0, 8 give 1 and 15 give 2.
int PitchAt(int y) { return static_cast<int>((kPitchCentre - y) / kPitchStep); }

// Spreads the factors 0.5 to 2 over 176 pixels: 0.5 gives 179, 2 gives 3, and 1 gives 179 - 58.67,
// rounded to 120.
int TempoKnobY(float factor) {
  return static_cast<int>(std::lround(kTempoKnobTop - 176.0 * (factor - 0.5) / 1.5));
}

// Counts upwards from kTempoBottom: at that y the factor is 0.5, 88 pixels higher it is 1.25, and
// 176 higher it is 2.
float TempoAt(int y) { return static_cast<float>((kTempoBottom - y) / 176.0 * 1.5 + 0.5); }

// Steps by 0.1 within 0.5 to 2: 1.23 goes to 1.33 or 1.13, while 1.95 would reach 2.05 and is
// clamped to 2. Rounding to hundredths keeps small float errors from adding up over many steps.
float TempoStep(float factor, bool up) {
  double x = factor;
  if (up) {
    if (x < 2) x += 0.1;
  } else {
    x = x < 0.6 ? 0.5 : x - 0.1;
  }
  return static_cast<float>(std::clamp(std::round(x * 100) / 100, 0.5, 2.0));
}

// The bar runs from -200 to 200, so PanShareText gets -1 to 1; a bar value of 40 becomes 0.2.
QString BalanceText(int barValue) {
  return QString::fromStdString(PanShareText(barValue / 200.0));
}

// ---- TKnobScale ----

TKnobScale::TKnobScale(int top, int bottom, QWidget* parent)
    : QWidget(parent), top_(top), bottom_(bottom), knobY_((top + bottom) / 2), refY_(knobY_) {
  // Without tracking, Qt reports moves only while a button is down, and the knob could not glow
  // under a hovering mouse.
  setMouseTracking(true);
}

void TKnobScale::SetKnobY(int y) {
  knobY_ = y;
  update();
}

void TKnobScale::SetReferenceY(int y) {
  refY_ = y;
  update();
}

void TKnobScale::SetGlow(bool on) {
  if (glow_ == on) return;
  glow_ = on;
  update();
}

void TKnobScale::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double x = width() / 2.0;
  p.setPen(QPen(QColor(0xc8, 0xd0, 0xd0), 1));
  for (int i = 0; i <= 8; ++i) {
    // Nine ticks divide the scale into eighths. The added half pixel centres the thin line on a
    // pixel row, so it stays sharp.
    const double y = top_ + (bottom_ - top_) * i / 8.0 + 0.5;
    p.drawLine(QPointF(x - 12, y), QPointF(x - 6, y));
    p.drawLine(QPointF(x + 6, y), QPointF(x + 12, y));
  }
  PaintSlider(p, {x, static_cast<double>(top_), static_cast<double>(bottom_), static_cast<double>(knobY_), static_cast<double>(refY_), 18}, glow_, isEnabled());
}

void TKnobScale::mousePressEvent(QMouseEvent* event) {
  const int y = static_cast<int>(event->position().y());
  if (!isEnabled() || y < top_ || y > bottom_) return;
  pressed_ = true;
  emit pressedAt(y);
}

// During a drag, a mouse beyond the ends counts as the end itself, so movedTo stays between top_
// and bottom_. Without a drag, the knob glows when the mouse is within 6 pixels of its y.
void TKnobScale::mouseMoveEvent(QMouseEvent* event) {
  const int y = static_cast<int>(event->position().y());
  if (pressed_)
    emit movedTo(std::clamp(y, top_, bottom_));
  else
    SetGlow(std::abs(y - knobY_) <= 6);
}

void TKnobScale::mouseReleaseEvent(QMouseEvent*) {
  if (!pressed_) return;
  pressed_ = false;
  emit released();
}

// Leaving ends a drag as well. pressed_ is cleared before the signal, so a mouse release that
// comes later finds it false and does not send released again.
void TKnobScale::leaveEvent(QEvent*) {
  SetGlow(false);
  if (!pressed_) return;
  pressed_ = false;
  emit released();
}

// ---- TMasterControls ----

TMasterControls::TMasterControls(TEngine& engine, QWidget* parent) : QFrame(parent), engine_(engine) {
  setObjectName("frMasterControls");
  setFixedSize(kWidth, kHeight);

  im_LinScale = new TVolumeFader(this);
  im_LinScale->setObjectName("im_LinScale");
  im_LinScale->move(4, 2);
  laMasterVolume = SmallLabel(this, "laMasterVolume", QRect(0, 203, 84, 16));
  btnLin = SmallButton(this, "btnLin", QRect(4, 221, 38, 22));
  btnDb = SmallButton(this, "btnDb", QRect(44, 221, 38, 22));
  btnLin->setText("Lin");
  btnDb->setText("dB");
  for (QPushButton* b : {btnLin, btnDb}) b->setCheckable(true);
  btnLin->setChecked(true);

  imPitch = new TKnobScale(kPitchTop, kPitchBottom, this);
  imPitch->setObjectName("imPitch");
  imPitch->setGeometry(88, 4, 40, 196);
  imPitch->SetReferenceY(kPitchCentre);
  auto* laPitchCaption = SmallLabel(this, "laPitchCaption", QRect(84, 203, 96, 16));
  laPitchCaption->setProperty("svCaption", true);
  btnPitchUp = SmallButton(this, "btnPitchUp", QRect(132, 40, 44, 22));
  laPitch = SmallLabel(this, "laPitch", QRect(132, 66, 44, 18));
  btnPitchDown = SmallButton(this, "btnPitchDown", QRect(132, 88, 44, 22));
  btnPitchReset = SmallButton(this, "btnPitchReset", QRect(132, 124, 44, 22));
  btnPitchUp->setText(QString::fromUtf8("\u25b2"));
  btnPitchDown->setText(QString::fromUtf8("\u25bc"));

  imTempo = new TKnobScale(kTempoTop, kTempoBottom, this);
  imTempo->setObjectName("imTempo");
  imTempo->setGeometry(184, 4, 40, 196);
  // The reference lies at the unchanged tempo, y 120. That is below the middle, as 1 is nearer to
  // 0.5 than to 2.
  imTempo->SetReferenceY(TempoKnobY(1));
  auto* laTempoCaption = SmallLabel(this, "laTempoCaption", QRect(180, 203, 100, 16));
  laTempoCaption->setProperty("svCaption", true);
  btnTempoUp = SmallButton(this, "btnTempoUp", QRect(228, 40, 66, 22));
  laTempo = SmallLabel(this, "laTempo", QRect(228, 66, 66, 18));
  btnTempoDown = SmallButton(this, "btnTempoDown", QRect(228, 88, 66, 22));
  btnTempoReset = SmallButton(this, "btnTempoReset", QRect(228, 124, 66, 22));
  btnTempoUp->setText(QString::fromUtf8("\u25b2"));
  btnTempoDown->setText(QString::fromUtf8("\u25bc"));

  tbPan = new QSlider(Qt::Horizontal, this);
  tbPan->setObjectName("tbPan");
  tbPan->setRange(-200, 200);
  tbPan->setPageStep(20);
  tbPan->setGeometry(88, 223, 110, 20);
  btnPan0 = SmallButton(this, "btnPan0", QRect(200, 221, 94, 22));
  btnPan0->setText("Pan: 0");

  cbLoudness = new QCheckBox(this);
  cbLoudness->setObjectName("cbLoudness");
  cbLoudness->setGeometry(4, 250, 110, 22);
  popLoudness = new QComboBox(this);
  popLoudness->setObjectName("popLoudness");
  popLoudness->setGeometry(116, 250, 62, 22);
  for (const char* item : kLoudnessItems) popLoudness->addItem(item);

  btnFullScreen = SmallButton(this, "btnFullScreen", QRect(4, 280, 100, 24));
  btnHelp = SmallButton(this, "btnHelp", QRect(108, 280, 28, 24));
  btnHelp->setText("?");
  btnAbout = SmallButton(this, "btnAbout", QRect(140, 280, 154, 24));
  cbLanguages = new QComboBox(this);
  cbLanguages->setObjectName("cbLanguages");
  cbLanguages->setGeometry(182, 250, 112, 22);

  connect(im_LinScale, &TVolumeFader::pressedAt, this, &TMasterControls::FaderAt);
  connect(im_LinScale, &TVolumeFader::movedTo, this, &TMasterControls::FaderAt);
  connect(im_LinScale, &TVolumeFader::released, this, [this] {
    dragging_ = false;
    im_LinScale->SetGlow(false);
  });
  connect(btnLin, &QPushButton::clicked, this, [this] { SetDbScale(false); });
  connect(btnDb, &QPushButton::clicked, this, [this] { SetDbScale(true); });
  connect(tbPan, &QSlider::valueChanged, this, &TMasterControls::tbPanChange);
  // setValue reaches the engine through tbPanChange, which sends gainsChanged alone;
  // arrangementChanged has to be sent here.
  connect(btnPan0, &QPushButton::clicked, this, [this] {
    tbPan->setValue(0);
    emit arrangementChanged();
  });
  // clicked and activated come from the user, not from setChecked or setCurrentIndex, so
  // ShowMasterLoudness can fill both controls without a write back to the engine.
  connect(cbLoudness, &QCheckBox::clicked, this, &TMasterControls::LoudnessChange);
  connect(popLoudness, &QComboBox::activated, this, &TMasterControls::LoudnessChange);

  connect(btnPitchUp, &QPushButton::clicked, this, [this] {
    if (engine_.MasterPitch.load(kRelaxed) < 12) SetTranspose(engine_.MasterPitch.load(kRelaxed) + 1);
  });
  connect(btnPitchDown, &QPushButton::clicked, this, [this] {
    if (engine_.MasterPitch.load(kRelaxed) >= -11) SetTranspose(engine_.MasterPitch.load(kRelaxed) - 1);
  });
  connect(btnPitchReset, &QPushButton::clicked, this, [this] { SetTranspose(0); });
  connect(imPitch, &TKnobScale::pressedAt, this, &TMasterControls::PitchDrag);
  connect(imPitch, &TKnobScale::movedTo, this, &TMasterControls::PitchDrag);
  connect(imPitch, &TKnobScale::released, this, [this] { dragging_ = false; });
  connect(btnTempoUp, &QPushButton::clicked, this,
          [this] { SetTempoFactor(TempoStep(engine_.TempoFactor.load(kRelaxed), true)); });
  connect(btnTempoDown, &QPushButton::clicked, this,
          [this] { SetTempoFactor(TempoStep(engine_.TempoFactor.load(kRelaxed), false)); });
  connect(btnTempoReset, &QPushButton::clicked, this, [this] { SetTempoFactor(1); });
  connect(imTempo, &TKnobScale::pressedAt, this, &TMasterControls::TempoDrag);
  connect(imTempo, &TKnobScale::movedTo, this, &TMasterControls::TempoDrag);
  connect(imTempo, &TKnobScale::released, this, [this] { dragging_ = false; });
  connect(btnFullScreen, &QPushButton::clicked, this, &TMasterControls::fullScreenClicked);
  connect(btnHelp, &QPushButton::clicked, this, &TMasterControls::helpClicked);
  connect(btnAbout, &QPushButton::clicked, this, &TMasterControls::aboutClicked);
  connect(cbLanguages, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) emit languageChosen(index);
  });

  RetranslateUi();
  ShowEngineValues();
}

// The two captions have no member and are found by object name, so the names here and in the
// constructor must stay the same.
void TMasterControls::RetranslateUi() {
  //% "Loudness"
  cbLoudness->setText(qtTrId("TfSVMainWin2.cbLoudness"));
  //% "\"Loudness\" acts as a smoothing function for sound peaks"
  cbLoudness->setToolTip(qtTrId("TfSVMainWin2.cbLoudness.Hint"));
  //% "Press to reset"
  btnPan0->setToolTip(qtTrId("TfSVMainWin2.btnPan0.Hint"));
  //% "Reset"
  btnPitchReset->setText(qtTrId("TfSVMainWin2.btnPitchReset"));
  btnTempoReset->setText(qtTrId("TfSVMainWin2.btnPitchReset"));
  //% "Transpose"
  findChild<QLabel*>("laPitchCaption")->setText(qtTrId("TfSVMainWin2.laPitchCaption"));
  //% "Tempo factor"
  findChild<QLabel*>("laTempoCaption")->setText(qtTrId("TfSVMainWin2.laTempoCaption"));
  ShowFullScreen(fullScreen_);
  //% "About Sonavell64"
  btnAbout->setText(qtTrId("TfSVMainWin2.btnAbout"));
  //% "Help"
  btnHelp->setToolTip(qtTrId("TfSVMainWin2.btnHelp.Hint"));
}

void TMasterControls::EnablePitchTempo(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{imPitch, btnPitchUp, btnPitchDown, btnPitchReset, laPitch, imTempo,
                                                    btnTempoUp, btnTempoDown, btnTempoReset, laTempo})
    w->setEnabled(on);
}

void TMasterControls::ShowFullScreen(bool on) {
  // Kept so that RetranslateUi can pick the right one of the two captions in a new language.
  fullScreen_ = on;
  //% "Normal Screen"
  //: The full-screen button while the window is in full screen
  btnFullScreen->setText(on ? qtTrId("strlaNormalScreen") :
                            //% "Full Screen"
                            qtTrId("TfSVMainWin2.btnFullScreen"));
}

void TMasterControls::SetFullScreenEnabled(bool on) { btnFullScreen->setEnabled(on); }

QString TMasterControls::AboutCaption() const { return btnAbout->text(); }

void TMasterControls::ShowLanguages(int current) {
  // Filling the list changes its current index; unblocked, that would go out as languageChosen.
  const QSignalBlocker filling(cbLanguages);
  cbLanguages->clear();
  for (int i = 0; i < kLanguageCount; ++i) cbLanguages->addItem(LanguageFlag(i), LanguageName(i));
  cbLanguages->setCurrentIndex(std::clamp(current, 0, kLanguageCount - 1));
}

// The buttons must not be null. Qt hides a widget when its parent changes, hence show(), and a
// larger minimum height would override the 22 pixels given here, hence the 0.
void TMasterControls::PlaceLastRow(const std::array<QPushButton*, 3>& buttons) {
  const QRect places[] = {{4, 306, 96, 22}, {102, 306, 96, 22}, {200, 306, 94, 22}};
  for (size_t i = 0; i < buttons.size(); ++i) {
    QPushButton* b = buttons[i];
    b->setParent(this);
    b->setMinimumHeight(0);
    b->setGeometry(places[i]);
    b->setFont(btnAbout->font());
    b->show();
  }
}

void TMasterControls::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QFrame::changeEvent(event);
}

// The engine gets p.Volume rather than x, so the volume, the knob and the text come from one
// position.
void TMasterControls::SetMasterVolume(float x) {
  const bool db = btnDb->isChecked();
  const TFaderPosition p = FaderPositionOf(x, db);
  engine_.MasterVolume.store(p.Volume, kRelaxed);
  im_LinScale->SetKnobY(p.Y);
  laMasterVolume->setText(QString::fromStdString(FaderText(p, db)));
  emit gainsChanged();
}

void TMasterControls::FaderAt(int y) {
  dragging_ = true;
  SetMasterVolume(FaderVolumeAt(y, btnDb->isChecked()));
  im_LinScale->SetGlow(true);
  emit arrangementChanged();
}

void TMasterControls::SetDbScale(bool db) {
  // Set first, because SetMasterVolume reads the scale from btnDb. Both buttons are set here,
  // since a click on the one already down would uncheck it.
  btnLin->setChecked(!db);
  btnDb->setChecked(db);
  VolumeDbScale = db;
  LedStep = static_cast<float>(LedStepFor(db));
  im_LinScale->SetDbScale(db);
  // The volume goes through the setter again to get its knob position and text on the new scale.
  SetMasterVolume(engine_.MasterVolume.load(kRelaxed));
  emit dbScaleChanged(db);
  // The master meters follow the new step.
  if (QWidget* top = window()) top->update();
}

void TMasterControls::tbPanChange(int value) {
  engine_.SetMasterBalance(value / 100.0f);
  btnPan0->setText(BalanceText(value));
  emit gainsChanged();
}

void TMasterControls::LoudnessChange() {
  const float amount = LoudnessItemAmount(popLoudness->currentIndex());
  // The sign tells on from off: an unticked box passes the amount as a negative, and
  // ShowMasterLoudness ticks the box only for a value above 0.
  engine_.SetLoudness(kArrMasterBus, cbLoudness->isChecked() ? amount : -amount);
  popLoudness->setEnabled(cbLoudness->isChecked());
  SelectLoudnessItem(amount);
  emit arrangementChanged();
}

void TMasterControls::SelectLoudnessItem(float value) {
  cbLoudness->setProperty(kTagProperty, std::fabs(value));
  popLoudness->setCurrentIndex(LoudnessItemIndex(value));
}

void TMasterControls::SetTranspose(int semitones) {
  // A value out of range is dropped, not clamped: 13 leaves the old pitch in place.
  if (semitones < -12 || semitones > 12) return;
  engine_.MasterPitch.store(semitones, kRelaxed);
  laPitch->setText(QString::number(semitones));
  imPitch->SetKnobY(PitchKnobY(semitones));
}

// SetTranspose puts the knob at the semitone's own y, so it moves in steps: a press 12 pixels
// above the centre gives 1, and the knob goes to 7 above. dragging_ stays set until the scale
// sends released.
void TMasterControls::PitchDrag(int y) {
  dragging_ = true;
  SetTranspose(sv::PitchAt(y));
}

void TMasterControls::SetTempoFactor(float x) {
  // Clamped before anything is stored, so engine, knob and text show the same factor: 2.3 becomes
  // 2 in all three.
  x = std::clamp(x, 0.5f, 2.0f);
  engine_.TempoFactor.store(x, kRelaxed);
  imTempo->SetKnobY(TempoKnobY(x));
  laTempo->setText(QString::fromStdString(FloatToStrUser(x, 2)));
  emit tempoChanged();
}

void TMasterControls::TempoDrag(int y) {
  dragging_ = true;
  SetTempoFactor(sv::TempoAt(y));
}

// The setters write the values back and send their signals, so a call also tells listeners of
// gains and tempo.
void TMasterControls::ShowEngineValues() {
  SetMasterVolume(engine_.MasterVolume.load(kRelaxed));
  SetTranspose(engine_.MasterPitch.load(kRelaxed));
  SetTempoFactor(engine_.TempoFactor.load(kRelaxed));
  // The bar is worked out from the two gains: 1.2 on the right and 0.8 on the left differ by 0.4
  // and give 40, which tbPanChange turns back into 0.4.
  const int bar =
      static_cast<int>(std::lround((engine_.BalanceR.load(kRelaxed) - engine_.BalanceL.load(kRelaxed)) * 100));
  tbPan->setValue(bar);
  // setValue sends no valueChanged when the bar already has that value, such as 0 at the start, so
  // the text and the engine are brought in line by a direct call.
  tbPanChange(tbPan->value());
  ShowMasterLoudness();
}

void TMasterControls::ShowMasterLoudness() {
  const float loudness = engine_.Loudness(kArrMasterBus);
  cbLoudness->setChecked(loudness > 0);
  popLoudness->setEnabled(loudness > 0);
  SelectLoudnessItem(loudness);
}

}  // namespace sv
