/*
 * Turns blocks of 16-bit stereo frames into an Ogg Vorbis stream, calling the encoder through
 * pointers bound at run time. Prepare sets up the encoder and writes the headers, DoOutput then
 * encodes each block from the caller's buffer, and Done drains what is left and frees the state.
 * Packets gather in OggSS until a page is ready, and WritePage passes it to the output stream. A
 * failed write stays recorded in ok_, so Done still reports it.
 */
#include "synth/output/vorbis_writer.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "common/debug_out.h"
#include "synth/output/encoder_library.h"

namespace sv {
namespace {

// The list is expanded twice, once into pointer fields and once into their binding, so a further
// library function needs adding here alone.
#define SV_VORBIS_EXPORTS(X)    \
  X(vorbis_info_init)           \
  X(vorbis_info_clear)          \
  X(vorbis_comment_init)        \
  X(vorbis_comment_add_tag)     \
  X(vorbis_comment_clear)       \
  X(vorbis_block_init)          \
  X(vorbis_block_clear)         \
  X(vorbis_dsp_clear)           \
  X(vorbis_analysis)            \
  X(vorbis_analysis_init)       \
  X(vorbis_analysis_headerout)  \
  X(vorbis_analysis_buffer)     \
  X(vorbis_analysis_wrote)      \
  X(vorbis_analysis_blockout)   \
  X(vorbis_bitrate_addblock)    \
  X(vorbis_bitrate_flushpacket) \
  X(vorbis_encode_init)         \
  X(vorbis_encode_setup_vbr)    \
  X(vorbis_encode_setup_init)   \
  X(ogg_stream_init)            \
  X(ogg_stream_clear)           \
  X(ogg_page_eos)               \
  X(ogg_stream_packetin)        \
  X(ogg_stream_pageout)         \
  X(ogg_stream_flush)

struct TVorbisApi {
// decltype takes the signature from the library's header without using the function itself, so the
// declaration needs no link to the library.
#define SV_DECLARE(name) decltype(&::name) name = nullptr;
  SV_VORBIS_EXPORTS(SV_DECLARE)
#undef SV_DECLARE
  TRuntimeLibrary lib;
};

std::mutex g_mutex;
std::unique_ptr<TVorbisApi> g_vorbis;

std::unique_ptr<IOutputWriter> MakeVorbisWriter() { return std::make_unique<TVorbisOut>(); }

constexpr float kPresetQuality[5] = {0.1f, 0.2f, 0.4f, 0.6f, 0.8f};

}  // namespace

// The range check guards the table index: 3 gives 0.6, while -1 or 5 gives 0.4, the same as preset
// 2.
float VorbisQuality(int preset) { return preset >= 0 && preset < 5 ? kPresetQuality[preset] : 0.4f; }

bool LoadVorbisLibrary(const std::string& folder) {
  const bool loaded = LoadRuntimeLibraryOnce(g_mutex, g_vorbis, folder, "libvorbis64.so", [](TVorbisApi& api) {
    bool bound = true;
    SV_VORBIS_EXPORTS(SV_BIND_EXPORT)
    return bound;
  });
  // Registration waits for a successful load, so the factory is not offered on behalf of a library
  // that failed to bind.
  if (loaded) RegisterOutputFormat(3, &MakeVorbisWriter);
  return loaded;
}

TVorbisOut::~TVorbisOut() { Release(); }

void TVorbisOut::Release() {
  if (g_vorbis == nullptr) return;
  const TVorbisApi& v = *g_vorbis;
  // The order matters because the block refers to the dsp state and that to the info. Clearing the
  // flags afterwards makes a second call harmless, as when the destructor follows Done.
  if (stream_) v.ogg_stream_clear(&OggSS);
  if (block_) v.vorbis_block_clear(&VBlock);
  if (dsp_) v.vorbis_dsp_clear(&Vdsp);
  if (comment_) v.vorbis_comment_clear(&VComm);
  if (info_) v.vorbis_info_clear(&VInfo);
  stream_ = block_ = dsp_ = comment_ = info_ = false;
}

// Each flag is set as its object comes into being, so an early return can leave the cleanup to the
// destructor. The stream and sample buffer are kept as plain pointers and must outlive the
// encoding.
bool TVorbisOut::Prepare(const TWriterParams& p) {
  if (!LoadVorbisLibrary() || p.Stream == nullptr || p.Pcm == nullptr) return false;
  const TVorbisApi& v = *g_vorbis;
  FDesiredNominalBitrate = 128000;
  Buffer = p.Pcm;
  Fout = p.Stream;
  v.vorbis_info_init(&VInfo);
  info_ = true;
  int rc = 0;
  // A preset takes precedence over the bit rate. With preset -1 and bit rate -1 this branch still
  // runs, at quality 0.4.
  if (p.VBRPreset >= 0 || p.BitrateKbs == -1) {
    const float quality = VorbisQuality(p.VBRPreset);
    rc = v.vorbis_encode_setup_vbr(&VInfo, 2, p.SampleRate, quality);
    if (rc == 0) rc = v.vorbis_encode_setup_init(&VInfo);
  } else {
    // Managed bit rate, nominal only: no minimum or maximum.
    FDesiredNominalBitrate = static_cast<long>(p.BitrateKbs) * 1000;
    // Here -1 means no limit; 192 kbs asks for a nominal 192000 bits per second.
    rc = v.vorbis_encode_init(&VInfo, 2, p.SampleRate, -1, FDesiredNominalBitrate, -1);
  }
  if (rc != 0)
    return Failed("the Vorbis encoder refused " + std::to_string(p.SampleRate) + " Hz at this quality or bit rate (error " +
                  std::to_string(rc) + ")");
  v.vorbis_comment_init(&VComm);
  comment_ = true;
  const std::string year = std::to_string(CurrentYear());
  const std::string title = TitleOfFile(p.FileName);
  v.vorbis_comment_add_tag(&VComm, "Comment", "Made with Phonaris2");
  v.vorbis_comment_add_tag(&VComm, "Year", year.c_str());
  v.vorbis_comment_add_tag(&VComm, "Title", title.c_str());
  // Each step needs the one before, and the short circuit leaves the later flags false once one
  // fails.
  dsp_ = v.vorbis_analysis_init(&Vdsp, &VInfo) == 0;
  block_ = dsp_ && v.vorbis_block_init(&Vdsp, &VBlock) == 0;
  stream_ = block_ && v.ogg_stream_init(&OggSS, FSerial) == 0;
  if (!stream_ || v.vorbis_analysis_headerout(&Vdsp, &VComm, &header, &header_comm, &header_code) != 0)
    return Failed("the Vorbis encoder did not start");
  // A decoder expects identification, comment and setup headers in exactly this order.
  v.ogg_stream_packetin(&OggSS, &header);
  v.ogg_stream_packetin(&OggSS, &header_comm);
  v.ogg_stream_packetin(&OggSS, &header_code);
  // The headers stand on pages of their own, before any audio.
  while (ok_ && v.ogg_stream_flush(&OggSS, &OggPg) != 0) WritePage();
  return ok_;
}

bool TVorbisOut::WritePage() {
  // Testing ok_ last keeps a later successful write from hiding an earlier failure.
  ok_ = Fout->Write(OggPg.header, static_cast<size_t>(OggPg.header_len)) &&
        Fout->Write(OggPg.body, static_cast<size_t>(OggPg.body_len)) && ok_;
  return ok_;
}

// Hands the frames to the encoder (none: the end of the stream) and writes every page finished.
bool TVorbisOut::Encode(int frames) {
  const TVorbisApi& v = *g_vorbis;
  if (frames > 0) {
    float** buffer = v.vorbis_analysis_buffer(&Vdsp, frames);
    if (buffer == nullptr) return ok_ = Failed("the Vorbis encoder has no buffer");
    for (int i = 0; i < frames; ++i) {
      // The encoder takes one float array per channel; dividing by 32768 maps -32768 to -1.0 and
      // 16384 to 0.5.
      buffer[0][i] = Buffer[i].Le / 32768.0f;
      buffer[1][i] = Buffer[i].Ri / 32768.0f;
    }
  }
  if (v.vorbis_analysis_wrote(&Vdsp, std::max(frames, 0)) != 0) return ok_ = Failed("the Vorbis encoder failed");
  // The encoder holds samples back until a block is complete, so one call may yield no block or
  // several.
  while (v.vorbis_analysis_blockout(&Vdsp, &VBlock) == 1) {
    // No packet is requested here because the bit rate manager hands packets out through the flush
    // loop below.
    v.vorbis_analysis(&VBlock, nullptr);
    v.vorbis_bitrate_addblock(&VBlock);
    while (v.vorbis_bitrate_flushpacket(&Vdsp, &OggPk) == 1) {
      v.ogg_stream_packetin(&OggSS, &OggPk);
      while (v.ogg_stream_pageout(&OggSS, &OggPg) != 0) {
        WritePage();
        if (v.ogg_page_eos(&OggPg) != 0) break;
      }
    }
  }
  return ok_;
}

// An empty block must not reach Encode, where zero frames would end the stream early.
bool TVorbisOut::DoOutput(int frames) { return frames <= 0 || Encode(frames); }

bool TVorbisOut::Done(uint64_t) {
  Encode(0);
  Release();
  return ok_;
}

}  // namespace sv
