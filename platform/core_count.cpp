/*
 * Counts physical cores by collecting the package and core numbers of the CPU folders in sysfs
 * into a set, so hardware threads that share a core count once.
 */
#include "platform/core_count.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

namespace sv {

namespace {

namespace fs = std::filesystem;

// Accepts cpu0 or cpu12 but not cpufreq, cpuidle or a bare cpu.
bool IsCpuFolderName(const std::string& name) {
  return name.size() > 3 && name.compare(0, 3, "cpu") == 0 &&
         std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// One decimal number on the first line of a sysfs file.
bool ReadNumber(const fs::path& file, long& value) {
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line)) return false;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  // Text after the digits is ignored; a line that does not start with a number fails.
  return ec == std::errc() && end != line.data();
}

}  // namespace

int PhysicalCoreCount(const std::string& sysRoot) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(sysRoot) / "devices/system/cpu", ec);
  if (ec) return -1;
  // Core numbers can repeat in each package, so (0, 0) and (1, 0) are two cores.
  std::set<std::pair<long, long>> cores;
  for (const fs::directory_entry& entry : it) {
    if (!IsCpuFolderName(entry.path().filename().string())) continue;
    long package = 0, core = 0;
    if (ReadNumber(entry.path() / "topology/physical_package_id", package) &&
        ReadNumber(entry.path() / "topology/core_id", core))
      cores.emplace(package, core);
  }
  return cores.empty() ? -1 : static_cast<int>(cores.size());
}

}  // namespace sv
