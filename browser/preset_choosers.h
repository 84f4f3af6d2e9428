#pragma once
// The preset choosers: TfSF2_Presets, the modal list of all presets of one SoundFont (the preset
// lookup's picker and the program grid's choice), and TPresetsTreeForm, a channel strip's preset
// popup: the General MIDI family tree or the percussion node, the flat preset list, and the grid
// of the channel's program changes in the song.
#include <QAbstractTableModel>
#include <QDialog>
#include <array>

#include "browser/channel_strips.h"
#include "soundfont/soundfont_list.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace sv {

class TEngine;

class TfSF2_Presets : public QDialog, public IPresetPicker {
  Q_OBJECT

 public:
  explicit TfSF2_Presets(QWidget* parent = nullptr);

  TSf2Riff* Sf2 = nullptr;
  int chnl = 0;
  int defBank = 0, defPreset = 0;  // the preselection in, the choice out
  RPresetDataPtr PresetData = nullptr;

  // IPresetPicker: shows the list modally; the chosen preset or null.
  RPresetDataPtr PickPreset(TSf2Riff* sf, int ch, int bank, int prog) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FormShow();
  void lbPresetsClick();
  void Timer1Timer();
  void RetranslateUi();
  QLabel* laChnl;
  QLabel* laBank;
  QLabel* laProgram;
  QListWidget* lbPresets;
  QTimer* Timer1;
  QLabel* laTitle_;
  QLabel* laChnlCaption_;
  QLabel* laBankCaption_;
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
};

// The rows of a channel's program changes: time, MIDI program, the SoundFont's preset.
class TMidiProgsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TMidiProgsModel(const TSoundFontSet& set) : set_(set) {}
  int Chnl = 0;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // gridMidiProgsGetValue: the text of a cell.
  QString CellText(int column, int row) const;
  void Refresh();

 private:
  const TSoundFontSet& set_;
};

class TPresetsTreeForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kFamilyNodes = 16, kPercussionNode = 16, kRowHeight = 20;

  // The engine outlives the popup; strips: where the choice goes, the strip of the popup's channel.
  TPresetsTreeForm(TEngine& engine, TfSF2_Presets& picker, IChannelStrips& strips, QWidget* parent = nullptr);

  RPresetDataPtr SelP = nullptr;
  int Chnl = 0;
  int SelRow = 0;

  // Opens the popup for a channel strip (not modal).
  void ShowForChannel(int ch);
  // SoundFonts were retired: a popup on one of them shows the channel's SoundFont now (or closes
  // when there is none) and lets go of the old one, so that it can be freed.
  void LetGoOfRetired();
  void BuildTree(TSf2Riff* SF2, bool Drums, int DefBank, int DefPreset);
  void SelectMidiProg(int ARow) { SelRow = ARow; }
  void FillPresetList(TSf2Riff* SF2, bool Drums, int DefBank, int DefPreset);
  void SelectPresetInTree(int bank, int program);
  QTreeWidgetItem* FindPresetItem(QTreeWidgetItem* node, int bank, int program, int& scroll);
  void gridMidiProgsCellClick(int column, int row);

  TMidiProgsModel MidiProgs;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Fills the popup for the channel; false when no SoundFont with presets is there to browse.
  bool FillForChannel(int ch);
  void AddPresetItems(int from, int to, QTreeWidgetItem* node, const TSLRecord& lines);
  void PresetItemClick(QTreeWidgetItem* item);
  void lbAllPresetsClick();
  void ApplyToStrip();
  void RetranslateUi();
  QTableView* gridMidiProgs;
  QTabWidget* TabControl1;
  QTreeWidget* TreeView1;
  // The family nodes (the tree's top-level items) and the percussion node.
  std::array<QTreeWidgetItem*, 17> Nodes{};
  QListWidget* lbAllPresets;
  QTimer* Timer1;
  TEngine& engine_;
  TfSF2_Presets& picker_;
  IChannelStrips& strips_;
  // The SoundFont the lines show: their presets live while the popup holds it.
  TSoundFontRef sf2_;
};

// Whether a channel plays the drum kits (bank 128) in the loaded song or in live mode.
bool IsDrumChannel(int ch, bool liveMode);

}  // namespace sv
