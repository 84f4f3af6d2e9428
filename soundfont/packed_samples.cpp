/*
 * Turns WavPack blocks stored under the id "vx01" into 16-bit mono frames and back. For reading,
 * PreparePackedBlocks has to run first: it copies the usable blocks and swaps in the codec's id,
 * and DecodePackedSample then lets the library read that copy through a memory stream whose
 * callbacks share one position and one held byte. For writing, EncodePackedSample feeds frames to
 * the library in chunks, and CollectBlock gathers the finished blocks in a string and renames them
 * on the way.
 */
#include "soundfont/packed_samples.h"

#include <wavpack/wavpack.h>

#include <algorithm>
#include <cstring>

#include "common/debug_out.h"
#include "soundfont/sf2_file_format.h"

namespace sv {
namespace {

constexpr size_t kBlockHeaderSize = 32;
// The codec's encoder never makes blocks this long; a larger claim is not a real block.
constexpr uint32_t kMaxBlockFrames = 1u << 20;

// The stream reader handed to the library: a memory buffer with one pushed-back byte.
struct MemoryStream {
  const std::vector<uint8_t>* data;
  int64_t pos = 0;
  // -1 while no byte is held; otherwise a value from 0 to 255 that counts as lying just before
  // pos.
  int pushed = -1;
};

int32_t ReadBytes(void* id, void* out, int32_t count) {
  auto* m = static_cast<MemoryStream*>(id);
  auto* dst = static_cast<uint8_t*>(out);
  int32_t done = 0;
  // The held byte goes out first. pos already stands behind it, so pos moves only by what is
  // copied from the buffer.
  if (count > 0 && m->pushed >= 0) {
    *dst++ = static_cast<uint8_t>(m->pushed);
    m->pushed = -1;
    ++done;
  }
  const int64_t size = static_cast<int64_t>(m->data->size());
  const int64_t n = std::clamp<int64_t>(std::min<int64_t>(count - done, size - m->pos), 0, INT32_MAX);
  if (n > 0) std::memcpy(dst, m->data->data() + m->pos, static_cast<size_t>(n));
  m->pos += n;
  return done + static_cast<int32_t>(n);
}
int32_t WriteBytes(void*, void*, int32_t) { return 0; }  // packed data is never edited in place
int64_t GetPos(void* id) {
  auto* m = static_cast<MemoryStream*>(id);
  // After ten bytes are read and one is pushed back, pos is still 10 but the reader stands at 9.
  return m->pushed >= 0 ? m->pos - 1 : m->pos;
}
int SetPosAbs(void* id, int64_t pos) {
  auto* m = static_cast<MemoryStream*>(id);
  m->pushed = -1;
  // A target outside the buffer lands on its nearest end instead of failing, so pos stays within 0
  // and the size, which ReadBytes relies on.
  m->pos = std::clamp<int64_t>(pos, 0, static_cast<int64_t>(m->data->size()));
  return 0;
}
int SetPosRel(void* id, int64_t delta, int mode) {
  auto* m = static_cast<MemoryStream*>(id);
  // GetPos counts the held byte, so a relative seek has to read it before SetPosAbs drops that
  // byte.
  const int64_t base = mode == SEEK_SET ? 0 : mode == SEEK_CUR ? GetPos(id) : static_cast<int64_t>(m->data->size());
  return SetPosAbs(id, base + delta);
}
int PushBackByte(void* id, int c) {
  auto* m = static_cast<MemoryStream*>(id);
  // There is room for one byte only, and at position 0 a held byte would make GetPos answer -1.
  if (m->pushed >= 0 || m->pos == 0) return EOF;
  m->pushed = c & 0xFF;
  return c;
}
int64_t GetLength(void* id) { return static_cast<int64_t>(static_cast<MemoryStream*>(id)->data->size()); }
int CanSeek(void*) { return 1; }
int TruncateHere(void*) { return -1; }
int CloseStream(void*) { return 0; }

WavpackStreamReader64 kReader = {ReadBytes, WriteBytes, GetPos,  SetPosAbs,    SetPosRel,  PushBackByte,
                                 GetLength, CanSeek,    TruncateHere, CloseStream};

uint32_t Failed(const char* reason) {
  DebugOutFmt("decompression failed: %.80s", reason);
  return 0;
}

}  // namespace

bool PreparePackedBlocks(const uint8_t* data, size_t size, std::vector<uint8_t>& blocks, uint64_t& blockFrames) {
  blocks.clear();
  blockFrames = 0;
  size_t off = 0;
  while (size - off >= kBlockHeaderSize && std::memcmp(data + off, kPackedBlockId, 4) == 0) {
    // The size field leaves out the id and itself, 8 bytes together: a field of 24 means a 32-byte
    // block, which is a bare header and the shortest accepted. Widening before the addition keeps
    // a huge field from wrapping to a small length.
    const uint64_t length = static_cast<uint64_t>(sf2::Get32(data + off + 4)) + 8;
    const uint32_t frames = sf2::Get32(data + off + 20);
    // Blocks taken before this point are kept. The length test also keeps off from passing size,
    // so the subtraction in the loop condition cannot wrap.
    if (length < kBlockHeaderSize || length > size - off || frames > kMaxBlockFrames) break;
    blocks.insert(blocks.end(), data + off, data + off + length);
    std::memcpy(blocks.data() + blocks.size() - length, kWavPackBlockId, 4);
    blockFrames += frames;
    off += length;
  }
  return !blocks.empty();
}

uint32_t DecodePackedSample(const std::vector<uint8_t>& blocks, int16_t* target, uint32_t targetFrames) {
  MemoryStream stream{&blocks};
  char error[128] = {};
  // The library reads through the address of the local stream, so the context must be closed
  // before this function returns.
  WavpackContext* wpc = WavpackOpenFileInputEx64(&kReader, &stream, nullptr, error, 0, 0);
  if (wpc == nullptr) return Failed(error);
  // The buffers are sized for mono 16-bit frames; any other stream is refused.
  if (WavpackGetNumChannels(wpc) != 1 || WavpackGetBytesPerSample(wpc) != 2 || WavpackGetBitsPerSample(wpc) != 16 ||
      (WavpackGetMode(wpc) & MODE_FLOAT) != 0) {
    WavpackCloseFile(wpc);
    return Failed("stream is not mono 16-bit");
  }
  const int64_t announced = WavpackGetNumSamples64(wpc);
  constexpr uint32_t kChunk = 4096;
  int32_t buffer[kChunk];
  uint32_t written = 0;
  uint64_t decoded = 0;
  for (;;) {
    const uint32_t got = WavpackUnpackSamples(wpc, buffer, kChunk);
    if (got == 0) break;
    decoded += got;
    // Once target is full, take is 0 and the loop runs on only to count. With 5000 target frames,
    // the first chunk copies 4096, the second at most 904, later ones none.
    const uint32_t take = std::min(got, targetFrames - written);
    for (uint32_t i = 0; i < take; ++i) target[written + i] = static_cast<int16_t>(buffer[i]);
    written += take;
  }
  WavpackCloseFile(wpc);
  // A negative count means the stream does not state its length; the frames really decoded are
  // used then. The answer may exceed what was written to target.
  const uint64_t total = announced >= 0 ? static_cast<uint64_t>(announced) : decoded;
  return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

namespace {

int CollectBlock(void* id, void* data, int32_t count) {
  auto* out = static_cast<std::string*>(id);
  const size_t at = out->size();
  out->append(static_cast<const char*>(data), static_cast<size_t>(count));
  // The id is changed in the collected copy, at the offset where this block begins; the library's
  // own buffer stays as it was.
  if (count >= 4 && std::memcmp(out->data() + at, kWavPackBlockId, 4) == 0) std::memcpy(out->data() + at, kPackedBlockId, 4);
  return 1;
}

}  // namespace

bool EncodePackedSample(const int16_t* frames, uint32_t count, uint32_t sampleRate, std::string& out) {
  out.clear();
  WavpackContext* wpc = WavpackOpenFileOutput(CollectBlock, &out, nullptr);
  if (wpc == nullptr) return false;
  WavpackConfig config{};
  config.bytes_per_sample = 2;
  config.bits_per_sample = 16;
  config.num_channels = 1;
  config.channel_mask = 4;
  config.sample_rate = sampleRate > 0 ? static_cast<int32_t>(sampleRate) : 44100;
  // The total count is given before any frame is packed.
  bool ok = WavpackSetConfiguration64(wpc, &config, count, nullptr) != 0 && WavpackPackInit(wpc) != 0;
  std::vector<int32_t> buffer;
  constexpr uint32_t kChunk = 65536;
  for (uint32_t done = 0; ok && done < count; done += kChunk) {
    const uint32_t n = std::min(kChunk, count - done);
    // The library takes samples as 32-bit integers, so each chunk is widened into this buffer.
    buffer.assign(frames + done, frames + done + n);
    ok = WavpackPackSamples(wpc, buffer.data(), n) != 0;
  }
  // Flushing hands the last, partly filled block to CollectBlock; before that, out is incomplete.
  // After an error, out may hold the blocks made so far.
  ok = ok && WavpackFlushSamples(wpc) != 0;
  WavpackCloseFile(wpc);
  return ok;
}

}  // namespace sv
