/*
 * Checks how the number of working threads is decided: the processor limit read from cgroup files,
 * the idle time parsed from the kernel's statistics, and the chooser that weighs shorter pieces
 * against the time extra threads burn. Made-up trees, literal text and fed-in timings keep the
 * expected figures independent of the machine. The exceptions are UsableProcessorCount and Sample,
 * which read this machine and are held only to a lower bound.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/testsupport/test_support.h"
#include "synth/cpu_budget.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  test::WriteWholeFile(path, text);
}

TEST(CpuBudget, CgroupQuotasCountInWholeProcessorsFromTheCgroupUp) {
  test::TempDir dir;
  const fs::path root = dir.Path() / "cgroup";
  // v2: the process's own cgroup sets none, its parent 2.5 processors.
  Write(dir.Path() / "v2", "0::/user/app\n");
  Write(root / "user/app/cpu.max", "max 100000\n");
  Write(root / "user/cpu.max", "250000 100000\n");
  // The process's own "max" sets nothing, so the parent's 250000 / 100000 = 2.5 counts, rounded up
  // to 3.
  EXPECT_EQ(CgroupCpuLimit((dir.Path() / "v2").string(), root.string()), 3);
  Write(root / "user/app/cpu.max", "100000 100000\n");  // a tighter one below wins
  EXPECT_EQ(CgroupCpuLimit((dir.Path() / "v2").string(), root.string()), 1);

  // v1: the cpu controller's hierarchy, quota over period; -1 is none.
  Write(dir.Path() / "v1", "7:cpuset:/box\n4:cpu,cpuacct:/box\n");
  Write(root / "cpu,cpuacct/box/cpu.cfs_quota_us", "-1\n");
  Write(root / "cpu,cpuacct/box/cpu.cfs_period_us", "100000\n");
  // Zero stands for no limit, and so does a missing cgroup file below.
  EXPECT_EQ(CgroupCpuLimit((dir.Path() / "v1").string(), root.string()), 0);
  Write(root / "cpu,cpuacct/box/cpu.cfs_quota_us", "400000\n");
  EXPECT_EQ(CgroupCpuLimit((dir.Path() / "v1").string(), root.string()), 4);

  EXPECT_EQ(CgroupCpuLimit((dir.Path() / "missing").string(), root.string()), 0);
  EXPECT_GE(UsableProcessorCount(), 1);
}

TEST(CpuBudget, IdleTimeOfTheProcessorsThisProcessMayUse) {
  const std::string stat =
      "cpu  900 0 100 5000 50 0 0 0 0 0\n"
      "cpu0 100 0 10 1000 20 0 0 0 0 0\n"
      "cpu1 100 0 10 2000 0 0 0 0 0 0\n"
      "cpu12 100 0 10 300 30 0 0 0 0 0\n"
      "intr 12345\n";
  // Idle and I/O wait ticks, the fourth and fifth figures, are added: 1350 ticks at 100 a second
  // are 13.5 seconds. cpu12 must be matched by its whole number and not taken for cpu1.
  EXPECT_DOUBLE_EQ(TProcessorAvailability::IdleSeconds(stat, {0, 12}, 100), (1000 + 20 + 300 + 30) / 100.0);
  // With no processors named, the numbered lines are summed and the total line at the top is left
  // out.
  EXPECT_DOUBLE_EQ(TProcessorAvailability::IdleSeconds(stat, {}, 100), (1020 + 2000 + 330) / 100.0);
  // A negative result means no line matched, which sets it apart from a true idle time of 0.
  EXPECT_LT(TProcessorAvailability::IdleSeconds(stat, {5}, 100), 0);
  EXPECT_LT(TProcessorAvailability::IdleSeconds("", {}, 100), 0);

  // This machine's own figures can be read (how many, a busy machine decides).
  TProcessorAvailability availability;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
  for (volatile int spin = 0; std::chrono::steady_clock::now() < until;) spin = spin + 1;
  EXPECT_GE(availability.Sample(), 0);
}

// Pieces in microseconds: each case adds 100 alike, the spin bound is 20 us.
TEST(CpuBudget, WorkersTakePartWhileTheyShortenThePiecesByMoreThanTheyBurn) {
  // The longest note is a floor for the piece: with 1000 of work and 900 in one note, a second
  // thread saves at most 100 and a third nothing more.
  struct Case {
    const char* what;
    double work, longest, gap;
    int cap, expected;
  };
  const Case cases[] = {
      {"long pieces of many short notes use every processor", 2000, 50, 10, 8, 8},
      {"as many as may be used", 2000, 50, 10, 3, 3},
      {"one note holds the piece: a second thread shortens it a little", 1000, 900, 10, 8, 2},
      {"tiny pieces between long stretches of other work stay on one thread", 6, 4, 200, 8, 1},
      {"middling pieces", 100, 10, 50, 8, 5},
  };
  for (const Case& c : cases) {
    TWorkerCountChooser chooser(20e-6);
    // AddRun takes seconds, so the table's microseconds are scaled.
    for (int i = 0; i < 100; ++i) chooser.AddRun(c.work * 1e-6, c.longest * 1e-6, c.gap * 1e-6);
    EXPECT_EQ(chooser.Choose(c.cap, 5), c.expected) << c.what;
  }
}

TEST(CpuBudget, TheWorkerCountFollowsTheSong) {
  TWorkerCountChooser chooser(20e-6);
  EXPECT_EQ(chooser.Choose(8, 6), 6) << "nothing seen yet: the count stays";
  EXPECT_EQ(chooser.Choose(4, 6), 4);
  for (int i = 0; i < 1000; ++i) chooser.AddRun(6e-6, 4e-6, 200e-6);
  EXPECT_EQ(chooser.Choose(8, 8), 1);
  // The dense stretch ends: its pieces fade while long ones come.
  for (int period = 0; period < 3; ++period) {
    for (int i = 0; i < 100; ++i) chooser.AddRun(2000e-6, 50e-6, 10e-6);
    // Only the answer after the loop is checked, since the earlier ones may still lean on the
    // thousand tiny pieces.
    chooser.Choose(8, 1);
  }
  for (int i = 0; i < 100; ++i) chooser.AddRun(2000e-6, 50e-6, 10e-6);
  EXPECT_EQ(chooser.Choose(8, 1), 8);
}

}  // namespace
}  // namespace sv
