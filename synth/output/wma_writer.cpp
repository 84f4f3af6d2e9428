#include "synth/output/wma_writer.h"

#include <cerrno>
#include <filesystem>
#include <mutex>

#include "common/debug_out.h"
#include "libs/wmaforge/wmaforge_api.h"
#include "synth/output/encoder_library.h"

namespace sv {
namespace {

#define SV_WMA_EXPORTS(X) X(InitWMA) X(StartWMA) X(WriteWMA) X(CloseWMA) X(SetTagWMA)

struct TWmaApi {
#define SV_DECLARE(name) decltype(&::name) name = nullptr;
  SV_WMA_EXPORTS(SV_DECLARE)
#undef SV_DECLARE
  TRuntimeLibrary lib;
};

std::mutex g_wmaMutex;
std::unique_ptr<TWmaApi> g_wma;

std::unique_ptr<IOutputWriter> MakeWma() { return std::make_unique<TWmaWriter>(); }

}  // namespace

bool LoadWmaLibrary(const std::string& folder) {
  const bool loaded = LoadRuntimeLibraryOnce(g_wmaMutex, g_wma, folder, kWmaLibraryName, [](TWmaApi& api) {
    bool bound = true;
    SV_WMA_EXPORTS(SV_BIND_EXPORT)
    return bound;
  });
  if (loaded) RegisterOutputFormat(4, &MakeWma);
  return loaded;
}

void UnloadWmaLibrary() {
  std::lock_guard<std::mutex> lock(g_wmaMutex);
  RegisterOutputFormat(4, nullptr);
  g_wma.reset();
}

TWmaSetting WmaSettingFor(int quality, int VBR) {
  constexpr int kQualities[] = {10, 25, 50, 75, 90};
  if (VBR >= 0 && VBR <= 4) return {kQualities[VBR], true};
  return {quality, false};
}

bool TWMARecord::Create(int aTrack, int quality, int sampleRate, int VBR, void* data) {
  const TWmaSetting s = WmaSettingFor(quality, VBR);
  const bool ok = g_wma && g_wma->InitWMA(aTrack, s.value, sampleRate, s.vbr ? 1 : 0, data);
  track = ok ? aTrack : -1;
  return ok;
}

void TWMARecord::Start(const std::string& destName) {
  if (track < 0) {
    FileName.assign(1, '?');  // (a string literal here trips a false -Wrestrict in g++ 12)
    return;
  }
  g_wma->StartWMA(track, std::filesystem::path(destName).u16string().c_str());
  FileName = destName;
}

void TWMARecord::DoOutput(unsigned datasize) {
  if (track >= 0) g_wma->WriteWMA(track, datasize / 4);
}

void TWMARecord::CLose() {
  if (track >= 0) g_wma->CloseWMA(track);
}

TWmaWriter::~TWmaWriter() {
  // A writer given up still ends its library slot, so that the library's own temporary file goes.
  if (started_) record_.CLose();
}

bool TWmaWriter::Prepare(const TWriterParams& p) {
  // The file is written by the library itself, at the slot's temporary path.
  if (!record_.Create(p.Slot, p.BitrateKbs, p.SampleRate, p.VBRPreset, const_cast<TShortStereoSample*>(p.Pcm)))
    return Failed("the WMA encoder did not start for " + std::to_string(p.SampleRate) + " Hz at this quality or bit rate");
  record_.Start(p.WritePath);
  path_ = p.WritePath;
  started_ = true;
  return true;
}

bool TWmaWriter::DoOutput(int frames) {
  record_.DoOutput(static_cast<unsigned>(frames) * 4);
  return true;
}

bool TWmaWriter::Done(uint64_t) {
  started_ = false;
  errno = 0;
  record_.CLose();
  // The library reports a failed file by leaving it empty, with the reason in errno.
  const std::string reason = ErrnoText();
  std::error_code ec;
  if (std::filesystem::file_size(path_, ec) == 0 || ec) return Failed("the WMA file could not be completed" + reason);
  return true;
}

}  // namespace sv
