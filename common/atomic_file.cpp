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

std::string FolderOf(const std::string& path) {
  const auto folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace

void InjectRenameFailureForTesting(bool fail) { g_failNextRename = fail; }

AtomicFileWriter::AtomicFileWriter(std::string target, std::string backupPath)
    : target_(std::move(target)), backup_(std::move(backupPath)) {}

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

bool AtomicFileWriter::Open() {
  Abort();
  std::string pattern = FolderOf(target_) + "/." +
                        std::filesystem::path(target_).filename().string() + ".XXXXXX";
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0) {
    DebugOutFmt("Cannot create a temporary file beside %s: %s", target_.c_str(), std::strerror(errno));
    return false;
  }
  temp_ = pattern;
  position_ = 0;
  failed_ = false;
  return true;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      DebugOutFmt("Write to %s failed: %s", temp_.c_str(), std::strerror(errno));
      failed_ = true;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
    position_ += static_cast<uint64_t>(n);
  }
  return true;
}

bool AtomicFileWriter::Seek(uint64_t offset) {
  if (fd_ < 0 || failed_) return false;
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    failed_ = true;
    return false;
  }
  position_ = offset;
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
  if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
    fd_ = -1;
    DebugOutFmt("Cannot complete %s: %s", temp_.c_str(), std::strerror(errno));
    Abort();
    return false;
  }
  fd_ = -1;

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
    DebugOutFmt("Cannot rename %s over %s: %s", temp_.c_str(), target_.c_str(),
                injected ? "injected failure" : std::strerror(errno));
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

bool WriteFileAtomically(const std::string& target, std::string_view bytes) {
  AtomicFileWriter w(target);
  return w.Open() && w.Write(bytes) && w.Commit();
}

}  // namespace sv
