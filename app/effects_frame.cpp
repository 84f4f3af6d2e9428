/*
 * Builds and runs the panel for the effects of one mixer bus, a MIDI channel or the master:
 * reverb, chorus, compressor, equaliser and a list of VST plug-ins. SetAllValues chooses the bus,
 * points the panel at that bus's effect objects and shows their values; handlers that need such an
 * object do nothing to the sound while its pointer is null. Knobs and boxes write straight into
 * the effects' atomic fields, whereas presets go through the host's arrangement settings and are
 * then read back from the effects. Signals are blocked wherever the panel fills its own widgets,
 * because their handlers would otherwise change the sound.
 */
#include "app/effects_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/effect_preset_text.h"
#include "app/knob_widget.h"
#include "app/main_effect_settings.h"
#include "app/vst_plugin_editor.h"
#include "app/vst_plugins_form.h"
#include "browser/elided_label.h"
#include "common/debug_out.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/user_dialogs.h"
#include "program/program_icons.h"
#include "program/program_state.h"
#include "program/program_texts.h"
#include "program/settings_store.h"
#include "song/midi_io.h"
#include "synth/arrangement_engine_settings.h"
#include "synth/effects/chorus.h"
#include "synth/effects/compressor.h"
#include "synth/effects/equalizer.h"
#include "synth/effects/mverb.h"
#include "synth/engine.h"
#include "synth/vst/vst_host.h"

namespace sv {
namespace {

// The fields are independent numbers, so relaxed order is enough. It promises nothing about two
// fields together: another thread may see a new gain beside an old threshold.
constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr const char* kMainVstSection = "Main VSTEffects";
// The list item's data under this role is the TVSTPlugin pointer, stored as an integer. The item
// refers to the plug-in and does not own it.
constexpr int kPluginRole = Qt::UserRole;

// Per preset section: the settings section of the user presets, the "Main Effects" key that
// "<Autosaved>" reads, the arrangement group that "<Arrangement>" re-reads.
struct TPresetPlace {
  const char* Section;
  const char* MainKey;
  int Group;
};
// Indexed by TPresetSection, so the order must match that enumeration; entry 0 is filler and the
// loops start at kComprPresets.
constexpr TPresetPlace kPresetPlaces[4] = {{"", "", 0},
                                           {"Eff compressor", "Compressor", kArrCompressor},
                                           {"Eff chorus", "Chorus", kArrChorus},
                                           {"Eff EQ", "Equalizer3", kArrEqualizer}};

// The knob captions: the name (translated) and the range as it stands.
struct TKnobText {
  const char* Name;
  const char* Range;
};
// Indexed by Knob. QT_TRID_NOOP just marks the id for the translation tools; the lookup happens in
// RetranslateUi, so a language change reaches the captions. The kNone entry holds null pointers
// and must not be looked up.
const TKnobText kKnobTexts[kKnobCount] = {
    {nullptr, nullptr},
    //% "Pregain"
    {QT_TRID_NOOP("TFrameEffects.laGain"), "(0-10 dB)"},
    //% "Threshold"
    {QT_TRID_NOOP("TFrameEffects.laThreshold"), "(-50 - -10 dB)"},
    //% "Knee width"
    {QT_TRID_NOOP("TFrameEffects.laKnee"), "(0-40 dB)"},
    //% "Ratio"
    {QT_TRID_NOOP("TFrameEffects.laRatio"), "(1-20)"},
    //% "Attack"
    {QT_TRID_NOOP("TFrameEffects.laAttack"), "(0-1s)"},
    //% "Release"
    {QT_TRID_NOOP("TFrameEffects.laRelease"), "(0-1s)"},
    //% "LFO1 Mix"
    {QT_TRID_NOOP("TFrameEffects.laLFO1Mix"), "(0-100%)"},
    //% "LFO1 Freq"
    {QT_TRID_NOOP("TFrameEffects.laLFO1Fq"), "(0-10 Hz)"},
    //% "LFO2 Mix"
    {QT_TRID_NOOP("TFrameEffects.laLFO2Mix"), "(0-100%)"},
    //% "LFO2 Freq"
    {QT_TRID_NOOP("TFrameEffects.laLFO2Fq"), "(0-10 Hz)"},
    //% "Amount"
    {QT_TRID_NOOP("TFrameEffects.laRevMix"), "(0-50%)"},
    //% "Bass level"
    {QT_TRID_NOOP("TFrameEffects.laBassLvl"), "(-15 - +15 dB)"},
    //% "Mid level"
    {QT_TRID_NOOP("TFrameEffects.laMidLvl"), "(-15 - +15 dB)"},
    //% "Treble level"
    {QT_TRID_NOOP("TFrameEffects.laTrebleLvl"), "(-15 - +15 dB)"},
};

// The pointer's knob is looked for in this order.
constexpr Knob kHitOrder[] = {kRevMix, kLFO1Mix, kLFO1Fq, kLFO2Mix, kLFO2Fq, kGain, kThreshold,
                              kKnee,   kRatio,   kAttack, kRelease, kBassLvl, kMidLvl, kTrebleLvl};

// The reverb programs of the buttons: Subtle 0, Cupboard 1, Dark 2, Club 3, Stadium 4.
enum TReverbProgram : int { kSubtle = 0, kCupboard = 1, kDark = 2, kClub = 3, kStadium = 4 };

// Folds ASCII letters and leaves other bytes as they are. Both ends are passed to std::equal, so
// names of different length compare unequal and neither is read past its end.
bool SameIniName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return fold(x) == fold(y);
  });
}

// Compares canonical paths, so a symbolic link or a ".." in one spelling does not hide that both
// name the same file.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

// These two items are sources of values and not keys in a preset section, which is why they can be
// neither deleted nor used as the name of a new preset.
bool IsSpecialPreset(const QString& text) { return text == kArrangementPreset || text == kAutosavedPreset; }

void Save() {
  // A failed save goes to the debug output alone; the changed settings stay in memory and the
  // panel carries on.
  if (!SaveProgramSettings()) DebugOut("The effect settings could not be saved");
}

// The label class is a parameter so that KnobCell can make an eliding caption with the same look.
// It must have a constructor taking a text and a parent.
template <typename Label = QLabel>
Label* SmallLabel(const QString& text, QWidget* parent, int pixelSize, bool bold = false) {
  auto* l = new Label(text, parent);
  l->setAlignment(Qt::AlignCenter);
  QFont f = l->font();
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  l->setFont(f);
  return l;
}

QToolButton* SmallToolButton(const QString& text, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setFixedSize(24, 24);
  return b;
}

}  // namespace

// Creates all widgets first, then sets up mouse tracking and texts. The order matters:
// RetranslateUi, ShowVstCount and SetVstExpanded use widgets that the Build functions create. No
// effect is bound here; that waits for SetAllValues.
TFrameEffects::TFrameEffects(IEffectsPanelHost& host, bool master, QWidget* parent)
    : QFrame(parent), host_(host), master_(master) {
  setObjectName(master ? "FrameEffects1" : "FrameEffects");
  setStyleSheet(
      "QFrame#rReverb, QFrame#rChorus, QFrame#rCompressor, QFrame#rEqualizer {"
      " background: #4a1212; border: 1px solid #5f9ea0; border-radius: 6px; }"
      "QFrame#rReverb QLabel, QFrame#rChorus QLabel, QFrame#rCompressor QLabel, QFrame#rEqualizer QLabel,"
      " QFrame#rReverb QRadioButton, QFrame#rReverb QGroupBox { color: #e8e8e8; }");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 6, 6, 6);
  column->setSpacing(6);
  auto* sections = new QHBoxLayout();
  sections->setSpacing(6);
  sections->addWidget(BuildReverb());
  sections->addWidget(BuildChorus());
  sections->addWidget(BuildCompressor());
  sections->addWidget(BuildEqualizer());
  column->addLayout(sections);
  column->addWidget(BuildVstSection());
  column->addStretch();

  // The knobs turn by the panel's own mouse handlers: hovering selects one, so every container
  // above the knobs passes its mouse moves on.
  setMouseTracking(true);
  // Qt delivers moves without a pressed button just to widgets that have tracking on, and children
  // do not inherit it, so it is set on them one by one. The names must match those given to
  // SectionFrame, since the result of findChild is used without a test. A widget added to a
  // section later needs tracking of its own.
  for (const char* name : {"rReverb", "rChorus", "rCompressor", "rEqualizer"}) {
    auto* section = findChild<QFrame*>(name);
    section->setMouseTracking(true);
    for (QWidget* w : section->findChildren<QWidget*>()) w->setMouseTracking(true);
  }
  btnSaveAsDefault->setVisible(master_);
  RetranslateUi();
  ShowVstCount();
  SetVstExpanded(false);
}

