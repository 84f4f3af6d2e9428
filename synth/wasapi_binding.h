#pragma once
// The program's side of our own libwasapi.so (exclusive or shared PCM render endpoints fed by
// polling), loaded at run time from the program folder.
#include <string>
#include <vector>

#include "libs/wasapi/wasapi_api.h"

namespace sv {

constexpr const char* kWasapiLibraryName = "libwasapi.so";

struct TWasapiApi {
  wasapi_open_fn open = nullptr;
  wasapi_idle_fn idle = nullptr;
  wasapi_close_fn close = nullptr;
  wasapi_start_fn start = nullptr;
  wasapi_stop_fn stop = nullptr;
  wasapi_reset_fn reset = nullptr;
  wasapi_GetEndpointName_fn GetEndpointName = nullptr;  // optional: callers check it
};

// Loads the library from `folder` (true at once when loaded): the six audio entry points are
// required, the endpoint names are optional.
bool LoadWasapiLibrary(const std::string& folder);
void UnloadWasapiLibrary();
// The bound entry points; all null while the library is not loaded.
const TWasapiApi& WasapiApi();

// The render endpoints' names in index order; empty without the library or its name entry point.
std::vector<std::string> WasapiEndpointNames();

// An open stream: stopped before it is closed, closed with its owner.
class TWasapiStream {
 public:
  TWasapiStream() = default;
  ~TWasapiStream() { Close(); }
  TWasapiStream(const TWasapiStream&) = delete;
  TWasapiStream& operator=(const TWasapiStream&) = delete;

  // Stereo 16-bit at `rate`, 50 buffers per second (20 ms), exclusive; false when the library is
  // missing or the endpoint refused.
  bool Open(unsigned device, int rate);
  bool Start();
  // 1 when the free part of the device buffer went to `fill`.
  int Idle(wasapi_fill_callback fill);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }

 private:
  wasapi_handle* handle_ = nullptr;
};

}  // namespace sv
