#pragma once
// A shared library of our own build loaded at run time from one folder (dlopen), and its exports
// bound by name. Only the library's own exports count: a name that dlsym finds in one of its
// dependencies is refused, so a stand-in that lacks an entry point is not used at all.
#include <memory>
#include <mutex>
#include <string>

namespace sv {

class TRuntimeLibrary {
 public:
  TRuntimeLibrary() = default;
  ~TRuntimeLibrary() { Close(); }
  TRuntimeLibrary(const TRuntimeLibrary&) = delete;
  TRuntimeLibrary& operator=(const TRuntimeLibrary&) = delete;

  // Opens folder/fileName and nothing else (no search path). False, with the reason in the debug
  // output, when the folder is empty or the file is missing or cannot be loaded.
  bool Open(const std::string& folder, const std::string& fileName);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }

  // Binds one export; false (fn null, the name in the debug output) when the library lacks it.
  template <class F>
  bool Bind(const char* name, F*& fn) {
    fn = reinterpret_cast<F*>(Symbol(name));
    return fn != nullptr;
  }

 private:
  void* Symbol(const char* name);

  void* handle_ = nullptr;
  std::string path_;
};

// Binds one export of an X-macro list inside a bindAll function (`api` and `bound` in scope).
#define SV_BIND_EXPORT(name) bound = api.lib.Bind(#name, api.name) && bound;

// Loads a library into `loaded` once (a loaded library stays for the whole run): opens
// folder/fileName and binds its exports with bindAll(api), which returns false when one is missing.
// Serialised by `mutex`, which also guards what `loaded` holds.
template <class Api, class BindAll>
bool LoadRuntimeLibraryOnce(std::mutex& mutex, std::unique_ptr<Api>& loaded, const std::string& folder,
                            const std::string& fileName, BindAll bindAll) {
  std::lock_guard lock(mutex);
  if (loaded != nullptr) return true;
  auto api = std::make_unique<Api>();
  if (!api->lib.Open(folder, fileName) || !bindAll(*api)) return false;
  loaded = std::move(api);
  return true;
}

}  // namespace sv
