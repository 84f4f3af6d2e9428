#pragma once
// The MP3 writer: 16-bit stereo blocks through the stream interface of the run-time MP3 encoder
// library "libLAME64.so", behind an ID3v2.3 tag written first.
#include <cstdint>
#include <string>
#include <vector>

#include "libs/lame64/lame64_api.h"
#include "synth/output/encoder_libraries.h"
#include "synth/output/output_writer.h"

namespace sv {

// The encoder configuration the writer asks for: constant bit rate (preset -1) or VBR presets 0..4.
BE_CONFIG MakeMp3Config(int bitrateKbs, int preset, int sampleRate);

// The ID3v2.3 tag at the start of every MP3 file: TIT2 (the title, in the one-byte code page, at
// most 255 bytes), TYER (year), TENC and TSSE; no padding.
std::string MakeMp3Tag(const std::string& title, int year);

class TMP3Out : public IOutputWriter {
 public:
  ~TMP3Out() override;
  bool Prepare(const TWriterParams& params) override;
  bool DoOutput(int frames) override;
  bool Done(uint64_t dataBytes) override;

 private:
  bool Append(uint32_t bytes);
  void Release();

  std::string TagTitle;
  std::string aFileName;  // the bytes on disk now: where the VBR header is rewritten
  HBE_STREAM LameStream = nullptr;
  const TShortStereoSample* Buffer = nullptr;
  BE_CONFIG Config{};
  std::vector<uint8_t> mp3buf;
  uint32_t samplesPerChunk = 0;
  AtomicFileWriter* Fout = nullptr;
  bool ok_ = true;
};

}  // namespace sv
