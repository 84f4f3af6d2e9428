#include "platform/recycle.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "common/debug_out.h"
#include "platform/folders.h"

namespace sv {
namespace fs = std::filesystem;
namespace {

// A folder of ours that is no link, created (0700) when missing.
bool EnsureOwnFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

bool EnsureTrash(const std::string& trash) {
  return EnsureOwnFolder(trash) && EnsureOwnFolder(trash + "/files") && EnsureOwnFolder(trash + "/info");
}

std::optional<dev_t> DeviceOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_dev;
}

// The mount point of the folder: the highest ancestor on the same device.
std::string TopDirOf(fs::path folder, dev_t device) {
  while (folder.has_parent_path() && folder.parent_path() != folder) {
    const auto up = DeviceOf(folder.parent_path().string());
    if (!up || *up != device) break;
    folder = folder.parent_path();
  }
  return folder.string();
}

// The trash of another device, and the prefix that its info Paths are relative to.
struct Trash {
  std::string folder;
  std::string topDir;  // empty for the home trash (absolute Paths)
};

std::optional<Trash> TopDirTrash(const std::string& topDir) {
  const std::string uid = std::to_string(::geteuid());
  const std::string shared = (fs::path(topDir) / ".Trash").string();
  struct stat st {};
  if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0) {
    const std::string mine = shared + "/" + uid;
    if (EnsureTrash(mine)) return Trash{mine, topDir};
  }
  const std::string own = (fs::path(topDir) / (".Trash-" + uid)).string();
  if (EnsureTrash(own)) return Trash{own, topDir};
  return std::nullopt;
}

std::string DeletionDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
  return buf;
}

// "name (2).ext" for the second file of that name.
std::string NumberedName(const std::string& name, int n) {
  if (n == 1) return name;
  const size_t dot = name.rfind('.');
  const bool hasExt = dot != std::string::npos && dot > 0;
  const std::string stem = hasExt ? name.substr(0, dot) : name;
  return stem + " (" + std::to_string(n) + ")" + (hasExt ? name.substr(dot) : std::string());
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool MoveInto(const Trash& trash, const fs::path& file) {
  const std::string name = file.filename().string();
  const std::string shown = trash.topDir.empty() ? file.string() : file.lexically_relative(trash.topDir).string();
  const std::string info = "[Trash Info]\nPath=" + TrashPathEncode(shown) + "\nDeletionDate=" + DeletionDate() + "\n";
  for (int n = 1; n <= 10000; ++n) {
    const std::string entry = NumberedName(name, n);
    const std::string infoPath = trash.folder + "/info/" + entry + ".trashinfo";
    const std::string target = trash.folder + "/files/" + entry;
    // The info file, created exclusively, reserves the name.
    const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      DebugOutFmt("Cannot create %s: %s", infoPath.c_str(), std::strerror(errno));
      return false;
    }
    const bool written = WriteAll(fd, info);
    ::close(fd);
    if (!written) {
      ::unlink(infoPath.c_str());
      return false;
    }
    // Never over a file that holds the name without an info file.
    int moved = ::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) {  // a file system without that flag
      struct stat st {};
      if (::lstat(target.c_str(), &st) == 0) {
        errno = EEXIST;
      } else {
        moved = ::rename(file.c_str(), target.c_str());
      }
    }
    if (moved != 0) {
      const int err = errno;
      ::unlink(infoPath.c_str());
      if (err == EEXIST) continue;
      DebugOutFmt("Cannot move %s to the trash: %s", file.c_str(), std::strerror(err));
      return false;
    }
    return true;
  }
  DebugOutFmt("No free name in %s for %s", trash.folder.c_str(), name.c_str());
  return false;
}

}  // namespace

std::string TrashPathEncode(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : path) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool RecycleFileTo(const std::string& fileName, const std::string& homeTrash) {
  struct stat st {};
  if (fileName.empty() || ::lstat(fileName.c_str(), &st) != 0) return false;
  // The folder is resolved, the file itself is not: a link goes to the trash as a link.
  std::error_code ec;
  const fs::path given = fs::absolute(fileName, ec);
  if (ec || !given.has_filename()) return false;
  const fs::path folder = fs::weakly_canonical(given.parent_path(), ec);
  if (ec) return false;
  const fs::path file = folder / given.filename();

  // The home trash serves every file on its device; when it cannot be made, such a file stays.
  std::filesystem::create_directories(fs::path(homeTrash).parent_path(), ec);
  const bool homeReady = EnsureTrash(homeTrash);
  if (DeviceOf(homeReady ? homeTrash : fs::path(homeTrash).parent_path().string()) ==
      std::optional<dev_t>(st.st_dev)) {
    if (homeReady) return MoveInto(Trash{homeTrash, {}}, file);
    DebugOutFmt("Cannot use the trash folder %s", homeTrash.c_str());
    return false;
  }
  const std::optional<Trash> other = TopDirTrash(TopDirOf(folder, st.st_dev));
  if (!other) {
    DebugOutFmt("No trash can be used for %s", file.c_str());
    return false;
  }
  return MoveInto(*other, file);
}

bool RecycleFile(const std::string& fileName) { return RecycleFileTo(fileName, XdgHome("DATA") + "/Trash"); }

}  // namespace sv