TFrameEffects::~TFrameEffects() = default;

// ---- Layout ----

QWidget* TFrameEffects::KnobCell(Knob knob, QWidget* parent) {
  auto* cell = new QWidget(parent);
  cell->setFixedWidth(72);
  auto* v = new QVBoxLayout(cell);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  // The caption stays empty until RetranslateUi fills it. Its full name may be wider than the
  // fixed cell, hence the eliding label.
  knobNames_[knob] = SmallLabel<TElidedLabel>(QString(), cell, 11, true);
  knobRanges_[knob] = SmallLabel(kKnobTexts[knob].Range, cell, 9);
  Knobs[knob] = new TEffectKnob(cell);
  Knobs[knob]->setObjectName(QString("imKnob%1").arg(knob));
  KnobLabels[knob] = SmallLabel(QString(), cell, 10);
  KnobLabels[knob]->setObjectName(QString("laKnob%1").arg(knob));
  KnobLabels[knob]->setStyleSheet(QString("color: %1").arg(kGold.name()));
  v->addWidget(knobNames_[knob]);
  v->addWidget(knobRanges_[knob]);
  v->addWidget(Knobs[knob], 0, Qt::AlignHCenter);
  v->addWidget(KnobLabels[knob]);
  return cell;
}

QWidget* TFrameEffects::PresetRow(TPresetSection section, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* v = new QVBoxLayout(row);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(1);
  presetCaptions_[section] = SmallLabel(QString(), row, 10);
  presetCaptions_[section]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  v->addWidget(presetCaptions_[section]);
  auto* h = new QHBoxLayout();
  h->setSpacing(3);
  auto* box = new QComboBox(row);
  box->setMinimumWidth(90);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // A reference to one of the three box members, so that the assignment below sets the member
  // itself. PresetBox makes the same choice when it reads them.
  QComboBox*& member = section == kComprPresets ? pboxComprPresets : section == kChorusPresets ? pboxChorusPresets
                                                                                              : pboxEQPresets;
  member = box;
  box->setObjectName(section == kComprPresets ? "pboxComprPresets" : section == kChorusPresets ? "pboxChorusPresets"
                                                                                              : "pboxEQPresets");
  btnAddPreset[section] = SmallToolButton("+", row);
  btnDelPreset[section] = SmallToolButton(QString::fromUtf8("\u2212"), row);
  btnAddPreset[section]->setObjectName(QString("btnAddPreset%1").arg(section));
  btnDelPreset[section]->setObjectName(QString("btnDelPreset%1").arg(section));
  // The box is still empty; UpdatePresetButtons enables the button once a user preset is selected.
  btnDelPreset[section]->setEnabled(false);
  h->addWidget(box, 1);
  h->addWidget(btnAddPreset[section]);
  h->addWidget(btnDelPreset[section]);
  v->addLayout(h);

  // currentIndexChanged also fires when the program changes the selection, so code that must not
  // apply a preset blocks the box's signals. activated fires for the user's choice alone, and
  // therefore it is the one that reports a changed arrangement.
  connect(box, &QComboBox::currentIndexChanged, this, [this, section] { ApplyPreset(section); });
  connect(box, &QComboBox::activated, this, [this] { host_.ArrHasChanged(); });
  connect(btnAddPreset[section], &QToolButton::clicked, this, [this, section] { btnAddComprPresetClick(section); });
  connect(btnDelPreset[section], &QToolButton::clicked, this, [this, section] { btnDelPresetClick(section); });
  return row;
}

namespace {

// A section's rectangle with its title and "Enabled" box on one line.
QFrame* SectionFrame(const char* name, QLabel*& title, QCheckBox*& enabled, const char* boxName, QVBoxLayout*& body) {
  // Made without a parent: the frame becomes a child of the panel when the constructor adds the
  // row of sections to the panel's layout.
  auto* frame = new QFrame;
  frame->setObjectName(name);
  body = new QVBoxLayout(frame);
  body->setContentsMargins(6, 4, 6, 6);
  body->setSpacing(2);
  auto* head = new QHBoxLayout();
  title = new QLabel(frame);
  QFont f = title->font();
  f.setBold(true);
  title->setFont(f);
  title->setStyleSheet(QString("color: %1").arg(kGold.name()));
  enabled = new QCheckBox(frame);
  enabled->setObjectName(boxName);
  head->addWidget(title);
  head->addStretch();
  head->addWidget(enabled);
  body->addLayout(head);
  return frame;
}

}  // namespace

QWidget* TFrameEffects::BuildReverb() {
  QVBoxLayout* body = nullptr;
  QFrame* frame = SectionFrame("rReverb", sectionTitles_[0], cbReverbEnabled, "cbReverbEnabled", body);
  auto* row = new QHBoxLayout();
  row->addWidget(KnobCell(kRevMix, frame), 0, Qt::AlignTop);
  auto* group = new QGroupBox(frame);
  group->setObjectName("gbReverbPresets");
  reverbPrograms_ = group;
  auto* radios = new QVBoxLayout(group);
  radios->setContentsMargins(6, 4, 6, 4);
  radios->setSpacing(2);
  // The order on screen, which differs from the program numbers: Dark (2) stands before Cupboard
  // (1). The object names in kNames must follow this same order, as they are taken by position.
  const std::pair<QRadioButton**, int> buttons[] = {
      {&rbSubtleRV, kSubtle}, {&rbDarkRV, kDark}, {&rbCupboardRV, kCupboard}, {&rbClubRV, kClub}, {&rbStadiumRV, kStadium}};
  static constexpr const char* kNames[] = {"rbSubtleRV", "rbDarkRV", "rbCupboardRV", "rbClubRV", "rbStadiumRV"};
  int i = 0;
  for (const auto& [button, program] : buttons) {
    *button = new QRadioButton(group);
    (*button)->setObjectName(kNames[i++]);
    radios->addWidget(*button);
    // A copy per button, captured by value, so that each click handler keeps its own program
    // number after the loop has ended.
    const int p = program;
    // clicked does not fire on setChecked, so SetMVerbValues can select a button to show the state
    // without loading a reverb program again.
    connect(*button, &QRadioButton::clicked, this, [this, p] { ReverbProgramClicked(p); });
  }
  row->addWidget(group, 0, Qt::AlignTop);
  body->addLayout(row);
  body->addStretch();
  // toggled fires for setChecked too, so the effect and the glow follow the box whoever changed
  // it. clicked comes from the user and is what reports a changed arrangement. The other three
  // sections are wired in the same way.
  connect(cbReverbEnabled, &QCheckBox::toggled, this, [this](bool on) { EnabledToggled(cbReverbEnabled, on); });
  connect(cbReverbEnabled, &QCheckBox::clicked, this, [this] { host_.ArrHasChanged(); });
  return frame;
}

QWidget* TFrameEffects::BuildChorus() {
  QVBoxLayout* body = nullptr;
  QFrame* frame = SectionFrame("rChorus", sectionTitles_[1], cbChorusEnabled, "cbChorusEnabled", body);
  auto* grid = new QGridLayout();
  grid->setSpacing(2);
  grid->addWidget(KnobCell(kLFO1Mix, frame), 0, 0);
  grid->addWidget(KnobCell(kLFO1Fq, frame), 0, 1);
  grid->addWidget(KnobCell(kLFO2Mix, frame), 1, 0);
  grid->addWidget(KnobCell(kLFO2Fq, frame), 1, 1);
  body->addLayout(grid);
  body->addStretch();
  body->addWidget(PresetRow(kChorusPresets, frame));
  connect(cbChorusEnabled, &QCheckBox::toggled, this, [this](bool on) { EnabledToggled(cbChorusEnabled, on); });
  connect(cbChorusEnabled, &QCheckBox::clicked, this, [this] { host_.ArrHasChanged(); });
  return frame;
}

