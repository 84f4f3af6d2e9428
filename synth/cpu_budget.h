#pragma once
// How many processors the render can count on: those this process may run on (its affinity mask,
// a cgroup CPU quota) and, while it renders, those it actually gets, so that the workers taking
// part in a hand-out never outnumber the processors left to them by other programs.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// The CPUs of the calling thread's affinity mask (empty when it cannot be read).
std::vector<int> AffinityCpus();

// The whole processors a cgroup CPU quota grants (rounded up), 0 when no quota applies. cgroupFile
// is the process's /proc/<pid>/cgroup; a limit on any ancestor of its cgroup counts (v2 cpu.max,
// v1 cpu.cfs_quota_us over cpu.cfs_period_us).
int CgroupCpuLimit(const std::string& cgroupFile = "/proc/self/cgroup",
                   const std::string& cgroupRoot = "/sys/fs/cgroup");

// The processors this process may use: the affinity mask limited by the quota (at least 1).
int UsableProcessorCount();

// The processors this process could have used over a span of time: its own CPU time plus the idle
// time of the processors it may run on, over the wall time. Programs that keep processors busy
// take them out of the count; this process's own busy processors stay in it.
class TProcessorAvailability {
 public:
  explicit TProcessorAvailability(std::vector<int> cpus = AffinityCpus(), std::string procStat = "/proc/stat");
  // The processors available since the previous call (or the construction); below 0 when it
  // cannot tell (no /proc/stat, or no time passed). Allocates nothing: it runs between hand-outs.
  double Sample();

  // The idle seconds of the given CPUs (all when none is given) in a /proc/stat text; below 0 when
  // none is listed.
  static double IdleSeconds(std::string_view statText, const std::vector<int>& cpus, long ticksPerSecond);

 private:
  double OwnCpuSeconds() const;
  double IdleNow();

  std::vector<int> cpus_;
  std::string procStat_;
  std::vector<char> text_;  // the file's text, read into room made once
  std::chrono::steady_clock::time_point wall_;
  double own_ = 0, idle_ = -1;
};

// How many threads are worth running a hand-out's tasks, judged from the hand-outs run: with m
// threads a hand-out takes at least its longest task and at least its work shared by m; every
// thread spins through its wait for the next hand-out (the ragged end of this one, and for all but
// the caller the caller's work between them, unless the workers rest through it) up to the spin
// it is given, then sleeps. The count chosen
// minimises the wall time plus kCpuWeight times the processor time, so a thread stays only while
// the time it saves is worth what it burns.
class TWorkerCountChooser {
 public:
  static constexpr int kMaxCount = 8;
  // A second of processor time is worth this many seconds of wall time. Above about 0.25 the
  // count stays below eight workers on an idle machine where eight finish a song 15 % sooner
  // for 6 % more processor time.
  static constexpr double kCpuWeight = 0.2;

  explicit TWorkerCountChooser(double spinSeconds) : spin_(spinSeconds) {}
  // One hand-out: its tasks' summed and longest times and the time the calling thread spent on
  // other work before it while the workers spun (seconds; 0 when they rested).
  void AddRun(double work, double longest, double gapBefore);
  // The best count of 1..cap for the hand-outs added since the previous call, those before
  // weighing half as much each time; `current` while none was added.
  int Choose(int cap, int current);

 private:
  double spin_;
  std::array<double, kMaxCount + 1> span_{}, spun_{};  // by thread count
  bool any_ = false;
};

}  // namespace sv
