/*
 * Holds bus, strip and master settings in plain members, so a test can set what a save will store
 * and look at what a read has applied. The code under test reaches them through the
 * IArrangementSettings overrides, the test through the public fields. Slot turns a bus number into
 * an array index for the bus calls. Calls that load plug-ins or ask for a file name are answered
 * from preset fields, and master group reports are just recorded.
 */
#pragma once
// An in-memory stand-in for everything an arrangement stores outside the song.
#include <array>
#include <map>

#include "common/ini_file.h"
#include "song/arrangement_settings.h"

namespace sv::test {

class FakeArrangementSettings : public IArrangementSettings {
 public:
  struct Bus {
    TArrReverb reverb;
    TArrChorus chorus;
    TArrCompressor compressor;
    TArrEqualizer equalizer;
    float loudness = -0.1f;
    std::vector<TArrVstEntry> vst;
    bool expanded = false;
    bool expandedSet = false;
  };
  // The master is bus -1 and takes slot 0, channel 3 takes slot 4; the 17 slots cover the master
  // and channels 0 to 15, and a bus outside that range has no slot.
  static size_t Slot(int bus) { return static_cast<size_t>(bus + 1); }

  TArrReverb Reverb(int bus) const override { return buses[Slot(bus)].reverb; }
  void SetReverb(int bus, const TArrReverb& v) override { buses[Slot(bus)].reverb = v; }
  TArrChorus Chorus(int bus) const override { return buses[Slot(bus)].chorus; }
  void SetChorus(int bus, const TArrChorus& v) override { buses[Slot(bus)].chorus = v; }
  TArrCompressor Compressor(int bus) const override { return buses[Slot(bus)].compressor; }
  void SetCompressor(int bus, const TArrCompressor& v) override { buses[Slot(bus)].compressor = v; }
  TArrEqualizer Equalizer(int bus) const override { return buses[Slot(bus)].equalizer; }
  void SetEqualizer(int bus, const TArrEqualizer& v) override { buses[Slot(bus)].equalizer = v; }
  float Loudness(int bus) const override { return buses[Slot(bus)].loudness; }
  void SetLoudness(int bus, float v) override { buses[Slot(bus)].loudness = v; }
  std::vector<TArrVstEntry> VstChain(int bus) const override { return buses[Slot(bus)].vst; }
  std::vector<std::string> LoadVstChain(int bus, const std::vector<TArrVstEntry>& entries) override {
    auto& chain = buses[Slot(bus)].vst;
    // Only a master load starts from an empty chain; a channel load adds behind what the chain
    // already holds.
    if (bus < 0) chain.clear();
    std::vector<std::string> refused;
    for (const auto& e : entries) {
      // A search fixed to position 0 is a starts-with test: "/refused/x.so" is handed back by
      // name, and the rest of the list still loads.
      if (e.FileName.rfind(refusedPrefix, 0) == 0) {
        refused.push_back(e.FileName);
        continue;
      }
      chain.push_back(e);
    }
    return refused;
  }
  TArrMasterMix MasterMix() const override { return master; }
  void SetMasterMix(const TArrMasterMix& v) override { master = v; }
  TArrStrip Strip(int channel) const override { return strips[static_cast<size_t>(channel)]; }
  std::string DefaultSoundFont() const override { return defaultSoundFont; }
  bool MasterVstExpanded() const override { return masterExpanded; }
  void SetVstExpanded(int bus, bool e) override {
    buses[Slot(bus)].expanded = e;
    // Tells an explicit false from a state that was never set.
    buses[Slot(bus)].expandedSet = true;
  }
  bool UseMidiChorus() const override { return useChorus; }
  bool UseMidiReverb() const override { return useReverb; }
  void SetUseMidiEffects(bool chorus, bool reverb) override {
    useChorus = chorus;
    useReverb = reverb;
  }
  double LyricsSync() const override { return lyricsSync; }
  void SetLyricsSync(double s) override { lyricsSync = s; }
  void SaveKaraokeSettings(TIniFile& arr) override { arr.WriteString("MainSet", "KaraokeFont", "Sans"); }
  void MasterGroupRead(int which, bool all) override { masterGroupsShown.push_back({which, all}); }
  bool AskArrangementFileName(std::string& fileName) override {
    proposed = fileName;
    // An empty answer plays the user's cancel and leaves fileName as it was; the proposal is
    // recorded either way.
    if (answer.empty()) return false;
    fileName = answer;
    return true;
  }

  std::array<Bus, 17> buses{};
  std::array<TArrStrip, 16> strips{};
  TArrMasterMix master;
  std::string defaultSoundFont = "/sf/Default.sf2";
  std::string refusedPrefix = "/refused/";
  bool masterExpanded = false;
  bool useChorus = false, useReverb = false;
  double lyricsSync = 0;
  std::vector<std::pair<int, bool>> masterGroupsShown;
  std::string proposed, answer;
};

}  // namespace sv::test
