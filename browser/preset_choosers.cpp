/*
 * Offers two ways to choose a SoundFont preset for a MIDI channel. TfSF2_Presets is a modal list:
 * PickPreset stores the request, FormShow fills the list, and OK returns the chosen preset.
 * TPresetsTreeForm is a tool window with a grid of the channel's program changes, a tree by
 * instrument family and a flat list; FillForChannel loads all three, and a click in the tree or
 * list sets SelP and hands it with SelRow to the channel's strip. Items hold raw pointers to
 * presets, so this form keeps a reference to their SoundFont in sf2_.
 */
#include "browser/preset_choosers.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "common/common_names.h"
#include "program/program_state.h"
#include "song/midi_io.h"
#include "synth/engine.h"

namespace sv {
namespace {

constexpr int kPresetRole = Qt::UserRole;
constexpr int kLineRole = Qt::UserRole + 1;

RPresetDataPtr PresetOf(const QListWidgetItem* item) {
  return item ? static_cast<RPresetDataPtr>(item->data(kPresetRole).value<void*>()) : nullptr;
}
// A null item, or one without a stored pointer such as a family node, gives null.
RPresetDataPtr PresetOf(const QTreeWidgetItem* item) {
  return item ? static_cast<RPresetDataPtr>(item->data(0, kPresetRole).value<void*>()) : nullptr;
}

// The lines of GetPresetNames in alphabetical order.
TSLRecord SortedPresetNames(TSf2Riff* sf, bool drums) {
  TSLRecord lines;
  if (sf != nullptr) sf->GetPresetNames(lines, drums, false);
  std::stable_sort(lines.L.begin(), lines.L.end(), [](const auto& a, const auto& b) { return a.Text < b.Text; });
  return lines;
}

QListWidgetItem* AddPresetLine(QListWidget* list, const std::string& text, RPresetDataPtr p) {
  auto* item = new QListWidgetItem(QString::fromStdString(text), list);
  item->setData(kPresetRole, QVariant::fromValue<void*>(p));
  return item;
}

// The mask keeps the index inside the 128 names: 130 gives name 2.
QString GMProgramName(int program) { return QString::fromUtf8(GMProgNames[static_cast<size_t>(program & 127)]); }

// Both bounds belong to the family. The rows of the table follow each other in steps of eight
// programs, so program / 8 is the row, on which SelectPresetInTree relies.
struct TFamily {
  const char* text;
  int from, to;
};
constexpr std::array<TFamily, 16> kFamilyTable{{{"000-007 Piano", 0, 7},          {"008-015 ChromPerc", 8, 15},
                                             {"016-023 Organ", 16, 23},        {"024-031 Guitar", 24, 31},
                                             {"032-039 Bass", 32, 39},         {"040-047 Strings", 40, 47},
                                             {"048-055 Ensemble", 48, 55},     {"056-063 Brass", 56, 63},
                                             {"064-071 Reed", 64, 71},         {"072-079 Pipe", 72, 79},
                                             {"080-087 SynthLead", 80, 87},    {"088-095 SynthPad", 88, 95},
                                             {"096-103 SynthEffects", 96, 103}, {"104-111 Ethnic", 104, 111},
                                             {"112-119 Percussive", 112, 119}, {"120-127 SoundEffects", 120, 127}}};

// The program change at a row of the channel's list, null in live mode or past the list.
TArrProg* ProgAt(int ch, int row) {
  // The pointer leads into the song's own list, so it is good only while the song and that list
  // stay unchanged. ch is not checked and must be a valid channel index.
  if (LiveMode || !MidiIO || row < 0) return nullptr;
  auto& progs = MidiIO->ChnlProgs[static_cast<size_t>(ch)];
  return row < static_cast<int>(progs.size()) ? &progs[static_cast<size_t>(row)] : nullptr;
}

// The bank and program a grid row stands for: its entry, else the channel's current preset.
void RowBankProgram(const TSoundFontSet& set, int ch, int row, int& bank, int& program) {
  if (const TArrProg* e = ProgAt(ch, row)) {
    bank = e->Bank;
    program = e->Prst;
    return;
  }
  const RPresetDataPtr p = set.ChnlPresets[static_cast<size_t>(ch)].load();
  bank = p ? p->Bank : 0;
  program = p ? p->Preset : 0;
}

}  // namespace

// Channels count from 0 here, so 9 is MIDI channel 10, the drum channel of General MIDI. The
// channels on either side of it play drums only when the loaded song's flags say so, and never in
// live mode.
bool IsDrumChannel(int ch, bool liveMode) {
  if (ch == 9) return true;
  if (liveMode || !MidiIO) return false;
  return (ch == 10 && MidiIO->Ch10PlaysDrums) || (ch == 8 && MidiIO->Ch8PlaysDrums);
}

// ---- TfSF2_Presets ----

TfSF2_Presets::TfSF2_Presets(QWidget* parent) : QDialog(parent) {
  setObjectName("TfSF2_Presets");
  setModal(true);
  auto* column = new QVBoxLayout(this);
  laTitle_ = new QLabel(this);
  column->addWidget(laTitle_);
  auto* grid = new QGridLayout();
  laChnlCaption_ = new QLabel(this);
  laChnl = new QLabel(this);
  laChnl->setObjectName("laChnl");
  laBankCaption_ = new QLabel(this);
  laBank = new QLabel(this);
  laBank->setObjectName("laBank");
  laProgram = new QLabel(this);
  laProgram->setObjectName("laProgram");
  grid->addWidget(laChnlCaption_, 0, 0);
  grid->addWidget(laChnl, 0, 1);
  grid->addWidget(laBankCaption_, 1, 0);
  grid->addWidget(laBank, 1, 1);
  grid->addWidget(laProgram, 1, 2);
  grid->setColumnStretch(2, 1);
  column->addLayout(grid);
  lbPresets = new QListWidget(this);
  lbPresets->setObjectName("lbPresets");
  column->addWidget(lbPresets, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  btnOK_ = new QPushButton(this);
  btnOK_->setObjectName("btnOK");
  btnOK_->setDefault(true);
  btnCancel_ = new QPushButton(this);
  btnCancel_->setObjectName("btnCancel");
  buttons->addWidget(btnOK_);
  buttons->addWidget(btnCancel_);
  column->addLayout(buttons);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  // Runs once after the list is filled: the preselected line is scrolled into view when the dialog
  // has been laid out, and is taken as if clicked.
  Timer1->setInterval(100);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(lbPresets, &QListWidget::itemClicked, this, [this] { lbPresetsClick(); });
  connect(btnOK_, &QPushButton::clicked, this, [this] {
    // A selection whose delayed click has not come yet is the choice all the same.
    if (Timer1->isActive()) Timer1Timer();
    accept();
  });
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  resize(380, 460);
  RetranslateUi();
}

void TfSF2_Presets::RetranslateUi() {
  //% "SoundFont Presets"
  setWindowTitle(qtTrId("TfSF2_Presets.Caption"));
  //% "Select SoundFont Preset for MIDI:"
  laTitle_->setText(qtTrId("TfSF2_Presets.Label1"));
  //% "Midi Channel:"
  laChnlCaption_->setText(qtTrId("TfSF2_Presets.Label2"));
  //% "Bank:"
  laBankCaption_->setText(qtTrId("TfSF2_Presets.Label3"));
  //% "OK"
  btnOK_->setText(qtTrId("TfSF2_Presets.btnOK"));
  //% "Cancel"
  btnCancel_->setText(qtTrId("TfSF2_Presets.btnCancel"));
}

void TfSF2_Presets::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TfSF2_Presets::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TfSF2_Presets::FormShow() {
  // Cleared first, so that OK with no line selected returns null instead of the choice of an
  // earlier call.
  PresetData = nullptr;
  lbPresets->clear();
  laChnl->setText(QString::number(chnl + 1));
  laBank->setText(QString::number(defBank));
  laProgram->setText(QString::asprintf("%.3d ", defPreset) + GMProgramName(defPreset));
  if (Sf2 == nullptr) return;
  std::vector<std::pair<std::string, RPresetDataPtr>> lines;
  // The reference matters: &p must point into the SoundFont's own list, since the pointer outlives
  // this loop.
  for (RPresetData& p : Sf2->AllPresets) {
    char head[16];
    // Padding with zeros makes the text order the numeric order by bank and then program: bank 8,
    // preset 5 gives "008:005 ".
    std::snprintf(head, sizeof head, "%.3d:%.3d ", p.Bank, p.Preset);
    lines.emplace_back(head + p.PresetName, &p);
  }
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The wanted bank and program win, else the first line with that program, which after sorting
  // has the lowest bank: with 8:5 wanted and only 000:005 and 016:005 present, 000:005 is chosen.
  QListWidgetItem* exact = nullptr;
  QListWidgetItem* sameProgram = nullptr;
  for (const auto& [text, p] : lines) {
    QListWidgetItem* item = AddPresetLine(lbPresets, text, p);
    if (exact == nullptr && p->Bank == defBank && p->Preset == defPreset) exact = item;
    if (sameProgram == nullptr && p->Preset == defPreset) sameProgram = item;
  }
  if (QListWidgetItem* item = exact ? exact : sameProgram) lbPresets->setCurrentItem(item);
  Timer1->start();
}

void TfSF2_Presets::Timer1Timer() {
  Timer1->stop();
  if (QListWidgetItem* item = lbPresets->currentItem()) {
    lbPresets->scrollToItem(item);
    lbPresetsClick();
  }
}

void TfSF2_Presets::lbPresetsClick() {
  RPresetDataPtr p = PresetOf(lbPresets->currentItem());
  if (p == nullptr) return;
  PresetData = p;
  defBank = p->Bank;
  defPreset = p->Preset;
}

RPresetDataPtr TfSF2_Presets::PickPreset(TSf2Riff* sf, int ch, int bank, int prog) {
  // FormShow reads these fields during exec(), so they are set first. The returned preset belongs
  // to sf, which the caller must keep alive.
  Sf2 = sf;
  chnl = ch;
  defBank = bank;
  defPreset = prog;
  // The choice goes into the loaded song's program list: the song stays while the list is open.
  const TSongHold hold;
  const bool ok = exec() == QDialog::Accepted;
  // A timeout still pending after a quick Cancel would otherwise run on the closed dialog.
  Timer1->stop();
  return ok ? PresetData : nullptr;
}

// ---- The program grid ----

int TMidiProgsModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  if (LiveMode || !MidiIO) return 1;
  // A channel without program changes still gets one row, which CellText fills from the channel's
  // current preset.
  return std::max<int>(1, static_cast<int>(MidiIO->ChnlProgs[static_cast<size_t>(Chnl)].size()));
}

int TMidiProgsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant TMidiProgsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return CellText(index.column(), index.row());
}

