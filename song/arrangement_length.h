#pragma once
// The length of the song in an arrangement, for lists of songs: read without loading plug-ins,
// applying settings or touching the loaded song and the program-wide tables.
#include <cstdint>
#include <string>

namespace sv {

// Whole seconds: [MainSet] Length when it is a non-zero integer, else the length of the events
// (rounded); 0 for a file that is no readable arrangement.
uint32_t ArrangementLengthSec(const std::string& fileName);

}  // namespace sv
