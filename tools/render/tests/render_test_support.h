#pragma once
// What the renderer's tests share: a song rendered with one SoundFont through the sequencer's file
// output, on an engine of its own.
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
  TEngine engine;
  ToolHost host(engine, song);
  UseSoundFontOnAllChannels(engine, &riff, host);
  TRenderOptions withLyrics = options;
  TakeSongLyrics(song, withLyrics);
  auto r = TRender::Create(engine, song, host, withLyrics, true);
  PumpUntilEnded(host);
  result.file = r->MixFileName();
  return result;
}

}  // namespace sv::test
