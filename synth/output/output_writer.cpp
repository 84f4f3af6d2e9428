#include "synth/output/output_writer.h"

#include <array>

static_assert(sizeof(sv::TShortStereoSample) == 4, "16-bit stereo frames");

namespace sv {
namespace {

std::unique_ptr<IOutputWriter> MakeWav() { return std::make_unique<TWavWriter>(); }

std::array<OutputWriterFactory, kOutputFormats>& Factories() {
  static std::array<OutputWriterFactory, kOutputFormats> table = {&MakeWav, nullptr, nullptr, nullptr, nullptr};
  return table;
}

constexpr std::array<const char*, kOutputFormats> kExtensions = {".wav", ".mp3", ".m4a", ".ogg", ".wma"};

// A little-endian field of `bytes` bytes.
std::string LE(uint64_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

constexpr size_t kPlainHeader = 44;
constexpr size_t kRf64Header = 80;
constexpr size_t kRf64SizesAt = 20;  // riff, data and sample count, 64 bits each
constexpr uint32_t kNoSize = 0xFFFFFFFF;

// The header of 16-bit stereo PCM at the rate: plain (sizes patched at the end), or RF64 (the
// 32-bit sizes 0xFFFFFFFF, the 64-bit ones in "ds64" patched at the end).
std::string WavHeader(int sampleRate, bool rf64) {
  std::string fmt = "fmt " + LE(16, 4) + LE(1, 2) + LE(2, 2) + LE(static_cast<uint32_t>(sampleRate), 4) +
                    LE(static_cast<uint32_t>(sampleRate) * 4, 4) + LE(4, 2) + LE(16, 2);
  if (!rf64) return "RIFF" + LE(0, 4) + "WAVE" + fmt + "data" + LE(0, 4);
  return "RF64" + LE(kNoSize, 4) + "WAVE" + "ds64" + LE(28, 4) + std::string(28, '\0') + fmt + "data" +
         LE(kNoSize, 4);
}

}  // namespace

void RegisterOutputFormat(int format, OutputWriterFactory factory) {
  if (format >= 0 && format < kOutputFormats) Factories()[static_cast<size_t>(format)] = factory;
}

std::unique_ptr<IOutputWriter> MakeOutputWriter(int format) {
  if (format < 0 || format >= kOutputFormats) return nullptr;
  const OutputWriterFactory f = Factories()[static_cast<size_t>(format)];
  return f != nullptr ? f() : nullptr;
}

const char* OutputExtension(int format) {
  return format >= 0 && format < kOutputFormats ? kExtensions[static_cast<size_t>(format)] : "";
}

bool TWavWriter::Prepare(const TWriterParams& p) {
  stream_ = p.Stream;
  pcm_ = p.Pcm;
  sampleRate_ = p.SampleRate;
  rf64_ = false;
  if (stream_ == nullptr || pcm_ == nullptr) return false;
  return stream_->Write(WavHeader(sampleRate_, false));
}

bool TWavWriter::BeginData(uint64_t expectedBytes) {
  if (expectedBytes <= kMaxPlainData || rf64_) return true;
  // Nothing follows the header yet: it is written again in its larger form.
  rf64_ = true;
  return stream_->Seek(0) && stream_->Write(WavHeader(sampleRate_, true));
}

bool TWavWriter::DoOutput(int frames) {
  return pending_.Add(pcm_, static_cast<size_t>(frames) * sizeof(TShortStereoSample), WriteToStream());
}

bool TWavWriter::Done(uint64_t dataBytes) {
  if (!pending_.Flush(WriteToStream())) return false;
  if (rf64_)
    return stream_->Seek(kRf64SizesAt) &&
           stream_->Write(LE(dataBytes + kRf64Header - 8, 8) + LE(dataBytes, 8) + LE(dataBytes / 4, 8));
  // Never a header whose sizes wrap.
  if (dataBytes > kMaxPlainData) return Failed("the audio data is too large for a WAV file");
  return stream_->Seek(4) && stream_->Write(LE(dataBytes + 36, 4)) && stream_->Seek(kPlainHeader - 4) &&
         stream_->Write(LE(dataBytes, 4));
}

}  // namespace sv
