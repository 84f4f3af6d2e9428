/*
 * Splits paths into folder, name and extension by text alone, and reads a file's modification
 * time. NameStart and ExtensionDot find the two cut positions on which the other path helpers
 * rest, so the type tests and the stripping agree on what an extension is.
 */
#include "common/file_names.h"

#include <sys/stat.h>

#include <chrono>

namespace sv {
namespace {

size_t NameStart(std::string_view path) {
  const size_t sep = path.find_last_of("/\\");
  return sep == std::string_view::npos ? 0 : sep + 1;
}

// Position of the extension's dot inside the name part, npos when there is none.
size_t ExtensionDot(std::string_view path) {
  // A dot in a folder name does not count: in "songs.v2/intro" the dot is at 5 but the name starts
  // at 9, so there is no extension.
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos || dot < NameStart(path) ? std::string_view::npos : dot;
}

}  // namespace

std::string LowerFileExt(std::string_view fileName) {
  const size_t dot = ExtensionDot(fileName);
  if (dot == std::string_view::npos) return {};
  std::string ext(fileName.substr(dot));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

bool IsMidiFileName(std::string_view fileName) {
  const std::string ext = LowerFileExt(fileName);
  return ext == ".mid" || ext == ".kar" || ext == ".midi";
}

bool IsArrangementFileName(std::string_view fileName) { return LowerFileExt(fileName) == ".svl"; }
bool IsMp3FileName(std::string_view fileName) { return LowerFileExt(fileName) == ".mp3"; }
bool IsPackedSoundFontName(std::string_view fileName) { return LowerFileExt(fileName) == ".sfvx"; }

DateTime FileAgeOf(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return DateTime{};
  const auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
  return DateTime(std::chrono::duration_cast<DateTime::duration>(since));
}

std::string FileNameOnly(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string WithTrailingSlash(std::string folder) {
  // An empty folder is left alone because "/" would turn a relative path into one from the root.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string StripFileExtension(std::string_view path) {
  const size_t dot = ExtensionDot(path);
  const size_t start = NameStart(path);
  // For "a/b.c.mid" start is 2 and dot is 5, giving the three characters "b.c".
  return std::string(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
}

}  // namespace sv
