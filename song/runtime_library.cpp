/*
 * Manages one dlopen handle: Open first drops the library held before, even if the new path then
 * fails, and Close may be repeated because it nulls the handle.
 */
#include "song/runtime_library.h"

#include <filesystem>

#include "common/debug_out.h"

namespace sv {

bool RuntimeLibrary::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    DebugOut("Library not found: " + path);
    return false;
  }
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = ::dlerror();
    DebugOut("Library not loaded: " + path + ": " + (reason ? reason : ""));
    return false;
  }
  return true;
}

void RuntimeLibrary::Close() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace sv
