/*
 * Binds the entry points of a run-time library into one shared table, through which the endpoint
 * names are read and the streams run. The library has to be loaded before a stream can open.
 */
#include "synth/wasapi_binding.h"

#include <filesystem>
#include <mutex>

#include "common/debug_out.h"
#include "platform/runtime_library.h"

namespace sv {
namespace {

std::mutex g_wasapiMutex;
TRuntimeLibrary g_wasapiLib;
TWasapiApi g_wasapi;

}  // namespace

bool LoadWasapiLibrary(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_wasapiMutex);
  if (g_wasapiLib.IsOpen()) return true;
  if (!g_wasapiLib.Open(folder, kWasapiLibraryName)) return false;
  // Bound into a local table first, so the shared one is filled only when all required entries
  // were found.
  TWasapiApi api;
  const bool all = g_wasapiLib.Bind("wasapi_open", api.open) && g_wasapiLib.Bind("wasapi_idle", api.idle) &&
                   g_wasapiLib.Bind("wasapi_close", api.close) && g_wasapiLib.Bind("wasapi_start", api.start) &&
                   g_wasapiLib.Bind("wasapi_stop", api.stop) && g_wasapiLib.Bind("wasapi_reset", api.reset);
  if (!all) {
    // Forgotten entirely, so no later call runs an unbound entry point.
    DebugOut("WASAPI library lacks an entry point");
    g_wasapiLib.Close();
    return false;
  }
  g_wasapiLib.Bind("wasapi_GetEndpointName", api.GetEndpointName);
  g_wasapi = api;
  return true;
}

// Streams have to be closed before this, because TWasapiStream::Close calls through the table
// emptied here.
void UnloadWasapiLibrary() {
  std::lock_guard<std::mutex> lock(g_wasapiMutex);
  g_wasapi = TWasapiApi{};
  g_wasapiLib.Close();
}

const TWasapiApi& WasapiApi() { return g_wasapi; }

std::vector<std::string> WasapiEndpointNames() {
  std::vector<std::string> names;
  if (!g_wasapi.GetEndpointName) return names;
  char16_t name[256] = {};
  // This first call is made for the count; a count of 0 or less gives an empty list.
  const int count = g_wasapi.GetEndpointName(0, name);
  for (int i = 0; i < count; ++i) {
    // Cleared so that an endpoint whose name is not written yields an empty string, not the
    // previous name.
    name[0] = 0;
    g_wasapi.GetEndpointName(static_cast<unsigned>(i), name);
    name[255] = 0;
    names.push_back(std::filesystem::path(std::u16string(name)).string());
  }
  return names;
}

bool TWasapiStream::Open(unsigned device, int rate) {
  // Releases an earlier stream even when the new one then fails to open.
  Close();
  if (!g_wasapi.open) return false;
  handle_ = g_wasapi.open(device, 2, 16, rate, 50, 1);
  return handle_ != nullptr;
}

// Zero and positive results count as started.
bool TWasapiStream::Start() { return handle_ && g_wasapi.start(handle_) >= 0; }

int TWasapiStream::Idle(wasapi_fill_callback fill) { return handle_ ? g_wasapi.idle(handle_, fill) : 0; }

void TWasapiStream::Close() {
  if (!handle_) return;
  g_wasapi.stop(handle_);
  g_wasapi.close(handle_);
  handle_ = nullptr;
}

}  // namespace sv
