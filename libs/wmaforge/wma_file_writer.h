#pragma once
// One WMA file: the wmav2 encoder at the caller's PCM rate and the ASF muxer, written through a
// temporary file that replaces the target only when the file is complete.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sv::wma {

// The encoder's limits, checked before it is opened so that the reason can be named.
constexpr uint32_t kMaxSampleRate = 48000;
constexpr int64_t kMinBitRate = 24000;

struct EncoderShape {
  int blockAlign = 0;     // bytes per coded superframe
  int frameSize = 0;      // PCM frames per superframe
  int extradataSize = 0;  // codec bytes after the 18-byte wave format
};

// Opens wmav2 once to see whether it takes the rate, channels and bit rate, and how it codes them.
bool ProbeEncoder(uint32_t rate, uint16_t channels, int64_t bitRate, EncoderShape* shape);

class WmaFileWriter {
 public:
  WmaFileWriter();
  ~WmaFileWriter();
  WmaFileWriter(const WmaFileWriter&) = delete;
  WmaFileWriter& operator=(const WmaFileWriter&) = delete;

  // Opens the encoder for `channels` coded channels at `rate`; false with the reason in the debug output.
  bool Open(uint32_t rate, uint16_t channels, int64_t bitRate);
  // Adds a header attribute (UTF-8); false once the file has begun.
  bool AddTag(const std::string& name, const std::string& value);
  bool Begin(const std::string& path);
  // Encodes interleaved 16-bit stereo frames (mixed down when the file is mono).
  bool Write(const int16_t* stereo, uint32_t frames);
  // Flushes the encoder, completes the file and puts it in place.
  bool End();

  bool begun() const;
  // The errno of the first failure (0 when none, or when the reason was not the system's).
  int ErrorNumber() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace sv::wma
