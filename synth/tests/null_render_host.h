#pragma once
// A render host that does nothing and has no presets or device: tests derive from it and override
// what their run needs.
#include "synth/render_host.h"

namespace sv::test {

class TNullRenderHost : public IRenderHost {
 public:
  void RunOnGuiThread(std::function<void()> f, bool) override { f(); }
  void SetProgress(int) override {}
  void ShowWaitForm(int) override {}
  void UpdateWaitForm(int) override {}
  void ShowStatus(const std::string&) override {}
  void ShowWritingFile(const std::string&) override {}
  void RenderEnded(bool) override {}
  void StartFollower() override {}
  void PauseFollower() override {}
  void ContinueFollower() override {}
  void FollowerGoToPos(int) override {}
  void EndFollower() override {}
  bool FollowerRunning() override { return false; }
  void ResetLyrics() override {}
  void NoteStripsPlaying(bool) override {}
  void SetChannelProgIndex(int, int) override {}
  IPresetLookup* Presets() override { return nullptr; }
  const IPresetZones* ZonesOf(RPresetData*) override { return nullptr; }
  std::unique_ptr<IWaveOut> OpenDevice(int, uint32_t, WaveResult& result) override {
    result = kWaveNoDriver;
    return nullptr;
  }
};

}  // namespace sv::test
