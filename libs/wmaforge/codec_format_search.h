#pragma once
// The codec formats a WMA profile can be built from, and the search that picks one for a requested
// bit rate or quality level and PCM format.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sv::wma {

constexpr uint16_t kWmaV2FormatTag = 0x161;
constexpr uint32_t kWaveFormatExSize = 18;  // a format block shorter than this carries no format

struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;  // quality-based formats: 0x7FFFFF00 | quality
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

struct CodecFormat {
  WaveFormat wave;
  uint32_t formatBlockSize = kWaveFormatExSize;
  int64_t encoderBitRate = 0;  // the bit rate the encoder runs at for this format
};

// Codec information as a profile manager offers it: codecs in order, each listing the formats its
// current enumeration settings ("_VBRENABLED", "_PASSESUSED") select. Every call reports success.
class CodecCatalog {
 public:
  virtual ~CodecCatalog() = default;
  virtual bool GetCodecInfoCount(uint32_t* count) = 0;
  virtual bool SetCodecEnumerationSetting(uint32_t codec, std::string_view name, uint32_t value) = 0;
  virtual bool GetCodecFormatCount(uint32_t codec, uint32_t* count) = 0;
  virtual bool GetCodecFormat(uint32_t codec, uint32_t format, CodecFormat* out) = 0;
};

// A catalog over fixed lists: each codec has one list for constant bit rate and one for quality-based
// variable bit rate; one-pass encoding only.
struct CodecTable {
  std::vector<CodecFormat> constantBitRate;
  std::vector<CodecFormat> qualityBased;
};

class TableCatalog final : public CodecCatalog {
 public:
  explicit TableCatalog(const std::vector<CodecTable>& codecs);
  bool GetCodecInfoCount(uint32_t* count) override;
  bool SetCodecEnumerationSetting(uint32_t codec, std::string_view name, uint32_t value) override;
  bool GetCodecFormatCount(uint32_t codec, uint32_t* count) override;
  bool GetCodecFormat(uint32_t codec, uint32_t format, CodecFormat* out) override;

 private:
  const std::vector<CodecFormat>* Current(uint32_t codec) const;

  const std::vector<CodecTable>& codecs_;
  std::vector<bool> vbr_;
};

struct WantedFormat {
  uint16_t channels = 2;
  uint32_t rate = 44100;
  uint16_t bits = 16;
};

struct FoundFormat {
  uint32_t codec = 0;
  uint32_t format = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
};

// kbit/s of a constant-bit-rate format, or the quality level of a quality-based one.
int RateFigure(uint32_t avgBytesPerSec);

// The first codec that offers WMA formats decides; among its formats with the figure `value`, an exact
// match wins at once, else the closest by rate, then channels, then bits. Nothing when no format fits
// or a catalog call fails.
std::optional<FoundFormat> FindCodecFormat(CodecCatalog& catalog, bool vbr, int value, const WantedFormat& wanted);

}  // namespace sv::wma
