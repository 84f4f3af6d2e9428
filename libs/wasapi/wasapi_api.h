#pragma once
// The C interface of libwasapi.so: render endpoints opened for 16-bit PCM output and fed by polling.
// Names are UTF-16 (char16_t) on every platform, so the caller's 256-unit buffers keep their size.
//
// Endpoints come from a backend chosen by the environment variable SONAVELL_WASAPI_BACKEND:
//   unset or "alsa"  the ALSA playback devices (exclusive: "hw:C,D" with the exact format, else
//                    failure; shared: "plughw:C,D", which converts the format); with
//                    SONAVELL_WASAPI_ALSA_PCM set, that one ALSA PCM is the only endpoint
//   "null"           one endpoint that plays nothing, paced in real time (headless runs)
//   "fake"           a scripted endpoint for tests, configured by SONAVELL_WASAPI_FAKE_ENDPOINTS
//                    (names separated by '|'), SONAVELL_WASAPI_FAKE_ALIGN (exclusive buffers must be
//                    a multiple of this many frames), SONAVELL_WASAPI_FAKE_CONSUME (frames played per
//                    padding query while started; all when unset) and SONAVELL_WASAPI_FAKE_LOG (a file
//                    that receives one line per client call)
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The name of the "null" backend's one endpoint; the program shows it in the user's language.
#define WASAPI_NULL_ENDPOINT_NAME "Null output (no sound)"

typedef struct wasapi_handle wasapi_handle;
typedef int32_t wasapi_hresult;  // 0 success, 1 success with nothing done, negative failure

// Writes exactly `frames` interleaved PCM frames in the format given to wasapi_open.
typedef void (*wasapi_fill_callback)(int32_t deviceIndex, void* buffer, uint32_t frames);

// The number of render endpoints (0 on failure or when there are none); copies endpoint `index`'s
// name into `name` (256 units provided, at most 254 written plus the terminator); an index at or past
// the count leaves `name` empty.
int wasapi_GetEndpointName(unsigned index, char16_t* name);
// A prepared stream with its buffer full of silence, not started; NULL on failure.
wasapi_handle* wasapi_open(unsigned deviceIndex, int channels, int bitsPerSample, int sampleRate,
                           int buffersPerSecond, int exclusive);
// Stops the stream when it plays, releases everything and frees the handle.
void wasapi_close(wasapi_handle* h);
// 1 when it handed the whole free part of the buffer (more than 64 frames) to `fill`, else 0.
int wasapi_idle(wasapi_handle* h, wasapi_fill_callback fill);
wasapi_hresult wasapi_start(wasapi_handle* h);
wasapi_hresult wasapi_stop(wasapi_handle* h);
wasapi_hresult wasapi_reset(wasapi_handle* h);  // drops what is queued; the stream must be stopped

// Pointer types for binding the exports by name.
typedef int (*wasapi_GetEndpointName_fn)(unsigned, char16_t*);
typedef wasapi_handle* (*wasapi_open_fn)(unsigned, int, int, int, int, int);
typedef void (*wasapi_close_fn)(wasapi_handle*);
typedef int (*wasapi_idle_fn)(wasapi_handle*, wasapi_fill_callback);
typedef wasapi_hresult (*wasapi_start_fn)(wasapi_handle*);
typedef wasapi_hresult (*wasapi_stop_fn)(wasapi_handle*);
typedef wasapi_hresult (*wasapi_reset_fn)(wasapi_handle*);

#ifdef __cplusplus
}
#endif
