#include "song/channel_tables.h"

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

ChannelSoundFontReset SetChannelSoundFontReset(ChannelSoundFontReset reset) {
  return std::exchange(CurrentReset(), std::move(reset));
}

void ResetChannelSoundFont(int channel) {
  if (IsMidiChannel(channel) && CurrentReset()) CurrentReset()(channel);
}

}  // namespace sv
