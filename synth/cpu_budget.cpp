/*
 * Estimates how many processors the render can have and how many threads pay off for a hand-out.
 * UsableProcessorCount joins the affinity mask and the cgroup quota into a fixed bound. Sample
 * gives the changing figure, comparing CPU and idle time with the readings its previous call left
 * behind. The chooser works apart from both: AddRun sums what a hand-out would cost at each thread
 * count, and Choose takes the cheapest count within its cap, then halves the sums.
 */
#include "synth/cpu_budget.h"

#include <fcntl.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sv {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ceil(quota / period) of one cgroup folder, 0 when it sets none.
int FolderLimit(const std::string& folder, bool v2) {
  long long quota = -1, period = 0;
  if (v2) {
    std::istringstream in(ReadText(folder + "/cpu.max"));
    std::string q;
    if (!(in >> q >> period) || q == "max") return 0;
    try {
      quota = std::stoll(q);
    } catch (...) {
      return 0;
    }
  } else {
    std::istringstream(ReadText(folder + "/cpu.cfs_quota_us")) >> quota;
    std::istringstream(ReadText(folder + "/cpu.cfs_period_us")) >> period;
  }
  if (quota <= 0 || period <= 0) return 0;
  // Rounds up in whole numbers: a quota of 150000 over a period of 100000 gives 249999 / 100000 =
  // 2.
  return static_cast<int>(std::max<long long>(1, (quota + period - 1) / period));
}

// The smallest limit from the cgroup folder up to the hierarchy's root.
int LimitUpFrom(const std::string& root, std::string path, bool v2) {
  int limit = 0;
  // "/a/b" is read as "/a/b", then "/a", then the root itself, since the loop ends only after the
  // empty path has been looked at.
  for (;;) {
    const int here = FolderLimit(root + path, v2);
    // 0 means no limit and must stay out of the minimum: folders giving 0, 4 and 2 end at 2.
    if (here > 0) limit = limit > 0 ? std::min(limit, here) : here;
    if (path.empty() || path == "/") break;
    const size_t cut = path.find_last_of('/');
    path = cut == std::string::npos || cut == 0 ? "" : path.substr(0, cut);
  }
  return limit;
}

}  // namespace

std::vector<int> AffinityCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  return cpus;
}

int CgroupCpuLimit(const std::string& cgroupFile, const std::string& cgroupRoot) {
  std::istringstream lines(ReadText(cgroupFile));
  int limit = 0;
  for (std::string line; std::getline(lines, line);) {
    // hierarchy-id:controllers:path; v2 is "0::path", v1 names the cpu controller.
    const size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
    if (b == std::string::npos) continue;
    const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
    int here = 0;
    if (controllers.empty()) {
      here = LimitUpFrom(cgroupRoot, path, true);
    } else {
      std::istringstream names(controllers);
      bool cpu = false;
      // Whole names are compared, so "cpuset" or "cpuacct" alone does not pass for the cpu
      // controller.
      for (std::string name; std::getline(names, name, ',');) cpu = cpu || name == "cpu";
      if (!cpu) continue;
      // The hierarchy is mounted under its controllers' names, usually with a "cpu" link beside.
      here = LimitUpFrom(cgroupRoot + "/" + controllers, path, false);
      if (here == 0 && controllers != "cpu") here = LimitUpFrom(cgroupRoot + "/cpu", path, false);
    }
    if (here > 0) limit = limit > 0 ? std::min(limit, here) : here;
  }
  return limit;
}

int UsableProcessorCount() {
  int count = static_cast<int>(AffinityCpus().size());
  // An unreadable mask falls back to the processors online, and a failed sysconf (-1) to 1.
  if (count < 1) count = static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  const int quota = CgroupCpuLimit();
  return std::max(1, quota > 0 ? std::min(count, quota) : count);
}

TProcessorAvailability::TProcessorAvailability(std::vector<int> cpus, std::string procStat)
    : cpus_(std::move(cpus)), procStat_(std::move(procStat)), text_(256 * 1024), wall_(std::chrono::steady_clock::now()) {
  // These first readings let the first Sample cover the time since construction. IdleNow needs
  // cpus_, procStat_ and text_, which the initialiser list has filled by now.
  own_ = OwnCpuSeconds();
  idle_ = IdleNow();
}

