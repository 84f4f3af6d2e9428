#include "browser/channel_strips.h"

namespace sv {

TChannelSet StripChannels(IChannelStrips& strips) {
  TChannelSet set;
  for (int c = 0; c < kMidiChannels; ++c) set[c] = strips.Strip(c) != nullptr;
  return set;
}

void ShowStripMutes(IChannelStrips& strips, const TChannelControls& channels) {
  const int solo = channels.SoloChnl.load(std::memory_order_relaxed);
  for (int c = 0; c < kMidiChannels; ++c) {
    if (IChannelStrip* s = strips.Strip(c)) {
      s->SetSolo(c == solo);
      s->SetMuted(channels.ChnlMuted[c].load(std::memory_order_relaxed));
    }
  }
}

}  // namespace sv
