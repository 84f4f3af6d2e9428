// The main window's effects: the master effects panel on the "Main Effects" page, the channel
// effects window behind the strips' "Effects" buttons, and the VST plug-in dialog whose lists are
// where arrangements may load plug-ins from.
#include <QVBoxLayout>

#include "app/chnl_effects_form.h"
#include "app/effects_frame.h"
#include "app/main_effect_settings.h"
#include "app/main_window.h"
#include "app/vst_plugin_editor.h"
#include "app/vst_plugins_form.h"

namespace sv {

void TfSVMainWin2::CreateEffectsViews() {
  fVSTPluginsForm = new TfVSTPluginsForm(engine_, env_.OpenDialog, this);
  connect(fVSTPluginsForm, &TfVSTPluginsForm::policyChanged, this,
          [this] { arrSettings_.SetVstLoadPolicy(fVSTPluginsForm->LoadPolicy()); });
  fVSTPluginsForm->FormCreate();

  QWidget* page = Tabs[kTabMainEffects];
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(6, 6, 6, 6);
  FrameEffects1 = new TFrameEffects(*this, true, page);
  layout->addWidget(FrameEffects1, 0, Qt::AlignLeft | Qt::AlignTop);
  arrSettings_.SetMasterView(FrameEffects1);
  // Bound from the start: an arrangement opened first shows its master groups here.
  FrameEffects1->SetAllValues(kArrMasterBus);

  ChnlEffectsForm = new TChnlEffectsForm(*this, *this, this);
  connect(this, &TfSVMainWin2::effectsRequested, ChnlEffectsForm, &TChnlEffectsForm::ShowForChannel);

}

void TfSVMainWin2::BindMasterEffects() {
  if (FrameEffects1 != nullptr) FrameEffects1->SetAllValues(kArrMasterBus);
}

void TfSVMainWin2::ShowMainEffectSettings(const TMainEffectPresetNames& names, const TIniFile& settings) {
  if (FrameEffects1 == nullptr) return;
  FrameEffects1->SetMVerbValues();
  FrameEffects1->SetCompValues();
  FrameEffects1->SetChorusValues();
  FrameEffects1->SetEqualizer3Values();
  FrameEffects1->SelectPresetNames(names);
  FrameEffects1->SetMainVSTs(settings);
}

void TfSVMainWin2::CloseEffectsViews() {
  // The editors go before their plug-ins: each closes its plug-in's editor on the way.
  for (TfVSTPluginEditor* editor : findChildren<TfVSTPluginEditor*>()) delete editor;
  if (fVSTPluginsForm != nullptr) fVSTPluginsForm->WriteLists();
}

}  // namespace sv
