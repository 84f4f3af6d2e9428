/*
 * Compares the song with the engine, the channel strips and the note-strip tables to tell which
 * kinds of change a MIDI save has to write, and hands the strips' current values to the writer.
 * StripPanIsSaved holds the rule for strip pans, which DetectSongChanges applies to each channel
 * that has a strip.
 */
#include "app/midi_save.h"

#include <algorithm>

#include "app/channel_strip.h"
#include "common/records.h"
#include "song/channel_tables.h"
#include "song/midi_io.h"
#include "synth/engine.h"

namespace sv {
namespace {
// Each value is read on its own; relaxed loads promise no common moment for several of them.
constexpr auto kRelaxed = std::memory_order_relaxed;

bool ProgramsChanged(const TMidiIO& song) {
  const int tracks = std::clamp(song.numMiditracks, 0, kMaxTracks);
  for (int t = 1; t <= tracks; ++t) {
    for (const auto& e : song.TrackInfo[static_cast<size_t>(t)].Data) {
      if (e->Ctrl != kProgram || e->Chnl < 0 || e->Chnl >= 16) continue;
      const auto& progs = song.ChnlProgs[static_cast<size_t>(e->Chnl)];
      // A program event's NLength indexes its channel's ChnlProgs entry. Events with an index
      // outside the list are passed over, not counted as changes.
      if (e->NLength < 0 || static_cast<size_t>(e->NLength) >= progs.size()) continue;
      if (e->Note != progs[static_cast<size_t>(e->NLength)].Prst) return true;
    }
  }
  return false;
}

}  // namespace

TSongChanges DetectSongChanges(const TEngine& engine, const TMidiIO& song, const TChannelStripSet& strips) {
  TSongChanges c;
  c.Transpose = engine.MasterPitch.load(kRelaxed) != 0;
  for (int ch = 0; ch < 16; ++ch) {
    if (const TChnlCtrlFrame* s = strips[ch]) {
      c.Transpose |= s->cPitch != 0 || engine.cPitch[ch].load(kRelaxed) != 0;
      c.Volume |= s->Volume() != 1.0f;
      c.Pan |= StripPanIsSaved(engine, ch);
    }
    // Outside the strip test, so a factor or offset counts even for a channel without a strip.
    c.Volume |= ChnlVolFactor[static_cast<size_t>(ch)] != 1.0f;
    c.Pan |= ChnlPanOffset[static_cast<size_t>(ch)] != 0;
  }
  c.Programs = ProgramsChanged(song);
  return c;
}

bool StripPanIsSaved(const TEngine& engine, int ch) {
  return engine.cPan[ch].load(kRelaxed) != 0 && ChnlCCValues[static_cast<size_t>(ch)][10].Order != 255;
}

int TStripSaveHost::MasterPitch() const { return engine_.MasterPitch.load(kRelaxed); }

bool TStripSaveHost::HasChannelStrip(int channel) const {
  return strips_[channel] != nullptr;
}

// Call only after HasChannelStrip(channel) returned true: the strip is dereferenced unchecked.
// Pitch and pan come from the engine and need no strip.
float TStripSaveHost::StripVolume(int channel) const { return strips_[channel]->Volume(); }

int TStripSaveHost::StripPitch(int channel) const { return engine_.cPitch[channel].load(kRelaxed); }

int TStripSaveHost::StripPan(int channel) const { return engine_.cPan[channel].load(kRelaxed); }

}  // namespace sv
