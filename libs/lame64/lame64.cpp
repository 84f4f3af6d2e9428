// The stream interface of the MP3 writer over libmp3lame. Each BE_CONFIG field maps onto the
// libmp3lame setting of the same meaning:
//   dwSampleRate1 -> in_samplerate, dwReSampleRate -> out_samplerate (0: libmp3lame chooses),
//   nMode -> mode (stereo, joint stereo, dual channel, mono; mono takes one channel),
//   bEnableVBR off -> VBR off with brate = dwBitrate (a constant bit rate);
//   bEnableVBR on -> nVbrMethod (default, old = vbr_rh, new/mtrh = vbr_mtrh, abr with
//     dwVbrAbr_bps / 1000 as mean), VBR_q = nVBRQuality, dwBitrate / dwMaxBitrate as the lowest /
//     highest bit rate when not 0,
//   bWriteVBRHeader -> bWriteVbrTag (off: no Xing/Info frame at all; on: libmp3lame reserves the
//     first frame and beWriteVBRHeader fills it once the stream is closed),
//   bPrivate1 -> extension, bCRC1 -> error_protection, bCopyright1 -> copyright,
//   bOriginal1 -> original, dwEmphasis -> emphasis, bNoRes -> disable_reservoir,
//   bStrictIso -> strict_ISO, nQuality -> quality only when its high byte is the complement of its
//   low byte, nPreset -> the quality or libmp3lame preset of the same name (below).
// dwMpegVersion and dwPsyModel are outputs of older encoders and are not read.
#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <memory>
#include <vector>

#include "libs/lame64/lame64_api.h"

#define SV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct TStream {
  lame_t gfp = nullptr;
  uint32_t samples = 0;     // interleaved samples per chunk
  uint32_t bufferSize = 0;  // the output buffer the caller was told to provide
  int channels = 2;
  bool vbrTag = false;
};

std::mutex g_mutex;
std::vector<std::unique_ptr<TStream>> g_streams;
// A closed stream whose VBR header is still to be written (beWriteVBRHeader names only the file).
lame_t g_pendingTag = nullptr;

TStream* Find(HBE_STREAM h) {
  for (const auto& s : g_streams)
    if (s.get() == h) return s.get();
  return nullptr;
}

void Remove(TStream* s) {
  std::erase_if(g_streams, [s](const std::unique_ptr<TStream>& x) { return x.get() == s; });
}

void SetPending(lame_t gfp) {
  if (g_pendingTag != nullptr) lame_close(g_pendingTag);
  g_pendingTag = gfp;
}

// The encoder presets of the configuration record: a quality level or a libmp3lame preset.
struct TPreset {
  int nPreset;
  int quality;      // -1: none
  int lamePreset;   // 0: none
};
constexpr TPreset kPresets[] = {
    {0, 5, 0},   {1, 9, 0},        {2, 2, 0},        {3, 5, 0} /* voice: mono and the bit rate are the caller's */,
    {4, -1, R3MIX}, {5, 0, 0},     {6, -1, STANDARD}, {7, -1, STANDARD_FAST},
    {8, -1, EXTREME}, {9, -1, EXTREME_FAST}, {10, -1, INSANE},
};

vbr_mode VbrMode(int method) {
  switch (method) {
    case VBR_METHOD_NONE: return vbr_off;
    case VBR_METHOD_OLD: return vbr_rh;
    case VBR_METHOD_NEW:
    case VBR_METHOD_MTRH: return vbr_mtrh;
    case VBR_METHOD_ABR: return vbr_abr;
    default: return vbr_default;
  }
}

