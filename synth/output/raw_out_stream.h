#pragma once
// The temporary float files a render writes before conversion: for every block, BlockSize floats of
// the left side, then BlockSize floats of the right side. They live in a private folder of the
// process (0700, made with mkdtemp), under names made by mkstemp.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace sv {

class TRawOutStream {
 public:
  // nullptr (with the reason in the debug output) when no temporary file can be made.
  static std::unique_ptr<TRawOutStream> Create();
  ~TRawOutStream();
  TRawOutStream(const TRawOutStream&) = delete;
  TRawOutStream& operator=(const TRawOutStream&) = delete;

  bool Append(const float* values, size_t count);
  // Switches from writing to reading from the start.
  bool Rewind();
  // Reads up to count floats; returns how many were read.
  size_t Read(float* values, size_t count);
  uint64_t SizeBytes() const { return size_; }
  const std::string& Path() const { return path_; }

 private:
  TRawOutStream(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  std::FILE* file_;
  std::string path_;
  uint64_t size_ = 0;
};

// The process's private folder for temporary render files (created on first use).
std::string PrivateTempFolder();

}  // namespace sv
