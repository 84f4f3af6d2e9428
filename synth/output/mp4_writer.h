#pragma once
// The M4A writer: 16-bit stereo blocks through the run-time AAC encoder library "libfaaclib64.so"
// into an MP4 container written by "libmp4v2x64.so"; without the container library, raw AAC in
// ADTS frames (".aac").
#include <cstdint>
#include <string>

#include "platform/folders.h"
#include "synth/output/output_writer.h"

// The AAC encoder library's interface (C linkage).
extern "C" {

typedef void* faacEncHandle;

#define MPEG4 0
#define MPEG2 1
#define MAIN 1
#define LOW 2
#define LTP 4
#define RAW_STREAM 0
#define ADTS_STREAM 1
#define FAAC_INPUT_16BIT 1  // interleaved 16-bit samples
#define FAAC_INPUT_FLOAT 4  // interleaved floats at 16-bit scale

struct faacEncConfiguration {
  int version;
  const char* name;
  const char* copyright;
  unsigned int mpegVersion;    // MPEG4 or MPEG2 (the id bit of ADTS headers)
  unsigned int aacObjectType;  // MAIN, LOW or LTP
  unsigned int allowMidside;
  unsigned int useLfe;
  unsigned int useTns;
  unsigned long bitRate;       // per channel; 0: quantqual decides
  unsigned int bandWidth;      // Hz; 0: the encoder chooses
  unsigned long quantqual;     // quality 10..500, 100 the default
  unsigned int outputFormat;   // RAW_STREAM or ADTS_STREAM
  unsigned int inputFormat;    // FAAC_INPUT_16BIT or FAAC_INPUT_FLOAT
};

faacEncHandle faacEncOpen(unsigned long sampleRate, unsigned int numChannels, unsigned long* inputSamples,
                          unsigned long* maxOutputBytes);
faacEncConfiguration* faacEncGetCurrentConfiguration(faacEncHandle h);
// 1 when the encoder took the configuration, 0 when not.
int faacEncSetConfiguration(faacEncHandle h, faacEncConfiguration* config);
// The same in one call, with 16-bit input: 1 or 0.
int faacEncSetConfigVals(faacEncHandle h, unsigned int mpegVersion, unsigned int aacObjectType,
                         unsigned int outputFormat, unsigned long quantqual, unsigned int bandWidth,
                         unsigned long bitRate);
// The AudioSpecificConfig in a buffer the caller releases with free(); 0 or -1.
int faacEncGetDecoderSpecificInfo(faacEncHandle h, unsigned char** ppBuffer, unsigned long* pSize);
// Bytes of the next frame (0 while the encoder fills its delay), -1 on failure; no input flushes.
int faacEncEncode(faacEncHandle h, const void* inputBuffer, unsigned int samplesInput, unsigned char* outputBuffer,
                  unsigned int bufferSize);
int faacEncClose(faacEncHandle h);

// The MP4 container library's interface (C linkage).
typedef void* MP4FileHandle;
typedef uint32_t MP4TrackId;
typedef uint64_t MP4Duration;
#define MP4_INVALID_TRACK_ID 0u
#define MP4_INVALID_DURATION (~uint64_t{0})
#define MP4_MPEG4_AUDIO_TYPE 0x40

MP4FileHandle MP4CreateEx(const char* fileName, uint32_t verbosity, uint32_t flags, int add_ftyp, int add_iods,
                          char* majorBrand, uint32_t minorVersion, char** supportedBrands,
                          uint32_t supportedBrandsCount);
bool MP4SetTimeScale(MP4FileHandle f, uint32_t value);
MP4TrackId MP4AddAudioTrack(MP4FileHandle f, uint32_t timeScale, MP4Duration sampleDuration, uint8_t audioType);
bool MP4SetAudioProfileLevel(MP4FileHandle f, uint8_t value);
bool MP4SetTrackESConfiguration(MP4FileHandle f, MP4TrackId track, const uint8_t* config, uint32_t size);
bool MP4SetMetadataTool(MP4FileHandle f, const char* value);
bool MP4SetMetadataComment(MP4FileHandle f, const char* value);
bool MP4SetMetadataYear(MP4FileHandle f, const char* value);
bool MP4SetMetadataName(MP4FileHandle f, const char* value);
bool MP4SetMetadataArtist(MP4FileHandle f, const char* value);
bool MP4SetMetadataWriter(MP4FileHandle f, const char* value);
bool MP4SetMetadataGenre(MP4FileHandle f, const char* value);
bool MP4SetMetadataAlbum(MP4FileHandle f, const char* value);
bool MP4WriteSample(MP4FileHandle f, MP4TrackId track, const uint8_t* bytes, uint32_t numBytes,
                    MP4Duration duration, MP4Duration renderingOffset, bool isSyncSample);
void MP4Close(MP4FileHandle f);

}  // extern "C"

namespace sv {

// The encoder quality of a preset: 0..4 "Low".."Very high" 25, 50, 100, 200, 300; constant bit rate 400.
unsigned long AacQuality(int preset);

// Loads "libfaaclib64.so" (required) and "libmp4v2x64.so" (optional: without it the files are raw
// AAC) from the folder (the program folder) once, and registers the M4A format.
bool LoadAacEncoderLibraries(const std::string& folder = ProgramFolder());
// Whether the container library loaded (M4A) or files are raw ADTS (".aac").
bool AacContainerAvailable();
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
  bool ok_ = true;
};

}  // namespace sv
