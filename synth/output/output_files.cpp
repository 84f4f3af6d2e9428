#include "synth/output/output_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "common/debug_out.h"
#include "song/midi_io.h"
#include "synth/output/pcm_buffer.h"
#include "synth/output/pcm_convert.h"
#include "synth/preset_lookup.h"

namespace sv {

std::array<TShortStereoSample, kRingBuffers * kBlockFrames> OutPcmBuffer{};

namespace {
namespace fs = std::filesystem;

struct Replacement {
  char from;
  const char* to;
};
constexpr Replacement kReserved[] = {{'*', "\xC2\xA4"}, {':', ";"},  {'?', "\xC2\xBF"}, {'"', "~"},
                                     {'\\', "_"},       {'/', "#"},  {'<', "\xC2\xAB"}, {'>', "\xC2\xBB"}};

// The output extensions, which a name set by the caller may carry; other dots belong to the name.
bool IsOutputExtension(const std::string& ext) {
  for (int f = 0; f < kOutputFormats; ++f)
    if (ext == OutputExtension(f)) return true;
  return ext == ".aac";
}

std::string WithoutOutputExtension(const std::string& name) {
  const fs::path p(name);
  return IsOutputExtension(p.extension().string()) ? (p.parent_path() / p.stem()).string() : name;
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : (fs::path(folder) / name).string();
}

// The leading number of an item such as "128 kbs".
int LeadingNumber(const std::string& text) {
  int value = 0;
  std::sscanf(text.c_str(), "%d", &value);
  return value;
}

}  // namespace

void SanitizeOutputName(std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    // Control characters cannot stand in a file name shown to users either.
    if (static_cast<unsigned char>(c) < 0x20) continue;
    const auto* r = std::find_if(std::begin(kReserved), std::end(kReserved), [c](const Replacement& x) { return x.from == c; });
    if (r != std::end(kReserved)) out += r->to;
    else out += c;
  }
  name = std::move(out);
}

float MaximizeGain(float levelDb, float peakL, float peakR) {
  const double peaks = static_cast<double>(peakL) + peakR;
  if (peaks <= 0) return 1.0f;
  return static_cast<float>(std::pow(1.122018454, static_cast<double>(levelDb)) * 2 / peaks) * 32767.0f;
}

std::string TOutputFiles::ChannelSuffix(int channel) {
  if (!Options.SaveChannels || channel < 0) return {};
  std::string preset = "?";
  if (Song != nullptr && !Song->ChnlProgs[static_cast<size_t>(channel)].empty()) {
    TArrProg& first = Song->ChnlProgs[static_cast<size_t>(channel)].front();
    if (first.P == nullptr && Presets != nullptr)
      first.P = Presets->LookupChannelPreset(channel, first.Bank, first.Prst, true);
    if (first.P != nullptr && Presets != nullptr) {
      preset = Presets->PresetName(first.P);
    } else {
      char text[16];
      std::snprintf(text, sizeof text, "%3d:%3d", first.Bank, first.Prst);
      preset = text;
    }
  }
  char head[16];
  std::snprintf(head, sizeof head, "%.2d", channel + 1);
  return std::string(" [") + head + ", " + preset + "]";
}

std::string TOutputFiles::BaseName(const std::string& songFile, int channel) {
  const std::string suffix = ChannelSuffix(channel);
  std::string base;
  if (OutFileName.empty()) {
    base = fs::path(songFile).stem().string() + suffix;
  } else {
    if (OutFolder.empty()) OutFolder = fs::path(OutFileName).parent_path().string();
    base = fs::path(WithoutOutputExtension(OutFileName)).filename().string() + suffix;
  }
  SanitizeOutputName(base);
  return JoinFolder(OutFolder, base);
}

