#pragma once
// A shared library of our own build loaded at run time by path (dlopen), and its entry points bound
// by name. The program loads these only from its own folder.
#include <dlfcn.h>

#include <string>

namespace sv {

class RuntimeLibrary {
 public:
  RuntimeLibrary() = default;
  ~RuntimeLibrary() { Close(); }
  RuntimeLibrary(const RuntimeLibrary&) = delete;
  RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

  // Loads `path` when it is a regular file; false with the reason in the debug output.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }

  // Binds one entry point; false (and f null) when the library lacks it.
  template <typename F>
  bool Bind(F& f, const char* name) const {
    f = handle_ ? reinterpret_cast<F>(::dlsym(handle_, name)) : nullptr;
    return f != nullptr;
  }

 private:
  void* handle_ = nullptr;
};

}  // namespace sv
