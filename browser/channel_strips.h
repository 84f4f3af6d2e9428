#pragma once
// The mixer's channel strips as the views of this folder reach them: the preset tree hands a strip
// its choice, and the note strips' solo rule asks which channels have one. The main window, which
// holds the strips, gives them.
#include "soundfont/sf2_model.h"
#include "synth/engine.h"

namespace sv {

class IChannelStrip {
 public:
  virtual ~IChannelStrip() = default;
  // The preset tree popup's choice for program-list row selRow.
  virtual void ChangePreset(RPresetDataPtr selP, int selRow) = 0;
};

class IChannelStrips {
 public:
  virtual ~IChannelStrips() = default;
  // The strip of the channel (0..15), nullptr when it has none.
  virtual IChannelStrip* Strip(int channel) = 0;
};

// The channels that have a strip now.
TChannelSet StripChannels(IChannelStrips& strips);

}  // namespace sv
