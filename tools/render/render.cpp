// sonavell-render --soundfont SF [--workers N] [--out OUT.wav] FILE
// Renders a MIDI, karaoke or RIFF MIDI file with a SoundFont through the sequencer's file output
// to a WAV file, as fast as the machine allows, and prints "music=S wall=W speed=X" (seconds of
// music, seconds of work, their ratio). Exit 0 on success, 1 with the reason on failure, 2 on bad use.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/debug_out.h"
#include "platform/system_info.h"
#include "soundfont/soundfont_list.h"
#include "synth/sequencer.h"
#include "synth/synth_tables.h"
#include "tools/render/tool_host.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& reason) {
  std::fprintf(stderr, "sonavell-render: %s\n", reason.c_str());
  return 1;
}

int Usage() {
  std::fprintf(stderr, "usage: sonavell-render --soundfont SF [--workers N] [--out OUT.wav] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string soundFont, out, songFile;
  int workers = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--soundfont" || a == "--workers" || a == "--out") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--soundfont") soundFont = v;
      else if (a == "--out") out = v;
      else workers = std::atoi(v.c_str());
    } else if (!a.empty() && a[0] != '-' && songFile.empty()) {
      songFile = a;
    } else {
      return Usage();
    }
  }
  if (soundFont.empty() || songFile.empty() || workers < 0 || workers > sv::kMaxWorkers) return Usage();

  sv::TMidiIO song;
  {
    sv::DebugCapture debug;
    if (!song.ReadFile(songFile, true)) {
      const std::string reason = debug.Last();
      return Fail(reason.empty() ? "cannot read " + songFile : reason);
    }
  }
  song.GetSongLengthSec();

  sv::InitSynthTables(sv::PhysicalCoreCount());
  if (workers > 0) sv::NumWorkers = static_cast<uint16_t>(workers);

  sv::PSF2Files entry = sv::SF2Files.AddFileToLists(soundFont);
  sv::TSf2Riff* riff = sv::SF2Files.Load(entry);
  if (riff == nullptr || !riff->IsLoaded())
    return Fail("cannot load the SoundFont " + soundFont + (riff != nullptr ? ": " + riff->ErrorText : ""));
  sv::ToolHost host(song);
  sv::UseSoundFontOnAllChannels(riff, host);

  sv::TRenderOptions options;
  options.Output.OutputFormat = 0;
  if (!out.empty()) {
    options.OutFileName = fs::absolute(out).string();
    options.OutFileChosen = true;
  } else {
    options.OutFileName = (fs::current_path() / fs::path(songFile).stem()).string() + ".wav";
  }

  const auto start = std::chrono::steady_clock::now();
  auto render = sv::TRender::Create(song, host, options, true);
  sv::PumpUntilEnded(host);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string written = render->MixFileName();
  const bool rendered = render->FramesOutput() > 0;
  const double music = static_cast<double>(render->FramesOutput()) / sv::SampleRate;
  render.reset();
  if (written.empty() || !fs::exists(written)) return Fail("no output file was written");
  if (!rendered) return Fail("the song has nothing to render");
  std::fprintf(stderr, "sonavell-render: wrote %s\n", written.c_str());
  std::printf("music=%.2f wall=%.2f speed=%.2f\n", music, wall, wall > 0 ? music / wall : 0.0);
  return 0;
}
