#pragma once
// The processor topology, as the engine sizes its worker pool by it.
#include <string>

namespace sv {

// The number of physical processor cores: the distinct (package, core) pairs that
// <sysRoot>/devices/system/cpu/cpu<N>/topology reports; -1 when no CPU reports both.
int PhysicalCoreCount(const std::string& sysRoot = "/sys");

}  // namespace sv
