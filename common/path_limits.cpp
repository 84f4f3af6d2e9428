/*
 * Shortens a long text by replacing its middle with dots, without splitting a UTF-8 character.
 */
#include "common/path_limits.h"

namespace sv {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string ElideMiddle(std::string_view text, size_t maxBytes) {
  constexpr std::string_view kDots = "...";
  if (text.size() <= maxBytes) return std::string(text);
  if (maxBytes <= kDots.size()) return std::string(kDots.substr(0, maxBytes));
  const size_t room = maxBytes - kDots.size();
  // For 200 bytes and a limit of 160, head is 79 and tail 122: 79 + 3 + 78 = 160. The loops only
  // shrink both pieces.
  size_t head = room - room / 2, tail = text.size() - room / 2;
  while (head > 0 && IsContinuation(text[head])) --head;
  while (tail < text.size() && IsContinuation(text[tail])) ++tail;
  return std::string(text.substr(0, head)) + std::string(kDots) + std::string(text.substr(tail));
}

}  // namespace sv
