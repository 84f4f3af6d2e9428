#include "program/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/debug_out.h"
#include "common/user_dialogs.h"
#include "platform/folders.h"
#include "program/program_texts.h"

namespace sv {
namespace {

struct TStoreState {
  std::string refusal;  // set by a failed load: the file is not written over
  bool told = false;    // the user has been told why the settings are not saved
};

TStoreState& State() {
  static TStoreState state;
  return state;
}

void TellOnce(const std::string& reason) {
  DebugOut(reason);
  if (State().told) return;
  State().told = true;
  //% "Your settings are not saved while this is so; the file is left as it is."
  ShowInfoBox(reason + "\n" + qtTrId("SettingsStore.strNotSaved").toStdString(), true);
}

// The folder and its parents exist; the folder itself is closed to others. What stands where the
// folder belongs is looked at through a descriptor of its own before its mode changes: a file,
// a FIFO or a device there is an error and is left as it is.
bool PrivateFolder(const std::string& folder, std::string& reason) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  const bool ok = fd >= 0 && ::fchmod(fd, 0700) == 0;
  const int error = errno;
  if (fd >= 0) ::close(fd);
  if (!ok) {
    //% "The settings folder \"%1\" cannot be used: %2"
    reason = qtTrId("SettingsStore.strFolder")
                 .arg(QString::fromStdString(folder), QString::fromLocal8Bit(std::strerror(error)))
                 .toStdString();
  }
  return ok;
}

}  // namespace

TIniFile& ProgramSettings() {
  static TIniFile settings;
  return settings;
}

std::string SettingsFilePath() { return ConfigFolder() + "/Sonavell.ini"; }

const std::string& SettingsSaveRefusal() { return State().refusal; }

void ResetProgramSettingsState() { State() = TStoreState{}; }

bool LoadProgramSettings() {
  // A load starts the store afresh: what was refused or told before no longer counts.
  State() = TStoreState{};
  const std::string path = SettingsFilePath();
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
    ProgramSettings().Clear();
    return true;
  }
  if (ProgramSettings().LoadFromFile(path)) return true;
  //% "The settings file \"%1\" could not be read: %2"
  State().refusal = qtTrId("SettingsStore.strUnreadable")
                        .arg(QString::fromStdString(path), QString::fromStdString(ProgramSettings().LoadError()))
                        .toStdString();
  TellOnce(State().refusal);
  return false;
}

bool SaveProgramSettings() {
  const std::string path = SettingsFilePath();
  if (!State().refusal.empty()) {
    DebugOutFmt("The settings are not written over %s, which could not be read", path.c_str());
    return false;
  }
  std::string reason;
  if (!PrivateFolder(ConfigFolder(), reason)) {
    TellOnce(reason);
    return false;
  }
  // The atomic writer keeps the mode of the file it replaces: a new file starts as 0600.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const bool created = fd >= 0;
  if (created) ::close(fd);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::chmod(path.c_str(), 0600);
  std::string why;
  if (!ProgramSettings().SaveToFile(path, &why)) {
    if (created) ::unlink(path.c_str());
    // A full disk, for one: the old file stays whole, and the user learns why it is not updated.
    //% "Cannot write to file %s."
    TellOnce((FormatS(qtTrId("strCannotWriteFile"), QString::fromStdString(path)) + " " + QString::fromStdString(why)).toStdString());
    return false;
  }
  // A later failure is told again.
  State().told = false;
  return true;
}

}  // namespace sv
