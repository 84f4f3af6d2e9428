#pragma once
// What an effects panel needs of the program around it (the main window provides it).
namespace sv {

class IArrangementSettings;
class TEngine;
class TfVSTPluginsForm;

class IEffectsPanelHost {
 public:
  virtual ~IEffectsPanelHost() = default;
  virtual void ArrHasChanged() = 0;
  // The arrangement settings over the effect objects ("<Arrangement>" presets re-read a group).
  virtual IArrangementSettings& ArrangementSettings() = 0;
  // The plug-in list dialog ("Add VST Effect"); nullptr when there is none.
  virtual TfVSTPluginsForm* PluginsForm() = 0;
  // The engine whose switches the panel sets (the master and channel VST sections).
  virtual TEngine& Engine() const = 0;
};

}  // namespace sv
