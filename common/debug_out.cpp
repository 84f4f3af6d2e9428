/*
 * Passes diagnostic lines to one process-wide sink, or to stderr when none is set. The formatting
 * calls build their text first and then go through DebugOut, which holds the sink mutex while the
 * sink runs. A sink must therefore not call DebugOut or SetDebugSink itself, as the mutex is not
 * recursive. DebugCapture is a sink that stores lines under its own mutex.
 */
#include "common/debug_out.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace sv {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

DebugSink& CurrentSink() {
  static DebugSink sink;
  return sink;
}

void DefaultSink(std::string_view line) {
  // The environment is read once, at the first line that gets here; later changes have no effect.
  static const bool enabled = [] {
    const char* v = std::getenv("SONAVELL_DEBUG");
    return v != nullptr && *v != '\0';
  }();
  if (enabled) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::string FormatV(const char* format, va_list args) {
  // Measuring consumes an argument list, so it works on a copy and leaves args for the second
  // pass.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

}  // namespace

void DebugOut(std::string_view text) {
  if (text.empty()) return;
  std::lock_guard lock(SinkMutex());
  if (CurrentSink())
    CurrentSink()(text);
  else
    DefaultSink(text);
}

void DebugOutInfo(std::string_view text) { DebugOut(text); }

void DebugOutFmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  DebugOut(text);
}

void DebugOutFmtInfo(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  DebugOut(text);
}

DebugSink SetDebugSink(DebugSink sink) {
  std::lock_guard lock(SinkMutex());
  DebugSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

DebugCapture::DebugCapture() {
  previous_ = SetDebugSink([this](std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  });
}

// Captures must end in reverse order of creation, since each puts back the sink it found.
DebugCapture::~DebugCapture() { SetDebugSink(std::move(previous_)); }

std::vector<std::string> DebugCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool DebugCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

std::string DebugCapture::Last() const {
  std::lock_guard lock(mutex_);
  return lines_.empty() ? std::string() : lines_.back();
}

}  // namespace sv
