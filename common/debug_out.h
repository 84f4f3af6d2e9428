#pragma once
// Debug output: the diagnostic channel of readers and loaders. Lines go to a replaceable sink;
// by default they reach stderr only when SONAVELL_DEBUG is set, the way a debugger would see them.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

using DebugSink = std::function<void(std::string_view line)>;

// Writes the text as one line; an empty text writes nothing.
void DebugOut(std::string_view text);
void DebugOutInfo(std::string_view text);
// printf-style formatting, then as DebugOutInfo.
void DebugOutFmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugOutFmtInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink for the whole process; returns the previous one. An empty sink restores the default.
DebugSink SetDebugSink(DebugSink sink);

// Collects every debug line written while it lives (tests, and tools that report a reader's reason).
class DebugCapture {
 public:
  DebugCapture();
  ~DebugCapture();
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  std::vector<std::string> Lines() const;
  bool Contains(std::string_view text) const;  // some line contains the text
  std::string Last() const;                    // the last line, empty when none

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  DebugSink previous_;
};

}  // namespace sv
