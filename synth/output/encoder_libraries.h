#pragma once
// The run-time encoder libraries of the output formats besides WAV, each loaded once from a folder
// (the program folder): a library that loads registers its format.
#include <string>

#include "platform/folders.h"

namespace sv {

// "libLAME64.so": MP3.
bool LoadMp3EncoderLibrary(const std::string& folder = ProgramFolder());
// "libfaaclib64.so" (required) and "libmp4v2x64.so" (optional: without it the files are raw AAC):
// M4A.
bool LoadAacEncoderLibraries(const std::string& folder = ProgramFolder());
// Whether the container library loaded (M4A) or files are raw ADTS (".aac").
bool AacContainerAvailable();
// "libvorbis64.so": Ogg Vorbis.
bool LoadVorbisLibrary(const std::string& folder = ProgramFolder());
// "libWmaforge64.so" with its five entry points bound: WMA. True at once when already loaded.
bool LoadWmaLibrary(const std::string& folder);

}  // namespace sv
