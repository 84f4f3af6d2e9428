// sonavell-render [--soundfont SF] [--workers N] [--format wav|mp3|m4a|ogg|wma] [--vbr 0..4]
//                 [--bitrate KBS] [--out OUT] FILE
// Renders a MIDI, karaoke or RIFF MIDI file with a SoundFont (without --soundfont the default that
// the program takes from its data folder on a stock set-up, the folder made and filled with the
// program folder's data first, as every start of the program does) through the sequencer's file output, or
// an MP3 file through the master chain, to an audio file, as fast as the machine allows, and prints
// "music=S wall=W speed=X" (seconds of music, seconds of work, their ratio). --vbr picks a quality
// preset ("Low" .. "Very high"), --bitrate a constant bit rate instead. Exit 0 when the file was
// written completely (samples that the SoundFont's memory bound left out are told on standard
// error); 1 with the file and the reason when anything failed (an existing file of that
// name then stays as it was); 2 on bad use; 128 + the signal when interrupted by SIGINT or SIGTERM
// (the render stops the normal way and its temporary files are removed; a signal that comes after
// the file was complete and renamed into place reports the file as written, exit 0).
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "common/debug_out.h"
#include "common/file_names.h"
#include "platform/folders.h"
#include "song/mp3_file.h"
#include "soundfont/gm_soundfonts.h"
#include "soundfont/soundfont_list.h"
#include "soundfont/soundfont_set.h"
#include "synth/sequencer.h"
#include "synth/mp3_file_output.h"
#include "synth/synth_tables.h"
#include "synth/workers.h"
#include "tools/render/output_formats.h"
#include "tools/render/tool_host.h"