QWidget* TFrameEffects::BuildCompressor() {
  QVBoxLayout* body = nullptr;
  QFrame* frame = SectionFrame("rCompressor", sectionTitles_[2], cbCompEnabled, "cbCompEnabled", body);
  auto* grid = new QGridLayout();
  grid->setSpacing(2);
  int i = 0;
  // Three knobs to a row: kRatio, the fourth, has i = 3 and lands in row 1, column 0.
  for (Knob k : {kGain, kThreshold, kKnee, kRatio, kAttack, kRelease}) {
    grid->addWidget(KnobCell(k, frame), i / 3, i % 3);
    ++i;
  }
  body->addLayout(grid);
  body->addStretch();
  body->addWidget(PresetRow(kComprPresets, frame));
  connect(cbCompEnabled, &QCheckBox::toggled, this, [this](bool on) { EnabledToggled(cbCompEnabled, on); });
  connect(cbCompEnabled, &QCheckBox::clicked, this, [this] { host_.ArrHasChanged(); });
  return frame;
}

QWidget* TFrameEffects::BuildEqualizer() {
  QVBoxLayout* body = nullptr;
  QFrame* frame = SectionFrame("rEqualizer", sectionTitles_[3], cbEqualizerEnabled, "cbEqualizerEnabled", body);
  auto* row = new QHBoxLayout();
  row->setSpacing(2);
  for (Knob k : {kBassLvl, kMidLvl, kTrebleLvl}) row->addWidget(KnobCell(k, frame));
  body->addLayout(row);
  body->addStretch();
  body->addWidget(PresetRow(kEQPresets, frame));
  connect(cbEqualizerEnabled, &QCheckBox::toggled, this, [this](bool on) { EnabledToggled(cbEqualizerEnabled, on); });
  connect(cbEqualizerEnabled, &QCheckBox::clicked, this, [this] { host_.ArrHasChanged(); });
  return frame;
}

QWidget* TFrameEffects::BuildVstSection() {
  auto* area = new QWidget(this);
  area->setObjectName("layVSTEffects");
  auto* v = new QVBoxLayout(area);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(3);
  auto* head = new QHBoxLayout();
  btnExpandVST = new QToolButton(area);
  btnExpandVST->setObjectName("btnExpandVST");
  btnExpandVST->setCheckable(true);
  btnExpandVST->setAutoRaise(true);
  expVSTEffects = new QCheckBox(area);
  expVSTEffects->setObjectName("expVSTEffects");
  // The glow is created once and stays switched off until SetVstGlow turns it on. The check box
  // takes ownership of it.
  auto* glow = new QGraphicsDropShadowEffect(expVSTEffects);
  glow->setColor(kGold);
  glow->setBlurRadius(14);
  glow->setOffset(0, 0);
  glow->setEnabled(false);
  expVSTEffects->setGraphicsEffect(glow);
  btnSaveAsDefault = new QPushButton(area);
  btnSaveAsDefault->setObjectName("btnSaveAsDefault");
  head->addWidget(btnExpandVST);
  head->addWidget(expVSTEffects);
  head->addStretch();
  head->addWidget(btnSaveAsDefault);
  v->addLayout(head);

  vstBody_ = new QWidget(area);
  auto* body = new QHBoxLayout(vstBody_);
  body->setContentsMargins(22, 0, 0, 0);
  lbVSTPlugins = new QListWidget(vstBody_);
  lbVSTPlugins->setObjectName("lbVSTPlugins");
  lbVSTPlugins->setFixedHeight(72);
  body->addWidget(lbVSTPlugins, 1);
  auto* buttons = new QVBoxLayout();
  buttons->setSpacing(2);
  btnAddOne = new QPushButton(vstBody_);
  btnAddOne->setObjectName("btnAddOne");
  btnRemove = new QPushButton(vstBody_);
  btnRemove->setObjectName("btnRemove");
  btnEditVST = new QPushButton(vstBody_);
  btnEditVST->setObjectName("btnEditVST");
  for (QPushButton* b : {btnAddOne, btnRemove, btnEditVST}) buttons->addWidget(b);
  body->addLayout(buttons);
  v->addWidget(vstBody_);

  // Both toggled handlers set the state of the very widget that calls them, which is possible
  // because they block its signals while doing so.
  connect(btnExpandVST, &QToolButton::toggled, this, [this](bool on) { SetVstExpanded(on); });
  connect(expVSTEffects, &QCheckBox::toggled, this, [this](bool on) { SetVstChecked(on); });
  // On a click Qt emits toggled before clicked, so the VST switch is already stored when the glow
  // is worked out.
  connect(expVSTEffects, &QCheckBox::clicked, this, &TFrameEffects::expVSTEffectsCheckChange);
  connect(lbVSTPlugins, &QListWidget::itemChanged, this, &TFrameEffects::lbVSTPluginsChangeCheck);
  connect(lbVSTPlugins, &QListWidget::itemDoubleClicked, this, &TFrameEffects::lbVSTPluginsDblClick);
  connect(btnAddOne, &QPushButton::clicked, this, &TFrameEffects::btnAddOneClick);
  connect(btnRemove, &QPushButton::clicked, this, &TFrameEffects::btnRemoveClick);
  connect(btnEditVST, &QPushButton::clicked, this, &TFrameEffects::btnEditVSTClick);
  connect(btnSaveAsDefault, &QPushButton::clicked, this, &TFrameEffects::btnSaveAsDefaultClick);
  return area;
}

// Runs in the constructor and again at each LanguageChange event, so a text that depends on the
// language belongs here and not in the Build functions.
void TFrameEffects::RetranslateUi() {
  //% "Reverb"
  sectionTitles_[0]->setText(qtTrId("TFrameEffects.rReverb"));
  //% "Chorus"
  sectionTitles_[1]->setText(qtTrId("TFrameEffects.rChorus"));
  //% "Compressor"
  sectionTitles_[2]->setText(qtTrId("TFrameEffects.rCompressor"));
  //% "Equalizer"
  sectionTitles_[3]->setText(qtTrId("TFrameEffects.rEqualizer"));
  //% "Enabled"
  const QString enabled = qtTrId("TFrameEffects.cbEnabled");
  for (QCheckBox* b : {cbReverbEnabled, cbChorusEnabled, cbCompEnabled, cbEqualizerEnabled}) b->setText(enabled);
  //% "Presets"
  static_cast<QGroupBox*>(reverbPrograms_)->setTitle(qtTrId("TFrameEffects.gbReverbPresets"));
  //% "Subtle"
  rbSubtleRV->setText(qtTrId("TFrameEffects.rbSubtleRV"));
  //% "Dark"
  rbDarkRV->setText(qtTrId("TFrameEffects.rbDarkRV"));
  //% "Cupboard"
  rbCupboardRV->setText(qtTrId("TFrameEffects.rbCupboardRV"));
  //% "Club"
  rbClubRV->setText(qtTrId("TFrameEffects.rbClubRV"));
  //% "Stadium"
  rbStadiumRV->setText(qtTrId("TFrameEffects.rbStadiumRV"));
  // Starts at kGain because kNone has neither a label nor a name to translate.
  for (int k = kGain; k < kKnobCount; ++k) knobNames_[k]->SetFullText(qtTrId(kKnobTexts[k].Name));
  for (int s = kComprPresets; s <= kEQPresets; ++s) {
    //% "Saved Presets"
    presetCaptions_[s]->setText(qtTrId("TFrameEffects.laSavedPresets"));
    //% "Add"
    btnAddPreset[s]->setToolTip(qtTrId("TFrameEffects.btnAddPreset.Hint"));
    //% "Remove"
    btnDelPreset[s]->setToolTip(qtTrId("TFrameEffects.btnDelPreset.Hint"));
  }
  //% "Save all effects as default"
  btnSaveAsDefault->setText(qtTrId("TFrameEffects.btnSaveAsDefault"));
  //% "Handle VST effects for the main output"
  const QString masterHint = qtTrId("TFrameEffects.expVSTEffects.Hint");
  //% "Handle VST effects for the MIDI channel"
  const QString channelHint = qtTrId("TFrameEffects.expVSTEffects.HintChannel");
  expVSTEffects->setToolTip(master_ ? masterHint : channelHint);
  btnExpandVST->setToolTip(expVSTEffects->toolTip());
  //% "Double-click to edit"
  lbVSTPlugins->setToolTip(qtTrId("TFrameEffects.lbVSTPlugins.Hint"));
  //% "Add VST Effect"
  btnAddOne->setText(qtTrId("TFrameEffects.btnAddOne"));
  //% "Remove effect"
  btnRemove->setText(qtTrId("TFrameEffects.btnRemove"));
  //% "Show/Hide Editor"
  btnEditVST->setText(qtTrId("TFrameEffects.btnEditVST"));
  // The check box text combines a translation with the count, so it has to be put together again
  // in the new language.
  ShowVstCount();
}

