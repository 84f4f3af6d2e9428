#pragma once
// What the program asks about the machine: physical cores, the user's language, the computer
// information of the crash report, and the program's own threads.
#include <string>
#include <string_view>

namespace sv {

// Distinct (physical_package_id, core_id) pairs of <root>/cpu<N>/topology; -1 when none can be read.
int PhysicalCoreCount(const std::string& cpuRoot = "/sys/devices/system/cpu");

// UI language index (0 English, 1 Italian, 2 Spanish, 3 German, 4 French) of a Windows
// language id: 1031 German; 1034, 3082, 21514 Spanish; 1036, 2060, 4108 French;
// 1040, 2064 Italian; any other English.
int LanguageIndexOfLangId(int langId);
// The Windows language id of a POSIX locale name such as "de_DE.UTF-8" (language and territory;
// a language alone takes its main country; "C" and "POSIX" are US English). 0 for a language
// the program has no translation for.
int LangIdOfLocale(std::string_view locale);
// From the first set of LC_ALL, LC_MESSAGES and LANG.
int SystemLanguageIndex();

struct ComputerInfo {
  std::string HostName;
  std::string UserName;
  std::string OsName;         // PRETTY_NAME of os-release
  std::string KernelVersion;  // uname release
};
ComputerInfo GetComputerInfo();
// PRETTY_NAME of an os-release file; "Linux" when it has none.
std::string OsPrettyName(const std::string& osReleasePath);

// How many threads of this process bear the name (the system keeps 15 characters of a name).
int CountThreadsNamed(std::string_view name);

}  // namespace sv
