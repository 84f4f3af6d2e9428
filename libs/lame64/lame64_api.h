/*
 * Turns chunks of interleaved 16-bit samples into MP3 data held in the caller's buffers.
 * beInitStream checks the record and hands back a handle with the chunk and buffer sizes;
 * beEncodeChunk then runs per chunk, and beDeinitStream fetches what the encoder still holds
 * without ending the handle. The handle ends with beCloseStream, which beWriteVBRHeader may
 * follow, or with beWriteInfoTag, which does both jobs in one call.
 */
#pragma once
// The C interface of libLAME64.so, the MP3 encoder library of the program folder: a stream
// interface over 16-bit stereo blocks (little-endian, packed records).
#include <cstddef>
#include <cstdint>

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
      // Quality 2 is stored as 0xFD02, as the complement of 0x02 is 0xFD. A zeroed field fails
      // that test, so the preset's choice stands.
      uint16_t nQuality;  // low byte the quality, high byte its complement (else ignored)
      uint8_t btReserved[255 - 4 * sizeof(uint32_t) - sizeof(uint16_t)];
    } LHV1;
  } format;
};
#pragma pack(pop)

// dwSamples counts the values of both channels: 1152 frames in stereo give 2304, with a buffer of
// 2304 * 5 / 4 + 7200 = 10080 bytes.
BE_ERR beInitStream(BE_CONFIG* pbeConfig, uint32_t* dwSamples, uint32_t* dwBufferSize, HBE_STREAM* phbeStream);
BE_ERR beEncodeChunk(HBE_STREAM hbeStream, uint32_t nSamples, const int16_t* pSamples, uint8_t* pOutput,
                     uint32_t* pdwOutput);
BE_ERR beDeinitStream(HBE_STREAM hbeStream, uint8_t* pOutput, uint32_t* pdwOutput);
BE_ERR beCloseStream(HBE_STREAM hbeStream);
// Takes no handle: it serves the last closed stream that had bWriteVBRHeader set, so call it
// before another such stream is closed.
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
