// sonavell-render --soundfont SF [--workers N] [--out OUT.wav] FILE
// Renders a MIDI, karaoke or RIFF MIDI file with a SoundFont through the sequencer's file output
// to a WAV file, as fast as the machine allows, and prints "music=S wall=W speed=X" (seconds of
// music, seconds of work, their ratio). Exit 0 on success, 1 with the reason on failure, 2 on bad use.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "common/debug_out.h"
#include "platform/system_info.h"
#include "soundfont/soundfont_list.h"
#include "synth/channel_preset_lookup.h"
#include "synth/mixer.h"
#include "synth/sequencer.h"
#include "synth/sf2_preset_zones.h"
#include "synth/synth_tables.h"

namespace {

namespace fs = std::filesystem;

// No GUI: the main thread pumps the calls the sequencer makes to "the GUI thread".
class ToolHost : public sv::IRenderHost {
 public:
  explicit ToolHost(sv::TMidiIO& song) : song_(song) { lookup_.Context.Song = &song; }

  void RunOnGuiThread(std::function<void()> f, bool wait) override { gui.Post(std::move(f), wait); }
  void SetProgress(int) override {}
  void ShowWaitForm(int) override {}
  void UpdateWaitForm(int) override {}
  void ShowStatus(const std::string&) override {}
  void ShowWritingFile(const std::string&) override {}
  void RenderEnded(bool) override { ended = true; }
  void StartFollower() override {}
  void PauseFollower() override {}
  void ContinueFollower() override {}
  void FollowerGoToPos(int) override {}
  void EndFollower() override {}
  bool FollowerRunning() override { return false; }
  std::string LyricText(int i) override {
    return i >= 0 && static_cast<size_t>(i) < song_.LyricsText.size() ? song_.LyricsText[static_cast<size_t>(i)].Text
                                                                       : std::string();
  }
  bool LyricStartsLine(int) override { return false; }
  std::string ChordText(int) override { return {}; }
  void ResetLyrics() override {}
  void NoteStripsPlaying(bool) override {}
  void SetChannelProgIndex(int channel, int index) override {
    if (channel >= 0 && channel < sv::kMidiChannels) sv::ChnlProgIndex[channel] = static_cast<uint16_t>(index);
  }
  sv::IPresetLookup* Presets() override { return &lookup_; }
  const sv::IPresetZones* ZonesOf(sv::RPresetData* preset) override {
    if (preset == nullptr) return nullptr;
    std::lock_guard lock(mutex_);
    auto& z = zones_[preset];
    if (!z) z = std::make_unique<sv::TSf2PresetZones>(*preset);
    return z.get();
  }
  std::unique_ptr<sv::IWaveOut> OpenDevice(int, uint32_t, sv::WaveResult& result) override {
    result = sv::kWaveNoDriver;  // this tool renders to files only
    return nullptr;
  }

  sv::TCallQueue gui;
  std::atomic<bool> ended{false};

 private:
  sv::TMidiIO& song_;
  sv::TChannelPresetLookup lookup_;
  std::mutex mutex_;
  std::map<const sv::RPresetData*, std::unique_ptr<sv::TSf2PresetZones>> zones_;
};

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
  sv::DefaultSF2Riff = riff;
  for (auto& c : sv::ChnlSF2) c = riff;

  ToolHost host(song);
  // Every channel starts on program 0 of its bank (the drum kit on the drum channel) until the
  // song's own program changes.
  for (int c = 0; c < sv::kMidiChannels; ++c) sv::ChnlPresets[c] = host.Presets()->LookupChannelPreset(c, 0, 0, false);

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
  while (!host.ended) host.gui.PumpFor(20);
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
