#pragma once
// The C interface of libWmaforge64.so: 17 independent WMA writer slots (0 the mix, 1..16 the MIDI
// channels), each driven as InitWMA, SetTagWMA (any number), StartWMA, WriteWMA (any number), CloseWMA.
// Texts are UTF-16 (char16_t). No exception leaves an export: a failure returns false where the
// export has a result and otherwise leaves the slot's file unwritten; the reason goes to the debug
// output (stderr with SONAVELL_DEBUG set).
#include <stdbool.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// value: kbit/s when vbr is 0, else the quality level (10, 25, 50, 75, 90). pcmBuffer holds
// interleaved 16-bit stereo frames at sampleRate; the caller keeps it alive and fills it before each
// WriteWMA. False when no format fits, the rate is above 48 kHz, or the slot is outside 0..16.
bool InitWMA(int slot, int value, int sampleRate, uint8_t vbr, void* pcmBuffer);
void StartWMA(int slot, const char16_t* fileName);
void WriteWMA(int slot, unsigned frames);
// Adds a string attribute to the header; only between InitWMA and StartWMA.
bool SetTagWMA(int slot, const char16_t* name, const char16_t* value);
// Completes the file and puts it in place; when that fails the file is left empty and errno holds
// the reason where the system gave one.
void CloseWMA(int slot);

typedef bool (*InitWMA_fn)(int, int, int, uint8_t, void*);
typedef void (*StartWMA_fn)(int, const char16_t*);
typedef void (*WriteWMA_fn)(int, unsigned);
typedef bool (*SetTagWMA_fn)(int, const char16_t*, const char16_t*);
typedef void (*CloseWMA_fn)(int);

#ifdef __cplusplus
}

// The constant bit rates (kbit/s) InitWMA offers, highest first; each only where the encoder takes
// it at the rate and channel count (none at or above the PCM's own bit rate).
inline constexpr int kWmaConstantBitRatesKbps[] = {384, 320, 256, 192, 160, 128, 96, 80, 64, 48, 40, 32, 24};
#endif
