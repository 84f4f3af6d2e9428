/*
 * Wraps a POSIX descriptor: opening records a regular file's size once, and reads at explicit
 * offsets depend on that size until the file is closed or reopened.
 */
#include "soundfont/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sv {

bool TReadFile::Open(const std::string& path) {
  Close();
  error_.clear();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = "Cannot open file \"" + path + "\". " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = "Cannot open file \"" + path + "\". Not a regular file";
    Close();
    return false;
  }
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void TReadFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

size_t TReadFile::ReadAt(uint64_t offset, void* dst, size_t n) const {
  if (fd_ < 0 || offset >= size_) return 0;
  size_t done = 0;
  auto* out = static_cast<char*>(dst);
  while (done < n) {
    const ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    // A signal may interrupt pread before any byte arrives, so that call is repeated. Another
    // error or end of file, as when the file shrank after Open, returns the bytes gathered so far.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

}  // namespace sv
