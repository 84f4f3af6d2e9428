#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/debug_out.h"
#include "common/user_dialogs.h"

namespace sv {
namespace {

// A folder that only we can write to: not a link, ours, no group or other rights.
bool IsPrivateFolder(const std::string& folder) {
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

// What stands at the path instead of a plain file (or nothing, for a plain file or none).
SingleInstanceMarker::TInPlace InPlaceOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return SingleInstanceMarker::TInPlace::Nothing;
  if (S_ISLNK(st.st_mode)) return SingleInstanceMarker::TInPlace::Link;
  return S_ISDIR(st.st_mode) ? SingleInstanceMarker::TInPlace::Folder : SingleInstanceMarker::TInPlace::OtherKind;
}

constexpr const char* kInPlaceTexts[] = {"", "is a link, not a file", "is a folder, not a file", "is not a plain file"};

bool SameFile(int fd, const std::string& path) {
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

constexpr LanguageTexts kAlreadyRunning = {
    "Program is already running. This instance will exit",
    "Il programma è già in esecuzione. Questa istanza uscirà",
    "El programa ya se está ejecutando. Esta instancia saldrá",
    "Programm läuft bereits, diese Instanz wird beendet",
    "Le programme est déjà en cours d’exécution. Cette instance sortira",
};

}  // namespace

std::string SingleInstanceMarker::RuntimeFolder(std::string* why) {
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && xdg[0] == '/') {
    struct stat st {};
    if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) return xdg;
  }
  const std::string folder = "/tmp/sonavell-" + std::to_string(::geteuid());
  std::string reason;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    reason = "the folder " + folder + " cannot be created (" + std::strerror(errno) + ")";
  else if (!IsPrivateFolder(folder))
    reason = folder + " is not a private folder of this user";
  if (reason.empty()) return folder;
  DebugOut(reason);
  if (why != nullptr) *why = reason;
  return {};
}

SingleInstanceMarker::SingleInstanceMarker(std::string folder) {
  if (folder.empty()) folder = RuntimeFolder(&problem_);
  if (!folder.empty()) path_ = folder + "/" + kFileName;
}

SingleInstanceMarker::~SingleInstanceMarker() { Release(); }

bool SingleInstanceMarker::Acquire() {
  if (fd_ >= 0) return true;
  if (path_.empty()) return false;
  problem_.clear();
  inPlace_ = TInPlace::Nothing;
  const auto cannot = [this](const char* what, int err) {
    // Said as what stands there: the open's error for a link would be "too many levels of links".
    inPlace_ = InPlaceOf(path_);
    problem_ = "the lock file \"" + path_ + "\" " +
               (inPlace_ != TInPlace::Nothing ? std::string(kInPlaceTexts[static_cast<int>(inPlace_)])
                                              : "cannot be " + std::string(what) + " (" + std::strerror(err) + ")");
    DebugOut(problem_);
    return false;
  };
  // The holder removes the file when it releases; a file locked after that removal is no longer
  // the marker, so the lock is taken again on the file that the path names now.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // A link or a folder in its place is no lock file: O_NOFOLLOW and O_RDWR refuse both.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return cannot("opened", errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      return err == EWOULDBLOCK ? false : cannot("locked", err);
    }
    if (SameFile(fd, path_)) {
      // The process id is for people looking at the folder; the lock is what counts.
      const std::string pid = std::to_string(::getpid()) + "\n";
      if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) < 0) {
        DebugOutFmt("Cannot write %s", path_.c_str());
      }
      fd_ = fd;
      return true;
    }
    ::close(fd);
  }
  problem_ = "the lock file \"" + path_ + "\" keeps being replaced";
  DebugOut(problem_);
  return false;
}

bool SingleInstanceMarker::HeldByOther() const {
  if (path_.empty()) return false;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  bool held = false;
  if (fd_ < 0 || !SameFile(fd_, path_)) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::flock(fd, LOCK_UN);
    else
      held = errno == EWOULDBLOCK;
  }
  ::close(fd);
  return held;
}

void SingleInstanceMarker::Release() {
  if (fd_ < 0) return;
  // Unlink while still holding the lock, and only the file we hold.
  if (SameFile(fd_, path_)) ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

SingleInstanceMarker& ProgramInstanceMarker() {
  static SingleInstanceMarker marker;
  return marker;
}

bool IsAlreadyRunning(SingleInstanceMarker& marker) {
  // A holder that exits between the two looks leaves the marker free: try again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (marker.Acquire() || !marker.Problem().empty()) return false;
    if (marker.HeldByOther()) {
      ShowInfoBox(TextForLanguage(kAlreadyRunning), false);
      return true;
    }
  }
  marker.problem_ = "the lock file \"" + marker.path_ + "\" is taken and given up again by other starts";
  return false;
}

bool IsAlreadyRunning() { return IsAlreadyRunning(ProgramInstanceMarker()); }

}  // namespace sv
