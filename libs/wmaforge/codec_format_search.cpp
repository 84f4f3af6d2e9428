/*
 * Searches a codec catalog for the format that best serves a requested bit rate or quality level.
 * FindCodecFormat first sets each codec's enumeration settings, since these decide which formats
 * the following count and read calls see. Formats whose RateFigure equals the requested value
 * either match exactly and end the search, or go through Weigh, which keeps a running best.
 * TableCatalog answers the same calls from fixed lists; its one changing state is a VBR flag per
 * codec.
 */
#include "libs/wmaforge/codec_format_search.h"

namespace sv::wma {

// Keeps a reference to the caller's vector, not a copy, so that vector must outlive the catalog.
// Each codec starts on its constant-bit-rate list.
TableCatalog::TableCatalog(const std::vector<CodecTable>& codecs) : codecs_(codecs), vbr_(codecs.size(), false) {}

bool TableCatalog::GetCodecInfoCount(uint32_t* count) {
  *count = static_cast<uint32_t>(codecs_.size());
  return true;
}

bool TableCatalog::SetCodecEnumerationSetting(uint32_t codec, std::string_view name, uint32_t value) {
  if (codec >= codecs_.size()) return false;
  if (name == "_VBRENABLED") {
    vbr_[codec] = value != 0;
    return true;
  }
  // One pass is accepted without being stored; a higher pass count or an unknown setting name is
  // refused.
  return name == "_PASSESUSED" && value == 1;
}

const std::vector<CodecFormat>* TableCatalog::Current(uint32_t codec) const {
  if (codec >= codecs_.size()) return nullptr;
  return vbr_[codec] ? &codecs_[codec].qualityBased : &codecs_[codec].constantBitRate;
}

bool TableCatalog::GetCodecFormatCount(uint32_t codec, uint32_t* count) {
  const auto* list = Current(codec);
  if (list == nullptr) return false;
  *count = static_cast<uint32_t>(list->size());
  return true;
}

bool TableCatalog::GetCodecFormat(uint32_t codec, uint32_t format, CodecFormat* out) {
  const auto* list = Current(codec);
  if (list == nullptr || format >= list->size()) return false;
  *out = (*list)[format];
  return true;
}

// Adding 100 before dividing lifts only rates that fall at most 100 bit/s short: 15999 bytes/s
// gives 128092 / 1000 = 128, while 15987 gives 127996 / 1000 = 127. The product is 64-bit because
// large byte rates times 8 overflow 32 bits.
int RateFigure(uint32_t avgBytesPerSec) {
  constexpr uint32_t kQualityMask = 0x7FFFFF00;
  if ((avgBytesPerSec & kQualityMask) == kQualityMask) return static_cast<int>(avgBytesPerSec & 0xFF);
  return static_cast<int>((static_cast<uint64_t>(avgBytesPerSec) * 8 + 100) / 1000);
}

namespace {

// The zeros sit below any real format, so the first one weighed is taken at the rate step.
struct Best {
  bool found = false;
  uint32_t format = 0;
  uint32_t rate = 0;
  uint16_t channels = 0;
  uint16_t bits = 0;
};

// Weighs one format against the best so far. Each step may take the format (it becomes the best) or
// skip it (ending the weighing); what an earlier step took stays taken.
void Weigh(Best& best, uint32_t index, const WaveFormat& f, const WantedFormat& wanted) {
  const auto take = [&] { best = {true, index, f.samplesPerSec, f.channels, f.bitsPerSample}; };

  if (best.rate == wanted.rate && f.samplesPerSec != wanted.rate) return;
  // Below the wanted rate the best climbs and may overshoot; from there it only comes down, never
  // under the wanted rate. For 44100, a list of 32000, 48000, 44100 is taken in that order, and
  // then the check above holds the rate.
  if (best.rate < wanted.rate) {
    if (f.samplesPerSec < best.rate) return;
    if (f.samplesPerSec > best.rate) take();
  } else {
    if (f.samplesPerSec < wanted.rate) return;
    if (f.samplesPerSec < best.rate) take();
  }

  if (best.channels == wanted.channels && f.channels != wanted.channels) return;
  // Too few channels climb towards the wanted count. A best that already has enough gives way only
  // to mono, so stereo yields to mono for a mono request.
  if (best.channels < wanted.channels) {
    if (f.channels < best.channels) return;
    if (f.channels > best.channels) {
      if (f.channels <= wanted.channels || (f.channels == 2 && wanted.channels == 1))
        take();
      else
        return;
    }
  } else if (f.channels == 1) {
    take();
  } else if (f.channels != 2) {
    return;
  }

  if (best.bits == wanted.bits && f.bitsPerSample != wanted.bits) return;
  // Bits follow the same pattern as the rate: up from below, then down but not under the wanted
  // depth.
  if (best.bits < wanted.bits) {
    if (f.bitsPerSample > best.bits) take();
  } else if (f.bitsPerSample >= wanted.bits && f.bitsPerSample < best.bits) {
    take();
  }
}

}  // namespace

std::optional<FoundFormat> FindCodecFormat(CodecCatalog& catalog, bool vbr, int value, const WantedFormat& wanted) {
  uint32_t codecs = 0;
  if (!catalog.GetCodecInfoCount(&codecs)) return std::nullopt;
  Best best;
  uint32_t chosenCodec = 0;
  for (uint32_t i = 0; i < codecs; ++i) {
    // A codec that refuses a setting is skipped, whereas a failing count or read below ends the
    // whole search.
    if (!catalog.SetCodecEnumerationSetting(i, "_VBRENABLED", vbr ? 1 : 0) ||
        !catalog.SetCodecEnumerationSetting(i, "_PASSESUSED", 1))
      continue;
    uint32_t formats = 0;
    if (!catalog.GetCodecFormatCount(i, &formats)) return std::nullopt;
    bool offersWma = false;
    for (uint32_t j = 0; j < formats; ++j) {
      CodecFormat format;
      if (!catalog.GetCodecFormat(i, j, &format)) return std::nullopt;
      const WaveFormat& f = format.wave;
      // Ends this codec's list, even if WMA formats follow.
      if (format.formatBlockSize < kWaveFormatExSize || f.formatTag != kWmaV2FormatTag) break;
      // Set before the figure is compared, so a WMA codec without the requested figure still stops
      // the search at this codec. That also ties every weighed format to chosenCodec.
      offersWma = true;
      chosenCodec = i;
      if (RateFigure(f.avgBytesPerSec) != value) continue;
      if (f.samplesPerSec == wanted.rate && f.channels == wanted.channels && f.bitsPerSample == wanted.bits)
        return FoundFormat{i, j, f.channels, f.samplesPerSec, f.bitsPerSample};
      Weigh(best, j, f, wanted);
    }
    if (offersWma) break;
  }
  if (!best.found) return std::nullopt;
  return FoundFormat{chosenCodec, best.format, best.channels, best.rate, best.bits};
}

}  // namespace sv::wma
