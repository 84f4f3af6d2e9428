/*
 * Small helpers for the encoder bindings: the current year, a title cut from a file name and a
 * printable errno.
 */
#include "synth/output/encoder_library.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace sv {

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

std::string TitleOfFile(const std::string& fileName) { return std::filesystem::path(fileName).stem().string(); }

std::string ErrnoText() {
  // Copied first, so that no later call can change it.
  const int err = errno;
  return err != 0 ? std::string(": ") + std::strerror(err) : std::string();
}

}  // namespace sv
