/*
 * Takes rendered audio from temporary float files to finished output files, one slot for the mix
 * (channel -1) and one for each of the 16 channels. OpenOutputFile picks a name and starts a
 * writer on a temporary file; FinishOutputFile converts the kept audio to 16 bits, lets the writer
 * complete it and moves the file into place. The gain is known only once the whole song is
 * rendered, hence the detour through RawOut. Errors pass through FailSlot, which records the
 * reason and clears the slot, whereas a cancelled render is dropped without a record.
 */
#include "synth/output/output_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "common/debug_out.h"
#include "common/number_text.h"
#include "song/midi_io.h"
#include "synth/output/pcm_buffer.h"
#include "synth/output/pcm_convert.h"
#include "synth/preset_lookup.h"

namespace sv {

// The writers get a pointer to this one buffer and read each block from its start, so slots are
// converted one after another, not side by side.
std::array<TShortStereoSample, kRingBuffers * kBlockFrames> OutPcmBuffer{};

namespace {
namespace fs = std::filesystem;

struct Replacement {
  char from;
  const char* to;
};
// The replacements are UTF-8, so one character may become two bytes.
constexpr Replacement kReserved[] = {{'*', "\xC2\xA4"}, {':', ";"},  {'?', "\xC2\xBF"}, {'"', "~"},
                                     {'\\', "_"},       {'/', "#"},  {'<', "\xC2\xAB"}, {'>', "\xC2\xBB"}};

// The output extensions, which a name set by the caller may carry; other dots belong to the name.
bool IsOutputExtension(const std::string& ext) {
  for (int f = 0; f < kOutputFormats; ++f)
    if (ext == OutputExtension(f)) return true;
  return ext == ".aac";
}

// "My.Song.mp3" becomes "My.Song", while "My.Song" stays whole because ".Song" is no output
// extension.
std::string WithoutOutputExtension(const std::string& name) {
  const fs::path p(name);
  return IsOutputExtension(p.extension().string()) ? (p.parent_path() / p.stem()).string() : name;
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : (fs::path(folder) / name).string();
}

// The leading number of an item such as "128 kbs".
int LeadingNumber(const std::string& text) {
  // Text without a leading number leaves the 0.
  int value = 0;
  std::sscanf(text.c_str(), "%d", &value);
  return value;
}

}  // namespace

void SanitizeOutputName(std::string& name) {
  std::string out;
  out.reserve(name.size());
  // The cast to unsigned below matters: where char is signed, the bytes of UTF-8 letters are
  // negative and would be dropped as control characters.
  for (char c : name) {
    // Control characters cannot stand in a file name shown to users either.
    if (static_cast<unsigned char>(c) < 0x20) continue;
    const auto* r = std::find_if(std::begin(kReserved), std::end(kReserved), [c](const Replacement& x) { return x.from == c; });
    if (r != std::end(kReserved)) out += r->to;
    else out += c;
  }
  name = std::move(out);
}

// 1.122018454 is 10^(1/20), so the power turns dB into a ratio. At 0 dB with both peaks at 10000
// the gain is 3.2767, which takes 10000 to 32767. Silence has no peak to divide by and gets 1.
float MaximizeGain(float levelDb, float peakL, float peakR) {
  const double peaks = static_cast<double>(peakL) + peakR;
  if (peaks <= 0) return 1.0f;
  return static_cast<float>(std::pow(1.122018454, static_cast<double>(levelDb)) * 2 / peaks) * 32767.0f;
}

// Gives for example " [01, Piano]" for channel 0. A channel whose preset is not found shows its
// numbers, so bank 0, preset 25 reads "  0: 25" until SanitizeOutputName turns the colon into a
// semicolon; a channel without programs shows "?".
std::string TOutputFiles::ChannelSuffix(int channel) {
  if (!Options.SaveChannels || channel < 0) return {};
  std::string preset = "?";
  if (Song != nullptr && !Song->ChnlProgs[static_cast<size_t>(channel)].empty()) {
    TArrProg& first = Song->ChnlProgs[static_cast<size_t>(channel)].front();
    RPresetDataPtr p = first.P.load();
    if (p == nullptr && Presets != nullptr)
      p = first.SetIfNone(Presets->LookupChannelPreset(channel, first.Bank, first.Prst, true));
    if (p != nullptr && Presets != nullptr) {
      preset = Presets->PresetName(p);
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
    // The folder of the chosen name is taken over only when no folder is set, since the name below
    // is reduced to its last part.
    if (OutFolder.empty()) OutFolder = fs::path(OutFileName).parent_path().string();
    base = fs::path(WithoutOutputExtension(OutFileName)).filename().string() + suffix;
  }
  // Must come before the folder is joined on, because it also replaces the slashes.
  SanitizeOutputName(base);
  return JoinFolder(OutFolder, base);
}

// Returns false so that callers can return its result directly. The reason has to be built before
// AbandonSlot destroys the writer and the file that hold it; FileName survives for the report.
bool TOutputFiles::FailSlot(int channel, const std::string& what, const char* debugPrefix) {
  TOutFile& slot = Slot(channel);
  // The writer's own account is the most precise; else what failed, with the file's reason.
  std::string reason = what;
  if (slot.Writer != nullptr && !slot.Writer->Error().empty())
    reason = slot.Writer->Error();
  else if (slot.FileOut != nullptr && !slot.FileOut->Reason().empty())
    reason += ": " + slot.FileOut->Reason();
  DebugOut(debugPrefix + slot.FileName + ": " + reason);
  Failures.push_back({slot.FileName, reason});
  AbandonSlot(channel);
  return false;
}

void TOutputFiles::AbandonSlot(int channel) {
  TOutFile& slot = Slot(channel);
  // Index 0 is the mix and 1 to 16 are the channels, hence channel + 1.
  raw_.at(static_cast<size_t>(channel + 1)).reset();
  // The writer goes first (a library that writes the file itself finishes with it), then the
  // temporary file is removed.
  slot.Writer.reset();
  slot.FileOut.reset();
  slot.FileOutOK = false;
}

// For a cancelled render: nothing goes into Failures, so FinishAll asks Cancelled() separately.
bool TOutputFiles::GiveUpSlot(int channel) {
  if (Slot(channel).FileOutOK) DebugOut("Given up: " + Slot(channel).FileName);
  AbandonSlot(channel);
  return false;
}

std::string TOutputFiles::FailureText() const {
  std::string text;
  for (const TOutputFailure& f : Failures) text += (text.empty() ? "" : "\n") + f.Text();
  return text;
}

bool TOutputFiles::OpenOutputFile(const std::string& songFile, int channel, const std::string& extension) {
  TOutFile& slot = Slot(channel);
  // Starts from an empty slot, which also drops whatever an earlier file left there.
  slot = TOutFile{};
  std::string base = BaseName(songFile, channel);
  if (channel < 0) {
    // Kept without " [ALL]" and without extension, because BaseName builds the names of the
    // channel files from it. The mix must therefore be opened before them.
    OutFileName = base;
    if (Options.SaveChannels) base += " [ALL]";
  }
  auto fail = [&](const std::string& what) {
    RenderingToFile = false;
    return FailSlot(channel, what, "Create file error ");
  };
  // A provisional name, so that a failure before the numbering can still say which file it
  // concerns.
  slot.FileName = base + extension;
  slot.Writer = MakeOutputWriter(Options.OutputFormat);
  if (slot.Writer == nullptr) return fail("no writer for this format");
  // The numbering looks at the names the writer really writes (raw AAC becomes ".aac").
  std::string name = slot.Writer->FinalFileName(base + extension);
  // Only the name the user chose replaces its file; the channel files and the " [ALL]" mix beside
  // them are numbered like any other.
  if (!OutFileChosen || channel >= 0 || Options.SaveChannels) {
    std::error_code ec;
    // Tries "Song.mp3", "Song (1).mp3", "Song (2).mp3" and so on. If the existence check itself
    // fails it yields false, which ends the search.
    for (int n = 1; fs::exists(name, ec); ++n)
      name = slot.Writer->FinalFileName(base + " (" + std::to_string(n) + ")" + extension);
  }
  slot.FileName = name;
  if (!StartWriter(channel, fail)) return false;
  RenderingToFile = true;
  if (Options.OutputFormat == 0) slot.SeekDataSize = 40;
  slot.FileOutOK = true;
  return true;
}

// Also used to code a file again: a new temporary file replaces the slot's old one, the byte count
// restarts and the chosen name stays. The caller must have put a new writer into the slot.
bool TOutputFiles::StartWriter(int channel, const std::function<bool(const std::string&)>& fail) {
  TOutFile& slot = Slot(channel);
  slot.DataSize = 0;
  slot.FileOut = std::make_unique<AtomicFileWriter>(slot.FileName);
  if (!slot.FileOut->Open()) return fail("cannot be created");
  DebugOut("Create file " + slot.FileName);
  TWriterParams params;
  params.FileName = slot.FileName;
  // A writer that creates its file itself uses this same temporary path, so Commit handles both
  // kinds alike.
  params.WritePath = slot.FileOut->TempPath();
  params.Stream = slot.Writer->WritesThroughStream() ? slot.FileOut.get() : nullptr;
  // -1 selects constant bit rate in the MP3 and AAC writers.
  params.VBRPreset = (Options.OutputFormat != 0 && Options.NotVBR) ? -1 : Options.VBRPreset;
  params.BitrateKbs = LeadingNumber(Options.BitrateText);
  params.SampleRate = SampleRate;
  params.Slot = channel + 1;
  params.Pcm = OutPcmBuffer.data();
  return slot.Writer->Prepare(params) || fail("the encoder did not start");
}

// With create false this only looks. When creation fails, FailSlot has already abandoned the slot,
// and null is returned.
TRawOutStream* TOutputFiles::RawOut(int channel, bool create) {
  auto& raw = raw_.at(static_cast<size_t>(channel + 1));
  if (raw != nullptr || !create) return raw.get();
  std::string reason;
  raw = TRawOutStream::Create(reason);
  if (raw == nullptr) FailSlot(channel, "the temporary render file cannot be created (" + reason + ")");
  return raw.get();
}

// Takes no channel: the channel files get the same gain as the mix, so their balance is kept.
float TOutputFiles::ConversionGain() const {
  if (!Options.MaximizeVolume) return 1.0f;
  return MaximizeGain(StrToFloatAnySep(Options.MaxLevelText), FileMaxL, FileMaxR);
}

// Above 1 means the coded peak is over the wanted level. At -1 dB the level is about 29204, so a
// decoded peak of 30664 gives 1.05. An unknown peak of -1 gives a negative value and causes no
// second pass. The writer must still exist, so this is asked before PutInPlace.
float TOutputFiles::CodingOvershoot(int channel) const {
  if (!Options.MaximizeVolume) return 0;
  const double level = std::pow(1.122018454, static_cast<double>(StrToFloatAnySep(Options.MaxLevelText))) * 32767;
  return static_cast<float>(slots_.at(static_cast<size_t>(channel + 1)).Writer->DecodedPeak() / level);
}

bool TOutputFiles::WriteOutputBlock(int channel) {
  TOutFile& slot = Slot(channel);
  // Blocks before the first sound, or for a slot that is not open, are skipped and count as
  // success.
  if (!SoundStarted || !slot.FileOutOK) return true;
  slot.DataSize += kBlockBytes;
  return slot.Writer->DoOutput(kBlockFrames);
}

bool TOutputFiles::FinishOutputFile(int channel) {
  TOutFile& slot = Slot(channel);
  auto& raw = raw_.at(static_cast<size_t>(channel + 1));
  if (Cancelled()) return GiveUpSlot(channel);
  // The slot failed or was never opened; its kept audio is dropped without a new failure entry.
  if (!slot.FileOutOK) {
    raw.reset();
    return false;
  }
  float g = ConversionGain() * codingHeadroom_;
  // The raw file is kept until the loop ends, since each pass reads it again from the start. The
  // last allowed pass is accepted even if it still overshoots.
  for (int pass = 1;; ++pass) {
    if (!ConvertRawFile(channel, g) || !CompleteFile(channel)) return false;
    // A lossy coder can raise the peaks above the level the file was maximised to: the file is
    // coded again, lower by what it overshot (the files after it start lower as well).
    const float overshoot = CodingOvershoot(channel);
    if (!(overshoot > 1) || pass == kMaxCodingPasses) break;
    // Slightly more than the overshoot is taken off: 1.05 gives a factor of about 0.951.
    const float lower = 0.999f / overshoot;
    g *= lower;
    codingHeadroom_ *= lower;
    DebugOut("Coding raised the peak of " + slot.FileName + " above its level: coded again");
    slot.Writer = MakeOutputWriter(Options.OutputFormat);
    if (slot.Writer == nullptr || !StartWriter(channel, [&](const std::string& what) { return FailSlot(channel, what); }))
      return false;
    // CompleteFile cleared this flag; without setting it again WriteOutputBlock would skip each
    // block and the new file would hold no audio.
    slot.FileOutOK = true;
  }
  raw.reset();
  return PutInPlace(channel);
}

bool TOutputFiles::ConvertRawFile(int channel, float g) {
  TOutFile& slot = Slot(channel);
  auto& raw = raw_.at(static_cast<size_t>(channel + 1));
  // A render whose temporary file lost blocks would give a file that ends early: none is written.
  if (raw != nullptr && !raw->Rewind())
    return FailSlot(channel, "the rendered audio could not be kept (" + raw->Reason() + ")");
  std::array<float, kBlockFrames> left{}, right{};
  const int64_t rawBytes = raw != nullptr ? static_cast<int64_t>(raw->SizeBytes()) : 0;
  // Two channels of 4-byte floats.
  constexpr int64_t kRawBlockBytes = 8 * kBlockFrames;
  // Rounded up, so 2.5 blocks of audio are written as 3. With no raw audio there is still one
  // block, of silence.
  const int64_t blocks = std::max<int64_t>(1, (rawBytes + kRawBlockBytes - 1) / kRawBlockBytes);
  // The writer learns the data size before the first block. It is 0 when no sound started,
  // matching WriteOutputBlock, which then writes nothing.
  if (!slot.Writer->BeginData(SoundStarted ? static_cast<uint64_t>(blocks) * kBlockBytes : 0))
    return FailSlot(channel, "writing failed");
  for (int64_t b = 0; b < blocks; ++b) {
    if (Cancelled()) return GiveUpSlot(channel);
    // Cleared for each block, so that a short last read is followed by silence and not by samples
    // of the block before.
    left.fill(0);
    right.fill(0);
    if (raw != nullptr) {
      raw->Read(left.data(), left.size());
      raw->Read(right.data(), right.size());
      if (raw->Failed()) return FailSlot(channel, "the rendered audio could not be read back (" + raw->Reason() + ")");
    }
    ToPcm16Stereo(left.data(), right.data(), g, OutPcmBuffer.data(), kBlockFrames);
    if (!WriteOutputBlock(channel)) return FailSlot(channel, "writing failed");
  }
  return true;
}

bool TOutputFiles::CloseOutputFile(int channel) {
  if (!Slot(channel).FileOutOK) return false;
  return CompleteFile(channel) && PutInPlace(channel);
}

bool TOutputFiles::CompleteFile(int channel) {
  TOutFile& slot = Slot(channel);
  // Cleared before Done, so no block can reach a writer that has finished.
  slot.FileOutOK = false;
  return slot.Writer->Done(slot.DataSize) || FailSlot(channel, "the file could not be completed");
}

bool TOutputFiles::PutInPlace(int channel) {
  TOutFile& slot = Slot(channel);
  // The writer goes before the commit, so that it has let go of the file when the file is moved.
  // If the commit fails, FailSlot takes the reason from FileOut, which is still there.
  slot.Writer.reset();
  if (!slot.FileOut->Commit()) return FailSlot(channel, "the file could not be put in place");
  slot.FileOut.reset();
  slot.Written = true;
  return true;
}

double TOutputFiles::WrittenSeconds(int channel) const {
  constexpr int kFrameBytes = kBlockBytes / kBlockFrames;
  // DataSize counts 16-bit output bytes: at 4 bytes a frame and 44100 Hz, 1764000 bytes are 10
  // seconds. The count is still valid after the file is closed.
  return SampleRate > 0 ? static_cast<double>(Slot(channel).DataSize) / kFrameBytes / SampleRate : 0.0;
}

bool TOutputFiles::WriteSyncedLyricsFrame() {
  std::string error;
  const bool ok = InsertSyncedLyrics(OutFileName, RenderLyrics, RenderChords, error);
  // Emptied on failure too, so that these lyrics cannot end up in the next file. The audio file
  // itself stays in place.
  RenderLyrics.clear();
  RenderChords.clear();
  if (!ok) Failures.push_back({OutFileName, "the lyrics could not be added: " + error});
  return ok;
}

bool TOutputFiles::FinishAll(const std::function<void(const std::string& bareName)>& beforeChannelFile) {
  const std::string mixName = Slot(-1).FileName;
  // Only failures added from here on decide the result; older entries remain in the list.
  const size_t failuresBefore = Failures.size();
  // The mix comes first, so any headroom it needed also applies to the channel files.
  const bool mixWritten = FinishOutputFile(-1);
  for (int c = 0; c < 16; ++c) {
    // Neither kept audio nor an open file: this channel has nothing to finish.
    if (RawOut(c, false) == nullptr && !Slot(c).FileOutOK) continue;
    if (beforeChannelFile) beforeChannelFile(fs::path(Slot(c).FileName).filename().string());
    FinishOutputFile(c);
  }
  if (mixWritten && Options.OutputFormat == 1 && !RenderLyrics.empty()) {
    // OutFileName held the base name until now; the tag needs the real name, with number and
    // extension. This waits until the channels are done and the mix is in place under that name.
    OutFileName = mixName;
    WriteSyncedLyricsFrame();
  }
  return Failures.size() == failuresBefore && !Cancelled();
}

}  // namespace sv
