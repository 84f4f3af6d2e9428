// libFuzzer harness: any bytes read as a MIDI file (full and fast reading, then the tempo map and
// the bar arithmetic) must finish without a crash, a hang or undefined behaviour.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/debug_out.h"
#include "song/midi_io.h"

namespace {

// An anonymous in-memory file, named through /proc so the reader opens it like any other file.
class MemoryFile {
 public:
  MemoryFile(const uint8_t* data, size_t size) : fd_(::memfd_create("fuzz.mid", MFD_CLOEXEC)) {
    for (size_t done = 0; fd_ >= 0 && done < size;) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  }
  ~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

void Exercise(sv::TMidiIO& song) {
  song.GetSongLengthSec();
  int bar, beat, tick;
  song.GetBarBeatTick(song.lastNoteEnd, bar, beat, tick);
  song.GetBarBeat(song.FullStopWhen, bar, beat);
  song.GetWhenFromBarBeat(static_cast<uint16_t>(bar), static_cast<uint16_t>(beat));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (sv::SetDebugSink([](std::string_view) {}), true);
  (void)quiet;
  MemoryFile file(data, size);
  {
    sv::TMidiIO song;
    if (song.ReadFile(file.Path())) Exercise(song);
  }
  {
    sv::TMidiIO song;
    if (song.ReadFileFast(file.Path())) Exercise(song);
  }
  return 0;
}
