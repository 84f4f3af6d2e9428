#pragma once
// Writing a file so that the target is either the old file or the complete new one:
// the bytes go to a private temporary file in the target's own folder (mkstemp), which is
// renamed over the target on Commit. A writer destroyed without Commit removes its temporary file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sv {

class AtomicFileWriter {
 public:
  // backupPath, when not empty, receives the previous target (kept until the rename succeeded;
  // restored when the rename fails).
  explicit AtomicFileWriter(std::string target, std::string backupPath = {});
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open();  // creates the temporary file; false (with the reason in the debug output) on failure
  bool Write(const void* data, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  bool Seek(uint64_t offset);  // for headers patched at the end
  uint64_t Position() const { return position_; }
  bool Commit();               // flushes, syncs and renames over the target
  void Abort();                // removes the temporary file; the target stays as it was

  const std::string& TempPath() const { return temp_; }
  bool IsOpen() const { return fd_ >= 0; }

 private:
  std::string target_;
  std::string backup_;
  std::string temp_;
  int fd_ = -1;
  uint64_t position_ = 0;
  bool failed_ = false;
};

// Whole-file convenience: writes the bytes atomically; false on any failure (target untouched).
bool WriteFileAtomically(const std::string& target, std::string_view bytes);

// For tests: makes the next Commit's rename fail as if the file system refused it.
void InjectRenameFailureForTesting(bool fail);

}  // namespace sv