bool Configure(lame_t gfp, const BE_CONFIG& c) {
  const auto& l = c.format.LHV1;
  static constexpr MPEG_mode kModes[] = {STEREO, JOINT_STEREO, DUAL_CHANNEL, MONO};
  if (l.nMode < 0 || l.nMode > 3) return false;
  lame_set_num_channels(gfp, l.nMode == BE_MP3_MODE_MONO ? 1 : 2);
  lame_set_in_samplerate(gfp, static_cast<int>(l.dwSampleRate1));
  if (l.dwReSampleRate != 0) lame_set_out_samplerate(gfp, static_cast<int>(l.dwReSampleRate));
  lame_set_mode(gfp, kModes[l.nMode]);
  lame_set_write_id3tag_automatic(gfp, 0);  // the writer writes its own tag
  if (l.bEnableVBR != 0) {
    lame_set_VBR(gfp, VbrMode(l.nVbrMethod));
    lame_set_VBR_q(gfp, std::clamp(l.nVBRQuality, 0, 9));
    if (l.dwBitrate != 0) lame_set_VBR_min_bitrate_kbps(gfp, static_cast<int>(l.dwBitrate));
    if (l.dwMaxBitrate != 0) lame_set_VBR_max_bitrate_kbps(gfp, static_cast<int>(l.dwMaxBitrate));
    if (l.nVbrMethod == VBR_METHOD_ABR) lame_set_VBR_mean_bitrate_kbps(gfp, static_cast<int>(l.dwVbrAbr_bps / 1000));
  } else {
    lame_set_VBR(gfp, vbr_off);
    lame_set_brate(gfp, static_cast<int>(l.dwBitrate));
  }
  lame_set_bWriteVbrTag(gfp, l.bWriteVBRHeader != 0 ? 1 : 0);
  lame_set_extension(gfp, l.bPrivate1 != 0);
  lame_set_error_protection(gfp, l.bCRC1 != 0);
  lame_set_copyright(gfp, l.bCopyright1 != 0);
  lame_set_original(gfp, l.bOriginal1 != 0);
  lame_set_emphasis(gfp, static_cast<int>(l.dwEmphasis));
  lame_set_disable_reservoir(gfp, l.bNoRes != 0);
  lame_set_strict_ISO(gfp, l.bStrictIso != 0);
  for (const TPreset& p : kPresets) {
    if (p.nPreset != l.nPreset) continue;
    if (p.quality >= 0) lame_set_quality(gfp, p.quality);
    if (p.lamePreset != 0) lame_set_preset(gfp, p.lamePreset);
  }
  const int q = l.nQuality & 0xFF;
  if (q == (~(l.nQuality >> 8) & 0xFF)) lame_set_quality(gfp, q);
  return lame_init_params(gfp) >= 0;
}

// Writes the Xing/Info frame over the frame reserved for it, after any ID3v2 tag at the start.
BE_ERR WriteTagFrame(lame_t gfp, const char* fileName) {
  unsigned char frame[2880];
  const size_t size = lame_get_lametag_frame(gfp, frame, sizeof frame);
  if (size == 0 || size > sizeof frame) return BE_ERR_INVALID_FORMAT;
  FILE* f = std::fopen(fileName, "r+b");
  if (f == nullptr) return BE_ERR_INVALID_HANDLE;
  unsigned char h[10] = {};
  long offset = 0;
  if (std::fread(h, 1, 10, f) == 10 && std::memcmp(h, "ID3", 3) == 0 && ((h[6] | h[7] | h[8] | h[9]) & 0x80) == 0) {
    offset = 10 + ((long{h[6]} << 21) | (long{h[7]} << 14) | (long{h[8]} << 7) | long{h[9]});
    if ((h[5] & 0x10) != 0) offset += 10;  // footer
  }
  const bool ok = std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(frame, 1, size, f) == size;
  return std::fclose(f) == 0 && ok ? BE_ERR_SUCCESSFUL : BE_ERR_INVALID_HANDLE;
}

}  // namespace

SV_EXPORT BE_ERR beInitStream(BE_CONFIG* cfg, uint32_t* dwSamples, uint32_t* dwBufferSize, HBE_STREAM* phbeStream) {
  if (cfg == nullptr || dwSamples == nullptr || dwBufferSize == nullptr || phbeStream == nullptr)
    return BE_ERR_INVALID_FORMAT_PARAMETERS;
  *phbeStream = nullptr;
  if (cfg->dwConfig != BE_CONFIG_LAME) return BE_ERR_INVALID_FORMAT;
  if (cfg->format.LHV1.dwStructVersion < 1 || cfg->format.LHV1.dwStructSize < offsetof(BE_CONFIG, format.LHV1.btReserved))
    return BE_ERR_INVALID_FORMAT_PARAMETERS;
  lame_t gfp = lame_init();
  if (gfp == nullptr) return BE_ERR_NO_MORE_HANDLES;
  if (!Configure(gfp, *cfg)) {
    lame_close(gfp);
    return BE_ERR_INVALID_FORMAT_PARAMETERS;
  }
  auto stream = std::make_unique<TStream>();
  TStream* s = stream.get();
  s->gfp = gfp;
  s->channels = lame_get_num_channels(gfp);
  s->samples = static_cast<uint32_t>(lame_get_framesize(gfp) * s->channels);
  // libmp3lame's own worst case for a chunk, which also holds the final flush.
  s->bufferSize = s->samples * 5 / 4 + 7200;
  s->vbrTag = cfg->format.LHV1.bWriteVBRHeader != 0;
  std::lock_guard lock(g_mutex);
  g_streams.push_back(std::move(stream));
  *dwSamples = s->samples;
  *dwBufferSize = s->bufferSize;
  *phbeStream = s;
  return BE_ERR_SUCCESSFUL;
}