QVariant TMidiProgsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  //% "Bar:Beat:Tick"
  if (section == 0) return qtTrId("TPresetsTreeForm.colTime");
  //% "MIDI Program"
  if (section == 1) return qtTrId("TPresetsTreeForm.colProgram");
  //% "SoundFont Preset"
  return qtTrId("TPresetsTreeForm.colPreset");
}

QString TMidiProgsModel::CellText(int column, int row) const {
  const TArrProg* e = ProgAt(Chnl, row);
  // Without a program change the row describes the channel's current preset from the song's start;
  // "UNK" stands for a channel that has none.
  if (e == nullptr) {
    const RPresetDataPtr p = set_.ChnlPresets[static_cast<size_t>(Chnl)].load();
    if (column == 0) return "000:00:0000";
    if (p == nullptr) return "UNK";
    if (column == 1) return Chnl == 9 ? QString::fromStdString(PercussionSetName(p->Preset)) : GMProgramName(p->Preset);
    return QString::fromStdString(p->PresetName);
  }
  if (column == 0) {
    int bar = 0, beat = 0, tick = 0;
    MidiIO->GetBarBeatTick(static_cast<int>(e->When), bar, beat, tick);
    // Bar 3, beat 2, tick 48 reads "003:02:0048".
    return QString::asprintf("%.3d:%.2d:%.4d", bar, beat, tick);
  }
  if (column == 1) return Chnl == 9 ? QString::fromStdString(PercussionSetName(e->Prst)) : GMProgramName(e->Prst);
  RPresetDataPtr found = nullptr;
  // The entry's numbers are looked up in the channel's SoundFont at each call, so the cell follows
  // a change of SoundFont. "UNDEF" tells that there is none or that it lacks the preset.
  TSf2Riff* sf = set_.ChnlSF2[static_cast<size_t>(Chnl)].load();
  if (sf == nullptr || !sf->GetRPresetData(e->Bank, e->Prst, found, true) || found == nullptr) return "UNDEF";
  return QString::fromStdString(found->PresetName);
}

