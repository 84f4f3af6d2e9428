#pragma once
// The codec-format table of the WMA writer, synthesised from what FFmpeg's wmav2 encoder accepts.
#include <vector>

#include "libs/wmaforge/codec_format_search.h"

namespace sv::wma {

// One codec (WMA, format tag 0x161): constant bit rates from 24 to 384 kbit/s and the quality levels
// 10, 25, 50, 75 and 90, at 8 kHz to 48 kHz, stereo and mono, 16 bits. Built once, on first use.
const std::vector<CodecTable>& Wmav2Formats();

}  // namespace sv::wma
