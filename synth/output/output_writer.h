#pragma once
// The writers that turn converted 16-bit stereo blocks into one audio file format each, and the
// table of formats (0 WAV, 1 MP3, 2 M4A, 3 Ogg Vorbis, 4 WMA) that output slots pick them from.
#include <cstdint>
#include <memory>
#include <string>

#include "common/atomic_file.h"
#include "common/records.h"
#include "synth/output/write_stretch.h"

namespace sv {

struct TWriterParams {
  std::string FileName;                // the file as the user will see it
  std::string WritePath;               // where the bytes go now (a temporary file beside FileName)
  AtomicFileWriter* Stream = nullptr;  // the open stream, for formats that write through it
  int BitrateKbs = 128;
  int VBRPreset = -1;                  // 0..4 "Low".."Very high"; -1 constant bit rate
  int SampleRate = 44100;
  int Slot = 0;                        // writer slot: the mix 0, channel c is c + 1
  const TShortStereoSample* Pcm = nullptr;  // the frames each DoOutput call reads
};

class IOutputWriter {
 public:
  virtual ~IOutputWriter() = default;
  // The name the file gets for the name asked for (a writer may change the extension).
  virtual std::string FinalFileName(const std::string& name) const { return name; }
  // Whether the writer gets the slot's open stream or writes the file at WritePath itself.
  virtual bool WritesThroughStream() const { return true; }
  virtual bool Prepare(const TWriterParams& params) = 0;
  // Before the first block: the PCM bytes that will follow (a WAV file past 4 GiB needs RF64).
  virtual bool BeginData(uint64_t /*expectedBytes*/) { return true; }
  virtual bool DoOutput(int frames) = 0;
  // dataBytes: the PCM bytes handed over since Prepare. False when the file could not be completed;
  // the file is then checked complete (the container's own finishing step included).
  virtual bool Done(uint64_t dataBytes) = 0;
  // After Done: the largest magnitude (16-bit scale) of the file as a decoder gives it back, which
  // lossy coding can raise above the PCM's; negative when the writer cannot tell.
  virtual float DecodedPeak() const { return -1; }
  // Why the writer failed (empty when the slot's stream tells, or nothing failed).
  const std::string& Error() const { return error_; }

 protected:
  bool Failed(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
    return false;
  }

 private:
  std::string error_;
};

using OutputWriterFactory = std::unique_ptr<IOutputWriter> (*)();

constexpr int kOutputFormats = 5;
// Installs the writer of a format (the encoder bindings register theirs once their library loaded).
void RegisterOutputFormat(int format, OutputWriterFactory factory);
// A new writer for the format; nullptr when the format has none (its library did not load).
std::unique_ptr<IOutputWriter> MakeOutputWriter(int format);
const char* OutputExtension(int format);

// The RIFF/WAVE writer: a 44-byte header whose sizes are patched when the file closes. Data whose
// sizes do not fit the 32-bit fields (past 4 GiB) are written as RF64: the same file with "RF64",
// a "ds64" chunk of 64-bit sizes and 0xFFFFFFFF in the 32-bit fields.
class TWavWriter : public IOutputWriter {
 public:
  bool Prepare(const TWriterParams& params) override;
  bool BeginData(uint64_t expectedBytes) override;
  bool DoOutput(int frames) override;
  bool Done(uint64_t dataBytes) override;

  // The most PCM bytes a plain WAV header can describe.
  static constexpr uint64_t kMaxPlainData = 0xFFFFFFFFull - 36;

 private:
  auto WriteToStream() {
    return [this](const char* data, size_t size) { return stream_->Write(data, size); };
  }

  TWriteStretch pending_;
  AtomicFileWriter* stream_ = nullptr;
  const TShortStereoSample* pcm_ = nullptr;
  int sampleRate_ = 44100;
  bool rf64_ = false;
};

}  // namespace sv