void TFrameEffects::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QFrame::changeEvent(event);
}

// ---- Binding and showing values ----

void TFrameEffects::SetAllValues(int chnl) {
  // The master panel ignores the argument. A channel panel brings it into 0..kMidiChannels - 1,
  // since it indexes the per-bus effects: -1 becomes 0.
  chnl_ = master_ ? kArrMasterBus : std::clamp(chnl, 0, kMidiChannels - 1);
  Init();
  SetCompValues();
  SetChorusValues();
  SetMVerbValues();
  SetEqualizer3Values();
  SetChnlVSTs();
}

// Fills the preset boxes from the settings, once in the panel's life. The flag is set before the
// test of ReadSettings, so a first call without settings leaves the boxes unfilled and later calls
// do not try again. Binding another bus keeps the boxes' items and selection.
void TFrameEffects::Init() {
  if (initDone_) return;
  initDone_ = true;
  if (!ReadSettings) return;
  const TIniFile& ini = ProgramSettings();
  for (int s = kComprPresets; s <= kEQPresets; ++s) {
    const auto section = static_cast<TPresetSection>(s);
    FillPresetBox(section, ini.ReadSection(kPresetPlaces[s].Section));
  }
}

// Sets picture and text and writes nothing to the effect; WriteKnob is the way that changes the
// sound.
void TFrameEffects::ShowKnob(Knob knob, double value) {
  Knobs[knob]->SetAngle(KnobAngleOf(knob, value));
  KnobLabels[knob]->setText(QString::fromStdString(KnobLabel(knob, value)));
}

void TFrameEffects::SetSectionGlow(Knob first, Knob last, bool on) {
  for (int k = first; k <= last; ++k) Knobs[k]->SetGlow(on);
}

// The pointer must move to the new bus before the box is set. setChecked can call EnabledToggled,
// which stores through Cstate: with the new pointer it writes back the value just read, with the
// old one it would switch the compressor of the bus shown before. The chorus, reverb and equaliser
// functions below keep the same order.
void TFrameEffects::SetCompValues() {
  Cstate = &Compressors(chnl_);
  ShowKnob(kGain, Cstate->PreGain.load(kRelaxed));
  ShowKnob(kThreshold, Cstate->Threshold.load(kRelaxed));
  ShowKnob(kKnee, Cstate->Knee.load(kRelaxed));
  ShowKnob(kRatio, Cstate->Ratio.load(kRelaxed));
  ShowKnob(kAttack, Cstate->Attack.load(kRelaxed));
  ShowKnob(kRelease, Cstate->Release.load(kRelaxed));
  cbCompEnabled->setChecked(Cstate->Enabled.load(kRelaxed));
  // Set by hand because toggled does not fire when the box already had this state.
  SetSectionGlow(kGain, kRelease, cbCompEnabled->isChecked());
  // Without a selected knob, mouseMoveEvent ignores the rest of a drag under way, so a drag begun
  // on the former values cannot write into the newly shown ones.
  Selected = kNone;
  selimage = nullptr;
}

void TFrameEffects::SetChorusValues() {
  CChorus = &ChorusEngines(chnl_);
  ShowKnob(kLFO1Mix, CChorus->Chorus1Mix.load(kRelaxed));
  ShowKnob(kLFO1Fq, CChorus->Chorus1Fq.load(kRelaxed));
  ShowKnob(kLFO2Mix, CChorus->Chorus2Mix.load(kRelaxed));
  ShowKnob(kLFO2Fq, CChorus->Chorus2Fq.load(kRelaxed));
  cbChorusEnabled->setChecked(CChorus->Enabled.load(kRelaxed));
  SetSectionGlow(kLFO1Mix, kLFO2Fq, cbChorusEnabled->isChecked());
}

void TFrameEffects::SetMVerbValues() {
  CMVerb = &MVerbs(chnl_);
  ShowKnob(kRevMix, CMVerb->Mix.load(kRelaxed));
  cbReverbEnabled->setChecked(CMVerb->Enabled.load(kRelaxed));
  SetSectionGlow(kRevMix, kRevMix, cbReverbEnabled->isChecked());
  switch (CMVerb->currProgNum.load(kRelaxed)) {
    case kCupboard:
      rbCupboardRV->setChecked(true);
      break;
    case kDark:
      rbDarkRV->setChecked(true);
      break;
    case kClub:
      rbClubRV->setChecked(true);
      break;
    case kStadium:
      rbStadiumRV->setChecked(true);
      break;
    // Subtle is also what the buttons show for a program number that has no button.
    default:
      rbSubtleRV->setChecked(true);
      break;
  }
}

void TFrameEffects::SetEqualizer3Values() {
  CEqualizer3 = &Equalizers(chnl_);
  // Relies on the three equaliser knobs following one another in Knob in the order of the bands:
  // band 2 is kTrebleLvl.
  for (int band = 0; band < 3; ++band)
    ShowKnob(static_cast<Knob>(kBassLvl + band), CEqualizer3->Gains[band].load(kRelaxed));
  cbEqualizerEnabled->setChecked(CEqualizer3->Enabled.load(kRelaxed));
  SetSectionGlow(kBassLvl, kTrebleLvl, cbEqualizerEnabled->isChecked());
}

// Carries the state of an "Enabled" box into its effect and lights that section's knobs. Before an
// effect is bound its pointer is null, and a toggle then changes nothing but the box.
void TFrameEffects::EnabledToggled(QCheckBox* box, bool on) {
  if (box == cbCompEnabled && Cstate != nullptr) {
    Cstate->Enabled.store(on, kRelaxed);
    SetSectionGlow(kGain, kRelease, on);
  } else if (box == cbChorusEnabled && CChorus != nullptr) {
    CChorus->Enabled.store(on, kRelaxed);
    SetSectionGlow(kLFO1Mix, kLFO2Fq, on);
  } else if (box == cbReverbEnabled && CMVerb != nullptr) {
    CMVerb->Enabled.store(on, kRelaxed);
    SetSectionGlow(kRevMix, kRevMix, on);
  } else if (box == cbEqualizerEnabled && CEqualizer3 != nullptr) {
    CEqualizer3->Enabled.store(on, kRelaxed);
    SetSectionGlow(kBassLvl, kTrebleLvl, on);
  }
}

void TFrameEffects::ReverbProgramClicked(int program) {
  if (CMVerb == nullptr) return;
  // Deferred to the render thread's next block while a song plays.
  CMVerb->ChangeProgram(program);
  // The knob is set from the value the reverb holds now, not from the angle shown before.
  ShowKnob(kRevMix, CMVerb->Mix.load(kRelaxed));
  host_.ArrHasChanged();
}

// ---- Knobs ----

