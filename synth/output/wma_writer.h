#pragma once
// The WMA writer: output format 4 over our own libWmaforge64.so, loaded at run time from the
// program folder. Its writer slot is the output channel + 1 (the mix 0, channel c is c + 1).
#include <string>

#include "synth/output/encoder_libraries.h"
#include "synth/output/output_writer.h"

namespace sv {

constexpr const char* kWmaLibraryName = "libWmaforge64.so";

void UnloadWmaLibrary();

// What InitWMA is asked for: VBR presets 0..4 are the quality levels 10, 25, 50, 75, 90; constant bit
// rate (-1) asks for the bit rate in kbit/s.
struct TWmaSetting {
  int value;
  bool vbr;
};
TWmaSetting WmaSettingFor(int quality, int VBR);

class TWMARecord {
 public:
  int track = -1;             // the library's writer slot, -1 when it could not be initialised
  std::string FileName = "?";

  // data: the PCM buffer the library reads on every DoOutput (OutPcmBuffer).
  bool Create(int aTrack, int quality, int sampleRate, int VBR, void* data);
  void Start(const std::string& destName);
  void DoOutput(unsigned datasize);  // bytes of 16-bit stereo PCM
  void CLose();
};

class TWmaWriter : public IOutputWriter {
 public:
  ~TWmaWriter() override;
  bool WritesThroughStream() const override { return false; }
  bool Prepare(const TWriterParams& params) override;
  bool DoOutput(int frames) override;
  bool Done(uint64_t dataBytes) override;

 private:
  TWMARecord record_;
  std::string path_;
  bool started_ = false;
};

}  // namespace sv
