#include "synth/output/wma_writer.h"

#include <filesystem>
#include <mutex>

#include "common/debug_out.h"
#include "libs/wmaforge/wmaforge_api.h"
#include "song/runtime_library.h"

namespace sv {
namespace {

struct WmaEntryPoints {
  InitWMA_fn InitWMA = nullptr;
  StartWMA_fn StartWMA = nullptr;
  WriteWMA_fn WriteWMA = nullptr;
  CloseWMA_fn CloseWMA = nullptr;
  SetTagWMA_fn SetTagWMA = nullptr;
};

std::mutex g_wmaMutex;
RuntimeLibrary g_wmaLib;
WmaEntryPoints g_wma;

std::unique_ptr<IOutputWriter> MakeWma() { return std::make_unique<TWmaWriter>(); }

}  // namespace

bool LoadWmaLibrary(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_wmaMutex);
  if (g_wmaLib.IsOpen()) return true;
  if (!g_wmaLib.Open((std::filesystem::path(folder) / kWmaLibraryName).string())) return false;
  const bool all = g_wmaLib.Bind(g_wma.InitWMA, "InitWMA") && g_wmaLib.Bind(g_wma.StartWMA, "StartWMA") &&
                   g_wmaLib.Bind(g_wma.WriteWMA, "WriteWMA") && g_wmaLib.Bind(g_wma.CloseWMA, "CloseWMA") &&
                   g_wmaLib.Bind(g_wma.SetTagWMA, "SetTagWMA");
  if (!all) {
    // Forgotten entirely, so no later call runs an unbound entry point.
    DebugOut("WMA library lacks an entry point");
    g_wmaLib.Close();
    g_wma = WmaEntryPoints{};
    return false;
  }
  RegisterOutputFormat(4, &MakeWma);
  return true;
}

void UnloadWmaLibrary() {
  std::lock_guard<std::mutex> lock(g_wmaMutex);
  RegisterOutputFormat(4, nullptr);
  g_wmaLib.Close();
  g_wma = WmaEntryPoints{};
}

TWmaSetting WmaSettingFor(int quality, int VBR) {
  constexpr int kQualities[] = {10, 25, 50, 75, 90};
  if (VBR >= 0 && VBR <= 4) return {kQualities[VBR], true};
  return {quality, false};
}

bool TWMARecord::Create(int aTrack, int quality, int sampleRate, int VBR, void* data) {
  const TWmaSetting s = WmaSettingFor(quality, VBR);
  const bool ok = g_wma.InitWMA && g_wma.InitWMA(aTrack, s.value, sampleRate, s.vbr ? 1 : 0, data);
  track = ok ? aTrack : -1;
  return ok;
}

void TWMARecord::Start(const std::string& destName) {
  if (track < 0) {
    FileName.assign(1, '?');  // (a string literal here trips a false -Wrestrict in g++ 12)
    return;
  }
  g_wma.StartWMA(track, std::filesystem::path(destName).u16string().c_str());
  FileName = destName;
}

void TWMARecord::DoOutput(unsigned datasize) {
  if (track >= 0) g_wma.WriteWMA(track, datasize / 4);
}

void TWMARecord::CLose() {
  if (track >= 0) g_wma.CloseWMA(track);
}

bool TWmaWriter::Prepare(const TWriterParams& p) {
  // The file is written by the library itself, at the slot's temporary path.
  if (!record_.Create(p.Slot, p.BitrateKbs, p.SampleRate, p.VBRPreset, const_cast<TShortStereoSample*>(p.Pcm))) {
    DebugOutFmt("WMA encoder did not start (%d Hz)", p.SampleRate);
    return false;
  }
  record_.Start(p.WritePath);
  path_ = p.WritePath;
  return true;
}

bool TWmaWriter::DoOutput(int frames) {
  record_.DoOutput(static_cast<unsigned>(frames) * 4);
  return true;
}

bool TWmaWriter::Done(uint32_t) {
  record_.CLose();
  // The library reports a failed write only by leaving the file empty.
  std::error_code ec;
  return std::filesystem::file_size(path_, ec) > 0 && !ec;
}

}  // namespace sv
