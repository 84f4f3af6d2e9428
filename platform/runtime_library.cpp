#include "platform/runtime_library.h"

#include <dlfcn.h>

#include <filesystem>

#include "common/debug_out.h"

namespace sv {

bool TRuntimeLibrary::Open(const std::string& folder, const std::string& fileName) {
  Close();
  if (folder.empty()) {
    // A relative path would let the library come from the working folder.
    DebugOut("Library not found: " + fileName + " (no folder)");
    return false;
  }
  // An absolute path keeps dlopen from searching anywhere else.
  path_ = std::filesystem::absolute(std::filesystem::path(folder) / fileName).lexically_normal().string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path_, ec)) {
    DebugOut("Library not found: " + path_);
    return false;
  }
  // Kept in memory after the close: the libraries and what they allocated at start-up live until the
  // program ends (a library unloaded before that leaves its start-up allocations without an owner).
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    DebugOut("Cannot load " + path_ + ": " + (why != nullptr ? why : "unknown error"));
    return false;
  }
  return true;
}

void TRuntimeLibrary::Close() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
}

void* TRuntimeLibrary::Symbol(const char* name) {
  void* p = handle_ != nullptr ? dlsym(handle_, name) : nullptr;
  // dlsym also searches the library's dependencies; only the library's own exports count.
  Dl_info info{};
  if (p != nullptr && (dladdr(p, &info) == 0 || info.dli_fname == nullptr || path_ != info.dli_fname)) p = nullptr;
  if (p == nullptr) DebugOut(std::string("Missing export ") + name + " in " + path_);
  return p;
}

}  // namespace sv
