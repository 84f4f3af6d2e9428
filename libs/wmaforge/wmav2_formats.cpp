#include "libs/wmaforge/wmav2_formats.h"

#include <array>

#include "common/rounding.h"
#include "libs/wmaforge/wma_file_writer.h"
#include "libs/wmaforge/wmaforge_api.h"

namespace sv::wma {
namespace {

constexpr std::array<uint32_t, 7> kRates = {48000, 44100, 32000, 22050, 16000, 11025, 8000};

// wmav2 has no quality mode: each level stands for a constant bit rate, the middle of the range
// published for that level at 44.1 kHz stereo, scaled by the PCM rate at other rates and channels.
struct QualityLevel {
  int quality;
  int kbpsAt44100Stereo;
};
constexpr std::array<QualityLevel, 5> kQualityLevels = {{{10, 58}, {25, 72}, {50, 115}, {75, 175}, {90, 298}}};

constexpr uint32_t kQualityMarker = 0x7FFFFF00;

// A compressed format below the PCM bit rate that the encoder opens with.
bool MakeFormat(uint32_t rate, uint16_t channels, int64_t bitRate, uint32_t avgBytesPerSec, CodecFormat* out) {
  if (bitRate < kMinBitRate || bitRate >= static_cast<int64_t>(rate) * channels * 16) return false;
  EncoderShape shape;
  if (!ProbeEncoder(rate, channels, bitRate, &shape)) return false;
  out->wave.formatTag = kWmaV2FormatTag;
  out->wave.channels = channels;
  out->wave.samplesPerSec = rate;
  out->wave.blockAlign = static_cast<uint16_t>(shape.blockAlign);
  out->wave.bitsPerSample = 16;
  // The nominal rate: whole superframes code a little below it, and the figure must name the bit rate.
  out->wave.avgBytesPerSec = avgBytesPerSec != 0 ? avgBytesPerSec : static_cast<uint32_t>(bitRate / 8);
  out->formatBlockSize = kWaveFormatExSize + static_cast<uint32_t>(shape.extradataSize);
  out->encoderBitRate = bitRate;
  return true;
}

std::vector<CodecTable> Synthesise() {
  CodecTable table;
  CodecFormat format;
  for (const int kbps : kWmaConstantBitRatesKbps)
    for (const uint32_t rate : kRates)
      for (const uint16_t channels : {uint16_t{2}, uint16_t{1}})
        if (MakeFormat(rate, channels, int64_t{kbps} * 1000, 0, &format)) table.constantBitRate.push_back(format);
  for (const QualityLevel& level : kQualityLevels)
    for (const uint32_t rate : kRates)
      for (const uint16_t channels : {uint16_t{2}, uint16_t{1}}) {
        const int64_t kbps = RoundHalfEven64(static_cast<double>(level.kbpsAt44100Stereo) * rate * channels / (44100 * 2));
        if (MakeFormat(rate, channels, kbps * 1000, kQualityMarker | static_cast<uint32_t>(level.quality), &format))
          table.qualityBased.push_back(format);
      }
  return {table};
}

}  // namespace

const std::vector<CodecTable>& Wmav2Formats() {
  static const std::vector<CodecTable> formats = Synthesise();
  return formats;
}

}  // namespace sv::wma
