#include "synth/output/raw_out_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "common/debug_out.h"

namespace sv {
namespace {

struct PrivateFolder {
  std::string path;
  ~PrivateFolder() {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

std::string PrivateTempFolder() {
  static PrivateFolder folder;
  static std::once_flag once;
  std::call_once(once, [] {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime != nullptr && runtime[0] == '/' ? runtime : "";
    if (base.empty()) base = std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/sonavell-render-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) folder.path = pattern;
    else DebugOutFmt("Cannot create a private temporary folder in %s: %s", base.c_str(), std::strerror(errno));
  });
  return folder.path;
}

std::unique_ptr<TRawOutStream> TRawOutStream::Create() {
  const std::string folder = PrivateTempFolder();
  if (folder.empty()) return nullptr;
  std::string pattern = folder + "/raw-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    DebugOutFmt("Cannot create a temporary render file: %s", std::strerror(errno));
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "w+b");
  if (file == nullptr) {
    ::close(fd);
    ::unlink(pattern.c_str());
    return nullptr;
  }
  return std::unique_ptr<TRawOutStream>(new TRawOutStream(file, pattern));
}

TRawOutStream::~TRawOutStream() {
  std::fclose(file_);
  ::unlink(path_.c_str());
}

bool TRawOutStream::Append(const float* values, size_t count) {
  const size_t n = std::fwrite(values, sizeof(float), count, file_);
  size_ += n * sizeof(float);
  return n == count;
}

bool TRawOutStream::Rewind() { return std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0; }

size_t TRawOutStream::Read(float* values, size_t count) { return std::fread(values, sizeof(float), count, file_); }

}  // namespace sv