void TMidiProgsModel::Refresh() {
  // The model stores no rows and cannot tell what changed, so a full reset makes the view read
  // everything again. The reset also drops the view's selection, so a row has to be selected after
  // it.
  beginResetModel();
  endResetModel();
}

// ---- TPresetsTreeForm ----

TPresetsTreeForm::TPresetsTreeForm(TEngine& engine, TfSF2_Presets& picker, IChannelStrips& strips, QWidget* parent)
    : QDialog(parent), MidiProgs(engine.SoundFonts), engine_(engine), picker_(picker), strips_(strips) {
  setObjectName("TPresetsTreeForm");
  setWindowFlags(Qt::Tool);
  auto* column = new QVBoxLayout(this);
  gridMidiProgs = new QTableView(this);
  gridMidiProgs->setObjectName("gridMidiProgs");
  gridMidiProgs->setModel(&MidiProgs);
  gridMidiProgs->verticalHeader()->setDefaultSectionSize(kRowHeight);
  gridMidiProgs->verticalHeader()->hide();
  // The time and program columns as wide as their texts: some translated captions are longer
  // than the default section.
  for (const int c : {0, 1}) gridMidiProgs->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  gridMidiProgs->horizontalHeader()->setStretchLastSection(true);
  gridMidiProgs->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridMidiProgs->setSelectionMode(QAbstractItemView::SingleSelection);
  gridMidiProgs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  column->addWidget(gridMidiProgs);
  TabControl1 = new QTabWidget(this);
  TabControl1->setObjectName("TabControl1");
  TreeView1 = new QTreeWidget(this);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  // These nodes stay for the life of the form, in the order of the table; BuildTree replaces only
  // their children.
  for (size_t i = 0; i < kFamilyTable.size(); ++i) Nodes[i] = new QTreeWidgetItem(TreeView1, {QString(kFamilyTable[i].text)});
  Nodes[kPercussionNode] = new QTreeWidgetItem(TreeView1, {QString("Percussion (Drums)")});
  lbAllPresets = new QListWidget(this);
  lbAllPresets->setObjectName("lbAllPresets");
  TabControl1->addTab(TreeView1, QString());
  TabControl1->addTab(lbAllPresets, QString());
  column->addWidget(TabControl1, 1);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(100);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] {
    if (QListWidgetItem* item = lbAllPresets->currentItem()) lbAllPresets->scrollToItem(item);
  });
  connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { PresetItemClick(item); });
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    // The click before it has applied the preset.
    if (PresetOf(item) != nullptr) close();
  });
  connect(lbAllPresets, &QListWidget::itemClicked, this, [this] { lbAllPresetsClick(); });
  connect(gridMidiProgs, &QTableView::clicked, this,
          [this](const QModelIndex& index) { gridMidiProgsCellClick(index.column(), index.row()); });
  // The list may have been filled while its tab was hidden, so the scroll to the current line is
  // repeated once the tab is in front.
  connect(TabControl1, &QTabWidget::currentChanged, this, [this](int tab) {
    if (tab == 1) Timer1->start();
  });
  resize(420, 520);
  RetranslateUi();
}

