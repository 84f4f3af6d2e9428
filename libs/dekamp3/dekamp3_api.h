#pragma once
// The C interface of libDekamp3.so, the MP3 decoder library: a whole file decoded into memory as
// interleaved 16-bit stereo at the file's own sample rate.
// Paths are byte strings (the file system's own names), so every Linux file name can be opened.
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// 32 bytes; the caller zero-fills it before decode_file.
typedef struct TDecodedMP3 {
  int16_t* Samples;     // the whole decoded audio, interleaved; owned by the library
  uint64_t Count;       // number of 16-bit values of all channels; 0 on failure
  uint32_t Channels;    // always 2
  uint32_t SampleRate;  // Hz
  uint8_t Reserved[8];  // not read
} TDecodedMP3;

// Fills `result` on success; on failure leaves Count at 0 and Samples NULL.
void decode_file(const char* path, TDecodedMP3* result);
// Releases the audio of a successful decode_file; NULL is ignored.
void free_buffer(int16_t* samples);

typedef void (*decode_file_fn)(const char*, TDecodedMP3*);
typedef void (*free_buffer_fn)(int16_t*);

#ifdef __cplusplus
}

static_assert(sizeof(TDecodedMP3) == 32, "the result record is 32 bytes");
static_assert(offsetof(TDecodedMP3, Count) == 8 && offsetof(TDecodedMP3, Channels) == 16 &&
                  offsetof(TDecodedMP3, SampleRate) == 20,
              "the result record's layout is fixed");
#endif
