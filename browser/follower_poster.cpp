/*
 * Carries each hand-over to the GUI thread as a closure holding its value and epoch, and compares
 * that epoch with the newest one only on arrival.
 */
#include "browser/follower_poster.h"

#include "program/message_bus.h"
#include "program/queued_call.h"

namespace sv {

TFollowerPoster::TFollowerPoster(IFollowerDisplays& displays, TMessageBus& bus, QObject* parent)
    : QObject(parent), displays_(displays), bus_(bus) {}

void TFollowerPoster::NewEpoch(uint64_t epoch) {
  uint64_t seen = epoch_.load();
  // A failed exchange reloads seen, so the stored epoch only grows: with 7 stored, a late 5
  // changes nothing.
  while (seen < epoch && !epoch_.compare_exchange_weak(seen, epoch)) {
  }
}

// The fresh epoch belongs to no follower, so a follower still running is also muted until its next
// GoToPos draws a higher one.
void TFollowerPoster::DropPending() { NewEpoch(NewFollowerEpoch()); }

template <typename F>
void TFollowerPoster::Post(uint64_t epoch, F show) {
  PostToGui(this, [this, epoch, show] {
    if (epoch >= epoch_.load()) show();
  });
}

void TFollowerPoster::Progress(float tick, uint64_t epoch) {
  Post(epoch, [this, tick] { displays_.SetProgress(tick); });
}

void TFollowerPoster::MidiProg(int channel, uint64_t epoch) {
  Post(epoch, [this, channel] { displays_.ShowMidiProg(channel); });
}

void TFollowerPoster::MidiTempo(int tempo, uint64_t epoch) {
  Post(epoch, [this, tempo] { displays_.ShowMidiTempo(tempo); });
}

void TFollowerPoster::LyricIndex(int position, uint64_t epoch) {
  // Emitted inside the posted call, so a stale lyric never reaches the bus.
  Post(epoch, [this, position] { emit bus_.lyricIndex(position); });
}

void TFollowerPoster::Chord(int index, uint64_t epoch) {
  Post(epoch, [this, index] { emit bus_.midiChord(index); });
}

void TFollowerPoster::Beat(uint64_t epoch) {
  Post(epoch, [this] { emit bus_.beat(); });
}

}  // namespace sv
