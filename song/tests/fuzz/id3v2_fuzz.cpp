// libFuzzer entry for the ID3v2 reader: any bytes, read as a whole file.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "song/id3v2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  sv::TID3v2 tag;
  tag.ReadFromStream(in);
  // Every decoded string must stay within what the file could justify.
  size_t total = tag.FTitle.size() + tag.FArtist.size() + tag.FComment.size();
  for (const auto* list : {&tag.SYLT.TextContent, &tag.SYLT.ChordsContent})
    if (*list)
      for (const auto& entry : **list) total += entry.Text.size();
  if (total > 4 * size + 16) __builtin_trap();
  return 0;
}
