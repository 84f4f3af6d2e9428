/*
 * Holds float samples on disk between rendering and conversion. Append passes them through a write
 * buffer to a temporary file, Rewind flushes that buffer and resets the read state, and Read then
 * returns the floats in order through a read-ahead buffer. The streams' files share one folder,
 * made on first use and removed at normal process exit. The first error of either direction stays
 * in reason_, after which Append and Rewind return false.
 */
#include "synth/output/raw_out_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "common/atomic_file.h"
#include "common/debug_out.h"

namespace sv {
namespace {

struct PrivateFolder {
  std::string path;
  std::string failure;  // why none could be made
  ~PrivateFolder() {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// Tried once per process: a failure is kept as well, so later callers get the same reason without
// a retry.
PrivateFolder& TheFolder() {
  static PrivateFolder folder;
  static std::once_flag once;
  std::call_once(once, [] {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime != nullptr && runtime[0] == '/' ? runtime : "";
    if (base.empty()) {
      // $TMPDIR naming a file or nothing is the user's setting to mend, not a reason to abort.
      std::error_code ec;
      base = std::filesystem::temp_directory_path(ec).string();
      if (ec) {
        const char* tmpdir = std::getenv("TMPDIR");
        folder.failure = "no private temporary folder could be made in " +
                         std::string(tmpdir != nullptr ? tmpdir : "/tmp") + ": " + ec.message();
        DebugOut(folder.failure);
        return;
      }
    }
    std::string pattern = base + "/sonavell-render-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern is a real path only after success.
    if (::mkdtemp(pattern.data()) != nullptr) {
      folder.path = pattern;
    } else {
      folder.failure = "no private temporary folder could be made in " + base + ": " + std::strerror(errno);
      DebugOut(folder.failure);
    }
  });
  return folder;
}

}  // namespace

std::string PrivateTempFolder() { return TheFolder().path; }

std::unique_ptr<TRawOutStream> TRawOutStream::Create(std::string& reason) {
  const std::string folder = PrivateTempFolder();
  if (folder.empty()) {
    reason = TheFolder().failure;
    return nullptr;
  }
  std::string pattern = folder + "/raw-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    reason = folder + ": " + std::strerror(errno);
    DebugOut("Cannot create a temporary render file in " + reason);
    return nullptr;
  }
  return std::unique_ptr<TRawOutStream>(new TRawOutStream(fd, pattern));
}

TRawOutStream::~TRawOutStream() {
  ::close(fd_);
  ::unlink(path_.c_str());
}

bool TRawOutStream::Fail(int err) {
  if (reason_.empty()) {
    reason_ = path_ + ": " + std::strerror(err);
    DebugOut("Temporary render file " + reason_);
  }
  return false;
}

bool TRawOutStream::WriteOut(const char* data, size_t size) {
  int err = 0;
  return WriteFully(fd_, data, size, err) || Fail(err);
}

bool TRawOutStream::Flush() {
  return buffer_.Flush(WriteToFile());
}

bool TRawOutStream::Append(const float* values, size_t count) {
  // After a failed write, further blocks would land at the wrong offsets.
  if (Failed()) return false;
  size_ += count * sizeof(float);
  return buffer_.Add(values, count * sizeof(float), WriteToFile());
}

// The flush is needed because reads go to the file itself and would miss bytes still waiting in
// buffer_.
bool TRawOutStream::Rewind() {
  readPos_ = 0;
  readAt_ = 0;
  readBuffer_.clear();
  return Flush() && !Failed();
}

bool TRawOutStream::FillReadBuffer() {
  readBuffer_.resize(TWriteStretch::kBytes);
  size_t got = 0;
  // pread may return less than asked, so it repeats until the buffer is full, the file ends or an
  // error occurs; bytes read before an error are still served.
  while (got < readBuffer_.size()) {
    const ssize_t n = ::pread(fd_, readBuffer_.data() + got, readBuffer_.size() - got, static_cast<off_t>(readPos_ + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  readBuffer_.resize(got);
  readPos_ += got;
  readAt_ = 0;
  return got > 0;
}

// A request may span refills: 2048 floats are 8192 bytes, so with 4096 left in the buffer those
// are copied first, then 4096 from the next stretch. A short count means end or error; Failed()
// tells which.
size_t TRawOutStream::Read(float* values, size_t count) {
  auto* out = reinterpret_cast<char*>(values);
  size_t done = 0;
  const size_t want = count * sizeof(float);
  while (done < want) {
    if (readAt_ == readBuffer_.size() && !FillReadBuffer()) break;
    const size_t n = std::min(want - done, readBuffer_.size() - readAt_);
    std::memcpy(out + done, readBuffer_.data() + readAt_, n);
    readAt_ += n;
    done += n;
  }
  return done / sizeof(float);
}

}  // namespace sv
