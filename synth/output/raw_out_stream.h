#pragma once
// The temporary float files a render writes before conversion: for every block, BlockSize floats of
// the left side, then BlockSize floats of the right side. They live in a private folder of the
// process (0700, made with mkdtemp), under names made by mkstemp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "synth/output/write_stretch.h"

namespace sv {

class TRawOutStream {
 public:
  // nullptr (with the reason in the debug output and in reason) when no temporary file can be made.
  static std::unique_ptr<TRawOutStream> Create(std::string& reason);
  ~TRawOutStream();
  TRawOutStream(const TRawOutStream&) = delete;
  TRawOutStream& operator=(const TRawOutStream&) = delete;

  // False once any write failed (a full temporary folder): the file then lacks blocks, and
  // Failed() and Reason() say so until it is gone.
  bool Append(const float* values, size_t count);
  // Switches from writing to reading from the start; false when the last writes failed.
  bool Rewind();
  // Reads up to count floats; returns how many were read (a read error counts as a failure).
  size_t Read(float* values, size_t count);
  uint64_t SizeBytes() const { return size_; }
  const std::string& Path() const { return path_; }
  bool Failed() const { return !reason_.empty(); }
  const std::string& Reason() const { return reason_; }

 private:
  TRawOutStream(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  bool Flush();
  bool Fail(int err);
  // The next stretch of the file into readBuffer_; false at its end or on an error.
  bool FillReadBuffer();

  bool WriteOut(const char* data, size_t size);
  auto WriteToFile() {
    return [this](const char* data, size_t size) { return WriteOut(data, size); };
  }

  int fd_;
  std::string path_;
  TWriteStretch buffer_;      // pending writes; reads go in stretches of the same size
  uint64_t size_ = 0;         // bytes appended
  uint64_t readPos_ = 0;         // of the file, where readBuffer_ ends
  std::vector<char> readBuffer_;  // read ahead
  size_t readAt_ = 0;             // in readBuffer_
  std::string reason_;
};

// The process's private folder for temporary render files (created on first use).
std::string PrivateTempFolder();

}  // namespace sv
