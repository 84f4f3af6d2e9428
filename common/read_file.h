#pragma once
// Reading the files that users name (songs, SoundFonts, arrangements, settings, MP3 files): the
// open never blocks (a FIFO or a device named by mistake would hang a plain open for ever) and only
// regular files are taken. Reads are positioned, so that readers on several threads share no stream
// position.
#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>
#include <vector>

namespace sv {

class TReadFile {
 public:
  TReadFile() = default;
  ~TReadFile() { Close(); }
  TReadFile(const TReadFile&) = delete;
  TReadFile& operator=(const TReadFile&) = delete;

  // False when the file cannot be opened or is not a regular file; Reason() then says why.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  uint64_t Size() const { return size_; }
  // Reads up to n bytes at offset; answers the number read (short at the end of the file, or on a
  // read error, whose errno goes to *error when asked for).
  size_t ReadAt(uint64_t offset, void* dst, size_t n, int* error = nullptr) const;
  // Why Open failed: the system's text ("No such file or directory", "Permission denied", ...) or
  // "Not a regular file".
  const std::string& Reason() const { return reason_; }
  // The same with the file named: Cannot open file "PATH". REASON
  const std::string& Error() const { return error_; }
  // The errno of a failed Open (ENOENT for a missing file); 0 when the file is not a regular one.
  int ErrorNumber() const { return errno_; }

 private:
  int fd_ = -1;
  int errno_ = 0;
  uint64_t size_ = 0;
  std::string reason_, error_;
};

// An open TReadFile as a read-only, seekable stream buffer (for readers written over std::istream).
class TReadFileStreamBuf : public std::streambuf {
 public:
  explicit TReadFileStreamBuf(const TReadFile& file) : file_(file), buffer_(32 * 1024) {}

 protected:
  int_type underflow() override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

 private:
  const TReadFile& file_;
  std::vector<char> buffer_;
  uint64_t start_ = 0;  // file offset of buffer_[0]
};

// The whole of a regular file of at most maxBytes bytes; false with the reason (the file named)
// in error when it cannot be opened or read, or is larger.
bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& out, std::string& error);

}  // namespace sv
