#pragma once
// Writing a file so that the target is either the old file or the complete new one:
// the bytes go to a private temporary file in the target's own folder (mkstemp), which is
// renamed over the target on Commit. A writer destroyed without Commit removes its temporary file.
// Every write, seek, sync and close is checked; the first failure is kept with its reason.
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

  // Creates the temporary file; false when it cannot be made, or when the target exists and is not
  // a regular file (a folder, a FIFO, a device: renaming over it would replace it).
  bool Open();
  bool Write(const void* data, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  bool Seek(uint64_t offset);  // for headers patched at the end
  uint64_t Position() const { return position_; }
  bool Commit();               // syncs, closes and renames over the target
  void Abort();                // removes the temporary file; the target stays as it was

  const std::string& TempPath() const { return temp_; }
  const std::string& Target() const { return target_; }
  bool IsOpen() const { return fd_ >= 0; }
  // The first failure: the target and the system's reason ("/m/a.wav: No space left on device"),
  // and the reason alone.
  const std::string& Error() const { return error_; }
  const std::string& Reason() const { return reason_; }
  int ErrorNumber() const { return errno_; }

 private:
  bool Fail(int err, const char* what);

  std::string target_;
  std::string backup_;
  std::string temp_;
  static constexpr uint64_t kWriteBehindBytes = 8 << 20;
  int fd_ = -1;
  uint64_t position_ = 0;
  uint64_t unsynced_ = 0;  // bytes written before position_ not yet handed to the disk
  bool failed_ = false;
  int errno_ = 0;
  std::string error_, reason_;
};

// Whole-file convenience: writes the bytes atomically; false on any failure (target untouched), with
// the system's reason in *reason when given.
bool WriteFileAtomically(const std::string& target, std::string_view bytes, std::string* reason = nullptr);

// Writes all bytes to the descriptor (retrying short writes and interruptions); false with the
// errno in err. Every checked write of the program goes through here, so tests can make it fail.
bool WriteFully(int fd, const void* data, size_t size, int& err);

// For tests: makes the next Commit's rename fail as if the file system refused it.
void InjectRenameFailureForTesting(bool fail);
// For tests: once afterBytes more bytes went through WriteFully, every write fails with err, as
// on a full disk (err 0 ends it).
void InjectWriteFailureForTesting(int err, uint64_t afterBytes = 0);

}  // namespace sv
