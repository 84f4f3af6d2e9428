#include "common/file_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace sv {

std::string FileNameOnly(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string LowerFileExt(std::string_view fileName) {
  const std::string name = FileNameOnly(fileName);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

bool IsMidiFileName(std::string_view f) {
  const std::string ext = LowerFileExt(f);
  return ext == ".mid" || ext == ".kar" || ext == ".midi";
}
bool IsArrangementFileName(std::string_view f) { return LowerFileExt(f) == ".svl"; }
bool IsMp3FileName(std::string_view f) { return LowerFileExt(f) == ".mp3"; }
bool IsPackedSoundFontName(std::string_view f) { return LowerFileExt(f) == ".sfvx"; }

DateTime FileAgeOf(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return DateTime{};
  return DateTime{std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)};
}

std::string StripFileExtension(std::string_view path) {
  std::string name = FileNameOnly(path);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace sv
