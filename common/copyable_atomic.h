#pragma once
// A std::atomic that can be copied, a copy taking the value as it is then: for a field that one
// thread changes while another reads it, in a record that is kept in vectors.
#include <atomic>

namespace sv {

template <typename T>
class CopyableAtomic : public std::atomic<T> {
 public:
  using std::atomic<T>::atomic;
  using std::atomic<T>::operator=;
  CopyableAtomic() noexcept : std::atomic<T>(T{}) {}
  CopyableAtomic(const CopyableAtomic& other) noexcept : std::atomic<T>(other.load()) {}
  CopyableAtomic& operator=(const CopyableAtomic& other) noexcept {
    this->store(other.load());
    return *this;
  }
};

}  // namespace sv