double TProcessorAvailability::OwnCpuSeconds() const {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double TProcessorAvailability::IdleNow() {
  const int fd = ::open(procStat_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  size_t size = 0;
  // One read may return only part of the file, so this goes on until the end, an error or a full
  // buffer; text beyond the buffer is left out.
  for (ssize_t n; size < text_.size() && (n = ::read(fd, text_.data() + size, text_.size() - size)) > 0;)
    size += static_cast<size_t>(n);
  ::close(fd);
  return IdleSeconds(std::string_view(text_.data(), size), cpus_, sysconf(_SC_CLK_TCK));
}

double TProcessorAvailability::IdleSeconds(std::string_view statText, const std::vector<int>& cpus,
                                           long ticksPerSecond) {
  if (ticksPerSecond <= 0) return -1;
  // The next whole number of a line, skipping blanks; false at its end.
  const auto number = [](std::string_view& line, long long& value) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size() || line[i] < '0' || line[i] > '9') return false;
    value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) value = value * 10 + (line[i] - '0');
    line.remove_prefix(i);
    return true;
  };
  double ticks = 0;
  bool any = false;
  while (!statText.empty()) {
    const size_t end = std::min(statText.find('\n'), statText.size());
    std::string_view line = statText.substr(0, end);
    statText.remove_prefix(std::min(end + 1, statText.size()));
    // "cpuN user nice system idle iowait ..."; the summary line "cpu " is not one processor.
    if (line.size() < 4 || line.substr(0, 3) != "cpu" || line[3] < '0' || line[3] > '9') continue;
    line.remove_prefix(3);
    long long cpu, user, nice, system, idle, iowait = 0;
    if (!number(line, cpu) || !number(line, user) || !number(line, nice) || !number(line, system) ||
        !number(line, idle))
      continue;
    number(line, iowait);
    if (!cpus.empty() && std::find(cpus.begin(), cpus.end(), static_cast<int>(cpu)) == cpus.end()) continue;
    ticks += static_cast<double>(idle + iowait);
    any = true;
  }
  return any ? ticks / static_cast<double>(ticksPerSecond) : -1;
}

double TProcessorAvailability::Sample() {
  const auto now = std::chrono::steady_clock::now();
  const double own = OwnCpuSeconds(), idle = IdleNow();
  const double wall = std::chrono::duration<double>(now - wall_).count();
  // Over 2 s of wall time, 3 s of own CPU time and 5 s of added idle time give (3 + 5) / 2 = 4
  // processors. A failed idle reading makes both this call and the next return -1, as the next
  // would subtract it.
  const double result = idle >= 0 && idle_ >= 0 && wall > 0 ? (own - own_ + idle - idle_) / wall : -1;
  wall_ = now;
  own_ = own;
  idle_ = idle;
  return result;
}

void TWorkerCountChooser::AddRun(double work, double longest, double gapBefore) {
  if (!(work > 0)) return;
  any_ = true;
  const double gap = std::max(gapBefore, 0.0);
  for (int m = 1; m <= kMaxCount; ++m) {
    // With work 8, longest 3, gap 1 and a spin of 5 (all ms), m = 4 gives share 2, span 3 and idle
    // 1: span_ grows by 3 and spun_ by 3 * 2 + 1 = 7. The caller's own part leaves out the gap, in
    // which it was working.
    const double share = work / m, span = std::max(longest, share), idle = span - share;
    span_[m] += span;
    spun_[m] += (m - 1) * std::min(idle + gap, spin_) + std::min(idle, spin_);
  }
}

int TWorkerCountChooser::Choose(int cap, int current) {
  cap = std::clamp(cap, 1, kMaxCount);
  if (!any_) return std::clamp(current, 1, cap);
  int best = 1;
  // The strict comparison keeps the smaller count on a tie.
  for (int m = 2; m <= cap; ++m)
    if (span_[m] + kCpuWeight * spun_[m] < span_[best] + kCpuWeight * spun_[best]) best = m;
  // Older hand-outs fade, so that the count follows the song.
  for (int m = 1; m <= kMaxCount; ++m) {
    // Counts above the cap fade too, so they remain comparable if a later call raises it.
    span_[m] *= 0.5;
    spun_[m] *= 0.5;
  }
  any_ = false;
  return best;
}

}  // namespace sv
