#pragma once
// Bytes collected and handed on in stretches: a system call for every small block of a render
// costs more than the work that made the block.
#include <cstddef>
#include <vector>

namespace sv {

class TWriteStretch {
 public:
  static constexpr size_t kBytes = 256 * 1024;

  // Adds the bytes and, once a stretch is full, hands it to write(const char*, size_t) -> bool;
  // false when that write failed.
  template <typename Write>
  bool Add(const void* data, size_t size, Write&& write) {
    const auto* bytes = static_cast<const char*>(data);
    pending_.insert(pending_.end(), bytes, bytes + size);
    return pending_.size() < kBytes || Flush(write);
  }
  // Hands on what is collected; the stretch is empty afterwards, whatever the write gave.
  template <typename Write>
  bool Flush(Write&& write) {
    const bool ok = pending_.empty() || write(pending_.data(), pending_.size());
    pending_.clear();
    return ok;
  }

 private:
  std::vector<char> pending_;
};

}  // namespace sv
