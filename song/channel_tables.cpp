#include "song/channel_tables.h"

#include <utility>

namespace sv {

std::array<TChnlCCValues, kMidiChannels> ChnlCCValues{};
std::array<uint8_t, kMidiChannels> ChnlCCCount{};
std::array<float, kMidiChannels> ChnlVolFactor = [] {
  std::array<float, kMidiChannels> a{};
  a.fill(1);
  return a;
}();
std::array<float, kMidiChannels> ChnlReverbLevel{};
std::array<float, kMidiChannels> ChnlChorusLevel{};
std::array<int16_t, kMidiChannels> ChnlPanOffset{};
std::array<int16_t, kMidiChannels> ChnlMaxVolume = [] {
  std::array<int16_t, kMidiChannels> a{};
  a.fill(100);
  return a;
}();
std::array<int16_t, kMidiChannels> ChnlFirstPan = [] {
  std::array<int16_t, kMidiChannels> a{};
  a.fill(64);
  return a;
}();

namespace {
ChannelSoundFontReset& CurrentReset() {
  static ChannelSoundFontReset reset;
  return reset;
}
}  // namespace

ChannelSoundFontReset SetChannelSoundFontReset(ChannelSoundFontReset reset) {
  return std::exchange(CurrentReset(), std::move(reset));
}

void ResetChannelSoundFont(int channel) {
  if (IsMidiChannel(channel) && CurrentReset()) CurrentReset()(channel);
}

}  // namespace sv
