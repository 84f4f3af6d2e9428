#pragma once
// A song's length for the file lists, read without the loaded song: arrangements by their stored
// length or their events, MP3 files decoded, MIDI files read fast into a song of their own. None
// of it loads plug-ins or touches the loaded song, the channel tables or the SoundFonts, so it
// runs on any thread.
#include <cstdint>
#include <string>

namespace sv {

// Whole seconds (rounded half to even); 0 for a file that cannot be read.
uint32_t GetDuration(const std::string& fileName);

}  // namespace sv
