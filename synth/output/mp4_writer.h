#pragma once
// The M4A writer: 16-bit stereo blocks through the run-time AAC encoder library "libfaaclib64.so"
// into an MP4 container written by "libmp4v2x64.so"; without the container library, raw AAC in
// ADTS frames (".aac").
#include <cstdint>
#include <string>

#include "libs/faac64/faac64_api.h"
#include "libs/mp4v2x64/mp4v2x64_api.h"
#include "synth/output/encoder_libraries.h"
#include "synth/output/output_writer.h"

namespace sv {

// The encoder quality of a preset: 0..4 "Low".."Very high" 25, 50, 100, 200, 300; constant bit rate 400.
unsigned long AacQuality(int preset);

// Whether the file is a complete MP4 file: its top-level boxes fill it exactly and include "ftyp"
// and "moov" (the sample tables, written last).
bool Mp4FileIsComplete(const std::string& path);

class TMP4Out : public IOutputWriter {
 public:
  // container: MP4 through the container library, else raw AAC.
  explicit TMP4Out(bool container = AacContainerAvailable()) : container_(container) {}
  ~TMP4Out() override;
  std::string FinalFileName(const std::string& name) const override;
  bool WritesThroughStream() const override;
  bool Prepare(const TWriterParams& params) override;
  bool DoOutput(int frames) override;
  bool Done(uint64_t dataBytes) override;
  float DecodedPeak() const override { return decodedPeak_; }

 private:
  bool WriteFrame(int bytes);
  void Release();

  faacEncHandle faac = nullptr;
  AtomicFileWriter* FOut = nullptr;
  unsigned long inputSamples = 0, maxOutputBytes = 0;
  unsigned char outputBuffer[4000] = {};
  MP4FileHandle MP4hFile = nullptr;
  MP4TrackId MP4track = MP4_INVALID_TRACK_ID;
  uint32_t outbufSize = 4000;
  uint32_t mpegVersion = 0, outputFormat = 0;
  uint64_t samples_left = 0, total_samples = 0, encoded_samples = 0;
  uint32_t frameSize = 0;
  const TShortStereoSample* Buffer = nullptr;
  std::string FileName;
  std::string path_;  // where the container library writes the file
  const bool container_;
  bool firstSample_ = true;
  float decodedPeak_ = -1;
  bool ok_ = true;
};

}  // namespace sv
