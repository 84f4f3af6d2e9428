/*
 * Works out the settings, data, cache, documents and plug-in folders from the environment, with
 * fallbacks mostly under the home folder. InstallDataFolder creates the data folder it is given
 * and links shipped items into it. DefaultDataPath picks the user data folder only if it already
 * exists, so its answer can change once that folder is made.
 */
#include "platform/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/debug_out.h"
#include "common/read_file.h"

namespace sv {
namespace fs = std::filesystem;
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

std::string Home() {
  std::string home = Env("HOME");
  return home.empty() ? std::string("/tmp") : home;
}

std::string WithSeparator(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string XdgHome(const char* kind) {
  const std::string value = Env((std::string("XDG_") + kind + "_HOME").c_str());
  // The base-directory rules ignore relative values.
  if (!value.empty() && value.front() == '/') return value;
  const std::string k(kind);
  if (k == "DATA") return Home() + "/.local/share";
  if (k == "CACHE") return Home() + "/.cache";
  // Any kind other than DATA or CACHE ends up here.
  return Home() + "/.config";
}

std::string ProgramFolder() {
  std::error_code ec;
  // The link names the running executable wherever it was started from; if it can't be read, the
  // current folder stands in.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

std::string ConfigFolder() { return XdgHome("CONFIG") + "/Sonavell"; }

std::string DocumentsFolder() {
  // user-dirs.dirs holds lines like XDG_DOCUMENTS_DIR="$HOME/Documents"; read only as a regular
  // file of sane size, so that nothing put in its place can hold up the start.
  std::string text, error;
  ReadRegularFile(XdgHome("CONFIG") + "/user-dirs.dirs", 1 << 20, text, error);
  std::istringstream in(text);
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  while (std::getline(in, line)) {
    // The key itself ends in a quote, so a line holding just the key would pass the last test; the
    // length test stops it before the subtraction below wraps.
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // With a home of /home/me, $HOME/Documents becomes /home/me/Documents.
    if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return Home();
}

std::string UserDataFolder() { return XdgHome("DATA") + "/Sonavell64"; }

std::string DefaultDataPath() {
  const std::string data = UserDataFolder();
  std::error_code ec;
  if (fs::is_directory(data, ec)) return WithSeparator(data);
  return WithSeparator(ProgramFolder());
}

bool InstallDataFolder(const std::string& dataFolder, const std::string& programFolder,
                       const std::vector<std::string>& shipped) {
  std::error_code ec;
  fs::create_directories(dataFolder, ec);
  // The folder's presence decides, not the result of creating it, so an existing folder is fine.
  if (!fs::is_directory(dataFolder, ec)) {
    DebugOutFmt("The data folder %s cannot be made: %s", dataFolder.c_str(), ec.message().c_str());
    return false;
  }
  for (const std::string& name : shipped) {
    const fs::path source = fs::path(programFolder) / name;
    const fs::path target = fs::path(dataFolder) / name;
    // exists follows links: a working link or a user's own file is kept, while a dangling link
    // counts as absent and goes on to be replaced.
    if (!fs::exists(source, ec) || fs::exists(target, ec)) continue;
    // Only a dangling link is in the way: the program folder it pointed into has moved.
    if (fs::is_symlink(fs::symlink_status(target, ec))) fs::remove(target, ec);
    // Made absolute because a relative link would be resolved from the data folder. A failure is
    // logged and the remaining names are still tried.
    fs::create_symlink(fs::absolute(source, ec), target, ec);
    if (ec) DebugOutFmt("%s is not linked into the data folder: %s", name.c_str(), ec.message().c_str());
  }
  return true;
}

std::string DefaultAppPath() { return WithSeparator(XdgHome("CACHE") + "/Phonaris"); }

std::string VSTPluginsPath(const std::string& systemFolder) {
  const std::string list = Env("VST_PATH");
  // Without a colon the whole list is the first entry; a list that starts with a colon has an
  // empty one and falls through to the folders below.
  if (const std::string first = list.substr(0, list.find(':')); !first.empty()) return first;
  std::error_code ec;
  for (const std::string& folder : {Home() + "/.vst", systemFolder})
    if (fs::is_directory(folder, ec)) return folder;
  return {};
}

}  // namespace sv