Knob TFrameEffects::KnobAt(const QPoint& pos) const {
  // The first visible knob whose rectangle holds the point wins. The rectangles are mapped to the
  // panel's coordinates because the knobs lie several widgets deep while the mouse position is
  // relative to the panel.
  for (Knob k : kHitOrder) {
    const TEffectKnob* knob = Knobs[k];
    if (knob->isVisible() && QRect(knob->mapTo(this, QPoint(0, 0)), knob->size()).contains(pos)) return k;
  }
  return kNone;
}

// Turns the knob, converts its angle to a value, writes that into the bound effect and shows it.
// The knob must be a real one, since its angle is set before the switch looks at it. With no
// effect bound the knob and label still follow the pointer.
void TFrameEffects::WriteKnob(Knob knob, double angle) {
  Knobs[knob]->SetAngle(angle);
  const auto v = static_cast<float>(KnobValueAt(knob, angle));
  double shown = v;
  switch (knob) {
    case kGain:
    case kThreshold:
    case kKnee:
    case kRatio:
    case kAttack:
    case kRelease: {
      if (Cstate == nullptr) break;
      // The values only: the coefficients follow when the drag ends.
      std::atomic<float>* fields[] = {&Cstate->PreGain, &Cstate->Threshold, &Cstate->Knee,
                                      &Cstate->Ratio,   &Cstate->Attack,    &Cstate->Release};
      // The array follows the order kGain..kRelease of Knob: kRatio is 4, less 1 gives index 3,
      // the ratio.
      fields[knob - kGain]->store(v, kRelaxed);
      break;
    }
    case kLFO1Mix:
      if (CChorus != nullptr) CChorus->Chorus1Mix.store(v, kRelaxed);
      break;
    case kLFO2Mix:
      if (CChorus != nullptr) CChorus->Chorus2Mix.store(v, kRelaxed);
      break;
    case kLFO1Fq:
      if (CChorus == nullptr) break;
      // The rate goes to two places: the field is what SetChorusValues shows later, and the call
      // hands the new rate to the oscillator's setter. Chorus 2 does the same.
      CChorus->Chorus1Fq.store(v, kRelaxed);
      CChorus->setChorus1LfoRate(v);
      break;
    case kLFO2Fq:
      if (CChorus == nullptr) break;
      CChorus->Chorus2Fq.store(v, kRelaxed);
      CChorus->setChorus2LfoRate(v);
      break;
    case kRevMix:
      if (CMVerb != nullptr) CMVerb->Mix.store(v, kRelaxed);
      break;
    case kBassLvl:
    case kMidLvl:
    case kTrebleLvl: {
      if (CEqualizer3 == nullptr) break;
      const int band = knob - kBassLvl;
      CEqualizer3->SetGain(band, static_cast<int>(v));
      // Read back after SetGain, so the label shows the gain that the equaliser holds, even where
      // it differs from the one asked for.
      shown = CEqualizer3->Gains[band].load(kRelaxed);
      break;
    }
    default:
      return;
  }
  KnobLabels[knob]->setText(QString::fromStdString(KnobLabel(knob, shown)));
}

void TFrameEffects::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  // Without a drag a move just looks for the knob under the pointer and remembers it for the next
  // press. During a drag this choice is frozen, so the pointer may leave the knob's picture and
  // still turn it.
  if (!dragging_) {
    Selected = KnobAt(pos.toPoint());
    selimage = Selected != kNone ? Knobs[Selected] : nullptr;
    if (selimage != nullptr)
      setCursor(Qt::SizeVerCursor);
    else
      unsetCursor();
    return;
  }
  if (selimage == nullptr) return;
  const auto y = static_cast<float>(pos.y());
  // Each move adds its own distance to the current angle instead of measuring from the press. So a
  // knob at an end answers at once when the pointer turns back: from 265 degrees, 10 pixels up
  // stop at 270, and 10 pixels down then give 250.
  const double angle = DraggedAngle(selimage->Angle(), mdowny, y);
  mdowny = y;
  WriteKnob(Selected, angle);
}

void TFrameEffects::mousePressEvent(QMouseEvent* event) {
  // A press without a hover before it (a touch, a window that just appeared) finds its knob too.
  if (selimage == nullptr) {
    Selected = KnobAt(event->position().toPoint());
    selimage = Selected != kNone ? Knobs[Selected] : nullptr;
  }
  // No knob at this point: the press goes on to QFrame and no drag begins.
  if (selimage == nullptr) {
    QFrame::mousePressEvent(event);
    return;
  }
  setCursor(Qt::SizeVerCursor);
  mdowny = static_cast<float>(event->position().y());
  dragging_ = true;
}

void TFrameEffects::EndDrag() {
  // Kept in a local because the selection is cleared below, before the compressor test needs it.
  const Knob knob = Selected;
  dragging_ = false;
  mdowny = -1;
  Selected = kNone;
  selimage = nullptr;
  unsetCursor();
  // During the drag WriteKnob stored the plain values; handing the compressor its own six values
  // makes it work out its coefficients from them. The other effects need no such closing step.
  if (IsCompressorKnob(knob) && Cstate != nullptr)
    SetCompressorParams(*Cstate, Cstate->PreGain.load(kRelaxed), Cstate->Threshold.load(kRelaxed),
                        Cstate->Knee.load(kRelaxed), Cstate->Ratio.load(kRelaxed), Cstate->Attack.load(kRelaxed),
                        Cstate->Release.load(kRelaxed));
  // Reported for any drag that ends, including a press and release without a move between them.
  host_.ArrHasChanged();
}

void TFrameEffects::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_) {
    QFrame::mouseReleaseEvent(event);
    return;
  }
  EndDrag();
}

void TFrameEffects::leaveEvent(QEvent* event) {
  // Leaving ends a drag as the button's release does, so the compressor takes the new values.
  if (dragging_) EndDrag();
  QFrame::leaveEvent(event);
}

// ---- Presets ----

QComboBox* TFrameEffects::PresetBox(TPresetSection section) const {
  return section == kComprPresets ? pboxComprPresets : section == kChorusPresets ? pboxChorusPresets : pboxEQPresets;
}

// Must be called by hand after a selection made with signals blocked, since no handler runs then.
// The button is on for user presets and off for the two special items and for an empty selection.
void TFrameEffects::UpdatePresetButtons(TPresetSection section) {
  QComboBox* box = PresetBox(section);
  btnDelPreset[section]->setEnabled(box->currentIndex() >= 0 && !IsSpecialPreset(box->currentText()));
}

void TFrameEffects::FillPresetBox(TPresetSection section, const std::vector<std::string>& names) {
  QComboBox* box = PresetBox(section);
  {
    // An empty QComboBox selects the first item it is given. Without the blocker that would run
    // ApplyPreset and overwrite the bus's values while the box is being filled.
    const QSignalBlocker filling(box);
    for (const auto& name : names) box->addItem(QString::fromStdString(name));
    if (box->count() > 0 && box->currentIndex() < 0) box->setCurrentIndex(0);
  }
  UpdatePresetButtons(section);
}

// Shows a name in the box without applying it, for callers whose effect already has the values. A
// name that the box lacks is added at the end, as happens with "<Arrangement>" the first time.
void TFrameEffects::SelectPresetItem(TPresetSection section, const QString& text) {
  QComboBox* box = PresetBox(section);
  {
    const QSignalBlocker filling(box);
    int index = box->findText(text, Qt::MatchExactly);
    if (index < 0) {
      box->addItem(text);
      index = box->count() - 1;
    }
    box->setCurrentIndex(index);
  }
  UpdatePresetButtons(section);
}

void TFrameEffects::SelectPresetNames(const TMainEffectPresetNames& names) {
  const std::pair<TPresetSection, const std::optional<std::string>*> pairs[] = {
      {kComprPresets, &names.Compressor}, {kChorusPresets, &names.Chorus}, {kEQPresets, &names.Equalizer}};
  // A name without a value leaves its box as it is.
  for (const auto& [section, name] : pairs)
    if (name->has_value()) SelectPresetItem(section, QString::fromStdString(**name));
}

