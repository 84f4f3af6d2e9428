/*
 * Resolves a channel's bank and program in two passes. The first asks for exact matches: the
 * channel's own SoundFont, then the picker if allowed, the listed SoundFonts, and the default and
 * GM ones. Only when all of these fail does the second accept a near match, from the channel's and
 * the global SoundFonts but not the list.
 */
#include "soundfont/soundfont_list.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

#include "common/debug_out.h"
#include "song/midi_io.h"

namespace sv {

namespace {

constexpr uint8_t kDrumBank = 128;

// Channels count from 0, so 9 is MIDI channel 10; without a song it is the only drum channel.
bool IsDrumChannel(uint8_t ch, const TMidiIO* song) {
  return ch == 9 || (song != nullptr && ((ch == 10 && song->Ch10PlaysDrums) || (ch == 8 && song->Ch8PlaysDrums)));
}

// The picker's choice replaces the requested entry of the song's program list.
void ApplyPickedPreset(const TPresetLookupContext& ctx, uint8_t ch, uint8_t bank, uint8_t prog, RPresetDataPtr chosen) {
  if (ctx.LiveMode || ctx.Song == nullptr) return;
  for (TArrProg& p : ctx.Song->ChnlProgs[ch]) {
    if (p.Bank != bank || p.Prst != prog) continue;
    p.Bank = chosen->Bank;
    p.Prst = chosen->Preset;
    p.P = chosen;
    return;
  }
}

}  // namespace

// The per-SoundFont steps match exactly: a SoundFont's own drum fall-backs must not hide an
// exact kit in a SoundFont further down the chain. The fall-backs come last, over the chain.
RPresetDataPtr LookupChannelPreset(TSoundFontSet& set, uint8_t ch, uint8_t bank, uint8_t prog, bool ask,
                                   const TPresetLookupContext& ctx) {
  if (ch > 15) return nullptr;
  // The song's list stores the bank as requested. For channel 9 with bank 0, the search uses 128,
  // but ApplyPickedPreset must look for 0 to find the entry.
  const uint8_t requestedBank = bank;
  if (IsDrumChannel(ch, ctx.Song)) bank = kDrumBank;
  TSf2Riff* channelSf = set.ChnlSF2[ch].load(std::memory_order_acquire);
  if (channelSf != nullptr)
    if (RPresetDataPtr pd = channelSf->FindExactPreset(bank, prog)) return pd;

  if (ask && ctx.Picker != nullptr) {
    if (RPresetDataPtr chosen = ctx.Picker->PickPreset(channelSf, ch, requestedBank, prog)) {
      ApplyPickedPreset(ctx, ch, requestedBank, prog, chosen);
      return chosen;
    }
  }

  RPresetDataPtr found = nullptr;
  set.SF2Files.SearchLoaded([&](RSF2Files& e) {
    found = e.FRiff->FindExactPreset(bank, prog);
    if (found) DebugOutFmt("FOUND Preset %d:%d for chnl %d in file %s!", bank, prog, ch, e.FName.c_str());
    return found != nullptr;
  });
  if (found) return found;

  std::vector<TSf2Riff*> tried;
  for (TSf2Riff* sf : {set.DefaultSF2Riff.load(), set.AltGMRiff.load(), set.StdGMRiff.load()}) {
    // The channel's SoundFont was searched first, and one object may fill several global roles.
    if (sf == nullptr || sf == channelSf || std::find(tried.begin(), tried.end(), sf) != tried.end()) continue;
    tried.push_back(sf);
    if (RPresetDataPtr pd = sf->FindExactPreset(bank, prog)) return pd;
  }

  std::vector<TSf2Riff*> fallbacks;
  if (channelSf != nullptr) fallbacks.push_back(channelSf);
  fallbacks.insert(fallbacks.end(), tried.begin(), tried.end());
  for (TSf2Riff* sf : fallbacks) {
    RPresetDataPtr pd = nullptr;
    // Drums take the closest kit; bank 8 program 24 retries as bank 0 program 24. Bank 0 has no
    // further fall-back.
    if (bank == kDrumBank)
      pd = sf->FindClosestDrumPatch(prog);
    else if (bank != 0)
      sf->GetRPresetData(0, prog, pd, true);
    if (pd) return pd;
  }
  return nullptr;
}

}  // namespace sv
