#pragma once
// What an arrangement stores besides the song: the effect settings of every bus, the VST chains,
// the mixer strips, the master controls, options and karaoke settings. The song layer formats
// and parses the keys; the program behind this interface owns the values (the engine side for
// the effect objects and plug-ins, the GUI for strips, panels, options and karaoke).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sv {

class TIniFile;

constexpr int kArrMasterBus = -1;

// Group numbers of ReadChnlData.
enum TArrGroup : int {
  kArrAllGroups = -1,
  kArrReverb = 0,
  kArrVolPan = 1,
  kArrLoudness = 2,
  kArrChorus = 3,
  kArrCompressor = 4,
  kArrEqualizer = 5,
  kArrVstEffects = 6,
};

struct TArrReverb {
  int32_t Program = 0;
  float Mix = 0;
  bool Enabled = false;
};

struct TArrChorus {
  float Chorus1Mix = 0, Chorus2Mix = 0, Chorus1Fq = 0, Chorus2Fq = 0;
  bool Enabled = false;
};

struct TArrCompressor {
  float PreGain = 0, Threshold = 0, Knee = 0, Ratio = 0, Attack = 0, Release = 0;
  bool Enabled = false;
};

struct TArrEqualizer {
  std::array<int32_t, 3> Gains{};  // dB
  bool Enabled = false;
};

struct TArrVstEntry {
  std::string FileName;
  bool Enabled = false;
  int32_t Program = 0;
};

// The master controls: transposition in semitones, volume, pan and tempo as factors.
struct TArrMasterMix {
  int32_t Pitch = 0;
  float Volume = 1;
  float Pan = 0;
  float TempoFactor = 1;
};

// A channel strip as a save finds it.
struct TArrStrip {
  float Volume = 1;
  int32_t Pan = 0;
  int32_t Pitch = 0;
  bool Mute = false;
  bool Solo = false;
  bool VstExpanded = false;
  std::string SoundFont;  // file of the SoundFont that holds the channel's current preset
};

// Buses are -1 (master) and 0..15 (channels); callers pass only those.
class IArrangementSettings {
 public:
  virtual ~IArrangementSettings() = default;

  // Effect objects of a bus.
  virtual TArrReverb Reverb(int bus) const = 0;
  virtual void SetReverb(int bus, const TArrReverb& v) = 0;
  virtual TArrChorus Chorus(int bus) const = 0;
  virtual void SetChorus(int bus, const TArrChorus& v) = 0;
  virtual TArrCompressor Compressor(int bus) const = 0;
  virtual void SetCompressor(int bus, const TArrCompressor& v) = 0;
  virtual TArrEqualizer Equalizer(int bus) const = 0;
  virtual void SetEqualizer(int bus, const TArrEqualizer& v) = 0;
  virtual float Loudness(int bus) const = 0;
  virtual void SetLoudness(int bus, float v) = 0;

  // The bus's plug-ins in order.
  virtual std::vector<TArrVstEntry> VstChain(int bus) const = 0;
  // Opens the entries (the bus's present plug-ins are removed first) and appends the ones
  // that open; returns the file names refused because a document may not name code to load.
  virtual std::vector<std::string> LoadVstChain(int bus, const std::vector<TArrVstEntry>& entries) = 0;

  virtual TArrMasterMix MasterMix() const = 0;
  virtual void SetMasterMix(const TArrMasterMix& v) = 0;
  virtual TArrStrip Strip(int channel) const = 0;
  virtual std::string DefaultSoundFont() const = 0;

  // Whether the VST section of a bus's effects view is expanded.
  virtual bool MasterVstExpanded() const = 0;
  virtual void SetVstExpanded(int bus, bool expanded) = 0;

  // Options: controllers 93 and 91 drive the chorus and the reverb.
  virtual bool UseMidiChorus() const = 0;
  virtual bool UseMidiReverb() const = 0;
  virtual void SetUseMidiEffects(bool chorus, bool reverb) = 0;

  // Karaoke delay in seconds, and the karaoke window's own keys in [MainSet].
  virtual double LyricsSync() const = 0;
  virtual void SetLyricsSync(double seconds) = 0;
  virtual void SaveKaraokeSettings(TIniFile& arr) = 0;

  // After a master group was applied: the effects panel shows it; allGroups marks a whole
  // arrangement being read (the panel then selects its "<Arrangement>" presets).
  virtual void MasterGroupRead(int which, bool allGroups) = 0;

  // The save dialog for an arrangement; false when cancelled.
  virtual bool AskArrangementFileName(std::string& fileName) = 0;
};

}  // namespace sv
