#pragma once
// Program-wide state that engine code reads and the GUI writes.
#include <atomic>

namespace sv {

// UI language index: 0 English, 1 Italian, 2 Spanish, 3 German, 4 French.
inline std::atomic<int> Language{0};
// Set while the version check found no connection; web functions are disabled then.
inline std::atomic<bool> Offline{false};

}  // namespace sv