void TPresetsTreeForm::RetranslateUi() {
  //% "Choose Preset (ESC=Close)"
  setWindowTitle(qtTrId("TPresetsTreeForm.Caption"));
  //% "General Midi"
  TabControl1->setTabText(0, qtTrId("TPresetsTreeForm.tabGM"));
  //% "SoundFont"
  TabControl1->setTabText(1, qtTrId("TPresetsTreeForm.tabSoundFont"));
}

void TPresetsTreeForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void TPresetsTreeForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  MidiProgs.Refresh();
}

void TPresetsTreeForm::ShowForChannel(int ch) {
  // FillForChannel fails before it changes anything, so a popup that is already open goes on
  // showing its former channel.
  if (!FillForChannel(ch)) return;
  show();
  raise();
}

// sf2_ keeps a SoundFont alive after the set has retired it. A visible popup is refilled from what
// the channel uses now. A hidden one, or one with nothing to show, is emptied, which gives up the
// reference and removes the items that point into the old SoundFont.
void TPresetsTreeForm::LetGoOfRetired() {
  if (!sf2_) return;
  const std::vector<TSf2Riff*> retired = engine_.SoundFonts.Retired();
  if (std::find(retired.begin(), retired.end(), sf2_.get()) == retired.end()) return;
  if (isVisible() && FillForChannel(Chnl)) return;
  hide();
  BuildTree(nullptr, false, 0, 0);
}

