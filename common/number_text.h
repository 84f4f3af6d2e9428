#pragma once
// Numbers as text: the locale-tolerant float parser, integer parsing as the settings use it,
// version texts, and numbers written with the user's decimal separator.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

// The user's decimal separator: the one-byte decimal point of the process's C locale
// (localeconv), "." when it has none of one byte. Settings and arrangements write numbers with it.
char UserDecimalSeparator();
// For tests: makes UserDecimalSeparator answer sep; 0 returns to the locale's.
void SetUserDecimalSeparatorForTesting(char sep);

// Fixed notation with `decimals` digits after a "." whatever the locale: the program's own texts
// (the items of its choosers) are written so.
std::string FloatToStrPoint(double value, int decimals);
// Fixed notation with `decimals` digits after the separator ("%f" is 2), user's separator.
std::string FloatToStrUser(double value, int decimals);
// Shortest text that reads back as the same double, user's separator.
std::string FloatToStrUser(double value);

// Parses a float written with either "." or the system's decimal separator: parse with ".";
// when that stops at a character other than the system's separator, the character becomes the
// system's separator and the text is parsed again with it; when that stops at ",", the ","
// becomes "." and the text is parsed once more. Blanks around the number are ignored.
// nullopt when the last parse fails (or the value is outside the type's range).
std::optional<double> TryStrToDoubleAnySep(std::string_view text, char systemSeparator);
std::optional<double> TryStrToDoubleAnySep(std::string_view text);
// As above as a 32-bit float; 0 for a text that stays unparseable.
float StrToFloatAnySep(std::string_view text, char systemSeparator);
float StrToFloatAnySep(std::string_view text);

// A 32-bit integer: optional blanks around, an optional sign and decimal digits, or hexadecimal
// after "$" or "0x" (up to 8 digits, taken as the 32-bit pattern).
std::optional<int32_t> TryStrToInt(std::string_view text);

// The first four "."-separated parts joined without separators, as an integer (1.10.0.2 gives
// 11002); 0 with fewer than four parts or when the joined text is no integer.
int32_t VersionToNumber(std::string_view version);

// A version text as the program accepts it from outside: exactly four "."-separated parts of one
// to five decimal digits each ("1.2.10.0").
bool IsVersionText(std::string_view version);
// Whether published names a later version than running: the four parts compared as numbers in
// order, so 1.2.10.0 comes after 1.2.9.0 and before 1.3.0.0. False when either is no version text.
bool IsNewerVersion(std::string_view running, std::string_view published);

}  // namespace sv
