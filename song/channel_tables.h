#pragma once
// The program-wide channel tables of the loaded song: the first controller values of every
// channel and the levels derived from them. The analysis fills them; the synthesis engine and
// the main window read them.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "common/records.h"

namespace sv {

constexpr int kTabledControllers = 120;

// Channel numbers come from files: every per-channel table is indexed only after this check.
constexpr bool IsMidiChannel(int channel) { return channel >= 0 && channel < kMidiChannels; }

struct TCCValue {
  uint8_t Value = 255;  // first value of the controller, 255 none
  uint8_t Order = 255;  // rank among the channel's controllers by first appearance, 255 none
};
using TChnlCCValues = std::array<TCCValue, kTabledControllers>;

extern std::array<TChnlCCValues, kMidiChannels> ChnlCCValues;
extern std::array<uint8_t, kMidiChannels> ChnlCCCount;
// The note-strip rows' volume factor and pan offset: the GUI writes them while the mixer plays.
extern std::array<std::atomic<float>, kMidiChannels> ChnlVolFactor;
extern std::array<std::atomic<int16_t>, kMidiChannels> ChnlPanOffset;
extern std::array<float, kMidiChannels> ChnlReverbLevel;  // first controller 91 / 256
// First controller 93 / 127; while playing the render thread follows the controller, and the
// options' chorus switch reads it on the GUI thread.
extern std::array<std::atomic<float>, kMidiChannels> ChnlChorusLevel;
extern std::array<int16_t, kMidiChannels> ChnlMaxVolume;  // largest controller 7
extern std::array<int16_t, kMidiChannels> ChnlFirstPan;   // first controller 10

// A song read beside the loaded one writes the tables: this copy of them puts them back as it goes,
// unless dropped (the song read took the loaded one's place).
class TKeptChannelTables {
 public:
  TKeptChannelTables();
  ~TKeptChannelTables();
  TKeptChannelTables(const TKeptChannelTables&) = delete;
  TKeptChannelTables& operator=(const TKeptChannelTables&) = delete;
  void Drop() { kept_ = false; }

 private:
  bool kept_ = true;
  std::array<TChnlCCValues, kMidiChannels> ccValues_;
  std::array<uint8_t, kMidiChannels> ccCount_;
  std::array<float, kMidiChannels> volFactor_, reverbLevel_, chorusLevel_;
  std::array<int16_t, kMidiChannels> panOffset_, maxVolume_, firstPan_;
};

// The rows' volume factors back to 1, their pan offsets back to 0.
void ClearNoteRowMix(bool volume, bool pan);

// The channel SoundFont table belongs to the SoundFont list, which the song library must not
// depend on: the list installs the reset (ChnlSF2[c] := the default SoundFont) through this hook.
using ChannelSoundFontReset = std::function<void(int channel)>;
// Installs the reset and returns the previous one; an empty function makes resets do nothing.
ChannelSoundFontReset SetChannelSoundFontReset(ChannelSoundFontReset reset);
// Resets the SoundFont of a channel 0..15 to the default; other numbers are ignored.
void ResetChannelSoundFont(int channel);

}  // namespace sv