void TFrameEffects::RemoveArrangementItems() {
  for (int s = kComprPresets; s <= kEQPresets; ++s) {
    const auto section = static_cast<TPresetSection>(s);
    QComboBox* box = PresetBox(section);
    const int index = box->findText(kArrangementPreset, Qt::MatchExactly);
    if (index < 0) continue;
    {
      const QSignalBlocker filling(box);
      // Noted before the removal, because Qt then moves the selection to a neighbour. That
      // neighbour's preset is not what the effect plays, so the box is left with no selection.
      const bool selected = box->currentIndex() == index;
      box->removeItem(index);
      if (selected) box->setCurrentIndex(-1);
    }
    UpdatePresetButtons(section);
  }
}

// Refreshes the part of the panel for one arrangement group after the master's settings were read.
// With allGroups the preset box also shows "<Arrangement>" as the source of the values; the reverb
// has no preset box, so its case just shows values.
void TFrameEffects::MasterGroupRead(int which, bool allGroups) {
  switch (which) {
    case kArrReverb:
      SetMVerbValues();
      break;
    case kArrChorus:
      SetChorusValues();
      if (allGroups) SelectPresetItem(kChorusPresets, kArrangementPreset);
      break;
    case kArrCompressor:
      SetCompValues();
      if (allGroups) SelectPresetItem(kComprPresets, kArrangementPreset);
      break;
    case kArrEqualizer:
      SetEqualizer3Values();
      if (allGroups) SelectPresetItem(kEQPresets, kArrangementPreset);
      break;
    default:
      break;
  }
}

void TFrameEffects::pboxComprPresetsChange() { ApplyPreset(kComprPresets); }
void TFrameEffects::pboxChorusPresetsChange() { ApplyPreset(kChorusPresets); }
void TFrameEffects::pboxEQPresetsChange() { ApplyPreset(kEQPresets); }

// Loads the selected preset into the bound bus. "<Arrangement>" is read again from the song's
// file, "<Autosaved>" from the defaults that btnSaveAsDefaultClick writes, and any other name from
// its preset section. A missing or too short text leaves the effect unchanged. Otherwise the
// values go through the host's settings and are then read back into the knobs.
void TFrameEffects::ApplyPreset(TPresetSection section) {
  UpdatePresetButtons(section);
  QComboBox* box = PresetBox(section);
  if (box->currentIndex() < 0) return;
  const bool bound = section == kComprPresets ? Cstate != nullptr
                     : section == kChorusPresets ? CChorus != nullptr
                                                 : CEqualizer3 != nullptr;
  if (!bound) return;
  IArrangementSettings& settings = host_.ArrangementSettings();
  const TPresetPlace& place = kPresetPlaces[section];
  const QString selected = box->currentText();

  // When the song is not of this type, "<Arrangement>" is looked up below like a user preset.
  // AddPresetNamed refuses to store that name, so normally the lookup yields an empty text and
  // nothing changes.
  if (selected == kArrangementPreset && MidiIO && MidiIO->midiType == 3) {
    TIniFile arr;
    if (arr.LoadFromFile(MidiIO->Filename)) MidiIO->ReadChnlData(settings, arr, chnl_, place.Group);
  } else {
    if (!ReadSettings) return;
    const TIniFile& ini = ProgramSettings();
    const std::string text = selected == kAutosavedPreset
                                 ? ini.ReadString(kMainEffectsSection, place.MainKey, "")
                                 : ini.ReadString(place.Section, selected.toStdString(), "");
    if (text.empty()) return;
    // A default text goes on after its values with the enabled flag and a preset name. They need
    // no removal here, because the Apply functions read the leading fields and ignore the rest,
    // even if the name was split at a ";".
    const auto fields = SplitEffectFields(text);
    if (section == kComprPresets && fields.size() >= 6) {
      // Starts from the current settings, so the enabled flag and any field that does not parse
      // keep their values. The chorus and equaliser branches do the same.
      TArrCompressor c = settings.Compressor(chnl_);
      ApplyCompressorFields(fields, c);
      settings.SetCompressor(chnl_, c);  // the compressor recomputes its coefficients
    } else if (section == kChorusPresets && fields.size() >= 4) {
      TArrChorus c = settings.Chorus(chnl_);
      ApplyChorusFields(fields, c);
      settings.SetChorus(chnl_, c);  // with the LFO rates
    } else if (section == kEQPresets && fields.size() >= 3) {
      TArrEqualizer e = settings.Equalizer(chnl_);
      ApplyEqualizerFields(fields, e);
      settings.SetEqualizer(chnl_, e);
    } else {
      return;
    }
  }
  // Reads the values back from the effect, so the knobs show what it took and not what the text
  // said.
  if (section == kComprPresets) SetCompValues();
  if (section == kChorusPresets) SetChorusValues();
  if (section == kEQPresets) SetEqualizer3Values();
}

void TFrameEffects::btnAddComprPresetClick(TPresetSection section) {
  effSelect = section;
  const QString word = section == kComprPresets   ? qtTrId("TFrameEffects.rCompressor")
                       : section == kChorusPresets ? qtTrId("TFrameEffects.rChorus")
                                                   : qtTrId("TFrameEffects.rEqualizer");
  auto* query = new QInputDialog(this);
  query->setObjectName("PresetNameQuery");
  // open() returns at once and the dialog deletes itself when closed, so the work continues in the
  // handler below. That handler captures the section and does not depend on effSelect, which
  // another click may have changed.
  query->setAttribute(Qt::WA_DeleteOnClose);
  //% "Add %s preset"
  query->setWindowTitle(FormatS(qtTrId("TFrameEffects.strAddPreset"), word));
  //% "Name"
  query->setLabelText(qtTrId("TFrameEffects.strPresetName"));
  //% "New preset"
  query->setTextValue(qtTrId("TFrameEffects.strNewPreset"));
  connect(query, &QInputDialog::textValueSelected, this, [this, section](const QString& name) { AddPresetNamed(section, name); });
  query->open();
}

void TFrameEffects::AddPresetNamed(TPresetSection section, const QString& name) {
  std::string text;
  // The text comes from the bus's settings, not from the labels, whose rounding would otherwise
  // end up in the preset.
  IArrangementSettings& settings = host_.ArrangementSettings();
  if (section == kComprPresets) text = CompressorPresetText(settings.Compressor(chnl_));
  if (section == kChorusPresets) text = ChorusPresetText(settings.Chorus(chnl_));
  if (section == kEQPresets) text = EqualizerPresetText(settings.Equalizer(chnl_));
  const std::string key = name.toStdString();
  // The settings refuse a name they could not read back; the special items are no user presets.
  if (IsSpecialPreset(name) || !ProgramSettings().WriteString(kPresetPlaces[section].Section, key, text)) {
    //% "\"%s\" cannot be a preset name. A name must not be empty, begin or end with a blank, begin with \"[\", \";\" or \"#\", or hold \"=\" or a line break."
    ShowInfoBox(FormatS(qtTrId("TFrameEffects.strBadPresetName"), name).toStdString(), false);
    return;
  }
  Save();
  // A name the settings hold already (their names ignore letter case) keeps its one item.
  QComboBox* box = PresetBox(section);
  QString item = name;
  // Adding "loud" while the box lists "Loud" selects "Loud" again instead of adding a second item
  // for the same key.
  for (int i = 0; i < box->count(); ++i)
    if (SameIniName(box->itemText(i).toStdString(), key)) item = box->itemText(i);
  SelectPresetItem(section, item);
}

void TFrameEffects::btnDelPresetClick(TPresetSection section) {
  QComboBox* box = PresetBox(section);
  const int index = box->currentIndex();
  if (index < 0 || IsSpecialPreset(box->currentText())) return;
  // Comes before the item's removal, because the key is the text of the item still selected.
  ProgramSettings().DeleteKey(kPresetPlaces[section].Section, box->currentText().toStdString());
  Save();
  {
    const QSignalBlocker removing(box);
    box->removeItem(index);
    // Selects the item before the removed one: after index 3 comes 2, after index 0 the new first
    // item, and -1 when the box is empty.
    box->setCurrentIndex(box->count() > 0 ? std::max(index - 1, 0) : -1);
  }
  // Called by hand as the signals were blocked. It applies the newly selected preset, or with an
  // empty box just switches the delete button off.
  ApplyPreset(section);
}

