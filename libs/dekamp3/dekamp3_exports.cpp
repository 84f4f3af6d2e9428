// libDekamp3.so: decodes a whole MP3 file with libmpg123 into one malloc'ed block of interleaved
// 16-bit stereo. libmpg123 converts mono to stereo itself, so callers always get two channels.
#include <mpg123.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "common/read_file.h"
#include "libs/dekamp3/dekamp3_api.h"

namespace {

constexpr size_t kMinCapacity = size_t{1} << 20;  // bytes; grows by doubling past this

struct HandleCloser {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};

bool InitOnce() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = mpg123_init() == MPG123_OK; });
  return ok;
}

// Only 16-bit stereo at whatever rate the stream has.
bool RestrictOutputFormat(mpg123_handle* h) {
  if (mpg123_format_none(h) != MPG123_OK) return false;
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    if (mpg123_format(h, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
  return true;
}

class Growable {
 public:
  ~Growable() { std::free(data_); }
  bool Reserve(size_t free_bytes) {
    if (capacity_ - used_ >= free_bytes) return true;
    size_t want = capacity_ < kMinCapacity ? kMinCapacity : capacity_;
    while (want - used_ < free_bytes) {
      if (want > SIZE_MAX / 2) return false;
      want *= 2;
    }
    auto* grown = static_cast<unsigned char*>(std::realloc(data_, want));
    if (!grown) return false;
    data_ = grown;
    capacity_ = want;
    return true;
  }
  unsigned char* End() { return data_ + used_; }
  size_t Free() const { return capacity_ - used_; }
  void Commit(size_t bytes) { used_ += bytes; }
  size_t Used() const { return used_; }
  unsigned char* Release() {
    unsigned char* d = data_;
    data_ = nullptr;
    capacity_ = used_ = 0;
    return d;
  }

 private:
  unsigned char* data_ = nullptr;
  size_t capacity_ = 0;
  size_t used_ = 0;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void decode_file(const char* path, TDecodedMP3* result) {
  if (!path || !result || !InitOnce()) return;
  // Opened here (without blocking, regular files only) and handed to the decoder, which never opens
  // the path itself; the file outlives the handle.
  sv::TReadFile file;
  if (!file.Open(path)) return;
  int err = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleCloser> h(mpg123_new(nullptr, &err));
  if (!h) return;
  mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  if (!RestrictOutputFormat(h.get()) || mpg123_open_fd(h.get(), file.Descriptor()) != MPG123_OK) return;

  long rate = 0;
  int channels = 0, encoding = 0;
  Growable pcm;
  for (;;) {
    // Room for at least one frame's worth (1152 stereo 16-bit frames) per read.
    if (!pcm.Reserve(1152 * 4 * 4)) return;
    size_t done = 0;
    const int rc = mpg123_read(h.get(), pcm.End(), pcm.Free(), &done);
    if (rc == MPG123_NEW_FORMAT) {
      long r = 0;
      if (mpg123_getformat(h.get(), &r, &channels, &encoding) != MPG123_OK) return;
      // A rate change in mid-stream cannot be told in one record: keep what came before it.
      if (rate != 0 && r != rate) break;
      rate = r;
    }
    pcm.Commit(done);
    if (rc == MPG123_DONE) break;
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
      // A damaged tail: keep the audio decoded so far; nothing at all is a failure.
      if (pcm.Used() == 0) return;
      break;
    }
  }
  const uint64_t values = pcm.Used() / 4 * 2;
  if (values == 0 || rate <= 0) return;
  result->Samples = reinterpret_cast<int16_t*>(pcm.Release());
  result->Count = values;
  result->Channels = 2;
  result->SampleRate = static_cast<uint32_t>(rate);
}

extern "C" __attribute__((visibility("default"))) void free_buffer(int16_t* samples) { std::free(samples); }
