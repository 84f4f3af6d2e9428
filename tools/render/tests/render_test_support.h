#pragma once
// What the renderer's tests share: a song rendered with one SoundFont through the sequencer's file
// output, and the program-wide SoundFont state put back afterwards.
#include <filesystem>
#include <string>

#include "synth/sequencer.h"
#include "tools/render/tool_host.h"

namespace sv::test {

struct TRenderedSong {
  std::string file;     // the mix file written
  float lengthSec = 0;  // the song's length
};

// Renders the song file with the SoundFont on every channel; options name the output.
inline TRenderedSong RenderSongToFile(const std::filesystem::path& songFile, TSf2Riff& riff,
                                      const TRenderOptions& options) {
  TMidiIO song;
  TRenderedSong result;
  if (!song.ReadFile(songFile.string(), true)) return result;
  result.lengthSec = song.GetSongLengthSec();
  ToolHost host(song);
  UseSoundFontOnAllChannels(&riff, host);
  auto r = TRender::Create(song, host, options, true);
  PumpUntilEnded(host);
  result.file = r->MixFileName();
  return result;
}

// The channels, presets and default SoundFont point at nothing again (the test's SoundFont goes away).
inline void ForgetSoundFonts() {
  for (auto& c : ChnlSF2) c = nullptr;
  for (auto& p : ChnlPresets) p = nullptr;
  DefaultSF2Riff = nullptr;
  NumWorkers = 1;
}

}  // namespace sv::test
