// The Ogg Vorbis entry points of the writer, each forwarding unchanged to the same entry point of
// libvorbis, libvorbisenc or libogg. The real functions are found after this library in its own
// lookup order (RTLD_NEXT), since this library's exports carry the same names.
#include <dlfcn.h>
#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Looks up a symbol in the libraries that follow this one in the search order. RTLD_NEXT is
// relative to the object that calls dlsym, so this helper has to be linked into the same library
// as the wrappers. A plain lookup could return the wrapper itself, which would then call itself
// without end.
void* Next(const char* name) {
  void* p = dlsym(RTLD_NEXT, name);
  if (p == nullptr) {
    // Only a broken installation gets here; continuing would jump to address 0.
    std::fprintf(stderr, "libvorbis64: %s not found\n", name);
    std::abort();
  }
  return p;
}

}  // namespace

// Defines one exported wrapper. For vorbis_info_clear, "real args" becomes real(vi), and the
// pointer type comes from the library header's own declaration, so a signature that differs from
// the header fails to compile. The static local is set on the first call, once even when several
// threads arrive together, and later calls skip the lookup. Returning the call's result is also
// valid where ret is void.
#define SV_FORWARD(ret, name, params, args)                                        \
  extern "C" __attribute__((visibility("default"))) ret name params {              \
    static const auto real = reinterpret_cast<decltype(&::name)>(Next(#name));     \
    return real args;                                                              \
  }

// Parameters and arguments each carry their own parentheses, so that their commas do not split the
// macro's four arguments. Both lists must keep the same order, since two swapped arguments of the
// same type would compile unnoticed.
SV_FORWARD(void, vorbis_info_init, (vorbis_info * vi), (vi))
SV_FORWARD(void, vorbis_info_clear, (vorbis_info * vi), (vi))
SV_FORWARD(void, vorbis_comment_init, (vorbis_comment * vc), (vc))
SV_FORWARD(void, vorbis_comment_add_tag, (vorbis_comment * vc, const char* tag, const char* contents),
           (vc, tag, contents))
SV_FORWARD(void, vorbis_comment_clear, (vorbis_comment * vc), (vc))
SV_FORWARD(int, vorbis_block_init, (vorbis_dsp_state * v, vorbis_block* vb), (v, vb))
SV_FORWARD(int, vorbis_block_clear, (vorbis_block * vb), (vb))
SV_FORWARD(void, vorbis_dsp_clear, (vorbis_dsp_state * v), (v))
SV_FORWARD(int, vorbis_analysis, (vorbis_block * vb, ogg_packet* op), (vb, op))
SV_FORWARD(int, vorbis_analysis_init, (vorbis_dsp_state * v, vorbis_info* vi), (v, vi))
SV_FORWARD(int, vorbis_analysis_headerout,
           (vorbis_dsp_state * v, vorbis_comment* vc, ogg_packet* op, ogg_packet* op_comm, ogg_packet* op_code),
           (v, vc, op, op_comm, op_code))
SV_FORWARD(float**, vorbis_analysis_buffer, (vorbis_dsp_state * v, int vals), (v, vals))
SV_FORWARD(int, vorbis_analysis_wrote, (vorbis_dsp_state * v, int vals), (v, vals))
SV_FORWARD(int, vorbis_analysis_blockout, (vorbis_dsp_state * v, vorbis_block* vb), (v, vb))
SV_FORWARD(int, vorbis_bitrate_addblock, (vorbis_block * vb), (vb))
SV_FORWARD(int, vorbis_bitrate_flushpacket, (vorbis_dsp_state * vd, ogg_packet* op), (vd, op))
SV_FORWARD(int, vorbis_encode_init,
           (vorbis_info * vi, long channels, long rate, long max_bitrate, long nominal_bitrate, long min_bitrate),
           (vi, channels, rate, max_bitrate, nominal_bitrate, min_bitrate))
SV_FORWARD(int, vorbis_encode_setup_vbr, (vorbis_info * vi, long channels, long rate, float quality),
           (vi, channels, rate, quality))
SV_FORWARD(int, vorbis_encode_setup_init, (vorbis_info * vi), (vi))
SV_FORWARD(int, ogg_stream_init, (ogg_stream_state * os, int serialno), (os, serialno))
SV_FORWARD(int, ogg_stream_clear, (ogg_stream_state * os), (os))
SV_FORWARD(int, ogg_page_eos, (const ogg_page* og), (og))
SV_FORWARD(int, ogg_stream_packetin, (ogg_stream_state * os, ogg_packet* op), (os, op))
SV_FORWARD(int, ogg_stream_pageout, (ogg_stream_state * os, ogg_page* og), (os, og))
SV_FORWARD(int, ogg_stream_flush, (ogg_stream_state * os, ogg_page* og), (os, og))
