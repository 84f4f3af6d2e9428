#pragma once
// The Ogg Vorbis writer: 16-bit stereo blocks through the run-time library "libvorbis64.so"
// (libvorbis, libvorbisenc and libogg entry points) into an Ogg stream.
#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <string>

#include "synth/output/encoder_libraries.h"
#include "synth/output/output_writer.h"

namespace sv {

// The VBR quality of a preset 0..4 ("Low".."Very high"); 0.4 for any other value.
float VorbisQuality(int preset);

class TVorbisOut : public IOutputWriter {
 public:
  ~TVorbisOut() override;
  bool Prepare(const TWriterParams& params) override;
  bool DoOutput(int frames) override;
  bool Done(uint64_t dataBytes) override;

 private:
  bool Encode(int frames);
  bool WritePage();
  void Release();

  int FSerial = 0;
  ogg_stream_state OggSS{};
  ogg_page OggPg{};
  ogg_packet OggPk{};
  vorbis_info VInfo{};
  vorbis_comment VComm{};
  vorbis_dsp_state Vdsp{};
  vorbis_block VBlock{};
  ogg_packet header{}, header_comm{}, header_code{};
  long FDesiredNominalBitrate = 128000;
  AtomicFileWriter* Fout = nullptr;
  const TShortStereoSample* Buffer = nullptr;
  // What Prepare set up, released in reverse order by Done or the destructor.
  bool info_ = false, comment_ = false, dsp_ = false, block_ = false, stream_ = false;
  bool ok_ = true;
};

}  // namespace sv
