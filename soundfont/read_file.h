#pragma once
// A read-only file with positioned reads. Positioned reads keep no shared stream position,
// so a sample load on a render thread cannot disturb another reader of the same file.
#include <cstddef>
#include <cstdint>
#include <string>

namespace sv {

class TReadFile {
 public:
  TReadFile() = default;
  ~TReadFile() { Close(); }
  TReadFile(const TReadFile&) = delete;
  TReadFile& operator=(const TReadFile&) = delete;

  // False with the system's reason in Error() when the file cannot be opened.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  uint64_t Size() const { return size_; }
  // Reads up to n bytes at offset; answers the number read (short at the end of the file).
  size_t ReadAt(uint64_t offset, void* dst, size_t n) const;
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  std::string error_;
};

}  // namespace sv