bool TPresetsTreeForm::FillForChannel(int ch) {
  TSoundFontSet& fonts = engine_.SoundFonts;
  const auto hasPresets = [](TSf2Riff* sf) { return sf != nullptr && !sf->AllPresets.empty(); };
  const RPresetDataPtr current = fonts.ChnlPresets[static_cast<size_t>(ch)].load();
  // The SoundFont of the channel's preset is tried first, then DefaultSF2Riff, then StdGMRiff; one
  // without presets counts as missing.
  TSf2Riff* sf = current != nullptr ? current->Sf2 : nullptr;
  if (!hasPresets(sf)) sf = fonts.DefaultSF2Riff.load();
  if (!hasPresets(sf)) sf = fonts.StdGMRiff.load();
  if (!hasPresets(sf)) return false;
  Chnl = ch;
  MidiProgs.Chnl = ch;
  const int row = LiveMode ? 0 : fonts.ChnlProgIndex[static_cast<size_t>(ch)].load();
  int bank = 0, program = 0;
  RowBankProgram(engine_.SoundFonts, ch, row, bank, program);
  MidiProgs.Refresh();
  const int rows = MidiProgs.rowCount();
  // Three rows make 96 pixels, five reach the limit of 140, and longer lists scroll.
  gridMidiProgs->setFixedHeight(std::min(rows * 22 + 30, 140));
  SelectMidiProg(row);
  gridMidiProgs->setCurrentIndex(MidiProgs.index(0, 0));
  gridMidiProgs->scrollToTop();
  BuildTree(sf, IsDrumChannel(ch, LiveMode), bank, program);
  // Set after BuildTree, because FillPresetList has put its selected line into SelP, which may be
  // merely the first line. Until a click the choice stays the channel's own preset.
  SelP = current;
  return true;
}