bool TOutputFiles::OpenOutputFile(const std::string& songFile, int channel, const std::string& extension) {
  TOutFile& slot = Slot(channel);
  slot = TOutFile{};
  std::string base = BaseName(songFile, channel);
  if (channel < 0) {
    OutFileName = base;
    if (Options.SaveChannels) base += " [ALL]";
  }
  auto fail = [&](const std::string& reason) {
    DebugOut("Create file error " + reason);
    slot = TOutFile{};
    RenderingToFile = false;
    return false;
  };
  slot.Writer = MakeOutputWriter(Options.OutputFormat);
  if (slot.Writer == nullptr) return fail(base + extension + ": no writer for this format");
  // The numbering looks at the names the writer really writes (raw AAC becomes ".aac").
  std::string name = slot.Writer->FinalFileName(base + extension);
  if (!OutFileChosen) {
    std::error_code ec;
    for (int n = 1; fs::exists(name, ec); ++n)
      name = slot.Writer->FinalFileName(base + " (" + std::to_string(n) + ")" + extension);
  }
  slot.FileName = name;
  slot.FileOut = std::make_unique<AtomicFileWriter>(slot.FileName);
  if (!slot.FileOut->Open()) return fail(slot.FileName);
  DebugOut("Create file " + slot.FileName);

  TWriterParams params;
  params.FileName = slot.FileName;
  params.WritePath = slot.FileOut->TempPath();
  params.Stream = slot.Writer->WritesThroughStream() ? slot.FileOut.get() : nullptr;
  params.VBRPreset = (Options.OutputFormat != 0 && Options.NotVBR) ? -1 : Options.VBRPreset;
  params.BitrateKbs = LeadingNumber(Options.BitrateText);
  params.SampleRate = SampleRate;
  params.Slot = channel + 1;
  params.Pcm = OutPcmBuffer.data();
  RenderingToFile = true;
  if (!slot.Writer->Prepare(params)) return fail(slot.FileName + ": the encoder did not start");
  if (Options.OutputFormat == 0) slot.SeekDataSize = 40;
  slot.FileOutOK = true;
  return true;
}

TRawOutStream* TOutputFiles::RawOut(int channel, bool create) {
  auto& raw = raw_.at(static_cast<size_t>(channel + 1));
  if (raw == nullptr && create) raw = TRawOutStream::Create();
  return raw.get();
}

float TOutputFiles::ConversionGain() const {
  if (!Options.MaximizeVolume) return 1.0f;
  std::string level = Options.MaxLevelText;
  std::replace(level.begin(), level.end(), ',', '.');
  return MaximizeGain(std::strtof(level.c_str(), nullptr), FileMaxL, FileMaxR);
}

void TOutputFiles::WriteOutputBlock(int channel) {
  TOutFile& slot = Slot(channel);
  if (!SoundStarted || !slot.FileOutOK) return;
  slot.DataSize += kBlockBytes;
  if (!slot.Writer->DoOutput(kBlockFrames)) DebugOut("Write file error " + slot.FileName);
}

void TOutputFiles::FinishOutputFile(int channel) {
  auto& raw = raw_.at(static_cast<size_t>(channel + 1));
  const float g = ConversionGain();
  std::array<float, kBlockFrames> left{}, right{};
  if (raw != nullptr) raw->Rewind();
  int64_t remaining = raw != nullptr ? static_cast<int64_t>(raw->SizeBytes()) : 0;
  do {
    left.fill(0);
    right.fill(0);
    if (raw != nullptr) {
      raw->Read(left.data(), left.size());
      raw->Read(right.data(), right.size());
    }
    remaining -= 8 * kBlockFrames;
    for (int k = 0; k < kBlockFrames; ++k)
      OutPcmBuffer[static_cast<size_t>(k)] = {ToPcm16(left[static_cast<size_t>(k)] * g),
                                              ToPcm16(right[static_cast<size_t>(k)] * g)};
    WriteOutputBlock(channel);
  } while (remaining > 0);
  raw.reset();
  CloseOutputFile(channel);
}

void TOutputFiles::CloseOutputFile(int channel) {
  TOutFile& slot = Slot(channel);
  if (!slot.FileOutOK) return;
  slot.FileOutOK = false;
  const bool done = slot.Writer->Done(slot.DataSize);
  slot.Writer.reset();
  if (!done || !slot.FileOut->Commit()) {
    DebugOut("Write file error " + slot.FileName);
    slot.FileOut->Abort();
  }
  slot.FileOut.reset();
}

bool TOutputFiles::WriteSyncedLyricsFrame() {
  const bool ok = InsertSyncedLyrics(OutFileName, RenderLyrics, RenderChords);
  RenderLyrics.clear();
  RenderChords.clear();
  return ok;
}

void TOutputFiles::FinishAll(const std::function<void(const std::string& bareName)>& beforeChannelFile) {
  const std::string mixName = Slot(-1).FileName;
  FinishOutputFile(-1);
  for (int c = 0; c < 16; ++c) {
    if (RawOut(c, false) == nullptr && !Slot(c).FileOutOK) continue;
    if (beforeChannelFile) beforeChannelFile(fs::path(Slot(c).FileName).filename().string());
    FinishOutputFile(c);
  }
  if (Options.OutputFormat == 1 && !RenderLyrics.empty()) {
    OutFileName = mixName;
    WriteSyncedLyricsFrame();
  }
}

}  // namespace sv
