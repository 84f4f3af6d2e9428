/*
 * Builds a channel set by asking strips for each channel's pointer.
 */
#include "browser/channel_strips.h"

namespace sv {

TChannelSet StripChannels(IChannelStrips& strips) {
  TChannelSet set;
  for (int c = 0; c < kMidiChannels; ++c) set[c] = strips.Strip(c) != nullptr;
  return set;
}

}  // namespace sv
