#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/debug_out.h"

namespace sv {
namespace {

std::atomic<bool> g_failNextRename{false};
std::atomic<int> g_writeFailure{0};
std::atomic<int64_t> g_bytesBeforeFailure{0};

std::string FolderOf(const std::string& path) {
  const auto folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace

void InjectRenameFailureForTesting(bool fail) { g_failNextRename = fail; }

void InjectWriteFailureForTesting(int err, uint64_t afterBytes) {
  g_bytesBeforeFailure = static_cast<int64_t>(afterBytes);
  g_writeFailure = err;
}

bool WriteFully(int fd, const void* data, size_t size, int& err) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    size_t chunk = size;
    if (const int injected = g_writeFailure.load(); injected != 0) {
      const int64_t left = g_bytesBeforeFailure.fetch_sub(static_cast<int64_t>(size));
      if (left <= 0) {
        err = injected;
        return false;
      }
      chunk = std::min<size_t>(size, static_cast<size_t>(left));
    }
    const ssize_t n = ::write(fd, p, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

AtomicFileWriter::AtomicFileWriter(std::string target, std::string backupPath)
    : target_(std::move(target)), backup_(std::move(backupPath)) {}

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

bool AtomicFileWriter::Fail(int err, const char* what) {
  if (!failed_) {
    failed_ = true;
    errno_ = err;
    reason_ = std::strerror(err);
    error_ = target_ + ": " + reason_;
    DebugOutFmt("%s %s failed: %s", what, temp_.empty() ? target_.c_str() : temp_.c_str(), std::strerror(err));
  }
  return false;
}

bool AtomicFileWriter::Open() {
  Abort();
  failed_ = false;
  errno_ = 0;
  error_.clear();
  reason_.clear();
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    failed_ = true;
    errno_ = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
    reason_ = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
    error_ = target_ + ": " + reason_;
    DebugOut("Cannot write " + error_);
    return false;
  }
  // A hidden name beside the target that keeps its extension (libraries that write the file
  // themselves judge it by its name).
  const std::filesystem::path name = std::filesystem::path(target_).filename();
  const std::string ext = name.extension().string();
  std::string pattern = FolderOf(target_) + "/." + name.stem().string() + ".XXXXXX" + ext;
  fd_ = ::mkstemps(pattern.data(), static_cast<int>(ext.size()));
  if (fd_ < 0) return Fail(errno, "Creating a temporary file beside");
  temp_ = pattern;
  position_ = 0;
  unsynced_ = 0;
  return true;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  int err = 0;
  if (!WriteFully(fd_, data, size, err)) return Fail(err, "Writing");
  position_ += size;
  // A large file is handed to the disk as it grows (without waiting), so that the sync of Commit
  // finds little left to write.
  unsynced_ += size;
  if (unsynced_ >= kWriteBehindBytes) {
    ::sync_file_range(fd_, static_cast<off_t>(position_ - unsynced_), static_cast<off_t>(unsynced_), SYNC_FILE_RANGE_WRITE);
    unsynced_ = 0;
  }
  return true;
}

bool AtomicFileWriter::Seek(uint64_t offset) {
  if (fd_ < 0 || failed_) return false;
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return Fail(errno, "Seeking in");
  position_ = offset;
  unsynced_ = 0;  // what was written before is handed on by Commit's sync
  return true;
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0 || failed_) {
    Abort();
    return false;
  }
  // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask. Set by
  // path: a writer that wrote the temporary file through a path of its own may have replaced it.
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    ::chmod(temp_.c_str(), st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp_.c_str(), 0666 & ~mask);
  }
  // A full disk may show only here, when delayed writes reach it.
  const bool synced = ::fsync(fd_) == 0;
  const int syncError = errno;
  const bool closed = ::close(fd_) == 0;
  const int closeError = errno;
  fd_ = -1;
  if (!synced || !closed) {
    Fail(!synced ? syncError : closeError, "Completing");
    Abort();
    return false;
  }

  bool backedUp = false;
  if (!backup_.empty() && std::filesystem::exists(target_)) {
    std::error_code ec;
    std::filesystem::remove(backup_, ec);
    // A hard link keeps the old file in place under both names until the rename succeeded.
    if (::link(target_.c_str(), backup_.c_str()) == 0) {
      backedUp = true;
    } else {
      std::filesystem::copy_file(target_, backup_, std::filesystem::copy_options::overwrite_existing, ec);
      backedUp = !ec;
    }
  }
  const bool injected = g_failNextRename.exchange(false);
  if (injected || ::rename(temp_.c_str(), target_.c_str()) != 0) {
    Fail(injected ? EIO : errno, "Renaming over the target");
    if (backedUp && !std::filesystem::exists(target_)) ::rename(backup_.c_str(), target_.c_str());
    Abort();
    return false;
  }
  temp_.clear();
  return true;
}

void AtomicFileWriter::Abort() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

bool WriteFileAtomically(const std::string& target, std::string_view bytes, std::string* reason) {
  AtomicFileWriter w(target);
  if (w.Open() && w.Write(bytes) && w.Commit()) return true;
  if (reason) *reason = w.Reason();
  return false;
}

}  // namespace sv
