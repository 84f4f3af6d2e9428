#include "app/exception_tracking.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

namespace sv {
namespace {

constexpr int kMaxFrames = 64;

struct TThrowRecord {
  std::array<void*, kMaxFrames> frames{};
  int count = 0;
  void (*destroy)(void*) = nullptr;  // the thrown object's own destructor
};

// The records of the thrown objects that still exist. Never destroyed: exceptions may be freed
// while the process ends.
struct TThrowRegistry {
  std::mutex mutex;
  std::unordered_map<void*, TThrowRecord> records;
};
TThrowRegistry& Registry() {
  static auto* registry = std::make_unique<TThrowRegistry>().release();
  return *registry;
}

std::atomic<bool> g_tracking{false};
thread_local bool t_insideThrow = false;

// Stands in for the thrown object's destructor: forgets the record, then destroys the object.
void DestroyTracked(void* object) {
  void (*destroy)(void*) = nullptr;
  {
    TThrowRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.records.find(object); it != r.records.end()) {
      destroy = it->second.destroy;
      r.records.erase(it);
    }
  }
  if (destroy != nullptr) destroy(object);
}

// Records the stack for the object; the destructor to hand on (ours when recorded).
using TDestroy = void (*)(void*);
__attribute__((noinline)) TDestroy Track(void* object, TDestroy destroy) {
  if (!g_tracking.load(std::memory_order_relaxed) || t_insideThrow) return destroy;
  t_insideThrow = true;  // a throw inside the tracking itself passes untracked
  TDestroy handed = destroy;
  try {
    TThrowRecord record;
    // The frames up to __cxa_throw's are the tracking's own (how many depends on the build).
    void* const inThrow = __builtin_return_address(0);
    constexpr int kOwnFramesAtMost = 8;
    std::array<void*, kMaxFrames + kOwnFramesAtMost> frames{};
    const int n = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    int first = 0;
    while (first < n && first < kOwnFramesAtMost && frames[first] != inThrow) ++first;
    first = first < n && frames[first] == inThrow ? first + 1 : 0;
    for (int i = first; i < n && record.count < kMaxFrames; ++i) record.frames[record.count++] = frames[i];
    record.destroy = destroy;
    TThrowRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    r.records[object] = record;
    handed = &DestroyTracked;
  } catch (...) {
  }
  t_insideThrow = false;
  return handed;
}

// The thrown object an exception_ptr refers to (libstdc++ keeps exactly that pointer).
void* ObjectOf(const std::exception_ptr& error) {
  static_assert(sizeof(std::exception_ptr) == sizeof(void*));
  void* object = nullptr;
  std::memcpy(&object, static_cast<const void*>(&error), sizeof object);
  return object;
}

bool IsRuntimeModule(const char* path) {
  if (path == nullptr) return false;
  const char* base = std::strrchr(path, '/');
  base = base != nullptr ? base + 1 : path;
  for (const char* runtime : {"libstdc++.so", "libgcc_s.so", "libasan.so", "libubsan.so", "libclang_rt."})
    if (std::strncmp(base, runtime, std::strlen(runtime)) == 0) return true;
  return false;
}

std::string Demangled(const char* name) {
  if (name == nullptr) return "??";
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
  return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

}  // namespace

void StartExceptionTracking() { g_tracking = true; }
void StopExceptionTracking() { g_tracking = false; }

std::vector<void*> RecordedStack(const std::exception_ptr& error) {
  if (!error) return {};
  TThrowRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.records.find(ObjectOf(error));
  if (it == r.records.end()) return {};
  return std::vector<void*>(it->second.frames.begin(), it->second.frames.begin() + it->second.count);
}

void* ExceptionAddress(const std::vector<void*>& stack) {
  for (void* frame : stack) {
    Dl_info info{};
    // A return address may lie just past its function (after a call that does not return).
    if (::dladdr(static_cast<char*>(frame) - 1, &info) == 0) return frame;
    // The standard library's templates that a compiler left out of line belong to the runtime too.
    if (!IsRuntimeModule(info.dli_fname) && !Demangled(info.dli_sname).starts_with("std::")) return frame;
  }
  return stack.empty() ? nullptr : stack.front();
}

std::string FormatStackFrame(void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::array<char, 64> head{};
  std::snprintf(head.data(), head.size(), "[0x%016zx]", static_cast<size_t>(at));
  std::string line = head.data();
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(at - 1), &info) == 0 || info.dli_fname == nullptr) return line + " ??";
  const char* base = std::strrchr(info.dli_fname, '/');
  std::array<char, 32> offset{};
  std::snprintf(offset.data(), offset.size(), " +0x%zx", static_cast<size_t>(at - reinterpret_cast<uintptr_t>(info.dli_fbase)));
  line += std::string(" ") + (base != nullptr ? base + 1 : info.dli_fname) + offset.data();
  if (info.dli_sname != nullptr && info.dli_saddr != nullptr) {
    std::snprintf(offset.data(), offset.size(), " +0x%zx", static_cast<size_t>(at - reinterpret_cast<uintptr_t>(info.dli_saddr)));
    line += " " + Demangled(info.dli_sname) + offset.data();
  }
  return line;
}

std::string ExceptionClassName(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return Demangled(typeid(e).name());
  } catch (...) {
  }
  return "unknown";
}

}  // namespace sv

// The program's throw: the stack is recorded first, then the C++ runtime's own throw runs. gcc
// declares it for throw expressions with the type as void*, clang as <cxxabi.h> does.
#if defined(__clang__)
using TThrownType = std::type_info;
#else
using TThrownType = void;
#endif
extern "C" __attribute__((noreturn)) void __cxa_throw(void* object, TThrownType* type,
                                                      void (*destroy)(void*)) {
  using TRealThrow = void (*)(void*, TThrownType*, void (*)(void*));
  static const auto real = reinterpret_cast<TRealThrow>(::dlsym(RTLD_NEXT, "__cxa_throw"));
  if (real == nullptr) std::abort();
  real(object, type, sv::Track(object, destroy));
  __builtin_unreachable();
}
