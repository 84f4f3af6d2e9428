#pragma once
// What a MIDI save finds changed and bakes into the events: the transposition, the channel
// volumes (strip faders and note-strip factors), the pans and the programs; and the save host
// over the strips.
#include <functional>
#include <string>

#include "song/song_save_host.h"

namespace sv {

class TChannelStripSet;
class TEngine;
class TMidiIO;

struct TSongChanges {
  bool Transpose = false, Volume = false, Pan = false, Programs = false;
  bool Any() const { return Transpose || Volume || Pan || Programs; }
};

// The song's changes against the strips, MasterPitch, ChnlVolFactor and ChnlPanOffset: a strip
// fader other than 1 is a volume change and a strip pan off centre a pan change, since the writer
// bakes them in (an arrangement brings its strips' values).
TSongChanges DetectSongChanges(const TEngine& engine, const TMidiIO& song, const TChannelStripSet& strips);
// Whether a save of the pans takes the channel's strip pan: it is off centre and the song's
// events hold a pan controller of the channel, which carries it.
bool StripPanIsSaved(const TEngine& engine, int ch);

// The strips as the writer sees them; the file name through the dialog.
class TStripSaveHost : public ISongSaveHost {
 public:
  using TAsk = std::function<bool(std::string& fileName, bool kar)>;
  // The engine and the strips outlive the host.
  TStripSaveHost(const TEngine& engine, const TChannelStripSet& strips, TAsk ask)
      : engine_(engine), strips_(strips), ask_(std::move(ask)) {}
  bool AskMidiFileName(std::string& fileName, bool kar) override { return ask_ && ask_(fileName, kar); }
  int MasterPitch() const override;
  bool HasChannelStrip(int channel) const override;
  float StripVolume(int channel) const override;
  int StripPitch(int channel) const override;
  int StripPan(int channel) const override;

 private:
  const TEngine& engine_;
  const TChannelStripSet& strips_;
  TAsk ask_;
};

}  // namespace sv
