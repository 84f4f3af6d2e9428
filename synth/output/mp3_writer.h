#pragma once
// The MP3 writer: 16-bit stereo blocks through the stream interface of the run-time MP3 encoder
// library "libLAME64.so", behind an ID3v2.3 tag written first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "synth/output/output_writer.h"

// The encoder library's interface (C linkage, little-endian, packed records).
extern "C" {

typedef uint32_t BE_ERR;
typedef void* HBE_STREAM;

#define BE_ERR_SUCCESSFUL 0u
#define BE_ERR_INVALID_FORMAT 1u
#define BE_ERR_INVALID_FORMAT_PARAMETERS 2u
#define BE_ERR_NO_MORE_HANDLES 3u
#define BE_ERR_INVALID_HANDLE 4u
#define BE_ERR_BUFFER_TOO_SMALL 5u

#define BE_CONFIG_MP3 0u
#define BE_CONFIG_LAME 256u

#define BE_MP3_MODE_STEREO 0
#define BE_MP3_MODE_JSTEREO 1
#define BE_MP3_MODE_DUALCHANNEL 2
#define BE_MP3_MODE_MONO 3

#define VBR_METHOD_NONE -1
#define VBR_METHOD_DEFAULT 0
#define VBR_METHOD_OLD 1
#define VBR_METHOD_NEW 2
#define VBR_METHOD_MTRH 3
#define VBR_METHOD_ABR 4

#pragma pack(push, 1)
struct BE_CONFIG {
  uint32_t dwConfig;  // BE_CONFIG_LAME: the LAME form below
  union {
    struct {
      uint32_t dwStructVersion;
      uint32_t dwStructSize;
      uint32_t dwSampleRate1;
      uint32_t dwReSampleRate;  // 0: the encoder chooses
      int32_t nMode;
      uint32_t dwBitrate;
      uint32_t dwMaxBitrate;
      int32_t nPreset;
      uint32_t dwMpegVersion;
      uint32_t dwPsyModel;
      uint32_t dwEmphasis;
      uint32_t bPrivate1;
      uint32_t bCRC1;
      uint32_t bCopyright1;
      uint32_t bOriginal1;
      uint32_t bWriteVBRHeader;
      uint32_t bEnableVBR;
      int32_t nVBRQuality;
      uint32_t dwVbrAbr_bps;
      int32_t nVbrMethod;
      uint32_t bNoRes;
      uint32_t bStrictIso;
      uint16_t nQuality;  // low byte the quality, high byte its complement (else ignored)
      uint8_t btReserved[255 - 4 * sizeof(uint32_t) - sizeof(uint16_t)];
    } LHV1;
  } format;
};
#pragma pack(pop)

BE_ERR beInitStream(BE_CONFIG* pbeConfig, uint32_t* dwSamples, uint32_t* dwBufferSize, HBE_STREAM* phbeStream);
BE_ERR beEncodeChunk(HBE_STREAM hbeStream, uint32_t nSamples, const int16_t* pSamples, uint8_t* pOutput,
                     uint32_t* pdwOutput);
BE_ERR beDeinitStream(HBE_STREAM hbeStream, uint8_t* pOutput, uint32_t* pdwOutput);
BE_ERR beCloseStream(HBE_STREAM hbeStream);
BE_ERR beWriteVBRHeader(const char* lpszFileName);
BE_ERR beFlushNoGap(HBE_STREAM hbeStream, uint8_t* pOutput, uint32_t* pdwOutput);
BE_ERR beWriteInfoTag(HBE_STREAM hbeStream, const char* lpszFileName);

}  // extern "C"

static_assert(sizeof(BE_CONFIG) == 331, "BE_CONFIG is 331 bytes");
static_assert(offsetof(BE_CONFIG, format.LHV1.dwStructVersion) == 4);
static_assert(offsetof(BE_CONFIG, format.LHV1.dwSampleRate1) == 12);
static_assert(offsetof(BE_CONFIG, format.LHV1.nMode) == 20);
static_assert(offsetof(BE_CONFIG, format.LHV1.dwBitrate) == 24);
static_assert(offsetof(BE_CONFIG, format.LHV1.nPreset) == 32);
static_assert(offsetof(BE_CONFIG, format.LHV1.bPrivate1) == 48);
static_assert(offsetof(BE_CONFIG, format.LHV1.bWriteVBRHeader) == 64);
static_assert(offsetof(BE_CONFIG, format.LHV1.bEnableVBR) == 68);
static_assert(offsetof(BE_CONFIG, format.LHV1.nVBRQuality) == 72);
static_assert(offsetof(BE_CONFIG, format.LHV1.nVbrMethod) == 80);
static_assert(offsetof(BE_CONFIG, format.LHV1.bStrictIso) == 88);
static_assert(offsetof(BE_CONFIG, format.LHV1.nQuality) == 92);
static_assert(offsetof(BE_CONFIG, format.LHV1.btReserved) == 94);

namespace sv {

// The encoder configuration the writer asks for: constant bit rate (preset -1) or VBR presets 0..4.
BE_CONFIG MakeMp3Config(int bitrateKbs, int preset, int sampleRate);

// The ID3v2.3 tag at the start of every MP3 file: TIT2 (the title, in the one-byte code page, at
// most 255 bytes), TYER (year), TENC and TSSE; no padding.
std::string MakeMp3Tag(const std::string& title, int year);

// Loads "libLAME64.so" from the folder (the program folder) once and registers the MP3 format.
bool LoadMp3EncoderLibrary(const std::string& folder = ProgramFolder());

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
