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
  EXPECT_EQ(CgroupCpuLimit((dir.Path() / "v2").string(), root.string()), 3);
  Write(root / "user/app/cpu.max", "100000 100000\n");  // a tighter one below wins
  EXPECT_EQ(CgroupCpuLimit((dir.Path() / "v2").string(), root.string()), 1);

  // v1: the cpu controller's hierarchy, quota over period; -1 is none.
  Write(dir.Path() / "v1", "7:cpuset:/box\n4:cpu,cpuacct:/box\n");
  Write(root / "cpu,cpuacct/box/cpu.cfs_quota_us", "-1\n");
  Write(root / "cpu,cpuacct/box/cpu.cfs_period_us", "100000\n");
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
  EXPECT_DOUBLE_EQ(TProcessorAvailability::IdleSeconds(stat, {0, 12}, 100), (1000 + 20 + 300 + 30) / 100.0);
  EXPECT_DOUBLE_EQ(TProcessorAvailability::IdleSeconds(stat, {}, 100), (1020 + 2000 + 330) / 100.0);
  EXPECT_LT(TProcessorAvailability::IdleSeconds(stat, {5}, 100), 0);
  EXPECT_LT(TProcessorAvailability::IdleSeconds("", {}, 100), 0);

  // This machine's own figures can be read (how many, a busy machine decides).
  TProcessorAvailability availability;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
  for (volatile int spin = 0; std::chrono::steady_clock::now() < until;) spin = spin + 1;
  EXPECT_GE(availability.Sample(), 0);
}

}  // namespace
}  // namespace sv
