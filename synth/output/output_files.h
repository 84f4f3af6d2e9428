#pragma once
// Output slots of a render written to files: one for the mix (-1) and one per MIDI channel (0..15).
// While rendering, float blocks go to temporary files; afterwards each is converted to 16-bit PCM
// (optionally raised to a chosen peak level) and handed to the writer of the chosen format.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "synth/output/output_writer.h"
#include "synth/output/raw_out_stream.h"
#include "synth/output/synced_lyrics.h"

namespace sv {

class TMidiIO;
class IPresetLookup;

// What the main window's audio-file options say, copied when a render starts.
struct TOutputOptions {
  int OutputFormat = 0;          // 0 WAV, 1 MP3, 2 M4A, 3 Ogg Vorbis, 4 WMA
  bool SaveChannels = false;     // "Save audio for each MIDI channel separately"
  int VBRPreset = 1;             // "Low", "Normal", "Medium", "High", "Very high"
  bool NotVBR = false;           // "Not VBR but Bitrate:"
  std::string BitrateText = "128 kbs";
  bool MaximizeVolume = false;   // "Maximize volume level"
  std::string MaxLevelText = "0.00";  // "0.00" .. "-3.0" dB
  // When set and true, the files are given up: no target is written or replaced (an interrupted
  // render). Read while converting; set by any thread.
  const std::atomic<bool>* Cancel = nullptr;
};

// An output file that could not be written completely, and why; the user is told both.
struct TOutputFailure {
  std::string FileName;  // the file as it was to be named
  std::string Reason;    // what failed, with the system's reason where it gave one
  std::string Text() const { return FileName + ": " + Reason; }
};

struct TOutFile {
  bool FileOutOK = false;
  std::unique_ptr<AtomicFileWriter> FileOut;  // the file being written, renamed into place on close
  std::unique_ptr<IOutputWriter> Writer;
  uint32_t SeekDataSize = 0;
  uint64_t DataSize = 0;
  std::string FileName;  // the final name
  bool Written = false;  // the file was completed and put in place
};

// Replaces the characters that cannot stand in a file name, in place.
void SanitizeOutputName(std::string& name);

// The gain that brings the mean of the mix's two peaks to levelDb (0 or below); 1 when both are 0.
float MaximizeGain(float levelDb, float peakL, float peakR);

class TOutputFiles {
 public:
  static constexpr int kSlots = 17;

  // Names and opens the slot of a channel (-1 the mix). False when its file cannot be created or
  // its writer cannot start: then nothing is left on disk, RenderingToFile is cleared and the
  // failure is recorded.
  bool OpenOutputFile(const std::string& songFile, int channel, const std::string& extension);
  // Converts the channel's temporary file through its writer and closes the slot. False when the
  // file could not be written completely (the failure is recorded; an existing file of that name
  // is left as it was) or the files were given up.
  bool FinishOutputFile(int channel);
  bool WriteOutputBlock(int channel);
  // Completes the slot's file and puts it in place; false (recorded) when that fails.
  bool CloseOutputFile(int channel);
  // Adds RenderLyrics (and RenderChords) to the MP3 file named by OutFileName; empties both. False
  // (recorded) when the file could not be rewritten; it then stays as it was.
  bool WriteSyncedLyricsFrame();
  // The whole end of a file render: the mix, then every channel file (announced by name first),
  // then the lyrics of an MP3 mix. False when any file failed (Failures say which and why).
  bool FinishAll(const std::function<void(const std::string& bareName)>& beforeChannelFile = {});

  // Every file that could not be written, in the order the failures happened.
  std::vector<TOutputFailure> Failures;
  // The failures as lines "FILE: reason".
  std::string FailureText() const;

  TOutFile& Slot(int channel) { return slots_.at(static_cast<size_t>(channel + 1)); }
  const TOutFile& Slot(int channel) const { return slots_.at(static_cast<size_t>(channel + 1)); }
  // The seconds of audio the slot's file holds.
  double WrittenSeconds(int channel) const;
  // The temporary float file of a channel, created on first use; nullptr when that fails (the
  // channel's slot is then given up, the failure recorded).
  TRawOutStream* RawOut(int channel, bool create);

  // Inputs a render sets up.
  TOutputOptions Options;
  TMidiIO* Song = nullptr;
  IPresetLookup* Presets = nullptr;
  int SampleRate = 44100;
  std::string OutFileName;
  std::string OutFolder;
  bool OutFileChosen = false;  // the mix's file is OutFileName as it stands (no " (n)")
  std::string CurOutFileName;
  // Written by the render.
  float FileMaxL = 0, FileMaxR = 0;
  bool SoundStarted = false;
  bool RenderingToFile = false;
  std::vector<TLyricsX> RenderLyrics, RenderChords;

 private:
  std::string ChannelSuffix(int channel);
  std::string BaseName(const std::string& songFile, int channel);
  float ConversionGain() const;
  // How far the decoded file of a maximised slot peaks above its level (above 1: too loud); 0 when
  // the file is not maximised or its writer cannot tell.
  float CodingOvershoot(int channel) const;
  // A new temporary file for the slot and its writer prepared on it; fail reports what went wrong.
  bool StartWriter(int channel, const std::function<bool(const std::string&)>& fail);
  // The channel's temporary float file through the slot's writer at gain g.
  bool ConvertRawFile(int channel, float g);
  bool CompleteFile(int channel);  // the writer's last step
  bool PutInPlace(int channel);    // the completed file renamed over its target
  bool Cancelled() const { return Options.Cancel != nullptr && Options.Cancel->load(); }
  // Records the slot's failure (the stream's or the writer's reason when they have one) and gives
  // the slot up.
  bool FailSlot(int channel, const std::string& what, const char* debugPrefix = "Write file error ");
  void AbandonSlot(int channel);
  // An interrupted render: the slot is given up, nothing is written (false).
  bool GiveUpSlot(int channel);

  static constexpr int kMaxCodingPasses = 4;
  float codingHeadroom_ = 1;  // what coding overshoot took off the files' gain so far
  std::array<TOutFile, kSlots> slots_;
  std::array<std::unique_ptr<TRawOutStream>, kSlots> raw_;
};

}  // namespace sv
