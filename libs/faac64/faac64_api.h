#pragma once
// The C interface of libfaaclib64.so, the AAC encoder library of the program folder.
#include <cstdint>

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
// Our own addition: the largest magnitude (16-bit scale) of the frames returned so far as a decoder
// gives them back; 0 or -1.
int faacEncGetDecodedPeak(faacEncHandle h, float* peak);

}  // extern "C"
