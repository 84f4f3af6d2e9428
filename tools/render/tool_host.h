#pragma once
// The renderer's program around the sequencer, without a GUI: the calling thread pumps the calls the
// sequencer makes to "the GUI thread"; presets come from the SoundFont list, voices from the
// SoundFont library's zones; only file output.
#include <atomic>
#include <memory>
#include <string>

#include "soundfont/soundfont_list.h"
#include "synth/channel_preset_lookup.h"
#include "synth/engine.h"
#include "synth/render_host.h"
#include "synth/preset_zones_cache.h"

namespace sv {

class ToolHost : public TWindowlessRenderHost {
 public:
  // The engine and the song outlive the host.
  ToolHost(TEngine& engine, TMidiIO& song) : engine_(engine), lookup_(engine.SoundFonts) {
    lookup_.Context.Song = &song;
  }

  void RunOnGuiThread(std::function<void()> f, bool wait) override { gui.Post(std::move(f), wait); }
  void RenderEnded(bool) override { ended = true; }
  void SetChannelProgIndex(int channel, int index) override { engine_.SoundFonts.SetProgIndex(channel, index); }
  IPresetLookup* Presets() override { return &lookup_; }
  const IPresetZones* ZonesOf(RPresetData* preset) override { return zones_.ZonesOf(preset); }

  TCallQueue gui;
  std::atomic<bool> ended{false};

 private:
  TEngine& engine_;
  TChannelPresetLookup lookup_;
  TPresetZonesCache zones_;
};


// Every channel plays the SoundFont, starting on program 0 of its bank (the drum kit on the drum
// channel) until the song's own program changes.
inline void UseSoundFontOnAllChannels(TEngine& engine, TSf2Riff* riff, ToolHost& host) {
  TSoundFontSet& set = engine.SoundFonts;
  set.DefaultSF2Riff = riff;
  for (auto& c : set.ChnlSF2) c = riff;
  for (int c = 0; c < kMidiChannels; ++c) set.ChnlPresets[c] = host.Presets()->LookupChannelPreset(c, 0, 0, false);
}

// Synchronized lyrics of an MP3 mix: the song's own lyric texts, none starting a line, no chords.
inline void TakeSongLyrics(const TMidiIO& song, TRenderOptions& options) {
  for (const auto& lyric : song.LyricsText) options.LyricTexts.push_back(lyric.Text);
}

// Waits for the run to end while pumping its GUI-thread calls.
inline void PumpUntilEnded(ToolHost& host) {
  while (!host.ended) host.gui.PumpFor(20);
}

}  // namespace sv
