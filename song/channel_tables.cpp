/*
 * Holds the per-channel tables and lets a caller undo changes made to them. A TKeptChannelTables
 * copies every table when constructed, and its destructor writes back those that differ unless
 * Drop was called before. The SoundFont reset is kept apart, in one function object that is empty
 * until a caller installs one.
 */
#include "song/channel_tables.h"

#include <cstring>
#include <utility>

namespace sv {
namespace {
template <typename T>
std::array<T, kMidiChannels> Filled(T value) {
  std::array<T, kMidiChannels> a{};
  a.fill(value);
  return a;
}

// Atomics cannot be copied, so fill() is no use here: the index pack repeats the value once per
// channel and each element is built in place.
template <typename T, size_t... I>
std::array<std::atomic<T>, sizeof...(I)> FilledAtomics(T value, std::index_sequence<I...>) {
  return {{((void)I, value)...}};
}

template <typename T>
std::array<T, kMidiChannels> Loaded(const std::array<std::atomic<T>, kMidiChannels>& table) {
  std::array<T, kMidiChannels> a{};
  for (int c = 0; c < kMidiChannels; ++c) a[c] = table[c].load(std::memory_order_relaxed);
  return a;
}

// Constructed on first use, so a call during another file's static initialization finds it ready.
ChannelSoundFontReset& CurrentReset() {
  static ChannelSoundFontReset reset;
  return reset;
}
}  // namespace

std::array<TChnlCCValues, kMidiChannels> ChnlCCValues{};
std::array<uint8_t, kMidiChannels> ChnlCCCount{};
// Plain {} would start the factors at 0; 1 is the neutral value ClearNoteRowMix also restores.
std::array<std::atomic<float>, kMidiChannels> ChnlVolFactor = FilledAtomics(1.0f, std::make_index_sequence<kMidiChannels>());
std::array<float, kMidiChannels> ChnlReverbLevel{};
std::array<std::atomic<float>, kMidiChannels> ChnlChorusLevel{};
std::array<std::atomic<int16_t>, kMidiChannels> ChnlPanOffset{};
std::array<int16_t, kMidiChannels> ChnlMaxVolume = Filled<int16_t>(100);
std::array<int16_t, kMidiChannels> ChnlFirstPan = Filled<int16_t>(64);

TKeptChannelTables::TKeptChannelTables()
    : ccValues_(ChnlCCValues),
      ccCount_(ChnlCCCount),
      volFactor_(Loaded(ChnlVolFactor)),
      reverbLevel_(ChnlReverbLevel),
      chorusLevel_(Loaded(ChnlChorusLevel)),
      panOffset_(Loaded(ChnlPanOffset)),
      maxVolume_(ChnlMaxVolume),
      firstPan_(ChnlFirstPan) {}

TKeptChannelTables::~TKeptChannelTables() {
  if (!kept_) return;
  // Only what changed is written: the loaded song may be playing, its render reading the tables.
  const auto putBack = [](auto& table, const auto& copy) {
    // Compares bytes, so a float 0.0 against -0.0 counts as changed and is written.
    if (std::memcmp(&table, &copy, sizeof copy) != 0) table = copy;
  };
  // Channels are stored one by one without ordering, so a concurrent reader may see some restored
  // and others not yet.
  const auto putBackEach = [](auto& atomics, const auto& copy) {
    for (int c = 0; c < kMidiChannels; ++c)
      if (atomics[c].load(std::memory_order_relaxed) != copy[c]) atomics[c].store(copy[c], std::memory_order_relaxed);
  };
  putBack(ChnlCCValues, ccValues_);
  putBack(ChnlCCCount, ccCount_);
  putBackEach(ChnlVolFactor, volFactor_);
  putBack(ChnlReverbLevel, reverbLevel_);
  putBackEach(ChnlChorusLevel, chorusLevel_);
  putBackEach(ChnlPanOffset, panOffset_);
  putBack(ChnlMaxVolume, maxVolume_);
  putBack(ChnlFirstPan, firstPan_);
}

void ClearNoteRowMix(bool volume, bool pan) {
  for (int c = 0; c < kMidiChannels; ++c) {
    if (volume) ChnlVolFactor[c].store(1.0f, std::memory_order_relaxed);
    if (pan) ChnlPanOffset[c].store(0, std::memory_order_relaxed);
  }
}

ChannelSoundFontReset SetChannelSoundFontReset(ChannelSoundFontReset reset) {
  return std::exchange(CurrentReset(), std::move(reset));
}

void ResetChannelSoundFont(int channel) {
  // Calling an empty std::function would throw, hence the second test.
  if (IsMidiChannel(channel) && CurrentReset()) CurrentReset()(channel);
}

}  // namespace sv