SV_EXPORT BE_ERR beEncodeChunk(HBE_STREAM h, uint32_t nSamples, const int16_t* pSamples, uint8_t* pOutput,
                               uint32_t* pdwOutput) {
  std::lock_guard lock(g_mutex);
  TStream* s = Find(h);
  if (s == nullptr || pdwOutput == nullptr) return BE_ERR_INVALID_HANDLE;
  *pdwOutput = 0;
  if (nSamples > s->samples || nSamples % static_cast<uint32_t>(s->channels) != 0 || pOutput == nullptr ||
      (nSamples > 0 && pSamples == nullptr))
    return BE_ERR_INVALID_FORMAT_PARAMETERS;
  const int frames = static_cast<int>(nSamples) / s->channels;
  auto* pcm = const_cast<short*>(pSamples);
  const int n = s->channels == 2
                    ? lame_encode_buffer_interleaved(s->gfp, pcm, frames, pOutput, static_cast<int>(s->bufferSize))
                    : lame_encode_buffer(s->gfp, pcm, pcm, frames, pOutput, static_cast<int>(s->bufferSize));
  if (n < 0) return n == -1 ? BE_ERR_BUFFER_TOO_SMALL : BE_ERR_INVALID_FORMAT_PARAMETERS;
  *pdwOutput = static_cast<uint32_t>(n);
  return BE_ERR_SUCCESSFUL;
}

namespace {

template <class Flush>
BE_ERR FlushInto(HBE_STREAM h, uint8_t* pOutput, uint32_t* pdwOutput, Flush flush) {
  std::lock_guard lock(g_mutex);
  TStream* s = Find(h);
  if (s == nullptr || pdwOutput == nullptr || pOutput == nullptr) return BE_ERR_INVALID_HANDLE;
  const int n = flush(s->gfp, pOutput, static_cast<int>(s->bufferSize));
  *pdwOutput = n > 0 ? static_cast<uint32_t>(n) : 0;
  return n >= 0 ? BE_ERR_SUCCESSFUL : BE_ERR_BUFFER_TOO_SMALL;
}

}  // namespace

SV_EXPORT BE_ERR beDeinitStream(HBE_STREAM h, uint8_t* pOutput, uint32_t* pdwOutput) {
  return FlushInto(h, pOutput, pdwOutput, lame_encode_flush);
}

SV_EXPORT BE_ERR beFlushNoGap(HBE_STREAM h, uint8_t* pOutput, uint32_t* pdwOutput) {
  return FlushInto(h, pOutput, pdwOutput, lame_encode_flush_nogap);
}

SV_EXPORT BE_ERR beCloseStream(HBE_STREAM h) {
  std::lock_guard lock(g_mutex);
  TStream* s = Find(h);
  if (s == nullptr) return BE_ERR_INVALID_HANDLE;
  // With a VBR header to come, the encoder's frame counts are kept for beWriteVBRHeader.
  if (s->vbrTag) SetPending(s->gfp);
  else lame_close(s->gfp);
  Remove(s);
  return BE_ERR_SUCCESSFUL;
}

SV_EXPORT BE_ERR beWriteVBRHeader(const char* lpszFileName) {
  std::lock_guard lock(g_mutex);
  if (g_pendingTag == nullptr || lpszFileName == nullptr) return BE_ERR_INVALID_HANDLE;
  const BE_ERR err = WriteTagFrame(g_pendingTag, lpszFileName);
  SetPending(nullptr);
  return err;
}

// Writes the stream's Xing/Info frame into the file (when one is named and was reserved) and
// closes the stream.
SV_EXPORT BE_ERR beWriteInfoTag(HBE_STREAM h, const char* lpszFileName) {
  std::lock_guard lock(g_mutex);
  TStream* s = Find(h);
  if (s == nullptr) return BE_ERR_INVALID_HANDLE;
  const BE_ERR err = lpszFileName != nullptr && s->vbrTag ? WriteTagFrame(s->gfp, lpszFileName) : BE_ERR_SUCCESSFUL;
  lame_close(s->gfp);
  Remove(s);
  return err;
}

__attribute__((destructor)) static void ReleasePendingTag() { SetPending(nullptr); }
