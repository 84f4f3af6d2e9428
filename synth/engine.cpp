#include "synth/engine.h"

#include "soundfont/soundfont_list.h"
#include "synth/controllers.h"

namespace sv {

RPresetDataPtr TEngine::LivePreset(int chnl, int bank, int program) {
  TPresetLookupContext live;
  live.LiveMode = true;
  return LookupChannelPreset(SoundFonts, static_cast<uint8_t>(chnl), static_cast<uint8_t>(bank),
                             static_cast<uint8_t>(program), false, live);
}

bool TEngine::ApplyPendingLivePreset(int chnl) {
  auto& pending = SoundFonts.PendingPresets[chnl];
  if ((pending.load() >> 8) == (kNoPendingPreset >> 8)) return false;
  const uint16_t taken = pending.exchange(kNoPendingPreset);
  if ((taken >> 8) == (kNoPendingPreset >> 8)) return false;
  if (RPresetDataPtr p = LivePreset(chnl, taken >> 8, taken & 0xFF)) SoundFonts.ChnlPresets[chnl] = p;
  return true;
}

bool TEngine::LiveProgramChange(int chnl, int program) {
  if (chnl < 0 || chnl >= kMidiChannels) return false;
  if (!ApplyPendingLivePreset(chnl) && SoundFonts.ChnlPresets[chnl].load() != nullptr)
    if (RPresetDataPtr p = LivePreset(chnl, ChnlBank[chnl].load(std::memory_order_relaxed), program))
      SoundFonts.ChnlPresets[chnl] = p;
  ChnlProg[chnl].store(static_cast<uint8_t>(program), std::memory_order_relaxed);
  return true;
}

}  // namespace sv