namespace {

namespace fs = std::filesystem;

// The signal that asked the render to stop (0: none); the handler only stores it.
volatile std::sig_atomic_t g_signal = 0;
std::atomic<bool> g_cancel{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnSignal(int sig) {
  g_signal = sig;
  g_cancel.store(true);
  // A second signal ends the program at once.
  std::signal(sig, SIG_DFL);
}

int Fail(const std::string& reason) {
  std::fprintf(stderr, "sonavell-render: %s\n", reason.c_str());
  return 1;
}

int Usage(const std::string& reason = {}) {
  if (!reason.empty()) std::fprintf(stderr, "sonavell-render: %s\n", reason.c_str());
  std::fprintf(stderr,
               "usage: sonavell-render [--soundfont SF] [--workers N] [--format wav|mp3|m4a|ogg|wma] "
               "[--vbr 0..4] [--bitrate KBS] [--out OUT] FILE\n");
  return 2;
}

// What stands at a path: every file is written beside its target and renamed over it, so a file
// of another identity after the run is the complete new one.
struct TFileId {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
};

TFileId FileIdOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {true, st.st_dev, st.st_ino};
}

bool WrittenSince(const std::string& path, const TFileId& before) {
  const TFileId now = FileIdOf(path);
  return now.exists && (!before.exists || now.dev != before.dev || now.ino != before.ino);
}

// Every file that failed, one line each; 1, or 128 + the signal for an interrupted render.
int Finish(const std::vector<sv::TOutputFailure>& failures) {
  if (g_signal != 0) {
    std::fprintf(stderr, "sonavell-render: interrupted; no file was written\n");
    return 128 + g_signal;
  }
  for (const auto& f : failures) Fail("cannot write " + f.Text());
  return failures.empty() ? Fail("no output file was written") : 1;
}

// The song's seconds and the work's, as the speed line prints them.
int PrintSpeed(const std::string& written, double music, double wall) {
  std::fprintf(stderr, "sonavell-render: wrote %s\n", written.c_str());
  std::printf("music=%.2f wall=%.2f speed=%.2f\n", music, wall, wall > 0 ? music / wall : 0.0);
  return 0;
}

// A whole decimal number, or nothing.
std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Why --out cannot name the file to write, or nothing when it can.
std::optional<std::string> BadOutput(const std::string& out) {
  if (out.empty() || out.back() == '/') return "--out " + out + " names a folder, not a file";
  struct stat st {};
  if (::stat(out.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "--out " + out + " is a folder, not a file";
  if (::stat(out.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return "--out " + out + " is not a regular file";
  const std::string name = fs::path(out).filename().string();
  if (name == "." || name == "..") return "--out " + out + " names a folder, not a file";
  return std::nullopt;
}

// An MP3 file decoded and played through the master chain into the chosen format.
int RenderMp3(const std::string& mp3, const sv::TOutputOptions& output, const std::string& target) {
  sv::TOutputFiles files;
  files.Options = output;
  files.OutFileName = target;
  files.OutFileChosen = true;
  const TFileId before = FileIdOf(target);
  const auto start = std::chrono::steady_clock::now();
  sv::DebugCapture debug;
  sv::TEngine engine;
  const bool ok = sv::RenderMP3ToFile(engine, mp3, files, {}, nullptr);
  const std::string written = files.Slot(-1).FileName;
  // A signal that came after the file was renamed into place did not stop anything.
  const bool complete = files.Failures.empty() && WrittenSince(written, written == target ? before : TFileId{});
  if (!ok && !(g_signal != 0 && complete)) {
    if (files.Failures.empty() && g_signal == 0) return Fail(debug.Last().empty() ? "cannot render " + mp3 : debug.Last());
    return Finish(files.Failures);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
      if (a == "--soundfont") {
        soundFont = v;
      } else if (a == "--out") {
        out = v;
      } else if (a == "--format") {
        format = sv::ToolFormatByName(v);
        if (format < 0) return Usage("unknown --format " + v);
      } else {
        const std::optional<int> n = ParseInt(v);
        if (!n) return Usage(a + " " + v + " is not a whole number");
        (a == "--vbr" ? vbr : a == "--bitrate" ? bitrate : workers) = *n;
      }
    } else if (!a.empty() && a[0] != '-' && songFile.empty()) {
      songFile = a;
    } else {
      return Usage();
    }
  }
  const bool mp3Input = sv::IsMp3FileName(songFile);
  if (songFile.empty()) return Usage();
  if (workers < 0 || workers > sv::kMaxWorkers)
    return Usage("--workers takes 0 (one per core) to " + std::to_string(sv::kMaxWorkers));
  if (vbr < 0 || vbr > 4) return Usage("--vbr takes 0 to 4");
  const sv::TToolFormat& tool = sv::kToolFormats[static_cast<size_t>(format)];
  if (bitrate != 0 && tool.maxKbs == 0) return Usage(std::string("--bitrate does not apply to ") + tool.name);
  if (bitrate != 0 && !sv::ToolFormatTakesBitrate(tool, bitrate))
    return Usage("the " + std::string(tool.name) + " encoder does not take --bitrate " + std::to_string(bitrate) +
                 " (it takes " + sv::ToolFormatBitrates(tool) + ")");
  if (!out.empty())
    if (const auto bad = BadOutput(out)) return Usage(*bad);
  if (!sv::LoadToolFormat(format))
    return Fail(std::string("the encoder library for ") + tool.name + " is missing from the program folder");

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  sv::TOutputOptions output;
  output.OutputFormat = format;
  output.VBRPreset = vbr;
  output.NotVBR = bitrate > 0;
  output.BitrateText = std::to_string(bitrate > 0 ? bitrate : 128) + " kbs";
  output.Cancel = &g_cancel;
  const std::string target = !out.empty() ? fs::absolute(out).string()
                                          : (fs::current_path() / fs::path(songFile).stem()).string() +
                                                sv::OutputExtension(format);
  if (mp3Input) return RenderMp3(songFile, output, target);

  sv::TMidiIO song;
  {
    sv::DebugCapture quiet;  // the reader's reason is reported below, not on the debug channel
    if (!song.ReadFile(songFile, true)) return Fail(song.ReadError);
  }
  song.GetSongLengthSec();

  sv::InitSynthTables();
  // A count given takes part in every piece; by default the count follows the processors free.
  if (workers > 0) {
    sv::NumWorkers = static_cast<uint16_t>(workers);
    sv::FixActiveWorkers(workers);
  }

  sv::TEngine engine;
  const bool byDefault = soundFont.empty();
  // The program's default is what its start finds in the data folder after making it.
  if (byDefault) sv::SetUpDataFolder(sv::ProgramFolder());
  const std::vector<std::string> candidates = byDefault ? sv::StockDefaultSoundFonts() : std::vector{soundFont};
  if (candidates.empty())
    return Fail("no --soundfont given, and the data folder " + sv::DefaultDataPath() + " holds neither " +
                sv::kFreeGMName + " nor " + sv::kStdGMName);
  sv::TSf2Riff* riff = nullptr;
  std::string failure;
  for (const std::string& path : candidates) {
    sv::PSF2Files entry = engine.SoundFonts.SF2Files.AddFileToLists(path);
    riff = engine.SoundFonts.SF2Files.Load(entry);
    if (riff != nullptr) {
      soundFont = path;
      break;
    }
    const std::string why = entry->FRiff != nullptr ? entry->FRiff->ErrorText : std::string();
    failure = "cannot load the SoundFont " + path + ": " + (why.empty() ? "it holds no samples" : why);
    engine.SoundFonts.RetirePath(path);
  }
  if (riff == nullptr) return Fail(failure);
  if (byDefault) std::fprintf(stderr, "sonavell-render: the default SoundFont %s\n", soundFont.c_str());
  sv::ToolHost host(engine, song);
  sv::UseSoundFontOnAllChannels(engine, riff, host);

  sv::TRenderOptions options;
  options.Output = output;
  options.OutFileName = target;
  options.OutFileChosen = !out.empty();
  sv::TakeSongLyrics(song, options);
  if (g_signal != 0) return Finish({});

  const TFileId before = FileIdOf(target);
  const auto start = std::chrono::steady_clock::now();
  auto render = sv::TRender::Create(engine, song, host, options, true);
  bool stopped = false;
  while (!host.ended) {
    host.gui.PumpFor(20);
    if (g_signal != 0 && !stopped) {
      render->Stop();  // the normal way: the files are then given up, not written
      stopped = true;
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string written = render->MixFileName();
  const bool rendered = render->FramesOutput() > 0;
  const double music = static_cast<double>(render->FramesOutput()) / sv::SampleRate;
  const std::vector<sv::TOutputFailure> failures = render->OutputFailures();
  render.reset();
  // The render goes on without samples the SoundFont may not hold; the user hears that they lack.
  for (const sv::TSampleShortfall& s : engine.SoundFonts.TakeSampleShortfalls())
    std::fprintf(stderr, "sonavell-render: %s\n", sv::ShortfallText(s).c_str());
  // A signal that came after the file was renamed into place did not stop anything.
  const bool complete = failures.empty() && WrittenSince(written, written == target ? before : TFileId{});
  if ((g_signal != 0 && !complete) || !failures.empty() || written.empty()) return Finish(failures);
  if (!rendered) return Fail("the song has nothing to render");
  return PrintSpeed(written, music, wall);
}
