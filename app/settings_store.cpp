#include "app/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/debug_out.h"
#include "platform/folders.h"

namespace sv {
namespace {

// The folder and its parents exist; the folder itself is closed to others.
bool PrivateFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (::chmod(folder.c_str(), 0700) != 0) {
    DebugOutFmt("Settings folder %s: %s", folder.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

TIniFile& ProgramSettings() {
  static TIniFile settings;
  return settings;
}

std::string SettingsFilePath() { return ConfigFolder() + "/Sonavell.ini"; }

bool LoadProgramSettings() {
  const std::string path = SettingsFilePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    ProgramSettings().Clear();
    return true;
  }
  return ProgramSettings().LoadFromFile(path);
}

bool SaveProgramSettings() {
  const std::string path = SettingsFilePath();
  if (!PrivateFolder(ConfigFolder())) return false;
  // The atomic writer keeps the mode of the file it replaces: a new file starts as 0600.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const bool created = fd >= 0;
  if (created) ::close(fd);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::chmod(path.c_str(), 0600);
  if (!ProgramSettings().SaveToFile(path)) {
    DebugOutFmt("Cannot write the settings to %s", path.c_str());
    if (created) ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace sv
