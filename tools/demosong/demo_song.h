#pragma once
// The demo song "33H_R&P.mid": about a minute for piano, bass, strings, a sung lead with karaoke
// lyrics and drums, with a tempo change, a change from 4/4 to 3/4 and a few XF chords.
#include <string>

namespace sv::demo {

inline constexpr const char* kDemoSongName = "33H_R&P.mid";

// The complete file, byte for byte the same on every run.
std::string BuildDemoSong();

}  // namespace sv::demo
