#include "common/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sv {

bool TReadFile::Open(const std::string& path) {
  Close();
  reason_.clear();
  error_.clear();
  errno_ = 0;
  auto fail = [&](std::string reason, int err = 0) {
    Close();
    errno_ = err;
    reason_ = std::move(reason);
    error_ = "Cannot open file \"" + path + "\". " + reason_;
    return false;
  };
  // O_NONBLOCK: opening a FIFO without a writer returns at once instead of waiting for one.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return fail(std::strerror(errno), errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fail(std::strerror(errno), errno);
  if (S_ISDIR(st.st_mode)) return fail(std::strerror(EISDIR), EISDIR);
  if (!S_ISREG(st.st_mode)) return fail("Not a regular file");
  // Regular files never block; the flag is cleared so that reads behave as usual.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void TReadFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

size_t TReadFile::ReadAt(uint64_t offset, void* dst, size_t n, int* error) const {
  if (fd_ < 0 || offset >= size_) return 0;
  size_t done = 0;
  auto* out = static_cast<char*>(dst);
  while (done < n) {
    const ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && error != nullptr) *error = errno;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& out, std::string& error) {
  out.clear();
  TReadFile file;
  if (!file.Open(path)) {
    error = file.Error();
    return false;
  }
  if (file.Size() > maxBytes) {
    error = "Cannot read file \"" + path + "\". It is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  out.resize(static_cast<size_t>(file.Size()));
  int err = 0;
  if (file.ReadAt(0, out.data(), out.size(), &err) != out.size()) {
    error = "Cannot read file \"" + path + "\". " + (err != 0 ? std::strerror(err) : "It ended early");
    out.clear();
    return false;
  }
  return true;
}

}  // namespace sv