std::string TFrameEffects::StoredPresetName(TPresetSection section) const {
  const QComboBox* box = PresetBox(section);
  // The special items name no preset: the defaults read back as "<Autosaved>".
  if (box->currentIndex() < 0 || IsSpecialPreset(box->currentText())) return {};
  return box->currentText().toStdString();
}

// Stores the master bus as the program's default: reverb and loudness as single keys, the other
// three effects as preset texts with a tail, and the plug-in list in a section of its own.
// "<Autosaved>" in ApplyPreset and SetMainVSTs read these keys, so a change of format has to be
// made on both sides.
void TFrameEffects::btnSaveAsDefaultClick() {
  if (!master_) return;
  IArrangementSettings& settings = host_.ArrangementSettings();
  TIniFile& ini = ProgramSettings();
  const char* s = kMainEffectsSection;
  const TMVerb& reverb = MVerbs(kArrMasterBus);
  ini.WriteBool(s, "Main Reverb enabled", reverb.Enabled.load(kRelaxed));
  ini.WriteInteger(s, "Main Reverb preset", reverb.currProgNum.load(kRelaxed));
  ini.WriteFloat(s, "Main Reverb mix", reverb.Mix.load(kRelaxed));
  // The key has two blanks. Stored settings are found by this exact spelling, so it must stay.
  ini.WriteFloat(s, "Main  Loudness", settings.Loudness(kArrMasterBus));
  // Adds the enabled flag and the preset's name after the values, for example
  // "0.50;0.50;1.00;2.00;1;Wide" for an enabled chorus. The name comes last because it may hold
  // ";" itself, and it is empty when no user preset is selected.
  auto tail = [this](bool enabled, TPresetSection section) {
    return std::string(enabled ? ";1;" : ";0;") + StoredPresetName(section);
  };
  const TArrChorus chorus = settings.Chorus(kArrMasterBus);
  ini.WriteString(s, "Chorus", ChorusPresetText(chorus) + tail(chorus.Enabled, kChorusPresets));
  const TArrCompressor comp = settings.Compressor(kArrMasterBus);
  ini.WriteString(s, "Compressor", CompressorPresetText(comp) + tail(comp.Enabled, kComprPresets));
  const TArrEqualizer eq = settings.Equalizer(kArrMasterBus);
  ini.WriteString(s, "Equalizer3", EqualizerPresetText(eq) + tail(eq.Enabled, kEQPresets));

  // SetMainVSTs reads the keys 0, 1, 2 and so on up to the first gap. If the old section stayed, a
  // list cut from three plug-ins to one would still bring back entries 1 and 2.
  ini.EraseSection(kMainVstSection);
  for (int i = 0; i < lbVSTPlugins->count(); ++i) {
    QListWidgetItem* item = lbVSTPlugins->item(i);
    auto* p = reinterpret_cast<TVSTPlugin*>(item->data(kPluginRole).value<quintptr>());
    const bool checked = item->checkState() == Qt::Checked;
    // The entry is "file;checked;program", the form that SetMainVSTs takes apart from its end.
    ini.WriteString(kMainVstSection, std::to_string(i),
                    p->FVSTFileName + (checked ? ";1;" : ";0;") + std::to_string(p->GetProgram()));
  }
  ini.WriteBool(kMainVstSection, "Expanded", VstExpanded());
  ini.WriteBool(kMainVstSection, "AllChecked", VstChecked());
  Save();
}

// ---- VST list ----

void TFrameEffects::ShowVstCount() {
  //% "VST Effects (%d)"
  const QString text = qtTrId("TFrameEffects.expVSTEffects");
  // Counts the plug-ins on the bus and not the rows of the list, so callers change the bus first
  // and then call this.
  const size_t count = ChnlVSTEffects(chnl_).Snapshot().size();
  expVSTEffects->setText(QString(text).replace("%d", QString::number(count)));
}

void TFrameEffects::SetVstGlow(bool on) {
  vstGlow_ = on;
  expVSTEffects->graphicsEffect()->setEnabled(on);
}

bool TFrameEffects::VstExpanded() const { return btnExpandVST->isChecked(); }

void TFrameEffects::SetVstExpanded(bool expanded) {
  {
    // The button's toggled signal leads to this function; blocking it keeps a call from code from
    // coming back here a second time.
    const QSignalBlocker quiet(btnExpandVST);
    btnExpandVST->setChecked(expanded);
  }
  btnExpandVST->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
  vstBody_->setVisible(expanded);
}

bool TFrameEffects::VstChecked() const { return expVSTEffects->isChecked(); }

// Reached from a click through toggled, and directly from SetMainVSTs. With the signals blocked
// the store below runs once in either case. A channel panel that has no channel yet, with chnl_
// below 0, changes the box alone.
void TFrameEffects::SetVstChecked(bool checked) {
  {
    const QSignalBlocker quiet(expVSTEffects);
    expVSTEffects->setChecked(checked);
  }
  // The box is the bus's VST switch that the mixer reads.
  if (master_)
    host_.Engine().MasterVSTEnabled.store(checked, kRelaxed);
  else if (chnl_ >= 0)
    host_.Engine().ChnlStrips[chnl_].VSTEffsenabled.store(checked, kRelaxed);
}

// The glow needs both the switch on and at least one plug-in in the list.
void TFrameEffects::expVSTEffectsCheckChange() { SetVstGlow(expVSTEffects->isChecked() && lbVSTPlugins->count() > 0); }

// The row copies the plug-in's switch at this moment, so Enabled must be set before the call.
// Signals are blocked while the row joins the list, so adding it runs none of the list's handlers.
QListWidgetItem* TFrameEffects::AppendVstEntry(TVSTPlugin* plugin) {
  auto* item = new QListWidgetItem(QString::fromStdString(plugin->FVSTFileName));
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setData(kPluginRole, QVariant::fromValue(reinterpret_cast<quintptr>(plugin)));
  item->setCheckState(plugin->Enabled.load(kRelaxed) ? Qt::Checked : Qt::Unchecked);
  const QSignalBlocker quiet(lbVSTPlugins);
  lbVSTPlugins->addItem(item);
  return item;
}

// Null when no row is current, which the button handlers test before they act.
TVSTPlugin* TFrameEffects::SelectedPlugin() const {
  const QListWidgetItem* item = lbVSTPlugins->currentItem();
  return item != nullptr ? reinterpret_cast<TVSTPlugin*>(item->data(kPluginRole).value<quintptr>()) : nullptr;
}

// Rebuilds the list from the plug-ins on the bus. Clearing deletes the rows, not the plug-ins, and
// the first row becomes current so that the buttons below have something to work on.
void TFrameEffects::SetChnlVSTs() {
  {
    const QSignalBlocker quiet(lbVSTPlugins);
    lbVSTPlugins->clear();
  }
  for (TVSTPlugin* p : ChnlVSTEffects(chnl_).Snapshot()) AppendVstEntry(p);
  if (lbVSTPlugins->count() > 0) lbVSTPlugins->setCurrentRow(0);
  SetVstGlow(lbVSTPlugins->count() > 0);
  ShowVstCount();
}

// Enabled is set first because the new row takes its check mark from it. The count comes last
// because it is read from the bus that Add has just changed.
void TFrameEffects::AddVstPlugin(TVSTPlugin* plugin) {
  plugin->Enabled.store(true, kRelaxed);
  QListWidgetItem* item = AppendVstEntry(plugin);
  lbVSTPlugins->setCurrentItem(item);
  ChnlVSTEffects(chnl_).Add(plugin);
  ShowVstCount();
}

// Takes the bus's plug-ins off one after another, closing an open editor before its plug-in
// leaves. The plug-in objects are not deleted here.
void TFrameEffects::RemoveAllVSTEffects() {
  TVSTBusList& bus = ChnlVSTEffects(chnl_);
  for (TVSTPlugin* p : bus.Snapshot()) {
    CloseEditor(p);
    bus.Remove(p);
  }
  {
    const QSignalBlocker quiet(lbVSTPlugins);
    lbVSTPlugins->clear();
  }
  SetVstGlow(false);
  ShowVstCount();
}

