/*
 * Keeps a free list in front of a growing pool of voice records: Acquire reuses the record
 * returned last or allocates one, then clears it, and Recycle releases its modulator arrays and
 * puts it back.
 */
#include "synth/note_store.h"

#include <algorithm>

namespace sv {

PNoteData TNoteStore::Acquire(TrackDataRec& note) {
  if (note.ND != nullptr) return note.ND;
  if (!free_.empty()) {
    note.ND = free_.back();
    free_.pop_back();
  } else {
    notes_.push_back(std::make_unique<TNoteData>());
    note.ND = notes_.back().get();
    owned_.insert(note.ND);
  }
  ClearNoteData(*note.ND);
  return note.ND;
}

void ClearNoteData(TNoteData& nd) {
  // The larger count wins: with 3 voices written and nWTRz down to 1, three slots are reset. The
  // clamp keeps the fill inside the array.
  const int written = std::clamp<int>(std::max(nd.VoicesWritten, nd.nWTRz), 0, kVoiceSlots);
  std::fill_n(nd.WTRz.begin(), written, WNoteWaveRec{});
  static_cast<TNoteState&>(nd) = TNoteState{};
}

void TNoteStore::Recycle(TrackDataRec& note) {
  if (note.ND == nullptr || !owned_.contains(note.ND)) return;
  ReleaseModulatorArrays(*note.ND);
  free_.push_back(note.ND);
  note.ND = nullptr;
}

TNoteStore& NoteStoreOf(TMidiIO& song) {
  auto* store = dynamic_cast<TNoteStore*>(song.NoteDataOwner.get());
  if (store == nullptr) {
    // Records of another owner would dangle once it is replaced, so every note forgets them.
    for (auto& track : song.TrackInfo)
      for (auto& e : track.Data) e->ND = nullptr;
    auto fresh = std::make_unique<TNoteStore>();
    store = fresh.get();
    song.NoteDataOwner = std::move(fresh);
  }
  return *store;
}

}  // namespace sv
