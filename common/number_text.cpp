/*
 * Converts between numbers and text with std::from_chars and std::to_chars, which work with a "."
 * whatever the locale. The user's separator is swapped in after formatting and swapped out before
 * conversion. The float parsers share one template that tries separators in turn, and the integer
 * parser also converts the joined parts of a version text. Version comparison instead keeps the
 * four parts apart as numbers. Failed parsing shows as an empty optional, 0 or false, by return
 * type.
 */
#include "common/number_text.h"

#include <array>
#include <atomic>
#include <charconv>
#include <clocale>
#include <cstring>
#include <system_error>

namespace sv {
namespace {

// 0 means no override. Relaxed order is enough because no other data is published through this
// value.
std::atomic<char> g_separatorOverride{0};

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void UseSeparator(std::string& text, char sep) {
  if (sep == '.') return;
  for (char& c : text)
    if (c == '.') c = sep;
}

// One parse of a decimal number with the given separator. Returns the position where the
// syntax stops (text.size() when the whole text is a number); value is set only then.
template <typename T>
size_t ParseWith(const std::string& text, char sep, std::optional<T>& value) {
  value.reset();
  size_t i = 0;
  const size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && IsDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == sep) {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
  }
  // Reached with i equal to n for an empty text, a lone sign or a lone separator, so a return of n
  // does not prove a number; the caller must look at value.
  if (digits == 0) return i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    // An exponent needs a digit: "1e+" stops at index 1, the "e", not at the end.
    if (j >= n || !IsDigit(text[j])) return i;
    while (j < n && IsDigit(text[j])) ++j;
    i = j;
  }
  if (i < n) return i;

  // The syntax is ours; the conversion is from_chars on the same text with ".".
  std::string plain = text;
  for (char& c : plain)
    if (c == sep) c = '.';
  // from_chars takes a leading "-" but no "+", so the plus is skipped. At least one digit was
  // seen, so plain[0] exists.
  const char* first = plain.data() + (plain[0] == '+' ? 1 : 0);
  T v{};
  const auto [ptr, ec] = std::from_chars(first, plain.data() + plain.size(), v);
  // A well-formed number beyond the type's range, such as 1e999, leaves value empty yet returns n,
  // so no other separator is tried.
  if (ec == std::errc() && ptr == plain.data() + plain.size()) value = v;
  return n;
}

template <typename T>
std::optional<T> ParseAnySep(std::string_view input, char systemSeparator) {
  std::string text(TrimBlanks(input));
  std::optional<T> value;
  size_t stop = ParseWith(text, '.', value);
  if (stop >= text.size()) return value;
  // With "," as the system's separator, "1,5" stops at index 1 and is parsed again unchanged; with
  // ".", the "," there first becomes ".". Both ways give 1.5.
  if (text[stop] != systemSeparator) text[stop] = systemSeparator;
  stop = ParseWith(text, systemSeparator, value);
  if (stop >= text.size()) return value;
  if (text[stop] == ',') {
    text[stop] = '.';
    ParseWith(text, '.', value);
  }
  return value;
}

}  // namespace

char UserDecimalSeparator() {
  if (const char o = g_separatorOverride.load(std::memory_order_relaxed)) return o;
  const std::lconv* lc = std::localeconv();
  if (lc == nullptr || lc->decimal_point == nullptr || std::strlen(lc->decimal_point) != 1) return '.';
  return lc->decimal_point[0];
}

void SetUserDecimalSeparatorForTesting(char sep) { g_separatorOverride.store(sep, std::memory_order_relaxed); }

std::string FloatToStrPoint(double value, int decimals) {
  const int places = decimals < 0 ? 0 : decimals;
  // The 11 bytes beyond those digits cover the sign and the point: the longest result needs 311
  // bytes plus places.
  std::string text(static_cast<size_t>(places) + 320, '\0');  // 309 digits of the largest double
  const auto r = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, places);
  text.resize(r.ec == std::errc() ? static_cast<size_t>(r.ptr - text.data()) : 0);
  return text;
}

std::string FloatToStrUser(double value, int decimals) {
  std::string text = FloatToStrPoint(value, decimals);
  UseSeparator(text, UserDecimalSeparator());
  return text;
}

std::string FloatToStrUser(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  std::string text(buf, r.ec == std::errc() ? r.ptr : buf);
  UseSeparator(text, UserDecimalSeparator());
  return text;
}

std::optional<double> TryStrToDoubleAnySep(std::string_view text, char systemSeparator) {
  return ParseAnySep<double>(text, systemSeparator);
}

std::optional<double> TryStrToDoubleAnySep(std::string_view text) {
  return TryStrToDoubleAnySep(text, UserDecimalSeparator());
}

float StrToFloatAnySep(std::string_view text, char systemSeparator) {
  return ParseAnySep<float>(text, systemSeparator).value_or(0.0f);
}

float StrToFloatAnySep(std::string_view text) { return StrToFloatAnySep(text, UserDecimalSeparator()); }

std::optional<int32_t> TryStrToInt(std::string_view input) {
  std::string_view s = TrimBlanks(input);
  if (s.empty()) return std::nullopt;
  int base = 10;
  if (s.front() == '$') {
    s.remove_prefix(1), base = 16;
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2), base = 16;
  }
  if (base == 16) {
    uint32_t bits = 0;
    // Catches a lone "$", and counts leading zeros too, so nine digits fail even when their value
    // would fit.
    if (s.empty() || s.size() > 8) return std::nullopt;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return static_cast<int32_t>(bits);
  }
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !IsDigit(s.front())) return std::nullopt;
  uint64_t magnitude = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  // The negative side reaches one further: -2147483648 passes while 2147483648 does not. Negating
  // in 64 bits below keeps that magnitude representable.
  if (magnitude > (negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1)) return std::nullopt;
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
}

int32_t VersionToNumber(std::string_view version) {
  std::string joined;
  int parts = 0;
  size_t start = 0;
  while (parts < 4) {
    const size_t dot = version.find('.', start);
    joined += version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts < 4) return 0;
  return TryStrToInt(joined).value_or(0);
}

namespace {

std::optional<std::array<uint32_t, 4>> VersionParts(std::string_view version) {
  std::array<uint32_t, 4> parts{};
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    // The last part runs to the end of the text, so a fifth part leaves a "." in it and fails the
    // digit test below.
    const size_t end = i < 3 ? version.find('.', start) : version.size();
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view part = version.substr(start, end - start);
    // Five digits reach at most 99999, so the sum below cannot overflow 32 bits.
    if (part.empty() || part.size() > 5) return std::nullopt;
    uint32_t value = 0;
    for (char c : part) {
      if (!IsDigit(c)) return std::nullopt;
      value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    parts[i] = value;
    start = end + 1;
  }
  return parts;
}

}  // namespace

bool IsVersionText(std::string_view version) { return VersionParts(version).has_value(); }

bool IsNewerVersion(std::string_view running, std::string_view published) {
  const auto have = VersionParts(running), offered = VersionParts(published);
  // The arrays compare lexicographically, so the first differing part decides. Both optionals are
  // tested before they are dereferenced.
  return have && offered && *offered > *have;
}

}  // namespace sv
