/*
 * Opens regular files by descriptor and reads them at explicit offsets, so the descriptor's own
 * position is never used. The stream buffer and the whole-file reader both go through ReadAt. The
 * buffer keeps only a reference to the open file, which must outlive it, and tracks its own
 * offset. Size is taken once at opening and bounds seeks and the start of reads.
 */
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
  // Both arguments are evaluated before fail runs, so its Close cannot overwrite errno first.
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
    // An interrupted read is retried before the error is stored. At the end of the file *error
    // stays untouched, so callers set it to 0 beforehand.
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && error != nullptr) *error = errno;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

TReadFileStreamBuf::int_type TReadFileStreamBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  // Advances past the window just consumed. Before the first read and after a seek the window is
  // empty, so start_ stays where it is.
  start_ += static_cast<uint64_t>(egptr() - eback());
  const size_t got = file_.ReadAt(start_, buffer_.data(), buffer_.size());
  setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
  return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

TReadFileStreamBuf::pos_type TReadFileStreamBuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                         std::ios_base::openmode which) {
  const auto here = static_cast<off_type>(start_) + (gptr() - eback());
  const off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? here
                                                                                  : static_cast<off_type>(file_.Size());
  return seekpos(pos_type(base + off), which);
}

TReadFileStreamBuf::pos_type TReadFileStreamBuf::seekpos(pos_type pos, std::ios_base::openmode which) {
  const auto target = static_cast<off_type>(pos);
  if ((which & std::ios_base::in) == 0 || target < 0 || static_cast<uint64_t>(target) > file_.Size())
    return pos_type(off_type(-1));
  // The empty window makes the next read call underflow, which fills the buffer from start_.
  // Seeking exactly to the size is allowed and then reads as end of file.
  start_ = static_cast<uint64_t>(target);
  setg(buffer_.data(), buffer_.data(), buffer_.data());
  return pos;
}

bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& out, std::string& error) {
  out.clear();
  TReadFile file;
  if (!file.Open(path)) {
    error = file.Error();
    return false;
  }
  // Checked before the resize, so an oversized file costs no memory.
  if (file.Size() > maxBytes) {
    error = "Cannot read file \"" + path + "\". It is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  out.resize(static_cast<size_t>(file.Size()));
  int err = 0;
  // A file that shrank after opening gives a short count with err still 0, hence the second
  // message.
  if (file.ReadAt(0, out.data(), out.size(), &err) != out.size()) {
    error = "Cannot read file \"" + path + "\". " + (err != 0 ? std::strerror(err) : "It ended early");
    out.clear();
    return false;
  }
  return true;
}

}  // namespace sv
