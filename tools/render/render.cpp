// sonavell-render [--soundfont SF] [--workers N] [--format wav|mp3|m4a|ogg|wma] [--vbr 0..4]
//                 [--bitrate KBS] [--out OUT] FILE
// Renders a MIDI, karaoke or RIFF MIDI file with a SoundFont through the sequencer's file output, or
// an MP3 file through the master chain, to an audio file, as fast as the machine allows, and prints
// "music=S wall=W speed=X" (seconds of music, seconds of work, their ratio). --vbr picks a quality
// preset ("Low" .. "Very high"), --bitrate a constant bit rate instead. Exit 0 on success, 1 with the
// reason on failure, 2 on bad use.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/debug_out.h"
#include "common/file_names.h"
#include "song/mp3_file.h"
#include "soundfont/soundfont_list.h"
#include "synth/sequencer.h"
#include "synth/mp3_file_output.h"
#include "synth/synth_tables.h"
#include "synth/workers.h"
#include "tools/render/output_formats.h"
#include "tools/render/tool_host.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& reason) {
  std::fprintf(stderr, "sonavell-render: %s\n", reason.c_str());
  return 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: sonavell-render [--soundfont SF] [--workers N] [--format wav|mp3|m4a|ogg|wma] "
               "[--vbr 0..4] [--bitrate KBS] [--out OUT] FILE\n");
  return 2;
}

// The song's seconds and the work's, as the speed line prints them.
int PrintSpeed(const std::string& written, double music, double wall) {
  std::fprintf(stderr, "sonavell-render: wrote %s\n", written.c_str());
  std::printf("music=%.2f wall=%.2f speed=%.2f\n", music, wall, wall > 0 ? music / wall : 0.0);
  return 0;
}

// An MP3 file decoded and played through the master chain into the chosen format.
int RenderMp3(const std::string& mp3, const sv::TOutputOptions& output, const std::string& target) {
  sv::TOutputFiles files;
  files.Options = output;
  files.OutFileName = target;
  files.OutFileChosen = true;
  const auto start = std::chrono::steady_clock::now();
  sv::DebugCapture debug;
  if (!sv::RenderMP3ToFile(mp3, files, {}, nullptr))
    return Fail(debug.Last().empty() ? "cannot render " + mp3 : debug.Last());
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string written = files.Slot(-1).FileName.empty() ? target : files.Slot(-1).FileName;
  return PrintSpeed(written, sv::GetMP3Duration(mp3), wall);
}

}  // namespace

int main(int argc, char** argv) {
  std::string soundFont, out, songFile;
  int workers = 0, format = 0, vbr = 1, bitrate = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool valued = a == "--soundfont" || a == "--workers" || a == "--out" || a == "--format" ||
                        a == "--vbr" || a == "--bitrate";
    if (valued && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--soundfont") soundFont = v;
      else if (a == "--out") out = v;
      else if (a == "--format") format = sv::ToolFormatByName(v);
      else if (a == "--vbr") vbr = std::atoi(v.c_str());
      else if (a == "--bitrate") bitrate = std::atoi(v.c_str());
      else workers = std::atoi(v.c_str());
    } else if (!a.empty() && a[0] != '-' && songFile.empty()) {
      songFile = a;
    } else {
      return Usage();
    }
  }
  const bool mp3Input = sv::IsMp3FileName(songFile);
  if ((soundFont.empty() && !mp3Input) || songFile.empty() || workers < 0 || workers > sv::kMaxWorkers ||
      format < 0 || vbr < 0 || vbr > 4 || bitrate < 0)
    return Usage();
  if (!sv::LoadToolFormat(format))
    return Fail(std::string("the encoder library for ") + sv::kToolFormats[static_cast<size_t>(format)].name +
                " is missing from the program folder");

  sv::TOutputOptions output;
  output.OutputFormat = format;
  output.VBRPreset = vbr;
  output.NotVBR = bitrate > 0;
  output.BitrateText = std::to_string(bitrate > 0 ? bitrate : 128) + " kbs";
  const std::string target = !out.empty() ? fs::absolute(out).string()
                                          : (fs::current_path() / fs::path(songFile).stem()).string() +
                                                sv::OutputExtension(format);
  if (mp3Input) return RenderMp3(songFile, output, target);

  sv::TMidiIO song;
  {
    sv::DebugCapture debug;
    if (!song.ReadFile(songFile, true)) {
      const std::string reason = debug.Last();
      return Fail(reason.empty() ? "cannot read " + songFile : reason);
    }
  }
  song.GetSongLengthSec();

  sv::InitSynthTables();
  // A count given takes part in every piece; by default the count follows the processors free.
  if (workers > 0) {
    sv::NumWorkers = static_cast<uint16_t>(workers);
    sv::FixActiveWorkers(workers);
  }

  sv::PSF2Files entry = sv::SF2Files.AddFileToLists(soundFont);
  sv::TSf2Riff* riff = sv::SF2Files.Load(entry);
  if (riff == nullptr || !riff->IsLoaded())
    return Fail("cannot load the SoundFont " + soundFont + (riff != nullptr ? ": " + riff->ErrorText : ""));
  sv::ToolHost host(song);
  sv::UseSoundFontOnAllChannels(riff, host);

  sv::TRenderOptions options;
  options.Output = output;
  options.OutFileName = target;
  options.OutFileChosen = !out.empty();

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
  return PrintSpeed(written, music, wall);
}
