#pragma once
// The mixer's channel strips as the views of this folder reach them: the note strips' rows keep
// their mute and solo in step with them, the preset tree hands them its choice. The main window,
// which holds the strips, gives them.
#include "soundfont/sf2_model.h"
#include "synth/engine_state.h"

namespace sv {

class IChannelStrip {
 public:
  virtual ~IChannelStrip() = default;
  // Program-side state changes (no handler runs).
  virtual void SetMuted(bool muted) = 0;
  virtual void SetSolo(bool solo) = 0;
  virtual bool Muted() const = 0;
  // The strip's own mute box pressed (focused, and clicked when its state differs): its handling
  // runs (ending a solo, the overview).
  virtual void PressMute(bool pressed) = 0;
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
// Every strip shows its channel's mute and solo as the channels have them.
void ShowStripMutes(IChannelStrips& strips, const TChannelControls& channels);

}  // namespace sv
