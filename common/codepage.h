#pragma once
// The one-byte code page of MIDI texts (Windows-1252) and the UTF-8 strings of the engine.
#include <string>
#include <string_view>

namespace sv {

// Every byte maps to one character; the five bytes 1252 leaves undefined map to U+0081.. as Windows does.
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters outside the code page become '?'; malformed UTF-8 bytes are taken as single code points.
std::string Utf8ToCp1252(std::string_view utf8);

// Appends the UTF-8 encoding of a code point (invalid ones as U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace sv
