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

void PutLE(std::string& s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string LE32(uint32_t v) {
  std::string s(4, '\0');
  PutLE(s, 0, v, 4);
  return s;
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
  if (stream_ == nullptr || pcm_ == nullptr) return false;
  std::string header(44, '\0');
  header.replace(0, 4, "RIFF");
  header.replace(8, 8, "WAVEfmt ");
  header.replace(36, 4, "data");
  PutLE(header, 16, 16, 4);
  PutLE(header, 20, 1, 2);  // PCM
  PutLE(header, 22, 2, 2);  // stereo
  PutLE(header, 24, static_cast<uint32_t>(p.SampleRate), 4);
  PutLE(header, 28, static_cast<uint32_t>(p.SampleRate) * 4, 4);
  PutLE(header, 32, 4, 2);
  PutLE(header, 34, 16, 2);
  return stream_->Write(header);
}

bool TWavWriter::DoOutput(int frames) {
  return stream_->Write(pcm_, static_cast<size_t>(frames) * sizeof(TShortStereoSample));
}

bool TWavWriter::Done(uint32_t dataBytes) {
  return stream_->Seek(4) && stream_->Write(LE32(dataBytes + 36)) && stream_->Seek(40) &&
         stream_->Write(LE32(dataBytes));
}

}  // namespace sv
