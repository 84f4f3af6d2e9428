/*
 * Builds an M4A file with one AAC track. MP4CreateEx comes first, then MP4AddAudioTrack, then
 * MP4SetTrackESConfiguration, without which no sample is accepted. The first sample writes the
 * header, and from then on the setters return false. MP4Close completes the file and ends the
 * handle.
 */
#pragma once
// The C interface of libmp4v2x64.so, the MP4 container library of the program folder.
#include <cstdint>

extern "C" {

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
// Durations count in the track's time scale: at 44100, samples of 1024 units are decoded at 0,
// 1024, 2048. MP4_INVALID_DURATION selects the track's fixed duration.
bool MP4WriteSample(MP4FileHandle f, MP4TrackId track, const uint8_t* bytes, uint32_t numBytes,
                    MP4Duration duration, MP4Duration renderingOffset, bool isSyncSample);
void MP4Close(MP4FileHandle f);

}  // extern "C"