void TPresetsTreeForm::FillPresetList(TSf2Riff* SF2, bool Drums, int DefBank, int DefPreset) {
  lbAllPresets->clear();
  SelP = nullptr;
  const TSLRecord lines = SortedPresetNames(SF2, Drums);
  QListWidgetItem* chosen = nullptr;
  for (const auto& line : lines.L) {
    auto* p = static_cast<RPresetDataPtr>(line.Obj);
    QListWidgetItem* item = AddPresetLine(lbAllPresets, line.Text, p);
    if (chosen == nullptr && p->Bank == DefBank && p->Preset == DefPreset) chosen = item;
  }
  // item(0) is null for an empty list, and SelP then stays null.
  if (chosen == nullptr) chosen = lbAllPresets->item(0);
  if (chosen != nullptr) {
    lbAllPresets->setCurrentItem(chosen);
    SelP = PresetOf(chosen);
  }
  Timer1->start();
}

void TPresetsTreeForm::AddPresetItems(int from, int to, QTreeWidgetItem* node, const TSLRecord& lines) {
  for (int i = 0; i < lines.Count(); ++i) {
    auto* p = static_cast<RPresetDataPtr>(lines.L[static_cast<size_t>(i)].Obj);
    if (p->Preset < from || p->Preset > to) continue;
    auto* child = new QTreeWidgetItem(node, {QString::fromStdString(lines.L[static_cast<size_t>(i)].Text)});
    child->setData(0, kLineRole, i);
    child->setData(0, kPresetRole, QVariant::fromValue<void*>(p));
  }
}

void TPresetsTreeForm::BuildTree(TSf2Riff* SF2, bool Drums, int DefBank, int DefPreset) {
  // The reference is taken before the items are made, as they store pointers into the SoundFont.
  // With a null SF2 the list and the nodes end up empty.
  sf2_ = engine_.SoundFonts.Ref(SF2);
  FillPresetList(SF2, Drums, DefBank, DefPreset);
  for (int i = 0; i < static_cast<int>(Nodes.size()); ++i) {
    QTreeWidgetItem* node = Nodes[static_cast<size_t>(i)];
    // takeChildren hands over ownership, so the children must be deleted here.
    qDeleteAll(node->takeChildren());
    // Either the families or the percussion node show: with Drums true, a family gives true !=
    // false and is hidden, while the percussion node gives true != true and stays.
    node->setHidden(Drums != (i == kPercussionNode));
    node->setExpanded(false);
  }
  const TSLRecord melodic = SortedPresetNames(SF2, false);
  for (size_t i = 0; i < kFamilyTable.size(); ++i) AddPresetItems(kFamilyTable[i].from, kFamilyTable[i].to, Nodes[i], melodic);
  // The kits only: without any, the listing falls back to the melodic presets.
  TSLRecord kits = SortedPresetNames(SF2, true);
  std::erase_if(kits.L, [](const auto& line) { return static_cast<RPresetDataPtr>(line.Obj)->Bank != 128; });
  AddPresetItems(0, 255, Nodes[kPercussionNode], kits);
  SelectPresetInTree(DefBank, DefPreset);
}

// Banks above 127 are looked for under percussion, others in the family of the program: 25 / 8 is
// 3, the Guitar node. A program above 127 in a lower bank only clears the selection.
void TPresetsTreeForm::SelectPresetInTree(int bank, int program) {
  QTreeWidgetItem* node = nullptr;
  int scroll = 0;
  if (bank > 127) {
    node = Nodes[kPercussionNode];
  } else if (program <= 127) {
    node = Nodes[static_cast<size_t>(program / 8)];
    scroll = program / 8 * kRowHeight;
  }
  TreeView1->clearSelection();
  if (node == nullptr) return;
  QTreeWidgetItem* item = FindPresetItem(node, bank, program, scroll);
  if (item == nullptr) return;
  item->parent()->setExpanded(true);
  TreeView1->setCurrentItem(item);
  TreeView1->scrollToItem(item);
}

