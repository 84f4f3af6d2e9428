#pragma once
// TFrameEffects: the effect chain of one bus (the master on the main window, a MIDI channel in
// the channel effects window): reverb, chorus, compressor and three-band equaliser with knobs,
// "Enabled" boxes, reverb programs and named presets, the list of the bus's VST plug-ins, and on
// the master panel the button that stores everything as the start-up default. It edits the
// engine's effect objects in place; the render threads read them meanwhile.
#include <QFrame>
#include <array>
#include <string>

#include "app/effect_knobs.h"
#include "app/effects_panel_host.h"
#include "app/main_arrangement_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace sv {

class TElidedLabel;

class IArrangementSettings;
class TEffectKnob;
class TIniFile;
class TfVSTPluginEditor;
class TfVSTPluginsForm;
class TMVerb;
class TChorusEngine;
class TVSTPlugin;
struct TCompressorState;
struct TEqualizer3;
struct TMainEffectPresetNames;

constexpr const char* kArrangementPreset = "<Arrangement>";

class TFrameEffects : public QFrame, public IMasterEffectsView {
  Q_OBJECT

 public:
  // The three preset sections (effSelect).
  enum TPresetSection : int { kComprPresets = 1, kChorusPresets = 2, kEQPresets = 3 };

  TFrameEffects(IEffectsPanelHost& host, bool master, QWidget* parent = nullptr);
  ~TFrameEffects() override;

  // Binds the panel to a bus (-1 master, 0..15) and shows its values and plug-ins.
  void SetAllValues(int chnl);
  int Chnl() const { return chnl_; }
  // Once per panel: the stored preset names into the three choosers.
  void Init();
  void SetCompValues();
  void SetChorusValues();
  void SetMVerbValues();
  void SetEqualizer3Values();
  void SetChnlVSTs() override;
  // The master chain of section "Main VSTEffects" of the settings.
  void SetMainVSTs(const TIniFile& r);
  // Every plug-in of the bus off the bus (they stay loaded), the list emptied.
  void RemoveAllVSTEffects() override;
  // The start-up loader's preset names: each chooser selects its name, added when missing.
  void SelectPresetNames(const TMainEffectPresetNames& names);
  // "<Arrangement>" leaves the choosers (another song is opened).
  void RemoveArrangementItems();
  // IMasterEffectsView: the arrangement reader applied a master group.
  void MasterGroupRead(int which, bool allGroups) override;
  bool VstExpanded() const override;
  void SetVstExpanded(bool expanded) override;
  // The expander's check box: the master's VST switch, or the channel's (VSTEffsenabled).
  bool VstChecked() const;
  void SetVstChecked(bool checked);
  // A plug-in opened for this bus: listed, selected and ticked, appended to the bus, enabled.
  void AddVstPlugin(TVSTPlugin* plugin);
  bool VstGlow() const { return vstGlow_; }
  bool Dragging() const { return dragging_; }
  // The editor window of a plug-in, created on first use.
  TfVSTPluginEditor* EditorOf(TVSTPlugin* plugin);

  // Handlers, named as the form names them.
  void btnSaveAsDefaultClick();
  void pboxComprPresetsChange();
  void pboxChorusPresetsChange();
  void pboxEQPresetsChange();
  void btnAddComprPresetClick(TPresetSection section);
  void btnDelPresetClick(TPresetSection section);
  // The name query's answer for section effSelect (also what the asynchronous query calls).
  void AddPresetNamed(TPresetSection section, const QString& name);
  void lbVSTPluginsChangeCheck(QListWidgetItem* item);
  void lbVSTPluginsDblClick();
  void btnEditVSTClick();
  void btnAddOneClick();
  void btnRemoveClick();
  void expVSTEffectsCheckChange();

  // The knob drag state: the pointer's last y of a drag (-1 none; a drag above the panel has
  // negative positions, so Dragging() tells whether one runs).
  float mdowny = -1;
  Knob Selected = kNone;
  TPresetSection effSelect = kComprPresets;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  TEffectKnob* selimage = nullptr;
  std::array<TEffectKnob*, kKnobCount> Knobs{};
  std::array<QLabel*, kKnobCount> KnobLabels{};
  QCheckBox* cbReverbEnabled;
  QCheckBox* cbChorusEnabled;
  QCheckBox* cbCompEnabled;
  QCheckBox* cbEqualizerEnabled;
  QRadioButton* rbSubtleRV;
  QRadioButton* rbDarkRV;
  QRadioButton* rbCupboardRV;
  QRadioButton* rbClubRV;
  QRadioButton* rbStadiumRV;
  QComboBox* pboxComprPresets;
  QComboBox* pboxChorusPresets;
  QComboBox* pboxEQPresets;
  std::array<QToolButton*, 4> btnAddPreset{};  // by section; [0] unused
  std::array<QToolButton*, 4> btnDelPreset{};
  QPushButton* btnSaveAsDefault;
  QToolButton* btnExpandVST;
  QCheckBox* expVSTEffects;
  QListWidget* lbVSTPlugins;
  QPushButton* btnAddOne;
  QPushButton* btnRemove;
  QPushButton* btnEditVST;

  QWidget* BuildReverb();
  QWidget* BuildChorus();
  QWidget* BuildCompressor();
  QWidget* BuildEqualizer();
  QWidget* BuildVstSection();
  QWidget* KnobCell(Knob knob, QWidget* parent);
  QWidget* PresetRow(TPresetSection section, QWidget* parent);
  void RetranslateUi();

  QComboBox* PresetBox(TPresetSection section) const;
  // A preset chooser's remove button follows its selection.
  void UpdatePresetButtons(TPresetSection section);
  void ApplyPreset(TPresetSection section);
  void FillPresetBox(TPresetSection section, const std::vector<std::string>& names);
  // Selects the item of that text, added when missing, without applying it.
  void SelectPresetItem(TPresetSection section, const QString& text);
  // The chooser's selected preset name as the defaults store it ("" for none and the special items).
  std::string StoredPresetName(TPresetSection section) const;
  void ShowKnob(Knob knob, double value);
  void WriteKnob(Knob knob, double angle);
  Knob KnobAt(const QPoint& pos) const;
  void EndDrag();
  void SetSectionGlow(Knob first, Knob last, bool on);
  void EnabledToggled(QCheckBox* box, bool on);
  void ReverbProgramClicked(int program);
  void ShowVstCount();
  void SetVstGlow(bool on);
  TVSTPlugin* SelectedPlugin() const;
  QListWidgetItem* AppendVstEntry(TVSTPlugin* plugin);
  void CloseEditor(TVSTPlugin* plugin);

  IEffectsPanelHost& host_;
  const bool master_;
  int chnl_ = -1;
  bool initDone_ = false;
  bool dragging_ = false;
  bool vstGlow_ = false;
  // The bus's objects, bound by the Set*Values calls; null while unbound.
  TCompressorState* Cstate = nullptr;
  TChorusEngine* CChorus = nullptr;
  TMVerb* CMVerb = nullptr;
  TEqualizer3* CEqualizer3 = nullptr;
  std::array<TElidedLabel*, kKnobCount> knobNames_{};  // a long name is cut, whole in its hint
  std::array<QLabel*, kKnobCount> knobRanges_{};
  std::array<QLabel*, 5> sectionTitles_{};
  std::array<QLabel*, 4> presetCaptions_{};
  QWidget* reverbPrograms_ = nullptr;
  QWidget* vstBody_ = nullptr;
};

}  // namespace sv
