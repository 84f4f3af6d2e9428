/*
 * Turns live program changes and presets chosen on a live strip into the channels' presets, and
 * passes the engine's other calls on to the mixer, controller, channel table and plug-in host
 * functions. A chosen preset waits in PendingPresets as one 16-bit word, bank above program, which
 * two threads may try to take.
 */
#include "synth/engine.h"

#include <algorithm>

#include "song/channel_tables.h"
#include "soundfont/soundfont_list.h"
#include "synth/controllers.h"
#include "synth/mixer.h"
#include "synth/vst/vst_host.h"

namespace sv {

RPresetDataPtr TEngine::LivePreset(int chnl, int bank, int program) {
  TPresetLookupContext live;
  live.LiveMode = true;
  return LookupChannelPreset(SoundFonts, static_cast<uint8_t>(chnl), static_cast<uint8_t>(bank),
                             static_cast<uint8_t>(program), false, live);
}

bool TEngine::ApplyPendingLivePreset(int chnl) {
  auto& pending = SoundFonts.PendingPresets[chnl];
  // Only the high byte marks an empty slot. This plain load spares the usual case, nothing
  // pending, the exchange's write.
  if ((pending.load() >> 8) == (kNoPendingPreset >> 8)) return false;
  const uint16_t taken = pending.exchange(kNoPendingPreset);
  // The other thread may have taken the choice between the load and the exchange; then this call
  // got the empty mark.
  if ((taken >> 8) == (kNoPendingPreset >> 8)) return false;
  // 0x0105 means bank 1, program 5. When no preset is found the channel keeps its old one, but the
  // choice is used up and the answer is still true.
  if (RPresetDataPtr p = LivePreset(chnl, taken >> 8, taken & 0xFF)) SoundFonts.ChnlPresets[chnl] = p;
  return true;
}

bool TEngine::LiveProgramChange(int chnl, int program) {
  if (chnl < 0 || chnl >= kMidiChannels) return false;
  // A pending choice wins over the program that arrived, though ChnlProg records the program
  // either way.
  if (!ApplyPendingLivePreset(chnl) && SoundFonts.ChnlPresets[chnl].load() != nullptr)
    if (RPresetDataPtr p = LivePreset(chnl, ChnlBank[chnl].load(std::memory_order_relaxed), program))
      SoundFonts.ChnlPresets[chnl] = p;
  ChnlProg[chnl].store(static_cast<uint8_t>(program), std::memory_order_relaxed);
  return true;
}

void TEngine::ClearChannelCCValues() {
  for (TChnlCCValues& values : ChnlCCValues) values.fill(TCCValue{});
  ChnlCCCount.fill(0);
}

void TEngine::SetMidiChorusControl(bool on) { sv::SetMidiChorusControl(*this, on); }
void TEngine::SetMidiReverbControl(bool on) { sv::SetMidiReverbControl(*this, on); }
void TEngine::ResetChannelControllers() { sv::ResetChannelControllers(-1); }
float TEngine::Loudness(int bus) const { return sv::Loudness(bus).load(std::memory_order_relaxed); }
void TEngine::SetLoudness(int bus, float amount) { sv::Loudness(bus).store(amount, std::memory_order_relaxed); }

void TEngine::SetNoteRowVolume(int chnl, int value) {
  if (!IsMidiChannel(chnl)) return;
  // A channel whose largest volume is 0 would divide by nothing.
  ChnlVolFactor[chnl].store(static_cast<float>(value) / static_cast<float>(std::max<int>(ChnlMaxVolume[chnl], 1)),
                            std::memory_order_relaxed);
}

// 64 is neutral: with a first pan of 100, a row at 100 stores 64 and a row at 90 stores 54.
void TEngine::SetNoteRowPan(int chnl, int value) {
  if (IsMidiChannel(chnl))
    ChnlPanOffset[chnl].store(static_cast<int16_t>(value - ChnlFirstPan[chnl] + 64), std::memory_order_relaxed);
}

// Without sv:: the name would find this member first, and it would call itself.
void TEngine::ClearNoteRowMix(bool volume, bool pan) { sv::ClearNoteRowMix(volume, pan); }

void TEngine::MutesChanged(TChannelSet channels) {
  for (int c = 0; c < kMidiChannels; ++c)
    if (channels[static_cast<size_t>(c)]) NotifyMuteChanged(c);
}

void TEngine::InitVSTHost(int32_t sampleRate, int32_t blockSize) {
  sv::InitVSTHost(VSTHostInfo, sampleRate, blockSize);
}

TVSTPlugin* TEngine::AddVSTPlugin(std::unique_ptr<TVSTPlugin> plugin) { return AllVSTPlugins.Add(std::move(plugin)); }

}  // namespace sv