// An exact match ends the search; otherwise the first bank 0 preset with the same program is the
// substitute, so a missing 8:4 falls back to 0:4. The kits all have bank 128, so a missing kit
// finds no substitute. scroll grows by one row height for each child passed.
QTreeWidgetItem* TPresetsTreeForm::FindPresetItem(QTreeWidgetItem* node, int bank, int program, int& scroll) {
  node->setExpanded(true);
  QTreeWidgetItem* bankZero = nullptr;
  int bankZeroScroll = 0;
  for (int i = 0; i < node->childCount(); ++i) {
    QTreeWidgetItem* child = node->child(i);
    scroll += kRowHeight;
    const RPresetDataPtr p = PresetOf(child);
    if (p->Bank == bank && p->Preset == program) return child;
    if (bankZero == nullptr && p->Bank == 0 && p->Preset == program) {
      bankZero = child;
      bankZeroScroll = scroll + kRowHeight;
    }
  }
  if (bank == 0 || bankZero == nullptr) return nullptr;
  scroll = bankZeroScroll;
  return bankZero;
}

void TPresetsTreeForm::ApplyToStrip() {
  // A channel without a strip takes no change. The refresh follows the change, so that the grid
  // reads the new state.
  if (IChannelStrip* strip = strips_.Strip(Chnl)) strip->ChangePreset(SelP, SelRow);
  MidiProgs.Refresh();
}

void TPresetsTreeForm::PresetItemClick(QTreeWidgetItem* item) {
  // Applying the preset may serve events (a pause, the picker): the popup may let go meanwhile.
  const TSoundFontRef shown = sf2_;
  RPresetDataPtr p = PresetOf(item);
  if (p == nullptr) return;
  SelP = p;
  ApplyToStrip();
  // Matching by bank and program rather than by pointer still works if the list was rebuilt while
  // the preset was applied. The search runs from the end, so the last of several equal lines is
  // taken.
  for (int i = lbAllPresets->count() - 1; i >= 0; --i) {
    const RPresetDataPtr q = PresetOf(lbAllPresets->item(i));
    if (q->Bank == p->Bank && q->Preset == p->Preset) {
      lbAllPresets->setCurrentRow(i);
      break;
    }
  }
  Timer1->start();
}

void TPresetsTreeForm::lbAllPresetsClick() {
  const TSoundFontRef shown = sf2_;  // as in PresetItemClick
  RPresetDataPtr p = PresetOf(lbAllPresets->currentItem());
  if (p == nullptr) return;
  SelP = p;
  ApplyToStrip();
  // p can still be read here because shown holds its SoundFont.
  SelectPresetInTree(p->Bank, p->Preset);
}

void TPresetsTreeForm::gridMidiProgsCellClick(int column, int row) {
  // The row is remembered for later clicks in the tree or the list, which apply their preset to
  // it.
  SelRow = row;
  int bank = 0, program = 0;
  RowBankProgram(engine_.SoundFonts, Chnl, row, bank, program);
  if (column == 2) {
    TSf2Riff* sf = engine_.SoundFonts.ChnlSF2[static_cast<size_t>(Chnl)].load();
    if (sf == nullptr) sf = sf2_.get();
    // The picker's lines are the SoundFont's presets: it stays while the picker serves events.
    const TSoundFontRef listed = engine_.SoundFonts.Ref(sf);
    // Cancel gives null, and the tree then goes to the row's own bank and program.
    RPresetDataPtr chosen = picker_.PickPreset(sf, Chnl, bank, program);
    if (chosen != nullptr && !LiveMode) {
      // The row's entry takes the choice, its preset too (else playback kept the old one).
      SelP = chosen;
      ApplyToStrip();
      bank = chosen->Bank;
      program = chosen->Preset;
    }
  }
  SelectPresetInTree(bank, program);
}

}  // namespace sv
