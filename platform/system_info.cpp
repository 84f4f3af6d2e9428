/*
 * Answers questions about the machine from sysfs, procfs, the environment and POSIX calls. The UI
 * language is found in steps: SystemLanguageIndex picks a locale variable, LangIdOfLocale turns it
 * into a Windows language id through kLanguages, and LanguageIndexOfLangId reduces that to an
 * index. Missing sources mostly show up as fallback values such as -1, 0 or "Linux".
 */
#include "platform/system_info.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <utility>

#include "common/number_text.h"

namespace sv {
namespace {

// A file that cannot be opened makes getline fail as well, so it gives nullopt just like an empty
// one.
std::optional<int32_t> ReadIntFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  return TryStrToInt(line);
}

struct Territory {
  const char* code;
  int sublanguage;
};
struct LanguageIds {
  const char* language;
  int primary;  // Windows primary language id
  int defaultSublanguage;
  std::array<Territory, 8> territories;  // unused slots have a null code
};

// Only the languages the program is translated into matter; their other countries map to ids
// that the language table does not list, as on the original platform.
const std::array<LanguageIds, 5> kLanguages = {{
    {"en", 0x09, 1, {{{"US", 1}, {"GB", 2}, {"AU", 3}, {"CA", 4}, {"NZ", 5}, {"IE", 6}, {"ZA", 7}, {"IN", 16}}}},
    {"it", 0x10, 1, {{{"IT", 1}, {"CH", 2}}}},
    {"es", 0x0A, 3, {{{"ES", 3}, {"MX", 2}, {"AR", 11}, {"CO", 9}, {"CL", 13}, {"US", 21}}}},
    {"de", 0x07, 1, {{{"DE", 1}, {"CH", 2}, {"AT", 3}, {"LU", 4}, {"LI", 5}}}},
    {"fr", 0x0C, 1, {{{"FR", 1}, {"BE", 2}, {"CA", 3}, {"CH", 4}, {"LU", 5}, {"MC", 6}}}},
}};

// The sublanguage sits above the low ten bits: German (0x07) with sublanguage 1 gives 1024 + 7 =
// 1031.
constexpr int MakeLangId(int primary, int sublanguage) { return (sublanguage << 10) | primary; }

std::string Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    const char quote = v.front();
    v = v.substr(1, v.size() - 2);
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
      // Within double quotes a backslash is dropped and the character after it kept; single quotes
      // leave backslashes alone, and so does a backslash at the very end.
      if (quote == '"' && v[i] == '\\' && i + 1 < v.size()) ++i;
      out += v[i];
    }
    return out;
  }
  return std::string(v);
}

}  // namespace

int PhysicalCoreCount(const std::string& cpuRoot) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(cpuRoot, ec);
  if (ec) return -1;
  std::set<std::pair<int32_t, int32_t>> cores;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    // Needs at least one digit after "cpu" and nothing but digits, which shuts out neighbours such
    // as cpufreq.
    if (name.size() < 4 || name.compare(0, 3, "cpu") != 0 ||
        name.find_first_not_of("0123456789", 3) != std::string::npos)
      continue;
    // Offline processors have no topology; they are not counted.
    const auto package = ReadIntFile(entry.path() / "topology" / "physical_package_id");
    const auto core = ReadIntFile(entry.path() / "topology" / "core_id");
    // Hardware threads of one core share the pair, so the set counts them once; core_id alone
    // would merge cores of different packages.
    if (package && core) cores.emplace(*package, *core);
  }
  return cores.empty() ? -1 : static_cast<int>(cores.size());
}

int LanguageIndexOfLangId(int langId) {
  switch (langId) {
    case 1031: return 3;
    // 3082 is (3 << 10) | 0x0A, from es_ES, and 21514 is (21 << 10) | 0x0A, from es_US. es_MX
    // gives 2058, which is not listed and so ends as English.
    case 1034: case 3082: case 21514: return 2;
    case 1036: case 2060: case 4108: return 4;
    case 1040: case 2064: return 1;
    default: return 0;
  }
}

int LangIdOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const size_t cut = locale.find_first_of(".@");
  const std::string_view base = locale.substr(0, cut);
  if (base.empty() || base == "C" || base == "POSIX") return MakeLangId(0x09, 1);
  const size_t bar = base.find('_');
  const std::string_view language = base.substr(0, bar);
  const std::string_view territory = bar == std::string_view::npos ? std::string_view() : base.substr(bar + 1);
  for (const LanguageIds& l : kLanguages) {
    if (language != l.language) continue;
    if (territory.empty()) return MakeLangId(l.primary, l.defaultSublanguage);
    for (const Territory& t : l.territories)
      if (t.code != nullptr && territory == t.code) return MakeLangId(l.primary, t.sublanguage);
    // Sublanguage 0: "de_XX" gives a plain 7, which LanguageIndexOfLangId maps to English.
    return l.primary;  // the language without a known country
  }
  return 0;
}

int SystemLanguageIndex() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    // The first variable that is not empty decides, even when its language is unknown; later ones
    // are not tried.
    if (v != nullptr && *v != '\0') return LanguageIndexOfLangId(LangIdOfLocale(v));
  }
  return 0;
}

std::string OsPrettyName(const std::string& osReleasePath) {
  std::ifstream in(osReleasePath);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      // 12 is the length of "PRETTY_NAME=". An empty value does not end the search.
      std::string name = Unquote(std::string_view(line).substr(12));
      if (!name.empty()) return name;
    }
  return "Linux";
}

ComputerInfo GetComputerInfo() {
  ComputerInfo info;
  // One byte less than the array is offered below, so a truncated name still ends in a zero.
  std::array<char, 256> host{};
  if (::gethostname(host.data(), host.size() - 1) == 0) info.HostName = host.data();
  passwd pw{};
  passwd* found = nullptr;
  std::array<char, 4096> buffer{};
  // A return of 0 with a null result means that no such user exists, hence both checks. pw_name
  // points into buffer and is copied while that is alive.
  if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr)
    info.UserName = found->pw_name;
  else if (const char* user = std::getenv("USER"))
    info.UserName = user;
  const bool etc = std::filesystem::exists("/etc/os-release");
  info.OsName = OsPrettyName(etc ? "/etc/os-release" : "/usr/lib/os-release");
  utsname u{};
  if (::uname(&u) == 0) info.KernelVersion = u.release;
  return info;
}

int CountThreadsNamed(std::string_view name) {
  int count = 0;
  std::error_code ec;
  // A thread that ends meanwhile leaves its folder or its name unreadable: it does not count.
  for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) {
    std::ifstream in(it->path() / "comm");
    std::string comm;
    // The comparison is exact, so a name longer than the 15 characters the system keeps matches no
    // thread.
    count += std::getline(in, comm) && comm == name;
  }
  return count;
}

}  // namespace sv