// Restores the default plug-ins of the master from the section that btnSaveAsDefaultClick writes.
// For each entry it finds or opens the plug-in, sets its switch and program, shows its row and
// puts it on the bus unless it is there already. An entry that cannot be used is skipped and the
// next one is tried; the first missing number ends the loop.
void TFrameEffects::SetMainVSTs(const TIniFile& r) {
  ShowVstCount();
  TVSTBusList& bus = ChnlVSTEffects(kArrMasterBus);
  for (int i = 0;; ++i) {
    const std::string key = std::to_string(i);
    if (!r.ValueExists(kMainVstSection, key)) break;
    auto f = SplitEffectFields(r.ReadString(kMainVstSection, key, ""));
    if (f.size() < 2) continue;
    // "file;checked;program": a file name may hold ";" itself, the numbers are the last fields.
    const bool withProgram = f.size() >= 3;
    // How many fields at the end are numbers. "/fx/a;b.so;1;4" splits into four fields; the last
    // two are the switch and the program, and the loop below joins the first two again to
    // "/fx/a;b.so".
    const size_t numbers = withProgram ? 2 : 1;
    std::string path = f[0];
    for (size_t k = 1; k + numbers < f.size(); ++k) path += ";" + f[k];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      DebugOut("VST plug-in of the default master chain not found: " + path);
      continue;
    }
    // The master's own instance of the file, else one that no bus holds: an instance that a
    // channel bus holds processes that channel's sound, on the channel's worker.
    const auto present = bus.Snapshot();
    // A plug-in already on the master is used again, so reading the defaults a second time does
    // not load the same file twice.
    const auto own = std::find_if(present.begin(), present.end(), [&](const TVSTPlugin* p) { return SameFile(p->FVSTFileName, path); });
    TVSTPlugin* plugin = own != present.end() ? *own : AllVSTPlugins.FindUnusedByFile(path);
    if (plugin == nullptr) {
      auto opened = OpenVstPlugin64(path);
      if (!opened) {
        DebugOut("VST plug-in of the default master chain does not open: " + path);
        continue;
      }
      // The engine takes the opened plug-in over; from here on just the returned pointer is used.
      plugin = host_.Engine().AddVSTPlugin(std::move(opened));
    }
    // Counted from the end, because a ";" in the file name shifts the fields: with four fields and
    // two numbers the switch is field 2. Any text but "1" means off.
    plugin->Enabled.store(f[f.size() - numbers] == "1", kRelaxed);
    // A program field that is no integer leaves the plug-in's program as it is.
    if (withProgram)
      if (const auto program = TryStrToInt(f.back())) plugin->SetProgram(*program);
    QListWidgetItem* item = nullptr;
    // A plug-in that was already on the bus may have its row, so the list is searched before one
    // is added. The row's text is the plug-in's file name as AppendVstEntry wrote it.
    for (int row = 0; row < lbVSTPlugins->count() && item == nullptr; ++row)
      if (lbVSTPlugins->item(row)->text().toStdString() == plugin->FVSTFileName) item = lbVSTPlugins->item(row);
    if (item == nullptr) item = AppendVstEntry(plugin);
    {
      const QSignalBlocker quiet(lbVSTPlugins);
      // A row found above still shows the former state. The blocker keeps the handler from storing
      // the same switch again.
      item->setCheckState(plugin->Enabled.load(kRelaxed) ? Qt::Checked : Qt::Unchecked);
    }
    lbVSTPlugins->setCurrentItem(item);
    // Last, so that the plug-in joins the bus with its switch and program already set. One that
    // was found on the bus must not be added a second time.
    if (own == present.end()) bus.Add(plugin);
  }
  // Asked after the loop, when the bus holds the restored plug-ins. It decides whether the list
  // opens if the settings do not say.
  const bool hasPlugins = !bus.Snapshot().empty();
  SetVstExpanded(r.ReadBool(kMainVstSection, "Expanded", hasPlugins));
  SetVstChecked(r.ReadBool(kMainVstSection, "AllChecked", false));
  SetVstGlow(VstChecked() && hasPlugins);
  ShowVstCount();
}

// Carries a row's check mark into the plug-in's own switch. It runs for the user's clicks and for
// changes that an editor window reports, but not while the list is filled with its signals
// blocked.
void TFrameEffects::lbVSTPluginsChangeCheck(QListWidgetItem* item) {
  if (item == nullptr) return;
  auto* p = reinterpret_cast<TVSTPlugin*>(item->data(kPluginRole).value<quintptr>());
  if (p != nullptr) p->Enabled.store(item->checkState() == Qt::Checked, kRelaxed);
}

// Gives the plug-in's editor window, created at the first request and found again through
// plugin->EditWindow. The return reads that field, so CreateEditor has to have set it.
TfVSTPluginEditor* TFrameEffects::EditorOf(TVSTPlugin* plugin) {
  if (plugin->EditWindow == nullptr) {
    auto* editor = new TfVSTPluginEditor(this);
    editor->CreateEditor(plugin);
    // The row is searched by the plug-in's pointer when the signal comes, since the list may have
    // been rebuilt since the editor was made. Setting the check mark then reaches Enabled through
    // lbVSTPluginsChangeCheck; without a matching row nothing happens.
    connect(editor, &TfVSTPluginEditor::enabledChanged, this, [this](TVSTPlugin* p, bool on) {
      for (int row = 0; row < lbVSTPlugins->count(); ++row) {
        QListWidgetItem* item = lbVSTPlugins->item(row);
        if (reinterpret_cast<TVSTPlugin*>(item->data(kPluginRole).value<quintptr>()) == p)
          item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
      }
    });
  }
  return static_cast<TfVSTPluginEditor*>(plugin->EditWindow);
}

void TFrameEffects::lbVSTPluginsDblClick() {
  TVSTPlugin* p = SelectedPlugin();
  if (p == nullptr) return;
  TfVSTPluginEditor* editor = EditorOf(p);
  editor->show();
  editor->raise();
  editor->activateWindow();
}

void TFrameEffects::btnEditVSTClick() {
  TVSTPlugin* p = SelectedPlugin();
  if (p == nullptr) return;
  // The button is a switch: a visible editor closes, while a hidden or not yet created one opens
  // by the same path as a double-click.
  if (p->EditWindow != nullptr && static_cast<TfVSTPluginEditor*>(p->EditWindow)->isVisible())
    CloseEditor(p);
  else
    lbVSTPluginsDblClick();
}

void TFrameEffects::CloseEditor(TVSTPlugin* plugin) {
  if (auto* editor = static_cast<TfVSTPluginEditor*>(plugin->EditWindow); editor != nullptr && editor->isVisible())
    editor->close();
}

void TFrameEffects::btnAddOneClick() {
  TfVSTPluginsForm* form = host_.PluginsForm();
  if (form == nullptr) return;
  form->PrepareForBus(this);
  // The host may hand out the same form each time. A lasting connection would then add one more
  // call at every opening, so this one ends after its first use. show() returns at once, which is
  // why glow and count are brought up to date in the handler.
  connect(
      form, &QDialog::finished, this,
      [this] {
        SetVstGlow(lbVSTPlugins->count() > 0);
        ShowVstCount();
      },
      Qt::SingleShotConnection);
  form->setModal(true);
  form->show();
}

void TFrameEffects::btnRemoveClick() {
  // SelectedPlugin looks at this same current row, so the item and the plug-in belong together.
  QListWidgetItem* item = lbVSTPlugins->currentItem();
  TVSTPlugin* p = SelectedPlugin();
  if (p == nullptr) return;
  CloseEditor(p);
  ChnlVSTEffects(chnl_).Remove(p);
  // Deleting the item takes its row out of the list. The plug-in has left the bus by then, so the
  // count that follows is the new one.
  delete item;
  ShowVstCount();
}

}  // namespace sv
