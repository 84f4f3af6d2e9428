#pragma once
// The writers that turn converted 16-bit stereo blocks into one audio file format each, and the
// table of formats (0 WAV, 1 MP3, 2 M4A, 3 Ogg Vorbis, 4 WMA) that output slots pick them from.
#include <cstdint>
#include <memory>
#include <string>

#include "common/atomic_file.h"
#include "common/records.h"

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
  virtual bool DoOutput(int frames) = 0;
  // dataBytes: the PCM bytes handed over since Prepare. False when the file could not be completed.
  virtual bool Done(uint32_t dataBytes) = 0;
};

using OutputWriterFactory = std::unique_ptr<IOutputWriter> (*)();

constexpr int kOutputFormats = 5;
// Installs the writer of a format (the encoder bindings register theirs once their library loaded).
void RegisterOutputFormat(int format, OutputWriterFactory factory);
// A new writer for the format; nullptr when the format has none (its library did not load).
std::unique_ptr<IOutputWriter> MakeOutputWriter(int format);
const char* OutputExtension(int format);

// The RIFF/WAVE writer: a 44-byte header whose sizes are patched when the file closes.
class TWavWriter : public IOutputWriter {
 public:
  bool Prepare(const TWriterParams& params) override;
  bool DoOutput(int frames) override;
  bool Done(uint32_t dataBytes) override;

 private:
  AtomicFileWriter* stream_ = nullptr;
  const TShortStereoSample* pcm_ = nullptr;
};

}  // namespace sv
