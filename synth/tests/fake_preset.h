/*
 * Answers the voice builder's questions about a preset from public fields, so a test sets
 * generators, key ranges and modulators directly. Index 0 is the global zone among both layers and
 * splits, and the real ones count from 1, which is why two layers are reported for one.
 */
#pragma once
// A preset of one layer over one instrument for the voice builder: every split plays the same
// sample unless told, and the modulators are the ones a test sets.
#include <string>
#include <vector>

#include "synth/voice_builder.h"

namespace sv::test {

class FakePreset : public IPresetZones {
 public:
  struct Split {
    TGenSlots gens{};
    uint8_t keyLo = 0, keyHi = 127;
    bool hasSample = true;
  };
  TGenSlots layerGlobal{}, layer{}, splitGlobal{};
  std::vector<Split> splits{Split{}};
  TVoiceSample sample;
  std::vector<int16_t> audio;
  TPCCModulatorArray noteMods, controllerMods;

  FakePreset() : audio(1000, 100) {
    sample.NumSamples = 1000;
    sample.Startloop = 100;
    sample.Endloop = 900;
    sample.SampleRate = 44100;
    sample.OriginalKey = 60;
  }
  static void Set(TGenSlots& g, int n, int value) { g[static_cast<size_t>(n)] = {true, static_cast<int16_t>(value)}; }

  int Bank() const override { return 0; }
  int Program() const override { return 5; }
  std::string Name() const override { return "Fake"; }
  int NumLayers() const override { return 2; }
  const TGenSlots& LayerGens(int z) const override { return z == 0 ? layerGlobal : layer; }
  TPCCModulatorArray LayerModulators(int) const override { return {}; }
  int NumSplits(int) const override { return static_cast<int>(splits.size()) + 1; }
  // With the single default split, NumSplits gives 2: s = 0 is splitGlobal and s = 1 is splits[0].
  // The key range and sample calls have no global case and need s of at least 1.
  const TGenSlots& SplitGens(int, int s) const override { return s == 0 ? splitGlobal : splits[s - 1].gens; }
  uint8_t SplitKeyLo(int, int s) const override { return splits[s - 1].keyLo; }
  uint8_t SplitKeyHi(int, int s) const override { return splits[s - 1].keyHi; }
  bool SplitSample(int, int s, bool load, TVoiceSample& out) const override {
    if (!splits[s - 1].hasSample) return false;
    out = sample;
    if (load) {
      // Points into this preset's own audio, so it holds only while the preset lives and audio is
      // not resized.
      out.Data = audio.data();
      out.Frames = static_cast<uint32_t>(audio.size());
    }
    return true;
  }
  TPCCModulatorArray NoteModulators(int, int) const override { return noteMods; }
  TPCCModulatorArray ControllerModulators(int, int) const override { return controllerMods; }
};

}  // namespace sv::test
