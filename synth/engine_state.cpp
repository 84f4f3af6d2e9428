/*
 * Carries out the mute and solo rule, the note counters and the balance and pan conversions on the
 * shared atomics. The mute and solo setters write their flags first and then pass the touched
 * channels to MutesChanged, so an override reads the new state. Each value is atomic only by
 * itself: another thread can see a solo change with part of the mutes written.
 */
#include "synth/engine_state.h"

#include <algorithm>

namespace sv {
namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr int kChannel4 = 3;
bool ValidChannel(int chnl) { return chnl >= 0 && chnl < kMidiChannels; }

// The channel's bit; none for a channel outside 0..15 (a solo of -1).
TChannelSet Only(int chnl) {
  TChannelSet set;
  if (ValidChannel(chnl)) set[static_cast<size_t>(chnl)] = true;
  return set;
}
}  // namespace

TChannelControls::TChannelControls() {
  for (auto& v : cVolume) v.store(1, kRelaxed);
}

void TChannelControls::NoteStartedOn(int chnl) {
  if (!ValidChannel(chnl)) return;
  notes_playing[chnl].fetch_add(1, kRelaxed);
  notes_started[chnl].fetch_add(1, kRelaxed);
}

void TChannelControls::NoteEndedOn(int chnl) {
  if (!ValidChannel(chnl)) return;
  auto& counter = notes_playing[chnl];
  int n = counter.load(kRelaxed);
  // A failed exchange reloads n, so the test against 0 is repeated on the current count; a plain
  // subtraction could take it to -1.
  while (n > 0 && !counter.compare_exchange_weak(n, n - 1, kRelaxed)) {
  }
}

int TChannelControls::SetMute(int ch, bool on) {
  if (!ValidChannel(ch)) return -1;
  ChnlMuted[ch].store(on, kRelaxed);
  // Muting leaves a solo alone. Unmuting reads and clears it in one step, and a result of -1 adds
  // no channel to the set below.
  const int endedSolo = on ? -1 : SoloChnl.exchange(-1, kRelaxed);
  MutesChanged(Only(ch) | Only(endedSolo));
  return endedSolo;
}

void TChannelControls::SetSolo(int ch, bool on, TChannelSet strips, bool keepChannel4Muted) {
  const int before = SoloChnl.exchange(on ? ch : -1, kRelaxed);
  for (int c = 0; c < kMidiChannels; ++c)
    if (strips[c] && c != ch) ChnlMuted[c].store(on, kRelaxed);
  if (on && ValidChannel(ch)) ChnlMuted[ch].store(false, kRelaxed);
  // Has to follow the loop, which has just unmuted this channel along with the others.
  if (!on && keepChannel4Muted && strips[kChannel4]) ChnlMuted[kChannel4].store(true, kRelaxed);
  // Moving a solo from 5 to 2 reports 5 as well, so its strip learns that it lost the solo.
  MutesChanged(strips | Only(ch) | Only(before));
}

void TChannelControls::UnmuteAll(TChannelSet strips, bool keepChannel4Muted) {
  for (int c = 0; c < kMidiChannels; ++c)
    if (strips[c]) ChnlMuted[c].store(c == kChannel4 && keepChannel4Muted, kRelaxed);
  MutesChanged(strips | Only(SoloChnl.exchange(-1, kRelaxed)));
}

void TChannelControls::SetChannelMuted(int ch, bool on) {
  if (!ValidChannel(ch)) return;
  ChnlMuted[ch].store(on, kRelaxed);
  MutesChanged(Only(ch));
}

void TChannelControls::SetSoloChannel(int ch) {
  const int before = SoloChnl.exchange(ValidChannel(ch) ? ch : -1, kRelaxed);
  MutesChanged(Only(before) | Only(ch));
}

bool TChannelControls::ChannelAudible(int ch) const {
  return ValidChannel(ch) && !ChnlMuted[ch].load(kRelaxed) && ChnlStrips[ch].Present.load(kRelaxed);
}

void TChannelControls::SetMasterBalance(float v) {
  // The two gains add up to 2: v = 1 gives 0.5 left and 1.5 right, v = -2 gives 2 and 0. Beyond
  // -2..2 one gain would turn negative.
  const float left = v > 0 ? 2 - (v + 2) / 2 : (2 - v) / 2;
  BalanceL.store(left, kRelaxed);
  BalanceR.store(2 - left, kRelaxed);
}

void TChannelControls::SetChannelPanValue(int chnl, int8_t value) {
  // An int8_t reaches -128..127, so the clamp keeps the stored shift within -1..1; 50 becomes 0.5.
  if (ValidChannel(chnl)) ChnlPanShift[chnl].store(std::clamp<int>(value, -100, 100) / 100.0f, kRelaxed);
}

}  // namespace sv
