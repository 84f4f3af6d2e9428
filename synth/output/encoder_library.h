#pragma once
// A run-time encoder library opened from one folder and its exports bound by name. The encoder
// bindings keep theirs for the whole run; a library that misses an export is not used at all.
#include <memory>
#include <mutex>
#include <string>

namespace sv {

// The year of today's date, local time (the year tags of the encoded files).
int CurrentYear();
// A file name without folder and extension: the title tags of the encoded files.
std::string TitleOfFile(const std::string& fileName);

class TRuntimeLibrary {
 public:
  TRuntimeLibrary() = default;
  ~TRuntimeLibrary();
  TRuntimeLibrary(const TRuntimeLibrary&) = delete;
  TRuntimeLibrary& operator=(const TRuntimeLibrary&) = delete;

  // Opens folder/fileName and nothing else (no search path). False, with the reason in the debug
  // output, when the file is missing or cannot be loaded.
  bool Open(const std::string& folder, const std::string& fileName);
  bool IsOpen() const { return handle_ != nullptr; }

  // Binds one export; false (and the name in the debug output) when the library lacks it.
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
