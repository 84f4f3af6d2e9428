#pragma once
// A render host that does nothing and has no presets or device: tests derive from it and override
// what their run needs.
#include "synth/render_host.h"

namespace sv::test {

class TNullRenderHost : public TWindowlessRenderHost {
 public:
  void RunOnGuiThread(std::function<void()> f, bool) override { f(); }
  IPresetLookup* Presets() override { return nullptr; }
  const IPresetZones* ZonesOf(RPresetData*) override { return nullptr; }
};

}  // namespace sv::test
