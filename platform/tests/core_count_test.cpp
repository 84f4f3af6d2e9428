/*
 * Checks the physical core count against processor folders built in a temporary folder, then
 * against the machine itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/testsupport/test_support.h"
#include "platform/core_count.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

class CoreCountTest : public ::testing::Test {
 protected:
  // An empty package or core leaves that file out but still makes the topology folder, like a
  // processor whose ids cannot be read.
  void AddCpu(const std::string& name, const std::string& package, const std::string& core) {
    const fs::path topology = dir_.Path() / "devices/system/cpu" / name / "topology";
    fs::create_directories(topology);
    if (!package.empty()) test::WriteWholeFile(topology / "physical_package_id", package);
    if (!core.empty()) test::WriteWholeFile(topology / "core_id", core);
  }
  int Count() const { return PhysicalCoreCount(dir_.Path().string()); }
  test::TempDir dir_;
};

TEST_F(CoreCountTest, CountsDistinctPackageAndCorePairs) {
  // Two packages of two cores, each with two hardware threads.
  AddCpu("cpu0", "0\n", "0\n");
  AddCpu("cpu1", "0\n", "0\n");
  AddCpu("cpu2", "0\n", "1\n");
  AddCpu("cpu3", "0\n", "1\n");
  AddCpu("cpu4", "1\n", "0\n");
  AddCpu("cpu5", "1\n", "1\n");
  // Not CPUs, or CPUs without a readable topology.
  AddCpu("cpufreq", "7\n", "7\n");
  AddCpu("cpu6", "", "2\n");
  AddCpu("cpu7", "1\n", "garbage\n");
  // The usable pairs are (0,0), (0,1), (1,0) and (1,1), as cpu1 repeats cpu0 and cpu3 repeats
  // cpu2. Counting cpufreq would add (7,7) and make five.
  EXPECT_EQ(Count(), 4);
}

TEST_F(CoreCountTest, NoTopologyIsAFailure) {
  EXPECT_EQ(Count(), -1);  // no cpu folder at all
  AddCpu("cpu0", "", "");
  // The folder exists now but holds no ids: still -1, not 0.
  EXPECT_EQ(Count(), -1);
}

TEST(CoreCount, ThisMachineReportsAtLeastOneCore) {
  if (!fs::exists("/sys/devices/system/cpu/cpu0/topology/core_id")) GTEST_SKIP() << "no sysfs topology";
  EXPECT_GE(PhysicalCoreCount(), 1);
}

}  // namespace
}  // namespace sv
