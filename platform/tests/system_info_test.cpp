/*
 * Checks the host queries of the platform layer: physical cores, system language, OS name and
 * computer info. The file readers are pointed at temporary directories and the language test sets
 * the locale variables itself, so most expected values do not depend on the machine. Language
 * detection is tested in steps, from locale name to Windows id to index, and then end to end
 * through the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/testsupport/test_support.h"
#include "platform/system_info.h"

namespace sv {
namespace fs = std::filesystem;

TEST(SystemInfo, PhysicalCoresAreDistinctPackageCorePairs) {
  test::TempDir root;
  // Writes the two topology files of one entry, in the layout of the Linux sysfs cpu tree.
  const auto cpu = [&](const std::string& name, const char* package, const char* core) {
    fs::create_directories(root / name / "topology");
    test::WriteWholeFile(root / name / "topology" / "physical_package_id", package);
    test::WriteWholeFile(root / name / "topology" / "core_id", core);
  };
  // An empty root gives -1, not a count of 0.
  EXPECT_EQ(PhysicalCoreCount(root.Path().string()), -1);
  cpu("cpu0", "0\n", "0\n");
  cpu("cpu1", "0\n", "0\n");  // the second thread of core 0
  cpu("cpu2", "0\n", "1\n");
  cpu("cpu3", "1\n", "0\n");  // same core id on another package
  cpu("cpufreq", "5", "5");   // not a processor
  cpu("cpu9", "x", "0");      // unreadable topology
  fs::create_directory(root / "cpu4");  // offline: no topology
  // The pairs left are (0,0), (0,1) and (1,0), so 3; cpu0 and cpu1 share one.
  EXPECT_EQ(PhysicalCoreCount(root.Path().string()), 3);
  EXPECT_EQ(PhysicalCoreCount((root / "missing").string()), -1);
  if (fs::exists("/sys/devices/system/cpu/cpu0/topology/core_id")) {
    EXPECT_GT(PhysicalCoreCount(), 0);
  }
}

TEST(SystemInfo, LanguageIndexOfWindowsIds) {
  // The primary language alone does not decide the index: 3084 is 0x0C0C and shares 0x0C with
  // 1036, yet gives 0.
  const std::pair<int, int> cases[] = {
      {1031, 3}, {1034, 2}, {3082, 2}, {21514, 2}, {1036, 4}, {2060, 4}, {4108, 4},
      {1040, 1}, {2064, 1}, {1033, 0}, {3079, 0}, {3084, 0}, {0, 0},
  };
  for (const auto& [id, index] : cases) EXPECT_EQ(LanguageIndexOfLangId(id), index) << id;
}

TEST(SystemInfo, LocaleNamesMapToWindowsIds) {
  // Codeset and modifier are ignored; de_BE yields the bare primary id 0x07.
  const std::pair<const char*, int> cases[] = {
      {"de_DE.UTF-8", 1031}, {"de_AT.UTF-8", 3079}, {"de", 1031}, {"es_ES.UTF-8", 3082},
      {"es_US", 21514},      {"es_MX.utf8", 2058},  {"fr_BE@euro", 2060}, {"fr_CH.UTF-8", 4108},
      {"fr_CA", 3084},       {"it_IT", 1040},       {"it_CH.utf8", 2064}, {"en_GB.UTF-8", 2057},
      {"C", 1033},           {"C.UTF-8", 1033},     {"POSIX", 1033},      {"nl_NL.UTF-8", 0},
      {"de_BE.UTF-8", 0x07},
  };
  for (const auto& [locale, id] : cases) EXPECT_EQ(LangIdOfLocale(locale), id) << locale;
}

TEST(SystemInfo, SystemLanguageTakesTheFirstSetLocaleVariable) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // The optional keeps a variable that was unset apart from one set to an empty value, so both can
  // be restored.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    saved.emplace_back(n, v != nullptr ? std::optional<std::string>(v) : std::nullopt);
  }
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "es_ES.UTF-8", 1);
  ::setenv("LANG", "de_DE.UTF-8", 1);
  // The empty LC_ALL counts as not set, so LC_MESSAGES decides: es_ES is 3082, index 2.
  EXPECT_EQ(SystemLanguageIndex(), 2);
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(SystemLanguageIndex(), 3);
  ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(SystemLanguageIndex(), 4);
  // The checks above are non-fatal, so this restore is reached even when one fails.
  for (const auto& [n, v] : saved) v ? ::setenv(n, v->c_str(), 1) : ::unsetenv(n);
}

TEST(SystemInfo, OsPrettyNameAndComputerInfo) {
  test::TempDir dir;
  test::WriteWholeFile(dir / "os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian \\\"12\\\" (bookworm)\"\n");
  EXPECT_EQ(OsPrettyName((dir / "os-release").string()), "Debian \"12\" (bookworm)");
  test::WriteWholeFile(dir / "plain", "PRETTY_NAME=Plain\n");
  EXPECT_EQ(OsPrettyName((dir / "plain").string()), "Plain");
  test::WriteWholeFile(dir / "none", "NAME=x\n");
  EXPECT_EQ(OsPrettyName((dir / "none").string()), "Linux");
  EXPECT_EQ(OsPrettyName((dir / "missing").string()), "Linux");

  const ComputerInfo info = GetComputerInfo();
  EXPECT_FALSE(info.HostName.empty());
  EXPECT_FALSE(info.KernelVersion.empty());
  EXPECT_FALSE(info.OsName.empty());
}

}  // namespace sv
