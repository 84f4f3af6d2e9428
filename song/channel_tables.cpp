#include "song/channel_tables.h"

#include <cstring>
#include <utility>

namespace sv {
namespace {
template <typename T>
std::array<T, kMidiChannels> Filled(T value) {
  std::array<T, kMidiChannels> a{};
  a.fill(value);
  return a;
}

ChannelSoundFontReset& CurrentReset() {
  static ChannelSoundFontReset reset;
  return reset;
}
}  // namespace

std::array<TChnlCCValues, kMidiChannels> ChnlCCValues{};
std::array<uint8_t, kMidiChannels> ChnlCCCount{};
std::array<float, kMidiChannels> ChnlVolFactor = Filled(1.0f);
std::array<float, kMidiChannels> ChnlReverbLevel{};
std::array<float, kMidiChannels> ChnlChorusLevel{};
std::array<int16_t, kMidiChannels> ChnlPanOffset{};
std::array<int16_t, kMidiChannels> ChnlMaxVolume = Filled<int16_t>(100);
std::array<int16_t, kMidiChannels> ChnlFirstPan = Filled<int16_t>(64);

TKeptChannelTables::TKeptChannelTables()
    : ccValues_(ChnlCCValues),
      ccCount_(ChnlCCCount),
      volFactor_(ChnlVolFactor),
      reverbLevel_(ChnlReverbLevel),
      chorusLevel_(ChnlChorusLevel),
      panOffset_(ChnlPanOffset),
      maxVolume_(ChnlMaxVolume),
      firstPan_(ChnlFirstPan) {}

TKeptChannelTables::~TKeptChannelTables() {
  if (!kept_) return;
  // Only what changed is written: the loaded song may be playing, its render reading the tables.
  const auto putBack = [](auto& table, const auto& copy) {
    if (std::memcmp(&table, &copy, sizeof copy) != 0) table = copy;
  };
  putBack(ChnlCCValues, ccValues_);
  putBack(ChnlCCCount, ccCount_);
  putBack(ChnlVolFactor, volFactor_);
  putBack(ChnlReverbLevel, reverbLevel_);
  putBack(ChnlChorusLevel, chorusLevel_);
  putBack(ChnlPanOffset, panOffset_);
  putBack(ChnlMaxVolume, maxVolume_);
  putBack(ChnlFirstPan, firstPan_);
}

ChannelSoundFontReset SetChannelSoundFontReset(ChannelSoundFontReset reset) {
  return std::exchange(CurrentReset(), std::move(reset));
}

void ResetChannelSoundFont(int channel) {
  if (IsMidiChannel(channel) && CurrentReset()) CurrentReset()(channel);
}

}  // namespace sv
