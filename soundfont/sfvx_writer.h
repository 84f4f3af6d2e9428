#pragma once
// Writing a loaded SoundFont as a packed SoundFont (".sfvx"): the same tables under the packed
// form's tags, 54-byte sample headers and every sample's frames as "vx01" WavPack blocks.
#include <string>

#include "soundfont/sf2_riff.h"

namespace sv {

// 0 written; otherwise the writer's result codes (2 no sample data, 5/10 tables, 1 file error,
// 17 the target cannot be replaced, 21 the file would reach 4 GiB), 30 an encoder failure or 31 a
// sample whose audio cannot be loaded, with the reason in *reason when given (and the debug output).
int WritePackedSoundFont(TSf2Riff& sf, const std::string& target, const std::string& guid,
                         std::string* reason = nullptr);

// A GUID ("{8-4-4-4-12}", upper case) derived from everything in the SoundFont that makes its sound
// (presets, instruments, their generators and modulators, the samples' headers and frames), so
// that packing the same content again gives the same identity (and the same cache file), and
// SoundFonts that sound different never share one.
std::string GuidFromContent(TSf2Riff& sf);

}  // namespace sv
